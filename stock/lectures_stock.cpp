#include "stock/lectures_stock.h"

namespace stock {

void Lectures_Stock::Valide(const db::Database &stock)
{
    std::optional<qint64> version;
    try {
        version = stock.commitsByOthers();
    } catch (const db::Error &) {
    }
    if (version && version == m_version)
        return;
    articles.clear();
    couts.clear();
    placesArticles.clear();
    places.clear();
    lots.clear();
    lotsArticle.clear();
    origines.clear();
    m_version = version;
}

} // namespace stock
