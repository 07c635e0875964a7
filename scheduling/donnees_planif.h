#pragma once
// The inputs of one scheduling run, read once before the walk begins: the plan lines in
// the run's order, the routings grouped by article and routing index, the sections, the
// calendar and, in finite mode, the load already committed.

#include "platform/database.h"
#include "scheduling/carte_charge.h"
#include "scheduling/index_calendrier.h"
#include "scheduling/modele_capacite.h"
#include "scheduling/plan_lignes.h"

#include <QHash>
#include <QList>
#include <QString>

namespace scheduling {

struct Donnees_Planif {
    // By priority, then level ascending backward (the need before its components) or
    // descending forward (the deepest components first), then counter.
    QList<Ligne_Plan> lignes;
    Index_Calendrier calendrier;
    // Open planned hours in finite mode (empty in infinite mode); the run adds its rows.
    Carte_Charge charge;
    // Why the run cannot begin (an empty plan, a line with a field missing that the walk
    // reads, named by article, job and job line); empty when it can.
    QString erreur;

    // The routing's operations in ascending number (article and index ignoring case);
    // empty when the article has no routing under that index.
    const QList<Operation_Planif> &gamme(const QString &article, const QString &indice) const;
    // The section of that code ignoring case; null when it does not exist.
    const Section_Planif *section(const QString &code) const;

    void ajouteGamme(const QString &article, const QString &indice, const QList<Operation_Planif> &ops);
    void ajouteSection(const Section_Planif &sec);

private:
    QHash<QString, QList<Operation_Planif>> m_gammes;
    QHash<QString, Section_Planif> m_sections;
};

// An operation of a routing with its section (null when the section does not exist) and,
// in finite mode, the section's number in the load map.
struct Etape_Planif {
    const Operation_Planif *op = nullptr;
    const Section_Planif *section = nullptr;
    int carte = -1;
};

// The routings of a walk's lines with their sections found, once per article and routing
// index as the lines spell them, instead of folding and looking up the codes again for
// every operation of every line. Points into the inputs' routings and sections, which
// must not change while it is used (the load map may).
class Etapes_Planif {
public:
    Etapes_Planif(Donnees_Planif &donnees, Mode_Capa mode);
    // The operations of the line's routing, in gamme()'s order.
    const QList<Etape_Planif> &de(const Ligne_Plan &ligne);

private:
    Donnees_Planif &m_d;
    const bool m_finie;
    QHash<std::pair<QString, QString>, QList<Etape_Planif>> m_etapes;
};

// Reads everything a run in that direction and mode needs. Throws db::Error.
Donnees_Planif Lit_Donnees_Planif(const db::Database &plan, Sens_Planif sens, Mode_Capa mode);
// The same around lines already read in that direction's order (Lit_Lignes_A_Planifier),
// so that a caller who has worked on them (their component delays) hands them over as they
// are; they are moved in, not copied. Throws db::Error.
Donnees_Planif Donnees_Des_Lignes(const db::Database &plan, QList<Ligne_A_Planifier> lignes, Sens_Planif sens,
                                  Mode_Capa mode);

} // namespace scheduling
