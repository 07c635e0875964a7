// Article codes composed from a family's layout: the checks of each segment on Enter,
// the padding with zeros.

#include "techdata/codecompose.h"

#include <QTest>

using namespace techdata;

// Each data row describes one segment and the text typed in it, then the expected verdict, the
// text handed back and the message. The functions take and return plain values, so no database or
// window is needed.
class tst_codecompose : public QObject {
    Q_OBJECT

private slots:
    void segment_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("longueur");
        QTest::addColumn<QString>("nbrDec");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString numerique = "Champ numérique (chiffres ou .)";
        // The length counts the point: 12.5 is completed to 12.50, already 5 characters, while 2.5
        // becomes 2.50 and then 02.50.
        QTest::newRow("N5.2 12.5") << "N" << "5" << "2" << "12.5" << true << "12.50" << "";
        QTest::newRow("N5.2 2.5") << "N" << "5" << "2" << "2.5" << true << "02.50" << "";
        // Without a point, 5 is expected as 00050, not 00005, and 123 is refused by the decimals
        // check.
        QTest::newRow("N5.2 5") << "N" << "5" << "2" << "5" << true << "00050" << "";
        QTest::newRow("N5.2 123") << "N" << "5" << "2" << "123" << false << "123" << "Maximum 2 décimales";
        QTest::newRow("N5.2 1a") << "N" << "5" << "2" << "1a" << false << "1a" << numerique;
        // Blanks are not trimmed from a numeric segment, so a leading one is refused like a
        // letter.
        QTest::newRow("N leading blank") << "N" << "5" << "" << " 12" << false << " 12" << numerique;
        QTest::newRow("N3 7") << "N" << "3" << "" << "7" << true << "007" << "";
        // A number of decimals of 0 or left empty both mean a whole number.
        QTest::newRow("N3 1.5") << "N" << "3" << "0" << "1.5" << false << "1.5" << "Un nombre entier est attendu";
        QTest::newRow("N3 1234") << "N" << "3" << "" << "1234" << false << "1234"
                                 << "Longueur limitée à 3 (chiffres ou .)";
        // An empty numeric segment is accepted and filled with zeros to its length.
        QTest::newRow("N3 empty") << "N" << "3" << "" << "" << true << "000" << "";
        // The decimals added stay when the length check then fails.
        QTest::newRow("N3.2 12.5") << "N" << "3" << "2" << "12.5" << false << "12.50"
                                   << "Longueur limitée à 3 (chiffres ou .)";
        // Type C needs exactly its length: a shorter text is refused, not padded as a number would
        // be.
        QTest::newRow("C2 A") << "C" << "2" << "" << "A" << false << "A" << "Longueur obligatoire : 2 caractères";
        QTest::newRow("C2 ABC") << "C" << "2" << "" << "ABC" << false << "ABC" << "Longueur obligatoire : 2 caractères";
        QTest::newRow("C2 AB") << "C" << "2" << "" << "AB" << true << "AB" << "";
        QTest::newRow("C2 1 not padded") << "C" << "2" << "" << "1" << false << "1" << "Longueur obligatoire : 2 caractères";
        // The length of 2 is not applied to this type: eight characters are accepted unchanged.
        QTest::newRow("free") << "X" << "2" << "" << "anything" << true << "anything" << "";
        QTest::newRow("constant") << "K" << "2" << "" << "PF" << true << "PF" << "";
    }
    void segment()
    {
        QFETCH(QString, type);
        QFETCH(QString, longueur);
        QFETCH(QString, nbrDec);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const ControleSegment r = Controle_Segment({type, longueur, nbrDec, "Titre"}, typed);
        QCOMPARE(r.accepte, accepted);
        // Compared for refused input too, since the text handed back may differ from what was
        // typed.
        QCOMPARE(r.texte, text);
        QCOMPARE(r.message, message);
    }

    void suffix()
    {
        // Parts are joined in order with their outer blanks removed: PF, ACI and 00012 give
        // PFACI00012. The zeros of the number stay and the empty part adds nothing.
        QCOMPARE(Compose_Suite_Code({"PF", " ACI ", "00012", ""}), QString("PFACI00012"));
    }
};

QTEST_GUILESS_MAIN(tst_codecompose)
#include "tst_codecompose.moc"
