#pragma once
// A family for the shortages and purchase requests: the planning data base with the stock
// and purchasing files and the work file attached to its connection as the program opens
// them, the work tables copied from their templates and indexed, and shorthands for plan
// lines, links, articles and shortage rows.

#include "platform/database.h"
#include "support/basetravail.h"
#include "support/fixturefamily.h"

#include <QDate>

namespace fixture {

class ManqFamily : public FixtureFamily {
public:
    ManqFamily()
    {
        plan = db::Database::open(family().planPath);
        stock = plan.attachedFile(family().stockPath, QStringLiteral("stock"));
        achat = plan.attachedFile(family().achatPath, QStringLiteral("achat"), db::Naming::Qualified,
                                  db::Durability::Durable);
        const QStringList tables = {QStringLiteral("TMP_MAT"), QStringLiteral("TMP_KIT")};
        locale = Base_Travail_Attachee(plan, family(), tables);
        Indexe_Travail(locale, tables);
    }
    ~ManqFamily()
    {
        locale = {};
        achat = {};
        stock = {};
        plan.close();
    }

    // A bought-in article ("A"), or of the type and sub-type given; more fields may follow.
    void article(const QString &code, double libre, const Champs &autres = {}) const
    {
        Champs champs{{"TARTI_CODART", code}, {"TARTI_LIBART", code}, {"TARTI_TYPE", "A"}, {"TARTI_QTEDISP", libre},
                      {"TARTI_UNST_LIB", "U"}};
        for (const auto &champ : autres) {
            champs.removeIf([&](const auto &c) { return c.first.compare(champ.first, Qt::CaseInsensitive) == 0; });
            champs.append(champ);
        }
        insert(family().stockPath, QStringLiteral("TARTI"), champs);
    }
    void lien(const QString &pere, const QString &fils, double qteUni, const QDate &deb = {}, const QDate &fin = {},
              const QString &varPere = QStringLiteral("00")) const
    {
        insert(family().stockPath, QStringLiteral("TLIEN"),
               Champs{{"TLIEN_PERE", pere}, {"TLIEN_VARPERE", varPere}, {"TLIEN_FILS", fils}, {"TLIEN_VARFILS", "00"},
                      {"TLIEN_QteUni", qteUni}, {"TLIEN_Poste", "10"}, {"TLIEN_DebApplic", deb},
                      {"TLIEN_finApplic", fin}});
    }
    void lignePlan(const QString &codArt, double qte, const QDate &debut, const QString &numaff = QStringLiteral("A0001"),
                   const QString &varNom = QStringLiteral("00")) const
    {
        insert(family().planPath, QStringLiteral("TPLA"),
               Champs{{"TPLA_CodArt", codArt}, {"TPLA_VarNom", varNom}, {"TPLA_VarGam", "00"}, {"TPLA_Numaff", numaff},
                      {"TPLA_Qte", qte}, {"TPLA_DebPrev", debut}, {"TPLA_DatLivr", debut}, {"TPLA_PRIOR", 1}});
    }
    // One row of TMP_MAT as the shortage computation leaves it.
    void manque(const QString &codArt, const QDate &date, const QString &numaff, double qte) const
    {
        locale.execute(QStringLiteral("INSERT INTO %1 (TMAT_CODART, TMAT_DATE, TMAT_NUMAFF, TMAT_QTE) VALUES (?, ?, ?, ?)")
                           .arg(locale.table(QStringLiteral("TMP_MAT"))),
                       {codArt, date, numaff, qte});
    }
    qint64 compte(const db::Database &base, const QString &table) const
    {
        return base.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(base.table(table))).toLong();
    }

    db::Database plan, stock, achat, locale;
};

} // namespace fixture
