/*
 * Converts between days and numbered chart columns by date arithmetic, with no state kept between
 * calls. XL_DatEnCol and XL_NumEnDate share one column numbering, so a change to either must be
 * matched in the other. Semaine, the week strip and the weekly moves count from Sunday through
 * jourSemaine, which keeps strip borders and week numbers in step.
 */
#include "scheduling/semaines.h"

#include "shell/valeurs.h"

#include <QRegularExpression>
#include <cmath>

namespace scheduling {

namespace {

// Sunday = 1 ... Saturday = 7.
int jourSemaine(const QDate &d)
{
    return d.dayOfWeek() % 7 + 1;
}

// The leading number of a text, as the settings read it: blank or no number gives 0.
int nombreEnTete(const QString &texte)
{
    static const QRegularExpression nombre(QStringLiteral("^\\s*([+-]?\\d*(?:[.,]\\d*)?)"));
    QString n = nombre.match(texte).captured(1);
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok ? static_cast<int>(std::lround(v)) : 0;
}

} // namespace

int Semaine(const QDate &date)
{
    const QDate premier(date.year(), 1, 1);
    // 1 January 2025 is a Wednesday (4), so week 2 begins 4 days later, on the 5th; the 12th gives
    // 7 / 7 + 2 = 3.
    const QDate dimanche = premier.addDays(8 - jourSemaine(premier));
    if (date < dimanche)
        return 1;
    return static_cast<int>(dimanche.daysTo(date) / 7) + 2;
}

int XL_DatEnCol(const QDate &premierJour, const QDate &date, double fraction, Bord bord, int joursAffiches,
                int nbrFrac)
{
    const qint64 k = premierJour.daysTo(date);
    if (k < 0 || k > joursAffiches - 1)
        return 0;
    // With 4 fractions, a share of 0.6 on day k = 2 (base 9) starts in column 11 but ends in
    // column 10, as 2.4 + 0.5 stays below 3.
    const int base = 1 + nbrFrac * static_cast<int>(k);
    if (bord == Bord::Debut)
        return base + static_cast<int>(std::floor(nbrFrac * fraction));
    return base + std::max(0, static_cast<int>(std::floor(nbrFrac * fraction + 0.5)) - 1);
}

Position_Colonne XL_NumEnDate(const QDate &premierJour, int colonne, int nbrFrac)
{
    // Column 11 with 4 fractions gives k = 2 and the share 0.5 to 0.75. nbrFrac must not be 0.
    const int k = (colonne - 1) / nbrFrac;
    Position_Colonne p;
    p.date = premierJour.addDays(k);
    p.fracDeb = double((colonne - 1) - nbrFrac * k) / nbrFrac;
    p.fracFin = p.fracDeb + 1.0 / nbrFrac;
    return p;
}

QList<Colonne_Semaine> Colonnes_Semaines(const QDate &premierJour, const QDate &premierVisible, int joursAffiches,
                                         int nbrFrac, double largFracTwips)
{
    QList<Colonne_Semaine> colonnes;
    const qint64 restants = joursAffiches - premierJour.daysTo(premierVisible);
    // Flooring a double rather than dividing integers gives no column when restants is -1: -1 + 1
    // = 0.
    const int nombre = static_cast<int>(std::floor(double(restants) / 7)) + 1;
    for (int w = 1; w <= nombre; ++w) {
        const int jours = w == 1 ? 8 - jourSemaine(premierVisible) : 7;
        Colonne_Semaine c;
        c.fractions = jours * nbrFrac;
        if (c.fractions * largFracTwips >= Largeur_Texte_Semaine)
            c.texte = QStringLiteral("Sem. ") + QString::number(Semaine(premierVisible.addDays(7 * (w - 1))));
        colonnes.append(c);
    }
    return colonnes;
}

std::optional<QDate> Jour_Navigation(Navigation sens, const QDate &premierVisible, const QDate &premierJour,
                                     int joursAffiches)
{
    const QDate v = premierVisible;
    QDate y;
    switch (sens) {
    case Navigation::SemainePrecedente:
        y = jourSemaine(v) == 1 ? v.addDays(-7) : v.addDays(1 - jourSemaine(v));
        break;
    case Navigation::SemaineSuivante:
        y = v.addDays(8 - jourSemaine(v));
        break;
    case Navigation::MoisPrecedent:
        y = v.day() == 1 ? v.addMonths(-1) : QDate(v.year(), v.month(), 1);
        break;
    case Navigation::MoisSuivant: {
        // Both steps land inside the next month whatever its length: 1 + 35 and 16 + 20 pass day
        // 31, and 15 + 35 stays within a 28-day February's successor.
        const QDate plus = v.addDays(v.day() < 16 ? 35 : 20);
        y = QDate(plus.year(), plus.month(), 1);
        break;
    }
    }
    if (sens == Navigation::SemainePrecedente || sens == Navigation::MoisPrecedent)
        return y < premierJour ? premierJour : y;
    if (joursAffiches < premierJour.daysTo(y))
        return std::nullopt;
    return y;
}

Reglages_Graphe Lit_Reglages_Graphe(const QString &maxJours, const QString &nbrFrac, const QString &largFrac)
{
    Reglages_Graphe r;
    r.joursAffiches = nombreEnTete(maxJours);
    r.nbrFrac = nombreEnTete(nbrFrac);
    r.largFrac = largFrac.trimmed().isEmpty() ? 0 : shell::Val_Num(largFrac);
    return r;
}

} // namespace scheduling
