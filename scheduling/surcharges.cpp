/*
 * Joins scheduled load, section capacity and open order hours in memory, then keeps the result in
 * a work table from which the overloads are selected. Charges_Sections_Jours reads the plan data
 * base, Remplit_TMP_SCH stores its rows in the local one, and Lit_Surcharges sees only what was
 * last stored there, so the calls go in that order.
 */
#include "scheduling/surcharges.h"

#include "scheduling/charge_planifiee.h"
#include "techdata/heures.h"
#include "techdata/section.h"

#include <QHash>
#include <cmath>

namespace scheduling {

namespace {

// Section codes meet ignoring case, as the data base compares them.
QString cleSection(const QString &codSec, const QDate &jour)
{
    return codSec.toCaseFolded() + u'|' + jour.toString(Qt::ISODate);
}

const QStringList &champsTMP_SCH()
{
    // The order is shared: Remplit_TMP_SCH lists its values and Lit_Surcharges numbers its columns
    // by it, so a change here must be made in both.
    static const QStringList champs = {
        QStringLiteral("TPLA_DETAIL_CODSEC"),       QStringLiteral("TPLA_DETAIL_DATE"),
        QStringLiteral("DernierDeTSEC_LibSec"),     QStringLiteral("DernierDeTSEC_capa"),
        QStringLiteral("SommeDeTPLA_DETAIL_DUREE"), QStringLiteral("SommeDeTHEU_NbrHPlan")};
    return champs;
}

std::optional<double> optionnel(const db::Value &v)
{
    // Null stays nothing instead of 0, which keeps a missing capacity apart from a capacity of 0.
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

} // namespace

QList<Charge_Section_Jour> Charges_Sections_Jours(const db::Database &plan, const QDate &depuis)
{
    // Several orders on one section and day add up under one key before the join, so they cannot
    // multiply the scheduled hours.
    QHash<QString, double> heuresOF;
    for (const techdata::Heures_Prevues &h : techdata::Heures_Prevues_Ouvertes(plan))
        if (h.date >= depuis)
            heuresOF[cleSection(h.codSec, h.date)] += h.heures;
    QHash<QString, techdata::Capacite_Section> sections;
    for (const techdata::Capacite_Section &s : techdata::Capacites_Sections(plan))
        sections.insert(s.code.toCaseFolded(), s);

    QList<Charge_Section_Jour> lignes;
    // The scheduled load drives the join: a section and day with order hours alone gives no row.
    for (const Charge_Planifiee_Jour &c : Charge_Par_Section_Jour(plan, depuis)) {
        Charge_Section_Jour l;
        l.codSec = c.codSec;
        l.date = c.date;
        l.heuresPlan = c.heures;
        if (const auto s = sections.constFind(c.codSec.toCaseFolded()); s != sections.cend()) {
            l.libSec = s->libelle;
            l.capa = s->capa;
        }
        if (const auto h = heuresOF.constFind(cleSection(c.codSec, c.date)); h != heuresOF.cend())
            l.heuresOF = *h;
        lignes.append(l);
    }
    return lignes;
}

void Remplit_TMP_SCH(const db::Database &locale, const QList<Charge_Section_Jour> &lignes)
{
    const QString table = locale.table(QStringLiteral("TMP_SCH"));
    // The commit comes last, so that the emptying and the new rows take effect together.
    db::Transaction travail(locale);
    locale.execute(QStringLiteral("DELETE FROM ") + table);
    QList<db::Values> valeurs;
    valeurs.reserve(lignes.size());
    const auto valeur = [](const std::optional<double> &v) { return v ? db::Value(*v) : db::Value(); };
    for (const Charge_Section_Jour &l : lignes)
        valeurs.append({l.codSec, l.date, l.libSec, valeur(l.capa), l.heuresPlan, valeur(l.heuresOF)});
    locale.executeRows(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?)")
                           .arg(table, champsTMP_SCH().join(QStringLiteral(", "))),
                       valeurs);
    travail.commit();
}

std::optional<double> Surcharge(const Charge_Section_Jour &ligne)
{
    if (!ligne.capa)
        return std::nullopt;
    // Load of 6 and order hours of 3 against a capacity of 8 give 1; spare capacity gives a
    // negative figure. Nothing is rounded here, unlike in Lit_Surcharges.
    return ligne.heuresPlan + ligne.heuresOF.value_or(0) - *ligne.capa;
}

QList<Charge_Section_Jour> Lit_Surcharges(const db::Database &locale)
{
    QList<Charge_Section_Jour> lignes;
    // A Null capacity makes the whole expression Null, which drops the row; COALESCE spares rows
    // without order hours that fate. Rounding keeps out floating-point residue, such as 0.1 + 0.2
    // - 0.3, which comes out slightly above 0.
    db::Query q = locale.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE ROUND(SommeDeTPLA_DETAIL_DUREE + COALESCE(SommeDeTHEU_NbrHPlan, 0) "
                       "- DernierDeTSEC_capa, 4) > 0 ORDER BY TPLA_DETAIL_CODSEC, TPLA_DETAIL_DATE")
            .arg(champsTMP_SCH().join(QStringLiteral(", ")), locale.table(QStringLiteral("TMP_SCH"))));
    while (q.next())
        lignes.append({q.value(0).toString(), q.value(1).toDate(), q.value(2).toString(), optionnel(q.value(3)),
                       q.value(4).toDouble(), optionnel(q.value(5))});
    return lignes;
}

} // namespace scheduling
