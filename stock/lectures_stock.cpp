/*
 * Decides whether the rows kept from earlier reads still hold, by comparing the count of others'
 * commits with the one last noted.
 */
#include "stock/lectures_stock.h"

#include <utility>

namespace stock {

void Lectures_Stock::Valide(const db::Database &stock)
{
    m_aValider.reset();
    std::optional<qint64> version;
    try {
        version = stock.commitsByOthers();
    } catch (const db::Error &) {
    }
    // A failed count leaves version empty, so the rows go even when m_version is empty too.
    if (version && version == m_version)
        return;
    articles.clear();
    couts.clear();
    placesArticles.clear();
    places.clear();
    lots.clear();
    lotsArticle.clear();
    lotsTrouves.clear();
    origines.clear();
    m_version = version;
}

bool Lectures_Stock::actives()
{
    if (const std::optional<db::Database> stock = std::exchange(m_aValider, std::nullopt))
        Valide(*stock);
    return m_version.has_value();
}

} // namespace stock
