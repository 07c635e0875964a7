/*
 * Makes the proposed name a full path, then takes the answer from the replacement function if one
 * is set, else from the proposal itself or the save dialog.
 */
#include "platform/filechoice.h"

#include "platform/prompts.h"
#include "platform/scriptedprompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace ui {

namespace {

SaveFileChooser &chooser()
{
    static SaveFileChooser answer;
    return answer;
}

} // namespace

void setSaveFileChooser(SaveFileChooser answer)
{
    chooser() = std::move(answer);
}

std::optional<QString> chooseSaveFile(const QString &title, const QString &proposed, const QString &filter,
                                      QWidget *parent)
{
    // An absolute proposal keeps its folder; a bare name gets the current one.
    const QString path = QDir::current().absoluteFilePath(proposed);
    if (chooser())
        return chooser()(title, path, filter);
    // Scripted answers, or a run without windows: no dialog could be answered.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || dynamic_cast<ScriptedPrompts *>(&prompts()))
        return path;
    const QString chosen = QFileDialog::getSaveFileName(parent ? parent : QApplication::activeWindow(), title, path, filter);
    // The dialog gives an empty string on cancel, told to callers as no value.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

} // namespace ui
