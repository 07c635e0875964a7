#pragma once
// The purchase orders of the subcontracted operations of one plan line: one order with
// one line per operation of the line's routing (its article and routing index) that has a
// subcontractor. The operation is bought from the subcontractor at the section's hourly
// sale rate times the operation's time for the line's quantity. The launch calls it for
// every line it launches, inside its own transaction.

#include "platform/database.h"
#include "scheduling/plan_lignes.h"
#include "techdata/gamme.h"

#include <QDate>
#include <QString>

namespace requirements {

// The planning data base (routings, sections), the common one (job headers; may be not
// open: every customer is then "STOCK") and the purchasing one (suppliers, orders,
// counters; when not open, no order is written). The common and purchasing files are
// those attached to the planning connection, so that one transaction covers them.
struct Bases_Commandes_ST {
    db::Database plan;
    db::Database commune;
    db::Database achat;
};

// What the launch's progress frame shows, before and after the orders of all its lines.
QString Texte_Commandes_ST_Creees(int nombre);

struct Resultat_Commandes_ST {
    int creees = 0; // orders written for the line
    QString erreur; // why the launch stops (the line's orders are then not written); empty when none
};

// Writes the orders of the line's subcontracted operations, in operation order, dated
// that day. Runs inside the caller's transaction; on a stop nothing of the line is kept.
// It stops, with its message, at a year without counter ("N° de séquence non défini pour
// l'année …"), at an order number already taken (the counter has come round), at a
// supplier or a section that does not exist ("Le fournisseur … n'existe plus !!!", "La
// section … n'existe plus !!!"). Throws db::Error when the data base fails. The routing
// given is the line's as the caller read it in its transaction, or its operations that
// name a supplier (Operations_Sous_Traitees); none: read here.
Resultat_Commandes_ST Cree_Commandes_ST(const Bases_Commandes_ST &bases, const scheduling::Ligne_Plan &ligne,
                                        const QString &site, const QDate &aujourdhui = QDate::currentDate(),
                                        const techdata::Gamme *gamme = nullptr);

} // namespace requirements
