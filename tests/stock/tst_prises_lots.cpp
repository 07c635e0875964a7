// What the issues of one batch take from each lot and place: a later issue's lines listed
// less it, their readings with them; given back to the readings of lines chosen since.

#include "stock/prises_lots.h"

#include <QTest>

using namespace stock;

namespace {

// Lines from "lot:stock:lot read:place:place read" ("-": no lot row; place 0: none).
Tab_Lots lignes(const QStringList &textes)
{
    Tab_Lots t;
    int i = 0;
    for (const QString &texte : textes) {
        const QStringList c = texte.split(u':');
        ++i;
        t.Lot_Etat[i] = qint16(c[0].toInt());
        t.Lot_Qte[i] = c[1].toDouble();
        t.Lot_Lu[i] = {c[2] == u"-" ? std::nullopt : std::optional<double>(c[2].toDouble()), c[3].toLongLong(),
                       c[4].toDouble()};
    }
    t.Lot_Etat[i + 1] = -1;
    return t;
}

// Each line as "stock:lot read:place read".
QStringList lues(const Tab_Lots &t)
{
    QStringList out;
    for (int i = 1; t.Lot_Etat[i] != -1; ++i)
        out << QStringLiteral("%1:%2:%3")
                   .arg(t.Lot_Qte[i])
                   .arg(t.Lot_Lu[i].lot ? QString::number(*t.Lot_Lu[i].lot) : QStringLiteral("-"))
                   .arg(t.Lot_Lu[i].qtePlace);
    return out;
}

} // namespace

class tst_prises_lots : public QObject {
    Q_OBJECT

private slots:
    void retire_data()
    {
        QTest::addColumn<QString>("pris");         // the article of the issue noted
        QTest::addColumn<QStringList>("choisies"); // its lines, each with what it takes
        QTest::addColumn<QStringList>("listees");  // the lines of article A as listed
        QTest::addColumn<QStringList>("montrees"); // as shown to the later issue
        QTest::addColumn<double>("article");       // all taken of A
        QTest::addColumn<QString>("entree");       // an entry of A noted too, "place:quantity"
        QTest::newRow("lots") << "A" << QStringList{"3:2:7:0:0", "7:1:4:0:0", "9:0:5:0:0"}
                              << QStringList{"3:7:7:0:0", "7:4:4:0:0", "9:5:5:0:0"}
                              << QStringList{"5:5:0", "3:3:0", "5:5:0"} << 3.0 << "";
        QTest::newRow("places of one lot") << "A" << QStringList{"3:2:7:11:5"}
                                           << QStringList{"3:5:7:11:5", "3:2:7:12:2"}
                                           << QStringList{"3:5:3", "2:5:2"} << 2.0 << "";
        QTest::newRow("places without lots") << "A" << QStringList{"0:1.5:-:11:5"}
                                             << QStringList{"0:5:-:11:5", "0:2:-:12:2"}
                                             << QStringList{"3.5:-:3.5", "2:-:2"} << 1.5 << "";
        QTest::newRow("neither lot nor place: the article's stock") << "A" << QStringList{"0:3:-:0:0"}
                                                                     << QStringList{"0:10:-:0:0"}
                                                                     << QStringList{"7:-:0"} << 3.0 << "";
        QTest::newRow("the code in another case") << "a" << QStringList{"3:2:7:0:0"} << QStringList{"3:7:7:0:0"}
                                                  << QStringList{"5:5:0"} << 2.0 << "";
        QTest::newRow("another article") << "B" << QStringList{"3:2:7:0:0"} << QStringList{"3:7:7:0:0"}
                                         << QStringList{"7:7:0"} << 0.0 << "";
        QTest::newRow("an entry into a place: the other way") << "A" << QStringList{"0:1.5:-:11:5"}
                                                              << QStringList{"0:5:-:11:5", "0:2:-:12:2"}
                                                              << QStringList{"7.5:-:7.5", "2:-:2"} << -2.5 << "11:4";
        QTest::newRow("an entry without place: the article's stock") << "A" << QStringList() << QStringList{"0:10:-:0:0"}
                                                                     << QStringList{"14:-:0"} << -4.0 << "0:4";
    }
    void retire()
    {
        QFETCH(QString, pris);
        QFETCH(QStringList, choisies);
        QFETCH(QStringList, listees);
        Prises_Lots prises;
        QFETCH(QString, entree);
        prises.note(pris, lignes(choisies));
        if (!entree.isEmpty())
            prises.entre("A", entree.section(u':', 0, 0).toLongLong(), entree.section(u':', 1).toDouble());
        Tab_Lots t = lignes(listees);
        prises.retire("A", t);
        QTEST(lues(t), "montrees");
        QTEST(prises.article("A"), "article");
    }

    // An attempt forgotten leaves the ledger as it stood before it, also where it took from
    // what was taken already and where it took first; one kept stays.
    void essai_data()
    {
        QTest::addColumn<bool>("garde");
        QTest::addColumn<QStringList>("montrees");
        QTest::addColumn<double>("article");
        QTest::addColumn<bool>("vide"); // only the attempt, which is forgotten
        QTest::newRow("forgotten") << false << QStringList{"5:5:3", "4:4:3"} << 2.0 << false;
        QTest::newRow("kept") << true << QStringList{"3:3:1", "3:3:2"} << 4.0 << false;
        QTest::newRow("forgotten, nothing before") << false << QStringList{"7:7:5", "4:4:3"} << 0.0 << true;
    }
    void essai()
    {
        QFETCH(bool, garde);
        QFETCH(bool, vide);
        Prises_Lots prises;
        if (!vide)
            prises.note("A", lignes({"3:2:7:11:5"}));
        prises.essai();
        prises.note("a", lignes({"3:2:7:11:5", "7:1:4:12:3"}));
        prises.entre("A", 13, 1);
        if (garde)
            prises.garde();
        else
            prises.oublie();
        Tab_Lots t = lignes({"3:7:7:11:5", "7:4:4:12:3"});
        prises.retire("A", t);
        QTEST(lues(t), "montrees");
        QTEST(prises.article("A"), "article");
        QCOMPARE(prises.vide(), vide);
    }

    // An issue noted and not written: the lines chosen since read its lots and places back
    // as they stand without it; their quantities, now what they take, stay.
    void rend()
    {
        Prises_Lots prises;
        prises.note("A", lignes({"3:2:7:11:5", "7:1:4:0:0"}));
        Tab_Lots t = lignes({"3:1:5:11:3", "7:2:3:0:0", "9:0:5:0:0"});
        prises.rend("A", t);
        QCOMPARE(lues(t), (QStringList{"1:7:5", "2:4:0", "0:5:0"}));
    }
};

QTEST_GUILESS_MAIN(tst_prises_lots)
#include "tst_prises_lots.moc"
