/*
 * Keeps the calendar of table TCAL and the weekday activity rates in TPAR from which its days are
 * made. An extension takes the rates, finds the day after the last one stored, lists the days up
 * to the end and inserts them. The weekday tables share one numbering, 1 for Sunday to 7 for
 * Saturday, with index 0 unused. Taux_Admis holds rates between 0 and 1 before they are written,
 * and a weekday at 0 gets no day at all. Typed dates and rates are turned into values or refused
 * with an error.
 */
#include "techdata/calendrier.h"

#include "forms/date_saisie.h"
#include "platform/fixed4.h"
#include "platform/prompts.h"
#include "platform/runerror.h"
#include "platform/tablecursor.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"


namespace techdata {

const std::array<QString, 8> &Champs_Taux_Jours()
{
    static const std::array<QString, 8> champs = {
        QString(),
        QStringLiteral("TPAR_TxActiv_DIM"),
        QStringLiteral("TPAR_TxActiv_LUN"),
        QStringLiteral("TPAR_TxActiv_MAR"),
        QStringLiteral("TPAR_TxActiv_MER"),
        QStringLiteral("TPAR_TxActiv_JEU"),
        QStringLiteral("TPAR_TxActiv_VEN"),
        QStringLiteral("TPAR_TxActiv_SAM"),
    };
    return champs;
}

const LibellesJours &Noms_Jours()
{
    static const LibellesJours noms = {
        QString(),
        QStringLiteral("Dimanche"),
        QStringLiteral("Lundi"),
        QStringLiteral("Mardi"),
        QStringLiteral("Mercredi"),
        QStringLiteral("Jeudi"),
        QStringLiteral("Vendredi"),
        QStringLiteral("Samedi"),
    };
    return noms;
}

TauxJours Lire_Taux_Jours(const db::Database &base)
{
    QStringList champs;
    for (int w = 1; w <= 7; ++w)
        champs << Champs_Taux_Jours()[w];
    db::Query par = base.query(QStringLiteral("SELECT %1 FROM TPAR").arg(champs.join(QStringLiteral(", "))));
    if (!par.next())
        rt::invalidUseOfNull();
    TauxJours taux{};
    for (int w = 1; w <= 7; ++w) {
        const db::Value v = par.value(w - 1);
        // An empty rate is an error and not a 0, which would silently drop that weekday from the
        // days added.
        if (v.isNull())
            rt::invalidUseOfNull();
        taux[w] = v.toDouble();
    }
    return taux;
}

QString Message_Taux()
{
    return shell::TRAD(QStringLiteral("Le taux d'activité doit être compris entre 0 et 1."));
}

QString Message_Taux_Grille()
{
    return shell::TRAD(
        QStringLiteral("Le taux d'activité doit être compris entre 0 et 1, avec deux décimales au plus."));
}

// Written as a negated test so that a value that is not a number, for which both comparisons are
// false, is refused too.
void Taux_Admis(double taux)
{
    if (!(taux >= 0 && taux <= 1))
        throw rt::Error(rt::err::TypeMismatch, Message_Taux());
}

void Ecrire_Taux_Jours(const db::Database &base, const TauxJours &taux)
{
    // All seven rates are checked before the transaction opens: one bad rate leaves the row as it
    // was.
    for (int w = 1; w <= 7; ++w)
        Taux_Admis(taux[w]);
    db::Transaction travail(base);
    db::TableCursor par(base, QStringLiteral("TPAR"));
    par.moveFirst();
    par.edit();
    for (int w = 1; w <= 7; ++w)
        par.setField(Champs_Taux_Jours()[w], taux[w]);
    par.update();
    travail.commit();
}

QDate Premier_Jour(const db::Database &base)
{
    // An empty TCAL gives no minimum and so an invalid date, which callers must test for;
    // Dernier_Jour works the same way.
    return base.scalar(QStringLiteral("SELECT MIN(TCAL_DATE) FROM TCAL")).toDate();
}

QDate Dernier_Jour(const db::Database &base)
{
    return base.scalar(QStringLiteral("SELECT MAX(TCAL_DATE) FROM TCAL")).toDate();
}

bool Jour_Existe(const db::Database &base, const QDate &jour)
{
    return base.scalar(QStringLiteral("SELECT COUNT(*) FROM TCAL WHERE TCAL_DATE = ?"), {jour}).toLong() > 0;
}

// Counts strictly earlier days, so the result is also the zero-based position of the day in the
// list from Lit_Jours.
int Jours_Avant(const db::Database &base, const QDate &jour)
{
    return int(base.scalar(QStringLiteral("SELECT COUNT(*) FROM TCAL WHERE TCAL_DATE < ?"), {jour}).toLong());
}

QList<JourCalendrier> Jours_Periode(const QDate &debut, const QDate &fin, const TauxJours &taux,
                                    const LibellesJours &noms)
{
    QList<JourCalendrier> jours;
    if (!debut.isValid() || !fin.isValid() || fin < debut)
        return jours;
    LibellesJours libelles;
    for (int w = 1; w <= 7; ++w)
        libelles[w] = noms[w].left(3);
    jours.reserve(debut.daysTo(fin) + 1);
    for (QDate d = debut; d <= fin; d = d.addDays(1)) {
        const short w = shell::Jour_Semaine(d);
        // With only Saturday and Sunday at 0, Monday to Sunday gives five days; the dates of the
        // calendar can therefore have gaps.
        if (taux[w] != 0)
            jours.append({d, libelles[w], taux[w]});
    }
    return jours;
}

int Ajoute_Jours(const db::Database &base, const QList<JourCalendrier> &jours)
{
    QList<db::Values> lignes;
    lignes.reserve(jours.size());
    for (const JourCalendrier &j : jours) {
        Taux_Admis(j.taux);
        lignes.append({j.date, j.libelle, j.taux});
    }
    base.insertRows(QStringLiteral("TCAL"),
                    {QStringLiteral("TCAL_DATE"), QStringLiteral("TCAL_LIB"), QStringLiteral("TCAL_TxACTIV")}, lignes);
    return int(jours.size());
}

QDate Debut_Extension(const db::Database &base, const QDate &aujourdhui)
{
    const QDate dernier = Dernier_Jour(base);
    return dernier.isValid() ? dernier.addDays(1) : QDate(aujourdhui.year() - 2, 1, 1);
}

int Etend_Calendrier(const db::Database &base, const std::optional<QDate> &fin, const TauxJours &taux,
                     const QDate &debutSiVide, const LibellesJours &noms)
{
    // The last day is read once this station alone may write: another one extending at
    // the same time has either not begun or finished, and this one follows it.
    db::Transaction travail(base);
    const QDate dernier = Dernier_Jour(base);
    const QDate debut = dernier.isValid() ? dernier.addDays(1) : debutSiVide;
    // Without an end, four years from the start, that day included: 01/01/2022 leads to
    // 01/01/2026. An end before the start lists no day, and 0 is returned.
    const int ecrits = Ajoute_Jours(base, Jours_Periode(debut, fin.value_or(debut.addYears(4)), taux, noms));
    travail.commit();
    return ecrits;
}

int Genere_Calendrier(const db::Database &base, const std::optional<QDate> &fin, const QDate &aujourdhui)
{
    try {
        // The rates are read before the extension's transaction opens. A data base error is shown
        // and gives 0, the same result as an extension with no day to add.
        return Etend_Calendrier(base, fin, Lire_Taux_Jours(base), QDate(aujourdhui.year() - 2, 1, 1));
    } catch (const db::Error &e) {
        ui::prompts().message(e.userMessage(), ui::Buttons::Ok);
        return 0;
    }
}

int Efface_Calendrier(const db::Database &base)
{
    return base.execute(QStringLiteral("DELETE FROM TCAL"));
}

void Supprime_Jours(const db::Database &base, const QList<QDate> &jours)
{
    // A date TCAL does not hold deletes nothing and stops nothing, so the list may name days
    // already gone.
    db::Transaction travail(base);
    for (const QDate &jour : jours)
        base.execute(QStringLiteral("DELETE FROM TCAL WHERE TCAL_DATE = ?"), {jour});
    travail.commit();
}

QDate Lire_Date(const QString &texte)
{
    if (const std::optional<QDate> d = forms::Date_Saisie(texte))
        return *d;
    throw rt::Error(rt::err::TypeMismatch, shell::TRAD(QStringLiteral("Date incorrecte")));
}

double Lire_Taux(const QString &texte, bool saisi)
{
    if (texte.trimmed().isEmpty())
        rt::typeMismatch();
    const double taux = shell::Val_Num(texte);
    // The range comes first: 1.234 is refused for its range, while 0.125 passes here and is
    // refused below only when saisi is set.
    Taux_Admis(taux);
    // The days take the rate as typed, and the grid shows and takes two decimals: with
    // more, a day would hold a rate other than the one it shows.
    if (saisi && num::roundDecimal(taux, 2, num::Rounding::HalfAwayFromZero) != taux)
        throw rt::Error(rt::err::TypeMismatch, Message_Taux_Grille());
    return taux;
}

QList<JourCalendrier> Lit_Jours(const db::Database &base)
{
    // Labels are not read: the entries come back with an empty libelle, and passing them to
    // Ajoute_Jours would write empty labels.
    QList<JourCalendrier> jours;
    db::Query q = base.query(QStringLiteral("SELECT TCAL_DATE, TCAL_TxACTIV FROM TCAL ORDER BY TCAL_DATE"));
    while (q.next())
        jours.append({q.value(0).toDate(), QString(), q.value(1).toDouble()});
    return jours;
}

} // namespace techdata
