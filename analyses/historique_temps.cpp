/*
 * Turns the user's choices into a filter with its description, copies the matching bookings into
 * the work table TMP_HTMPS, completes those rows with the order's data and routing hours, and
 * hands the report its files, texts and print mode. The copy comes first and commits, because the
 * completion reads the table back and updates it by row id. Both finish their planning reads
 * before opening the transaction that writes, so a failed read leaves the work table untouched.
 */
#include "analyses/historique_temps.h"

#include "analyses/selection_difcons.h"
#include "orders/ordre.h"
#include "platform/sqlspelling.h"
#include "requirements/lignes_affaire.h"
#include "techdata/temps_section.h"

#include <QHash>
#include <QSet>
#include <optional>

namespace analyses {

namespace {

// What one order gives to its rows; the article also leads to the routing time, which the quantity
// then multiplies.
struct Ordre_Lu {
    QString codArt;
    double qte = 0;
    QString imput;
};

} // namespace

// Filter and description grow together, each part led by blanks so that the parts can simply
// follow one another. An operator made only of blanks counts as none, and an identifier without a
// scope is ignored.
Condition_Historique Condition_Historique_Temps(const Selection_Historique &s)
{
    Condition_Historique c;
    c.filtre.debut = s.debut;
    c.filtre.fin = s.fin;
    if (!s.operateur.trimmed().isEmpty()) {
        c.filtre.codOpe = s.operateur;
        c.description += QStringLiteral("       Opérateur: ") + s.operateurTexte;
    }
    if (!s.section.isEmpty()) {
        c.filtre.codSec = s.section;
        c.description += QStringLiteral("       Section: ") + s.sectionTexte;
    }
    // Only the start of the chosen line is kept, 5 characters for a job and 6 for an order. An
    // order goes straight into the filter, whereas a job is kept apart until the copy looks up its
    // orders.
    if (!s.ident.isEmpty() && s.portee == Portee_Historique::Affaire) {
        c.affaire = s.ident.left(5);
        c.description += QStringLiteral("       Affaire: ") + s.ident.left(5);
    } else if (!s.ident.isEmpty() && s.portee == Portee_Historique::OF) {
        c.filtre.numOF = s.ident.left(6);
        c.description += QStringLiteral("       OF n° ") + s.ident.left(6);
    }
    return c;
}

int Copie_Historique(const Bases_Historique &bases, const Condition_Historique &condition)
{
    techdata::Filtre_Heures filtre = condition.filtre;
    if (!condition.affaire.isEmpty()) {
        QSet<QString> ordres;
        for (const QString &numOF : orders::OF_Affaire(bases.plan, condition.affaire))
            ordres.insert(techdata::Cle_Ordre_Heures(numOF));
        filtre.ordres = ordres;
    }
    QList<db::Values> lignes = techdata::Heures_Historique(bases.plan, filtre);
    QStringList champs = techdata::Champs_Heure_Historique;
    if (bases.commune) {
        // Each booking with the custom job of its trimmed number, when there is one.
        const QHash<QString, db::Values> affaires = requirements::Affaires_Sur_Mesure(bases.plan);
        // One default value per custom-job column, so that a booking without such a job still has
        // as many values as the widened column list given to the insert.
        const db::Values aucune(requirements::Champs_Affaire_Sur_Mesure.size());
        const qsizetype numAff = champs.indexOf(QStringLiteral("THEU_NumAff"));
        for (db::Values &l : lignes)
            l << affaires.value(l.at(numAff).toString().trimmed().toCaseFolded(), aucune);
        champs << requirements::Champs_Affaire_Sur_Mesure;
    }

    db::Transaction t(bases.locale);
    bases.locale.execute(QStringLiteral("DELETE FROM ") + bases.locale.table(QStringLiteral("TMP_HTMPS")));
    bases.locale.insertRows(QStringLiteral("TMP_HTMPS"), champs, lignes);
    t.commit();
    return int(lignes.size());
}

int Maj_Temps_Gamme(const Bases_Historique &bases, const Etape_Historique &etape)
{
    const QString table = bases.locale.table(QStringLiteral("TMP_HTMPS"));
    struct Ligne {
        qint64 id;
        QString numAff;
        QString codSec;
    };
    QList<Ligne> lignes;
    {
        // The rows are held in memory and the query ends with this block, before the same table is
        // updated.
        db::Query q = bases.locale.query(QStringLiteral("SELECT %1, THEU_NumAff, THEU_CodSec FROM %2 "
                                                        "ORDER BY THEU_NumAff, THEU_CodSec")
                                             .arg(db::sql::rowId(), table));
        while (q.next())
            lignes << Ligne{q.value(0).toLong(), q.value(1).toString().trimmed(), q.value(2).toString()};
    }

    // In both caches a missing key means not looked up yet and an empty optional means looked up
    // without result, so a failed lookup is not repeated for the next row either.
    QHash<QString, std::optional<Ordre_Lu>> ordres;
    QHash<QString, std::optional<double>> temps;
    QList<db::Values> ecritures;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const Ligne &l = lignes.at(i);
        if (etape)
            etape(i, lignes.size());
        auto o = ordres.find(l.numAff);
        if (o == ordres.end()) {
            std::optional<Ordre_Lu> lu;
            if (const auto champs = orders::Champs_OF(bases.plan, l.numAff))
                lu = Ordre_Lu{champs->value(QStringLiteral("TOFA_CODART")).toString(),
                              champs->value(QStringLiteral("TOFA_QTE")).toDouble(),
                              champs->value(QStringLiteral("TOFA_IMPUT")).toString()};
            o = ordres.insert(l.numAff, lu);
        }
        if (!*o)
            continue;
        // The separator keeps pairs apart that would otherwise join to the same text, such as "AB"
        // with "C" and "A" with "BC". Upper case lets spellings that differ only in case share one
        // lookup.
        const QString cle = (*o)->codArt.toUpper() + u'\x1f' + l.codSec.toUpper();
        auto tp = temps.find(cle);
        if (tp == temps.end())
            tp = temps.insert(cle, techdata::Temps_Piece_Section(bases.plan, (*o)->codArt, l.codSec));
        if (!*tp)
            continue;
        // Values in the order of the update's placeholders, the row id last. With 0.25 h per piece
        // and an order of 40, the routing hours are 10.
        ecritures << db::Values{(*o)->codArt, (*o)->qte, **tp * (*o)->qte, (*o)->imput, l.id};
    }
    if (etape)
        etape(lignes.size(), lignes.size());
    if (ecritures.isEmpty())
        return 0;
    db::Transaction t(bases.locale);
    bases.locale.executeRows(QStringLiteral("UPDATE ") + table
                                 + QStringLiteral(" SET TMP_CODART = ?, TMP_QTEOF = ?, TMP_NBRHGAMME = ?, "
                                                  "TMP_NumAffOF = ? WHERE ")
                                 + db::sql::rowId() + QStringLiteral(" = ?"),
                             ecritures);
    t.commit();
    return int(ecritures.size());
}

void Remplit_Edition_Historique(tools::Bloc_Edition &bloc, const Edition_Historique &e)
{
    bloc.NomRpt = e.nomRpt;
    bloc.LocTable[1] = e.baseLocale;
    bloc.LocTable[2] = e.basePlan;
    bloc.ValFormule[3] = Litteral_Formule(e.description);
    // This literal stands between double quotes, so inner double quotes are doubled and
    // apostrophes stay single: A "B" C becomes "A ""B"" C".
    QString titre = e.titreSociete;
    titre.replace(u'"', QStringLiteral("\"\""));
    bloc.ValFormule[5] = u'"' + titre + u'"';
    bloc.ValFormule[6] = Litteral_Formule(e.debut);
    bloc.ValFormule[7] = Litteral_Formule(e.fin);
    bloc.ModeImpression = e.mode;
}

} // namespace analyses
