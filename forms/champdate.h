#pragma once
// The windows' date fields, read when the user leaves them: an empty field (or blanks) is
// accepted (unless the window refuses blanks), a date is written back in the form dd/mm/yyyy, and any other text is refused
// with the window's own words, the focus put back. While the date picker is open the
// refusal stays silent: the picked date will replace the text.

#include "platform/prompts.h"

#include <QString>

class QLineEdit;

namespace forms {

// How a window refuses a text that holds no date.
struct Regle_Date {
    QString message;              // the window's words, already translated
    ui::Icon icone = ui::Icon::None;
    bool bip = false;             // a beep before the words
    bool focusAvant = false;      // the focus goes back before the words are shown, not after
    bool vider = false;           // the text is cleared after the words
    bool sousCalendrier = false;  // what the reading answers while the picker is open
    bool refuseBlancs = false;    // a text of blanks only is no date, not an empty field
};

// True when the field is left empty or holding a date (then written back dd/mm/yyyy).
bool Date_Quittee(QLineEdit *champ, const Regle_Date &regle);

} // namespace forms
