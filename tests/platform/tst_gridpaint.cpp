// The grid's own drawing against Qt's: the cells, the scroll bars and the header sizes
// the grid works out more cheaply must be exactly the ones the table view, the scroll
// bar and the header would give, whatever the cells show.
#include "platform/gridfixture.h"
#include "platform/gridheader.h"
#include "platform/gridscrollbar.h"
#include "platform/gridview.h"

#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QtTest>

using namespace grid;

namespace {

// A grid that draws its cells either its own way or as the table view does.
class TwoWayGrid : public GridView {
public:
    // Read at every paint, so flipping it between two grabs lets the same grid, with its state
    // untouched, be drawn both ways.
    bool reference = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The qualified calls bypass virtual dispatch: the base painter runs on this very object,
        // with its model, selection and scroll position.
        if (reference)
            QTableView::paintEvent(event);
        else
            GridView::paintEvent(event);
    }
};

// Qt's scroll bar drawing, beside the grid's.
class TwoWayScrollBar : public GridScrollBar {
public:
    using GridScrollBar::GridScrollBar;
    bool reference = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (reference)
            QScrollBar::paintEvent(event);
        else
            GridScrollBar::paintEvent(event);
    }
};

// The header's measure beside the one the grid keeps.
class OpenHeader : public GridHeader {
public:
    using GridHeader::GridHeader;
    // An unqualified call, so it is dispatched virtually; measured() names QHeaderView's version
    // and so goes past whatever the grid's header overrides.
    QSize kept(int section) const { return sectionSizeFromContents(section); }
    QSize measured(int section) const { return QHeaderView::sectionSizeFromContents(section); }
};

// The header captions as the style is asked to draw them, with the font they are drawn in.
class LabelWatch : public QProxyStyle {
public:
    // A named base style keeps the drawing independent of the desktop's default; the proxy owns
    // the style it is given.
    LabelWatch() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    // Mutable because drawControl() is const. Two sections with the same caption share one entry,
    // the last one drawn.
    mutable QHash<QString, QPair<QStyleOptionHeader, QFont>> drawn; // by caption
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // The key is the text as handed to the style, so a caption elided beforehand is filed
        // under its shortened form and a lookup by the full one finds nothing. The font comes from
        // the painter, as the option carries only metrics.
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
            header && element == CE_HeaderLabel)
            drawn.insert(header->text, {*header, painter->font()});
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

QImage picture(QWidget &w)
{
    // One fixed format for both sides, so that comparing two images compares their pixels and not
    // how the platform stores a pixmap.
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// QtTest runs each test once per row added by the slot of the same name ending in _data, and each
// run builds its own widgets.
class tst_gridpaint : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers the database files, p1.db, p2.db and so on, so a row of test data never meets a file
    // filled for an earlier one in the shared directory.
    int m_fileNo = 0;

private slots:
    void cellsAsTheTableDrawsThem_data()
    {
        QTest::addColumn<QString>("look");
        QTest::newRow("plain") << QStringLiteral("plain");
        QTest::newRow("colours") << QStringLiteral("colours");
        QTest::newRow("locked and hidden rows") << QStringLiteral("locked");
        QTest::newRow("changed row") << QStringLiteral("changed");
        QTest::newRow("current cell with focus") << QStringLiteral("focus");
        QTest::newRow("block") << QStringLiteral("block");
        QTest::newRow("no grid lines") << QStringLiteral("nogrid");
        QTest::newRow("scrolled") << QStringLiteral("scrolled");
    }
    void cellsAsTheTableDrawsThem()
    {
        QFETCH(QString, look);
        const db::Database base = gridfixture::sections(m_dir, QStringLiteral("p%1.db").arg(++m_fileNo), 40);
        TwoWayGrid g;
        QList<Column> columns = gridfixture::sectionColumns();
        columns << comboColumn(QStringLiteral("Type"), {}, {QStringLiteral("A"), QStringLiteral("B")})
                << buttonColumn(QStringLiteral("Voir"), QStringLiteral("..."));
        g.setColumns(columns);
        g.bind(std::make_shared<RecordSource>(base, QStringLiteral("SELECT * FROM TSEC ORDER BY TSEC_CodSec")));
        g.resize(760, 320);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.grid()->setText(7, 2, QStringLiteral("B"));
        g.grid()->setCell(6, 3, false);
        if (look == QLatin1String("colours")) {
            g.grid()->setBackColor(-1, 2, QColor(255, 255, 192));
            g.grid()->setForeColor(2, 3, Qt::red);
            g.grid()->setBackColor(6, 4, QColor(192, 255, 192)); // a check cell
            QFont bold = g.font();
            bold.setBold(true);
            g.grid()->setCellFont(2, 5, bold);
        } else if (look == QLatin1String("locked")) {
            g.grid()->setLock(-1, 2, true);
            g.setRowHidden(3, true);
        } else if (look == QLatin1String("changed")) {
            QVERIFY(g.grid()->editText(2, 4, QStringLiteral("Section revue")));
        } else if (look == QLatin1String("focus")) {
            g.activateWindow();
            g.setFocus();
            // A widget has the focus only in an active window. Without this wait both pictures
            // could lack the focus look and still agree.
            QVERIFY(QTest::qWaitForWindowActive(&g));
            QVERIFY(g.setActiveCell(6, 2)); // a check cell
        } else if (look == QLatin1String("block")) {
            QVERIFY(g.setActiveCell(2, 3));
            g.selectBlock(0, 3, g.maxCols(), 5);
        } else if (look == QLatin1String("nogrid")) {
            g.setShowGrid(false);
        } else if (look == QLatin1String("scrolled")) {
            g.verticalScrollBar()->setValue(7);
        }
        // Both pictures come from one grid with nothing changed in between but the flag, so a
        // difference can only come from the painting.
        const QImage own = picture(g);
        g.reference = true;
        const QImage table = picture(g);
        // Compared first because a mismatch here prints both sizes, where the image check below
        // only says that it failed.
        QCOMPARE(own.size(), table.size());
        QVERIFY(own == table);
    }

    void scrollBarAsQtDrawsIt_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("vertical, top") << int(Qt::Vertical) << 0 << true;
        QTest::newRow("vertical, middle") << int(Qt::Vertical) << 500 << true;
        QTest::newRow("vertical, end") << int(Qt::Vertical) << 1000 << true;
        QTest::newRow("vertical, disabled") << int(Qt::Vertical) << 300 << false;
        QTest::newRow("horizontal, middle") << int(Qt::Horizontal) << 400 << true;
    }
    void scrollBarAsQtDrawsIt()
    {
        QFETCH(int, orientation);
        QFETCH(int, value);
        QFETCH(bool, enabled);
        TwoWayScrollBar bar{Qt::Orientation(orientation)};
        // The range goes first: setValue() clamps to the current range, and with the default of 0
        // to 99 a value of 500 would end up as 99.
        bar.setRange(0, 1000);
        // The page step sets the slider's length: 120 out of 1000 + 120, a little over a tenth of
        // the groove.
        bar.setPageStep(120);
        bar.setValue(value);
        bar.setEnabled(enabled);
        // Taller than a few bands and not a whole number of them.
        bar.resize(orientation == Qt::Vertical ? QSize(16, 7 * GridScrollBar::bandHeight + 13)
                                               : QSize(400, 16));
        // The bar is never shown; grab() renders a hidden widget as well, so there is no exposure
        // to wait for.
        const QImage own = picture(bar);
        bar.reference = true;
        QVERIFY(own == picture(bar));
    }

    // Column widths are the windows' own: a longer caption wraps onto more lines, the
    // header grows to the tallest caption, and every caption is drawn whole.
    void longCaptionWraps_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("lines");
        QTest::newRow("fits") << QStringLiteral("Section (F4)") << 14.0 << 1;
        QTest::newRow("two words") << QStringLiteral("Section (F4)") << 5.0 << 2;
        QTest::newRow("three lines") << QStringLiteral("Temps prépa (en H)") << 4.0 << 3;
        // There is no space to wrap at, so the second line can only come from a break inside the
        // word.
        QTest::newRow("a word wider than its column") << QStringLiteral("Quantitéprévue") << 4.0 << 2;
    }
    void longCaptionWraps()
    {
        QFETCH(QString, caption);
        QFETCH(double, width);
        QFETCH(int, lines);
        // Declared before the grid so that it is destroyed after it: setStyle() does not take
        // ownership, and the header must not outlive its style.
        LabelWatch watch;
        GridView g;
        // Set on the column header alone, so the captions of the row header are not recorded.
        g.horizontalHeader()->setStyle(&watch);
        g.setColumns({textColumn(QStringLiteral("Code"), {}, 0, 4), textColumn(caption, {}, 0, width)});
        g.setMaxRows(3);
        g.resize(400, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QHeaderView *header = g.horizontalHeader();
        // Paints the header at once, which fills the record read below.
        header->grab();
        QVERIFY(watch.drawn.contains(caption)); // whole, not elided
        // A copy, still valid once the record is cleared further down.
        const auto [label, font] = watch.drawn.value(caption);
        const QFontMetrics metrics(font);
        // Lays the caption out again in the label's own rectangle, with the alignment flags it was
        // drawn with. The result may be larger than that rectangle, which is how a cut caption
        // shows.
        const QRect room = metrics.boundingRect(label.rect, int(label.textAlignment), caption);
        QVERIFY2(label.rect.contains(room), qPrintable(QStringLiteral("%1 drawn in %2").arg(caption).arg(room.width())));
        // Whole line spacings in the laid out height: with a spacing of 17, a height of 51 makes 3
        // lines.
        QCOMPARE(room.height() / metrics.lineSpacing(), lines);
        QVERIFY(header->height() >= header->sizeHint().height());
        QCOMPARE(g.columnWidth(1), header->sectionSize(1)); // the width stays the window's

        // The caption changed to a short one: the header is one line high again.
        const int tall = header->height();
        // The grid counts columns from 1 and the header counts sections from 0: column 2 is
        // section 1, the one under test.
        g.grid()->setHeaderText(2, QStringLiteral("Sec"));
        // A header that was taller may shrink in deferred work, so the check retries. One already
        // at a single line must not move: waiting for a change would prove nothing, so pending
        // events are run and the height compared.
        if (lines > 1) {
            QTRY_VERIFY(header->height() < tall);
        } else {
            QCoreApplication::processEvents();
            QCOMPARE(header->height(), tall);
        }
        // Emptied so that only captions painted after the change are in the record.
        watch.drawn.clear();
        header->grab();
        QVERIFY(watch.drawn.value(QStringLiteral("Sec")).first.rect.height() < 2 * metrics.lineSpacing());
    }

    void headerSizesAsMeasured_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("rows") << int(Qt::Vertical);
        QTest::newRow("columns") << int(Qt::Horizontal);
    }
    void headerSizesAsMeasured()
    {
        QFETCH(int, orientation);
        GridModel model;
        model.setColumns({textColumn(QStringLiteral("Code")), textColumn(QStringLiteral("Libellé")),
                          numberColumn(QStringLiteral("Capacité 2"), {}, 2), textColumn(QStringLiteral("MWM")),
                          textColumn(QStringLiteral("Code"))});
        // Enough rows for numbers of one, two and three digits.
        model.setMaxRows(130);
        model.setHeaderItalic(5, true);  // the same caption in italics is measured apart
        model.setRowChanged(7, true);    // "7 ✎"
        model.setRowChanged(117, true);  // "117 ✎"
        model.setRowHeaderText(20, QStringLiteral("Total"));
        model.setRowHeaderText(21, QString());
        OpenHeader header{Qt::Orientation(orientation)};
        header.setModel(&model);
        for (int s = 0; s < header.count(); ++s) {
            header.kept(s); // each shape measured once, then kept
            QCOMPARE(header.kept(s), header.measured(s));
        }
        // A new font: the kept sizes go.
        QFont big = header.font();
        // Six points more changes the text's size, so a size kept from the old font would no
        // longer match a fresh measure.
        big.setPointSize(big.pointSize() + 6);
        // Comes after a full pass on purpose: every section already has a kept size that could
        // wrongly survive.
        header.setFont(big);
        for (int s = 0; s < header.count(); ++s)
            QCOMPARE(header.kept(s), header.measured(s));
    }
};

// Supplies main() with the QApplication that widgets need; the moc file is included after it
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_gridpaint)
#include "tst_gridpaint.moc"
