#pragma once
// A planning data base for the scheduling benchmarks, of any size: a weekday calendar,
// sections, one routing per article and plan lines in priorities of a few levels each.

#include "platform/database.h"
#include "shell/schema_plan.h"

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

} // namespace bench
