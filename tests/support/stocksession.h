#pragma once
// A family whose stock is opened as the program opens it (Ouvre_Stock), with shorthands
// for stock rows: articles, lots, places, and the rows of a table read back as text for
// table-driven comparisons.

#include "app/stock_run.h"
#include "startsession.h"
#include "shell/etat.h"
#include "stock/st_param.h"

#include <QStringList>

namespace fixture {

class StockSession : public StartSession {
public:
    QString stockPath() const { return family().stockPath; }

    // The stock as the run opened it.
    const stock::Contexte &contexte() const { return app::Stock_Run(); }

    // The session's stock call record, made afresh on the stock for a movement of
    // 10/06/2024, the articles cursor on the article. Its cursors go with the session.
    stock::Bloc_Stock &bloc(const QString &codArt, double qte, const QString &imp1, const QString &imp2,
                            const QString &site = QStringLiteral("S1"), const QString &allee = QStringLiteral("A"),
                            const QString &poste = QStringLiteral("2")) const
    {
        stock::Bloc_Stock &p = m_bloc;
        p = stock::Bloc_Stock(contexte());
        p.Rs_Articles.seek(QStringLiteral("="), {codArt});
        p.CodArt = codArt;
        p.Qte = qte;
        p.DateMvt = QDate(2024, 6, 10);
        p.IMP1 = imp1;
        p.IMP2 = imp2;
        p.Site = site;
        p.Allee = allee;
        p.Poste = poste;
        return p;
    }

    // Sets the stock parameters, then opens the stock. Sites: that many rows in TSITE.
    bool ouvre(int nbrDec = 3, bool lots = false, bool emplacements = false, int sites = 0)
    {
        execute(stockPath(), QStringLiteral("UPDATE TPARA SET TPARA_NBRDEC = ?, TPARA_GestLots = ?, TPARA_MultiEmpl = ?"),
                {nbrDec, lots, emplacements});
        for (int i = 1; i <= sites; ++i)
            insert(stockPath(), QStringLiteral("TSITE"),
                   Champs{{"TSITE_Code", QStringLiteral("S%1").arg(i)}, {"TSITE_LIBELLE", "Usine"}});
        shell::Chemins.Chemin_Stock = root() + QStringLiteral("DONNEES/");
        shell::Chemins.Fichier_Stock = QStringLiteral("BRUNELDA.MDB");
        return app::Ouvre_Stock();
    }

    // An article with its free and reserved quantities and average cost, and more fields.
    void article(const QString &code, double libre, double reserve, double pmp, const Champs &autres = {}) const
    {
        Champs champs{{"TARTI_CODART", code},           {"TARTI_LIBART", code},
                      {"TARTI_TYPE", "F"},              {"TARTI_QTEDISP", libre},
                      {"TARTI_QTERES", reserve},        {"TARTI_PMP", db::Value::currency(pmp)},
                      {"TARTI_PVU1", 0.0},              {"TARTI_PVU2", 0.0}};
        for (const auto &champ : autres) {
            champs.removeIf([&](const auto &c) { return c.first.compare(champ.first, Qt::CaseInsensitive) == 0; });
            champs.append(champ);
        }
        insert(stockPath(), QStringLiteral("TARTI"), champs);
    }
    void lot(const QString &code, int lot, double qte) const
    {
        insert(stockPath(), QStringLiteral("TARTIS"), Champs{{"TARTIS_CODART", code}, {"TARTIS_LOT", lot}, {"TARTIS_QTE", qte}});
    }
    void emplacement(const QString &code, const QString &site, const QString &allee, const QString &poste, int lot,
                     double qte) const
    {
        insert(stockPath(), QStringLiteral("TARTI_LOC"),
               Champs{{"TARTI_LOC_Codart", code}, {"TARTI_LOC_Site", site}, {"TARTI_LOC_Allee", allee},
                      {"TARTI_LOC_Poste", poste}, {"TARTI_LOC_lot", lot}, {"TARTI_LOC_QTE", qte}});
    }
    // An entry movement that created a lot.
    void entree(const QString &code, int lot, double qte, const QString &imp1, const QString &imp2,
                const QDate &date = QDate(2024, 3, 1)) const
    {
        insert(stockPath(), QStringLiteral("TMVTS"),
               Champs{{"TMVTS_CODART", code}, {"TMVTS_CODMVT", "E"}, {"TMVTS_QTE", qte}, {"TMVTS_IMP1", imp1},
                      {"TMVTS_IMP2", imp2}, {"TMVTS_LOT", lot}, {"TMVTS_DATE", date}, {"TMVTS_PU", 1.0}});
    }

    // The rows of a statement, each as its values joined by "|" (Null as "-").
    QStringList lignes(const QString &sql, const db::Values &params = {}) const
    {
        return lignesDe(stockPath(), sql, params);
    }
    // The same on another file of the family.
    QStringList lignesDe(const QString &fichier, const QString &sql, const db::Values &params = {}) const
    {
        QStringList out;
        db::Query q = open(fichier).query(sql, params);
        while (q.next()) {
            QStringList valeurs;
            for (int i = 0; i < q.columnCount(); ++i)
                valeurs << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            out << valeurs.join(u'|');
        }
        return out;
    }
    // The movements of the day bloc() writes on, in order: code, lot, quantity, unit price,
    // imputations, site and store.
    QStringList mouvementsDuBloc() const
    {
        return lignes(QStringLiteral("SELECT TMVTS_CODMVT, TMVTS_LOT, TMVTS_QTE, TMVTS_PU, TMVTS_IMP1, TMVTS_IMP2, "
                                     "TMVTS_site1, TMVTS_MAG1 FROM TMVTS WHERE TMVTS_DATE = '2024-06-10' ORDER BY rowid"));
    }
    // Every stock row an entry, exit or reservation may write, to check that a failed
    // call left them as they were.
    QStringList toutLeStock() const
    {
        QStringList out;
        for (const char *table : {"TARTI", "TARTIS", "TARTI_LOC", "TMVTS"})
            out << lignes(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
        return out;
    }

private:
    mutable stock::Bloc_Stock m_bloc;
};

} // namespace fixture
