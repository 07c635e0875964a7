#pragma once
// What the preparation of a batch of exits reads of the stock before their unit opens
// (the articles, the place rows and lots their lines are listed from), kept for its next
// listings of the same articles while nobody can have written the stock since.

#include "platform/database.h"
#include "platform/dbvalue.h"
#include "stock/article.h"
#include "stock/emplacement.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace stock {

// What the preparation of an exit reads of its article before the unit, in one narrow read:
// the quantities its caller weighs and the fields the lines are listed from.
struct Article_Etroit {
    db::Value libre;   // TARTI_QTEDISP
    db::Value reserve; // TARTI_QTERES
    db::Value stkneg;
    bool gestLots = false;
    bool destockManu = false;
    QString allee;
    QString poste;
};

// The rows read, by article code as given. Its owner writes nothing to the stock while it
// keeps them, and tells before each use of them, by the stock's count of other
// connections' commits (Valide), whether another station may have written meanwhile:
// everything read is forgotten then.
class Lectures_Stock {
public:
    // Keeps the rows while the stock's commits by others are those read now; forgets them
    // when they are not, or cannot be read (then keeps nothing until they can).
    void Valide(const db::Database &stock);
    // After a question, while which another station may have written: the count is read
    // (Valide) before the rows are used again (actives), under the lock the reads after the
    // question take anyway, not in a lock of the stock's file of its own.
    void Apres_Question(const db::Database &stock) { m_aValider = stock; }

    QHash<QString, std::optional<Article_Etroit>> articles;
    QHash<QString, std::optional<Cout_Article>> couts; // Cherche_Cout_Article
    QHash<QString, std::optional<Place_Article>> placesArticles; // Cherche_Place_Article
    QHash<QString, QList<Ligne_Emplacement>> places;         // by site (Emplacements_Article)
    QHash<QPair<QString, qint16>, std::optional<double>> lots; // a lot's quantity (Qte_Lot)
    QHash<QString, QList<QPair<qint16, double>>> lotsArticle; // every lot of the article, in key order
    QHash<QString, bool> lotsTrouves; // whether the article has a lot numbered from 0 up
    struct Origine {
        QString imp1;
        QString imp2;
        db::Value date;
    };
    QHash<QPair<QString, qint16>, Origine> origines; // a lot's first entry (Origine_Lot)

    // Whether the rows may be used (the count was read, and read again since a question).
    bool actives();

private:
    std::optional<qint64> m_version;
    std::optional<db::Database> m_aValider; // the stock, when a question came since its count was read
};

} // namespace stock
