#pragma once
// The control builders of the windows, each taking the control's name, and the key
// handling of their text boxes: Enter moves on to the next field (a Tab keystroke is
// sent), and number boxes let only the characters of a number through (a refused key
// beeps and is swallowed).

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace forms {

// A list of several columns under a typed field: the first column is the value chosen,
// the others help to choose it; a text not in the list is taken as typed. The list opens
// at least this wide. Remplit_Liste_Colonnes replaces its rows, nothing chosen.
QComboBox *Liste_Colonnes(QWidget *parent, const QString &nom, const QStringList &titres, int largeurListe);
void Remplit_Liste_Colonnes(QComboBox *liste, const QList<QStringList> &lignes);

// A push button named for the window's code; never the default button, so that Enter
// stays with the fields. A tag (a rights key) is kept for the rights check.
QPushButton *Bouton(QWidget *parent, const QString &nom, const QString &texte, const QString &tag = {});

// The three print buttons of a printing window, added to the row: a button's index is the
// print mode it starts (0 "Aperçu", 1 "Impression par défaut", 2 "Impression avec
// choix", its tag), which a click hands to imprimer when one is given.
QList<QPushButton *> Boutons_Imprimer(QWidget *parent, QBoxLayout *ligne,
                                      const std::function<void(short)> &imprimer = {});

// The macro button of a record window in its box, both named and hidden: the macro
// player that a click would start is not part of this program yet.
void Boutons_Macro(QWidget *parent, QWidget *&boite, QToolButton *&bouton);

// A text box; a length limits its text to that many characters, a width (in pixels)
// fixes its width. 0 leaves either free.
QLineEdit *Champ(QWidget *parent, const QString &nom, int longueur = 0, int largeur = 0);

// A label; an empty name leaves it unnamed.
QLabel *Etiquette(QWidget *parent, const QString &nom, const QString &texte);

// A frame with a caption whose controls are laid out one under the other; an empty name
// leaves it unnamed.
QGroupBox *Cadre(QWidget *parent, const QString &nom, const QString &legende);

// A check box captioned and tagged with its legend, laid out in its parent when the
// parent has a layout.
QCheckBox *Case_A_Cocher(QWidget *parent, const QString &nom, const QString &legende);

// A date box tagged with its help text: Enter moves on to the next field, F4 opens the
// date picker.
QLineEdit *Champ_Date(QWidget *parent, const QString &nom, const QString &tag);

// A control that a builder of several controls makes: where it goes, its name and tag.
template <typename W>
struct Controle {
    W *&cible;
    QString nom;
    QString tag = {};
};

// A row that adds a date: a frame captioned with the title, holding the label, a date
// box, its picker button ("...") and the add button ("Ajouter").
QGroupBox *Ligne_Ajout(QWidget *parent, const QString &titre, const QString &libelle, Controle<QLineEdit> date,
                       Controle<QPushButton> calendrier, Controle<QPushButton> ajouter);

// A focus lost to another window (the composition window) or to a popup (a message box)
// is no move within the window.
bool Depart_Interne(QEvent *focusOut);

// Enter sends "{TAB}" and is swallowed; other keys are free.
void Champ_Entree_Tab(QLineEdit *champ);
// Every key passes through the number filter with decimals allowed, so "," and "." both
// type the system's decimal separator; Enter is swallowed, and sends "{TAB}" when
// entreeTab is true.
void Champ_Nombre(QLineEdit *champ, bool entreeTab);

} // namespace forms
