/*
 * Writes the typed value of the selection window as a fragment of a condition. Piece_Selection
 * chooses a builder by cell type, and the builder returns either a piece or the reason for
 * refusing one, so the caller looks at the issue before passing the text to Joint_Condition.
 * Pieces start with a blank, which the joining relies on.
 */
#include "tools/selection.h"

#include "platform/gridformat.h"
#include "platform/runerror.h"
#include "shell/valeurs.h"

namespace tools {

namespace {

QString litteral(const QString &texte)
{
    return u'\'' + shell::Quote_SQL(texte) + u'\'';
}

QString signe(int op)
{
    // "Commençant par" has no meaning of its own outside edit columns and falls back to equality.
    // "Contient" has no sign here: callers deal with it first.
    switch (op) {
    case operateur::CommencantPar:
    case operateur::EgalA:
        return QStringLiteral("=");
    case operateur::DifferentDe:
        return QStringLiteral("<>");
    case operateur::SuperieurA:
        return QStringLiteral(">");
    case operateur::InferieurA:
        return QStringLiteral("<");
    }
    return {};
}

PieceSelection piece(const QString &texte)
{
    return {PieceSelection::Issue::Piece, texte, {}};
}

PieceSelection issue(PieceSelection::Issue i)
{
    return {i, {}, {}};
}

PieceSelection pieceDate(const QString &f, int op, const QString &t)
{
    if (op == operateur::Contient)
        return issue(PieceSelection::Issue::ModeImpossible);
    // Tested before the date is parsed, as these words would be refused there.
    const QString mot = t.trimmed().toUpper();
    if (mot == QLatin1String("NULL") || mot == QLatin1String("VIDE")) {
        if (op == operateur::EgalA || op == operateur::CommencantPar)
            return piece(u' ' + f + QStringLiteral(" Is Null "));
        if (op == operateur::DifferentDe)
            return piece(u' ' + f + QStringLiteral(" Is Not Null "));
        return issue(PieceSelection::Issue::DateAttendue);
    }
    const QDate jour = grid::parseDate(t);
    if (!jour.isValid())
        return issue(PieceSelection::Issue::DateAttendue);
    // The literal puts the month first whatever was typed: 31/12/2024 with "Supérieur à" on F
    // gives " F> #12/31/2024# ".
    return piece(u' ' + f + signe(op) + QStringLiteral(" #") + jour.toString(QStringLiteral("MM/dd/yyyy"))
                 + QStringLiteral("# "));
}

PieceSelection pieceCase(const QString &f, int op, const QString &t)
{
    if (op == operateur::Contient)
        return {PieceSelection::Issue::ModeImpossible, {}, t};
    PieceSelection p = issue(PieceSelection::Issue::Rien);
    const QString mot = t.toUpper();
    if (mot == QLatin1String("TRUE") || mot == QLatin1String("VRAI") || mot == QLatin1String("OUI"))
        p = piece(u' ' + f);
    else if (mot == QLatin1String("FALSE") || mot == QLatin1String("FAUX") || mot == QLatin1String("NON"))
        p = piece(QStringLiteral(" not ") + f);
    // Set for an unknown word too, so the value box shows capitals even when there is nothing to
    // join.
    p.valeur = mot;
    return p;
}

PieceSelection pieceNombre(const QString &f, int op, const QString &t)
{
    if (op == operateur::Contient)
        return issue(PieceSelection::Issue::ModeImpossible);
    // "nan" and "inf" read as numbers but are none: refused as "1e999" is.
    QString nombre;
    // Both reading the value and writing it can throw, so both sit in the try. "12,5" with "Egal
    // à" on F gives " F=12.5 ".
    try {
        nombre = shell::Nombre_SQL(shell::Val_Num(t));
    } catch (const rt::Error &) {
        return issue(PieceSelection::Issue::NombreAttendu);
    }
    return piece(u' ' + f + signe(op) + nombre + u' ');
}

} // namespace

QStringList Textes_Operateurs()
{
    return {QStringLiteral("Commençant par "), QStringLiteral("Egal à"), QStringLiteral("Différent de"),
            QStringLiteral("Supérieur à"), QStringLiteral("Inférieur à"), QStringLiteral("Contient")};
}

PieceSelection Piece_Selection(const QString &champ, short typeCellule, int op, const QString &valeur)
{
    PieceSelection p;
    switch (grid::CellType(typeCellule)) {
    case grid::CellType::Date:
        p = pieceDate(champ, op, valeur);
        break;
    case grid::CellType::CheckBox:
        // Returns at once because pieceCase sets the value itself; the assignment after the switch
        // would put back the text as typed.
        return pieceCase(champ, op, valeur);
    case grid::CellType::Float:
    case grid::CellType::Integer:
    case grid::CellType::Number:
        p = pieceNombre(champ, op, valeur);
        break;
    default:
        if (op == operateur::Contient)
            p = piece(QStringLiteral(" InStr(1, ") + champ + QStringLiteral(", ") + litteral(valeur)
                      + QStringLiteral(") <> 0 "));
        else if (op == operateur::CommencantPar && typeCellule == short(grid::CellType::Edit))
            p = piece(QStringLiteral(" left(") + champ + u',' + QString::number(valeur.size())
                      + QStringLiteral(") = ") + litteral(valeur) + u' ');
        else
            p = piece(u' ' + champ + signe(op) + u' ' + litteral(valeur) + u' ');
        break;
    }
    p.valeur = valeur;
    return p;
}

QString Joint_Condition(const QString &condition, const QString &piece)
{
    QString jointe = condition;
    if (!jointe.isEmpty())
        jointe = jointe.trimmed() + QStringLiteral(" and ");
    // Trimming also drops the blank after "and", which the piece's leading blank replaces: "A=1"
    // and " F=2 " give "A=1 and F=2 ".
    return jointe.trimmed() + piece;
}

QString Condition_Restauree(const QString &tag)
{
    return tag == QLatin1String("***") ? QString() : tag;
}

} // namespace tools
