/*
 * Works out operation numbers for an insertion and for a renumbering, without touching any row.
 * Each function returns the complete answer or nothing, so the caller can apply the result knowing
 * that it was checked as a whole.
 */
#include "techdata/renumerotation.h"

#include "platform/prompts.h"
#include "shell/traduction.h"

#include <QSet>

namespace techdata {

using shell::TRAD;

std::optional<Insertion> Numeros_Insertion(int courant, int precedent, int n, const QString &article)
{
    int suivant = 0; // the number just after the last copied operation
    if (courant != 0)
        suivant = courant;
    else
        suivant = n + 1 + precedent;
    // Before row 10 with row 5 above, 4 operations fit exactly (4 <= 10 - 5 - 1) and take 6 to 9.
    // On the empty entry row after 30, 3 operations take 31 to 33, and only the last number is
    // checked against NumOpe_Max.
    const bool place = courant != 0 ? n <= courant - precedent - 1 : suivant - 1 <= NumOpe_Max;
    if (!place || suivant - n < NumOpe_Min) {
        ui::prompts().beep();
        ui::msg(TRAD(QStringLiteral("Le nombre de n° d'opération disponible est insuffisant pour contenir ")) +
                QStringLiteral("\n\r") + TRAD(QStringLiteral("les éléments de gamme de l'article <")) + article +
                QStringLiteral("> (") + QString::number(n) + TRAD(QStringLiteral(" ligne(s)).")));
        return std::nullopt;
    }
    return Insertion{suivant - n};
}

std::optional<int> Pas_Renumerotation(const QString &texte)
{
    bool ok = false;
    const int pas = texte.trimmed().toInt(&ok);
    if (!ok || pas < 1 || pas > NumOpe_Max)
        return std::nullopt;
    return pas;
}

std::optional<QList<int>> Numeros_Renumerotation(const QList<LigneNumero> &lignes, int pas)
{
    QList<int> numeros;
    QSet<int> pris;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        // The position counts the rows that keep their number too: with step 10, if only the
        // second of three keeps its own, the others get 10 and 30. The product is made in 64 bits
        // so that it cannot overflow before the limit check.
        const qint64 nouveau = qint64(pas) * (i + 1);
        if (lignes[i].numerotee && (pas < 1 || nouveau > NumOpe_Max)) {
            ui::msg(TRAD(QStringLiteral("Renumérotation impossible : les n° d'opération dépasseraient 32767.")));
            return std::nullopt;
        }
        // Number 0 is left out of the duplicate check, so several unnumbered rows can stand
        // together.
        const int numero = lignes[i].numerotee ? int(nouveau) : lignes[i].numero;
        // A row that keeps its number must not meet a new one (nor an empty row another).
        if (numero != 0 && pris.contains(numero)) {
            ui::msg(TRAD(QStringLiteral("Attention !! Ce n° d'opération est déjà utilisé.")) + QStringLiteral(" (") +
                    QString::number(numero) + QLatin1Char(')'));
            return std::nullopt;
        }
        pris.insert(numero);
        numeros.append(numero);
    }
    return numeros;
}

} // namespace techdata
