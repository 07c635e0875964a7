/*
 * Fills the Tab_Lots arrays with the lines an exit can draw an article from, and finds the entry
 * movement behind a lot. The public listing functions all lead to listeLots, which tries the place
 * rows, then the lots, then one line for the whole article, and closes the list with an end mark.
 * A list made without origins can be completed by Origines_Lots, which walks the lines up to that
 * mark. Rows read once can be kept in a Lectures_Stock and taken from there by later calls. Data
 * base errors end in a message and a failed result, except in Origine_Lot, which lets them
 * through.
 */
#include "stock/liste_lots.h"
#include "stock/quantites.h"

#include "platform/runerror.h"
#include "platform/sqlspelling.h"
#include "stock/appel_stock.h"
#include "stock/emplacement.h"
#include "stock/lots.h"
#include "stock/tab_lots.h"

namespace stock {

namespace {

bool memeTexte(const QString &a, const QString &b)
{
    return db::Database::compareText(a, b) == 0;
}


// Origines_Lots uses this text too, so its failures are also shown under the name Init_Liste_Lots.
QString messageListe(const db::Error &e)
{
    return QStringLiteral("Procedure Init_Liste_Lots    err. ") + QString::number(e.number()) + QStringLiteral("    ")
         + e.userMessage();
}

// Fills the lists from line 1; each line after the 99th throws "subscript out of range".
class RemplissageLots {
public:
    explicit RemplissageLots(Tab_Lots &lots) : m_lots(lots) {}
    int lignes() const { return m_n; }

    void ajoute(qint16 lot, double qte, const QString &site, const QString &allee, const QString &poste,
                const QString &imp1, const QString &imp2, const db::Value &date, const Lecture_Ligne &lu)
    {
        // Tested before the counter moves: with 98 lines the new one takes slot 99, and with 99
        // the call throws with the arrays untouched.
        if (m_n >= Lots_Max_Lignes)
            rt::subscriptOutOfRange();
        const int i = ++m_n;
        m_lots.Lot_Etat[i] = lot;
        m_lots.Lot_Qte[i] = qte;
        m_lots.Lot_Site[i] = site;
        m_lots.Lot_Allee[i] = allee;
        m_lots.Lot_Poste[i] = poste;
        m_lots.Lot_IMP1[i] = imp1;
        m_lots.Lot_IMP2[i] = imp2;
        m_lots.Lot_Date[i] = date;
        m_lots.Lot_Lu[i] = lu;
    }
    // To be called after the last line, as readers stop at this mark. Three lines put -1 in slot
    // 4, an empty list puts it in slot 1, and a full list of 99 needs slot 100.
    void termine() { m_lots.Lot_Etat[m_n + 1] = -1; }

private:
    Tab_Lots &m_lots;
    int m_n = 0;
};

// The article's place rows by site, its lot's quantity, its lots: read, or taken from
// `lectures` (when given) where read already.
QList<Ligne_Emplacement> placesParSite(const Contexte &c, const QString &codArt, Lectures_Stock *lectures)
{
    if (!lectures)
        return Emplacements_Article(c.Base_Stock, codArt, true);
    // An article without place rows is noted as an empty list, which counts as found, so it is not
    // read again.
    const auto lu = lectures->places.constFind(codArt);
    if (lu != lectures->places.cend())
        return *lu;
    // The right side is evaluated first, so a read that throws leaves no entry behind.
    return lectures->places[codArt] = Emplacements_Article(c.Base_Stock, codArt, true);
}

std::optional<double> qteLot(Bloc_Stock &p, const QString &codArt, qint16 lot, Lectures_Stock *lectures)
{
    if (!lectures)
        return Qte_Lot(p.Rs_Lots, codArt, lot);
    const QPair<QString, qint16> cle{codArt, lot};
    const auto lu = lectures->lots.constFind(cle);
    if (lu != lectures->lots.cend())
        return *lu;
    // A lot that does not exist is noted too, as an empty optional, so that `lectures` answers for
    // it next time. The key needs the lot number as well as the article, since lot numbers are
    // sought within an article.
    return lectures->lots[cle] = Qte_Lot(p.Rs_Lots, codArt, lot);
}

// In the order of the lots cursor, by one plain read rather than a step of the cursor for each.
QList<QPair<qint16, double>> lotsDeLArticle(const Contexte &c, Bloc_Stock &p, const QString &codArt,
                                            Lectures_Stock *lectures)
{
    if (lectures) {
        const auto lu = lectures->lotsArticle.constFind(codArt);
        if (lu != lectures->lotsArticle.cend())
            return *lu;
    }
    // The rows come from a separate query, so the cursor is required here but not used to read
    // them. Lots already noted are returned before this check.
    Exige_Curseur(p.Rs_Lots);
    // The row id comes last in the sort to settle the order of rows that share a lot number.
    static const QString parLot = QStringLiteral("SELECT TARTIS_LOT, TARTIS_QTE FROM TARTIS WHERE TARTIS_CODART = ? "
                                                 "ORDER BY TARTIS_CODART, TARTIS_LOT, %1")
                                      .arg(db::sql::rowId());
    db::Query lus = c.Base_Stock.query(parLot, {codArt});
    QList<QPair<qint16, double>> lots;
    while (lus.next()) {
        const double qte = Nombre_Exige(lus.value(1));
        // Numero_Lot refuses a Null lot or one that does not fit 16 bits, such as 40000. Such a
        // row ends the whole listing with an error rather than being skipped, and since the lots
        // are noted only after the loop, no partial list is kept.
        lots.append({Numero_Lot(lus.value(0)), qte});
    }
    if (lectures)
        lectures->lotsArticle.insert(codArt, lots);
    return lots;
}

// Init_Liste_Lots on the article's fields given, or read on p.Rs_Articles. Without
// `origines`, the lines of lots get the origin of no entry (Origines_Lots reads them).
std::optional<int> listeLots(const Contexte &c, Tab_Lots &lots, const QString &codArt, db::Dynaset *emplacements,
                             Bloc_Stock &p, const std::optional<Article_Liste> &lu, bool origines = true,
                             Lectures_Stock *lectures = nullptr)
{
    RemplissageLots liste(lots);
    try {
        // The list is read under one lock of the stock, let go before a failure is told.
        const db::ReadTransaction lecture(c.Base_Stock);
        const db::TableCursor &art = p.Rs_Articles;
        Exige_Curseur(art);
        // When the caller gives the fields, none is read from the cursor, though the cursor is
        // still required just above.
        const Article_Liste article = lu ? *lu
                                         : Article_Liste{art.field(QStringLiteral("TARTI_GESTLOTS")).toBool(),
                                                         art.field(QStringLiteral("TARTI_Allee")).toString(),
                                                         art.field(QStringLiteral("TARTI_Poste")).toString(),
                                                         art.field(QStringLiteral("TARTI_QTEDISP")),
                                                         art.field(QStringLiteral("TARTI_QTERES"))};
        const bool parLots = c.Parametres.Par_GestLots && article.gestLots;
        // `lu` carries the quantities as they were read, next to those shown. With `origines`
        // false the movements are not touched, and the line keeps empty references and
        // Lot_Date_Zero.
        const auto ajouteAvecOrigine = [&](qint16 lot, double qte, const QString &site, const QString &allee,
                                           const QString &poste, const Lecture_Ligne &lu) {
            QString imp1, imp2;
            db::Value date = Lot_Date_Zero;
            if (origines)
                Origine_Lot(codArt, lot, imp1, imp2, date, p);
            liste.ajoute(lot, qte, site, allee, poste, imp1, imp2, date, lu);
        };

        bool parPlaces = false;
        if (c.Parametres.Multi_Site || c.Parametres.Multi_Empl) {
            // The lines are read by a plain query: a cursor is made only for a caller that
            // asks for one, as it costs a copy of the rows.
            if (emplacements)
                *emplacements = Curseur_Emplacements(c.Base_Stock, codArt);
            const QList<Ligne_Emplacement> places = placesParSite(c, codArt, lectures);
            // Decided before the filter on the site: an article whose place rows are all at site
            // B, listed for site A, gives 0 lines and does not fall back on its lots.
            parPlaces = !places.isEmpty();
            for (const Ligne_Emplacement &place : places) {
                if (!p.Site.isEmpty() && !memeTexte(p.Site, place.Site))
                    continue;
                Lecture_Ligne lu{std::nullopt, place.id, place.Qte};
                if (parLots) {
                    // The place holds only part of a lot perhaps, so the lot's own quantity is
                    // noted beside the place's; it stays empty when TARTIS has no such lot.
                    lu.lot = qteLot(p, codArt, place.Lot, lectures);
                    ajouteAvecOrigine(place.Lot, place.Qte, place.Site, place.Allee, place.Poste, lu);
                } else {
                    // Here the date is an empty value, not the Lot_Date_Zero given to the other
                    // kinds of line.
                    liste.ajoute(place.Lot, place.Qte, place.Site, place.Allee, place.Poste, {}, {}, {}, lu);
                }
            }
        }
        if (!parPlaces) {
            const QString &allee = article.allee;
            const QString &poste = article.poste;
            if (parLots) {
                // No place row stands behind these lines, so the row id and place quantity noted
                // are 0, and the shelf position comes from the article itself.
                for (const auto &[lot, qte] : lotsDeLArticle(c, p, codArt, lectures))
                    ajouteAvecOrigine(lot, qte, p.Site, allee, poste, {qte, 0, 0});
            }
            // Reached when the article is not managed by lots, or is but has none. The line stands
            // for the physical stock: 12 available and 3 reserved give one line of 15 under lot 0.
            if (liste.lignes() == 0)
                liste.ajoute(0,
                             Nombre_Exige(article.libre) + Nombre_Exige(article.reserve),
                             p.Site, allee, poste, {}, {}, Lot_Date_Zero, {});
        }
    } catch (const db::Error &e) {
        // termine() has not run, so lines already written remain in `lots` without a new end mark;
        // the caller must not use them.
        Avis_Stock(messageListe(e));
        return std::nullopt;
    }
    liste.termine();
    return liste.lignes();
}

} // namespace

std::optional<int> Init_Liste_Lots(const Contexte &c, Tab_Lots &lots, const QString &codArt, db::Dynaset *emplacements,
                                   Bloc_Stock &p)
{
    return listeLots(c, lots, codArt, emplacements, p, std::nullopt);
}

std::optional<int> Init_Liste_Lots(const Contexte &c, Tab_Lots &lots, const QString &codArt, db::Dynaset *emplacements,
                                   Bloc_Stock &p, const Article_Liste &article)
{
    return listeLots(c, lots, codArt, emplacements, p, article);
}

std::optional<int> Liste_Sans_Origines(const Contexte &c, Tab_Lots &lots, Bloc_Stock &p, const Article_Liste *article,
                                       Lectures_Stock *lectures)
{
    // A Lectures_Stock that is not active is treated as none at all: everything is read afresh and
    // nothing noted. No place cursor is made either.
    return listeLots(c, lots, p.CodArt, nullptr, p, article ? std::optional<Article_Liste>(*article) : std::nullopt,
                     false, lectures && lectures->actives() ? lectures : nullptr);
}

bool Origines_Lots(const Contexte &c, Tab_Lots &lots, Bloc_Stock &p, bool gestLots, Lectures_Stock *lectures)
{
    if (lectures && !lectures->actives())
        lectures = nullptr;
    // The same test as for lines by lots in listeLots. When it fails there is no origin to look
    // for, which counts as success.
    if (!c.Parametres.Par_GestLots || !gestLots)
        return true;
    try {
        // The origins not read yet are read under one lock of the stock.
        std::optional<db::ReadTransaction> lecture;
        // The lock is taken at the first origin that really has to be read, then held until the
        // loop ends. If `lectures` has them all, no transaction is opened.
        const auto origine = [&](qint16 lot, QString &imp1, QString &imp2, db::Value &date) {
            if (!lecture)
                lecture.emplace(c.Base_Stock);
            Origine_Lot(p.CodArt, lot, imp1, imp2, date, p);
        };
        // A line of lot 0 has the origin of no entry already.
        for (int i = 1; i <= Lots_Max_Lignes && lots.Lot_Etat[i] != -1; ++i) {
            if (lots.Lot_Etat[i] == 0)
                continue;
            if (!lectures) {
                origine(lots.Lot_Etat[i], lots.Lot_IMP1[i], lots.Lot_IMP2[i], lots.Lot_Date[i]);
                continue;
            }
            const QPair<QString, qint16> cle{p.CodArt, lots.Lot_Etat[i]};
            auto lue = lectures->origines.constFind(cle);
            if (lue == lectures->origines.cend()) {
                Lectures_Stock::Origine o;
                origine(lots.Lot_Etat[i], o.imp1, o.imp2, o.date);
                lue = lectures->origines.insert(cle, o);
            }
            lots.Lot_IMP1[i] = lue->imp1;
            lots.Lot_IMP2[i] = lue->imp2;
            lots.Lot_Date[i] = lue->date;
        }
    } catch (const db::Error &e) {
        Avis_Stock(messageListe(e));
        return false;
    }
    return true;
}

void Origine_Lot(const QString &codArt, qint16 lot, QString &imp1, QString &imp2, db::Value &date, Bloc_Stock &p)
{
    // The results are reset first, so that each way out below without an entry leaves empty
    // references and the zero date.
    imp1.clear();
    imp2.clear();
    date = Lot_Date_Zero;
    if (lot == 0)
        return;
    db::TableCursor &mvts = p.Rs_Mvts;
    Exige_Curseur(mvts);
    // The seek below passes an article and a lot, the key of this index; a cursor standing on
    // another one is switched.
    if (mvts.index().compare(QLatin1String("NTX_LOT"), Qt::CaseInsensitive) != 0)
        mvts.setIndex(QStringLiteral("NTX_LOT"));
    mvts.seek(QStringLiteral("="), {codArt, int(lot)});
    if (mvts.noMatch())
        return;
    // The seek stops on the first movement of the lot, and the index keeps the others next to it,
    // so the walk ends at the first row of another article or lot. The end is tested first, as
    // there is no row to read there. The cursor is left where the walk stopped, so callers cannot
    // count on its former position.
    for (; !mvts.eof() && memeTexte(mvts.field(QStringLiteral("TMVTS_CODART")).toString(), codArt)
           && mvts.field(QStringLiteral("TMVTS_LOT")).toLong() == lot;
         mvts.moveNext()) {
        // An entry without quantity is not one of 0 or more.
        const db::Value qte = mvts.field(QStringLiteral("TMVTS_QTE"));
        // With movements "S" of 5, "E" of -2 and "E" of 10, the third is the origin: the first is
        // not an entry and the second is negative. An entry of exactly 0 is accepted.
        if (mvts.field(QStringLiteral("TMVTS_CODMVT")).toString() == QLatin1String("E") && !qte.isNull()
            && qte.toDouble() >= 0) {
            imp1 = mvts.field(QStringLiteral("TMVTS_IMP1")).toString();
            imp2 = mvts.field(QStringLiteral("TMVTS_IMP2")).toString();
            const db::Value d = mvts.field(QStringLiteral("TMVTS_DATE"));
            // An entry without a date still ends the search: its references are kept and the date
            // becomes Lot_Date_Zero.
            date = d.isNull() ? db::Value(Lot_Date_Zero) : d;
            return;
        }
    }
}

} // namespace stock
