#pragma once
// Key handling of the text boxes of the technical-data windows: Enter moves on to the
// next field (a Tab keystroke is sent), and number boxes let only the characters of a
// number through (a refused key beeps and is swallowed).

class QLineEdit;

namespace techdata {

// Enter sends "{TAB}" and is swallowed; other keys are free.
void Champ_Entree_Tab(QLineEdit *champ);
// Every key passes through the number filter with decimals allowed; Enter is swallowed,
// and sends "{TAB}" when entreeTab is true.
void Champ_Nombre(QLineEdit *champ, bool entreeTab);

} // namespace techdata
