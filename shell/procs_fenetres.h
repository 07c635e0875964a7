#pragma once
// Small procedures that the windows call from their event handlers: preparing a window on
// load, telling whether it holds unsaved input, releasing its bound lists, selecting the
// text of a field that gets the focus, keeping the user on the record tab, starting the
// document-links program, dragging a frame by its corner.
//
// Controls carry, as dynamic properties, what the bindings of the windows set:
//   "DatabaseName" on a record source: the data base file it reads;
//   "DataField"    on a bound field: the field's name (empty: unbound);
//   "DataChanged"  on a bound field: the user changed the value shown from the record;
//   "ChangeMade"   on a grid: it holds unsaved edits;
//   "RowSource"    on a bound list: the query that fills it.

#include <QPoint>
#include <QtCore/qnamespace.h>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace db {
class TableCursor;
}

namespace shell {

// Points every record source of the window at the data base file, then translates it.
void Init_Form(QWidget *fenetre, const QString &fichier);

// Makes a field a bound one: it carries its field name and sets its changed flag when the
// user edits it (not when the program fills it).
void Lier_Champ(QWidget *champ, const QString &dataField);
// Clears the changed flags of the window's bound fields, after a save or a reload.
void Saisie_Enregistree(QWidget *fenetre);

// Whether the window holds unsaved input: a bound field changed by the user, or a grid
// with unsaved edits.
bool Saisie_Modifiee(QWidget *fenetre);

// Empties the list source of every bound list of the window.
void Libere_Listes(QWidget *fenetre);

// Selects the whole text of the text box that has the focus, so that typing replaces it.
void Selection_Texte();

// F12 of the windows: maximised, or back to the normal size.
void Bascule_Agrandi(QWidget *fenetre);

// Called when the tab control SST_Onglet gets the focus: leaving the record tab (1) for
// the list tab (0) is refused while a record is being added or the window holds unsaved
// input: beep, back to tab 1 and "Enregistrez ou Annulez d'abord votre saisie.".
// Returns the tab to keep; onglet is set to 1 when leaving is refused.
short Controle_Onglet(QWidget *fenetre, bool ajoutEnCours, short &onglet);
short Controle_Onglet(QWidget *fenetre, const db::TableCursor &curseur, short &onglet);

// Hook of the windows' activation handlers; nothing to do.
inline void Activation_Form(QWidget *, const QString &) {}

// The document-links program, found in the parent folder of the program's folder, and its
// command line for one record. Nothing when the program or its data base MERVOLAT.MDB in
// the stock folder is missing.
struct CommandeLiensDoc {
    QString programme;
    QStringList arguments; // one argument: stock folder, identifier 1, identifier 2 joined by ","
};
std::optional<CommandeLiensDoc> Commande_LiensDoc(const QString &dossierProgramme, const QString &cheminStock,
                                                  const QString &id1, const QString &id2);
// Starts the document-links program on a record, with the stock folder cheminStock,
// without waiting for it; shows
// "Cette fonction nécessite le module de gestion des liens documentaire (contacter
// QUENTARIS)" when it is not installed. Returns whether it was started.
bool Lance_LiensDoc(const QString &cheminStock, const QString &id1, const QString &id2);

// Frame drag by the frame's top-left corner (a 300 x 300 twips square). pos is the pointer
// within the frame, in pixels.
void Cadre_MouseDown(QWidget *cadre, Qt::MouseButton bouton, const QPoint &pos);
void Cadre_MouseMove(QWidget *cadre, Qt::MouseButtons boutons, const QPoint &pos);

} // namespace shell
