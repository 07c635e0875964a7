#pragma once
// A planning data base for the scheduling benchmarks, of any size: a weekday calendar,
// sections, one routing per article and plan lines in priorities of a few levels each;
// beside it, for the scheduling run, the stock and purchasing files: two bought
// components per article, a little of each in stock, and open purchase lines, every
// third with delivery schedules.

#include "platform/database.h"
#include "requirements/simulation.h"
#include "shell/schema_achat.h"
#include "shell/schema_plan.h"
#include "shell/schema_stock.h"

#include <QDate>
#include <QList>
#include <QString>

namespace bench {

struct Taille_Plan {
    int lignes = 2000;
    int articles = 400;   // one routing each, lines spread over them
    int sections = 40;    // operations spread over them
    int operations = 4;   // per routing; every fifth routing's second one is a cycle of a day
    double capa = 1000;   // hours a day of every section
    double prep = 0.5;    // hours of every operation: set-up ...
    double pie = 0.25;    // ... and per piece
    int niveaux = 3;      // lines per priority, levels 0 to niveaux - 1
    int jours = 1200;     // calendar days from 30 days before today
};

inline QString article_Bench(int i)
{
    return QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Creates the data base at path, its tables empty but for the plan's. Lines carry no
// planned dates (no fixed starts), quantities 1 to 5, deliveries 30 to 89 days ahead.
inline db::Database Cree_Plan_Bench(const QString &path, const Taille_Plan &t, const QDate &aujourdhui)
{
    const db::Database plan = db::Database::create(path);
    for (const db::TableDef &table : schema::planTables())
        plan.createTable(table);

    QList<db::Values> jours;
    for (QDate d = aujourdhui.addDays(-30); d < aujourdhui.addDays(t.jours - 30); d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            jours.append({d, QStringLiteral("jou"), 1.0});
    plan.insertRows(QStringLiteral("TCAL"), {"TCAL_DATE", "TCAL_LIB", "TCAL_TxACTIV"}, jours);
    // The options that the scheduling run saves.
    plan.insertRows(QStringLiteral("TPAR"), {"TPAR_Typeplan", "TPAR_capa"}, {{QStringLiteral("A"), QStringLiteral("I")}});

    QList<db::Values> sections;
    for (int s = 0; s < t.sections; ++s)
        sections.append({QStringLiteral("%1").arg(s, 3, 36, QLatin1Char('0')).toUpper(), t.capa, 100});
    plan.insertRows(QStringLiteral("TSEC"), {"TSEC_CodSec", "TSEC_capa", "TSEC_pcmax"}, sections);

    QList<db::Values> operations;
    for (int a = 0; a < t.articles; ++a)
        for (int o = 0; o < t.operations; ++o) {
            const bool cycle = a % 5 == 0 && o == 1;
            operations.append({article_Bench(a), QStringLiteral("00"), (o + 1) * 10,
                               sections.at((a * 7 + o) % t.sections).first(), t.prep, t.pie,
                               cycle ? db::Value(1.0) : db::Value()});
        }
    plan.insertRows(QStringLiteral("TGAM"),
                    {"TGAM_CodArt", "TGAM_VarGam", "TGAM_NumOpe", "TGAM_CodSec", "TGAM_TmpPrep", "TGAM_TmpPie",
                     "TGAM_DureeCycle"},
                    operations);

    QList<db::Values> lignes;
    for (int i = 0; i < t.lignes; ++i)
        lignes.append({article_Bench(int(qint64(i) * 7919 % t.articles)), QStringLiteral("00"), QStringLiteral("00"),
                       QStringLiteral("B%1").arg(i / t.niveaux % 10000, 4, 10, QLatin1Char('0')), qint64(i), 1.0 + i % 5,
                       0.0, aujourdhui.addDays(30 + i % 60), i % t.niveaux, i / t.niveaux + 1, QStringLiteral("I")});
    plan.insertRows(QStringLiteral("TPLA"),
                    {"TPLA_CodArt", "TPLA_VarNom", "TPLA_VarGam", "TPLA_Numaff", "TPLA_AffNumlig", "TPLA_Qte",
                     "TPLA_DelaiComp", "TPLA_DatLivr", "TPLA_Niv", "TPLA_PRIOR", "TPLA_ORIG"},
                    lignes);
    return plan;
}

inline QString composant_Bench(int i)
{
    return QStringLiteral("CMP%1").arg(i, 6, 10, QLatin1Char('0'));
}

// The plan as above with its stock (planPath + ".stock") and purchasing (planPath +
// ".achat") files attached as the program attaches them: one component per article of
// the plan, each article taking its own and the next one.
inline requirements::Bases_Simulation Cree_Famille_Bench(const QString &planPath, const Taille_Plan &t,
                                                         const QDate &aujourdhui)
{
    requirements::Bases_Simulation b;
    b.plan = Cree_Plan_Bench(planPath, t, aujourdhui);
    const QString stockPath = planPath + QStringLiteral(".stock");
    const QString achatPath = planPath + QStringLiteral(".achat");
    {
        const db::Database stock = db::Database::create(stockPath);
        for (const db::TableDef &table : schema::stockTables())
            stock.createTable(table);
        const db::Database achat = db::Database::create(achatPath);
        for (const db::TableDef &table : schema::purchaseTables())
            achat.createTable(table);

        QList<db::Values> articles, liens, entetes, lignes, echeances;
        for (int a = 0; a < t.articles; ++a) {
            articles.append({article_Bench(a), QStringLiteral("F"), 0.0, db::Value(), 1.0});
            const QString c = composant_Bench(a);
            articles.append({c, QStringLiteral("A"), 2.0, 5.0 + a % 10, 1.0});
            for (int k = 0; k < 2; ++k)
                liens.append({article_Bench(a), QStringLiteral("00"), composant_Bench((a + k) % t.articles),
                              QStringLiteral("00"), 1.0, QStringLiteral("P%1").arg(k)});
            const QString cmde = QStringLiteral("CA%1").arg(a, 6, 10, QLatin1Char('0'));
            entetes.append({cmde, aujourdhui.addDays(-10), aujourdhui.addDays(20 + a % 30)});
            lignes.append({cmde, c, QStringLiteral("R"), 6.0, 1.0, db::Value(aujourdhui.addDays(3 + a % 20)), false});
            if (a % 3 == 0)
                for (int e = 0; e < 2; ++e)
                    echeances.append({cmde, QStringLiteral("R"), c, aujourdhui.addDays(4 + 7 * e + a % 10), 3.0, 0.0});
        }
        stock.insertRows(QStringLiteral("TARTI"),
                         {"TARTI_CODART", "TARTI_TYPE", "TARTI_QTEDISP", "TARTI_DL", "TARTI_UNACH_COEF"}, articles);
        stock.insertRows(QStringLiteral("TLIEN"),
                         {"TLIEN_PERE", "TLIEN_VARPERE", "TLIEN_FILS", "TLIEN_VARFILS", "TLIEN_QteUni", "TLIEN_Poste"},
                         liens);
        achat.insertRows(QStringLiteral("TCMD"), {"TCMD_NumCmde", "TCMD_DatCmde", "TCMD_DatLivrSouh"}, entetes);
        achat.insertRows(QStringLiteral("TCMD_DETAIL"),
                         {"TCMD_DETAIL_NumCmde", "TCMD_DETAIL_CodArt", "TCMD_DETAIL_RefFourn", "TCMD_DETAIL_Qte",
                          "TCMD_DETAIL_QteLivr", "TCMD_DETAIL_DatConfirm", "TCMD_DETAIL_Solde"},
                         lignes);
        achat.insertRows(QStringLiteral("TCMD_DETAIL_ECH"),
                         {"TCMD_DETAIL_ECH_NUMCMDE", "TCMD_DETAIL_ECH_REFFOURN", "TCMD_DETAIL_ECH_CODART",
                          "TCMD_DETAIL_ECH_DATECH", "TCMD_DETAIL_ECH_QTECMDE", "TCMD_DETAIL_ECH_QTELIVR"},
                         echeances);
    }
    b.stock = b.plan.attachedFile(stockPath, QStringLiteral("stock"));
    b.achat = b.plan.attachedFile(achatPath, QStringLiteral("achat"), db::Naming::Qualified, db::Durability::Durable);
    return b;
}

} // namespace bench
