#pragma once
// Small builders and tests shared by the technical-data windows.

#include <QString>

class QEvent;
class QPushButton;
class QWidget;

namespace techdata {

// A push button named for the window's code; never the default button, so that Enter
// stays with the fields. A tag (a rights key) is kept for the rights check.
QPushButton *Bouton(QWidget *parent, const QString &nom, const QString &texte, const QString &tag = {});

// A focus lost to another window (the composition window) or to a popup (a message box)
// is no move within the window.
bool Depart_Interne(QEvent *focusOut);

} // namespace techdata
