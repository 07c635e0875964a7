/*
 * Opens a plan data base with the stock and common files attached to it, and fills the tables the
 * need imports read. The shorthands write by file path through the inherited insert, while queries
 * go through the three open handles. No shorthand creates the rows another one stands on: a job
 * line does not add its job, nor an order its article.
 */
#pragma once
// A family for the needs imports: the planning data base with the stock and common data
// bases attached, as the program opens them, a worked week calendar, and shorthands for
// articles, jobs, job lines and orders.

#include "support/fixturefamily.h"

#include <QDate>

namespace fixture {

class ImportFamily : public FixtureFamily {
public:
    ImportFamily()
    {
        // The plan comes first, since the two other handles are attached through it.
        plan = db::Database::open(family().planPath);
        stock = plan.attachedFile(family().stockPath, QStringLiteral("stock"));
        commune = plan.attachedFile(family().communePath, QStringLiteral("commune"));
        // Saturday and Sunday get rate 0, the other days 1, in line with the days calendrier()
        // writes.
        execute(family().planPath,
                "UPDATE TPAR SET TPAR_TxActiv_DIM = 0, TPAR_TxActiv_LUN = 1, TPAR_TxActiv_MAR = 1, "
                "TPAR_TxActiv_MER = 1, TPAR_TxActiv_JEU = 1, TPAR_TxActiv_VEN = 1, TPAR_TxActiv_SAM = 0");
    }
    ~ImportFamily()
    {
        // The attached handles are let go before the connection they hang on is closed.
        commune = {};
        stock = {};
        plan.close();
    }

    // A manufactured article of that sub-type with its free stock; more fields may follow.
    void article(const QString &code, const QString &sousType, double libre, const Champs &autres = {}) const
    {
        Champs champs{{"TARTI_CODART", code}, {"TARTI_LIBART", code},        {"TARTI_TYPE", "F"},
                      {"TARTI_SOUS_TYPE", sousType}, {"TARTI_QTEDISP", libre}, {"TARTI_QTEECO", 0.0}};
        for (const auto &champ : autres) {
            // The default goes before the given field is added, so a column is never named twice:
            // {"TARTI_TYPE", "A"} replaces "F".
            champs.removeIf([&](const auto &c) { return c.first == champ.first; });
            champs.append(champ);
        }
        insert(family().stockPath, QStringLiteral("TARTI"), champs);
    }
    void affaire(const QString &numaff) const
    {
        insert(family().communePath, QStringLiteral("TAFS"), Champs{{"TAFS_Numaff", numaff}});
    }
    void ligneAffaire(const QString &numaff, int numlig, const QString &codArt, double qte, const QDate &livr,
                      bool lance = false, bool attente = false, const QString &varNom = QStringLiteral("00")) const
    {
        insert(family().communePath, QStringLiteral("TAFS_DETAIL"),
               Champs{{"TAFS_DETAIL_NUMAFF", numaff}, {"TAFS_DETAIL_NUMLIG", numlig}, {"TAFS_DETAIL_CODART", codArt},
                      {"TAFS_DETAIL_VARNOM", varNom}, {"TAFS_DETAIL_VARGAM", "00"}, {"TAFS_DETAIL_QTE", qte},
                      {"TAFS_DETAIL_DATLIVR", livr}, {"TAFS_DETAIL_NUMCMDE", "CDE-" + numaff},
                      {"TAFS_DETAIL_LANCE", lance}, {"TAFS_DETAIL_FLGATT", attente}});
    }
    void ordre(const QString &numOF, const QString &codArt, double qte, double fait, const QString &etat = {},
               const QString &imput = QStringLiteral("STOCK"), const QString &varNom = QStringLiteral("00")) const
    {
        // What is left to make is qte less fait: 10 and 7 leave 3.
        insert(family().planPath, QStringLiteral("TOFA"),
               Champs{{"TOFA_NumOF", numOF}, {"TOFA_CodArt", codArt}, {"TOFA_Varnom", varNom}, {"TOFA_IMPUT", imput},
                      {"TOFA_Qte", qte}, {"TOFA_QteReel", fait}, {"TOFA_EtatCloture", etat}});
    }
    // Worked days from Monday 1 June to Friday 31 July 2026.
    void calendrier() const
    {
        // Qt numbers Monday 1 to Sunday 7, so 6 and 7 are skipped: 45 rows in all.
        for (QDate d(2026, 6, 1); d <= QDate(2026, 7, 31); d = d.addDays(1))
            if (d.dayOfWeek() < 6)
                insert(family().planPath, QStringLiteral("TCAL"),
                       Champs{{"TCAL_DATE", d}, {"TCAL_LIB", "Xxx"}, {"TCAL_TxACTIV", 1.0}});
    }
    qint64 compte(const QString &sql) const { return plan.scalar(sql).toLong(); }

    db::Database plan, stock, commune;
};

} // namespace fixture
