#pragma once
// Lines made without an order of their own (articles marked TARTI_PasdOF): before the
// launch, each hands its component delay and its start on to the line it is made for,
// the first line after it in the grid's order that stands at a lower level, so that the
// order of that line starts with it and waits for its components.

#include "platform/database.h"
#include "scheduling/calcul_select.h"
#include "scheduling/plan_lignes.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>

namespace requirements {

// A plan line as the hand-over reads it, in the grid's order.
struct Ligne_PasdOF {
    qint64 compteur = 0;
    int niv = 0;
    bool sansOF = false; // its article is made without an order of its own
    double delaiComp = 0;
    QDate debPrev; // invalid: none
};

// A line that takes what lines without order hand on: its new delay and start.
struct Reprise_PasdOF {
    qint64 compteur = 0;
    double delaiComp = 0;
    QDate debPrev;
    bool operator==(const Reprise_PasdOF &) const = default;
};

struct Resultat_PasdOF {
    QList<Reprise_PasdOF> reprises; // in the order first changed
    QHash<qint64, qint64> transmis; // line without order -> the line it handed on to
};

// Deepest level first, down to level 1 (a direct need hands nothing on): each line
// without order at that level gives the first line after it of a lower level the larger
// of the two delays (its own taken in whole days) and its start, which replaces the
// other's. A line without order whose start is empty hands nothing on; one with no lower
// line after it neither. A line handed on to at a deeper level hands on its new values.
Resultat_PasdOF Calcul_PasdOF(const QList<Ligne_PasdOF> &lignes);

// The same over plan lines read in the grid's order, the codes of the articles made
// without an order given in capitals (stock::Articles_Sans_OF).
Resultat_PasdOF Calcul_PasdOF(const QList<scheduling::Ligne_Plan> &lignes, const QSet<QString> &sansOF);
// The lines handed on to take their new delay and start; the others are left as they are.
void Applique_PasdOF(QList<scheduling::Ligne_Plan> &lignes, const QList<Reprise_PasdOF> &reprises);
// Writes each line handed on to its new delay and start, by counter, in the caller's
// transaction; its other fields stay as they are. Throws db::Error.
void Ecrit_PasdOF(const db::Database &plan, const QList<Reprise_PasdOF> &reprises);

// The same over the plan lines under the clause in the order given (the grid's), written
// by counter in one transaction. Throws db::Error; nothing is then written.
Resultat_PasdOF Traite_PasdOF(const db::Database &plan, const db::Database &stock,
                              const scheduling::Clause_Select &clause, scheduling::Ordre_Plan ordre);

} // namespace requirements
