#pragma once
// Keystroke macros: the rows of TMACRO (the planning data base holds this program's),
// each a name, the window it is offered in ("*": every window) and a key text of at most
// 255 characters in the key notation of platform/keystrokes.h. The marker "[ImpEcran]"
// in a key text prints the active window at that point instead of sending keys.

#include "platform/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace tools {

inline constexpr int Longueur_Macro = 255;
inline const QString Marque_ImpEcran = QStringLiteral("[ImpEcran]");

struct Macro {
    qint64 id = 0; // the row's number in TMACRO; 0: not stored yet
    QString nom;
    QString form;
    QString detail;
    bool operator==(const Macro &) const = default;
};

// Every macro, in the order the data base returns them. Throws db::Error.
QList<Macro> Lit_Macros(const db::Database &base);
// The macros offered in a window: its own and those for every window ("*").
QList<Macro> Macros_Valides(const db::Database &base, const QString &fenetre);

// Why a macro cannot be stored as it is; empty when it can: a name is required and no
// other macro may bear it (letter case aside).
QString Refus_Macro(const db::Database &base, const Macro &macro);
// Stores the macro (a new row when its id is 0) with "*" for an empty window name and
// returns its id. Throws db::Error.
qint64 Enregistre_Macro(const db::Database &base, const Macro &macro);
// Throws db::Error.
void Supprime_Macro(const db::Database &base, qint64 id);

// The pieces of a key text between the markers, in order: n markers give n + 1 pieces,
// a print following every piece but the last. The marker is matched with its case.
QStringList Decoupe_Macro(const QString &detail);

// The first key name of a key text that the notation does not know ("{XYZ}"), or the
// whole text when its notation is wrong otherwise; empty when every piece can be sent.
QString Touche_Inconnue(const QString &detail);

// The text with the notation inserted at the caret position, and the caret after it;
// nothing when the result would exceed the 255 characters of a key text.
std::optional<std::pair<QString, int>> Insere_Notation(const QString &texte, int curseur, const QString &notation);

// Plays a key text: each piece is sent to the active window, the keys delivered before
// the window printed at the marker that follows it. An unknown key name stops the macro
// before anything is sent, with a message naming it. The print defaults to
// Imprime_Fenetre_Active.
using Impression_Fenetre = std::function<void()>;
void Joue_Macro(const QString &detail, const Impression_Fenetre &imprime = {});

// The macro button of a window: nothing without a valid macro, the one macro played at
// once, the chooser FSELMACRO when several apply. The macros are those of base, the
// planning data base.
void Lance_Macro(const db::Database &base, QWidget *fenetre);

} // namespace tools
