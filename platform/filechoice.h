#pragma once
// The choice of a file to write (a PDF file in place of a printer, an export): the save
// dialog, which asks before replacing a file, or a test's answer. Like the other prompts
// it follows the prompts in use: with scripted or console prompts no dialog shows and the
// proposed name is taken, as Enter in the dialog would.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

// The full path chosen, or nothing when the user cancelled. proposed: a full path or a
// name in the current folder; filter: "Fichiers PDF (*.pdf)".
std::optional<QString> chooseSaveFile(const QString &title, const QString &proposed, const QString &filter,
                                      QWidget *parent = nullptr);

// Answers in place of the dialog (tests); an empty function brings the dialog back.
using SaveFileChooser =
    std::function<std::optional<QString>(const QString &title, const QString &proposed, const QString &filter)>;
void setSaveFileChooser(SaveFileChooser chooser);

} // namespace ui
