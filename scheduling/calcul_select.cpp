/*
 * Turns the typed selection fields into a WHERE clause with bound values, and narrows such a
 * clause to one job. Calcul_Select has the conditions collected in a fixed order, or gets the
 * reason for the first unreadable field, then joins their texts. Texts and values are appended in
 * the same loop, which keeps each "?" matched to its value. Clause_Affaire works on a finished
 * clause and relies on the way it begins.
 */
#include "scheduling/calcul_select.h"

#include "platform/gridformat.h"
#include "platform/sqlspelling.h"

#include <QList>

namespace scheduling {
namespace {

const QString Prefixe_Calcul_Select = QStringLiteral("Proc. Calcul_Select : ");

// One condition: its statement with "?" and the value.
struct ConditionClause {
    QString sql;
    db::Value valeur;
};

bool selectRempli(const QString &texte) { return !texte.trimmed().isEmpty(); }

// A level as the numeric key filter lets it be typed: digits, blanks, a sign, either
// decimal separator.
std::optional<double> niveauLu(const QString &texte)
{
    // "1 200,5" becomes "1200.5" and is read as 1200.5; "1,200.5" becomes "1.200.5", which has two
    // separators and is refused.
    QString s = texte;
    s.remove(QLatin1Char(' '));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// The conditionsSelect in their order, or the reason why they cannot be made.
struct ConditionsSelect {
    QList<ConditionClause> liste;
    QString erreur;
};

ConditionsSelect conditionsSelect(const Selection_Plan &s)
{
    ConditionsSelect c;
    if (s.mode == Mode_Selection::Aucun)
        return c; // no condition is read without a start
    if (selectRempli(s.articleDe) || selectRempli(s.articleA))
        c.liste.append({QStringLiteral("TPLA_CODART >= ?"), db::Value(s.articleDe)});
    if (selectRempli(s.articleA)) {
        // With "AB" typed the bound is "ABz": "AB12" sorts before it and is kept, "AC" sorts after
        // it and is not.
        const QString borne = s.articleA + QLatin1Char('z');
        c.liste.append({QStringLiteral("TPLA_CODART <= ?"), db::Value(borne)});
    }
    const std::pair<const QString *, QString> niveaux[] = {{&s.niveauDe, QStringLiteral(">=")},
                                                          {&s.niveauA, QStringLiteral("<=")}};
    for (const auto &[texte, comparaison] : niveaux) {
        if (!selectRempli(*texte))
            continue;
        const std::optional<double> n = niveauLu(*texte);
        if (!n) {
            // The first bad field ends the reading; conditions already in the list are dropped,
            // because Calcul_Select tests the error before using them.
            c.erreur = QStringLiteral("Niveau non numérique : ") + *texte;
            return c;
        }
        c.liste.append({QStringLiteral("TPLA_NIV %1 ?").arg(comparaison), db::Value(*n)});
    }
    if (selectRempli(s.affaire))
        c.liste.append({QStringLiteral("TPLA_NUMAFF = ?"), db::Value(s.affaire)});
    if (selectRempli(s.datLivr)) {
        const QDate limite = grid::parseDate(s.datLivr.trimmed());
        if (!limite.isValid()) {
            c.erreur = QStringLiteral("Date incorrecte : ") + s.datLivr;
            return c;
        }
        // Strictly before: a line due on the limit day itself does not match.
        c.liste.append({QStringLiteral("TPLA_DATLIVR < ?"), db::Value(limite)});
    }
    return c;
}

// Joins the conditions into the clause.
QString clauseJointe(const Selection_Plan &s, const QStringList &parties)
{
    QString clause;
    if (s.mode != Mode_Selection::Aucun && !parties.isEmpty()) {
        const QString liees = parties.join(QStringLiteral(" AND "));
        // The parentheses make Not apply to the whole conjunction. Hiding levels 1 to 2 gives
        // "Where Not (TPLA_NIV >= ? AND TPLA_NIV <= ?)", which leaves levels 0 and 3; without them
        // Not would bind to the first comparison only.
        clause = s.mode == Mode_Selection::NeVoirQue ? QStringLiteral("Where ") + liees
                                                     : QStringLiteral("Where Not (") + liees + QLatin1Char(')');
    }
    if (s.masquerQteZero)
        clause += clause.isEmpty() ? QStringLiteral("WHERE TPLA_QTE <> 0") : QStringLiteral(" AND TPLA_QTE <> 0");
    return clause;
}

} // namespace

Resultat_Select Calcul_Select(const Selection_Plan &selection)
{
    const ConditionsSelect c = conditionsSelect(selection);
    // No clause at all means an error, whereas a clause with an empty text means that nothing is
    // filtered.
    if (!c.erreur.isEmpty())
        return {std::nullopt, Prefixe_Calcul_Select + c.erreur};
    Clause_Select clause;
    QStringList parties;
    for (const ConditionClause &condition : c.liste) {
        parties.append(condition.sql);
        clause.valeurs.append(condition.valeur);
    }
    clause.where = clauseJointe(selection, parties);
    return {clause, QString()};
}

Clause_Select Clause_Affaire(const Clause_Select &clause, const QString &affaire)
{
    // Found through the job's index, which ignores case, then kept in its exact case.
    static const QString condition =
        QStringLiteral("TPLA_Numaff = ? AND TPLA_Numaff = %1").arg(db::sql::exactText(QStringLiteral("?")));
    // The length, 6, fits both "Where " and "WHERE ", the two openings that clauseJointe writes; a
    // clause starting otherwise would be cut in the wrong place.
    static const qsizetype mot = QStringLiteral("WHERE ").size();
    Clause_Select filtree = clause;
    filtree.where = clause.where.isEmpty()
                        ? QStringLiteral("WHERE ") + condition
                        : QStringLiteral("WHERE (") + clause.where.mid(mot) + QStringLiteral(") AND ") + condition;
    // The job is bound twice, once for each comparison, and after the existing values because the
    // new condition stands last in the text.
    filtree.valeurs << affaire << affaire;
    return filtree;
}

} // namespace scheduling
