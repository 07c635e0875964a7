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

    // Notes, each one line "code/lot:quantity[:place]" (its lot read 10, its place too);
    // those of `essai` an attempt, forgotten. Each code asked shows "all it takes:its lot
    // 3 read when listed less it". Codes are one article when they fold alike.
    void articles_data()
    {
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QStringList>("essai");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("montres");
        QTest::addColumn<bool>("vide");
        QTest::newRow("codes in other cases") << QStringList{"ABC/3:2", "abc/3:1", "aBc/4:1"} << QStringList()
                                              << QStringList{"Abc", "ABD", "AB", "ABCD"}
                                              << QStringList{"4:7", "0:10", "0:10", "0:10"} << false;
        QTest::newRow("accented codes") << QStringList{"ÉTAU/3:2", "étau/3:1", "ETA/3:1"} << QStringList()
                                        << QStringList{"Étau", "ETAU", "étaux", "eta"}
                                        << QStringList{"3:7", "0:10", "0:10", "1:9"} << false;
        QTest::newRow("a sign folding to a letter") << QStringList{"\u212A1/3:2", "K1/3:1"} << QStringList()
                                                    << QStringList{"k1", "\u212A1", "k"}
                                                    << QStringList{"3:7", "3:7", "0:10"} << false;
        QTest::newRow("a longer code, accented further") << QStringList{"AB/3:2", "ABé/3:1"} << QStringList()
                                                         << QStringList{"ab", "abÉ", "ABE"}
                                                         << QStringList{"2:8", "1:9", "0:10"} << false;
        QTest::newRow("an attempt over several articles") << QStringList{"B/3:1", "D/3:2"}
                                                          << QStringList{"A/3:2:11", "b/3:1", "b/4:1:12", "C/5:4",
                                                                         "d/3:-1", "Z/3:1", "a/6:1"}
                                                          << QStringList{"A", "B", "C", "D", "Z"}
                                                          << QStringList{"0:10", "1:9", "0:10", "2:8", "0:10"} << false;
        QTest::newRow("an attempt alone") << QStringList() << QStringList{"A/3:2:11", "B/4:1", "a/3:1", "Ä/3:1"}
                                          << QStringList{"A", "B", "Ä"} << QStringList{"0:10", "0:10", "0:10"} << true;
    }
    void articles()
    {
        QFETCH(QStringList, notes);
        QFETCH(QStringList, essai);
        QFETCH(QStringList, codes);
        const auto note = [](Prises_Lots &prises, const QString &texte) {
            const QStringList c = texte.section(u'/', 1).split(u':');
            prises.note(texte.section(u'/', 0, 0),
                        lignes({QStringLiteral("%1:%2:10:%3:10").arg(c[0], c[1], c.value(2, QStringLiteral("0")))}));
        };
        Prises_Lots prises;
        for (const QString &texte : notes)
            note(prises, texte);
        prises.essai();
        for (const QString &texte : essai)
            note(prises, texte);
        prises.oublie();
        QStringList montres;
        for (const QString &code : codes) {
            Tab_Lots t = lignes({"3:10:10:0:0"});
            prises.retire(code, t);
            montres << QStringLiteral("%1:%2").arg(prises.article(code)).arg(*t.Lot_Lu[1].lot);
        }
        QTEST(montres, "montres");
        QTEST(prises.vide(), "vide");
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
