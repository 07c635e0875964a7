/*
 * Computes how an operation's hours fall on a section's day and how a cycle moves through the
 * calendar. Place_Sur_Jour takes the used part of the day and returns the new one, which the
 * caller passes to the next placement, while Fractions_Ligne turns the same pair into the stretch
 * of day covered. Nothing is kept between calls.
 */
#include "scheduling/modele_capacite.h"

#include "shell/traduction.h"

#include <cmath>

namespace scheduling {

double Heures_Operation(const Operation_Planif &op, double qte)
{
    return op.tmpPrep + qte * op.tmpPie;
}

double Coupe_Heures(double heures)
{
    return std::floor(heures * 10000) / 10000;
}

double Capacite_Nominale(const Section_Planif &sec, double taux)
{
    return taux * sec.capa;
}

double Capacite_Maximale(const Section_Planif &sec, double taux)
{
    return taux * sec.capa * sec.pcmax / 100;
}

Placement Place_Sur_Jour(const Section_Planif &sec, double taux, double partUtilisee, double heures, Mode_Capa mode,
                         double chargeJour)
{
    // With capa 8, pcmax 125 and rate 1 the maximum is 10 hours. Half used, the day offers 5; in
    // finite mode a load of 6 leaves only 8 - 6 = 2.
    const double maximum = Capacite_Maximale(sec, taux);
    double disponible = (1 - partUtilisee) * maximum;
    // The free hours are measured against the nominal capacity, the load unscaled: a
    // maximum above 100 % is reached only in infinite mode.
    if (mode == Mode_Capa::Finie)
        disponible = std::min(disponible, std::max(Capacite_Nominale(sec, taux) - chargeJour, 0.0));
    Placement p;
    p.disponible = disponible;
    // The strict comparison also protects the division: an offer above positive hours implies a
    // maximum above 0.
    if (disponible > heures) {
        p.place = heures;
        p.partUtilisee = partUtilisee + heures / maximum;
    } else {
        p.place = disponible;
        p.restant = heures - disponible;
        p.jourFini = true;
    }
    return p;
}

Fractions Fractions_Ligne(Sens_Planif sens, double partAvant, const Placement &p)
{
    // Backward, a used part going from 0.25 to 0.5 covers 0.5 to 0.75. A finished day has its used
    // part back at 0, so jourFini has to supply the bound.
    if (sens == Sens_Planif::Arriere)
        return {p.jourFini ? 0 : 1 - p.partUtilisee, 1 - partAvant};
    return {partAvant, p.jourFini ? 1 : p.partUtilisee};
}

double Duree_Jour_Cycle(const Operation_Planif &op, double qte)
{
    return Coupe_Heures(Heures_Operation(op, qte)) / op.dureeCycle;
}

int Jours_Cycle(Sens_Planif sens, double duree, double partUtilisee)
{
    if (duree == Cycle_Zero_Jour)
        return 0;
    const double entiers = std::floor(duree);
    if (sens == Sens_Planif::Avant)
        return int(entiers) + 1;
    // A duration of 2.5 takes 3 days when 0.3 of the day is used, but 2 when 0.5 is.
    return int(entiers) + (duree - entiers > partUtilisee ? 1 : 0);
}

double Part_Apres_Cycle_Avant(double duree)
{
    return duree - std::floor(duree);
}

int Jour_Semaine(const QDate &jour)
{
    return jour.dayOfWeek() % 7 + 1;
}

QDate Regle_Jours(Sens_Planif sens, const QDate &jour, const QString &joursCycle)
{
    const QString texte = joursCycle.trimmed();
    if (texte.isEmpty())
        return jour;
    QList<int> chiffres;
    for (const QChar c : texte)
        chiffres.append(c.isDigit() ? c.digitValue() : 0);
    const int w = Jour_Semaine(jour);
    if (sens == Sens_Planif::Arriere) {
        // The digits are expected in ascending order, so the first match from the end is the
        // nearest. With "24", Friday (6) goes back to Wednesday (4); Sunday (1) finds none and
        // goes back 1 + 7 - 4 = 4 days, also to Wednesday.
        for (qsizetype i = chiffres.size() - 1; i >= 0; --i) {
            if (chiffres[i] == w)
                return jour;
            if (chiffres[i] < w)
                return jour.addDays(chiffres[i] - w);
        }
        return jour.addDays(-(w + 7 - chiffres.last()));
    }
    for (const int chiffre : chiffres) {
        if (chiffre == w)
            return jour;
        if (chiffre > w)
            return jour.addDays(chiffre - w);
    }
    return jour.addDays(chiffres.first() + 7 - w);
}

QString Message_Capacite_Zero(const QString &codSec)
{
    return shell::TRAD(QStringLiteral("La section ")) + codSec +
           shell::TRAD(QStringLiteral(" a une capacité à 0, ce qui peut empêcher la création des OF"));
}

void Avertit_Capacite_Zero(QStringList &avertissements, const QString &codSec)
{
    const QString texte = Message_Capacite_Zero(codSec);
    if (!avertissements.contains(texte))
        avertissements.append(texte);
}

} // namespace scheduling
