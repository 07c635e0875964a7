/*
 * Checks Code_MDP, which turns four capital letters into a number, and Decode_MDP, which turns it
 * back. Some codes are pinned, malformed passwords must give -1, and damaged codes must decode to
 * an empty string. A run over all the passwords shows that each has a code of its own.
 */
#include "users/mot_de_passe.h"

#include <QTest>

using namespace users;

class tst_mot_de_passe : public QObject {
    Q_OBJECT
private slots:
    void knownCodes_data();
    void knownCodes();
    void refused_data();
    void refused();
    void roundTripOverEveryPassword();
    void damagedCodes_data();
    void damagedCodes();
};

// Pinned codes: stored profile tables depend on them, so a change of weight fails here.
void tst_mot_de_passe::knownCodes_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("code");
    // 271828 + 19683 + 729 + 27 + 1: a letter counts by its rank, A being 1 and Z 26, times 27
    // cubed, 27 squared, 27 or 1 by position.
    QTest::newRow("first") << "AAAA" << 292268;
    QTest::newRow("last") << "ZZZZ" << 803268;
    QTest::newRow("default of a new profile") << "RUVO" << 642040;
    QTest::newRow("ADMI") << "ADMI" << 294787;
    QTest::newRow("LIRE") << "LIRE" << 515076;
    // From AAAA, B in first place adds 19683 and B in third place 27: 292268 + 19710 = 311978.
    QTest::newRow("positions count") << "BABA" << 311978;
}

void tst_mot_de_passe::knownCodes()
{
    QFETCH(QString, password);
    QFETCH(int, code);
    QCOMPARE(Code_MDP(password), code);
    QCOMPARE(Decode_MDP(code), password);
}

void tst_mot_de_passe::refused_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("empty") << "";
    QTest::newRow("three letters") << "ABC";
    QTest::newRow("five letters") << "ABCDE";
    QTest::newRow("small letters") << "abcd";
    QTest::newRow("one small letter") << "ABCd";
    QTest::newRow("digit") << "AB1D";
    QTest::newRow("blank") << "AB D";
    QTest::newRow("accented capital") << QString::fromUtf8("ÉABC");
    QTest::newRow("apostrophe") << "AB'D";
    // "[" follows Z and "@" precedes A in ASCII, so these two rows catch a bound that is off by
    // one.
    QTest::newRow("letter after Z") << "AB[D";
    QTest::newRow("letter before A") << "@BCD";
}

void tst_mot_de_passe::refused()
{
    QFETCH(QString, password);
    QCOMPARE(Code_MDP(password), -1);
}

void tst_mot_de_passe::roundTripOverEveryPassword()
{
    QSet<qint32> seen;
    seen.reserve(26 * 26 * 26 * 26);
    QString password(4, QLatin1Char('A'));
    for (int a = 0; a < 26; ++a)
        for (int b = 0; b < 26; ++b)
            for (int c = 0; c < 26; ++c)
                for (int d = 0; d < 26; ++d) {
                    password[0] = QLatin1Char(char('A' + a));
                    password[1] = QLatin1Char(char('A' + b));
                    password[2] = QLatin1Char(char('A' + c));
                    password[3] = QLatin1Char(char('A' + d));
                    const qint32 code = Code_MDP(password);
                    if (code <= 0 || Decode_MDP(code) != password)
                        QFAIL(qPrintable(QStringLiteral("%1 gives %2").arg(password).arg(code)));
                    seen.insert(code);
                }
    // A set keeps one copy of a value: reaching 26 to the fourth power means no two passwords
    // share a code.
    QCOMPARE(seen.size(), 456976);
}

void tst_mot_de_passe::damagedCodes_data()
{
    QTest::addColumn<qint64>("code");
    QTest::newRow("zero") << qint64(0);
    QTest::newRow("negative") << qint64(-1);
    QTest::newRow("just below AAAA") << qint64(292267);
    QTest::newRow("just above ZZZZ") << qint64(803269);
    QTest::newRow("rank 0 in second place") << qint64(271828 + 19683);
    // 292294 lies between AAAA and ZZZZ, so a range check alone would accept it. The 27 carries
    // over: it divides into ranks 1, 1, 2 and 0, and 0 is no letter.
    QTest::newRow("rank 27 in last place") << qint64(271828 + 19683 + 729 + 27 + 27);
    // Too big for a signed 32-bit integer, hence the qint64 column.
    QTest::newRow("huge") << qint64(4000000000LL);
}

void tst_mot_de_passe::damagedCodes()
{
    QFETCH(qint64, code);
    const QString decoded = Decode_MDP(code);
    QVERIFY(decoded.isEmpty());
}

QTEST_GUILESS_MAIN(tst_mot_de_passe)
#include "tst_mot_de_passe.moc"
