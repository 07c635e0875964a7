#pragma once
// The translation of a window's texts (shell/traduction.h translates one text).

class QWidget;

namespace shell {

// Translates a loaded window once, when a language is in force: its caption, the texts
// of its controls (labels, buttons, option buttons, check boxes, combo boxes, text
// boxes, frames, menu entries, tab controls, grids), and gives every control the font
// configured with the language (the character set has no meaning for Qt's Unicode fonts).
void Trad_Form(QWidget *window);

} // namespace shell
