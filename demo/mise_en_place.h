#pragma once
// A demo family is written in a hidden folder beside its destination and moved there only
// once whole: a failed or interrupted run leaves the destination as it was, and no family
// that the program would start in half-filled.

#include <QString>
#include <QTemporaryDir>

namespace demo {

// The marker file (DBPATH.MDB, kalmorin.ini) of a family already in the folder; empty
// when there is none.
QString Marque_Famille(const QString &dossier);

class MiseEnPlace {
public:
    // Makes the hidden folder beside the destination (and the destination's parent when
    // missing). Throws db::Error when it cannot be made.
    explicit MiseEnPlace(const QString &destination);

    // Where to write the family.
    QString dossier() const { return m_dossier; }

    // Moves the written family into the destination: in one rename when the destination is
    // missing or empty, file by file, its markers last, into a folder that holds other
    // things. A file already in the destination is never replaced: the move is refused
    // before it starts, and a move that fails halfway is taken back. Throws db::Error.
    void placer();

private:
    void fusionner();

    QString m_destination;
    QTemporaryDir m_cache;
    QString m_dossier;
};

} // namespace demo
