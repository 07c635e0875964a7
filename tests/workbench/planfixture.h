#pragma once
// A family for the planning window: the planning data base open with the stock attached,
// as the program opens them, and shorthands for manufactured articles and plan lines.

#include "support/stocksession.h"
#include "shell/etat.h"

#include <QDate>

namespace fixture {

class PlanFixture : public StockSession {
public:
    PlanFixture()
    {
        shell::Bases.Base_Plan = db::Database::open(family().planPath);
        shell::Bases.Base_Stock = shell::Bases.Base_Plan.attachedFile(family().stockPath, QStringLiteral("stock"));
    }

    // Articles "CODE[:SOUS_TYPE]" of type F.
    void fabriques(const QStringList &descriptions) const
    {
        for (const QString &d : descriptions)
            article(d.section(u':', 0, 0), 10, 0, 1,
                    {{"TARTI_TYPE", "F"}, {"TARTI_SOUS_TYPE", d.section(u':', 1, 1)}});
    }

    // A plan line; a planned end makes it scheduled.
    void ligne(const QString &article, const QString &affaire, int niveau, double qte, const QDate &fin = {},
               int priorite = 1) const
    {
        insert(family().planPath, QStringLiteral("TPLA"),
               Champs{{"TPLA_CodArt", article},
                      {"TPLA_VarNom", "00"},
                      {"TPLA_VarGam", "00"},
                      {"TPLA_Numaff", affaire},
                      {"TPLA_Niv", niveau},
                      {"TPLA_PRIOR", priorite},
                      {"TPLA_Qte", qte},
                      {"TPLA_DatLivr", QDate(2024, 6, 1).addDays(niveau)},
                      {"TPLA_DebPrev", fin.isValid() ? db::Value(fin.addDays(-2)) : db::Value()},
                      {"TPLA_FinPrev", fin.isValid() ? db::Value(fin) : db::Value()}});
    }

    // One row of scheduled load for the first line.
    void charge() const
    {
        insert(family().planPath, QStringLiteral("TPLA_DETAIL"),
               Champs{{"TPLA_DETAIL_NUMLIG", 1}, {"TPLA_DETAIL_CODSEC", "S1"}, {"TPLA_DETAIL_DUREE", 2.0}});
    }

    qint64 compte(const QString &sql) const
    {
        db::Query q = open(family().planPath).query(sql);
        q.next();
        return q.value(0).toLong();
    }
};

} // namespace fixture
