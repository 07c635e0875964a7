/*
 * Fills the data bases of a demo family with linked records for order sheets, and makes the work
 * base that goes with them. remplit gathers its rows in memory, then writes them table by table;
 * codes computed from an index make orders, articles, jobs, sections and customers refer to one
 * another. travail copies its tables from the same plan base, but none that remplit fills.
 */
#pragma once
// The orders of the order sheet benchmarks: 50 made articles with four routing steps, 200
// components, 100 jobs with a line and ten customers, and the orders, each of one article
// with three component lines; the work data base holding the print tables as the start-up
// makes them.

#include "demo/familybuilder.h"
#include "platform/database.h"

#include <QDate>

namespace bench {

// Counts from one: numero(0) is "000001". A number of more than six digits is kept whole.
inline QString numero(int i) { return QString::number(i + 1).rightJustified(6, u'0'); }
// Wraps at 50, so produit(50) is P0000 again and an order's article is one of those made below.
inline QString produit(int i) { return QStringLiteral("P%1").arg(i % 50, 4, 10, QLatin1Char('0')); }
inline QString composant(int i) { return QStringLiteral("C%1").arg(i % 200, 4, 10, QLatin1Char('0')); }

inline void remplit(const demo::Family &f, int ordres)
{
    const db::Database plan = db::Database::open(f.planPath), stock = db::Database::open(f.stockPath),
                       commune = db::Database::open(f.communePath);
    QList<db::Values> articles, tofa, mat, gam, tafs, detail;
    for (int i = 0; i < 50; ++i) {
        articles.append({produit(i), QStringLiteral("Produit"), QStringLiteral("F"), QStringLiteral("PCE"),
                         QStringLiteral("A1"), QStringLiteral("P2"), QString(120, u'd'), QStringLiteral("PL")});
        // Steps 10, 20, 30 and 40, in sections S1 to S4, the same codes that TSEC receives below.
        for (int o = 1; o <= 4; ++o)
            gam.append({produit(i), QStringLiteral("00"), o * 10, QStringLiteral("S%1").arg(o), QStringLiteral("Op"),
                        0.5, 0.1});
    }
    for (int i = 0; i < 200; ++i)
        articles.append({composant(i), QStringLiteral("Composant"), QStringLiteral("A"), QStringLiteral("U"),
                         QStringLiteral("B"), QStringLiteral("3"), QString(), QString()});
    for (int i = 0; i < 100; ++i) {
        const QString aff = QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0'));
        // Job i belongs to customer i % 10: A0023 to C3, which has its row in TCLI.
        tafs.append({aff, QStringLiteral("C%1").arg(i % 10), QStringLiteral("Travail"), QString(200, u'w')});
        detail.append({aff, 1, QStringLiteral("CMD")});
    }
    for (int i = 0; i < ordres; ++i) {
        // The job code has to be spelled as in TAFS, and the 1 is the line number given to
        // TAFS_DETAIL. Order index 120 takes article P0020 and job A0020.
        tofa.append({numero(i), QDate(2024, 3, 1), produit(i), QStringLiteral("00"), QStringLiteral("00"),
                     QStringLiteral("A%1").arg(i % 100, 4, 10, QLatin1Char('0')), 5.0, QStringLiteral("S1"), 1,
                     QStringLiteral("Attention")});
        // Three consecutive components, distinct within an order. They wrap at 200: order index 66
        // takes C0198, C0199 and C0000, in quantities 2, 3 and 4.
        for (int c = 0; c < 3; ++c)
            mat.append({numero(i), composant(i * 3 + c), QStringLiteral("%1").arg(c), 2.0 + c});
    }
    // The names follow the order in which the values were appended above; change both together.
    stock.insertRows(QStringLiteral("TARTI"),
                     {"TARTI_CODART", "TARTI_LIBART", "TARTI_TYPE", "TARTI_UNST_LIB", "TARTI_Allee", "TARTI_Poste",
                      "TARTI_DESCR", "TARTI_NumPlan"},
                     articles);
    plan.insertRows(QStringLiteral("TGAM"),
                    {"TGAM_CodArt", "TGAM_VarGam", "TGAM_NumOpe", "TGAM_CodSec", "TGAM_LibOpe", "TGAM_TmpPrep",
                     "TGAM_TmpPie"},
                    gam);
    QList<db::Values> sections;
    for (int s = 1; s <= 4; ++s)
        sections.append({QStringLiteral("S%1").arg(s), QStringLiteral("Section")});
    plan.insertRows(QStringLiteral("TSEC"), {"TSEC_CodSec", "TSEC_LibSec"}, sections);
    // This TOFA has other fields than the table of that name in bench/ordertable.h.
    plan.insertRows(QStringLiteral("TOFA"),
                    {"TOFA_NumOF", "TOFA_Date", "TOFA_CodArt", "TOFA_VarGam", "TOFA_Varnom", "TOFA_IMPUT", "TOFA_Qte",
                     "TOFA_Sec_Destin", "TOFA_AFFNUMLIG", "TOFA_Instr"},
                    tofa);
    plan.insertRows(QStringLiteral("TOFA_MAT"), {"TOFA_MAT_NUMOF", "TOFA_MAT_CODART", "TOFA_MAT_POSTE", "TOFA_MAT_QTE"},
                    mat);
    commune.insertRows(QStringLiteral("TAFS"), {"TAFS_Numaff", "TAFS_CODCLI", "TAFS_LibOpe", "TAFS_detailOpe"}, tafs);
    commune.insertRows(QStringLiteral("TAFS_DETAIL"), {"TAFS_DETAIL_NUMAFF", "TAFS_DETAIL_NUMLIG", "TAFS_DETAIL_NUMCMDE"},
                       detail);
    QList<db::Values> clients;
    for (int c = 0; c < 10; ++c)
        clients.append({QStringLiteral("C%1").arg(c), QStringLiteral("Client")});
    commune.insertRows(QStringLiteral("TCLI"), {"TCLI_CODCLI", "TCLI_RS"}, clients);
}

inline db::Database travail(const demo::Family &f, const QString &nom)
{
    // The name is appended to programDir as it stands, with no separator added.
    db::Database locale = db::Database::create(f.programDir + nom, db::Durability::Scratch);
    db::Database::open(f.planPath, true).copyTablesTo({QStringLiteral("TMP_IMPOF"), QStringLiteral("TMP_IMPOFT")}, locale);
    // As primary key, NumOF limits TMP_IMPOFT to one row for each order number.
    locale.createIndex(QStringLiteral("TMP_IMPOFT"), db::primaryKey({QStringLiteral("NumOF")}));
    return locale;
}

} // namespace bench
