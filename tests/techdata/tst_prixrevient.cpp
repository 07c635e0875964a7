// Labour cost price of a routing for a quantity: rate x (time per piece x quantity +
// set-up time) over the rows with a section.

#include "gammefixture.h"
#include "platform/scriptedprompts.h"
#include "techdata/prixrevient.h"

#include <QLocale>
#include <QTest>

using namespace techdata;

// The calculation is checked in its parts and then whole: Quantite_PDR reads the typed quantity,
// Calcul_PDR_MO adds up the rows, Format_PDR writes the total, and Demande_PDR_MO goes from the
// question to the text. Scripted prompts supply the answers and keep the messages. They are
// replaced before each data row, so the texts compared belong to that row alone.
class tst_prixrevient : public QObject {
    Q_OBJECT

    std::shared_ptr<ui::ScriptedPrompts> m_prompts;

    // Expected texts are written with a point and changed to the decimal sign of the default
    // locale, so the tests pass under any locale. The blanks between thousands are left as they
    // are.
    static QString dec(const QString &s) { return QString(s).replace('.', QLocale().decimalPoint()); }

private slots:
    void init()
    {
        m_prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(m_prompts);
    }
    void cleanup() { ui::setPrompts(nullptr); }

    void quantity_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<double>("quantity");
        QTest::newRow("whole") << std::optional<QString>("10") << 10.0;
        QTest::newRow("point") << std::optional<QString>("2.5") << 2.5;
        QTest::newRow("comma") << std::optional<QString>("2,5") << 2.5;
        // The number at the start is kept and the rest dropped.
        QTest::newRow("trailing letters") << std::optional<QString>("12 pièces") << 12.0;
        QTest::newRow("letters") << std::optional<QString>("abc") << 0.0;
        QTest::newRow("empty") << std::optional<QString>("") << 0.0;
        // No answer at all, as opposed to an empty one, also counts as quantity 0.
        QTest::newRow("cancelled") << std::optional<QString>() << 0.0;
    }
    void quantity()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(double, quantity);
        QCOMPARE(Quantite_PDR(answer), std::optional<double>(quantity));
        QVERIFY(m_prompts->texts().isEmpty());
    }

    void quantityTooLarge()
    {
        // 1e999 is beyond the range of a double. This is refused with a message, whereas letters
        // quietly give 0.
        QCOMPARE(Quantite_PDR(QString("1e999")), std::nullopt);
        QCOMPARE(m_prompts->texts(), QStringList{"La valeur entrée n'est pas numérique "});
    }

    void format_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0.00";
        QTest::newRow("worked example") << 145.0 << "145.00";
        QTest::newRow("thousands") << 1234567.891 << "1 234 567.89";
        // Rounding comes before grouping: 999.999 becomes 1000.00, which then needs its blank.
        QTest::newRow("three digits") << 999.999 << "1 000.00";
    }
    void format()
    {
        QFETCH(double, total);
        QFETCH(QString, text);
        QCOMPARE(Format_PDR(total), dec(text));
    }

    void compute_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("worked example") << "10" << "145.00";
        QTest::newRow("quantity 1") << "1" << "28.00"; // 30 x 0.6 + 40 x 0.25
        QTest::newRow("quantity 0: set-up only") << "0" << "15.00";
        QTest::newRow("letters: set-up only") << "abc" << "15.00";
        QTest::newRow("decimal comma") << "2,5" << "47.50"; // 30 x 0.75 + 40 x 0.625 = 22.5 + 25
    }
    void compute()
    {
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        fixture::GammeFamily f;
        // After the section come the set-up time, then the time per piece. For 10 pieces, A gives
        // 30 x (0.1 x 10 + 0.5) = 45 and B, its empty set-up counting 0, gives 40 x 2.5 = 100,
        // hence 145. The row without section would add far more if it were not skipped.
        const QList<LignePDR> lignes{{"A", "0.5", "0.1"}, {"", "9", "9"}, {"B", "", "0.25"}};
        m_prompts->type(answer);
        const ResultatPDR r = Demande_PDR_MO(f.bases.plan, lignes);
        QCOMPARE(r.texte, std::optional<QString>(dec(shown)));
        QCOMPARE(m_prompts->texts(), QStringList{"Pour une quantité fabriquée de  "});
        QCOMPARE(m_prompts->shown().first().typed.has_value(), true);
    }

    void deletedSectionStops()
    {
        fixture::GammeFamily f;
        // A is known and comes first, yet no partial total is given back: one missing section
        // voids the whole result.
        QCOMPARE(Calcul_PDR_MO(f.bases.plan, {{"A", "1", "1"}, {"ZZ", "1", "1"}}, 1), std::nullopt);
        QCOMPARE(m_prompts->texts(), QStringList{"Erreur interne : La section ZZ n'existe plus !"});
    }

    void emptyRateCountsZero()
    {
        fixture::GammeFamily f;
        // C exists but has no rate, so it adds 0 and does not stop the sum; A gives 30 x (0 x 5 +
        // 1) = 30.
        QCOMPARE(Calcul_PDR_MO(f.bases.plan, {{"C", "1", "1"}, {"A", "1", "0"}}, 5), std::optional<double>(30));
    }

    void noSectionGivesZero()
    {
        fixture::GammeFamily f;
        m_prompts->type(QString("3"));
        // With no row to add up the result is still a text, "0.00", and not an absent one.
        QCOMPARE(Demande_PDR_MO(f.bases.plan, {{"", "1", "1"}}).texte, std::optional<QString>(dec("0.00")));
    }
};

QTEST_GUILESS_MAIN(tst_prixrevient)
#include "tst_prixrevient.moc"
