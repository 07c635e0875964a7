#include "scheduling/calcul_tard.h"

#include "shell/traduction.h"

namespace scheduling {
namespace {

using shell::TRAD;

// A day and the part of it, counted from its end, that a line uses.
struct Jour_Part {
    QDate jour;
    double part = 0;
};

// The date a day left unset has: earlier than any calendar row, so that a plan which
// begins with a dependent line finds no calendar day to end on.
const QDate Jour_Zero(1899, 12, 30);
// The start of a level that no line has reached yet.
const QDate Jour_Lointain(2100, 1, 1);
// Operations from this number on are never scheduled backward.
constexpr int Premiere_Operation_Ignoree = 10000;

class Marche_Arriere {
public:
    Marche_Arriere(Donnees_Planif &donnees, Mode_Capa mode, Sortie_Charge &charge, Planification &planif)
        : m_donnees(donnees), m_cal(donnees.calendrier), m_mode(mode), m_charge(charge), m_planif(planif)
    {
    }

    void execute()
    {
        m_planif.dates.reserve(m_donnees.lignes.size());
        for (const Ligne_Plan &ligne : m_donnees.lignes)
            if (!placeLigne(ligne))
                break;
    }

private:
    bool arrete(const QString &message)
    {
        m_planif.arret = message;
        return false;
    }
    bool incomplet() { return arrete(TRAD(QStringLiteral("Calendrier incomplet"))); }

    // The row before the day; none is -1.
    int rangAvant(const QDate &jour) const { return m_cal.premierDepuis(jour) - 1; }

    // The latest calendar day on or before the day, closed days included. The calendar
    // must also reach the day itself: a day after its last row is no end of a line.
    bool positionne(QDate &jour)
    {
        const int depuis = m_cal.premierDepuis(jour);
        if (!m_cal.valide(depuis))
            return incomplet();
        const int rang = m_cal.date(depuis) == jour ? depuis : depuis - 1;
        if (!m_cal.valide(rang))
            return incomplet();
        jour = m_cal.date(rang);
        return true;
    }

    bool placeLigne(const Ligne_Plan &ligne)
    {
        QDate fin;
        m_part = 0;
        m_apresCycle = false;
        if (ligne.niv == 0) {
            fin = ligne.datLivr.addDays(-1);
            if (!positionne(fin))
                return false;
            m_plusTot = m_parent = {Jour_Lointain, 0};
        } else {
            // A new level ends where the level just finished starts at the earliest.
            if (ligne.niv != m_niveauPrec) {
                m_parent = m_plusTot;
                m_plusTot = {Jour_Lointain, 0};
            }
            fin = m_parent.jour;
            m_part = m_parent.part;
            if (!positionne(fin))
                return false;
        }
        m_niveauPrec = ligne.niv;
        m_jour = fin;
        m_charge.ligne(ligne);

        if (ligne.qte != 0) {
            const QList<Operation_Planif> &gamme = m_donnees.gamme(ligne.codArt, ligne.varGam);
            for (auto op = gamme.crbegin(); op != gamme.crend(); ++op)
                if (op->numOpe < Premiere_Operation_Ignoree && !operation(ligne.qte, *op))
                    return false;
        }

        // Among lines starting on the same day the smaller used part remains.
        if (m_jour < m_plusTot.jour)
            m_plusTot = {m_jour, m_part};
        else if (m_jour == m_plusTot.jour && m_plusTot.part > m_part)
            m_plusTot.part = m_part;
        m_planif.dates.append({ligne.compteur, m_jour, fin});
        return true;
    }

    bool operation(double qte, const Operation_Planif &op)
    {
        const Section_Planif *section = m_donnees.section(op.codSec);
        if (!section)
            return arrete(TRAD(QStringLiteral("Erreur interne: La section ")) + op.codSec +
                          TRAD(QStringLiteral(" n'existe plus !!!")));
        if (section->capa == 0)
            Avertit_Capacite_Zero(m_planif.avertissements, section->codSec);
        if (op.estCycle())
            return cycle(qte, op, *section);
        if (section->capa == 0)
            return true;
        return heures(qte, op, *section);
    }

    // The cycle takes the days before the day its weekday rule gives, latest first, and
    // the current day ends on the earliest of them.
    bool cycle(double qte, const Operation_Planif &op, const Section_Planif &section)
    {
        const QDate remise = Regle_Jours(Sens_Planif::Arriere, m_jour, op.joursCycle);
        if (remise != m_jour) {
            m_jour = remise;
            m_apresCycle = false;
        }
        const int jours = Jours_Cycle(Sens_Planif::Arriere, op.dureeCycle, m_part);
        m_part = 0;
        if (jours == 0)
            return true;
        if (!m_cal.valide(m_cal.premierDepuis(m_jour)))
            return incomplet();
        const double duree = Duree_Jour_Cycle(op, qte);
        int rang = rangAvant(m_jour);
        for (int n = 0; n < jours; ++n, --rang) {
            if (!m_cal.valide(rang))
                return incomplet();
            m_jour = m_cal.date(rang);
            if (!op.sousTraitee())
                ecrit(section, duree, {0, 1});
        }
        m_apresCycle = true;
        return true;
    }

    // The operation's hours fill the days from the current one towards the past, each day
    // from the end of what the line already uses of it.
    bool heures(double qte, const Operation_Planif &op, const Section_Planif &section)
    {
        double reste = Heures_Operation(op, qte);
        while (reste > 0) {
            // After a cycle the hours go on the working day before its first day, so
            // that the day placed on and the rate used are those of one calendar row.
            if (m_apresCycle) {
                const int rang = rangAvant(m_jour);
                if (!m_cal.valide(rang))
                    return incomplet();
                m_jour = m_cal.date(rang);
                m_apresCycle = false;
            }
            const double charge = m_mode == Mode_Capa::Finie ? m_donnees.charge.charge(section.codSec, m_jour) : 0;
            const Placement p = Place_Sur_Jour(section, m_cal.tauxDuJour(m_jour), m_part, reste, m_mode, charge);
            // What a day offers below the stored hours' last decimal is the remainder of
            // earlier rows' cut: it finishes the day but makes no row of 0 hours.
            if (const double duree = Coupe_Heures(p.place); p.disponible > 0 && duree > 0)
                ecrit(section, duree, Fractions_Ligne(Sens_Planif::Arriere, m_part, p));
            reste = p.restant;
            m_part = p.partUtilisee;
            if (p.jourFini) {
                const int rang = rangAvant(m_jour);
                if (!m_cal.valide(rang))
                    return incomplet();
                m_jour = m_cal.date(rang);
            }
        }
        return true;
    }

    // A row of the current line, on the current day.
    void ecrit(const Section_Planif &section, double duree, const Fractions &fractions)
    {
        m_charge.ajoute(section.codSec, m_jour, duree, fractions.deb, fractions.fin);
        if (m_mode == Mode_Capa::Finie)
            m_donnees.charge.ajoute(section.codSec, m_jour, duree);
    }

    Donnees_Planif &m_donnees;
    const Index_Calendrier &m_cal;
    const Mode_Capa m_mode;
    Sortie_Charge &m_charge;
    Planification &m_planif;

    // Across lines.
    int m_niveauPrec = 999;
    Jour_Part m_plusTot{Jour_Zero, 0}; // earliest start of the current level
    Jour_Part m_parent{Jour_Lointain, 0}; // where the lines of the current level end

    // The line being placed.
    QDate m_jour;
    double m_part = 0;
    // The current day is the first day of a cycle just placed.
    bool m_apresCycle = false;
};

} // namespace

void Calcul_Tard(Donnees_Planif &donnees, Mode_Capa mode, Sortie_Charge &charge, Planification &resultat)
{
    Marche_Arriere(donnees, mode, charge, resultat).execute();
}

} // namespace scheduling
