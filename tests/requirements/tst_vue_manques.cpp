// The rows of the shortage window: the label and supplier of the article, the order date
// (the need less the lead time), red when already past, hidden in critical-only mode when
// not; an unknown article or an empty lead time gives no order date.

#include "requirements/vue_manques.h"
#include "stock/article.h"

#include <QTest>

using namespace requirements;

// Drives Rangee_De_Manque and Rangee_Visible from a table of lead times and need dates, with no
// data base: the article is built in memory and today is passed in, so the results do not hang on
// the clock. Each row of rangee_data gives the article's state with the expected order date, late
// flag and visibility among the critical ones, and rangee checks them together on one built row.
class tst_vue_manques : public QObject {
    Q_OBJECT

private slots:
    void rangee_data()
    {
        QTest::addColumn<bool>("connu");
        QTest::addColumn<db::Value>("delai");
        QTest::addColumn<QDate>("besoin");
        QTest::addColumn<QString>("dateCde"); // dd/MM/yyyy, "" for none
        QTest::addColumn<bool>("retard");
        QTest::addColumn<bool>("visibleCritiques");
        // Must stay the same day as the one rangee() passes as today, or the expected late flags
        // no longer hold.
        const QDate aujourdhui(2024, 3, 10);
        QTest::newRow("ordered in time") << true << db::Value(5.0) << aujourdhui.addDays(6) << "11/03/2024" << false
                                         << false;
        // The limit: 15/03 less 5 days is 10/03, today itself, which is not late yet.
        QTest::newRow("order date today") << true << db::Value(5.0) << aujourdhui.addDays(5) << "10/03/2024" << false
                                          << false;
        QTest::newRow("order date yesterday") << true << db::Value(5.0) << aujourdhui.addDays(4) << "09/03/2024" << true
                                              << true;
        // The need is 30 days past, but with no order date the row is not late; it still shows
        // among the critical ones.
        QTest::newRow("no lead time") << true << db::Value() << aujourdhui.addDays(-30) << "" << false << true;
        QTest::newRow("a lead time of 0") << true << db::Value(0.0) << aujourdhui << "10/03/2024" << false << false;
        // Part of a day goes back to the day before: 10/03 less 0.5 gives 09/03, late where a lead
        // time of 0 is not.
        QTest::newRow("part of a day") << true << db::Value(0.5) << aujourdhui << "09/03/2024" << true << true;
        QTest::newRow("unknown article") << false << db::Value() << aujourdhui.addDays(-30) << "" << false << true;
    }
    void rangee()
    {
        QFETCH(bool, connu);
        QFETCH(db::Value, delai);
        QFETCH(QDate, besoin);
        QFETCH(QString, dateCde);
        QFETCH(bool, retard);
        QFETCH(bool, visibleCritiques);
        const std::optional<stock::Article_Manque> article =
            connu ? std::optional(stock::Article_Manque{QStringLiteral("Tôle"), QStringLiteral("FOUR1"), delai})
                  : std::nullopt;
        const Rangee_Manque r =
            Rangee_De_Manque(QStringLiteral("M1"), besoin, QStringLiteral("A0001"), 4.5, article, QDate(2024, 3, 10));
        QCOMPARE(r.dateCde.isValid() ? r.dateCde.toString(QStringLiteral("dd/MM/yyyy")) : QString(), dateCde);
        QCOMPARE(r.retard, retard);
        QCOMPARE(r.inconnu, !connu);
        QCOMPARE(r.libelle, connu ? QStringLiteral("Tôle") : QStringLiteral("?"));
        QCOMPARE(r.fournisseur, connu ? QStringLiteral("FOUR1") : QStringLiteral("?"));
        QVERIFY(Rangee_Visible(r, false));
        QCOMPARE(Rangee_Visible(r, true), visibleCritiques);
    }
};

QTEST_GUILESS_MAIN(tst_vue_manques)
#include "tst_vue_manques.moc"
