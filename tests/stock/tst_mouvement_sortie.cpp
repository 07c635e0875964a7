// The net exits of an order read from the movements: by article and first reference, the
// number alone or the number, "-" and a position, returns counting negative; entries and
// other orders' references left out.

#include "support/fixturefamily.h"
#include "stock/mouvement_sortie.h"

#include <QTest>

class tst_mouvement_sortie : public QObject {
    Q_OBJECT

private slots:
    void sortiesOF_data()
    {
        QTest::addColumn<QStringList>("mouvements"); // ART|IMP1|QTE[|CODMVT], "-" for a Null quantity
        QTest::addColumn<QStringList>("sorties");    // ART|IMP1|net
        QTest::newRow("none") << QStringList{} << QStringList{};
        QTest::newRow("number alone and positions, by article then reference")
            << QStringList{"B|000001-020|1", "A|000001-010|2", "A|000001|3", "A|000001|4", "B|000001-020|5"}
            << QStringList{"A|000001|7", "A|000001-010|2", "B|000001-020|6"};
        QTest::newRow("returns count negative") << QStringList{"A|000001|5", "A|000001|-2"} << QStringList{"A|000001|3"};
        QTest::newRow("Null quantities count 0") << QStringList{"A|000001|-"} << QStringList{"A|000001|0"};
        QTest::newRow("entries and other orders left out")
            << QStringList{"A|000001|5|E", "A|0000010|1", "A|000001A|1", "A|000001 2|1", "A|000010|1",
                           "A|00000|1", "A|000001-|2"}
            << QStringList{"A|000001-|2"};
        QTest::newRow("letter case as stored")
            << QStringList{"a|000001-x|1", "A|000001-X|2"} << QStringList{"A|000001-X|2", "a|000001-x|1"};
    }
    void sortiesOF()
    {
        QFETCH(QStringList, mouvements);
        QFETCH(QStringList, sorties);
        fixture::FixtureFamily f;
        for (const QString &m : mouvements) {
            const QStringList v = m.split(u'|');
            f.insert(f.family().stockPath, "TMVTS",
                     fixture::Champs{{"TMVTS_CODART", v.at(0)},
                                     {"TMVTS_IMP1", v.at(1)},
                                     {"TMVTS_QTE", v.at(2) == u"-" ? db::Value() : db::Value(v.at(2).toDouble())},
                                     {"TMVTS_CODMVT", v.value(3, "S")}});
        }
        QStringList lues;
        for (const stock::Sortie_OF &s : stock::Sorties_OF(f.open(f.family().stockPath), "000001"))
            lues << s.codArt + '|' + s.imp1 + '|' + QString::number(s.qte);
        QCOMPARE(lues, sorties);
    }
};

QTEST_GUILESS_MAIN(tst_mouvement_sortie)
#include "tst_mouvement_sortie.moc"
