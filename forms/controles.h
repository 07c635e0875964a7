#pragma once
// The control builders of the windows, each taking the control's name, and the key
// handling of their text boxes: Enter moves on to the next field (a Tab keystroke is
// sent), and number boxes let only the characters of a number through (a refused key
// beeps and is swallowed).

#include <QString>

class QEvent;
class QLineEdit;
class QPushButton;
class QWidget;

namespace forms {

// A push button named for the window's code; never the default button, so that Enter
// stays with the fields. A tag (a rights key) is kept for the rights check.
QPushButton *Bouton(QWidget *parent, const QString &nom, const QString &texte, const QString &tag = {});

// A focus lost to another window (the composition window) or to a popup (a message box)
// is no move within the window.
bool Depart_Interne(QEvent *focusOut);

// Enter sends "{TAB}" and is swallowed; other keys are free.
void Champ_Entree_Tab(QLineEdit *champ);
// Every key passes through the number filter with decimals allowed; Enter is swallowed,
// and sends "{TAB}" when entreeTab is true.
void Champ_Nombre(QLineEdit *champ, bool entreeTab);

} // namespace forms
