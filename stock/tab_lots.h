#pragma once
// The lot lists: the places an exit can take an article from, filled by Init_Liste_Lots,
// given quantities by the lot choice window and booked line by line by the exit over
// lots and places. Line i of every list describes one place; lines run from 1 to n and
// Lot_Etat(n + 1) = -1 marks the end. Index 0 is never a line. With 100 as the last
// index and the end mark needing its slot, a list holds 99 lines at most.

#include "platform/dbvalue.h"

#include <QDate>
#include <QString>
#include <array>
#include <memory>
#include <optional>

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

// One list of the table, indexed 0 to Lots_Dernier_Indice; a line never written reads as a
// fresh value. An exit lists one to three lines, and its tables are made, copied and kept
// for every exit of a batch: the first lines live in the list itself, the rest in one block
// taken whole at the first write beyond them. A line's address thus holds while later lines
// are written.
template <typename T>
class Liste_Lots {
public:
    Liste_Lots() = default;
    Liste_Lots(const Liste_Lots &autre)
        : m_debut(autre.m_debut), m_suite(autre.m_suite ? std::make_unique<Suite>(*autre.m_suite) : nullptr)
    {
    }
    Liste_Lots(Liste_Lots &&) noexcept = default;
    Liste_Lots &operator=(const Liste_Lots &autre)
    {
        if (this == &autre)
            return *this;
        m_debut = autre.m_debut;
        if (!autre.m_suite)
            m_suite.reset();
        else if (m_suite)
            *m_suite = *autre.m_suite;
        else
            m_suite = std::make_unique<Suite>(*autre.m_suite);
        return *this;
    }
    Liste_Lots &operator=(Liste_Lots &&) noexcept = default;

    const T &operator[](qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < Taille);
        if (i < Debut)
            return m_debut[size_t(i)];
        return m_suite ? (*m_suite)[size_t(i - Debut)] : vide();
    }
    T &operator[](qsizetype i)
    {
        Q_ASSERT(i >= 0 && i < Taille);
        if (i < Debut)
            return m_debut[size_t(i)];
        if (!m_suite)
            m_suite = std::make_unique<Suite>();
        return (*m_suite)[size_t(i - Debut)];
    }

private:
    static constexpr qsizetype Taille = Lots_Dernier_Indice + 1;
    // Index 0, three lines and the end mark after them.
    static constexpr qsizetype Debut = 5;
    using Suite = std::array<T, Taille - Debut>;
    static const T &vide()
    {
        static const T valeur{};
        return valeur;
    }
    std::array<T, Debut> m_debut{};
    std::unique_ptr<Suite> m_suite;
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
