#pragma once
// The small family both stations of a two-station test open: a made article P whose bill
// takes 2 of A at position 10, routed on section S1; A in stock (20 entered, 16 of it
// reserved by the two open orders 000001 for 5 P and 000002 for 3 P); L managed by lots
// (lot 1 holds the 5 entered) and M by two lots of 5; the job AF1 with two lines of P,
// the first of them planned: one scheduled plan line for 2 P; an empty calendar, worked
// Monday to Friday (Remplit_Calendrier adds June and July 2026 for a scheduling run).
// Every stock quantity is the sum of its
// movements and every reservation an open line's, so that the invariants hold before the
// stations start.

#include "support/fixturefamily.h"

#include <QDate>

#include <tuple>

namespace postes {

inline const QString Produit = QStringLiteral("P");
inline const QString Composant = QStringLiteral("A");
inline const QString Article_Lots = QStringLiteral("L");
inline const QString Article_Deux_Lots = QStringLiteral("M"); // lots 1 and 2, 5 each: the exit chooses lot 1
inline const QString OF1 = QStringLiteral("000001");
inline const QString OF2 = QStringLiteral("000002");
inline const QString Imputation = QStringLiteral("AFF");
inline const QString Affaire = QStringLiteral("AF1");
inline const QString Produit_Planifie = QStringLiteral("ID-P"); // the customer order of job line 1, in the plan
inline const QString Produit_A_Importer = QStringLiteral("ID-Q"); // that of job line 2, not yet planned
inline constexpr double Qte_OF1 = 5;
inline constexpr double Qte_OF2 = 3;
inline constexpr double Lien_Qte = 2;      // A per P
inline constexpr double Lien_Qte_Revise = 3; // A per P once P is made without an order
inline constexpr double Stock_Lot = 5;     // L in lot 1
inline constexpr double Qte_Sortie_Lot = 4;    // each station's exit of L: two do not fit
inline constexpr double Qte_Sortie_Ligne = 4;  // each station's issue on the line of A of 000001
inline const QDate Jour_Cloture{2024, 6, 10};
inline const QDate Jour_Lancement{2026, 6, 1};
inline const QDate Debut_Calendrier{2026, 1, 1}; // the calendar is empty: its extension starts here
inline const QDate Fin_Calendrier{2026, 12, 31};
// A section that no routing names, added by the tests that delete it (Ajoute_Section_Libre).
inline const QString Section_Libre = QStringLiteral("S2");
inline const QString Code_Nouveau = QStringLiteral("S3"); // the code the sections grid gives it

inline void Ajoute_Section_Libre(const fixture::FixtureFamily &f)
{
    f.insert(f.family().planPath, QStringLiteral("TSEC"),
             fixture::Champs{{"TSEC_CodSec", Section_Libre}, {"TSEC_CoutHRevient", 20.0}, {"TSEC_capa", 8.0},
                             {"TSEC_pcmax", 100.0}});
}

inline void Remplit_Famille_Postes(const fixture::FixtureFamily &f)
{
    using fixture::Champs;
    const demo::Family &d = f.family();
    f.execute(d.stockPath, QStringLiteral("UPDATE TPARA SET TPARA_NBRDEC = 3, TPARA_GestLots = 1, TPARA_MultiEmpl = 0"));
    f.execute(d.planPath, QStringLiteral("UPDATE TPAR SET TPAR_STKIN = 1, TPAR_EntreeAuPDR = 1, TPAR_TxActiv_DIM = 0, "
                                         "TPAR_TxActiv_LUN = 1, TPAR_TxActiv_MAR = 1, TPAR_TxActiv_MER = 1, "
                                         "TPAR_TxActiv_JEU = 1, TPAR_TxActiv_VEN = 1, TPAR_TxActiv_SAM = 0"));
    const auto article = [&](const QString &code, const QString &type, double libre, double reserve, double pmp,
                             bool lots) {
        f.insert(d.stockPath, QStringLiteral("TARTI"),
                 Champs{{"TARTI_CODART", code},        {"TARTI_LIBART", code},        {"TARTI_TYPE", type},
                        {"TARTI_QTEDISP", libre},      {"TARTI_QTERES", reserve},     {"TARTI_PMP", db::Value::currency(pmp)},
                        {"TARTI_CoefFRG", 0.0},        {"TARTI_STKTAMP", 0.0},        {"TARTI_stkneg", false},
                        {"TARTI_GESTLOTS", lots},      {"TARTI_PVU1", 0.0},           {"TARTI_PVU2", 0.0}});
    };
    const auto entree = [&](const QString &code, double qte, int lot) {
        f.insert(d.stockPath, QStringLiteral("TMVTS"),
                 Champs{{"TMVTS_CODART", code}, {"TMVTS_CODMVT", "E"}, {"TMVTS_QTE", qte}, {"TMVTS_IMP1", "BL1"},
                        {"TMVTS_IMP2", "F1"}, {"TMVTS_LOT", lot}, {"TMVTS_DATE", QDate(2024, 3, 1)}, {"TMVTS_PU", 1.0}});
    };
    const double reserve = (Qte_OF1 + Qte_OF2) * Lien_Qte;
    article(Produit, QStringLiteral("F"), 0, 0, 10, false);
    f.execute(d.stockPath, QStringLiteral("UPDATE TARTI SET TARTI_SOUS_TYPE = 'FAB' WHERE TARTI_CODART = ?"), {Produit});
    article(Composant, QStringLiteral("A"), 20 - reserve, reserve, 2, false);
    entree(Composant, 20, 0);
    article(Article_Lots, QStringLiteral("A"), Stock_Lot, 0, 1, true);
    f.insert(d.stockPath, QStringLiteral("TARTIS"),
             Champs{{"TARTIS_CODART", Article_Lots}, {"TARTIS_LOT", 1}, {"TARTIS_QTE", Stock_Lot}});
    entree(Article_Lots, Stock_Lot, 1);
    article(Article_Deux_Lots, QStringLiteral("A"), 2 * Stock_Lot, 0, 1, true);
    for (int lot : {1, 2}) {
        f.insert(d.stockPath, QStringLiteral("TARTIS"),
                 Champs{{"TARTIS_CODART", Article_Deux_Lots}, {"TARTIS_LOT", lot}, {"TARTIS_QTE", Stock_Lot}});
        entree(Article_Deux_Lots, Stock_Lot, lot);
    }
    f.insert(d.stockPath, QStringLiteral("TLIEN"),
             Champs{{"TLIEN_PERE", Produit}, {"TLIEN_VARPERE", "00"}, {"TLIEN_FILS", Composant}, {"TLIEN_VARFILS", "00"},
                    {"TLIEN_QteUni", Lien_Qte}, {"TLIEN_Poste", "10"}});

    f.insert(d.planPath, QStringLiteral("TSEC"), Champs{{"TSEC_CodSec", "S1"}, {"TSEC_CoutHRevient", 30.0}, {"TSEC_capa", 8.0}, {"TSEC_pcmax", 100.0}});
    f.insert(d.planPath, QStringLiteral("TGAM"),
             Champs{{"TGAM_CodArt", Produit}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10}, {"TGAM_CodSec", "S1"},
                    {"TGAM_TmpPrep", 1.0}, {"TGAM_TmpPie", 0.5}});
    for (const auto &[numOF, qte] : {std::pair{OF1, Qte_OF1}, std::pair{OF2, Qte_OF2}}) {
        f.insert(d.planPath, QStringLiteral("TOFA"),
                 Champs{{"TOFA_NumOF", numOF},          {"TOFA_CodArt", Produit},        {"TOFA_Varnom", "00"},
                        {"TOFA_VarGam", "00"},          {"TOFA_Qte", qte},               {"TOFA_QteReel", 0.0},
                        {"TOFA_IMPUT", Imputation},     {"TOFA_Date", QDate(2024, 3, 1)}, {"TOFA_DebPrev", QDate(2024, 3, 15)},
                        {"TOFA_EtatCloture", ""},       {"TOFA_PREDSTK", false}});
        f.insert(d.planPath, QStringLiteral("TOFA_MAT"),
                 Champs{{"TOFA_MAT_NUMOF", numOF}, {"TOFA_MAT_CODART", Composant}, {"TOFA_MAT_POSTE", "10"},
                        {"TOFA_MAT_QTE", qte * Lien_Qte}, {"TOFA_MAT_QTERES", qte * Lien_Qte},
                        {"TOFA_MAT_QTEOUT", 0.0}, {"TOFA_MAT_QTECONS", 0.0}});
    }

    f.insert(d.communePath, QStringLiteral("TAFS"), Champs{{"TAFS_Numaff", Affaire}});
    for (const auto &[numlig, qte, livr, cmde] : {std::tuple{1, 2.0, QDate(2026, 6, 15), Produit_Planifie},
                                                  std::tuple{2, 4.0, QDate(2026, 6, 22), Produit_A_Importer}})
        f.insert(d.communePath, QStringLiteral("TAFS_DETAIL"),
                 Champs{{"TAFS_DETAIL_NUMAFF", Affaire}, {"TAFS_DETAIL_NUMLIG", numlig}, {"TAFS_DETAIL_CODART", Produit},
                        {"TAFS_DETAIL_VARNOM", "00"},     {"TAFS_DETAIL_VARGAM", "00"},     {"TAFS_DETAIL_QTE", qte},
                        {"TAFS_DETAIL_DATLIVR", livr},    {"TAFS_DETAIL_NUMCMDE", cmde},    {"TAFS_DETAIL_LANCE", false},
                        {"TAFS_DETAIL_FLGATT", false}});

    const db::Database plan = f.open(d.planPath);
    plan.execute(QStringLiteral("INSERT INTO TPLA (TPLA_CodArt, TPLA_VarNom, TPLA_VarGam, TPLA_Numaff, TPLA_AffNumlig, "
                                "TPLA_Qte, TPLA_DelaiComp, TPLA_DebPrev, TPLA_FinPrev, TPLA_DatLivr, TPLA_Niv, TPLA_PRIOR, "
                                "TPLA_ORIG, TPLA_IDPROD, TPLA_Sec_Destin) "
                                "VALUES (?, '00', '00', ?, 1, 2, 0, ?, ?, ?, 0, 1, 'I', ?, 'S1')"),
                 {Produit, Affaire, QDate(2026, 6, 8), QDate(2026, 6, 12), QDate(2026, 6, 15), Produit_Planifie});
    f.insert(d.planPath, QStringLiteral("TPLA_DETAIL"),
             Champs{{"TPLA_DETAIL_NUMLIG", plan.scalar(QStringLiteral("SELECT MAX(TPLA_COMPTEUR) FROM TPLA"))},
                    {"TPLA_DETAIL_CODART", Produit},
                    {"TPLA_DETAIL_NUMAFF", Affaire},
                    {"TPLA_DETAIL_CODSEC", "S1"},
                    {"TPLA_DETAIL_DATE", QDate(2026, 6, 10)},
                    {"TPLA_DETAIL_DUREE", 2.0}});
}

// Worked days from Monday 1 June to Friday 31 July 2026: what a scheduling run walks.
inline void Remplit_Calendrier(const fixture::FixtureFamily &f)
{
    QList<fixture::Champs> jours;
    for (QDate d(2026, 6, 1); d <= QDate(2026, 7, 31); d = d.addDays(1))
        if (d.dayOfWeek() < 6)
            jours << fixture::Champs{{"TCAL_DATE", d}, {"TCAL_LIB", "Xxx"}, {"TCAL_TxACTIV", 1.0}};
    f.insert(f.family().planPath, QStringLiteral("TCAL"), jours);
}

} // namespace postes
