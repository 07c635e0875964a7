// The article families of the stock data base and their code layouts.

#include "stock/famille.h"
#include "support/fixturefamily.h"

#include <QTest>

using namespace stock;

// Checks that Code_Famille finds a family by its code and returns the stored spelling, and that
// Definition_Code lists that family's segments.
class tst_famille : public QObject {
    Q_OBJECT

private slots:
    void layoutFromStock()
    {
        fixture::FixtureFamily f;
        const QString stock = f.family().stockPath;
        f.insert(stock, "TFAM", QList<fixture::Champs>{{{"TFAM_CODE", "PU"}}, {{"TFAM_CODE", "VIDE"}}});
        // Rank 2 is inserted before rank 1, so the K segment coming first below proves that the
        // order follows the rank.
        f.insert(stock, "TFAM_DETAIL",
                 QList<fixture::Champs>{
                     {{"TFAM_DETAIL_CODE", "PU"}, {"TFAM_DETAIL_RANG", 2}, {"TFAM_DETAIL_TYPE", "N"},
                      {"TFAM_DETAIL_LONG", 5}, {"TFAM_DETAIL_NBRDEC", db::Value()}, {"TFAM_DETAIL_TITRE", "Numéro"}},
                     {{"TFAM_DETAIL_CODE", "PU"}, {"TFAM_DETAIL_RANG", 1}, {"TFAM_DETAIL_TYPE", "K"},
                      {"TFAM_DETAIL_LONG", 2}, {"TFAM_DETAIL_NBRDEC", 0}, {"TFAM_DETAIL_TITRE", "PU"}}});
        const db::Database base = f.open(stock);
        QCOMPARE(Code_Famille(base, "pu"), std::optional<QString>("PU"));
        QCOMPARE(Code_Famille(base, "PU0001"), std::nullopt);
        // The quotes must count as part of the code sought; read as SQL, the condition would match
        // a family.
        QCOMPARE(Code_Famille(base, "X' OR '1'='1"), std::nullopt);
        const QList<Segment> s = Definition_Code(base, "PU");
        QCOMPARE(s.size(), 2);
        QCOMPARE(s[0].type, QString("K"));
        QCOMPARE(s[0].titre, QString("PU"));
        QCOMPARE(s[1].longueur, QString("5"));
        // A Null number of decimals comes back as an empty text, distinct from a stored 0.
        QCOMPARE(s[1].nbrDec, QString(""));
        QVERIFY(Definition_Code(base, "VIDE").isEmpty());
        // The layout is the one of the code spelled exactly.
        QVERIFY(Definition_Code(base, "pu").isEmpty());
    }

    void closedBaseNamesNoFamily() { QCOMPARE(Code_Famille(db::Database(), "PU"), std::nullopt); }
};

QTEST_GUILESS_MAIN(tst_famille)
#include "tst_famille.moc"
