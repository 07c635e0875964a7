#include "scheduling/calcul_tot.h"

#include "shell/traduction.h"

#include <cmath>

namespace scheduling {
namespace {

// A day and the part of it used from its start.
struct Fin_Au_Plus_Tot {
    QDate jour;
    double part = 0;
};

// The run stops: no calendar row where the walk needs one.
struct Calendrier_Epuise_Tot {};

class Parcours_Au_Plus_Tot {
public:
    Parcours_Au_Plus_Tot(Donnees_Planif &d, Mode_Capa mode, const QDate &aujourdhui, Sortie_Charge &charge,
                         Planification &resultat)
        : m_d(d), m_cal(d.calendrier), m_mode(mode), m_aujourdhui(aujourdhui), m_charge(charge), m_resultat(resultat),
          m_etapes(d, mode)
    {
    }

    void parcourt()
    {
        m_resultat.dates.reserve(m_d.lignes.size());
        try {
            for (const Ligne_Plan &ligne : m_d.lignes)
                placeLigne(ligne);
        } catch (const Calendrier_Epuise_Tot &) {
            m_resultat.arret = shell::TRAD(QStringLiteral("Calendrier incomplet"));
        }
    }

private:
    void placeLigne(const Ligne_Plan &ligne)
    {
        const bool fixe = ligne.debPrev.isValid();
        const QDate base = fixe ? ligne.debPrev : m_aujourdhui;
        const QDate retarde = m_aujourdhui.addDays(qint64(std::floor(ligne.delaiComp + 0.5)));
        const int v = ligne.niv;
        QDate debut;
        if (v > m_w || (v == 0 && m_w == 0)) {
            // A new chain: its deepest lines start on their own.
            m_part = 0;
            debut = fixe ? base : retarde;
            m_finNiveau = m_finPrecedent = {base, 0};
        } else {
            if (v != m_w) {
                m_finPrecedent = m_finNiveau;
                m_finNiveau = {base, 0};
            }
            debut = fixe ? base : m_finPrecedent.jour;
            m_part = m_finPrecedent.part;
            if (retarde > debut) {
                debut = retarde;
                m_part = 0;
            }
        }
        const int pos = m_cal.premierDepuis(debut);
        if (!m_cal.valide(pos))
            throw Calendrier_Epuise_Tot();
        debut = m_cal.date(pos);
        m_w = v;
        m_jour = debut;
        m_charge.ligne(ligne);

        if (ligne.qte != 0)
            for (const Etape_Planif &e : m_etapes.de(ligne))
                if (e.section)
                    placeOperation(ligne, e);

        if (m_jour > m_finNiveau.jour)
            m_finNiveau = {m_jour, m_part};
        else if (m_jour == m_finNiveau.jour && m_part > m_finNiveau.part)
            m_finNiveau.part = m_part;
        m_resultat.dates.append({ligne.compteur, debut, m_jour});
    }

    void placeOperation(const Ligne_Plan &ligne, const Etape_Planif &e)
    {
        const Operation_Planif &op = *e.op;
        const Section_Planif &sec = *e.section;
        if (sec.capa == 0)
            Avertit_Capacite_Zero(m_resultat.avertissements, sec.codSec);
        if (op.estCycle()) {
            placeCycle(ligne, e);
        } else if (sec.capa != 0) {
            double heures = Heures_Operation(op, ligne.qte);
            while (heures > 0)
                heures = placeSurJour(e, heures);
        }
    }

    // The cycle's days follow the current day, whatever the part of it used; the next
    // step starts on the last of them, after the cycle's fraction of that day.
    void placeCycle(const Ligne_Plan &ligne, const Etape_Planif &e)
    {
        const Operation_Planif &op = *e.op;
        if (!op.cycleSansJour()) {
            const int n = Jours_Cycle(Sens_Planif::Avant, op.dureeCycle, m_part);
            m_part = Part_Apres_Cycle_Avant(op.dureeCycle);
            int pos = m_cal.premierApres(m_jour);
            const double duree = Duree_Jour_Cycle(op, ligne.qte);
            for (int i = 0; i < n; ++i, ++pos) {
                if (!m_cal.valide(pos))
                    throw Calendrier_Epuise_Tot();
                m_jour = m_cal.date(pos);
                if (!op.sousTraitee())
                    ecrit(e, m_jour, duree, 0, 1);
            }
        }
        m_jour = Regle_Jours(Sens_Planif::Avant, m_jour, op.joursCycle);
    }

    // One pass: what the current day offers at its own rate; every pass writes its row,
    // 0 hours when the day offers nothing. Returns the hours left.
    double placeSurJour(const Etape_Planif &e, double heures)
    {
        const QDate jour = m_jour;
        const double avant = m_part;
        const double charge = m_mode == Mode_Capa::Finie ? m_d.charge.charge(e.carte, jour) : 0;
        const Placement p = Place_Sur_Jour(*e.section, m_cal.tauxDuJour(jour), avant, heures, m_mode, charge);
        if (p.jourFini) {
            const int pos = m_cal.premierApres(jour);
            if (!m_cal.valide(pos))
                throw Calendrier_Epuise_Tot();
            m_jour = m_cal.date(pos);
        }
        m_part = p.partUtilisee;
        const Fractions f = Fractions_Ligne(Sens_Planif::Avant, avant, p);
        ecrit(e, jour, Coupe_Heures(p.place), f.deb, f.fin);
        return p.restant;
    }

    // A row of the current line.
    void ecrit(const Etape_Planif &e, const QDate &jour, double duree, double deb, double fin)
    {
        m_charge.ajoute(e.section->codSec, jour, duree, deb, fin);
        if (m_mode == Mode_Capa::Finie)
            m_d.charge.ajoute(e.carte, jour, duree);
    }

    Donnees_Planif &m_d;
    const Index_Calendrier &m_cal;
    const Mode_Capa m_mode;
    const QDate m_aujourdhui;
    Sortie_Charge &m_charge;
    Planification &m_resultat;
    Etapes_Planif m_etapes;
    int m_w = 0;                    // the previous line's level
    Fin_Au_Plus_Tot m_finNiveau;    // latest end of the current level
    Fin_Au_Plus_Tot m_finPrecedent; // latest end of the level below
    QDate m_jour;                   // the current day
    double m_part = 0;              // its used part, from its start
};

} // namespace

void Calcul_Tot(Donnees_Planif &donnees, Mode_Capa mode, const QDate &aujourdhui, Sortie_Charge &charge,
                           Planification &resultat)
{
    Parcours_Au_Plus_Tot(donnees, mode, aujourdhui, charge, resultat).parcourt();
}

} // namespace scheduling
