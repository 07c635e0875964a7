// The movement row, the store key of a place and the earlier entry of the same references.

#include "support/stocksession.h"
#include "stock/mouvement.h"

#include <QTest>

using namespace stock;
using fixture::Champs;

class tst_mouvement : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StockSession> m_family;

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::StockSession>();
        QVERIFY(m_family->ouvre());
    }
    void cleanup()
    {
        m_family.reset();
    }

    void storeKey_data()
    {
        QTest::addColumn<QString>("allee");
        QTest::addColumn<QString>("poste");
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("alleeLue");
        QTest::addColumn<QString>("posteLu");
        QTest::newRow("both empty") << "" << "" << "      " << "" << "";
        QTest::newRow("one character") << "A" << "1" << "A  1  " << "A" << "1";
        QTest::newRow("five characters cut") << "ALLEE" << "POSTE" << "ALLPOS" << "ALL" << "POS";
        QTest::newRow("three each") << "A12" << "P03" << "A12P03" << "A12" << "P03";
        QTest::newRow("post only") << "" << "P" << "   P  " << "" << "P";
    }
    void storeKey()
    {
        QFETCH(QString, allee);
        QFETCH(QString, poste);
        QFETCH(QString, cle);
        QFETCH(QString, alleeLue);
        QFETCH(QString, posteLu);
        QCOMPARE(Code_Site_Mag(allee, poste), cle);
        QString a = "x", p = "y";
        Decode_Site_Mag(cle, a, p);
        QCOMPARE(a, alleeLue);
        QCOMPARE(p, posteLu);
    }

    void movementRow()
    {
        Bloc_Stock b(m_family->contexte());
        CREA_MVT(m_family->contexte(), b.Rs_Mvts, "ART1", "E", 2.5, num::Fixed4::fromDouble(1.2346), QDate(2024, 5, 6), "OF1-10", "A1",
                 3, "");
        QCOMPARE(m_family->lignes("SELECT TMVTS_CODART, TMVTS_CODMVT, TMVTS_QTE, TMVTS_PU, TMVTS_DATE, TMVTS_IMP1, "
                                  "TMVTS_IMP2, TMVTS_LOT, TMVTS_Nature, TMVTS_site1, TMVTS_MAG1 FROM TMVTS"),
                 QStringList{"ART1|E|2.5|1.2346|2024-05-06|OF1-10|A1|3||-|-"});
        QCOMPARE(m_family->prompts->texts(), QStringList());
    }

    // Alone, a movement that cannot be written says so and writes nothing.
    void movementFailure()
    {
        m_family->execute(m_family->stockPath(), "CREATE TRIGGER refus BEFORE INSERT ON TMVTS "
                                                 "BEGIN SELECT RAISE(ABORT, 'refusé'); END");
        Bloc_Stock b(m_family->contexte());
        CREA_MVT(m_family->contexte(), b.Rs_Mvts, "ART1", "E", 1, num::Fixed4(1), QDate(2024, 5, 6), "", "", 0, "");
        QCOMPARE(m_family->lignes("SELECT COUNT(*) FROM TMVTS"), QStringList{"0"});
        const QStringList texts = m_family->prompts->texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith("CREA_MVT, Err. n° 3000 lors de la création du mouvement\r\n"), qPrintable(texts[0]));
        QVERIFY(texts[0].contains("refusé"));
        QVERIFY(texts[0].endsWith("\r\nVous devrez refaire ce mouvement manuellement"));
    }

    void earlierEntry_data()
    {
        QTest::addColumn<QString>("imp1");
        QTest::addColumn<QString>("imp2");
        QTest::addColumn<int>("lot"); // -1: none
        QTest::newRow("same references") << "OF1" << "P1" << 4;
        QTest::newRow("letter case aside") << "of1" << "p1" << 4;
        QTest::newRow("other second reference") << "OF1" << "P2" << -1;
        QTest::newRow("blank references") << "" << "" << -1;
        QTest::newRow("only a negative entry") << "OF3" << "" << -1;
        QTest::newRow("only an exit") << "OF4" << "" << -1;
        QTest::newRow("first of two") << "OF5" << "" << 7;
    }
    void earlierEntry()
    {
        QFETCH(QString, imp1);
        QFETCH(QString, imp2);
        QFETCH(int, lot);
        m_family->entree("ART1", 4, 5, "OF1", "P1");
        m_family->entree("ART1", 9, 5, "OF1", "P1");
        m_family->entree("ART2", 2, 5, "OF1", "P2");
        m_family->entree("ART1", 1, 5, "", "");
        m_family->entree("ART1", 6, -2, "OF3", "");
        m_family->insert(m_family->stockPath(), "TMVTS",
                         Champs{{"TMVTS_CODART", "ART1"}, {"TMVTS_CODMVT", "S"}, {"TMVTS_QTE", 3.0},
                                {"TMVTS_IMP1", "OF4"}, {"TMVTS_IMP2", ""}, {"TMVTS_LOT", 8}});
        m_family->entree("ART1", 7, 1, "OF5", "");
        m_family->entree("ART1", 3, 1, "OF5", "");
        const auto found = Lot_Entree_Anterieure(shell::Bases.Base_Stock, "ART1", imp1, imp2);
        QCOMPARE(found.value_or(-1), lot);
    }

    // The earlier entries are read through an index of the article's movements, also on
    // a file made before it was declared.
    void indexOfTheEntries()
    {
        bool found = false;
        for (const db::IndexDef &index : shell::Bases.Base_Stock.indexes("TMVTS"))
            found = found || (index.name == "NTX_CODART_CODMVT" && index.fields == QStringList{"TMVTS_CODART", "TMVTS_CODMVT"});
        QVERIFY(found);
    }
};

QTEST_GUILESS_MAIN(tst_mouvement)
#include "tst_mouvement.moc"
