/*
 * Turns the plan lines in view into a list of component shortages and keeps it in the work table
 * TMP_MAT. Calc_Manq drives the run: it reads the gross needs, gathers free stock and open
 * purchase lines per article, nets the needs against them and hands the rows to Ecrit_Manques. The
 * later readers go back to the table, not to the computation, so they see the last run that was
 * written. Cle_Manque ties the steps together: needs, availability and groups must be keyed
 * through it to meet.
 */
#include "requirements/calc_manq.h"

#include "platform/dbschema.h"
#include "platform/prompts.h"
#include "purchase/commandes_achat.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace requirements {

double Coef_Achat_Manque(const QString &libAchat, const db::Value &coefAchat, const QString &libStock)
{
    // Labels are compared exactly, case included, and the coefficient is ignored when they are
    // equal. A box of 12 against a stock unit of pieces gives 12; a stored 0 is kept, and its
    // order lines then bring nothing.
    if (libAchat.isEmpty() || coefAchat.isNull() || libAchat == libStock)
        return 1;
    return coefAchat.toDouble();
}

double Apport_Ligne_Achat(double qte, double qteLivr, double coef, short nbrDec)
{
    // A line delivered beyond its order brings 0 instead of reducing the others. With 10 ordered,
    // 4 delivered and a coefficient of 2.5, the line brings 15.
    return shell::Arrondi(coef * std::max(qte - qteLivr, 0.0), nbrDec);
}

QString Cle_Manque(const QString &codArt)
{
    return codArt.toUpper();
}

QList<Manque> Nette_Manques(QList<Manque> bruts, const QHash<QString, Dispo_Manque> &dispos)
{
    // The loop below needs the rows of one article side by side and the earliest first. The sort
    // is stable, so rows of the same article and day keep the order they came in, which decides
    // who is served first.
    std::stable_sort(bruts.begin(), bruts.end(), [](const Manque &a, const Manque &b) {
        const int c = db::Database::compareText(a.codArt, b.codArt);
        return c != 0 ? c < 0 : a.date < b.date;
    });
    for (qsizetype debut = 0; debut < bruts.size();) {
        const QString cle = Cle_Manque(bruts.at(debut).codArt);
        qsizetype fin = debut + 1;
        while (fin < bruts.size() && Cle_Manque(bruts.at(fin).codArt) == cle)
            ++fin;
        const auto d = dispos.constFind(cle);
        if (d != dispos.cend()) {
            // This must come before the loop, which overwrites the gross quantity. Open purchase
            // lines are deliberately not part of this test.
            if (d->libre < bruts.at(debut).qte)
                bruts[debut].dispoDepasse = true;
            double dispo = d->libre + d->enCommande;
            for (qsizetype i = debut; i < fin; ++i) {
                const double besoin = bruts.at(i).qte;
                // With 5 free and 10 on order, needs of 8, 10 and 4 become 0, 3 and 4: the first
                // leaves 7, the second lacks 3, and the third finds nothing left and keeps its
                // gross need. The first row is also flagged, since 5 is below 8.
                if (dispo > 0)
                    bruts[i].qte = std::abs(std::min(dispo - besoin, 0.0));
                // The whole need is taken off even when only part was covered, which brings the
                // balance to zero or below and leaves the later rows untouched.
                dispo -= besoin;
            }
        }
        debut = fin;
    }
    return bruts;
}

namespace {

// The plan line of a row of TMP_MAT, which the copy of an older planning file's template
// lacks until the first rows are written.
const QString Champ_Compteur = QStringLiteral("TMAT_COMPTEUR");

// Asked by both the writer, which adds the column, and the reader, which does without it.
bool aCompteur(const db::Database &locale)
{
    return locale.hasField(QStringLiteral("TMP_MAT"), Champ_Compteur);
}

// A day as stored, without the time a date field may carry.
QString jourSql(const QString &champ)
{
    // The bounds are compared as text, where a day followed by a time sorts after the same day
    // alone; cutting both sides keeps a bound that falls on the day itself included.
    return QStringLiteral("substr(%1, 1, 10)").arg(champ);
}

// An empty date bound is open.
QString borneOuverte(const QString &champ)
{
    return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(champ);
}

// What an article of the gross needs brings to their netting.
struct Article_Manque {
    QString codArt;
    double libre = 0;
    double coef = 1;
};

// The needs stay in plan line order, with repeats; the articles have one entry per key.
struct Besoins_Bruts {
    QList<Manque> manques;
    QHash<QString, Article_Manque> articles; // by Cle_Manque
};

// The gross needs of the lines under the clause that have a planned start and a
// quantity: one row per line and component link valid on that day (both bounds
// included), for the components bought or subcontracted, with what the netting needs
// of the component.
Besoins_Bruts lisBesoinsBruts(const Bases_Manque &bases, const scheduling::Clause_Select &clause)
{
    const QString debut = jourSql(QStringLiteral("p.TPLA_DebPrev"));
    // The clause is applied in a subquery on TPLA alone, so its column names cannot clash with
    // those of the joined tables. All placeholders are filled by one call, so a percent sign in
    // the clause text is not taken for one of them. A line of 30 with 2 components per unit gives
    // a need of 60.
    const QString sql =
        QStringLiteral("SELECT l.TLIEN_FILS, l.TLIEN_QteUni * p.TPLA_Qte, p.TPLA_DebPrev, p.TPLA_Numaff, "
                       "a.TARTI_QTEDISP, a.TARTI_UNACH_LIB, a.TARTI_UNACH_COEF, a.TARTI_Unst_Lib, p.TPLA_COMPTEUR "
                       "FROM (SELECT * FROM TPLA %1) AS p "
                       "JOIN %2 AS l ON l.TLIEN_PERE = p.TPLA_CodArt AND l.TLIEN_VARPERE = p.TPLA_VarNom "
                       "JOIN %3 AS a ON a.TARTI_CODART = l.TLIEN_FILS "
                       "WHERE p.TPLA_Qte <> 0 AND NOT %4 "
                       "AND (%5 OR %6 <= %7) AND (%8 OR %9 >= %7) "
                       "AND (a.TARTI_TYPE = 'A' OR (a.TARTI_TYPE = 'F' AND a.TARTI_SOUS_TYPE = 'STT')) "
                       "ORDER BY p.TPLA_COMPTEUR")
            .arg(clause.where, bases.stock.table(QStringLiteral("TLIEN")), bases.stock.table(QStringLiteral("TARTI")),
                 borneOuverte(QStringLiteral("p.TPLA_DebPrev")), borneOuverte(QStringLiteral("l.TLIEN_DebApplic")),
                 jourSql(QStringLiteral("l.TLIEN_DebApplic")), debut, borneOuverte(QStringLiteral("l.TLIEN_finApplic")),
                 jourSql(QStringLiteral("l.TLIEN_finApplic")));
    Besoins_Bruts b;
    db::Query q = bases.plan.query(sql, clause.valeurs);
    while (q.next()) {
        const QString codArt = q.value(0).toString();
        b.manques.append(
            {codArt, q.value(2).toDate(), q.value(3).toString(), q.value(1).toDouble(), false, q.value(8).toLong()});
        const QString cle = Cle_Manque(codArt);
        // The first row of an article fixes its stock and coefficient; later rows only add needs.
        if (!b.articles.contains(cle))
            b.articles.insert(cle, {codArt, q.value(4).toDouble(),
                                    Coef_Achat_Manque(q.value(5).toString(), q.value(6), q.value(7).toString())});
    }
    return b;
}

} // namespace

Resultat_Manq Calc_Manq(const Bases_Manque &bases, const scheduling::Clause_Select &clause, short nbrDec)
{
    Resultat_Manq r;
    try {
        {
            // One state of the files for every reading; released before the write.
            db::ReadTransaction lecture(bases.plan);
            // COALESCE is there because a SUM over no row is NULL. Lines of zero quantity are left
            // out of the second count, as they carry no need anyway.
            db::Query n = bases.plan.query(
                QStringLiteral("SELECT COUNT(*), COALESCE(SUM(CASE WHEN TPLA_Qte <> 0 AND %2 THEN 1 ELSE 0 END), 0) "
                               "FROM (SELECT * FROM TPLA %1)")
                    .arg(clause.where, borneOuverte(QStringLiteral("TPLA_DebPrev"))),
                clause.valeurs);
            n.next();
            if (n.value(0).toLong() == 0) {
                r.vide = true;
                return r;
            }
            r.sansDebut = n.value(1).toLong();

            const Besoins_Bruts bruts = lisBesoinsBruts(bases, clause);
            QHash<QString, Dispo_Manque> dispos;
            // Each needed article gets an entry, even with no stock, before the purchase lines are
            // added to it.
            for (auto a = bruts.articles.cbegin(); a != bruts.articles.cend(); ++a)
                dispos.insert(a.key(), {a->libre, 0});
            // Every open line counts, whenever it is due: the whole purchasing file is read
            // once, not once per article.
            if (bases.achat.isOpen()) {
                const auto ouvertes = purchase::Lit_Lignes_Ouvertes(bases.achat);
                for (auto a = bruts.articles.cbegin(); a != bruts.articles.cend(); ++a)
                    for (const purchase::Ligne_Achat_Ouverte &l : ouvertes.value(a.key()))
                        dispos[a.key()].enCommande += Apport_Ligne_Achat(l.qte, l.qteLivr, a->coef, nbrDec);
            }
            r.manques = Nette_Manques(bruts.manques, dispos);
        }

        Ecrit_Manques(bases.locale, r.manques);
    } catch (const db::Error &e) {
        // Drops what was filled in before the failure, so that a failed run carries its message
        // and nothing else.
        r = {};
        r.erreur = e.userMessage();
    }
    return r;
}

void Ecrit_Manques(const db::Database &locale, const QList<Manque> &manques)
{
    QList<db::Values> lignes;
    lignes.reserve(manques.size());
    for (const Manque &m : manques)
        lignes.append({m.codArt, m.date, m.numAff, m.qte, m.dispoDepasse, m.compteur});
    // The added column, the deletion and the new rows stand or fall together; without the commit
    // the former rows remain. An empty list simply empties the table.
    db::Transaction travail(locale);
    const QString table = QStringLiteral("TMP_MAT");
    if (!aCompteur(locale))
        locale.addField(table, db::longField(Champ_Compteur));
    locale.execute(QStringLiteral("DELETE FROM %1").arg(locale.table(table)));
    locale.insertRows(table,
                      {QStringLiteral("TMAT_CODART"), QStringLiteral("TMAT_DATE"), QStringLiteral("TMAT_NUMAFF"),
                       QStringLiteral("TMAT_QTE"), QStringLiteral("TMAT_DispoDepasse"), Champ_Compteur},
                      lignes);
    travail.commit();
}

void Annonce_Manq(const Resultat_Manq &resultat)
{
    using shell::TRAD;
    // One message at most: an empty plan and a failure each exclude the count of lines without
    // start.
    if (resultat.vide)
        ui::msg(TRAD(QStringLiteral("Le planning est vide !")));
    else if (!resultat.erreur.isEmpty())
        ui::msg(QStringLiteral("Proc. Calc_Manq : ") + resultat.erreur);
    else if (resultat.sansDebut > 0)
        ui::msg(TRAD(QStringLiteral("Lignes du planning sans début prévu, non comptées dans les manquants : "))
                + QString::number(resultat.sansDebut));
}

QList<Manque> Manques_Ecrits(const db::Database &locale)
{
    QList<Manque> manques;
    // A table without the plan line column yields 0 in its place, so the column positions read
    // below stay the same. No order is asked for.
    db::Query q = locale.query(
        QStringLiteral("SELECT TMAT_CODART, TMAT_DATE, TMAT_NUMAFF, TMAT_QTE, TMAT_DispoDepasse, %1 FROM %2")
            .arg(aCompteur(locale) ? Champ_Compteur : QStringLiteral("0"), locale.table(QStringLiteral("TMP_MAT"))));
    while (q.next())
        manques.append({q.value(0).toString(), q.value(1).toDate(), q.value(2).toString(), q.value(3).toDouble(),
                        q.value(4).toBool(), q.value(5).toLong()});
    return manques;
}

QList<Manque_Groupe> Groupe_Manques(const QList<Manque> &manques)
{
    QList<Manque_Groupe> groupes;
    QHash<QString, qsizetype> index; // article, date and job -> its group
    for (const Manque &m : manques) {
        // The null characters keep the three parts apart, so that different triples cannot run
        // together into one key. Case is folded in the key only; the group shows the codes as its
        // first row wrote them.
        const QString cle = Cle_Manque(m.codArt) + QChar(0) + m.date.toString(Qt::ISODate) + QChar(0) + m.numAff.toUpper();
        const auto g = index.constFind(cle);
        if (g == index.cend()) {
            // Positions remain right only while groups are appended, hence the removal and the
            // sort after the loop.
            index.insert(cle, groupes.size());
            groupes.append({m.codArt, m.date, m.numAff, m.qte});
        } else
            groupes[*g].qteTot += m.qte;
    }
    // An exact comparison works for covered needs, because the netting sets them to 0 itself.
    groupes.removeIf([](const Manque_Groupe &g) { return g.qteTot == 0; });
    std::ranges::stable_sort(groupes, [](const Manque_Groupe &a, const Manque_Groupe &b) {
        if (const int c = db::Database::compareText(a.codArt, b.codArt))
            return c < 0;
        if (a.datLivr != b.datLivr)
            return a.datLivr < b.datLivr;
        return db::Database::compareText(a.numAff, b.numAff) < 0;
    });
    return groupes;
}

QList<Manque_Groupe> Manques_Groupes(const db::Database &locale)
{
    return Groupe_Manques(Manques_Ecrits(locale));
}

QStringList Articles_Dispo_Depasse(const db::Database &locale)
{
    QStringList articles;
    db::Query q = locale.query(QStringLiteral("SELECT DISTINCT TMAT_CODART FROM %1 WHERE TMAT_DispoDepasse <> 0 "
                                              "ORDER BY TMAT_CODART")
                                   .arg(locale.table(QStringLiteral("TMP_MAT"))));
    while (q.next())
        articles.append(q.value(0).toString());
    return articles;
}

} // namespace requirements
