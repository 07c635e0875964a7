#include "shell/schema_stock.h"

using namespace db;

namespace schema {
namespace {

// Articles.
TableDef tarti()
{
    return {"TARTI",
            {
                text("TARTI_CODART", 20),
                text("TARTI_LIBART", 50), // chosen
                memo("TARTI_DESCR"), // long text, printed cut to 255 characters
                text("TARTI_TYPE", 1),
                text("TARTI_SOUS_TYPE", 3), // chosen
                dbl("TARTI_QTEDISP"),
                dbl("TARTI_QTERES"),
                currency("TARTI_PMP"),
                dbl("TARTI_CoefFRG"),
                dbl("TARTI_COEFU1"),
                dbl("TARTI_COEFU2"),
                dbl("TARTI_PVU1"),
                dbl("TARTI_PVU2"),
                boolean("TARTI_stkneg"),
                boolean("TARTI_GESTLOTS"),
                text("TARTI_Site", 10), // chosen
                text("TARTI_Allee", 10), // chosen
                text("TARTI_Poste", 10), // chosen
                date("TARTI_DatDernInv"),
                dbl("TARTI_STKTAMP"),
                boolean("TARTI_DestockManu"),
                boolean("TARTI_PasdOF"),
                boolean("TARTI_NonEditOF"),
                text("TARTI_NumPlan", 30), // chosen
                text("TARTI_User1", 50), // chosen
                text("TARTI_User2", 50), // chosen
                text("TARTI_User3", 50), // chosen
                text("TARTI_User4", 50), // chosen
                text("TARTI_UNST_LIB", 10), // chosen
                text("TARTI_UNACH_LIB", 10), // chosen
                dbl("TARTI_UNACH_COEF"),
                single("TARTI_DL"),
                text("TARTI_FOURN", 12),
                dbl("TARTI_QTEECO"),
                dbl("TARTI_STKMIN"),
                boolean("TARTI_QteENT"),
                text("TARTI_InitOper", 5), // chosen
            },
            {primaryKey({"TARTI_CODART"})}};
}

// Stock movements.
TableDef tmvts()
{
    return {"TMVTS",
            {
                text("TMVTS_CODART", 20),
                text("TMVTS_CODMVT", 1),
                dbl("TMVTS_PU"), // type chosen
                date("TMVTS_DATE"),
                dbl("TMVTS_QTE"),
                text("TMVTS_IMP1", 20), // chosen: order number, "-" and position
                text("TMVTS_IMP2", 20), // chosen: imputation or lot number
                integer("TMVTS_LOT"),
                text("TMVTS_Nature", 10), // chosen
                text("TMVTS_site1", 10), // chosen
                text("TMVTS_MAG1", 6),
                text("TMVTS_Site2", 10), // chosen
                text("TMVTS_MAG2", 6),
            },
            {db::index("NTX_IMP1", {"TMVTS_IMP1"}),
             db::index("NTX_LOT", {"TMVTS_CODART", "TMVTS_LOT"}),
             // Index chosen: an article's entries or exits (earlier entries of the same
             // references, the exits of an order line).
             db::index("NTX_CODART_CODMVT", {"TMVTS_CODART", "TMVTS_CODMVT"})}};
}

// Lots of an article.
TableDef tartis()
{
    return {"TARTIS",
            {text("TARTIS_CODART", 20), integer("TARTIS_LOT"), dbl("TARTIS_QTE")},
            {primaryKey({"TARTIS_CODART", "TARTIS_LOT"})}};
}

// Stock by site, aisle, post and lot; read through queries by article, at every entry,
// exit and return: the index added for them keeps those calls from growing with the stock.
TableDef tartiLoc()
{
    return {"TARTI_LOC",
            {
                text("TARTI_LOC_Codart", 20),
                text("TARTI_LOC_Site", 10), // chosen
                text("TARTI_LOC_Allee", 10), // chosen
                text("TARTI_LOC_Poste", 10), // chosen
                integer("TARTI_LOC_lot"),
                dbl("TARTI_LOC_QTE"),
                date("TARTI_LOC_DatDernInv"),
            },
            {db::index("NTX_CODART", {"TARTI_LOC_Codart"})}};
}

// Bill-of-materials links.
TableDef tlien()
{
    return {"TLIEN",
            {
                text("TLIEN_PERE", 20),
                text("TLIEN_VARPERE", 2),
                text("TLIEN_FILS", 20),
                text("TLIEN_VARFILS", 2),
                dbl("TLIEN_QteUni"),
                text("TLIEN_Poste", 3),
                date("TLIEN_DebApplic"),
                date("TLIEN_finApplic"),
            },
            // Keys after the parent and its index chosen: a component may stand at
            // several positions of one list.
            {primaryKey({"TLIEN_PERE", "TLIEN_VARPERE", "TLIEN_FILS", "TLIEN_Poste"}),
             db::index("NTX_PERE", {"TLIEN_PERE", "TLIEN_VARPERE"})}};
}

// Article families.
TableDef tfam()
{
    return {"TFAM",
            {
                text("TFAM_CODE", 10), // name and width chosen
                text("TFAM_LIBELLE", 50), // name and width chosen
            },
            {primaryKey({"TFAM_CODE"})}};
}

// Article-code layout of a family, one row per segment.
TableDef tfamDetail()
{
    return {"TFAM_DETAIL",
            {
                text("TFAM_DETAIL_CODE", 10), // chosen, as TFAM_CODE
                integer("TFAM_DETAIL_RANG"), // name chosen: the segment's rank
                text("TFAM_DETAIL_TYPE", 1),
                integer("TFAM_DETAIL_LONG"),
                integer("TFAM_DETAIL_NBRDEC"),
                text("TFAM_DETAIL_TITRE", 30), // chosen
            },
            {primaryKey({"TFAM_DETAIL_CODE", "TFAM_DETAIL_RANG"})}};
}

// Stock parameters: one row.
TableDef tpara()
{
    return {"TPARA",
            {
                integer("TPARA_NBRDEC"),
                boolean("TPARA_GestLots"),
                boolean("TPARA_MultiEmpl"),
                text("TPARA_LABIMP1", 20), // chosen
                text("TPARA_LABIMP2", 20), // chosen
                text("TPARA_LABART1", 20), // chosen
                text("TPARA_LABART2", 20), // chosen
                text("TPARA_LabArt3", 20), // chosen
                text("TPARA_LabArt4", 20), // chosen
            },
            {}};
}

TableDef tsite()
{
    return {"TSITE",
            {
                text("TSITE_Code", 10), // chosen
                text("TSITE_LIBELLE", 50), // chosen
                boolean("TSITE_Inactif"),
            },
            {primaryKey({"TSITE_Code"})}}; // key chosen
}

} // namespace

QList<TableDef> stockTables()
{
    return {tarti(), tmvts(), tartis(), tartiLoc(), tlien(), tfam(), tfamDetail(), tpara(), tsite()};
}

} // namespace schema
