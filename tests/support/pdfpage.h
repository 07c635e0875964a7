#pragma once
// What a PDF file shows, for tests: its words with their boxes, as its text layer holds
// them, and its pages drawn as images, to tell a word that is drawn from one that is in
// the text layer but clipped away.

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace fixture {

struct PdfWord {
    QString text;
    QRectF box; // points from the page's top left
    int page;   // from 1
};

// Its text laid out as printed (pdftotext -layout), lines as on the page.
inline QString pdfText(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

inline QList<PdfWord> pdfWords(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    tool.waitForFinished();
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QLatin1String("&apos;"), QLatin1String("'")).replace(QLatin1String("&quot;"), QLatin1String("\""));
        text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        words.append({text, QRectF(from, QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())), page});
    }
    return words;
}

// The first word of that text, or one with an empty text.
inline PdfWord pdfWord(const QList<PdfWord> &words, const QString &text)
{
    for (const PdfWord &w : words)
        if (w.text == text)
            return w;
    return {};
}

// A page drawn in grey at two pixels a point.
inline QImage pdfPageImage(const QString &pdf, int page)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    const QString number = QString::number(page);
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("144"),
                                            QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                            QStringLiteral("-singlefile"), pdf, stem});
    tool.waitForFinished();
    return QImage(stem + QStringLiteral(".pgm"));
}

// Whether something dark is drawn in the top half and in the bottom half of the box
// (points) of the page image: a word cut by the bottom of its field shows its top only.
inline bool drawnWhole(const QImage &page, const QRectF &box)
{
    auto inked = [&](const QRectF &part) {
        const QRect pixels = QRectF(part.topLeft() * 2, part.bottomRight() * 2).toAlignedRect() & page.rect();
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    const double half = box.height() / 2;
    return inked(box.adjusted(0, 0, 0, -half)) && inked(box.adjusted(0, half, 0, 0));
}

} // namespace fixture
