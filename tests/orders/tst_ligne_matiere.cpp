// An order's component line: found by order, component and position (an empty position
// held as Null or ""), its needed and reserved quantities added to, or the line added.

#include "support/fixturefamily.h"
#include "orders/ligne_matiere.h"

#include <QTest>

Q_DECLARE_METATYPE(db::Value)

class tst_ligne_matiere : public QObject {
    Q_OBJECT

private slots:
    void ajout_data()
    {
        QTest::addColumn<QString>("poste");
        QTest::addColumn<QStringList>("lignes");
        // Before: A with no position as "" (1 needed), A with no position as Null (2), A at
        // "10" (3), B at "10" (4), and A at "10" under another order.
        QTest::newRow("empty position: the Null one first")
            << "" << QStringList{"1|A||1|0|7|8", "1|A|-|7|5|7|8", "1|A|10|3|0|7|8", "1|B|10|4|0|7|8", "2|A|10|9|0|7|8"};
        QTest::newRow("position, component ignoring case") << "10"
                                  << QStringList{"1|A||1|0|7|8", "1|A|-|2|0|7|8", "1|A|10|8|5|7|8", "1|B|10|4|0|7|8",
                                                 "2|A|10|9|0|7|8"};
        QTest::newRow("new position: added as given") << "x"
                                                << QStringList{"1|A||1|0|7|8", "1|A|-|2|0|7|8", "1|A|10|3|0|7|8",
                                                               "1|B|10|4|0|7|8", "2|A|10|9|0|7|8", "1|a|x|5|5|0|0"};
    }
    void ajout()
    {
        QFETCH(QString, poste);
        QFETCH(QStringList, lignes);
        fixture::FixtureFamily f;
        const QString plan = f.family().planPath;
        const auto ligne = [](const char *of, const char *art, const db::Value &poste, double qte) {
            return fixture::Champs{{"TOFA_MAT_NUMOF", of},      {"TOFA_MAT_CODART", art}, {"TOFA_MAT_POSTE", poste},
                                   {"TOFA_MAT_QTE", qte},       {"TOFA_MAT_QTERES", 0.0}, {"TOFA_MAT_QTEOUT", 7.0},
                                   {"TOFA_MAT_QTECONS", 8.0}};
        };
        f.insert(plan, "TOFA_MAT",
                 QList<fixture::Champs>{ligne("1", "A", "", 1), ligne("1", "A", db::Value(), 2), ligne("1", "A", "10", 3),
                                        ligne("1", "B", "10", 4), ligne("2", "A", "10", 9)});
        orders::Ajoute_Ligne_Matiere(f.open(plan), "1", "a", poste, 5, 5);
        QStringList lues;
        db::Query q = f.open(plan).query("SELECT * FROM TOFA_MAT ORDER BY rowid");
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.columnCount(); ++i)
                v << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            lues << v.join('|');
        }
        QCOMPARE(lues, lignes);
    }
};

QTEST_GUILESS_MAIN(tst_ligne_matiere)
#include "tst_ligne_matiere.moc"
