/*
 * Builds the rows that show, order by order, what an article still lacks, and replaces the content
 * of TMP_RECHOF with them. Prepa_TMP drives the run: it cuts the needs into blocks of one article,
 * looks the article up in stock, has Appros_Rechof turn its purchase lines into dated supplies,
 * and passes rows, supplies and the Coef_Rechof coefficient to Repartit_Article, which fills the
 * rows in place. Rows gather in memory and reach the table only once all are computed.
 * Lit_TMP_RECHOF reads them back through the same column list.
 */
#include "requirements/recherche_matiere.h"

#include "orders/ligne_matiere.h"
#include "platform/sqlspelling.h"
#include "purchase/commandes_achat.h"
#include "shell/valeurs.h"
#include "stock/article.h"

#include <algorithm>

namespace requirements {

namespace {

// The order is shared by position: the value lists built in Prepa_TMP, the q.value(n) indexes in
// Lit_TMP_RECHOF and the members of Ligne_Rechof all follow it, so a column added or moved here
// must be changed there too.
const QStringList Champs_Rechof = {
    QStringLiteral("CODART"),    QStringLiteral("QTEPHYS"),      QStringLiteral("PMP"),
    QStringLiteral("LIBART"),    QStringLiteral("UNITE"),        QStringLiteral("ENCCDE"),
    QStringLiteral("TOFA_Date"), QStringLiteral("TOFA_DebPrev"), QStringLiteral("TOFA_NumOF"),
    QStringLiteral("TOFA_IMPUT"), QStringLiteral("QTETHEO"),     QStringLiteral("VALTHEO"),
    QStringLiteral("QTEOUT"),    QStringLiteral("VALQOUT"),      QStringLiteral("RESTE"),
    QStringLiteral("MANQUE"),    QStringLiteral("MANQUENET")};

} // namespace

QList<Appro_Rechof> Appros_Rechof(const QList<purchase::Ligne_Achat_Ouverte> &lignes)
{
    QList<Appro_Rechof> appros;
    for (const purchase::Ligne_Achat_Ouverte &l : lignes) {
        // Without instalments the line itself is the supply. With them, only the instalments
        // count, even when none has anything left to come.
        if (l.echeances.isEmpty()) {
            if (l.reste() > 0)
                appros.append({l.datePrevue(), l.reste()});
            continue;
        }
        for (const purchase::Echeance_Achat &e : l.echeances)
            if (e.reste() > 0)
                appros.append({e.date, e.reste()});
    }
    // Undated first, as an empty date sorts; equal dates keep the lines' order.
    std::stable_sort(appros.begin(), appros.end(), [](const Appro_Rechof &a, const Appro_Rechof &b) {
        // Two undated supplies compare equal, which the sort needs for a consistent order.
        return a.date.isValid() ? b.date.isValid() && a.date < b.date : b.date.isValid();
    });
    return appros;
}

db::Value Coef_Rechof(const QString &uniteStock, const QString &uniteAchat, const db::Value &coefAchat)
{
    // The units are compared exactly, letter case included.
    if (!coefAchat.isNull() && !uniteAchat.isEmpty() && uniteAchat != uniteStock)
        return coefAchat;
    return 1.0;
}

void Repartit_Article(QList<Ligne_Rechof> &lignes, const QList<Appro_Rechof> &appros, const db::Value &coef,
                      short nbrDec)
{
    if (lignes.isEmpty())
        return;
    // Every row carries the same stock of the article, so the first row's figure serves as the
    // pool that the loop draws down.
    double stock = lignes.first().qtePhys;
    for (Ligne_Rechof &l : lignes) {
        const double reste = shell::Arrondi(l.reste, nbrDec);
        double manque = reste;
        // With a stock of 10 and needs of 4, 8 and 3, the first row lacks 0 and leaves 6, the
        // second takes those 6 and lacks 2, and the third lacks its full 3. A stock of 0 or less
        // covers nothing.
        if (stock > 0 && stock >= reste) {
            manque = 0;
            stock -= reste;
        } else if (stock > 0) {
            manque = shell::Arrondi(std::max(reste - stock, 0.0), nbrDec);
            stock = 0;
        }
        l.reste = reste;
        l.manque = manque;
        l.manqueNet = manque;
    }
    // Counts every supply, including the undated and late ones that serve no order below, so
    // encCde can exceed what manqueNet was reduced by.
    double enCommande = 0;
    for (const Appro_Rechof &a : appros)
        enCommande += shell::Conv_Unite(a.qte, coef, nbrDec);
    // Take a supply of 5 due on day 10, and orders starting on days 5, 12 and 20 that lack 2, 3
    // and 4. The first is passed over, the second gets 3, and the third gets 2 and still lacks 2.
    // What a supply has left after the last row is not carried to the next supply.
    for (const Appro_Rechof &a : appros) {
        double qte = shell::Conv_Unite(a.qte, coef, nbrDec);
        for (Ligne_Rechof &l : lignes) {
            if (qte <= 0)
                break;
            // An order without a planned start, or starting before the delivery, is not served.
            const QDate debut = l.debPrev.toDate();
            if (!a.date.isValid() || !debut.isValid() || debut < a.date)
                continue;
            const double part = std::min(l.manqueNet, qte);
            l.manqueNet -= part;
            qte -= part;
        }
    }
    for (Ligne_Rechof &l : lignes)
        l.encCde = enCommande;
}

Resultat_Rechof Prepa_TMP(const Bases_Rechof &bases, const QString &codArt, bool critiques, short nbrDec)
{
    Resultat_Rechof resultat;
    try {
        // The order of these rows matters: only neighbouring rows form an article's block, and
        // within a block the earlier rows are served first.
        const QList<orders::Besoin_OF> besoins = orders::Besoins_OF_Ouverts(bases.plan, codArt);
        const bool achats = bases.achat.isOpen();
        QHash<QString, QList<purchase::Ligne_Achat_Ouverte>> toutes;
        // For a run over all articles the open lines are read once and looked up by upper-case
        // code; for a single article only its own lines are read, further down.
        if (achats && codArt.isEmpty())
            toutes = purchase::Lit_Lignes_Ouvertes(bases.achat);

        for (qsizetype i = 0; i < besoins.size();) {
            // The rows of one article, codes compared as the data base compares them.
            qsizetype fin = i + 1;
            while (fin < besoins.size() && db::Database::compareText(besoins.at(fin).codArt, besoins.at(i).codArt) == 0)
                ++fin;
            const std::optional<stock::Article_Recherche> article =
                stock::Cherche_Article_Recherche(bases.stock, besoins.at(i).codArt);
            if (article) {
                QList<Ligne_Rechof> lignes;
                for (qsizetype k = i; k < fin; ++k) {
                    const orders::Besoin_OF &b = besoins.at(k);
                    // The three zeros are encCde, manque and manqueNet, which Repartit_Article
                    // sets.
                    lignes.append({b.codArt, article->qtePhys, article->pmp, article->libelle, article->unite, 0, b.date,
                                   b.debPrev, b.numOF, b.imput, b.qteTheo, b.qteTheo * article->pmp, b.qteOut,
                                   b.qteOut * article->pmp, b.reste, 0, 0});
                }
                QList<Appro_Rechof> appros;
                if (achats)
                    appros = Appros_Rechof(codArt.isEmpty() ? toutes.value(article->code.toUpper())
                                                            : purchase::Lit_Lignes_Ouvertes(bases.achat, article->code));
                Repartit_Article(lignes, appros, Coef_Rechof(article->unite, article->uniteAchat, article->coefAchat),
                                 nbrDec);
                // Filtered after the allocation, because a row left out has still used its share
                // of stock and supplies. A row whose shortage is fully met by supplies stays,
                // since its manque is not 0.
                for (const Ligne_Rechof &l : std::as_const(lignes))
                    if (!critiques || l.manque != 0 || l.manqueNet != 0)
                        resultat.lignes.append(l);
            }
            i = fin;
        }

        QList<db::Values> valeurs;
        valeurs.reserve(resultat.lignes.size());
        for (const Ligne_Rechof &l : std::as_const(resultat.lignes))
            valeurs.append({l.codArt, l.qtePhys, l.pmp, l.libArt, l.unite, l.encCde, l.date, l.debPrev, l.numOF, l.imput,
                            l.qteTheo, l.valTheo, l.qteOut, l.valQOut, l.reste, l.manque, l.manqueNet});
        // Emptying and refilling form one unit of work. If either throws, travail is destroyed
        // before the handler below runs its own DELETE.
        db::Transaction travail(bases.locale);
        bases.locale.execute(QStringLiteral("DELETE FROM ") + bases.locale.table(QStringLiteral("TMP_RECHOF")));
        bases.locale.insertRows(QStringLiteral("TMP_RECHOF"), Champs_Rechof, valeurs);
        travail.commit();
    } catch (const db::Error &e) {
        // The caller must not receive rows that the table does not hold, and rows of an earlier
        // run must not pass for this one's.
        resultat.lignes.clear();
        resultat.erreur = e.userMessage();
        try {
            bases.locale.execute(QStringLiteral("DELETE FROM ") + bases.locale.table(QStringLiteral("TMP_RECHOF")));
        } catch (const db::Error &) {
            // The table cannot even be emptied: the message above says why.
        }
    }
    return resultat;
}

QList<Ligne_Rechof> Lit_TMP_RECHOF(const db::Database &locale)
{
    QList<Ligne_Rechof> lignes;
    // Sorting by row identifier gives back the order of insertion, which no column of the table
    // records.
    db::Query q = locale.query(QStringLiteral("SELECT ") + Champs_Rechof.join(QStringLiteral(", "))
                               + QStringLiteral(" FROM ") + locale.table(QStringLiteral("TMP_RECHOF"))
                               + QStringLiteral(" ORDER BY ") + db::sql::rowId());
    while (q.next())
        lignes.append({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toString(),
                       q.value(4).toString(), q.value(5).toDouble(), q.value(6), q.value(7), q.value(8).toString(),
                       q.value(9).toString(), q.value(10).toDouble(), q.value(11).toDouble(), q.value(12).toDouble(),
                       q.value(13).toDouble(), q.value(14).toDouble(), q.value(15).toDouble(),
                       q.value(16).toDouble()});
    return lignes;
}

} // namespace requirements
