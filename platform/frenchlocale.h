#pragma once
// The program speaks French whatever the machine's locale: dates dd/mm/yyyy, the decimal
// comma shown (no thousands separator, as the program always wrote numbers), French day
// and month names in the date picker, and Qt's own dialogs (files, printers, progress)
// in French when Qt's French translations are installed.

class QCoreApplication;

namespace ui {

// Called once at start, right after the application object is made. True when Qt's
// French translations were found and installed.
bool installFrench(QCoreApplication &app);

} // namespace ui
