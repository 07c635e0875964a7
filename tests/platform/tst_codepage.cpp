/*
 * Checks codepage::Converter, which turns text whose characters stand for single stored bytes into
 * the letters of a given code page. A table of cases runs through convert(), which sets the
 * charset, converts twice and compares both results. A second function changes the charset of one
 * live converter, and a third sends the byte values 1 to 255 through in one text. Input the
 * converter cannot translate, such as text for an unknown code page, is expected back unchanged.
 */
#include "platform/codepage.h"

#include <QTest>

// The texts as the translation table gives them: each stored byte of the
// Central-European code page read as one Latin-1 character.
static QString stored(const char *bytes)
{
    // Latin-1 gives each byte the character of the same number, so \xB3 becomes U+00B3 whatever
    // encoding the source file has.
    return QString::fromLatin1(bytes);
}

class tst_codepage : public QObject {
    Q_OBJECT

private slots:
    void convert_data()
    {
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        const QString utf8 = QStringLiteral("utf-8");
        const QString cp = QStringLiteral("windows-1250");
        QTest::newRow("ascii unchanged") << utf8 << cp << QStringLiteral("Stock 12") << QStringLiteral("Stock 12");
        QTest::newRow("empty") << utf8 << cp << QString() << QString();
        QTest::newRow("polish") << utf8 << cp << stored("\xB3\xB9ka") << QStringLiteral(u"łąka");
        // The literal is split after \xE8 because a hex escape takes in all hex digits that
        // follow, and the e of "erven" is one.
        QTest::newRow("czech") << utf8 << cp << stored("\xE8" "erven\xFD \x9Elu\x9Dou\xE8k\xFD")
                               << QStringLiteral(u"červený žluťoučký");
        QTest::newRow("blanks kept") << utf8 << cp << stored("  Z\xB3oty ") << QStringLiteral(u"  Złoty ");
        // Read through the Western code page, bytes 0x8A and 0x9C arrive as Š and œ.
        QTest::newRow("western form of high bytes") << utf8 << cp << QStringLiteral(u"\u0160kola \u0153") << QStringLiteral(u"Škola ś");
        QTest::newRow("already unicode") << utf8 << cp << QStringLiteral(u"łąka è") << QStringLiteral(u"łąka è");
        // 0x81 has no letter in windows-1250 and stays U+0081, while the 0xB3 after it is still
        // converted.
        QTest::newRow("undefined byte kept") << utf8 << cp << stored("a\x81\xB3") << QStringLiteral(u"a\u0081ł");
        QTest::newRow("unknown code page") << utf8 << QStringLiteral("no-such-page") << stored("\xB3\xB9ka")
                                           << stored("\xB3\xB9ka");
        QTest::newRow("empty code page") << utf8 << QString() << stored("\xB3") << stored("\xB3");
        QTest::newRow("charset by other name") << QStringLiteral("UTF8") << cp << stored("\xB3") << QStringLiteral(u"ł");
        QTest::newRow("single-byte charset") << QStringLiteral("iso-8859-2") << cp << stored("\xB3\xB9ka")
                                             << QStringLiteral(u"łąka");
        // 0xE9 is é in both sets; 0xB3 would be ł, which iso-8859-1 lacks, so that character stays
        // U+00B3.
        QTest::newRow("charset lacking a letter") << QStringLiteral("iso-8859-1") << cp << stored("\xE9\xB3")
                                                  << QStringLiteral(u"é\u00B3");
        QTest::newRow("unknown charset") << QStringLiteral("no-such-set") << cp << stored("\xB3") << stored("\xB3");
    }
    void convert()
    {
        QFETCH(QString, charset);
        QFETCH(QString, codePage);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        codepage::Converter c;
        c.setCharset(charset);
        QCOMPARE(c.convert(text, codePage), expected);
        QCOMPARE(c.convert(text, codePage), expected); // from the remembered conversion
    }

    void charsetDefaultsToUtf8AndCanChange()
    {
        codepage::Converter c;
        QCOMPARE(c.charset(), QStringLiteral("utf-8"));
        QCOMPARE(c.convert(stored("\xB3"), QStringLiteral("windows-1250")), QStringLiteral(u"ł"));
        c.setCharset(QStringLiteral("iso-8859-1"));
        // The same text and page gave ł under utf-8 just before, so a remembered result must not
        // outlive a change of charset.
        QCOMPARE(c.convert(stored("\xB3"), QStringLiteral("windows-1250")), stored("\xB3"));
        c.setCharset(QStringLiteral("utf-8"));
        QCOMPARE(c.convert(stored("\xB3"), QStringLiteral("windows-1250")), QStringLiteral(u"ł"));
    }

    void everyByteOfTheCodePage()
    {
        // All 255 bytes in one text: none lost, none doubled.
        QByteArray all;
        // Starts at 1, so byte b stands at position b - 1: 0xB3 is read back at 178.
        for (int b = 1; b < 256; ++b)
            all.append(char(b));
        codepage::Converter c;
        const QString out = c.convert(QString::fromLatin1(all), QStringLiteral("windows-1250"));
        QCOMPARE(out.size(), 255);
        QCOMPARE(out.left(127), QString::fromLatin1(all.left(127)));
        QCOMPARE(out.at(0xB3 - 1), QChar(u'ł'));
        QCOMPARE(out.at(0x80 - 1), QChar(u'€'));
    }
};

QTEST_GUILESS_MAIN(tst_codepage)
#include "tst_codepage.moc"
