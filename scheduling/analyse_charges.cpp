/*
 * Fills a local work table with a section's capacity and two kinds of load per day, and reads it
 * back in order. Analyse_Charges picks the sections, empties the table, then has
 * Calcul_Charges_Section build a section's days in memory, add the hours read from the plan and
 * insert the rows. Capacity and loads sit side by side without being compared. Since the table is
 * emptied at each analysis of a known section, its rows belong to the latest run.
 */
#include "scheduling/analyse_charges.h"

#include "scheduling/charge_planifiee.h"
#include "techdata/heures.h"
#include "techdata/section.h"

#include <QHash>

namespace scheduling {

QList<Ligne_Charge> Jours_Section(const QString &codSec, double capa, double pcmax, const QDate &debut,
                                  const QDate &fin)
{
    QList<Ligne_Charge> jours;
    // The largest share only decides whether the section is analysed at all.
    if (capa == 0 || pcmax == 0 || !debut.isValid() || !fin.isValid())
        return jours;
    // Both bounds are included: the 3rd to the 5th gives three rows, and the same day twice gives
    // one. A period that ends before it starts gives none.
    for (QDate d = debut; d <= fin; d = d.addDays(1))
        jours.append({codSec, d, capa, 0, 0});
    return jours;
}

void Calcul_Charges_Section(const Bases_Charges &bases, const QString &codSec, double capa, double pcmax,
                            const QDate &debut, const QDate &fin)
{
    QList<Ligne_Charge> jours = Jours_Section(codSec, capa, pcmax, debut, fin);
    if (jours.isEmpty())
        return;
    // The row of a day is its distance from the first one: with a start on 1 March, 4 March is row
    // 3. This holds because Jours_Section leaves no gap between days.
    const auto rang = [&](const QDate &d) { return debut.daysTo(d); };
    // Both readers keep to the period: every day they give has its row.
    for (const techdata::Heures_Prevues &h : techdata::Heures_Prevues_Section(bases.plan, codSec, debut, fin))
        if (rang(h.date) >= 0 && rang(h.date) < jours.size())
            jours[rang(h.date)].charOF += h.heures;
    for (const Charge_Jour &c : Charge_Section_Periode(bases.plan, codSec, debut, fin))
        if (rang(c.date) >= 0 && rang(c.date) < jours.size())
            jours[rang(c.date)].charPla += c.heures;

    // The names must stay in the order of the values appended below, scheduled hours before those
    // of the orders.
    static const QStringList champs = {QStringLiteral("TCHA_CodSec"), QStringLiteral("TCHA_Date"),
                                       QStringLiteral("TCHA_Capa"), QStringLiteral("TCHA_CharPla"),
                                       QStringLiteral("TCHA_CharOF")};
    QList<db::Values> lignes;
    lignes.reserve(jours.size());
    for (const Ligne_Charge &j : std::as_const(jours))
        lignes.append({j.codSec, j.date, j.capa, j.charPla, j.charOF});
    // Inserted after both readings, so a failure while reading leaves no row of this section.
    bases.locale.insertRows(QStringLiteral("TMP_CHA"), champs, lignes);
}

Resultat_Charges Analyse_Charges(const Bases_Charges &bases, const QString &codSec, const QDate &debut,
                                 const QDate &fin)
{
    Resultat_Charges resultat;
    QList<techdata::Capacite_Section> sections = techdata::Capacites_Sections(bases.plan);
    // The code is checked before the table is emptied, so an unknown one leaves the former rows in
    // place.
    if (!codSec.isEmpty()) {
        const auto trouvee = std::find_if(sections.cbegin(), sections.cend(), [&](const techdata::Capacite_Section &s) {
            return db::Database::compareText(s.code, codSec) == 0;
        });
        if (trouvee == sections.cend()) {
            resultat.sectionInconnue = true;
            return resultat;
        }
        // From here on the code is spelled as stored, whatever the letter case asked for.
        sections = {*trouvee};
    }
    // Outside the try below: a failure here ends the analysis instead of mixing old rows with new
    // ones.
    bases.locale.execute(QStringLiteral("DELETE FROM ") + bases.locale.table(QStringLiteral("TMP_CHA")));
    // A section that fails is told and left out; the others still print.
    for (const techdata::Capacite_Section &s : std::as_const(sections)) {
        try {
            Calcul_Charges_Section(bases, s.code, s.capa, s.pcmax, debut, fin);
        } catch (const db::Error &e) {
            resultat.erreurs << e.userMessage();
        }
    }
    return resultat;
}

QList<Ligne_Charge> Lit_TMP_CHA(const db::Database &locale)
{
    QList<Ligne_Charge> lignes;
    db::Query q = locale.query(QStringLiteral("SELECT TCHA_CodSec, TCHA_Date, TCHA_Capa, TCHA_CharPla, TCHA_CharOF FROM ")
                               + locale.table(QStringLiteral("TMP_CHA"))
                               + QStringLiteral(" ORDER BY TCHA_CodSec, TCHA_Date"));
    while (q.next())
        lignes.append({q.value(0).toString(), q.value(1).toDate(), q.value(2).toDouble(), q.value(3).toDouble(),
                       q.value(4).toDouble()});
    return lignes;
}

} // namespace scheduling
