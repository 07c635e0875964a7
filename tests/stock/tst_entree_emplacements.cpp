// Where an entry goes in the stock by place, by lots and without lots, booked through
// the entry as a closing books it.

#include "support/stocksession.h"
#include "stock/entree.h"
#include "stock/entree_emplacements.h"

#include <QTest>

using namespace stock;
using fixture::Champs;

// Checks the TARTI_LOC rows left after an entry is booked. init() gives each data row a new
// StockSession; the test then opens the stock in the mode wanted, seeds the article, its lots and
// any earlier place rows, and only then fills the entry through bloc(). Most tests book it with
// ST_IN, which must succeed without a prompt, while one calls Emplacements_Entree_Lots directly to
// control what the articles cursor holds. The rows are read back in rowid order, so the expected
// lists fix the order of addition as well as the contents.
class tst_entree_emplacements : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StockSession> m_family;

    // The record filled as a closing fills it, the articles cursor left on the article.
    Bloc_Stock &bloc(double qte, double pu)
    {
        // The references OF7 and P1 are the ones placesByLots gives its earlier entry, so a
        // negative quantity has a lot to go back to. The caller gets a reference and may still
        // change the record before booking it.
        Bloc_Stock &p = m_family->bloc("P", qte, "OF7", "P1");
        p.PU = num::Fixed4::fromDouble(pu);
        return p;
    }
    QStringList places() const
    {
        // Ordering by rowid tells a row updated in place from one deleted and added again, which
        // would move to the end.
        return m_family->lignes("SELECT TARTI_LOC_Site, TARTI_LOC_Allee, TARTI_LOC_Poste, TARTI_LOC_lot, TARTI_LOC_QTE "
                                "FROM TARTI_LOC ORDER BY rowid");
    }

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::StockSession>();
    }
    void cleanup()
    {
        m_family.reset();
    }

    // With sites: the places of an entry by lots. Places as "site|aisle|post|lot|qty".
    void placesByLots_data()
    {
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<double>("qte");
        QTest::addColumn<QStringList>("apres");
        // With no place rows, the stock already there is placed first: lots 1 and 2 go to the
        // usual place S1, U, 1 with their 3 and 4, then the new lot 3 goes to the entry's own
        // place with 5.
        QTest::newRow("no place yet: every lot placed")
            << QStringList() << 5.0 << QStringList{"S1|U|1|1|3", "S1|U|1|2|4", "S1|A|2|3|5"};
        QTest::newRow("a positive entry adds a row")
            << QStringList{"S1|A|2|3|1"} << 5.0 << QStringList{"S1|A|2|3|1", "S1|A|2|3|5"};
        QTest::newRow("a negative entry takes from its row")
            << QStringList{"S1|U|1|2|4", "S1|A|2|2|4"} << -1.0 << QStringList{"S1|U|1|2|4", "S1|A|2|2|3"};
        QTest::newRow("a row brought to 0 goes")
            << QStringList{"S1|A|2|2|1", "S1|U|1|1|3"} << -1.0 << QStringList{"S1|U|1|1|3"};
        // Lot 2 is placed only at U, 1, and the entry names A, 2. The quantity is not drawn from
        // the other place: a row of -1 is written, so the lot's places still add up to 4 - 1 = 3.
        QTest::newRow("no row of that place and lot")
            << QStringList{"S1|U|1|2|4"} << -1.0 << QStringList{"S1|U|1|2|4", "S1|A|2|2|-1"};
        // The article's 7 less 7 leaves 0, so there is nothing to spread and neither the old lots
        // nor the entry get a row.
        QTest::newRow("no place and no stock after: nothing") << QStringList() << -7.0 << QStringList();
    }
    void placesByLots()
    {
        QFETCH(QStringList, avant);
        QFETCH(double, qte);
        QFETCH(QStringList, apres);
        QVERIFY(m_family->ouvre(3, true, false, 1));
        QVERIFY(m_family->contexte().Parametres.Multi_Site);
        m_family->article("P", 7, 0, 2,
                          {{"TARTI_GESTLOTS", true}, {"TARTI_Site", "S1"}, {"TARTI_Allee", "U"}, {"TARTI_Poste", "1"}});
        // The two lots add up to the article's stock of 7, which the case without place rows
        // relies on.
        m_family->lot("P", 1, 3);
        m_family->lot("P", 2, 4);
        // The earlier entry ties lot 2 to the same references as the block, so the negative
        // quantity is taken from lot 2. A positive entry has no such lot and opens lot 3.
        if (qte < 0)
            m_family->entree("P", 2, 4, "OF7", "P1");
        for (const QString &l : avant) {
            const QStringList f = l.split('|');
            m_family->emplacement("P", f[0], f[1], f[2], f[3].toInt(), f[4].toDouble());
        }
        QVERIFY(ST_IN(m_family->contexte(), bloc(qte, 1.5)));
        QCOMPARE(m_family->prompts->texts(), QStringList());
        QCOMPARE(places(), apres);
    }

    // Without place rows, the article's stock and usual place are taken from the articles
    // cursor only when it stands on the article as read inside the open transaction; else
    // they are read: the cursor on another article, or read before the place was changed.
    void placesByLotsReadTheArticle_data()
    {
        QTest::addColumn<bool>("ailleurs");
        QTest::addColumn<QStringList>("apres");
        // Q has the usual place Z, 9, so a Z in the result would mean that the cursor's article
        // was used in place of P.
        QTest::newRow("cursor on another article") << true << QStringList{"S1|U|1|1|3", "S1|A|2|2|4"};
        QTest::newRow("read before the change") << false << QStringList{"S1|V|1|1|3", "S1|A|2|2|4"};
    }
    void placesByLotsReadTheArticle()
    {
        QFETCH(bool, ailleurs);
        QFETCH(QStringList, apres);
        QVERIFY(m_family->ouvre(3, true, false, 1));
        m_family->article("P", 7, 0, 2,
                          {{"TARTI_GESTLOTS", true}, {"TARTI_Site", "S1"}, {"TARTI_Allee", "U"}, {"TARTI_Poste", "1"}});
        m_family->article("Q", 0, 0, 2,
                          {{"TARTI_GESTLOTS", true}, {"TARTI_Site", "S1"}, {"TARTI_Allee", "Z"}, {"TARTI_Poste", "9"}});
        m_family->lot("P", 1, 3);
        m_family->lot("P", 2, 4);
        Bloc_Stock &p = bloc(5, 1.5);
        p.Rs_Articles.seek("=", {ailleurs ? "Q" : "P"});
        // Changed after the seek, so the cursor still holds U while the table holds V; only a new
        // read puts lot 1 at V.
        if (!ailleurs)
            m_family->execute(m_family->stockPath(), "UPDATE TARTI SET TARTI_Allee = 'V' WHERE TARTI_CODART = 'P'");
        db::Transaction unite(shell::Bases.Base_Stock);
        // Called without ST_IN, so the 5 of the block is not booked on a lot. Lot 2 is therefore
        // placed with its stock of 4, at the entry's place, and lot 1 alone goes to the usual
        // place.
        Emplacements_Entree_Lots(m_family->contexte(), p, 2);
        unite.commit();
        QCOMPARE(places(), apres);
    }

    // Without lots: which place row receives the entry. Places as "site|aisle|post|lot|qty".
    void placesWithoutLots_data()
    {
        QTest::addColumn<bool>("emplacements");
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<QString>("usuel"); // the article's usual place "site|aisle|post"
        QTest::addColumn<QStringList>("apres");
        // The usual place is already the entry's place, so no row is needed to tell them apart.
        QTest::newRow("no row, the usual place") << false << QStringList() << "S1|A|2" << QStringList();
        // The 10 held before the entry must be given a row at the usual place first, or the single
        // new row of 5 would stand for the whole stock.
        QTest::newRow("no row, elsewhere") << false << QStringList() << "S1|U|1"
                                           << QStringList{"S1|U|1|0|10", "S1|A|2|0|5"};
        QTest::newRow("no row, Null usual place") << false << QStringList() << "" << QStringList{"|||0|10", "S1|A|2|0|5"};
        QTest::newRow("rows at another site") << false << QStringList{"S2|X|1|0|4"} << ""
                                              << QStringList{"S2|X|1|0|4", "S1|A|2|0|5"};
        // The entry's own aisle and post, A and 2, are ignored here: the first row of S1 goes from
        // 4 to 4 + 5 = 9 and keeps X, 1.
        QTest::newRow("sites only: the site's first row")
            << false << QStringList{"S1|X|1|0|4", "S1|Y|1|0|2"} << "" << QStringList{"S1|X|1|0|9", "S1|Y|1|0|2"};
        QTest::newRow("the site as a whole gets the place")
            << false << QStringList{"S1|||0|4"} << "" << QStringList{"S1|A|2|0|9"};
        QTest::newRow("locations: the single empty row")
            << true << QStringList{"S1|||0|0"} << "" << QStringList{"S1|A|2|0|5"};
        // Two rows match the place; the later one receives, 2 + 5 = 7, and the first keeps its 1.
        QTest::newRow("locations: the last row of the place")
            << true << QStringList{"S1|A|2|0|1", "S1|X|1|0|4", "S1|A|2|0|2"} << ""
            << QStringList{"S1|A|2|0|1", "S1|X|1|0|4", "S1|A|2|0|7"};
        QTest::newRow("locations: the first row takes part")
            << true << QStringList{"S1|A|2|0|1", "S1|X|1|0|4"} << "" << QStringList{"S1|A|2|0|6", "S1|X|1|0|4"};
        QTest::newRow("locations: no row of the place")
            << true << QStringList{"S1|X|1|0|4"} << "" << QStringList{"S1|X|1|0|4", "S1|A|2|0|5"};
    }
    void placesWithoutLots()
    {
        QFETCH(bool, emplacements);
        QFETCH(QStringList, avant);
        QFETCH(QString, usuel);
        QFETCH(QStringList, apres);
        QVERIFY(m_family->ouvre(3, false, emplacements, emplacements ? 0 : 2));
        Champs place;
        // An empty text splits into a single part, so u[1] would be out of range. Leaving the
        // fields out of the article also gives the Null usual place.
        if (!usuel.isEmpty()) {
            const QStringList u = usuel.split('|');
            place = {{"TARTI_Site", u[0]}, {"TARTI_Allee", u[1]}, {"TARTI_Poste", u[2]}};
        }
        // The stock of 10 need not equal the sum of the earlier place rows: once there is a row,
        // the difference is not made up, and only the entry's 5 is added.
        m_family->article("P", 10, 0, 2, place);
        for (const QString &l : avant) {
            const QStringList f = l.split('|');
            m_family->emplacement("P", f[0], f[1], f[2], f[3].toInt(), f[4].toDouble());
        }
        QVERIFY(ST_IN(m_family->contexte(), bloc(5, 1.5)));
        QCOMPARE(m_family->prompts->texts(), QStringList());
        QCOMPARE(places(), apres);
    }

    // An inventory entry dates the place it goes to, and no other.
    void inventoryDatesThePlace_data()
    {
        QTest::addColumn<bool>("parLots");
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<QStringList>("dates"); // of the place rows in order of addition
        // Lot 1 already has a row, so lot 2 gets none; the entry adds its own row for lot 3, and
        // that one alone is dated.
        QTest::newRow("by lots, its own row") << true << QStringList{"S1|U|1|1|3"} << QStringList{"-", "2024-06-10"};
        QTest::newRow("by lots, every lot placed") << true << QStringList() << QStringList{"-", "-", "2024-06-10"};
        QTest::newRow("without lots, the row that receives")
            << false << QStringList{"S1|A|2|0|3", "S2|A|2|0|1"} << QStringList{"2024-06-10", "-"};
        QTest::newRow("without lots, the usual place and the entry") << false << QStringList()
                                                                     << QStringList{"-", "2024-06-10"};
    }
    void inventoryDatesThePlace()
    {
        QFETCH(bool, parLots);
        QFETCH(QStringList, avant);
        QFETCH(QStringList, dates);
        QVERIFY(m_family->ouvre(3, parLots, false, 2));
        m_family->article("P", 7, 0, 2,
                          {{"TARTI_GESTLOTS", parLots}, {"TARTI_Site", "S1"}, {"TARTI_Allee", "U"}, {"TARTI_Poste", "1"}});
        m_family->lot("P", 1, 3);
        m_family->lot("P", 2, 4);
        for (const QString &l : avant) {
            const QStringList f = l.split('|');
            m_family->emplacement("P", f[0], f[1], f[2], f[3].toInt(), f[4].toDouble());
        }
        Bloc_Stock &p = bloc(5, 1.5);
        // Set after bloc() has filled the record and before the booking, which reads it to date
        // the place.
        p.Inventaire = true;
        QVERIFY(ST_IN(m_family->contexte(), p));
        QCOMPARE(m_family->prompts->texts(), QStringList());
        QCOMPARE(m_family->lignes("SELECT TARTI_LOC_DatDernInv FROM TARTI_LOC ORDER BY rowid"), dates);
    }
};

QTEST_GUILESS_MAIN(tst_entree_emplacements)
#include "tst_entree_emplacements.moc"
