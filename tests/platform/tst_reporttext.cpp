/*
 * Compares texts laid out in advance by rpt::LaidText with what QPainter draws and measures by
 * itself, and checks that rpt::TextCache hands back a layout it already made. Drawings are
 * compared through the text operators of PDFs written in memory, so a shift in position, font or
 * line break appears as a difference in bytes. Heights are compared in the painter's own units.
 */
#include "platform/reporttext.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <QtEndian>

#include <functional>

namespace {

// The drawing operators of a one-page PDF: the streams that show text, inflated.
QByteArray pageContent(const std::function<void(QPainter &)> &draw)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the writer, which completes the PDF; reading
        // the buffer before that would give an unfinished file.
        QPdfWriter writer(&file);
        writer.setResolution(300);
        QPainter painter(&writer);
        draw(painter);
    }
    const QByteArray pdf = file.data();
    QByteArray content;
    for (qsizetype at = pdf.indexOf(">>\nstream\n"); at >= 0; at = pdf.indexOf(">>\nstream\n", at + 1)) {
        // The searched mark is 10 bytes long, so the compressed data starts 10 bytes after it.
        const qsizetype start = at + 10;
        const qsizetype end = pdf.indexOf("endstream", start);
        // qUncompress reads the inflated size first; it grows its buffer past a low guess.
        QByteArray zipped(4, '\0');
        // The size goes in front as four big-endian bytes: 1 << 16 is 00 01 00 00, or 65536 bytes.
        qToBigEndian<quint32>(1 << 16, zipped.data());
        const QByteArray stream = qUncompress(zipped + pdf.mid(start, end - start));
        // Tj is the PDF operator that shows text. Streams without it are skipped, as are those
        // that do not inflate, for which qUncompress returns an empty array.
        if (stream.contains(" Tj\n"))
            content += stream;
    }
    return content;
}

} // namespace

class tst_reporttext : public QObject {
    Q_OBJECT

private slots:
    // Laid out once, a text shows in the PDF exactly as the painter would draw it each
    // time, after the painter has drawn in another font in between.
    void drawsAsThePainter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("align");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("bold");
        // At 300 dots per inch a 10 point font measures 10 / 72 * 300, about 42 units, so a box 60
        // high has room for one line but not two.
        const QSizeF line(700, 60);
        QTest::newRow("left") << QStringLiteral("Article :") << int(Qt::AlignLeft) << line << true;
        QTest::newRow("right") << QStringLiteral("Page 12") << int(Qt::AlignRight) << line << false;
        QTest::newRow("centre") << QStringLiteral("Opération n° 10") << int(Qt::AlignHCenter) << line << false;
        QTest::newRow("wrapped and clipped")
            << QStringLiteral("Une désignation bien trop longue pour tenir sur une seule ligne du cadre")
            << int(Qt::AlignLeft) << QSizeF(400, 60) << false;
        QTest::newRow("two lines") << QStringLiteral("Une désignation sur deux lignes") << int(Qt::AlignRight)
                                   << QSizeF(400, 200) << true;
        QTest::newRow("line feed") << QStringLiteral("Première\nSeconde") << int(Qt::AlignLeft) << QSizeF(400, 200)
                                   << false;
        QTest::newRow("tab") << QStringLiteral("A\tB") << int(Qt::AlignLeft) << line << false;
        QTest::newRow("apostrophe") << QStringLiteral("Date de l'OF :") << int(Qt::AlignLeft) << line << true;
    }

    void drawsAsThePainter()
    {
        QFETCH(QString, text);
        QFETCH(int, align);
        QFETCH(QSizeF, size);
        QFETCH(bool, bold);
        const int flags = align | Qt::AlignTop | Qt::TextWordWrap;
        QFont font;
        font.setPointSizeF(10);
        font.setBold(bold);
        // Differs from the tested font in both size and weight, so a layout that picked up the
        // painter's last font would be noticed.
        QFont other = font;
        other.setPointSizeF(12);
        other.setBold(!bold);
        // Two positions show that a layout is not tied to the place where it was first drawn.
        const QPointF first(100, 100), second(300, 900);
        // Puts the tested font back at the end, so that the second drawing starts from the same
        // painter state in both PDFs.
        const auto between = [&](QPainter &painter) {
            painter.setFont(other);
            painter.drawText(QRectF(100, 500, 700, 60), Qt::AlignLeft, QStringLiteral("Entre"));
            painter.setFont(font);
        };
        const QByteArray expected = pageContent([&](QPainter &painter) {
            painter.setFont(font);
            painter.drawText(QRectF(first, size), flags, text);
            between(painter);
            painter.drawText(QRectF(second, size), flags, text);
        });
        const QByteArray laid = pageContent([&](QPainter &painter) {
            painter.setFont(font);
            // The font must be set before this line, because the layout receives the painter and
            // no font of its own.
            const rpt::LaidText once(text, painter, size, flags);
            once.draw(painter, first);
            between(painter);
            once.draw(painter, second);
        });
        // Without this check, two empty contents would compare as equal and the test would pass
        // without having seen a text.
        QVERIFY(expected.contains(" Tj\n"));
        QCOMPARE(laid, expected);
    }

    // In a box with room for every line, the height laid out is the height that the
    // painter draws the text in: a growing field takes it as its own.
    void heightAsThePainter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("lines");
        QTest::newRow("one line") << QStringLiteral("Article :") << 400.0 << 1;
        QTest::newRow("wrapped") << QStringLiteral("Une désignation bien trop longue pour tenir sur une seule ligne du cadre")
                                 << 400.0 << 5;
        QTest::newRow("line feed") << QStringLiteral("Ebavurer soigneusement\nLigne deux") << 1000.0 << 2;
    }
    void heightAsThePainter()
    {
        QFETCH(QString, text);
        QFETCH(qreal, width);
        QFETCH(int, lines);
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        QPdfWriter writer(&file);
        writer.setResolution(300);
        QPainter painter(&writer);
        QFont font;
        font.setPointSizeF(10);
        painter.setFont(font);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        // A height of 1 << 24, or 16777216 units, leaves the width as the only limit, so no line
        // is cut off.
        const QSizeF room(width, 1 << 24);
        const qreal height = rpt::LaidText(text, painter, room, flags).height();
        // A difference of one unit is accepted for rounding.
        QVERIFY(qAbs(height - painter.boundingRect(QRectF(QPointF(), room), flags, text).height()) <= 1);
        // Dividing by the line spacing turns the height into a number of lines, which catches a
        // text wrapped differently from what the case expects.
        QCOMPARE(qRound(height / painter.fontMetrics().lineSpacing()), lines);
    }

    // A cache lays a text out once per object, not once per page.
    void cacheLaysOutOnce()
    {
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        QPdfWriter writer(&file);
        QPainter painter(&writer);
        rpt::TextCache cache;
        const int flags = Qt::AlignLeft | Qt::TextWordWrap;
        const QSizeF size(100, 20);
        // The address identifies the layout. It is taken before a second text is added, so the
        // last check also shows that adding one does not move the first.
        const rpt::LaidText *first = &cache.get(QStringLiteral("Article :"), size, flags, painter);
        QVERIFY(&cache.get(QStringLiteral("Quantité :"), size, flags, painter) != first);
        QCOMPARE(&cache.get(QStringLiteral("Article :"), size, flags, painter), first);
    }
};

// Fonts and painting need a GUI application object, which this macro creates, unlike the guiless
// one.
QTEST_MAIN(tst_reporttext)
#include "tst_reporttext.moc"
