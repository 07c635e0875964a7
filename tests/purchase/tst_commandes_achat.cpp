// The purchase orders' home: the open lines with their instalments as the planning reads
// them, the orders added for subcontracted operations, and the yearly counters.

#include "purchase/commandes_achat.h"
#include "support/baseachat.h"

#include <QTest>

using namespace purchase;
using fixture::Champs;

namespace {
// Checks the purchase-order reads and writes against rows that each test plants itself. init()
// builds a new fixture family and opens the purchasing database from it; the small helpers write
// through the family while the functions under test go through m_achat, so both have to reach the
// same data. Open lines are flattened into short strings, which lets one comparison cover sorting,
// rest, date, header and instalments together. cleanup() closes the database before the family
// goes. J is the day the tests' dates count from: J.addDays(9) is 10 June and prints as "10".
const QDate J(2026, 6, 1);
}

class tst_commandes_achat : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_family;
    // Declared after m_family, so on destruction this handle goes first, the same order cleanup()
    // follows.
    db::Database m_achat;

    QString achatPath() const { return m_family->family().achatPath; }
    // A null souhaitee leaves the order without a wished date, as STOCK-0003 needs in openLines().
    void entete(const QString &num, const QDate &souhaitee, const QDate &date = J) const
    {
        m_family->insert(achatPath(), QStringLiteral("TCMD"),
                         Champs{{"TCMD_NumCmde", num}, {"TCMD_DatCmde", date}, {"TCMD_DatLivrSouh", souhaitee}});
    }
    // solde is a db::Value rather than a bool so that a row can also hold null there, a third
    // state beside open and closed. With a null confirmee the expected date has to come from the
    // order's header.
    void ligne(const QString &num, const QString &ref, const QString &art, double qte, double livr,
               const QDate &confirmee = {}, const db::Value &solde = false) const
    {
        m_family->insert(achatPath(), QStringLiteral("TCMD_DETAIL"),
                         Champs{{"TCMD_DETAIL_NumCmde", num}, {"TCMD_DETAIL_RefFourn", ref},
                                {"TCMD_DETAIL_CodArt", art}, {"TCMD_DETAIL_Qte", qte}, {"TCMD_DETAIL_QteLivr", livr},
                                {"TCMD_DETAIL_DatConfirm", confirmee}, {"TCMD_DETAIL_Solde", solde}});
    }
    // An instalment finds its line by order number, supplier reference and article together; a row
    // that agrees on only two of them must stay off the line.
    void echeance(const QString &num, const QString &ref, const QString &art, const QDate &date, double qte,
                  double livr) const
    {
        m_family->insert(achatPath(), QStringLiteral("TCMD_DETAIL_ECH"),
                         Champs{{"TCMD_DETAIL_ECH_NUMCMDE", num}, {"TCMD_DETAIL_ECH_REFFOURN", ref},
                                {"TCMD_DETAIL_ECH_CODART", art}, {"TCMD_DETAIL_ECH_DATECH", date},
                                {"TCMD_DETAIL_ECH_QTECMDE", qte}, {"TCMD_DETAIL_ECH_QTELIVR", livr}});
    }
    // "order/ref rest expected-date header? instalments", one per line read.
    static QStringList decrit(const QList<Ligne_Achat_Ouverte> &lignes)
    {
        // Only the day of the month is printed, so dates within one test must share a month to be
        // told apart. Example: 6 ordered, none delivered, wished on 10 June, with instalments of 2
        // (all delivered) and 4, gives "STOCK-0001/R2 6 10 E [09:0 20:4]".
        QStringList r;
        for (const Ligne_Achat_Ouverte &l : lignes) {
            QStringList ech;
            for (const Echeance_Achat &e : l.echeances)
                ech << QStringLiteral("%1:%2").arg(e.date.toString("dd"), QString::number(e.reste()));
            r << QStringLiteral("%1/%2 %3 %4 %5%6 [%7]")
                     .arg(l.numCmde, l.refFourn, QString::number(l.reste()),
                          l.datePrevue().isValid() ? l.datePrevue().toString("dd") : QStringLiteral("-"),
                          l.enTete ? QStringLiteral("E") : QStringLiteral("sans"),
                          l.attendue() ? QString() : QStringLiteral(" non"), ech.join(' '));
        }
        return r;
    }

private slots:
    // Rows added from initTestCase_data() are global data: Qt Test repeats each test function,
    // init() and cleanup() included, for every such row.
    void initTestCase_data() { fixture::deuxOuverturesAchat(); }
    void init()
    {
        m_family = std::make_unique<fixture::FixtureFamily>();
        m_achat = fixture::baseAchatDuCas(*m_family);
    }
    void cleanup()
    {
        // The database was opened from the family, so it is closed while the family still exists.
        fixture::fermeAchat(m_achat);
        m_family.reset();
    }

    // Lines of C: closed ones left out, by expected date (confirmed, else the order's
    // wished date; none first), each with its own instalments in date order.
    void openLines()
    {
        entete("STOCK-0001", J.addDays(9));
        entete("STOCK-0002", J.addDays(3));
        entete("STOCK-0003", {});
        ligne("STOCK-0001", "R1", "C", 3, 0, J.addDays(4));              // confirmed: the 5th
        ligne("STOCK-0001", "R2", "C", 6, 0);                             // the order's 10th
        ligne("STOCK-0002", "R1", "C", 5, 1);                             // the order's 4th
        ligne("STOCK-0002", "R9", "C", 5, 0, {}, true);                   // closed
        // 3 delivered of 2 ordered leaves -1. The line is still listed: it is the closed mark that
        // takes a line out here, not the quantity.
        ligne("STOCK-0003", "R1", "C", 2, 3);                             // no date: first
        ligne("STOCK-0002", "R1", "D", 7, 0);                             // another article
        ligne("STOCK-0009", "R1", "C", 4, 0, J.addDays(1));               // no header, confirmed
        // Nothing gives this line a date, hence " non" from attendue(). STOCK-0003 has no date
        // either, but its header exists and it stays expected.
        ligne("STOCK-0008", "R1", "C", 8, 0);                             // no header, no date
        ligne("STOCK-0004", "R1", "C", 1, 0, {}, db::Value());            // never marked: not counted
        // The later instalment is entered first, so "09:0 20:4" proves the sort by date. The one
        // delivered in full is kept, with a rest of 0.
        echeance("STOCK-0001", "R2", "C", J.addDays(19), 4, 0);
        echeance("STOCK-0001", "R2", "C", J.addDays(8), 2, 2);
        // Same order and reference as C's line R1, which must nevertheless read "[]".
        echeance("STOCK-0001", "R1", "D", J.addDays(2), 9, 0);            // another article's
        // Asked in lower case while the rows hold "C", so the article match has to ignore case.
        QCOMPARE(decrit(Lit_Lignes_Ouvertes(m_achat, QStringLiteral("c"))),
                 (QStringList{"STOCK-0003/R1 -1 - E []",
                              "STOCK-0008/R1 8 - sans non []", "STOCK-0009/R1 4 02 sans []",
                              "STOCK-0002/R1 4 04 E []", "STOCK-0001/R1 3 05 E []",
                              "STOCK-0001/R2 6 10 E [09:0 20:4]"}));
        // Without an article the result is keyed by article code, here C and D, and each list must
        // equal what the single-article call returns.
        const auto tous = Lit_Lignes_Ouvertes(m_achat);
        QCOMPARE(tous.keys().size(), 2);
        QCOMPARE(tous.value("C"), Lit_Lignes_Ouvertes(m_achat, QStringLiteral("C")));
        // The instalment planted for D belongs to STOCK-0001, so D's line on STOCK-0002 shows
        // none.
        QCOMPARE(decrit(tous.value("D")), QStringList{"STOCK-0002/R1 7 04 E []"});
        QCOMPARE(tous.value("D").first().datCmde, J);
    }

    void codesAreBound_data()
    {
        QTest::addColumn<QString>("article");
        QTest::newRow("quote") << "A'B";
        // Pasted into the statement as plain text, this code would make the condition true for the
        // line of OTHER too, and two lines would come back instead of one.
        QTest::newRow("injection") << "X' OR '1'='1";
    }
    void codesAreBound()
    {
        QFETCH(QString, article);
        entete("STOCK-0001", J);
        // The reference carries a quote as well, which puts the instalment lookup to the same test
        // as the article.
        ligne("STOCK-0001", "R'1", article, 2, 0);
        ligne("STOCK-0001", "R2", "OTHER", 2, 0);
        echeance("STOCK-0001", "R'1", article, J, 2, 0);
        QCOMPARE(decrit(Lit_Lignes_Ouvertes(m_achat, article)), QStringList{"STOCK-0001/R'1 2 01 E [01:2]"});
    }

    void addOrder()
    {
        Commande_Achat c;
        c.numCmde = "J0001-0007";
        c.datCmde = J;
        c.numAff = "J0001";
        c.codFourn = "TRAIT";
        c.codCli = "CLI'1";
        c.condPaie = "30 jours";
        c.modRegl = "Virement";
        Ligne_Commande_Achat l;
        l.refFourn = "PIECE";
        l.libArt = "Trempe";
        l.prixUnit = 140;
        l.datCre = J;
        QVERIFY(!Commande_Existe(m_achat, c.numCmde));
        Ajoute_Commande(m_achat, c, l);
        QVERIFY(Commande_Existe(m_achat, "j0001-0007"));
        // The whole structure is compared, so fields left unset above must also come back equal to
        // their defaults.
        QCOMPARE(Lit_Commande(m_achat, c.numCmde), c);
        QCOMPARE(Lit_Lignes_Commande(m_achat, c.numCmde), QList<Ligne_Commande_Achat>{l});
        // Open, nothing delivered; its article "*" is no article's.
        QCOMPARE(m_achat.scalar("SELECT TCMD_DETAIL_Solde FROM " + m_achat.table("TCMD_DETAIL")).toBool(), false);
        QCOMPARE(m_achat.scalar("SELECT TCMD_DETAIL_QteLivr FROM " + m_achat.table("TCMD_DETAIL")).toDouble(), 0.0);
        // "PIECE" is the line's supplier reference; it must not be taken for an article code.
        QVERIFY(Lit_Lignes_Ouvertes(m_achat, "PIECE").isEmpty());

        // The same number again: refused, the first order as it was.
        c.codFourn = "AUTRE";
        // QFAIL leaves the test if nothing is thrown, and an error with any other number fails the
        // comparison in the handler.
        try {
            Ajoute_Commande(m_achat, c, l);
            QFAIL("an existing order was written over");
        } catch (const db::Error &e) {
            QCOMPARE(e.number(), db::err::DuplicateKey);
        }
        QCOMPARE(Lit_Commande(m_achat, c.numCmde)->codFourn, QStringLiteral("TRAIT"));
        // Still one line: the refused call must not leave its detail line behind under the
        // existing order.
        QCOMPARE(Lit_Lignes_Commande(m_achat, c.numCmde).size(), 1);
    }

    // The lines still to deliver of the articles asked, letter case aside: in the order of
    // the articles given, then by order number; one reading for many articles, however many.
    void linesInProgress_data()
    {
        QTest::addColumn<int>("autres"); // articles asked besides, with no line
        QTest::newRow("few articles") << 0;
        QTest::newRow("more than one statement takes") << 1200;
    }
    void linesInProgress()
    {
        QFETCH(int, autres);
        entete("STOCK-0002", J.addDays(3));
        // Written directly because entete() takes no supplier; this order in turn has no wished
        // date.
        m_family->insert(achatPath(), QStringLiteral("TCMD"),
                         Champs{{"TCMD_NumCmde", "STOCK-0001"}, {"TCMD_DatCmde", J}, {"TCMD_CodFourn", "F1"}});
        ligne("STOCK-0002", "R1", "C", 5, 1);
        ligne("STOCK-0001", "R1", "c", 3, 0);
        ligne("STOCK-0001", "R2", "C", 3, 3);             // delivered
        ligne("STOCK-0001", "R3", "C", 3, 0, {}, true);   // closed
        ligne("STOCK-0003", "R1", "D", 2, 0);             // no header
        ligne("STOCK-0001", "R4", "E", 9, 0);             // not asked
        QStringList articles;
        for (int i = 0; i < autres; ++i)
            articles << QStringLiteral("X%1").arg(i);
        // "d" lands in the middle (index 600 of 1200) and "C" at the very end, so D's line must
        // come out before C's although C sorts first. With 1200 others the two are also far apart
        // in the list.
        articles.insert(articles.size() / 2, QStringLiteral("d"));
        articles << QStringLiteral("C");
        QStringList lues;
        for (const Ligne_En_Cours &l : Lignes_En_Cours(m_achat, articles))
            lues << QStringLiteral("%1 %2 %3 %4 %5 %6")
                        .arg(l.codArt, l.numCmde, l.codFourn, l.datCmde.toString("dd"),
                             QString::number(l.qte - l.qteLivr), l.datLivrSouh.toString("dd"));
        // Missing values print as nothing, which explains the runs of blanks: D's order has no
        // header, so supplier and both dates are empty around the rest of 2. The codes come back
        // as stored, "c" and "C", yet count as one article sorted by order number.
        QCOMPARE(lues, (QStringList{"D STOCK-0003   2 ", "c STOCK-0001 F1 01 3 ", "C STOCK-0002  01 4 04"}));
        QCOMPARE(Lignes_En_Cours(m_achat, {}), QList<Ligne_En_Cours>{});
    }

    void counters()
    {
        // The year is stored as four characters, so 999 has to be looked up as "0999".
        m_family->insert(achatPath(), QStringLiteral("TSEQ"),
                         QList<Champs>{{{"TSEQ_Annee", "2026"}, {"TSEQ_NumCourCmde", 12}},
                                       {{"TSEQ_Annee", "0999"}, {"TSEQ_NumCourCmde", 3}}});
        QCOMPARE(Lit_Compteur(m_achat, 2026), std::optional<qint64>(12));
        QCOMPARE(Lit_Compteur(m_achat, 999), std::optional<qint64>(3));
        QCOMPARE(Lit_Compteur(m_achat, 2027), std::nullopt);
        QVERIFY(Ecrit_Compteur(m_achat, 2026, 13));
        // Writing to a year without a row reports false and, as the last comparison shows, does
        // not create the row.
        QVERIFY(!Ecrit_Compteur(m_achat, 2027, 1));
        QCOMPARE(Lit_Compteur(m_achat, 2026), std::optional<qint64>(13));
        QCOMPARE(Lit_Compteur(m_achat, 2027), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(tst_commandes_achat)
#include "tst_commandes_achat.moc"
