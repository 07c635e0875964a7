#pragma once
// Opening of the stock data base of the family's stock product: the stock parameters
// (TPARA) and the check that every stock table the procedures use can be opened.

#include "stock/contexte.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace stock {

// Opens the stock of folder `chemin` (ending with "/") and file `fichier`. `base` is used
// when it is open on that file, else the file is opened (attached to the planning
// connection when the planning data base is open) and left in `base`. Nothing, after its
// message, when the folder is not set or a data base or table needed cannot be opened.
// Any other error shows its description and number, and the opening goes on with its
// next step. Indexes that the stock procedures read through and that an older file lacks
// are added.
std::optional<Contexte> Ouvre_Stock(const QString &chemin, const QString &fichier, db::Database &base);

// How far an opening done in several calls went: a later call does again only what failed.
struct Progression_Ouverture {
    bool baseLue = false;     // the data base is open, its parameters read and indexes added
    QSet<QString> tables;     // the tables found openable
};

// An opening done in as many calls as it takes (the run's stock, opened when first
// needed): once complete, later calls return true at once; after a failure the next call
// opens what is still missing, with its message when it still fails. Until then its
// context is incomplete and completed through `completer`.
class Ouverture_Stock {
public:
    explicit Ouverture_Stock(std::function<bool()> completer);

    bool Ouvre(const QString &chemin, const QString &fichier, db::Database &base);
    const Contexte &contexte() const { return m_contexte; }

    // Forgets the opening and puts the stock parameters back to their defaults; the next
    // Ouvre prepares the stock afresh.
    void Ferme();

private:
    std::function<bool()> m_completer;
    Contexte m_contexte;
    Progression_Ouverture m_fait;
};

// Whether the stock calls can work on the context: one left incomplete is completed first
// (with its messages). A context opened on its own is complete.
bool Stock_Pret(const Contexte &c);

// Every field of the stock parameters' row (TPARA) as stored, keyed by field name in
// capitals; empty when the table has no row. Throws db::Error.
QHash<QString, db::Value> Lire_Parametres_Stock(const db::Database &stock);

} // namespace stock
