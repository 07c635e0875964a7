/*
 * Stores keystroke macros in TMACRO and plays them into the active window. Lance_Macro is the path
 * from a window's button: it reads the macros valid for that window, lets the user choose when
 * there are several, and hands the key text to Joue_Macro. Joue_Macro checks the whole text with
 * Touche_Inconnue, then sends it piece by piece as cut by Decoupe_Macro, printing between the
 * pieces. Refus_Macro and Enregistre_Macro are separate steps: saving does not check the name
 * itself, so a caller asks for the refusal first.
 */
#include "tools/macros.h"

#include "platform/keystrokes.h"
#include "platform/prompts.h"
#include "platform/sqlspelling.h"
#include "shell/traduction.h"
#include "tools/fselmacro.h"
#include "tools/impression_fenetre.h"

#include <QApplication>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

namespace tools {

using shell::TRAD;

namespace {

// The order of these columns is a contract with Macros_Lues, which reads them by position: 0 the
// row id, 1 the name, 2 the window, 3 the key text.
const QString Champs_Macro = db::sql::rowId() + QStringLiteral(", TMACRO_NomMacro, TMACRO_Form, TMACRO_Detail");

QList<Macro> Macros_Lues(db::Query q)
{
    QList<Macro> macros;
    while (q.next())
        macros << Macro{q.value(0).toLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    return macros;
}

// Runs the event loop until the keys queued so far have reached their widgets: the keys
// go out in the order they were queued, so a marker queued after them comes last.
void Livre_Touches_En_Attente()
{
    // Without an application object no event would ever set the flag, and the loop below would not
    // end.
    if (!qApp)
        return;
    bool livre = false;
    // The flag can be captured by reference because the function does not return before the timer
    // has set it.
    QTimer::singleShot(0, qApp, [&livre] { livre = true; });
    while (!livre)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

QList<Macro> Lit_Macros(const db::Database &base)
{
    return Macros_Lues(base.query(QStringLiteral("SELECT %1 FROM TMACRO").arg(Champs_Macro)));
}

QList<Macro> Macros_Valides(const db::Database &base, const QString &fenetre)
{
    return Macros_Lues(base.query(
        QStringLiteral("SELECT %1 FROM TMACRO WHERE TMACRO_Form = ? OR TMACRO_Form = '*'").arg(Champs_Macro),
        {fenetre}));
}

QString Refus_Macro(const db::Database &base, const Macro &macro)
{
    if (macro.nom.trimmed().isEmpty())
        return TRAD(QStringLiteral("Donnez un nom à la macro."));
    // The macro's own row is left out by its id, so a stored macro can be saved again under its
    // present name. A new macro has id 0 and is compared with the stored ones.
    const db::Value autre = base.scalar(
        QStringLiteral("SELECT count(*) FROM TMACRO WHERE TMACRO_NomMacro = %1 AND %2 <> ?")
            .arg(db::sql::ignoringCase(QStringLiteral("?")), db::sql::rowId()),
        {macro.nom, macro.id});
    if (autre.toLong() > 0)
        return TRAD(QStringLiteral("Une autre macro porte déjà ce nom."));
    return {};
}

qint64 Enregistre_Macro(const db::Database &base, const Macro &macro)
{
    const QString form = macro.form.trimmed().isEmpty() ? QStringLiteral("*") : macro.form;
    db::Transaction t(base);
    qint64 id = macro.id;
    if (id == 0) {
        base.execute(QStringLiteral("INSERT INTO TMACRO (TMACRO_NomMacro, TMACRO_Form, TMACRO_Detail) VALUES (?, ?, ?)"),
                     {macro.nom, form, macro.detail});
        // The id is read directly after the INSERT, before another statement can run in between.
        id = db::sql::lastInsertedRow(base);
    } else {
        base.execute(QStringLiteral("UPDATE TMACRO SET TMACRO_NomMacro = ?, TMACRO_Form = ?, TMACRO_Detail = ? "
                                    "WHERE %1 = ?")
                         .arg(db::sql::rowId()),
                     {macro.nom, form, macro.detail, id});
    }
    t.commit();
    return id;
}

void Supprime_Macro(const db::Database &base, qint64 id)
{
    db::Transaction t(base);
    base.execute(QStringLiteral("DELETE FROM TMACRO WHERE %1 = ?").arg(db::sql::rowId()), {id});
    t.commit();
}

QStringList Decoupe_Macro(const QString &detail)
{
    // Empty pieces must be kept, since Joue_Macro prints once between two neighbours: two markers
    // in a row give three empty pieces and therefore two prints.
    return detail.split(Marque_ImpEcran, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString Touche_Inconnue(const QString &detail)
{
    for (const QString &morceau : Decoupe_Macro(detail)) {
        if (keys::parseKeys(morceau))
            continue;
        // The parser has refused the piece as a whole, so its braced names are now tried one at a
        // time to find the one to show the user.
        static const QRegularExpression nom(QStringLiteral("\\{[^{}]+\\}"));
        for (auto it = nom.globalMatch(morceau); it.hasNext();) {
            const QString touche = it.next().captured();
            if (!keys::parseKeys(touche))
                return touche;
        }
        // Every braced name passed on its own, so the mistake lies elsewhere in the notation and
        // the whole piece is returned.
        return morceau;
    }
    return {};
}

std::optional<std::pair<QString, int>> Insere_Notation(const QString &texte, int curseur, const QString &notation)
{
    // The limit itself is allowed: 250 characters plus "{TAB}" make 255 and pass, 251 plus "{TAB}"
    // are refused.
    if (texte.size() + notation.size() > Longueur_Macro)
        return std::nullopt;
    // A caret outside the text is brought back to its nearest end. With the caret at 3, "{TAB}"
    // goes in after the third character and the caret returned is 8.
    const int position = std::clamp(curseur, 0, int(texte.size()));
    return std::pair{texte.left(position) + notation + texte.mid(position), position + int(notation.size())};
}

void Joue_Macro(const QString &detail, const Impression_Fenetre &imprime)
{
    // The full text is checked before the first key goes out; otherwise a bad name in a later
    // piece would stop the macro halfway, with the earlier keys already acted on.
    const QString inconnue = Touche_Inconnue(detail);
    if (!inconnue.isEmpty()) {
        ui::msg(TRAD(QStringLiteral("Touche inconnue dans la macro : ")) + inconnue, ui::Icon::Warning);
        return;
    }
    const QStringList morceaux = Decoupe_Macro(detail);
    for (qsizetype i = 0; i < morceaux.size(); ++i) {
        if (!morceaux.at(i).isEmpty())
            keys::sendKeys(morceaux.at(i));
        if (i + 1 == morceaux.size())
            break;
        // Without this wait the print could show the window as it was before the keys of this
        // piece took effect.
        Livre_Touches_En_Attente();
        if (imprime)
            imprime();
        else
            Imprime_Fenetre_Active();
    }
}

void Lance_Macro(const db::Database &base, QWidget *fenetre)
{
    QList<Macro> macros;
    try {
        // Without a window the name is empty. Enregistre_Macro replaces a blank window name with
        // "*", so the macros it stored for every window are still found.
        macros = Macros_Valides(base, fenetre ? fenetre->objectName() : QString());
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
        return;
    }
    if (macros.isEmpty())
        return;
    if (macros.size() == 1) {
        Joue_Macro(macros.first().detail);
        return;
    }
    // The text is copied out of the chooser, whose block ends before the window is activated and
    // the keys are sent.
    QString detail;
    {
        FSELMACRO choix(macros, fenetre);
        if (choix.exec() != QDialog::Accepted)
            return;
        detail = choix.Macro_Choisie();
    }
    // The keys go to the window that was active before the chooser, once it is again.
    if (fenetre) {
        fenetre->activateWindow();
        // Activation reaches the window through events, so they are processed before the first
        // key.
        QCoreApplication::processEvents();
    }
    Joue_Macro(detail);
}

} // namespace tools
