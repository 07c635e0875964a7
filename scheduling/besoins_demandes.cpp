/*
 * Keeps marks of the needs already requested in a table of the planning data base, and matches
 * present needs against them. The functions that add, move or delete given marks first call
 * prepare, which brings the table to its present form; reading changes nothing and copes with a
 * missing table or column. A mark is identified by article, date, job and plan line together.
 * Rapproche_Besoins works on lists alone and asks its caller whether a line still exists.
 */
#include "scheduling/besoins_demandes.h"

#include "platform/dbschema.h"

#include <QHash>

namespace scheduling {

namespace {

const QString Table = QStringLiteral("TPLA_DA");
const QString Champ_Compteur = QStringLiteral("TPLA_DA_COMPTEUR");

// Shared by the creation of the table and its upgrade, so both give the column the same
// definition. The default, 0, stands for no known line.
db::FieldDef Compteur()
{
    return db::withDefault(db::longField(Champ_Compteur), 0);
}

db::TableDef Definition()
{
    return {Table,
            {db::text(QStringLiteral("TPLA_DA_CODART"), 20), db::date(QStringLiteral("TPLA_DA_DATE")),
             db::text(QStringLiteral("TPLA_DA_NUMAFF"), 5), Compteur()},
            {}};
}

bool aCompteur(const db::Database &plan)
{
    return plan.hasField(Table, Champ_Compteur);
}

// The table as this program writes it: made at the first request, its plan line added
// to a table made before it (its marks then know none).
void prepare(const db::Database &plan)
{
    if (!plan.hasTable(Table))
        plan.createTable(Definition());
    else if (!aCompteur(plan))
        plan.addField(Table, Compteur());
}

// A mark as the statements find it.
const QString Condition_Marque =
    QStringLiteral("TPLA_DA_CODART = ? AND TPLA_DA_DATE = ? AND TPLA_DA_NUMAFF = ? AND TPLA_DA_COMPTEUR = ?");

// The order serves both the placeholders of Condition_Marque and the columns of the insert: a
// change here must be made in both.
db::Values valeurs(const Besoin_Demande &b)
{
    return {b.codArt, b.date, b.numAff, b.compteur};
}

// The null character keeps the two parts apart: without it, article "AB" with job "C" and article
// "A" with job "BC" would share a key. Capitals make letter case irrelevant.
QString cleAffaire(const Besoin_Demande &b)
{
    return b.codArt.toUpper() + QChar(0) + b.numAff.toUpper();
}

} // namespace

QString Cle_Besoin(const Besoin_Demande &besoin)
{
    return cleAffaire(besoin) + QChar(0) + besoin.date.toString(Qt::ISODate) + QChar(0)
           + QString::number(besoin.compteur);
}

QList<Besoin_Demande> Besoins_Demandes(const db::Database &plan)
{
    QList<Besoin_Demande> marques;
    if (!plan.hasTable(Table))
        return marques;
    // A constant 0 takes the place of a missing column, so the fourth value can be read either way
    // without altering the table.
    const QString compteur = aCompteur(plan) ? Champ_Compteur : QStringLiteral("0");
    db::Query q = plan.query(
        QStringLiteral("SELECT TPLA_DA_CODART, TPLA_DA_DATE, TPLA_DA_NUMAFF, %1 FROM TPLA_DA").arg(compteur));
    while (q.next())
        marques.append({q.value(0).toString(), q.value(1).toDate(), q.value(2).toString(), q.value(3).toLong()});
    return marques;
}

void Marque_Besoins_Demandes(const db::Database &plan, const QList<Besoin_Demande> &besoins)
{
    if (besoins.isEmpty())
        return;
    db::Transaction ecriture(plan);
    // Must come before the reading and the insert, which names the counter column.
    prepare(plan);
    QSet<QString> marques;
    for (const Besoin_Demande &b : Besoins_Demandes(plan))
        marques.insert(Cle_Besoin(b));
    QList<db::Values> lignes;
    for (const Besoin_Demande &b : besoins)
        if (const QString cle = Cle_Besoin(b); !marques.contains(cle)) {
            // The new key joins those read, so a need given twice in the list is inserted once.
            marques.insert(cle);
            lignes.append(valeurs(b));
        }
    plan.insertRows(Table,
                    {QStringLiteral("TPLA_DA_CODART"), QStringLiteral("TPLA_DA_DATE"), QStringLiteral("TPLA_DA_NUMAFF"),
                     Champ_Compteur},
                    lignes);
    ecriture.commit();
}

void Rattache_Besoin_Demande(const db::Database &plan, const Besoin_Demande &marque, qint64 compteur)
{
    db::Transaction ecriture(plan);
    prepare(plan);
    // The new counter fills the first placeholder, in SET; the mark's own four values, its old
    // counter among them, fill the condition.
    plan.execute(QStringLiteral("UPDATE TPLA_DA SET TPLA_DA_COMPTEUR = ? WHERE ") + Condition_Marque,
                 db::Values{compteur} + valeurs(marque));
    ecriture.commit();
}

void Oublie_Besoins_Demandes(const db::Database &plan, const QList<Besoin_Demande> &marques)
{
    if (marques.isEmpty())
        return;
    db::Transaction ecriture(plan);
    prepare(plan);
    QList<db::Values> lignes;
    for (const Besoin_Demande &m : marques)
        lignes.append(valeurs(m));
    plan.executeRows(QStringLiteral("DELETE FROM TPLA_DA WHERE ") + Condition_Marque, lignes);
    ecriture.commit();
}

void Oublie_Besoins_Demandes(const db::Database &plan)
{
    if (plan.hasTable(Table))
        plan.execute(QStringLiteral("DELETE FROM TPLA_DA"));
}

QList<qsizetype> Rapproche_Besoins(const QList<Besoin_Demande> &besoins, const QList<Besoin_Demande> &marques,
                                   const std::function<bool(qint64)> &ligneExiste)
{
    QHash<QString, QList<qsizetype>> parAffaire; // article and job -> marks, in their order
    for (qsizetype m = 0; m < marques.size(); ++m)
        parAffaire[cleAffaire(marques.at(m))].append(m);
    QList<qsizetype> marqueDe(besoins.size(), -1);
    QList<bool> prise(marques.size(), false);
    // Gives the need the first mark of its article and job, in list order, that is still free and
    // meets the condition; with none, the need keeps its -1.
    const auto prend = [&](qsizetype b, const auto &convient) {
        for (const qsizetype m : parAffaire.value(cleAffaire(besoins.at(b))))
            if (!prise.at(m) && convient(marques.at(m))) {
                // A mark of no line stood for every line of its date: it stays for the others.
                prise[m] = marques.at(m).compteur != 0;
                marqueDe[b] = m;
                return;
            }
    };
    // Needs without a line wait for the second pass: here 0 would equal the 0 of a mark of no
    // line, whatever its date.
    for (qsizetype b = 0; b < besoins.size(); ++b)
        if (const qint64 ligne = besoins.at(b).compteur; ligne != 0)
            prend(b, [&](const Besoin_Demande &m) { return m.compteur == ligne; });
    // Answers are kept so that ligneExiste is asked at most once per line.
    QHash<qint64, bool> existe;
    const auto ligneGardee = [&](qint64 ligne) {
        if (ligne == 0)
            return false;
        auto e = existe.constFind(ligne);
        if (e == existe.cend())
            e = existe.insert(ligne, ligneExiste(ligne));
        return *e;
    };
    for (qsizetype b = 0; b < besoins.size(); ++b)
        if (marqueDe.at(b) < 0)
            prend(b, [&](const Besoin_Demande &m) {
                return m.date == besoins.at(b).date && (besoins.at(b).compteur == 0 || !ligneGardee(m.compteur));
            });
    return marqueDe;
}

} // namespace scheduling
