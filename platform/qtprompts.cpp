#include "platform/qtprompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace ui {

namespace {

QString titleOr(const QString &title)
{
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton; // Enter: the first button
    QMessageBox::StandardButton escapeButton;  // Escape or closing the box
};

ButtonSet qtButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OkCancel:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel};
    case Buttons::YesNo:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No};
    case Buttons::YesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
                QMessageBox::Cancel};
    case Buttons::Ok:
        break;
    }
    return {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
}

Answer answerOf(QMessageBox::StandardButton clicked, QMessageBox::StandardButton escape)
{
    switch (clicked == QMessageBox::NoButton ? escape : clicked) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: break;
    }
    return Answer::Ok;
}

} // namespace

Answer QtPrompts::message(const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    const ButtonSet set = qtButtons(buttons);
    QMessageBox box(qtIcon(icon), titleOr(title), text, set.buttons, QApplication::activeWindow());
    box.setDefaultButton(set.defaultButton);
    box.setEscapeButton(set.escapeButton);
    box.exec();
    return answerOf(box.standardButton(box.clickedButton()), set.escapeButton);
}

std::optional<QString> QtPrompts::input(const QString &prompt, const QString &title,
                                        const QString &initial)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(QApplication::activeWindow(), titleOr(title), prompt,
                                                QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return typed;
}

void QtPrompts::beep()
{
    QApplication::beep();
}

} // namespace ui
