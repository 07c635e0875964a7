#include "shell/schema_plan.h"

using namespace db;

namespace schema {
namespace {

// General parameters: one row, which comes with the data base.
TableDef tpar()
{
    return {"TPAR",
            {
                text("TPAR_Ver", 10), // chosen
                text("TPAR_TITRESOC", 50), // chosen
                text("TPAR_LibUser1", 20), // chosen
                text("TPAR_LibUser2", 20), // chosen
                text("TPAR_LibUser3", 20), // chosen
                boolean("TPAR_ImprUser1OF"),
                boolean("TPAR_ImprUser2OF"),
                boolean("TPAR_ImprUser3OF"),
                boolean("TPAR_ImprInstrOF"),
                boolean("TPAR_ImprPieces"),
                boolean("TPAR_ImprUser1Arti"),
                boolean("TPAR_ImprUser2Arti"),
                boolean("TPAR_ImprUser3Arti"),
                boolean("TPAR_ImprUser4Arti"),
                boolean("TPAR_ImprDescrArti"),
                boolean("TPAR_ImprLibopeAfs"),
                boolean("TPAR_ImprDetailopeAfs"),
                boolean("TPAR_STKIN"),
                boolean("TPAR_EntreeAuPDR"),
                boolean("TPAR_ReservManu"),
                boolean("TPAR_SortieManu"),
                text("TPAR_ImportDef", 1),
                text("TPAR_RegroupDef", 1),
                boolean("TPAR_PlanPrev"),
                text("TPAR_TypeplanDef", 1),
                text("TPAR_CapaDef", 1),
                boolean("TPAR_SansGamDef"),
                text("TPAR_Typeplan", 1),
                text("TPAR_capa", 1),
                integer("TPAR_Graph_Maxjours"), // type chosen
                integer("TPAR_Graph_NbrFrac"), // type chosen
                dbl("TPAR_Graph_LargFrac"), // type chosen
                dbl("TPAR_TxActiv_DIM"),
                dbl("TPAR_TxActiv_LUN"),
                dbl("TPAR_TxActiv_MAR"),
                dbl("TPAR_TxActiv_MER"),
                dbl("TPAR_TxActiv_JEU"),
                dbl("TPAR_TxActiv_VEN"),
                dbl("TPAR_TxActiv_SAM"),
            },
            {}};
}

// Working calendar: one row per working day.
TableDef tcal()
{
    return {"TCAL",
            {date("TCAL_DATE"), text("TCAL_LIB", 3), dbl("TCAL_TxACTIV")},
            {primaryKey({"TCAL_DATE"})}};
}

TableDef tsec()
{
    return {"TSEC",
            {
                text("TSEC_CodSec", 3),
                text("TSEC_LibSec", 20),
                dbl("TSEC_CoutHRevient"),
                dbl("TSEC_CoutHVente"),
                dbl("TSEC_capa"),
                integer("TSEC_pcmax"),
                text("TSEC_Note", 50),
            },
            {primaryKey({"TSEC_CodSec"})}};
}

TableDef tope()
{
    return {"TOPE",
            {
                text("TOPE_CodOpe", 4),
                text("TOPE_NomOpe", 60),
                text("TOPE_Prenom", 60),
                text("TOPE_Tel", 15),
                text("TOPE_Notes", 50),
                boolean("TOPE_Actif"),
                dbl("TOPE_CoutHRevient"), // type chosen: the readers take a number
                dbl("TOPE_CoutHVente"), // type chosen
            },
            {primaryKey({"TOPE_CodOpe"})}};
}

// Routings: one row per operation of an article and routing index.
TableDef tgam()
{
    return {"TGAM",
            {
                text("TGAM_CodArt", 20),
                text("TGAM_VarGam", 2),
                integer("TGAM_NumOpe"),
                text("TGAM_CodSec", 3),
                text("TGAM_LibOpe", 20),
                dbl("TGAM_TmpPrep"),
                dbl("TGAM_TmpPie"),
                text("TGAM_Note", 20),
                dbl("TGAM_DureeCycle"),
                text("TGAM_JoursCycle", 7), // chosen: one digit per weekday
                text("TGAM_CodFourn", 12),
            },
            {primaryKey({"TGAM_CodArt", "TGAM_VarGam", "TGAM_NumOpe"})}};
}

// Manufacturing orders.
TableDef tofa()
{
    return {"TOFA",
            {
                text("TOFA_NumOF", 6),
                date("TOFA_Date"),
                text("TOFA_CodArt", 20),
                text("TOFA_VarGam", 2),
                text("TOFA_Varnom", 2),
                text("TOFA_IMPUT", 15),
                dbl("TOFA_Qte"),
                date("TOFA_DatDispoMat"),
                date("TOFA_DebPrev"),
                date("TOFA_FinPrev"),
                text("TOFA_Sec_Destin", 3),
                memo("TOFA_Instr"),
                text("TOFA_USER1", 15),
                text("TOFA_USER2", 15),
                text("TOFA_USER3", 15),
                text("TOFA_Site", 10), // chosen
                boolean("TOFA_EDITE"),
                boolean("TOFA_PREDSTK"),
                dbl("TOFA_QteReel"),
                date("TOFA_Cloture"),
                text("TOFA_EtatCloture", 1),
                text("TOFA_IDPROD", 20), // chosen
                longField("TOFA_AFFNUMLIG"),
                integer("TOFA_NIV"),
            },
            {primaryKey({"TOFA_NumOF"}),
             db::index("NTX_ETATOF", {"TOFA_CodArt", "TOFA_EtatCloture"})}};
}

// Component lines of an order, one per component and position.
TableDef tofaMat()
{
    return {"TOFA_MAT",
            {
                text("TOFA_MAT_NUMOF", 6),
                text("TOFA_MAT_CODART", 20),
                text("TOFA_MAT_POSTE", 13), // the room a movement's first reference leaves after the number and "-"
                dbl("TOFA_MAT_QTE"),
                dbl("TOFA_MAT_QTERES"),
                dbl("TOFA_MAT_QTEOUT"),
                dbl("TOFA_MAT_QTECONS"),
            },
            {db::index("NDX_OFART", {"TOFA_MAT_NUMOF", "TOFA_MAT_CODART", "TOFA_MAT_POSTE"})}};
}

// Finished lots of an order, read by order number.
TableDef tofaFini()
{
    return {"TOFA_FINI",
            {text("TOFA_FINI_NUMOF", 6), text("TOFA_FINI_NUMLOT", 15), dbl("TOFA_FINI_QTE")},
            {db::index("NTX_FINI_NUMOF", {"TOFA_FINI_NUMOF"})}};
}

// Hours per day, operator, order and section: planned by the launch, worked from time
// recording outside this program.
TableDef theu()
{
    return {"THEU",
            {
                date("THEU_Date"),
                text("THEU_CodOpe", 4),
                text("THEU_NumAff", 10), // chosen: other writers pad the order number
                text("THEU_CodSec", 3),
                dbl("THEU_NbrHPlan"),
                dbl("THEU_NbrHRea"),
                boolean("THEU_Cloture"),
                text("THEU_EvenPaye", 5), // chosen
                text("THEU_Notes", 50), // chosen
            },
            {primaryKey({"THEU_Date", "THEU_CodOpe", "THEU_NumAff", "THEU_CodSec"}),
             db::index("NTX_DATE", {"THEU_CodSec", "THEU_Date"}),
             // An order's hours of a period: the closings' labour cost.
             db::index("NTX_NUMAFF", {"THEU_NumAff", "THEU_Date"})}};
}

// Plan lines.
TableDef tpla()
{
    return {"TPLA",
            {
                counter("TPLA_COMPTEUR"),
                text("TPLA_CodArt", 20),
                text("TPLA_VarNom", 2),
                text("TPLA_VarGam", 2),
                text("TPLA_Numaff", 5),
                longField("TPLA_AffNumlig"),
                dbl("TPLA_Qte"),
                dbl("TPLA_QteEco"),
                dbl("TPLA_DelaiComp"), // fractional days: lead times are
                date("TPLA_DebPrev"),
                date("TPLA_FinPrev"),
                date("TPLA_DatLivr"),
                withDefault(integer("TPLA_Niv"), 0),
                integer("TPLA_PRIOR"),
                text("TPLA_ORIG", 1),
                text("TPLA_IDPROD", 20), // chosen
                text("TPLA_Sec_Destin", 3),
            },
            // The counter is the key, never given twice, deleted lines included.
            {primaryKey({"TPLA_COMPTEUR"}),
             // The direct needs in priority order (the explosion, the schedulers) and the
             // lines of one article (the netting).
             db::index("NDX_NIVPRIOR", {"TPLA_Niv", "TPLA_PRIOR"}),
             db::index("NDX_CODART", {"TPLA_CodArt"}),
             // The plan grid's two orders, so that a window of rows is read without sorting
             // the whole plan each time.
             db::index("NDX_GRILLE", {"TPLA_PRIOR", "TPLA_COMPTEUR DESC"}),
             db::index("NDX_GRILLE_AFFAIRE", {"TPLA_PRIOR", "TPLA_Numaff", "TPLA_AffNumlig", "TPLA_COMPTEUR DESC"}),
             // The grid's job filter: one job's lines without reading the plan through.
             db::index("NDX_NUMAFF", {"TPLA_Numaff"})}};
}

// Scheduled load: one row per placement of a plan line on a section and day.
TableDef tplaDetail()
{
    return {"TPLA_DETAIL",
            {
                longField("TPLA_DETAIL_NUMLIG"),
                text("TPLA_DETAIL_CODART", 20),
                text("TPLA_DETAIL_NUMAFF", 5),
                text("TPLA_DETAIL_VARNOM", 2),
                text("TPLA_DETAIL_VARGAM", 2),
                text("TPLA_DETAIL_CODSEC", 3),
                date("TPLA_DETAIL_DATE"),
                dbl("TPLA_DETAIL_DUREE"),
                dbl("TPLA_DETAIL_FRACDEB"),
                dbl("TPLA_DETAIL_FRACFIN"),
            },
            {db::index("NDX_CODSEC", {"TPLA_DETAIL_CODSEC", "TPLA_DETAIL_DATE"}),
             // A line's placements: the chart, the launch, the line detail.
             db::index("NDX_NUMLIG", {"TPLA_DETAIL_NUMLIG"})}};
}

// Running availability per article while the needs are netted.
TableDef tplaDisp()
{
    return {"TPLA_DISP",
            {text("TDISP_CODART", 20), dbl("TDISP_QTE"), boolean("TDISP_INIT")},
            {primaryKey({"TDISP_CODART"})}};
}

// Keystroke macros.
TableDef tmacro()
{
    return {"TMACRO",
            {
                text("TMACRO_NomMacro", 50), // chosen
                text("TMACRO_Form", 20), // chosen
                text("TMACRO_Detail", 255),
            },
            {}};
}

// Profiles: one row per password of a profile.
TableDef tzpr()
{
    return {"TZPR",
            {
                text("TZPR_PROFIL", 20), // chosen: longer than the 8 of the log-in field
                longField("TZPR_MDP"),
                text("TZPR_NOTE", 50), // chosen
            },
            {primaryKey({"TZPR_PROFIL", "TZPR_MDP"})}};
}

// Menu rights: one row per profile and menu entry.
TableDef tzmn()
{
    return {"TZMN",
            {
                text("TZMN_PROFIL", 20), // chosen
                text("TZMN_NOM", 30), // chosen
                integer("TZMN_ACCES"),
            },
            {primaryKey({"TZMN_PROFIL", "TZMN_NOM"})}}; // key chosen
}

// Field rights: one row per profile, window and control.
TableDef tzch()
{
    return {"TZCH",
            {
                text("TZCH_PROFIL", 20), // chosen
                text("TZCH_FRMNOM", 30), // chosen
                text("TZCH_CHPNOM", 50), // chosen
                integer("TZCH_ACCES"),
                text("TZCH_CHPTAG", 30),
            },
            {primaryKey({"TZCH_PROFIL", "TZCH_FRMNOM", "TZCH_CHPNOM"})}}; // key chosen
}

// Shop-floor clockings, written by another product of the family.
TableDef tsaiheu()
{
    return {"TSAIHEU",
            {
                text("AFFOF", 10), // chosen
                date("datdeb"),
                date("heudeb"),
                date("DATFIN"),
                date("HEUFIN"),
                text("CODSEC", 10), // chosen: the section code is its first three characters
                text("CODOPE", 4),
                dbl("Qte"),
            },
            {primaryKey({"datdeb", "heudeb", "CODOPE"}),
             db::index("NDX_OFFIN", {"AFFOF", "DATFIN", "HEUFIN"}), // keys after AFFOF chosen
             // An operator's rows in order of their start: the interruptions inside a clocking.
             db::index("NDX_OPEDEB", {"CODOPE", "datdeb", "heudeb"})}};
}

// Special events of the time recording.
TableDef tevp()
{
    return {"TEVP",
            {text("TEVP_CODE", 5), text("TEVP_LIBELLE", 50)}, // widths and label chosen
            {primaryKey({"TEVP_CODE"})}}; // key chosen
}

// Work-table templates.

TableDef tmpTrad()
{
    return {"TMP_TRAD", {text("T_ABREGE", 20), text("T_VALEUR", 255), text("T_TRAD", 255)}, {}};
}

TableDef tmpMat()
{
    return {"TMP_MAT",
            {
                text("TMAT_CODART", 20),
                date("TMAT_DATE"),
                text("TMAT_NUMAFF", 5),
                dbl("TMAT_QTE"),
                withDefault(boolean("TMAT_DispoDepasse"), false),
                longField("TMAT_COMPTEUR"), // the plan line whose need it is
            },
            {}};
}

TableDef tmpKit()
{
    return {"TMP_KIT",
            {
                text("TMAT_CODFILS", 20),
                text("TMAT_NUMAFF", 5),
                text("TMAT_CODART", 20),
                date("TMAT_Date"),
                dbl("TMAT_QTE"),
            },
            {}};
}

TableDef tmpRechof()
{
    return {"TMP_RECHOF",
            {
                text("CODART", 20),
                dbl("QTEPHYS"),
                dbl("PMP"),
                text("LIBART", 50),
                text("UNITE", 10),
                dbl("ENCCDE"),
                date("TOFA_Date"),
                date("TOFA_DebPrev"),
                text("TOFA_NumOF", 6),
                text("TOFA_IMPUT", 15),
                dbl("QTETHEO"),
                dbl("VALTHEO"),
                dbl("QTEOUT"),
                dbl("VALQOUT"),
                dbl("RESTE"),
                dbl("MANQUE"),
                dbl("MANQUENET"),
            },
            {}};
}

TableDef tmpSch()
{
    return {"TMP_SCH",
            {
                text("TPLA_DETAIL_CODSEC", 3),
                date("TPLA_DETAIL_DATE"),
                text("DernierDeTSEC_LibSec", 20),
                dbl("DernierDeTSEC_capa"),
                dbl("SommeDeTPLA_DETAIL_DUREE"),
                dbl("SommeDeTHEU_NbrHPlan"),
            },
            {}};
}

TableDef tmpCha()
{
    return {"TMP_CHA",
            {
                text("TCHA_CodSec", 3),
                date("TCHA_Date"),
                dbl("TCHA_Capa"),
                dbl("TCHA_CharPla"),
                dbl("TCHA_CharOF"),
            },
            {}};
}

// Order sheet lines: composition, operations and pick lists.
TableDef tmpImpof()
{
    return {"TMP_IMPOF",
            {
                text("NumOF", 6),
                text("VarGam", 2),
                date("Date"),
                text("IMPUT", 15),
                text("CodArt", 20),
                text("Varnom", 2),
                dbl("Qte"),
                date("DebPrev"),
                date("FinPrev"),
                text("USER1", 15),
                text("USER2", 15),
                text("USER3", 15),
                integer("NumZone"),
                text("NomZone", 20),
                text("CodFils", 20),
                dbl("QteFils"),
                text("LibartFils", 50),
                text("UNSTFils", 10),
                text("AlleeFils", 10),
                text("PosteFils", 10),
                integer("NumOpe"),
                text("LibOpe", 20),
                text("CodSec", 3),
                dbl("TmpPrep"),
                dbl("TmpPie"),
                text("Note", 20),
                text("SecDestin", 3),
                text("NumAff", 5),
                longField("AffNumlig"),
                text("Poste", 13), // a component line's position (TOFA_MAT_POSTE)
            },
            {}};
}

// Order sheet headers, one row per order of a print run.
TableDef tmpImpoft()
{
    return {"TMP_IMPOFT",
            {
                text("NumOF", 6),
                longField("NumLig"),
                text("LibSecDestin", 20),
                date("DatDispoMat"),
                text("TAFS_Numaff", 5),
                text("TAFS_CODCLI", 10),
                text("TAFS_LibOpe", 50),
                text("TAFS_detailOpe", 255),
                text("TAFS_User1", 50),
                text("TAFS_User2", 50),
                text("TAFS_DETAIL_NumCmde", 20),
                date("TAFS_DETAIL_DatCmde"),
                text("TCLI_RS", 50),
                text("TCLI_User1", 50),
                text("TCLI_User2", 50),
                text("TARTI_LIBART", 50),
                text("TARTI_Unst_Lib", 10),
                text("TARTI_User1", 50),
                text("TARTI_User2", 50),
                text("TARTI_User3", 50),
                text("TARTI_User4", 50),
                text("Allee", 10),
                text("Poste", 10),
                text("TARTI_DESCR", 255),
                text("TARTI_NumPlan", 30),
                text("TPAR_LibUser1", 20),
                text("TPAR_LibUser2", 20),
                text("TPAR_LibUser3", 20),
                boolean("TPAR_ImprUser1Arti"),
                boolean("TPAR_ImprUser2Arti"),
                boolean("TPAR_ImprUser3Arti"),
                boolean("TPAR_ImprUser4Arti"),
                boolean("TPAR_ImprUser1OF"),
                boolean("TPAR_ImprUser2OF"),
                boolean("TPAR_ImprUser3OF"),
                text("TPAR_TITRESOC", 50),
                text("TPARA_LABART1", 20),
                text("TPARA_LABART2", 20),
                text("TPARA_LabArt3", 20),
                text("TPARA_LabArt4", 20),
                integer("TPARA_NBRDEC"),
                memo("TOFA_Instr"),
            },
            {}};
}

// Clockings and routing steps of the progress of an article's orders.
TableDef tmpCal()
{
    return {"TMP_CAL",
            {
                text("TMPCAL_AFFOF", 10),
                longField("TMPCAL_NUMSEQ"),
                text("TMPCAL_CODSEC", 10),
                integer("TMPCAL_NUMOPE"),
                text("TMPCAL_LIBOPE", 20),
                text("TMPCAL_CODOPE", 4),
                dbl("TMPCAL_DUREE"),
                date("TMPCAL_DATE"),
                date("TMPCAL_HEURE"),
                dbl("TMPCAL_QTE"),
                dbl("TMPCAL_OFQte"),
                date("TMPCAL_DEBPREV"),
                date("TMPCAL_FINPREV"),
                text("TMPCAL_IMPUT", 15),
            },
            {}};
}

// Planned against actual consumption and hours per order.
TableDef tmpDifcons()
{
    return {"TMP_DIFCONS",
            {
                text("TMP_DIFCONS_NumOF", 6),
                text("TMP_DIFCONS_NumAFS", 15),
                text("TMP_DIFCONS_CodArt", 20),
                text("TMP_DIFCONS_LibArt", 50),
                text("TMP_DIFCONS_Type", 1),
                dbl("TMP_DIFCONS_QtePrev"),
                dbl("TMP_DIFCONS_PRPrev"),
                dbl("TMP_DIFCONS_QteCons"),
                dbl("TMP_DIFCONS_PRcons"),
            },
            {}};
}

// Copies of hour rows for the time history. The last four columns are those that the
// start-up structure patch adds to an older template.
TableDef tmpHtmps()
{
    return {"TMP_HTMPS",
            {
                date("THEU_Date"),
                text("THEU_NumAff", 10),
                text("THEU_CodSec", 3),
                dbl("THEU_NbrHPlan"),
                dbl("THEU_NbrHRea"),
                text("THEU_EvenPaye", 5),
                text("THEU_Notes", 50),
                text("THEU_CodOpe", 4),
                text("TOPE_NomOpe", 60),
                text("TOPE_Prenom", 60),
                text("TAFF_TypTrav", 3),
                text("TAFF_CM", 20),
                text("TAFF_Cal", 20),
                text("TAFF_CODCLI", 10),
                withDefault(text("TMP_CODART", 50), QStringLiteral("")),
                dbl("TMP_QTEOF"),
                dbl("TMP_NBRHGAMME"),
                withDefault(text("TMP_NumAffOF", 15), QStringLiteral("")), // an order's imputation
            },
            {}};
}

} // namespace

QList<TableDef> planTables()
{
    return {tpar(),      tcal(),      tsec(),     tope(),      tgam(),       tofa(),
            tofaMat(),   tofaFini(),  theu(),     tpla(),      tplaDetail(), tplaDisp(),
            tmacro(),    tzpr(),      tzmn(),     tzch(),      tsaiheu(),    tevp(),
            tmpTrad(),   tmpMat(),    tmpKit(),   tmpRechof(), tmpSch(),     tmpCha(),
            tmpImpof(),  tmpImpoft(), tmpCal(),   tmpDifcons(), tmpHtmps()};
}

} // namespace schema
