/*
 * Prices the labour of a routing from the texts in the editor's cells. Demande_PDR_MO asks for the
 * quantity, has Calcul_PDR_MO add up the operations, and formats the total. An empty optional
 * means the computation stopped and a message was shown.
 */
#include "techdata/prixrevient.h"

#include "platform/prompts.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "techdata/section.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace techdata {

using shell::TRAD;

namespace {

// The number at the start of a text, either decimal separator, as Val_Num reads it.
// Nothing when it does not fit a double.
std::optional<double> valeurEnTete(const QString &texte)
{
    // Only the leading number is kept: "2,5 h" gives "2,5", and a text such as "abc" does not
    // match and counts as 0.
    static const QRegularExpression nombre(QStringLiteral("^\\s*[+-]?(\\d+[.,]?\\d*|[.,]\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = nombre.match(texte);
    if (!m.hasMatch())
        return 0.0;
    const QString t = m.captured(0).trimmed();
    double v = 0;
    // When Val_Num throws, the matched text is converted again with a point as separator; a number
    // too large then comes out infinite and is refused below.
    try {
        v = shell::Val_Num(t);
    } catch (const db::Error &) {
        v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<double> Quantite_PDR(const std::optional<QString> &reponse)
{
    if (!reponse || reponse->trimmed().isEmpty())
        return 0.0;
    const std::optional<double> q = valeurEnTete(*reponse);
    if (!q)
        ui::msg(TRAD(QStringLiteral("La valeur entrée n'est pas numérique ")));
    return q;
}

std::optional<double> Calcul_PDR_MO(const db::Database &plan, const QList<LignePDR> &lignes, double quantite)
{
    double total = 0;
    for (const LignePDR &l : lignes) {
        if (l.codSec.isEmpty())
            continue;
        // A time too large for a double counts as 0 here, without a message, unlike the quantity.
        const double prep = valeurEnTete(l.tmpPrep).value_or(0);
        const double piece = valeurEnTete(l.tmpPie).value_or(0);
        const std::optional<Section> s = Cherche_Section(plan, l.codSec);
        if (!s) {
            ui::msg(TRAD(QStringLiteral("Erreur interne : La section ")) + l.codSec +
                    TRAD(QStringLiteral(" n'existe plus !")));
            return std::nullopt;
        }
        // The set-up time counts once, whatever the quantity: at a rate of 20, 0.5 per piece, 10
        // pieces and 1 of set-up cost 20 x (5 + 1) = 120.
        total += s->coutHRevient.toDouble() * (piece * quantite + prep);
    }
    return total;
}

QString Format_PDR(double total)
{
    const QString sep = QLocale().decimalPoint();
    const QString fixe = QString::number(std::fabs(total), 'f', 2);
    // Drops the point and two decimals, then puts blanks in from the right: 1234567.89 becomes
    // "1234 567", then "1 234 567".
    QString entier = fixe.left(fixe.size() - 3);
    for (qsizetype i = entier.size() - 3; i > 0; i -= 3)
        entier.insert(i, QLatin1Char(' '));
    // A total that rounds to zero, such as -0.004, is shown without a sign.
    const bool negatif = total < 0 && fixe != QLatin1String("0.00");
    return (negatif ? QStringLiteral("-") : QString()) + entier + sep + fixe.right(2);
}

ResultatPDR Demande_PDR_MO(const db::Database &plan, const QList<LignePDR> &lignes)
{
    const std::optional<double> q =
        Quantite_PDR(ui::prompts().input(TRAD(QStringLiteral("Pour une quantité fabriquée de  ")),
                                         QStringLiteral(" "), QStringLiteral("1")));
    if (!q)
        return {};
    // From here on vider is true in each result, a data base error included; only a refused
    // quantity leaves it false.
    try {
        const std::optional<double> total = Calcul_PDR_MO(plan, lignes, *q);
        if (!total)
            return {std::nullopt, true};
        return {Format_PDR(*total), true};
    } catch (const db::Error &e) {
        ui::msg(TRAD(QStringLiteral("Procédure calcul coût de revient main d'oeuvre : ")) + e.userMessage());
        return {std::nullopt, true};
    }
}

} // namespace techdata
