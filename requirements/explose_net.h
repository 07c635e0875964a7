#pragma once
// The bill-of-materials explosion with netting: the direct needs of the plan, by priority,
// are walked down their bills of materials depth first; each manufactured sub-assembly
// need is netted against the stock and open orders of its article as it is met, and only
// what they cannot cover becomes a dependent plan line and is exploded further.
//
// Everything the walk reads is read once per run into the tables below; the walk itself
// touches no data base and returns the lines and availability rows to write, with the
// messages to tell the planner in the order they arose.

#include "platform/database.h"
#include "scheduling/index_calendrier.h"
#include "scheduling/plan_lignes.h"
#include "stock/article.h"
#include "stock/lien.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace requirements {

// Deepest level of a dependent line.
inline constexpr int Niveau_Max_Explosion = 32;

struct Message_Explosion {
    QString texte;
    bool bip = false; // a beep comes before the box
    bool operator==(const Message_Explosion &) const = default;
};

// The inputs of one explosion. Codes are looked up as the data base compares them,
// ignoring case (see Cle_Explosion).
struct Donnees_Explosion {
    QList<scheduling::Ligne_Plan> directes;              // the direct needs, by priority
    QHash<QString, QList<stock::Lien>> liens;            // by parent and parent's index, in key order
    QHash<QString, stock::Article_Explosion> articles;   // by code
    QHash<QString, double> restesOrdres;                 // open orders' remainders by article and index
    QHash<QString, double> cyclesGammes;                 // routings' cycle days by article and routing index
    scheduling::Index_Calendrier calendrier;
};
// The key of a code, or of a code and an index (an empty index as any other), in the
// tables above.
QString Cle_Explosion(const QString &code);
QString Cle_Explosion(const QString &code, const QString &indice);

// Reads the inputs: the direct needs of the plan, the bills of materials and articles of
// the stock data base, the open orders, routings and calendar of the planning one.
// Throws db::Error.
Donnees_Explosion Lit_Donnees_Explosion(const db::Database &plan, const db::Database &stock);

// A link serves a need whose date is strictly inside its bounds; an empty bound is open.
bool Lien_Valide_Besoin(const stock::Lien &lien, const QDate &dateBesoin);

struct Resultat_Explosion {
    QList<scheduling::Ligne_Plan> lignes;               // the dependent lines, in the order written
    QList<scheduling::Disponibilite> disponibilites;    // the availability left of each article netted
    QList<Message_Explosion> messages;
};

// The running availability of the articles netted so far, by article key.
using Disponibilites = QHash<QString, scheduling::Disponibilite>;

// Nets a need q of the article under the bill-of-materials index x against its
// availability, which starts, on its first need, at its free stock plus what its open
// orders of index x still have to make, never below 0. Returns what is not covered.
double Calc_Besn(Disponibilites &dispo, const stock::Article_Explosion &article, double q, const QString &x,
                 const QHash<QString, double> &restesOrdres);

// The explosion of every direct need. A stop (an unknown component, an incomplete
// calendar, a bill deeper than the levels allowed) keeps the lines found before it.
Resultat_Explosion explose_net(const Donnees_Explosion &donnees);

// Tells the planner, through the prompts, each message in turn.
void Annonce_Messages(const QList<Message_Explosion> &messages);

} // namespace requirements
