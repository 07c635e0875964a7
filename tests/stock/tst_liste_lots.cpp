// The lot lists of an exit: place lines, lot lines or one line without lot, with the
// entry that created each lot.

#include "support/stocksession.h"
#include "stock/liste_lots.h"
#include "stock/tab_lots.h"

#include <QTest>

using namespace stock;

namespace {

// Lines 1..n as "lot|qty|site|aisle|post|imp1|imp2|date" (Null date: "-").
QStringList lignesListe(const Tab_Lots &Lots, int n)
{
    // Lines count from 1, and n is the count given by Init_Liste_Lots. The end mark at n + 1 is
    // not part of the text.
    QStringList out;
    // A Null date needs a sign of its own because a line may also hold the zero date, which prints
    // as 1899-12-30: the tests tell the two apart.
    for (int i = 1; i <= n; ++i)
        out << QStringList{QString::number(Lots.Lot_Etat[i]),   db::Value(Lots.Lot_Qte[i]).toString(),
                           Lots.Lot_Site[i],                    Lots.Lot_Allee[i],
                           Lots.Lot_Poste[i],                   Lots.Lot_IMP1[i],
                           Lots.Lot_IMP2[i],                    Lots.Lot_Date[i].isNull() ? "-" : Lots.Lot_Date[i].toString()}
                   .join('|');
    return out;
}

// Writes lines 1..n of every list, line i holding i, and the end mark after them.
void ecritLignes(Tab_Lots &t, int n)
{
    for (int i = 1; i <= n; ++i) {
        t.Lot_Etat[i] = qint16(i);
        t.Lot_Qte[i] = i;
        t.Lot_Site[i] = QString::number(i);
        t.Lot_Allee[i] = QString::number(i);
        t.Lot_Poste[i] = QString::number(i);
        t.Lot_IMP1[i] = QString::number(i);
        t.Lot_IMP2[i] = QString::number(i);
        t.Lot_Date[i] = QDate(2024, 1, 1).addDays(i);
        t.Lot_Lu[i] = {double(i), i, double(i)};
    }
    // The mark takes one index more than the lines, so even a full table needs room after line
    // Lots_Max_Lignes.
    t.Lot_Etat[n + 1] = -1;
}

// Whether line i of every list holds i (a written line) or a fresh value.
bool ligneEcrite(const Tab_Lots &t, int i)
{
    const Lecture_Ligne &lu = t.Lot_Lu[i];
    return t.Lot_Etat[i] == i && t.Lot_Qte[i] == i && t.Lot_Site[i] == QString::number(i)
        && t.Lot_Allee[i] == QString::number(i) && t.Lot_Poste[i] == QString::number(i)
        && t.Lot_IMP1[i] == QString::number(i) && t.Lot_IMP2[i] == QString::number(i)
        && t.Lot_Date[i] == db::Value(QDate(2024, 1, 1).addDays(i)) && lu.lot == double(i) && lu.place == i
        && lu.qtePlace == i;
}
// The line of the end mark is not fresh, as its state is -1. After n lines the callers therefore
// begin at n + 2.
bool ligneFraiche(const Tab_Lots &t, int i)
{
    const Lecture_Ligne &lu = t.Lot_Lu[i];
    return t.Lot_Etat[i] == 0 && t.Lot_Qte[i] == 0 && t.Lot_Site[i].isEmpty() && t.Lot_Allee[i].isEmpty()
        && t.Lot_Poste[i].isEmpty() && t.Lot_IMP1[i].isEmpty() && t.Lot_IMP2[i].isEmpty() && t.Lot_Date[i].isNull()
        && !lu.lot && lu.place == 0 && lu.qtePlace == 0;
}

} // namespace

// Most tests follow one path: open the session with its settings, write article P with its lots,
// places and movements, then call Init_Liste_Lots. That call fills Lots and returns the number of
// lines, or no value after a failure, which it reports through the session's prompts. The session
// and Lots are members shared by the helpers and renewed around each test, so no test may count on
// what another has left.
class tst_liste_lots : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StockSession> m_family;
    Tab_Lots Lots; // the lists filled by the test's Init_Liste_Lots

    // Goes through m_family, so it can be called only between init and cleanup. Just the site
    // varies from test to test, and an empty one stands for every site.
    Bloc_Stock &bloc(const QString &site)
    {
        return m_family->bloc("P", 0, "", "", site, "", "");
    }

private slots:
    void init()
    {
        // QTest runs init before each data row as well as each test, so every row starts with a
        // new session.
        m_family = std::make_unique<fixture::StockSession>();
        // Lots outlives a single test, so lines written by the row before would otherwise still be
        // there to read.
        Lots = Tab_Lots();
    }
    void cleanup()
    {
        // Also runs after a failed check, so the session is closed whatever the result.
        m_family.reset();
    }

    // Lots of P as "lot:qty"; places as "site|aisle|post|lot|qty".
    void lines_data()
    {
        // parLots goes both to the session and to the article; sites is the session's setting, 0
        // for no places. site is the exit's site, and lignes the expected lines as lignesListe
        // writes them.
        QTest::addColumn<bool>("parLots");
        QTest::addColumn<int>("sites");
        QTest::addColumn<QStringList>("lots");
        QTest::addColumn<QStringList>("places");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("lignes");
        const QString zero = "1899-12-30";
        // A single line: 10 is the free 7 plus the reserved 3 of the article. The site is the
        // exit's, while aisle U and post 1 come from the article.
        QTest::newRow("without lots, single site")
            << false << 0 << QStringList() << QStringList() << "S1" << QStringList{"0|10|S1|U|1|||" + zero};
        // One line per lot with its own quantity, the negative one included. Lot 7 has no entry
        // that counts as its origin, so its marks are empty and its date is zero.
        QTest::newRow("lots 3, 7 and 12")
            << true << 0 << QStringList{"3:1", "7:2", "12:-1"} << QStringList() << ""
            << QStringList{"3|1||U|1|OF3|P1|2024-03-01", "7|2||U|1|||" + zero, "12|-1||U|1|OF12||2024-04-02"};
        // Without a lot row the list falls back to the single line, with the same total of 10.
        QTest::newRow("managed by lots, no lot yet")
            << true << 0 << QStringList() << QStringList() << "S1" << QStringList{"0|10|S1|U|1|||" + zero};
        // S1 is left out and the negative place is kept. A place line without lot has a Null date,
        // not the zero date.
        QTest::newRow("sites: the exit's site only")
            << false << 2 << QStringList() << QStringList{"S2|B|1|0|4", "S1|A|1|0|3", "S2|C|2|0|-1"} << "S2"
            << QStringList{"0|4|S2|B|1|||-", "0|-1|S2|C|2|||-"};
        // S1 was written second but comes first, and its place is listed although it holds 0.
        QTest::newRow("sites: every site, by site")
            << false << 2 << QStringList() << QStringList{"S2|B|1|0|4", "S1|A|1|0|0"} << ""
            << QStringList{"0|0|S1|A|1|||-", "0|4|S2|B|1|||-"};
        QTest::newRow("sites with lots: the lot's origin")
            << true << 2 << QStringList{"3:5"} << QStringList{"S1|A|1|3|5"} << "S1"
            << QStringList{"3|5|S1|A|1|OF3|P1|2024-03-01"};
        // With places in use but no place row for the article, the lots are listed instead, at the
        // exit's site with the article's aisle and post.
        QTest::newRow("sites, no place row: the lots")
            << true << 2 << QStringList{"3:5"} << QStringList() << "S1" << QStringList{"3|5|S1|U|1|OF3|P1|2024-03-01"};
        // Unlike the case above, the article has a place, only elsewhere. There is no falling
        // back: the count is 0 and the list is empty, which is not a failure.
        QTest::newRow("sites, none at the exit's site")
            << false << 2 << QStringList() << QStringList{"S2|B|1|0|4"} << "S1" << QStringList();
    }
    void lines()
    {
        QFETCH(bool, parLots);
        QFETCH(int, sites);
        QFETCH(QStringList, lots);
        QFETCH(QStringList, places);
        QFETCH(QString, site);
        QFETCH(QStringList, lignes);
        QVERIFY(m_family->ouvre(3, parLots, false, sites));
        // S9 is in no expected line: an article's own site showing up would mean it was taken in
        // place of the exit's.
        m_family->article("P", 7, 3, 2,
                          {{"TARTI_GESTLOTS", parLots}, {"TARTI_Site", "S9"}, {"TARTI_Allee", "U"}, {"TARTI_Poste", "1"}});
        // Another article with the same lot number. A search by lot alone would bring in its
        // quantity, or the mark AUTRE of its entry below.
        m_family->lot("O", 3, 1);
        // "12:-1" is cut at the colon into lot 12 and quantity -1.
        for (const QString &l : lots)
            m_family->lot("P", l.section(':', 0, 0).toInt(), l.section(':', 1).toDouble());
        for (const QString &l : places) {
            const QStringList f = l.split('|');
            m_family->emplacement("P", f[0], f[1], f[2], f[3].toInt(), f[4].toDouble());
        }
        // Lot 3 came from OF3; lot 7 only went out or came back; lot 12's first entry of 0 or more.
        m_family->entree("O", 3, 1, "AUTRE", "");
        m_family->entree("P", 3, 5, "OF3", "P1");
        // Neither movement of lot 7 makes an origin: this entry is below 0, and the next one has a
        // quantity of 1 but the code S.
        m_family->entree("P", 7, -2, "OF7", "");
        m_family->insert(m_family->stockPath(), "TMVTS",
                         fixture::Champs{{"TMVTS_CODART", "P"}, {"TMVTS_CODMVT", "S"}, {"TMVTS_QTE", 1.0},
                                         {"TMVTS_IMP1", "OF7"}, {"TMVTS_LOT", 7}});
        // Of lot 12's three entries, -1 on 1 April is passed over, 0 on 2 April is the origin, and
        // 4 on 3 April comes too late.
        m_family->entree("P", 12, -1, "AVANT", "", QDate(2024, 4, 1));
        m_family->entree("P", 12, 0, "OF12", "", QDate(2024, 4, 2));
        m_family->entree("P", 12, 4, "APRES", "", QDate(2024, 4, 3));
        db::Dynaset emplacements;
        const std::optional<int> n = Init_Liste_Lots(m_family->contexte(), Lots, "P", &emplacements, bloc(site));
        QVERIFY(n);
        // The count is compared first, as it sets how many lines are then read.
        QCOMPARE(*n, int(lignes.size()));
        QCOMPARE(lignesListe(Lots, *n), lignes);
        // The end mark comes right after the last line, so at index 1 when the list is empty.
        QCOMPARE(int(Lots.Lot_Etat[*n + 1]), -1);
        // The place records are left open for the caller whenever places are in use, even if the
        // lines came from the lots or there are none. Without places they stay closed.
        QCOMPARE(emplacements.isOpen(), sites > 0);
        QCOMPARE(m_family->prompts->texts(), QStringList());
    }

    void ninetyNineLines_data()
    {
        QTest::addColumn<int>("lots");
        QTest::newRow("99 lines") << 99;
        QTest::newRow("100 lines") << 100;
    }
    void ninetyNineLines()
    {
        QFETCH(int, lots);
        QVERIFY(m_family->ouvre(3, true));
        m_family->article("P", 0, 0, 2, {{"TARTI_GESTLOTS", true}});
        QList<fixture::Champs> rows;
        // One lot per line, numbered from 1, so the number of lots is the number of lines wanted.
        for (int i = 1; i <= lots; ++i)
            rows.append({{"TARTIS_CODART", "P"}, {"TARTIS_LOT", i}, {"TARTIS_QTE", 1.0}});
        m_family->insert(m_family->stockPath(), "TARTIS", rows);
        db::Dynaset emplacements;
        const std::optional<int> n = Init_Liste_Lots(m_family->contexte(), Lots, "P", &emplacements, bloc(""));
        if (lots == 99) {
            // A missing count becomes -1 and fails the comparison, where reading the empty
            // optional would be undefined.
            QCOMPARE(n.value_or(-1), 99);
            // 99 lines use indexes 1 to 99, and the mark still has to fit at 100.
            QCOMPARE(int(Lots.Lot_Etat[100]), -1);
            QCOMPARE(m_family->prompts->texts(), QStringList());
        } else {
            // One lot too many is refused as a whole: no count comes back, rather than a list cut
            // at 99, and the message is that of an index out of range.
            QVERIFY(!n);
            QCOMPARE(m_family->prompts->texts(),
                     QStringList{"Procedure Init_Liste_Lots    err. 9    L'indice n'appartient pas à la sélection"});
        }
    }

    // The table an exit's lines are kept in. A line's address holds while later lines are
    // written, as a caller may keep a reference to it; a line never written reads as a
    // fresh value; a copy is a table of its own, whichever table it is copied onto.
    void table_data()
    {
        QTest::addColumn<int>("lignes");
        QTest::newRow("one line") << 1;
        QTest::newRow("three lines") << 3;
        QTest::newRow("four lines") << 4;
        QTest::newRow("99 lines") << Lots_Max_Lignes;
    }
    void table()
    {
        QFETCH(int, lignes);
        Tab_Lots t;
        // Each line's address in a list of every kind, taken as the line was written.
        QList<const qint16 *> etats;
        QList<const double *> qtes;
        QList<const QString *> sites;
        QList<const db::Value *> dates;
        QList<const Lecture_Ligne *> lus;
        for (int i = 1; i <= lignes; ++i) {
            ecritLignes(t, i);
            etats << &t.Lot_Etat[i];
            qtes << &t.Lot_Qte[i];
            sites << &t.Lot_Site[i];
            dates << &t.Lot_Date[i];
            lus << &t.Lot_Lu[i];
        }
        // Runs once all lines are written. The addresses must be those noted on the way, and each
        // line must still hold its own number.
        for (int i = 1; i <= lignes; ++i) {
            QCOMPARE(&t.Lot_Etat[i], etats.at(i - 1));
            QCOMPARE(&t.Lot_Qte[i], qtes.at(i - 1));
            QCOMPARE(&t.Lot_Site[i], sites.at(i - 1));
            QCOMPARE(&t.Lot_Date[i], dates.at(i - 1));
            QCOMPARE(&t.Lot_Lu[i], lus.at(i - 1));
            QVERIFY2(ligneEcrite(t, i), qPrintable(QString::number(i)));
        }
        // Lines never written are read through a const reference, so that looking at them can't be
        // taken for writing them.
        const Tab_Lots &lue = t;
        QCOMPARE(int(lue.Lot_Etat[lignes + 1]), -1);
        for (int i = lignes + 2; i <= Lots_Dernier_Indice; ++i)
            QVERIFY2(ligneFraiche(lue, i), qPrintable(QString::number(i)));

        // A copy made, and copies onto a table without lines and onto one with every line.
        Tab_Lots pleine;
        ecritLignes(pleine, Lots_Max_Lignes);
        // Three ways to get a copy: the first is constructed from t, the second is assigned onto a
        // new table and the third onto a full one.
        Tab_Lots copies[3] = {t, Tab_Lots(), pleine};
        copies[1] = t;
        copies[2] = t;
        for (Tab_Lots &copie : copies) {
            for (int i = 1; i <= lignes; ++i)
                QVERIFY2(ligneEcrite(copie, i), qPrintable(QString::number(i)));
            QCOMPARE(int(std::as_const(copie).Lot_Etat[lignes + 1]), -1);
            // Matters most for the copy made onto the full table: the lines it had beyond those of
            // t must read as fresh, not keep their old values.
            for (int i = lignes + 2; i <= Lots_Dernier_Indice; ++i)
                QVERIFY2(ligneFraiche(std::as_const(copie), i), qPrintable(QString::number(i)));
            // Fills the copy to the end, so that a line shared with t would appear there too.
            ecritLignes(copie, Lots_Max_Lignes);
            copie.Lot_Site[1] = "copie";
            copie.Lot_Lu[lignes].place = 0;
        }
        // After the writes to the copies, t must keep its first and last lines, and the lines it
        // never had must still be fresh.
        QCOMPARE(t.Lot_Site[1], QString::number(1));
        QVERIFY(ligneEcrite(t, lignes));
        for (int i = lignes + 2; i <= Lots_Dernier_Indice; ++i)
            QVERIFY2(ligneFraiche(lue, i), qPrintable(QString::number(i)));
        // The third copy began as a copy of this table and was then overwritten twice: none of
        // that may reach it.
        for (int i = 1; i <= Lots_Max_Lignes; ++i)
            QVERIFY2(ligneEcrite(pleine, i), qPrintable(QString::number(i)));
    }

    // A read that fails is the caller's to know: the exit must not go on.
    void failure()
    {
        // Places are switched on so that the list has to read TARTI_LOC, the table dropped below.
        QVERIFY(m_family->ouvre(3, false, false, 1));
        m_family->article("P", 1, 0, 2);
        m_family->open(m_family->stockPath()).dropTable("TARTI_LOC");
        db::Dynaset emplacements;
        QVERIFY(!Init_Liste_Lots(m_family->contexte(), Lots, "P", &emplacements, bloc("S1")));
        const QStringList texts = m_family->prompts->texts();
        // Checked before the text is read: with no message, texts[0] would be out of range.
        QCOMPARE(texts.size(), 1);
        // Only the procedure and the error number are compared; the wording after them is left
        // free.
        QVERIFY2(texts[0].startsWith("Procedure Init_Liste_Lots    err. 3078    "), qPrintable(texts[0]));
    }

    // A quantity without value is an error, not an empty stock: the exit must not go on.
    void nullQuantity_data()
    {
        QTest::addColumn<bool>("parLots");
        QTest::addColumn<int>("sites");
        QTest::addColumn<QString>("sql");
        // Without lots the quantity is the sum of the free and reserved ones, so a Null in either
        // must fail. With lots it is the lot's own quantity that counts.
        QTest::newRow("free quantity") << false << 0 << "UPDATE TARTI SET TARTI_QTEDISP = NULL";
        QTest::newRow("reserved quantity") << false << 0 << "UPDATE TARTI SET TARTI_QTERES = NULL";
        QTest::newRow("lot quantity") << true << 0 << "UPDATE TARTIS SET TARTIS_QTE = NULL";
    }
    void nullQuantity()
    {
        QFETCH(bool, parLots);
        QFETCH(int, sites);
        QFETCH(QString, sql);
        QVERIFY(m_family->ouvre(3, parLots, false, sites));
        m_family->article("P", 7, 3, 2, {{"TARTI_GESTLOTS", parLots}});
        m_family->lot("P", 3, 5);
        m_family->emplacement("P", "S1", "A", "1", 0, 4);
        // Comes after the rows are written, since the UPDATE changes only rows that exist.
        m_family->execute(m_family->stockPath(), sql);
        db::Dynaset emplacements;
        QVERIFY(!Init_Liste_Lots(m_family->contexte(), Lots, "P", &emplacements, bloc("S1")));
        QCOMPARE(m_family->prompts->texts(),
                 QStringList{"Procedure Init_Liste_Lots    err. 94    Utilisation incorrecte de Null"});
    }

    void origin_data()
    {
        QTest::addColumn<int>("lot");
        QTest::addColumn<QString>("origine");
        // Lot 0 means no lot, and gives the same empty origin as a lot without any entry.
        QTest::newRow("lot 0") << 0 << "||1899-12-30";
        QTest::newRow("first entry of 0 or more") << 12 << "OF12||2024-04-02";
        QTest::newRow("no entry") << 5 << "||1899-12-30";
        // The marks are kept when the entry has no date; the date alone falls back to zero.
        QTest::newRow("no date") << 8 << "OF8|X|1899-12-30";
        // The entry of 4 April has no quantity, so the next one, with 2 on 5 April, is the origin.
        QTest::newRow("an entry without quantity is passed over") << 9 << "OF9||2024-04-05";
    }
    void origin()
    {
        QFETCH(int, lot);
        QFETCH(QString, origine);
        QVERIFY(m_family->ouvre(3, true));
        m_family->article("P", 0, 0, 2);
        m_family->entree("P", 12, -1, "AVANT", "", QDate(2024, 4, 1));
        m_family->entree("P", 12, 0, "OF12", "", QDate(2024, 4, 2));
        // Inserted directly so that the date can be left out.
        m_family->insert(m_family->stockPath(), "TMVTS",
                         fixture::Champs{{"TMVTS_CODART", "P"}, {"TMVTS_CODMVT", "E"}, {"TMVTS_QTE", 1.0},
                                         {"TMVTS_IMP1", "OF8"}, {"TMVTS_IMP2", "X"}, {"TMVTS_LOT", 8}});
        // Left without a quantity, which is not the same as 0: lot 12's entry of 0 is accepted,
        // this one is not.
        m_family->insert(m_family->stockPath(), "TMVTS",
                         fixture::Champs{{"TMVTS_CODART", "P"}, {"TMVTS_CODMVT", "E"}, {"TMVTS_IMP1", "SANS"},
                                         {"TMVTS_LOT", 9}, {"TMVTS_DATE", QDate(2024, 4, 4)}});
        m_family->entree("P", 9, 2, "OF9", "", QDate(2024, 4, 5));
        Bloc_Stock &p = bloc("");
        // Filled beforehand, so a lot without origin passes only if the call really empties both
        // marks.
        QString imp1 = "x", imp2 = "y";
        db::Value date;
        Origine_Lot("P", qint16(lot), imp1, imp2, date, p);
        QCOMPARE(imp1 + '|' + imp2 + '|' + date.toString(), origine);
        // For a real lot the movements must be left on the index by lot. Nothing is asked of the
        // index for lot 0.
        if (lot)
            QCOMPARE(p.Rs_Mvts.index(), QString("NTX_LOT"));
    }
};

// The lists are plain data and the messages are read from the session's prompts, so no GUI is
// needed.
QTEST_GUILESS_MAIN(tst_liste_lots)
#include "tst_liste_lots.moc"
