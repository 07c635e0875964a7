#pragma once
// The time history: the hour bookings of THEU over a period, for an operator, a section,
// one order or the orders of one job, copied with the operator's name and the custom
// job's data (TAFF) into TMP_HTMPS of the work data base, then completed with the order's
// article, quantity, imputation and routing hours of that section; the report "IMPHTMPS"
// prints them.

#include "platform/database.h"
#include "techdata/heures.h"
#include "tools/param_edition.h"

#include <QDate>
#include <QString>
#include <functional>

namespace analyses {

enum class Portee_Historique { Aucune, OF, Affaire };

// What the window asks for. Empty texts and invalid dates ask nothing.
struct Selection_Historique {
    QDate debut;
    QDate fin;
    QString operateur;      // operator code
    QString operateurTexte; // as the list shows it, for the description
    QString section;        // section code
    QString sectionTexte;
    Portee_Historique portee = Portee_Historique::Aucune;
    QString ident; // the line chosen in the scope's list
};

// What the copy asks for: the bookings' filter, the job whose orders' bookings are kept
// (empty: any job), and the selection's description.
struct Condition_Historique {
    techdata::Filtre_Heures filtre;
    QString affaire;
    QString description;
};
Condition_Historique Condition_Historique_Temps(const Selection_Historique &s);

// The data bases: the planning connection with the work file attached (TMP_HTMPS named
// through it) and, when the family has one, the common file attached too.
struct Bases_Historique {
    db::Database plan;
    db::Database locale;
    bool commune = false;
};

// Empties TMP_HTMPS and copies the matching bookings into it, in one unit of work;
// without a common data base the custom-job columns stay empty. Returns the rows copied.
// Throws db::Error, the table then left as it was.
int Copie_Historique(const Bases_Historique &bases, const Condition_Historique &condition);

// Completes each copied row whose trimmed order number is an order: article, order
// quantity, imputation and routing hours (the per-piece time of the article's first step
// on that section times the order quantity); a row whose article has no step on its
// section keeps its defaults. Orders and routing times are read once each; the writes
// are one unit of work. The step function gets the rows done so far. Returns the rows
// completed. Throws db::Error.
using Etape_Historique = std::function<void(qint64 faites, qint64 total)>;
int Maj_Temps_Gamme(const Bases_Historique &bases, const Etape_Historique &etape = {});

// The report record of the print: the work and planning files, the description (3), the
// company title (5) and the two date texts (6, 7) as formula literals.
struct Edition_Historique {
    QString nomRpt;
    QString baseLocale;
    QString basePlan;
    QString description;
    QString titreSociete;
    QString debut; // the date fields' texts
    QString fin;
    short mode = 0;
};
void Remplit_Edition_Historique(tools::Bloc_Edition &bloc, const Edition_Historique &e);

} // namespace analyses
