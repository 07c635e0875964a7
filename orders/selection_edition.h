#pragma once
// What the edition of orders in series reads and writes of TOFA: the selection of the
// orders to print (order numbers, planned start, article or article range, destination
// section, in one of four sorts), the texts of its fields as their handlers leave them,
// and the mark of the orders printed.

#include "platform/database.h"

#include <QList>
#include <QString>

namespace orders {

// The sorts of the selection, by the option chosen.
enum class Classement_Edition { NumeroOF = 0, DebutFab = 1, Article = 2, PosteDestinataire = 3 };

// The fields of the window as they stand; an empty text is no criterion. The dates are
// texts the window has checked: one that is not a date counts as not given. The article
// range is read only when codArt is empty.
struct Criteres_Edition_OF {
    QString ofDebut, ofFin;
    QString codArt;
    QString artDebut, artFin;
    QString poste;
    QString dateDebut, dateFin;
    Classement_Edition classement = Classement_Edition::NumeroOF;
};

// The selection statement with the typed texts as bound values; the dates, which the
// program writes, stand in it as #m/d/yyyy# (#mm/dd/yyyy# for a single day).
struct Requete_Edition_OF {
    QString sql;
    db::Values valeurs;
};
Requete_Edition_OF Selection_Edition_OF(const Criteres_Edition_OF &criteres);

// An order number as its field leaves it: the last six characters of six zeros followed by
// the trimmed text; an empty text stays empty.
QString Numero_OF_Saisi(const QString &texte);
// The last bound of an article range as its fields leave it: when both bounds are the same
// text, that text followed by "z" up to 20 characters, so that the range takes every code
// that begins with it; otherwise the last bound as typed.
QString Fin_Plage_Articles(const QString &debut, const QString &fin);

// One order of the selection.
struct OF_Selectionne {
    QString numOF;
    QString codArt;
    bool edite = false;
};
// Throws db::Error.
QList<OF_Selectionne> Lit_Selection_Edition(const db::Database &plan, const Requete_Edition_OF &requete);

// Marks printed every order whose number the work table (named as a statement on the
// planning connection reaches it) holds: one statement. Returns the orders marked. Throws
// db::Error.
int Marque_OF_Edites(const db::Database &plan, const QString &tableTravail);

} // namespace orders
