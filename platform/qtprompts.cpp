#include "platform/qtprompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>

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

// The program speaks French whatever Qt translations are installed, so the standard
// buttons get their texts here.
QString buttonText(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Cancel: return QStringLiteral("Annuler");
    case QMessageBox::Yes: return QStringLiteral("Oui");
    case QMessageBox::No: return QStringLiteral("Non");
    default: break;
    }
    return QStringLiteral("OK");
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

// Gives the activation back to the window that had it when a box closes: where no window
// manager does it, the keys (F10 first) would otherwise reach no window until a click.
class ActivationKept {
public:
    ActivationKept() : m_window(QApplication::activeWindow()) {}
    ~ActivationKept()
    {
        if (m_window && m_window->isVisible() && !m_window->isActiveWindow())
            m_window->activateWindow();
    }
    QWidget *window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
};

// A box asked during long work (the busy pointer on) shows the ordinary pointer while it
// waits for the user; the busy one comes back with the work.
class PointerForTheUser {
public:
    PointerForTheUser() : m_busy(QGuiApplication::overrideCursor() != nullptr)
    {
        if (m_busy)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~PointerForTheUser()
    {
        if (m_busy)
            QGuiApplication::restoreOverrideCursor();
    }
    PointerForTheUser(const PointerForTheUser &) = delete;
    PointerForTheUser &operator=(const PointerForTheUser &) = delete;

private:
    bool m_busy;
};

// The width a box keeps for its caption in the title bar: a short message makes a narrow
// box, whose title bar would otherwise cut the caption down to its ends ("V…O"). The
// caption's own width, drawn bold and a little larger by most title bars, and room for the
// bar's icon and buttons.
int titleRoom(const QString &title, const QFont &font)
{
    QFont caption = font;
    caption.setBold(true);
    caption.setPointSizeF(caption.pointSizeF() > 0 ? caption.pointSizeF() * 1.2 : 12);
    return QFontMetrics(caption).horizontalAdvance(title) + 140;
}

} // namespace

Answer QtPrompts::showMessage(const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    const ButtonSet set = qtButtons(buttons);
    const ActivationKept owner;
    const PointerForTheUser pointer;
    // Many messages break their lines with "\r\n" (the structure update's report, texts of
    // the translation table) or a lone "\r"; a Qt box breaks a line only at "\n".
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QMessageBox box(qtIcon(icon), titleOr(title), shown, set.buttons, owner.window());
    for (QAbstractButton *b : box.buttons())
        b->setText(buttonText(box.standardButton(b)));
    box.setDefaultButton(set.defaultButton);
    box.setEscapeButton(set.escapeButton);
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(titleRoom(box.windowTitle(), box.font()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    return answerOf(box.standardButton(box.clickedButton()), set.escapeButton);
}

std::optional<QString> QtPrompts::showInput(const QString &prompt, const QString &title, const QString &initial)
{
    const ActivationKept owner;
    const PointerForTheUser pointer;
    QInputDialog box(owner.window());
    box.setWindowTitle(titleOr(title));
    box.setLabelText(prompt);
    box.setTextValue(initial);
    box.setOkButtonText(buttonText(QMessageBox::Ok));
    box.setCancelButtonText(buttonText(QMessageBox::Cancel));
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

void QtPrompts::beep()
{
    QApplication::beep();
}

} // namespace ui

namespace {

ui::Prompts &qtPrompts()
{
    static ui::QtPrompts qt;
    return qt;
}

// Linked with the widgets, the questions of a program that runs a QApplication show in
// windows.
[[maybe_unused]] const bool windowPromptsGiven = (ui::setWindowPrompts(qtPrompts), true);

} // namespace
