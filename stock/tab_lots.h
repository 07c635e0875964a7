#pragma once
// The lot lists: the places an exit can take an article from, filled by Init_Liste_Lots,
// given quantities by the lot choice window and booked line by line by the exit over
// lots and places. Line i of every list describes one place; lines run from 1 to n and
// Lot_Etat(n + 1) = -1 marks the end. Index 0 is never a line. With 100 as the last
// index and the end mark needing its slot, a list holds 99 lines at most.

#include "platform/dbvalue.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace stock {

// What a line was read from when it was listed, for the exit to find it unchanged when
// it is booked: another station may issue from the same lot while the user chooses.
struct Lecture_Ligne {
    std::optional<double> lot; // the lot's TARTIS_QTE; none: the line has no lot row
    qint64 place = 0;          // the place row's id (TARTI_LOC); 0: the line has none
    double qtePlace = 0;       // its TARTI_LOC_QTE
};

constexpr int Lots_Dernier_Indice = 100;
constexpr int Lots_Max_Lignes = Lots_Dernier_Indice - 1;

// One list of the table, indexed 0 to Lots_Dernier_Indice. Only the lines up to the last
// one written are kept; any line beyond reads as a fresh value, as in a list made whole. An
// exit lists a few lines of the hundred, and its tables are made, copied and dropped for
// every exit: a list made whole would be cleared and destroyed a hundred lines at a time.
// The room for every line is taken at the first write, so that a line's address holds
// while later lines are written.
template <typename T>
class Liste_Lots {
public:
    Liste_Lots() = default;
    Liste_Lots(const Liste_Lots &autre) { *this = autre; }
    Liste_Lots(Liste_Lots &&) noexcept = default;
    Liste_Lots &operator=(const Liste_Lots &autre)
    {
        if (this != &autre) {
            if (!autre.m_lignes.empty())
                m_lignes.reserve(Taille);
            m_lignes = autre.m_lignes;
        }
        return *this;
    }
    Liste_Lots &operator=(Liste_Lots &&) noexcept = default;

    const T &operator[](qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < Taille);
        return size_t(i) < m_lignes.size() ? m_lignes[size_t(i)] : vide();
    }
    T &operator[](qsizetype i)
    {
        Q_ASSERT(i >= 0 && i < Taille);
        if (size_t(i) >= m_lignes.size()) {
            m_lignes.reserve(Taille);
            m_lignes.resize(size_t(i) + 1);
        }
        return m_lignes[size_t(i)];
    }

private:
    static constexpr qsizetype Taille = Lots_Dernier_Indice + 1;
    static const T &vide()
    {
        static const T valeur{};
        return valeur;
    }
    std::vector<T> m_lignes;
};

struct Tab_Lots {
    template <typename T>
    using Liste = Liste_Lots<T>;

    Liste<qint16> Lot_Etat;    // lot number; 0 for a line without lot; -1 after the last line
    Liste<double> Lot_Qte;     // stock of the line, then the quantity the exit takes from it
    Liste<QString> Lot_Site;
    Liste<QString> Lot_Allee;
    Liste<QString> Lot_Poste;
    Liste<QString> Lot_IMP1;   // references of the entry that created the lot, or empty
    Liste<QString> Lot_IMP2;
    Liste<db::Value> Lot_Date; // date of that entry; Null for a place line without lots
    Liste<Lecture_Ligne> Lot_Lu; // what the line held when listed
};

// The date of a line whose lot has no known entry: the zero date of the family's programs.
inline const QDate Lot_Date_Zero{1899, 12, 30};

} // namespace stock
