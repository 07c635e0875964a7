#pragma once
// Key-press filters of the date and number entry boxes. The key handler of a box passes
// the key code; the filter leaves it as it is when the character may go into the box,
// else sets it to 0 (the key is swallowed) after a beep. The result is the same code.
// Control codes always let through: 8 backspace, 7, 1, 6, 22 paste, 27 escape.

#include <QString>

class QEvent;
class QLineEdit;

namespace shell {

// Whether the event is a key press of Enter, on the main keyboard or on the keypad.
bool Est_Entree(const QEvent *event);

// Digits and "/".
short Filtre_Date(short &keyCode);

// What a number filter needs of the box that has the focus.
struct ChampSaisie {
    QString text;
    int caret = 0;           // start of the selection when there is one
    int selectionLength = 0;
};
ChampSaisie entryBoxOf(const QLineEdit &box);

// Digits and blank; "+" and "-" only at the start of the text (caret at 0 and the text
// empty, or selected, or not yet signed); one decimal separator when decimals are
// allowed, typed as "," or ".": the code becomes the system's separator, which the box
// is to receive instead. Enter (13) gives 0 without a beep.
short Filtre_Num(short &keyCode, const ChampSaisie &box, short decimals = 1);

} // namespace shell
