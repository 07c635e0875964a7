// The exit over lots and places: the lines of an issue (none, one, the lot choice), one
// movement per line, the lots and places decreased, a lot made up for a line whose lot is
// gone, the purge of empty lots; the return to the lots of earlier issues by group, or
// into a new lot beyond them; everything or nothing written.

#include "support/choixlotsscripte.h"
#include "support/stocksession.h"
#include "stock/appel_stock.h"
#include "stock/sortie.h"

#include <QTest>

#include <functional>

using namespace stock;
using fixture::Champs;
using num::Fixed4;

class tst_sortie_lots : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StockSession> m_family;
    std::shared_ptr<fixture::ChoixLotsScripte> m_choix;

    Bloc_Stock &bloc(double qte, const QString &site = "S1")
    {
        return m_family->bloc("P", qte, "OF7-10", "AFF1", site, "", "");
    }
    // An article by lots, negative stock allowed, its place U/1 at site S1.
    void articleLots(double libre, const Champs &autres = {}) const
    {
        Champs champs{{"TARTI_GESTLOTS", true}, {"TARTI_stkneg", true}, {"TARTI_STKTAMP", 0.0}, {"TARTI_CoefFRG", 10.0},
                      {"TARTI_Site", "S1"},    {"TARTI_Allee", "U"},   {"TARTI_Poste", "1"}};
        champs += autres;
        m_family->article("P", libre, 0, 2.0, champs);
    }
    QStringList mouvements() const
    {
        return m_family->lignes("SELECT TMVTS_LOT, TMVTS_QTE, TMVTS_PU, TMVTS_site1, TMVTS_MAG1, TMVTS_Site2, TMVTS_MAG2 "
                                "FROM TMVTS WHERE TMVTS_DATE = '2024-06-10' ORDER BY rowid");
    }
    QStringList lots() const
    {
        QStringList out;
        for (const QString &l : m_family->lignes("SELECT TARTIS_LOT, TARTIS_QTE FROM TARTIS WHERE TARTIS_CODART = 'P' ORDER BY 1"))
            out << QString(l).replace('|', ':');
        return out;
    }
    QStringList places() const
    {
        return m_family->lignes("SELECT TARTI_LOC_Site, TARTI_LOC_Allee, TARTI_LOC_Poste, TARTI_LOC_lot, TARTI_LOC_QTE, "
                                "TARTI_LOC_DatDernInv FROM TARTI_LOC ORDER BY rowid");
    }
    // An earlier exit of the order line.
    void sortieAnterieure(int lot, double qte, double pu, const QString &site = "S1", const QString &mag = "A  1  ",
                          const QDate &date = QDate(2024, 5, 1)) const
    {
        m_family->insert(m_family->stockPath(), "TMVTS",
                         Champs{{"TMVTS_CODART", "P"}, {"TMVTS_CODMVT", "S"}, {"TMVTS_QTE", qte}, {"TMVTS_PU", pu},
                                {"TMVTS_IMP1", "OF7-10"}, {"TMVTS_IMP2", "AFF1"}, {"TMVTS_DATE", date}, {"TMVTS_LOT", lot},
                                {"TMVTS_site1", site}, {"TMVTS_MAG1", mag}});
    }

    // Another station's work, on its own connection to the stock, in one transaction.
    void autrePoste(const std::function<void(const db::Database &)> &travail) const
    {
        db::Database poste = db::Database::open(m_family->stockPath());
        db::Transaction unite(poste);
        travail(poste);
        unite.commit();
    }
    // Another station's issue of P from lots ("lot:quantity"), as its exit books it: a
    // movement and the lot decreased for each, the article's free quantity, and the lots
    // it empties purged but the last.
    void sortieAutrePoste(const QStringList &prises) const
    {
        autrePoste([&](const db::Database &poste) {
            double total = 0;
            for (const QString &prise : prises) {
                const int lot = prise.section(':', 0, 0).toInt();
                const double q = prise.section(':', 1).toDouble();
                poste.execute("INSERT INTO TMVTS (TMVTS_CODART, TMVTS_CODMVT, TMVTS_QTE, TMVTS_PU, TMVTS_DATE, TMVTS_IMP1, "
                              "TMVTS_IMP2, TMVTS_LOT) VALUES ('P', 'S', ?, 2.2, ?, 'OF8-10', 'AFF2', ?)",
                              {q, QDate(2024, 6, 9), lot});
                poste.execute("UPDATE TARTIS SET TARTIS_QTE = round(TARTIS_QTE - ?, 3) "
                              "WHERE TARTIS_CODART = 'P' AND TARTIS_LOT = ?",
                              {q, lot});
                total += q;
            }
            poste.execute("DELETE FROM TARTIS WHERE TARTIS_CODART = 'P' AND TARTIS_QTE = 0 "
                          "AND TARTIS_LOT < (SELECT max(TARTIS_LOT) FROM TARTIS WHERE TARTIS_CODART = 'P')");
            poste.execute("UPDATE TARTI SET TARTI_QTEDISP = round(TARTI_QTEDISP - ?, 3) WHERE TARTI_CODART = 'P'", {total});
        });
    }
    // Each lot of P that holds something, and each lot whose movements (entries less exits)
    // leave something, as "lot|quantity": the stock agrees with its movements when the two
    // lists are equal.
    QStringList lotsNonVides() const
    {
        return m_family->lignes("SELECT TARTIS_LOT, round(TARTIS_QTE, 4) FROM TARTIS "
                                "WHERE TARTIS_CODART = 'P' AND TARTIS_QTE <> 0 ORDER BY 1");
    }
    QStringList soldesMouvements() const
    {
        return m_family->lignes("SELECT TMVTS_LOT, round(SUM(CASE TMVTS_CODMVT WHEN 'E' THEN TMVTS_QTE "
                                "ELSE -TMVTS_QTE END), 4) AS solde FROM TMVTS WHERE TMVTS_CODART = 'P' "
                                "GROUP BY TMVTS_LOT HAVING solde <> 0 ORDER BY 1");
    }

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::StockSession>();
        m_choix = std::make_shared<fixture::ChoixLotsScripte>();
        Installer_Choix_Lots(m_choix);
    }
    void cleanup()
    {
        Installer_Choix_Lots(nullptr);
        m_family.reset();
    }

    // Told without asking: whether an issue of 3 P at S1 would ask the lot choice, now and
    // once entries of P opening a line of their own are booked first; and the line an entry
    // of P at its place U 1 of S1 joins (its place row's rank, 0 for none; -1 when it opens
    // a line of its own). Nothing is shown.
    void questionToldWithoutAsking_data()
    {
        QTest::addColumn<bool>("parLots");
        QTest::addColumn<QStringList>("stocks"); // place rows "site aisle lot|stock", or lots "lot|stock"
        QTest::addColumn<bool>("maintenant");
        QTest::addColumn<bool>("apresEntrees");
        QTest::addColumn<int>("ligneEntree");
        QTest::newRow("one place, the entry's") << false << QStringList{"S1 U 0|5"} << true << false << 1;
        QTest::newRow("two places, the entry joins the second") << false << QStringList{"S1 V 0|5", "S1 U 0|2"}
                                                                << false << false << 2;
        QTest::newRow("a place elsewhere: the entry opens S1's only one")
            << false << QStringList{"S2 U 0|5"} << true << true << -1;
        QTest::newRow("another place of S1: the entry opens a second")
            << false << QStringList{"S1 V 0|5"} << true << false << -1;
        QTest::newRow("no place: the article's stock at its own place") << false << QStringList() << true << false << 0;
        QTest::newRow("one lot") << true << QStringList{"3|5"} << true << false << -1;
        QTest::newRow("two lots") << true << QStringList{"3|5", "7|2"} << false << false << -1;
    }
    void questionToldWithoutAsking()
    {
        QFETCH(bool, parLots);
        QFETCH(QStringList, stocks);
        QVERIFY(m_family->ouvre(3, parLots, !parLots, 2));
        articleLots(7, {{"TARTI_GESTLOTS", parLots}});
        QList<qint64> rangees;
        for (const QString &s : stocks) {
            const QStringList c = s.section(u'|', 0, 0).split(u' ');
            const double qte = s.section(u'|', 1).toDouble();
            if (parLots)
                m_family->lot("P", c[0].toInt(), qte);
            else
                m_family->emplacement("P", c[0], c[1], c[1] == u"U" ? "1" : "2", c[2].toInt(), qte);
        }
        for (const QString &id : m_family->lignes("SELECT rowid FROM TARTI_LOC ORDER BY rowid"))
            rangees << id.toLongLong();
        QTEST(Sortie_Sans_Question(m_family->contexte(), bloc(3)), "maintenant");
        QTEST(Sortie_Sans_Question(m_family->contexte(), bloc(3), true), "apresEntrees");
        Bloc_Stock &entree = m_family->bloc("P", 5, "OF8", "AFF1", "S1", "U", "1");
        const std::optional<qint64> ligne = Ligne_Entree(m_family->contexte(), entree);
        QTEST(ligne ? (*ligne == 0 ? 0 : int(rangees.indexOf(*ligne)) + 1) : -1, "ligneEntree");
        QCOMPARE(m_choix->demandes(), 0);
        QCOMPARE(m_family->prompts->texts(), QStringList());
    }

    // The choice over several lots, settled before a caller's unit of work opens, is booked
    // inside it, where no window may be shown.
    void choiceSettledBeforeTheUnit()
    {
        QVERIFY(m_family->ouvre(3, true));
        articleLots(7);
        m_family->lot("P", 3, 3);
        m_family->lot("P", 7, 4);
        m_choix->tape({"1", "2"});
        const Lignes_Choisies choisies = Choisit_Lignes_Sortie(m_family->contexte(), bloc(3));
        QVERIFY(choisies.requises);
        QVERIFY(choisies.lignes.has_value());
        {
            db::Transaction unite(shell::Bases.Base_Stock);
            QVERIFY(ST_OUTO_Lignes(m_family->contexte(), *choisies.lignes, bloc(3)));
            unite.commit();
        }
        QCOMPARE(m_choix->demandes(), 1);
        QCOMPARE(lots(), (QStringList{"3:2", "7:2"}));
        QCOMPARE(m_family->lignes("SELECT TARTI_QTEDISP FROM TARTI"), QStringList{"4"});
    }

    // The choice shows each lot's entry, its references and date, read for a choice shown
    // only; a lot without entry shows none.
    void choiceShowsTheLotsEntries_data()
    {
        QTest::addColumn<bool>("places"); // the lots at place rows, else by lots alone
        QTest::newRow("by lots") << false;
        QTest::newRow("lots at places") << true;
    }
    void choiceShowsTheLotsEntries()
    {
        QFETCH(bool, places);
        QVERIFY(m_family->ouvre(3, true, places, 1));
        articleLots(9);
        m_family->lot("P", 3, 3);
        m_family->lot("P", 7, 4);
        m_family->lot("P", 8, 2);
        m_family->entree("P", 3, 3, "OF1", "AFF1", QDate(2024, 3, 1));
        m_family->entree("P", 7, 4, "OF2", "AFF2", QDate(2024, 4, 2));
        if (places) {
            m_family->emplacement("P", "S1", "U", "1", 3, 3);
            m_family->emplacement("P", "S1", "V", "2", 7, 4);
            m_family->emplacement("P", "S1", "W", "3", 8, 2);
        }
        m_choix->tape({"1", "2", "0"});
        QVERIFY(Choisit_Lignes_Sortie(m_family->contexte(), bloc(3)).lignes.has_value());
        QCOMPARE(m_choix->lignes().size(), 1);
        QStringList vues;
        for (const fixture::ChoixLotsScripte::Ligne &l : m_choix->lignes().first())
            vues << QString::number(l.lot) + u'|' + l.origine;
        QCOMPARE(vues, (QStringList{"3|OF1 AFF1 2024-03-01", "7|OF2 AFF2 2024-04-02", "8|  1899-12-30"}));
    }

    // Nothing to settle for a return, nor for an issue the stock would refuse anyway; a
    // cancelled choice leaves the issue without lines.
    void nothingToSettle_data()
    {
        QTest::addColumn<double>("qte");
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("annule");
        QTest::addColumn<bool>("requises");
        QTest::newRow("a return") << -2.0 << "S1" << false << false;
        QTest::newRow("refused: several sites, none given") << 2.0 << "" << false << false;
        QTest::newRow("cancelled") << 2.0 << "S1" << true << true;
    }
    void nothingToSettle()
    {
        QFETCH(double, qte);
        QFETCH(QString, site);
        QFETCH(bool, annule);
        QVERIFY(m_family->ouvre(3, true, false, 1));
        articleLots(7);
        m_family->lot("P", 3, 3);
        m_family->lot("P", 7, 4);
        if (annule)
            m_choix->annule();
        const Lignes_Choisies choisies = Choisit_Lignes_Sortie(m_family->contexte(), bloc(qte, site));
        QTEST(choisies.requises, "requises");
        QVERIFY(!choisies.lignes);
        QCOMPARE(m_choix->demandes(), annule ? 1 : 0);
        QCOMPARE(m_family->prompts->texts(), QStringList{});
    }

    // The lines settled before the unit read the article's own fields: its checks refuse
    // as the exit would (nothing to settle then), and its lines carry its place.
    void settledFromTheArticle_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<bool>("requises");
        QTest::addColumn<QStringList>("lignes"); // lot|quantity|site|aisle|post
        QTest::newRow("unknown article") << "inconnu" << false << QStringList();
        QTest::newRow("negative stock refused") << "negatif" << false << QStringList();
        QTest::newRow("no lot") << "sansLot" << false << QStringList();
        QTest::newRow("one lot, at the article's place") << "unLot" << true << QStringList{"12|2|S1|U|1"};
        QTest::newRow("not by lots") << "sansLots" << false << QStringList();
    }
    void settledFromTheArticle()
    {
        QFETCH(QString, cas);
        QVERIFY(m_family->ouvre(3, true));
        if (cas == "negatif")
            articleLots(1, {{"TARTI_stkneg", false}});
        else if (cas == "sansLots")
            articleLots(7, {{"TARTI_GESTLOTS", false}});
        else if (cas != "inconnu")
            articleLots(7);
        if (cas == "unLot" || cas == "negatif" || cas == "sansLots")
            m_family->lot("P", 12, 7);
        const Lignes_Choisies choisies = Choisit_Lignes_Sortie(m_family->contexte(), bloc(2));
        QTEST(choisies.requises, "requises");
        QStringList lignes;
        if (choisies.lignes)
            for (int i = 1; choisies.lignes->Lot_Etat[i] != -1; ++i)
                lignes << QStringList{QString::number(choisies.lignes->Lot_Etat[i]),
                                      QString::number(choisies.lignes->Lot_Qte[i]), choisies.lignes->Lot_Site[i],
                                      choisies.lignes->Lot_Allee[i], choisies.lignes->Lot_Poste[i]}
                                  .join(u'|');
        QTEST(lignes, "lignes");
        QCOMPARE(m_choix->demandes(), 0);
        QCOMPARE(m_family->prompts->texts(), QStringList{});
    }

    // One line takes the whole quantity, without the window.
    void oneLine()
    {
        QVERIFY(m_family->ouvre(3, true));
        articleLots(3);
        m_family->lot("P", 12, 3);
        QVERIFY(ST_OUTO(m_family->contexte(), bloc(5)));
        QCOMPARE(m_choix->demandes(), 0);
        QCOMPARE(mouvements(), QStringList{"12|5|2.2|S1|U  1  ||"});
        QCOMPARE(lots(), QStringList{"12:-2"});
        QCOMPARE(m_family->lignes("SELECT TARTI_QTEDISP FROM TARTI"), QStringList{"-2"});
    }

    // Three lots: the choice shows them, the lines typed are booked each with its lot.
    void choiceOverThreeLots_data()
    {
        QTest::addColumn<QStringList>("tape");     // empty: cancel
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("mvts");
        QTest::addColumn<QStringList>("lotsApres");
        const QStringList avant{"3:3", "7:4", "12:0"};
        QTest::newRow("2 from the first, 1 from the last")
            << QStringList{"2", "", "1"} << QStringList() << QStringList{"3|2|2.2|S1|U  1  ||", "12|1|2.2|S1|U  1  ||"}
            << QStringList{"3:1", "7:4", "12:-1"};
        QTest::newRow("the whole first lot: purged")
            << QStringList{"3", "0", "0"} << QStringList() << QStringList{"3|3|2.2|S1|U  1  ||"}
            << QStringList{"7:4", "12:0"};
        QTest::newRow("cancel") << QStringList() << QStringList() << QStringList() << avant;
        QTest::newRow("sum short, then cancel")
            << QStringList{"1", "1", ""}
            << QStringList{"La somme des qtés saisies ne correspond pas à la qté globale de la sortie."} << QStringList()
            << avant;
        QTest::newRow("above a line's stock goes back to 0")
            << QStringList{"4", "1", ""}
            << QStringList{"La somme des qtés saisies ne correspond pas à la qté globale de la sortie."} << QStringList()
            << avant;
    }
    void choiceOverThreeLots()
    {
        QFETCH(QStringList, tape);
        QFETCH(QStringList, mvts);
        QVERIFY(m_family->ouvre(3, true));
        articleLots(7);
        m_family->lot("P", 3, 3);
        m_family->lot("P", 7, 4);
        m_family->lot("P", 12, 0);
        m_family->entree("P", 3, 3, "BL1", "F1");
        if (tape.isEmpty())
            m_choix->annule();
        else
            m_choix->tape(tape);
        const QStringList avant = m_family->toutLeStock();
        const bool booked = ST_OUTO(m_family->contexte(), bloc(3));
        QCOMPARE(booked, !mvts.isEmpty());
        QCOMPARE(m_choix->demandes(), 1);
        QCOMPARE(m_choix->sorties().first().Qte, 3.0);
        QCOMPARE(m_choix->lignes().first().size(), 3);
        QCOMPARE(m_choix->lignes().first()[1].lot, qint16(7));
        QCOMPARE(m_choix->lignes().first()[1].stock, 4.0);
        QTEST(m_family->prompts->texts(), "messages");
        QCOMPARE(mouvements(), mvts);
        QTEST(lots(), "lotsApres");
        if (!booked)
            QCOMPARE(m_family->toutLeStock(), avant);
    }

    // An issue purges every empty lot of the article but its last, emptied by it or before.
    void issuePurgesLotsEmptiedBefore()
    {
        QVERIFY(m_family->ouvre(3, true));
        articleLots(6);
        m_family->lot("P", 3, 0);
        m_family->lot("P", 7, 4);
        m_family->lot("P", 12, 2);
        m_choix->tape({"0", "1", "0"});
        QVERIFY(ST_OUTO(m_family->contexte(), bloc(1)));
        QCOMPARE(mouvements(), QStringList{"7|1|2.2|S1|U  1  ||"});
        QCOMPARE(lots(), (QStringList{"7:3", "12:2"}));
    }

    // Quantities typed with more decimals than the stock keeps: each line is taken at the
    // stock's decimals, so that the movements, the lots and the article agree; a spread
    // whose lines so taken miss the total is refused like any wrong sum.
    void typedDecimalsBeyondTheStocks_data()
    {
        QTest::addColumn<int>("nbrDec");
        QTest::addColumn<QStringList>("tape");
        QTest::addColumn<QStringList>("mvts");      // lot|quantity; none: refused, then cancelled
        QTest::addColumn<QStringList>("lotsApres"); // lot:quantity
        QTest::newRow("2.9995 at 3 decimals is 3")
            << 3 << QStringList{"2,9995", "2"} << QStringList{"3|3", "7|2"} << QStringList{"7:2"};
        QTest::newRow("0.6 and 4 at 0 decimals are 1 and 4")
            << 0 << QStringList{"0.6", "4"} << QStringList{"3|1", "7|4"} << QStringList{"3:2", "7:0"};
        QTest::newRow("2.5 and 2.5 at 0 decimals are 3 and 3, not 5")
            << 0 << QStringList{"2.5", "2.5"} << QStringList() << QStringList{"3:3", "7:4"};
    }
    void typedDecimalsBeyondTheStocks()
    {
        QFETCH(int, nbrDec);
        QFETCH(QStringList, mvts);
        QVERIFY(m_family->ouvre(nbrDec, true));
        articleLots(7);
        m_family->lot("P", 3, 3);
        m_family->lot("P", 7, 4);
        QFETCH(QStringList, tape);
        m_choix->tape(tape);
        const bool booked = ST_OUTO(m_family->contexte(), bloc(5));
        QCOMPARE(booked, !mvts.isEmpty());
        if (!booked) {
            QCOMPARE(m_family->prompts->texts(),
                     QStringList{"La somme des qtés saisies ne correspond pas à la qté globale de la sortie."});
        }
        QCOMPARE(m_family->lignes("SELECT TMVTS_LOT, TMVTS_QTE FROM TMVTS ORDER BY rowid"), mvts);
        QTEST(lots(), "lotsApres");
        // The article's free quantity is the sum of its lots.
        QCOMPARE(m_family->lignes("SELECT TARTI_QTEDISP FROM TARTI"),
                 m_family->lignes("SELECT round(SUM(TARTIS_QTE), 4) FROM TARTIS"));
    }

    // With several sites and place rows elsewhere only: a line made up at the exit's site.
    void noLineMakesOneUp()
    {
        QVERIFY(m_family->ouvre(3, false, false, 2));
        m_family->article("P", 10, 0, 2.0, {{"TARTI_STKTAMP", 0.0}, {"TARTI_Site", "S2"}});
        m_family->emplacement("P", "S2", "B", "1", 0, 10);
        QVERIFY(ST_OUTO(m_family->contexte(), bloc(4)));
        QCOMPARE(mouvements(), QStringList{"0|4|2|S1|      ||"});
        QCOMPARE(places(), (QStringList{"S2|B|1|0|10|-", "S1|||0|-4|-"}));
    }

    // The line's own place row, else the site's row without place, else a new one; dated
    // for an inventory.
    void issuePlaces_data()
    {
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<bool>("inventaire");
        QTest::addColumn<QStringList>("apres");
        QTest::newRow("its own row")
            << QStringList{"S1|A|1|0|5", "S1|A|2|0|5"} << false << QStringList{"S1|A|1|0|5|-", "S1|A|2|0|2|-"};
        QTest::newRow("its own row, dated")
            << QStringList{"S1|A|1|0|5", "S1|A|2|0|5"} << true
            << QStringList{"S1|A|1|0|5|-", "S1|A|2|0|2|2024-06-10"};
    }
    void issuePlaces()
    {
        QFETCH(QStringList, avant);
        QFETCH(bool, inventaire);
        QVERIFY(m_family->ouvre(3, false, true, 1));
        m_family->article("P", 10, 0, 2.0, {{"TARTI_STKTAMP", 0.0}});
        for (const QString &row : avant) {
            const QStringList f = row.split('|');
            m_family->emplacement("P", f[0], f[1], f[2], f[3].toInt(), f[4].toDouble());
        }
        m_choix->tape({"", "3"});
        Bloc_Stock &p = bloc(3);
        p.Inventaire = inventaire;
        QVERIFY(ST_OUTO(m_family->contexte(), p));
        QCOMPARE(mouvements(), QStringList{"0|3|2|S1|A  2  ||"});
        QTEST(places(), "apres");
    }

    // Without place rows: the article's own place keeps what it held before, the exit's
    // site shows what went; nothing when the exit is at the article's own site.
    void issueFromTheArticlesPlace_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("apres");
        QTest::newRow("exit at another site") << "S2" << QStringList{"S1|U|1|0|10|-", "S2|||0|-4|-"};
        QTest::newRow("exit at its own site") << "S1" << QStringList();
    }
    void issueFromTheArticlesPlace()
    {
        QFETCH(QString, site);
        QVERIFY(m_family->ouvre(3, false, false, 2));
        m_family->article("P", 10, 0, 2.0, {{"TARTI_STKTAMP", 0.0}, {"TARTI_Site", "S1"}, {"TARTI_Allee", "U"}, {"TARTI_Poste", "1"}});
        QVERIFY(ST_OUTO(m_family->contexte(), bloc(4, site)));
        QTEST(places(), "apres");
        QCOMPARE(m_family->lignes("SELECT TARTI_QTEDISP FROM TARTI"), QStringList{"6"});
    }

    // A listed lot gone from the lots: the movement keeps its number, a lot after the
    // highest holds minus the quantity, and the places follow the new lot.
    void listedLotGone()
    {
        QVERIFY(m_family->ouvre(3, true, true, 1));
        articleLots(10);
        m_family->lot("P", 2, 4);
        m_family->lot("P", 8, 6);
        m_family->emplacement("P", "S1", "A", "1", 5, 10);
        QVERIFY(ST_OUTO(m_family->contexte(), bloc(3)));
        QCOMPARE(mouvements(), QStringList{"5|3|2.2|S1|A  1  ||"});
        QCOMPARE(lots(), (QStringList{"2:4", "8:6", "9:-3"}));
        QCOMPARE(places(), (QStringList{"S1|A|1|5|10|-", "S1|||9|-3|-"}));
    }

    // A return of 5 for a line issued 3 from lot 7 and 4 from lot 5: lot 7 gets 3 back at
    // its price, lot 5 gets 2 at its own; the places of the issues get them back.
    void returnToEarlierIssues()
    {
        QVERIFY(m_family->ouvre(3, true, true, 1));
        articleLots(10);
        m_family->lot("P", 5, 1);
        m_family->lot("P", 7, 0);
        m_family->emplacement("P", "S1", "A", "1", 7, 0);
        m_family->emplacement("P", "S1", "B", "2", 5, 1);
        sortieAnterieure(7, 3, 2.5, "S1", "A  1  ");
        sortieAnterieure(5, 4, 2.25, "S1", "B  2  ", QDate(2024, 4, 1));
        sortieAnterieure(5, -1, 2.0, "S1", "X  9  ", QDate(2024, 3, 1)); // an older return
        sortieAnterieure(5, 1, 2.75, "S1", "B  2  ", QDate(2024, 5, 2));  // the latest gives price and place
        QVERIFY(ST_OUTO(m_family->contexte(), bloc(-5)));
        QCOMPARE(m_choix->demandes(), 0);
        QCOMPARE(mouvements(), (QStringList{"7|-3|2.5|S1|A  1  ||", "5|-2|2.75|S1|B  2  ||"}));
        QCOMPARE(lots(), (QStringList{"5:3", "7:3"}));
        QCOMPARE(places(), (QStringList{"S1|A|1|7|3|-", "S1|B|2|5|3|-"}));
        QCOMPARE(m_family->lignes("SELECT TARTI_QTEDISP FROM TARTI"), QStringList{"15"});
    }

    // More returned than issued: a new lot after the last holds it all, at the exit cost.
    void returnBeyondIssues()
    {
        QVERIFY(m_family->ouvre(3, true));
        articleLots(10);
        m_family->lot("P", 4, 10);
        sortieAnterieure(4, 2, 2.5);
        QVERIFY(ST_OUTO(m_family->contexte(), bloc(-5)));
        QCOMPARE(mouvements(), QStringList{"5|-5|2.2|S1|      ||"});
        QCOMPARE(lots(), (QStringList{"4:10", "5:5"}));
    }

    // The return to a place of an article without place rows, away from its own site: the
    // returning site gets what comes back, its own place the rest of the stock.
    void returnToAnotherSite()
    {
        QVERIFY(m_family->ouvre(3, false, false, 2));
        m_family->article("P", 10, 0, 2.0, {{"TARTI_STKTAMP", 0.0}, {"TARTI_Site", "S1"}, {"TARTI_Allee", "U"}, {"TARTI_Poste", "1"}});
        QVERIFY(ST_OUTO(m_family->contexte(), bloc(-4, "S2")));
        QCOMPARE(places(), (QStringList{"S1|U|1|0|10|-", "S2|||0|4|-"}));
        QCOMPARE(mouvements(), QStringList{"0|-4|2|S2|      ||"});
    }

    // Two stations issue 20 of P from the same lots. The other station books its issue
    // after this one chose its lots and before its exit is written: a lot chosen here that
    // the other changed refuses the exit, nothing written; a lot left out of the choice
    // may change. Either way the lots agree with the movements.
    void lotChangedSinceTheChoice_data()
    {
        QTest::addColumn<QStringList>("autre"); // the other station's issue, "lot:quantity"
        QTest::addColumn<QString>("refus");     // empty: booked
        QTest::addColumn<QStringList>("lotsApres");
        QTest::newRow("lot 1 emptied and purged")
            << QStringList{"1:19.529", "2:0.471"}
            << "Le lot 1 de l'article P a été modifié par un autre poste depuis le choix des lots : la sortie n'a pas "
               "été faite, rien n'a été enregistré."
            << QStringList{"2:35.796", "3:-1.22"};
        QTest::newRow("lot 2 lowered")
            << QStringList{"2:5"}
            << "Le lot 2 de l'article P a été modifié par un autre poste depuis le choix des lots : la sortie n'a pas "
               "été faite, rien n'a été enregistré."
            << QStringList{"1:19.529", "2:31.267", "3:-1.22"};
        QTest::newRow("a lot not chosen") << QStringList{"3:1"} << QString() << QStringList{"2:35.796", "3:-2.22"};
    }
    void lotChangedSinceTheChoice()
    {
        QFETCH(QStringList, autre);
        QFETCH(QString, refus);
        QVERIFY(m_family->ouvre(3, true));
        articleLots(54.576);
        m_family->lot("P", 1, 19.529);
        m_family->lot("P", 2, 36.267);
        m_family->lot("P", 3, -1.22);
        m_family->entree("P", 1, 19.529, "BL1", "F1");
        m_family->entree("P", 2, 36.267, "BL2", "F1");
        m_family->entree("P", 3, 0, "BL3", "F1");
        sortieAnterieure(3, 1.22, 2.0);
        QStringList apresAutre;
        m_choix->tape({"19.529", "0.471", ""}).puis([&] {
            sortieAutrePoste(autre);
            apresAutre = m_family->toutLeStock();
        });
        QCOMPARE(ST_OUTO(m_family->contexte(), bloc(20)), refus.isEmpty());
        QCOMPARE(m_choix->demandes(), 1);
        QCOMPARE(m_family->prompts->texts(), refus.isEmpty() ? QStringList() : QStringList{refus});
        if (!refus.isEmpty())
            QCOMPARE(m_family->toutLeStock(), apresAutre);
        QTEST(lots(), "lotsApres");
        QCOMPARE(lotsNonVides(), soldesMouvements());
    }

    // The same over places without lots: the place chosen here, changed by the other
    // station, refuses the exit; another place may change.
    void placeChangedSinceTheChoice_data()
    {
        QTest::addColumn<QString>("poste"); // the post the other station takes 5 from
        QTest::addColumn<QString>("refus");
        QTest::addColumn<QStringList>("placesApres");
        QTest::newRow("the place chosen")
            << "1"
            << "L'emplacement S1 A 1 de l'article P a été modifié par un autre poste depuis le choix des lots : la "
               "sortie n'a pas été faite, rien n'a été enregistré."
            << QStringList{"S1|A|1|0|5|-", "S1|A|2|0|10|-"};
        QTest::newRow("another place") << "2" << QString() << QStringList{"S1|A|1|0|7|-", "S1|A|2|0|5|-"};
    }
    void placeChangedSinceTheChoice()
    {
        QFETCH(QString, poste);
        QFETCH(QString, refus);
        QVERIFY(m_family->ouvre(3, false, true, 1));
        m_family->article("P", 20, 0, 2.0, {{"TARTI_STKTAMP", 0.0}});
        m_family->emplacement("P", "S1", "A", "1", 0, 10);
        m_family->emplacement("P", "S1", "A", "2", 0, 10);
        QStringList apresAutre;
        m_choix->tape({"3", ""}).puis([&] {
            autrePoste([&](const db::Database &autre) {
                autre.execute("UPDATE TARTI_LOC SET TARTI_LOC_QTE = TARTI_LOC_QTE - 5 WHERE TARTI_LOC_Poste = ?", {poste});
                autre.execute("UPDATE TARTI SET TARTI_QTEDISP = TARTI_QTEDISP - 5");
            });
            apresAutre = m_family->toutLeStock();
        });
        QCOMPARE(ST_OUTO(m_family->contexte(), bloc(3)), refus.isEmpty());
        QCOMPARE(m_family->prompts->texts(), refus.isEmpty() ? QStringList() : QStringList{refus});
        if (!refus.isEmpty())
            QCOMPARE(m_family->toutLeStock(), apresAutre);
        QTEST(places(), "placesApres");
    }

    // Refusals of the return road: nothing is written.
    void returnRefused_data()
    {
        QTest::addColumn<QStringList>("sorties"); // "lot:qty"
        QTest::addColumn<QStringList>("lotsArticle");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("latest lot over-returned") << QStringList{"7:2", "7:-3", "5:6"} << QStringList{"5:0", "7:0"}
                                                  << QStringList();
        QTest::newRow("second group over-returned, checked first") << QStringList{"7:2", "5:1", "5:-2", "3:9"}
                                                                   << QStringList{"3:0", "5:0", "7:0"} << QStringList();
        QTest::newRow("no last lot below 32000") << QStringList() << QStringList{"32001:1"}
                                                 << QStringList{"ERREUR INTERNE : L'article P n'a pas de lot"};
    }
    void returnRefused()
    {
        QFETCH(QStringList, sorties);
        QFETCH(QStringList, lotsArticle);
        QVERIFY(m_family->ouvre(3, true));
        articleLots(10);
        m_family->lot("A", 1, 1);
        for (const QString &l : lotsArticle)
            m_family->lot("P", l.section(':', 0, 0).toInt(), l.section(':', 1).toDouble());
        for (const QString &s : sorties)
            sortieAnterieure(s.section(':', 0, 0).toInt(), s.section(':', 1).toDouble(), 2.0);
        const QStringList avant = m_family->toutLeStock();
        QVERIFY(!ST_OUTO(m_family->contexte(), bloc(-4)));
        QTEST(m_family->prompts->texts(), "messages");
        QCOMPARE(m_family->toutLeStock(), avant);
    }

    // Lines that cannot be listed (a place row without lot number): the listing's message,
    // and the exit stops; it is never booked on a line made up without lot.
    void listingFailureStopsTheExit()
    {
        QVERIFY(m_family->ouvre(3, true, true, 1));
        articleLots(7);
        m_family->lot("P", 3, 7);
        m_family->insert(m_family->stockPath(), "TARTI_LOC",
                         Champs{{"TARTI_LOC_Codart", "P"}, {"TARTI_LOC_Site", "S1"}, {"TARTI_LOC_QTE", 7.0}});
        const QStringList avant = m_family->toutLeStock();
        QVERIFY(!ST_OUTO(m_family->contexte(), bloc(2)));
        const QStringList texts = m_family->prompts->texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith("Procedure Init_Liste_Lots    err. 94"), qPrintable(texts[0]));
        QCOMPARE(m_choix->demandes(), 0);
        QCOMPARE(m_family->toutLeStock(), avant);
    }

    // Inside a caller's unit of work nobody may be asked anything: an exit that needs the
    // lot choice, or that a check refuses, throws to the caller, which rolls back; one
    // line is booked as part of the unit.
    void insideAUnitOfWork_data()
    {
        QTest::addColumn<QStringList>("lotsArticle");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("echec"); // empty: booked
        QTest::newRow("the lot choice") << QStringList{"3:3", "7:4"} << "S1"
                                        << "Le choix des lots de l'article P ne peut se faire pendant un enregistrement : "
                                           "la sortie n'est pas faite.";
        QTest::newRow("a check") << QStringList{"3:3"} << "" << "En multiSites, le site de sortie est obligatoire";
        QTest::newRow("one line") << QStringList{"3:3"} << "S1" << "";
    }
    void insideAUnitOfWork()
    {
        QFETCH(QStringList, lotsArticle);
        QFETCH(QString, site);
        QFETCH(QString, echec);
        QVERIFY(m_family->ouvre(3, true, false, 1));
        articleLots(7);
        for (const QString &l : lotsArticle)
            m_family->lot("P", l.section(':', 0, 0).toInt(), l.section(':', 1).toDouble());
        db::Transaction unit(shell::Bases.Base_Stock);
        try {
            QVERIFY(ST_OUTO(m_family->contexte(), bloc(2, site)));
            QVERIFY(echec.isEmpty());
            // Seen inside the unit only, on its connection.
            QCOMPARE(shell::Bases.Base_Stock.scalar("SELECT TARTIS_QTE FROM TARTIS WHERE TARTIS_CODART = 'P'").toDouble(), 1.0);
        } catch (const Echec_Stock &e) {
            QCOMPARE(e.description(), echec);
        }
        QCOMPARE(m_choix->demandes(), 0);
        QVERIFY(m_family->prompts->texts().isEmpty());
    }

    // Inside a caller's unit, an exit whose last write the engine refuses (a rule of the
    // file's own) throws a refusal the unit goes on after: none of the exit's rows stay,
    // the unit's other writes commit. The exit of one movement takes that movement back
    // itself; one that writes more (lots, the inventory date) goes back to its save point.
    void refusedInsideAUnitThatGoesOn_data()
    {
        QTest::addColumn<bool>("parLots");
        QTest::addColumn<bool>("inventaire");
        QTest::addColumn<QString>("champRefuse");
        QTest::newRow("one movement") << false << false << "TARTI_QTEDISP";
        QTest::newRow("one movement, the inventory date") << false << true << "TARTI_DatDernInv";
        QTest::newRow("by lots") << true << false << "TARTI_QTEDISP";
    }
    void refusedInsideAUnitThatGoesOn()
    {
        QFETCH(bool, parLots);
        QFETCH(bool, inventaire);
        QFETCH(QString, champRefuse);
        QVERIFY(m_family->ouvre(3, parLots));
        if (parLots) {
            articleLots(7);
            m_family->lot("P", 3, 7);
        } else {
            m_family->article("P", 7, 0, 2.0, {{"TARTI_STKTAMP", 0.0}});
        }
        m_family->execute(m_family->stockPath(), "CREATE TRIGGER refus BEFORE UPDATE OF " + champRefuse
                                                     + " ON TARTI BEGIN SELECT RAISE(ABORT, 'refusé'); END");
        const QStringList avant = m_family->toutLeStock();
        {
            db::Transaction unite(shell::Bases.Base_Stock);
            shell::Bases.Base_Stock.execute("INSERT INTO TFAM (TFAM_CODE, TFAM_LIBELLE) VALUES ('F1', 'autre')");
            Bloc_Stock &p = bloc(2);
            p.Inventaire = inventaire;
            try {
                ST_OUTO(m_family->contexte(), p);
                QFAIL("the exit was booked");
            } catch (const Echec_Stock &e) {
                QVERIFY2(Refus_Regle(e), qPrintable(e.description()));
                QVERIFY2(e.description().contains("refusé"), qPrintable(e.description()));
            }
            unite.commit();
        }
        QCOMPARE(m_family->toutLeStock(), avant);
        QCOMPARE(m_family->lignes("SELECT TFAM_CODE FROM TFAM"), QStringList{"F1"});
        QVERIFY(m_family->prompts->texts().isEmpty());
    }

    // A write refused half-way (the places, after the movements and lots): the whole exit
    // is undone, with the procedure's message.
    void failureLeavesTheStockAsItWas()
    {
        QVERIFY(m_family->ouvre(3, true, true, 1));
        articleLots(7);
        m_family->lot("P", 3, 3);
        m_family->lot("P", 7, 4);
        m_family->emplacement("P", "S1", "A", "1", 3, 3);
        m_family->emplacement("P", "S1", "A", "2", 7, 4);
        m_family->execute(m_family->stockPath(), "CREATE TRIGGER refus AFTER UPDATE ON TARTI_LOC WHEN NEW.TARTI_LOC_lot = 7 "
                                                 "BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
        m_choix->tape({"1", "2"});
        const QStringList avant = m_family->toutLeStock();
        QVERIFY(!ST_OUTO(m_family->contexte(), bloc(3)));
        const QStringList texts = m_family->prompts->texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith("Procedure ST_OUT0_MvtLots : err. "), qPrintable(texts[0]));
        QCOMPARE(m_family->toutLeStock(), avant);
    }
};

QTEST_GUILESS_MAIN(tst_sortie_lots)
#include "tst_sortie_lots.moc"
