// An order's component line: found by order, component and position (an empty position
// held as Null or ""), its needed and reserved quantities added to, or the line added;
// the re-sync of the lines' issued quantities, all of it or nothing.

#include "support/fixturefamily.h"
#include "orders/ligne_matiere.h"

#include <QTest>

#include <tuple>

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

    // Added to in binary, a line's needed and reserved quantities would carry a tail (0.1 +
    // 0.2 is 0.30000000000000004): they are stored as the decimal sums.
    void ajoutDecimal()
    {
        fixture::FixtureFamily f;
        const db::Database plan = f.open(f.family().planPath);
        orders::Insere_Ligne_Matiere(plan, "1", "A", "10", 0.1, 0.1);
        orders::Ajoute_Ligne_Matiere(plan, "1", "A", "10", 0.2, 0.2);
        db::Query q = plan.query("SELECT TOFA_MAT_QTE, TOFA_MAT_QTERES FROM TOFA_MAT");
        QVERIFY(q.next());
        QVERIFY2(q.value(0).toDouble() == 0.3, qPrintable(QString::number(q.value(0).toDouble(), 'g', 17)));
        QVERIFY2(q.value(1).toDouble() == 0.3, qPrintable(QString::number(q.value(1).toDouble(), 'g', 17)));
        QVERIFY(!q.next());
    }

    // A line added without a look-up: an empty position held as Null, issued and consumed
    // at 0; an order has lines once one is added, whatever the other orders have.
    void insertion()
    {
        fixture::FixtureFamily f;
        const db::Database plan = f.open(f.family().planPath);
        orders::Insere_Ligne_Matiere(plan, "2", "B", "10", 4, 1);
        QVERIFY(!orders::A_Lignes_Matiere(plan, "1"));
        orders::Insere_Ligne_Matiere(plan, "1", "a", "", 5, 5);
        orders::Insere_Ligne_Matiere(plan, "1", "a", "x", 2, 0);
        QVERIFY(orders::A_Lignes_Matiere(plan, "1"));
        QStringList lues;
        db::Query q = plan.query("SELECT * FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = '1' ORDER BY rowid");
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.columnCount(); ++i)
                v << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            lues << v.join('|');
        }
        QCOMPARE(lues, (QStringList{"1|a|-|5|5|0|0", "1|a|x|2|0|0|0"}));
    }

    // The line a save replaces: for an empty position the one holding "", else the one
    // holding Null; the component ignoring case.
    void recherche_data()
    {
        QTest::addColumn<QString>("codArt");
        QTest::addColumn<QString>("poste");
        QTest::addColumn<bool>("avecVide"); // a line holding "" besides the one holding Null
        QTest::addColumn<double>("trouvee"); // its needed quantity; 0: none
        QTest::newRow("empty position: \"\" first") << "A" << "" << true << 1.0;
        QTest::newRow("empty position: else Null") << "A" << "" << false << 2.0;
        QTest::newRow("position, case ignored") << "a" << "10" << true << 3.0;
        QTest::newRow("none") << "B" << "" << true << 0.0;
    }
    void recherche()
    {
        QFETCH(QString, codArt);
        QFETCH(QString, poste);
        QFETCH(bool, avecVide);
        QFETCH(double, trouvee);
        fixture::FixtureFamily f;
        const QString plan = f.family().planPath;
        QList<fixture::Champs> lignes{{{"TOFA_MAT_NUMOF", "1"}, {"TOFA_MAT_CODART", "A"}, {"TOFA_MAT_QTE", 2.0}},
                                      {{"TOFA_MAT_NUMOF", "1"}, {"TOFA_MAT_CODART", "A"}, {"TOFA_MAT_POSTE", "10"},
                                       {"TOFA_MAT_QTE", 3.0}}};
        if (avecVide)
            lignes.append({{"TOFA_MAT_NUMOF", "1"}, {"TOFA_MAT_CODART", "A"}, {"TOFA_MAT_POSTE", ""}, {"TOFA_MAT_QTE", 1.0}});
        f.insert(plan, "TOFA_MAT", lignes);
        const std::optional<orders::Ligne_Matiere> l = orders::Cherche_Ligne_Matiere(f.open(plan), "1", codArt, poste);
        QCOMPARE(l.has_value(), trouvee != 0);
        if (l) {
            QCOMPARE(l->qte, trouvee);
            QCOMPARE(l->poste, trouvee == 3 ? QStringLiteral("10") : QString());
            QCOMPARE(orders::Lit_Ligne_Matiere(f.open(plan), l->id)->qte, trouvee);
        }
    }

    // The order's lines in the order they were added, whatever their components and
    // positions; no other order's.
    void lignesDansLOrdre()
    {
        fixture::FixtureFamily f;
        const db::Database plan = f.open(f.family().planPath);
        for (const auto &[of, codArt, poste] : {std::tuple{"1", "C", "20"}, {"1", "A", "10"}, {"2", "B", ""},
                                                {"1", "B", ""}, {"1", "A", ""}})
            orders::Ecrit_Ligne_Matiere(plan, {0, of, codArt, poste, 1, 0, 0, 0, {}});
        QStringList lues;
        for (const orders::Ligne_Matiere &l : orders::Lignes_Matiere_OF(plan, "1"))
            lues << l.codArt + u'|' + l.poste;
        QCOMPARE(lues, (QStringList{"C|20", "A|10", "B|", "A|"}));
    }

    // Written over its row by id, or added; an empty position is written "".
    void ecriture()
    {
        fixture::FixtureFamily f;
        const db::Database plan = f.open(f.family().planPath);
        orders::Ligne_Matiere l{0, "1", "A", QString(), 4, 3, 2, 1, std::nullopt};
        l.id = orders::Ecrit_Ligne_Matiere(plan, l);
        QVERIFY(l.id != 0);
        l.qteOut = 5;
        QCOMPARE(orders::Ecrit_Ligne_Matiere(plan, l), l.id);
        const QList<orders::Ligne_Matiere> lues = orders::Lignes_Matiere_OF(plan, "1");
        QCOMPARE(lues.size(), 1);
        QCOMPARE(lues[0].qteOut, 5.0);
        QCOMPARE(plan.scalar("SELECT TOFA_MAT_POSTE IS NOT NULL AND TOFA_MAT_POSTE = '' FROM TOFA_MAT").toBool(), true);
    }

    // A line updated and a line added; an addition refused undoes the update too.
    void resync_data()
    {
        QTest::addColumn<bool>("panne");
        QTest::addColumn<QStringList>("lignes");
        QTest::newRow("written") << false << QStringList{"A|4|3|1|6", "B|0|0|0|9"};
        QTest::newRow("addition refused") << true << QStringList{"A|4|3|1|2"};
    }
    void resync()
    {
        QFETCH(bool, panne);
        fixture::FixtureFamily f;
        const db::Database plan = f.open(f.family().planPath);
        orders::Ecrit_Ligne_Matiere(plan, {0, "1", "A", QString(), 4, 3, 2, 1, std::nullopt});
        if (panne)
            plan.execute("CREATE TRIGGER panne BEFORE INSERT ON TOFA_MAT "
                         "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
        try {
            orders::Resync_Lignes_Matiere(plan, "1", {{"A", QString(), 6}, {"B", QString(), 9}},
                                          orders::Reserve_Resync::Inchangee);
            QVERIFY(!panne);
        } catch (const db::Error &) {
            QVERIFY(panne);
        }
        QStringList lignes;
        db::Query q = plan.query("SELECT TOFA_MAT_CODART, TOFA_MAT_QTE, TOFA_MAT_QTERES, TOFA_MAT_QTECONS, "
                                 "TOFA_MAT_QTEOUT FROM TOFA_MAT ORDER BY rowid");
        while (q.next())
            lignes << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                  q.value(3).toString(), q.value(4).toString()}
                          .join(u'|');
        QTEST(lignes, "lignes");
    }
};

QTEST_GUILESS_MAIN(tst_ligne_matiere)
#include "tst_ligne_matiere.moc"
