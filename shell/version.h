#pragma once
// The program's version: major 9, minor 5, revision 9 (shown V9.5.09). The planning data
// base must hold major.minor in TPAR_Ver.

#include <QString>

namespace shell {

inline constexpr int Version_Majeure = 9;
inline constexpr int Version_Mineure = 5;
inline constexpr int Version_Revision = 9;

// major.minor, as TPAR_Ver holds it: "9.5".
inline QString Version_Texte()
{
    return QString::number(Version_Majeure) + u'.' + QString::number(Version_Mineure);
}

} // namespace shell
