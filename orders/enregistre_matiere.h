#pragma once
// The save of an order's component lines: each line's change of issued quantity is issued
// from (or returned to) stock and its change of reserved quantity booked, then the line is
// written with what was booked. Every writer of component lines through the order window
// saves them here: the grid, the closings, the issue preparation.

#include "orders/bases_of.h"
#include "orders/ligne_matiere.h"
#include "stock/prises_lots.h"
#include "stock/sortie.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace orders {

// What the order window shows that the stock movements carry.
struct Ordre_Affiche {
    QString numOF;
    QDate cloture;      // the closing date shown; none: the movements are dated today
    QString imputation; // second reference of the movements
    QString site;       // the site chosen in the window's list; read only when the stock has sites
    bool soldee = false; // closed in full by this save: its lines keep no reservation, not
                         // even for what could not be issued
    // The order's row as read, when given: once another station changed or deleted it, no
    // line is written (the order's own write would be refused, and a line of a deleted
    // order would reserve for nothing).
    db::RowVersion ordreLu{};
};

enum class Etat_Ligne {
    Enregistree, // booked and written
    Refusee,     // left out with its message: nothing booked nor written for it
    Echec,       // the save failed as a whole: nothing booked nor written at all
};

struct Ligne_Enregistree {
    Ligne_Matiere ligne; // as written, adjusted to what was booked, with its id; else as given
    Etat_Ligne etat = Etat_Ligne::Echec;
    double sortieDemandee = 0; // the change of issued quantity asked (negative: a return)
    double sortieFaite = 0;    // what was issued of it: less when the stock was short or refused
};

struct Enregistrement {
    bool fait = false; // the unit of work was committed
    QList<Ligne_Enregistree> lignes; // one per line given, in the same order
};

// Books and writes the lines (all of the order on display), as one unit of work on the
// planning data base with the stock attached: the exits, returns, reservations and line
// writes of every line, all of them or none. Per line, against the line as stored:
// - the issued quantity's change goes through ST_OUTO; an issue on an article that may
//   not go below zero is cut to its physical stock; what is not issued (short stock, a
//   refusal of the stock, an article gone, a cancelled lot choice) is left on the line's
//   consumption and reservation instead: issued = old + issued now, consumed lowered by
//   the part not issued, reserved = max(part not issued + reserved, 0) (0 on an order
//   closed in full);
// - a return gives back at most what the line issued: one beyond it is refused with its
//   message, the line left as stored;
// - unless reservations are made by hand (Par_ReservManu), the reserved quantity's change
//   goes through ST_res0 (also when 0), the line reserving at the stock's decimals what
//   the article then holds for it; refused, the line keeps its stored reservation.
//   By hand, nothing is booked, but a line of an order closed in full gives back what it
//   reserved and is written with 0;
// A stored line (id given) cannot change its component or position, and a new line cannot
// take those of a stored one; a line whose quantities, or those its booking may give it,
// are beyond the stock's range (stock::Qte_Admise) is "Saisie incorrecte.": such a line
// is refused with its message. Lines and movements are written with decimal values
// (stock::Qte_Nette), whatever binary sums the caller gave. The lot choices of
// the issues are asked before the unit opens. An engine failure (a conflict with another
// station, a locked or read-only file...) rolls the unit back, is reported, and every line
// is returned Echec for the caller to keep it marked and save it again. Messages are shown
// once the unit has ended, in the order the lines gave them; a failure's message starts
// with enteteEchec when one is given. Each line is written under the order's number.
Enregistrement Enregistre_Lignes_Matiere(const Bases_OF &bases, const Ordre_Affiche &ordre,
                                         const QList<Ligne_Matiere> &lignes, const QString &enteteEchec = {});

// The two halves of the save, for a caller whose own unit of work holds the lines with
// other writes (a closing): the lot choices are asked before that unit opens, then the
// lines are booked and written inside it. The booking's messages are added to `messages`
// for the caller to show once its unit has ended; an engine failure throws db::Error.
// A caller that settles the choices of several issues before writing any of them keeps
// what they take in `prises`: each line is listed less what the issues before it took
// (its cut to the physical stock too), and its own choice is added.
// A batch whose earlier units enter an article (`entres`, codes case-folded) cannot list
// that article's lines before they are written: its issues are left to be listed inside
// the unit (dansUnite), where nothing may be asked. The caller makes sure first, by
// Choix_Apres_Entrees, that none of them would ask; should the stock have changed by then
// and the listing need the choice after all, the unit fails as on a change by another
// station.
struct Choix_Lots_Ligne {
    double quantite = 0; // the issue the lots were chosen for
    stock::Lignes_Choisies lignes;
    bool dansUnite = false; // listed inside the unit: no choice made
};
// By the line's place in the list.
using Choix_Lots_Lignes = QMap<int, Choix_Lots_Ligne>;
// A closing (`annulable`) is cancelled by a cancelled lot choice: nothing more is asked
// after it. Elsewhere such an issue books nothing and the other lines go on. A closing's
// stored lines are the ones it has just read: their stored issue is the one read (`lu`),
// which the closing's unit checks again before it writes. With `lectures`, the articles
// and the rows their lines are listed from are taken there when the batch read them already
// (its caller vouches for them: stock::Lectures_Stock::Valide). With `lecture`, the lines
// are read under the caller's read transaction, taken again there after a question, so
// that it still holds for the caller's reads after them.
Choix_Lots_Lignes Prepare_Lignes_Matiere(const Bases_OF &bases, const Ordre_Affiche &ordre,
                                         const QList<Ligne_Matiere> &lignes, stock::Prises_Lots *prises = nullptr,
                                         const QSet<QString> &entres = {}, bool annulable = false,
                                         stock::Lectures_Stock *lectures = nullptr,
                                         std::optional<db::ReadTransaction> *lecture = nullptr);
// The component whose lot choice the user cancelled; empty when none was.
QString Choix_Annule(const Choix_Lots_Lignes &choix, const QList<Ligne_Matiere> &lignes);
// Whether an issue of the lines on an article of `entres` could ask its lot choice once
// those entries are written (in doubt, yes): its order must then wait for them.
bool Choix_Apres_Entrees(const Bases_OF &bases, const Ordre_Affiche &ordre, const QList<Ligne_Matiere> &lignes,
                         const QSet<QString> &entres);
// Lines read inside the caller's unit, with only their quantities changed since
// (`luesDansUnite`), are booked from the stored values read (`lu`): nobody else can have
// changed them since, and their component and position are the stored ones.
QList<Ligne_Enregistree> Booke_Lignes_Matiere(const Bases_OF &bases, const Ordre_Affiche &ordre,
                                              const QList<Ligne_Matiere> &lignes, const Choix_Lots_Lignes &choix,
                                              QStringList &messages, bool luesDansUnite = false);

} // namespace orders
