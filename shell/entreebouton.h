#pragma once
// Enter on a push button that has the focus presses it, in every window. The windows'
// buttons are never default buttons, so that Enter stays with the fields (several turn
// it into Tab); Qt then leaves Enter on a focused button unused, where users expect it
// to press the button as Space does.

namespace shell {

// Installs the application-wide filter once; call after the QApplication exists.
void Installer_Entree_Boutons();

} // namespace shell
