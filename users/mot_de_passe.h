#pragma once
// The four-letter password code. A password is exactly four capital letters A to Z; the
// profile table stores its code, never the letters.

#include <QString>

namespace users {

// The weights and the offset of the code. Profile tables written by every copy of the
// program hold codes made with these numbers: they must never change, or no stored
// password would be recognised again.
//   code = 19683 x rank1 + 729 x rank2 + 27 x rank3 + rank4 + 271828   (A = 1 ... Z = 26)
// The weights are the powers of 27, so the ranks come back by successive division and
// remainder; codes run from 292 268 to 803 268, positive and within 32 bits.
inline constexpr qint32 Poids_MDP[4] = {19683, 729, 27, 1};
inline constexpr qint32 Decalage_MDP = 271828;

// The code of a password, or -1 when the text is not exactly four capital letters A to Z
// (small letters are refused: callers upper-case first).
qint32 Code_MDP(const QString &password);

// The password of a code; an empty text for a number that no password gives (a damaged
// row), so that such a row can never be taken for a password.
QString Decode_MDP(qint64 code);

} // namespace users
