/*
 * Turns a four-letter password into a number and back, treating the letters as base-27 digits plus
 * an offset.
 */
#include "users/mot_de_passe.h"

namespace users {

qint32 Code_MDP(const QString &password)
{
    if (password.size() != 4)
        return -1;
    qint32 code = Decalage_MDP;
    for (int i = 0; i < 4; ++i) {
        const QChar c = password.at(i);
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return -1;
        code += Poids_MDP[i] * (c.unicode() - 'A' + 1);
    }
    return code;
}

// 313494 less the offset is 41666, which gives the ranks 2, 3, 4 and 5: "BCDE". A rank outside 1
// to 26 ends it.
QString Decode_MDP(qint64 code)
{
    qint64 rest = code - Decalage_MDP;
    QString password;
    for (int i = 0; i < 4; ++i) {
        const qint64 rank = rest / Poids_MDP[i];
        if (rank < 1 || rank > 26)
            return {};
        password.append(QLatin1Char(char('A' + rank - 1)));
        rest %= Poids_MDP[i];
    }
    return rest == 0 ? password : QString();
}

} // namespace users
