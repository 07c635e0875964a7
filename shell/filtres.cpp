/*
 * Decides, key by key, which characters may enter a date or number box. Each filter builds the set
 * of characters allowed at that moment and hands it to accept, which works on the caller's key
 * code by reference. Filtre_Num also weighs the box's text and caret, taken beforehand by
 * entryBoxOf, so that the filter itself needs no widget.
 */
#include "shell/filtres.h"

#include "platform/keycodes.h"
#include "platform/prompts.h"
#include "shell/valeurs.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace shell {

namespace {

const QString ControlKeys = QStringLiteral(u"\u0008\u0007\u0001\u0006\u0016\u001b");

short accept(short &keyCode, const QString &allowed)
{
    // The sign is tested before the cast, which would turn a negative code into an unrelated high
    // character.
    if (keyCode <= 0 || !allowed.contains(QChar(char16_t(keyCode)))) {
        ui::prompts().beep();
        keyCode = 0;
    }
    return keyCode;
}

} // namespace

bool Est_Entree(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

short Filtre_Date(short &keyCode)
{
    static const QString allowed = QStringLiteral("0123456789/") + ControlKeys;
    return accept(keyCode, allowed);
}

ChampSaisie entryBoxOf(const QLineEdit &box)
{
    // The cursor may stand at either end of a selection, so its start is used: typed text goes in
    // there.
    if (box.hasSelectedText())
        return {box.text(), box.selectionStart(), int(box.selectedText().size())};
    return {box.text(), box.cursorPosition(), 0};
}

short Filtre_Num(short &keyCode, const ChampSaisie &box, short decimals)
{
    if (keyCode == keys::Enter) {
        keyCode = 0;
        return 0;
    }
    const QChar separator = Virgule_Decimale() ? QLatin1Char(',') : QLatin1Char('.');
    // With "-5" and the caret at 0 a second sign is refused, but with "-5" selected it may be
    // typed over.
    const bool signs = box.caret == 0
        && (box.selectionLength != 0 || box.text.isEmpty()
            || (box.text.at(0) != QLatin1Char('+') && box.text.at(0) != QLatin1Char('-')));
    QString allowed = signs ? QStringLiteral("0123456789+- ") : QStringLiteral("0123456789 ");
    // Either separator is the decimal one, once: "0,5" and "0.5" are both a half on
    // every system, never a silent 5. The box receives the system's.
    const bool decimalKey = keyCode == ',' || keyCode == '.';
    if (decimals != 0 && !box.text.contains(QLatin1Char(',')) && !box.text.contains(QLatin1Char('.')))
        allowed += QStringLiteral(",.");
    allowed += ControlKeys;
    // With a comma system, "." typed after "12" comes back as 44; a refused one stays 0.
    if (accept(keyCode, allowed) != 0 && decimalKey)
        keyCode = short(separator.unicode());
    return keyCode;
}

} // namespace shell
