// The print preview of any drawing: its pages on screen, then into a PDF file (also as
// the printer of a machine without one), never a half file when the drawing stops or
// fails.
#include "platform/dberror.h"
#include "platform/filechoice.h"
#include "platform/printpreview.h"
#include "platform/printtarget.h"
#include "platform/scriptedprompts.h"
#include "support/fulldisk.h"

#include <QAction>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two pages of text; stops (false) or fails (throws) when asked, dropping the job first.
struct Document {
    enum class End { Whole, Stopped, Failed };
    std::shared_ptr<End> end = std::make_shared<End>(End::Whole);
    std::shared_ptr<int> lines = std::make_shared<int>(0);
    bool operator()(QPrinter *printer) const
    {
        QPainter p;
        if (!p.begin(printer))
            return false;
        p.drawText(100, 100, QStringLiteral("Page 1"));
        printer->newPage();
        p.drawText(100, 100, QStringLiteral("Page 2"));
        for (int line = 0; line < *lines; ++line) // more than the full disk takes
            p.drawText(100, 200 + line * 60, QStringLiteral("Ligne %1 du document, assez longue").arg(line));
        if (*end == End::Failed) { // as the grid's print: the job dropped, then the error
            ui::dropPrint(printer, p);
            throw db::Error(db::err::General, QStringLiteral("Lecture impossible"));
        }
        if (*end == End::Stopped) {
            ui::dropPrint(printer, p);
            return false;
        }
        return p.end();
    }
};

// Scripted prompts that note, as each box shows, whether the half file is on the disk.
class PromptsSeeingPart : public ui::ScriptedPrompts {
public:
    QString part;
    QList<bool> partSeen;

protected:
    ui::Answer showMessage(const QString &text, ui::Buttons buttons, ui::Icon icon, const QString &title) override
    {
        partSeen.append(QFileInfo::exists(part));
        return ScriptedPrompts::showMessage(text, buttons, icon, title);
    }
};

} // namespace

class tst_printpreview : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::shared_ptr<PromptsSeeingPart> m_prompts;
    QString m_pdf;

private slots:
    void init()
    {
        m_prompts = std::make_shared<PromptsSeeingPart>();
        ui::setPrompts(m_prompts);
        m_pdf = m_dir.filePath(QStringLiteral("liste.pdf"));
        m_prompts->part = m_dir.filePath(QStringLiteral(".liste.pdf.part"));
        QFile::remove(m_pdf);
        ui::setSaveFileChooser([this](const QString &, const QString &, const QString &) {
            return std::optional<QString>(m_pdf);
        });
    }
    void cleanup()
    {
        ui::setSaveFileChooser({});
        ui::setPrompts(nullptr);
    }

    void pagesShownThenSaved()
    {
        ui::PrintPreview preview(Document{}, QStringLiteral("liste.pdf"));
        QCOMPARE(preview.pageCount(), 2);
        QVERIFY(preview.saveAsPdf());
        QVERIFY(QFileInfo(m_pdf).size() > 500);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral(".liste.pdf.part"))));
    }

    // The window every print shows: over most of the screen's room where no window manager
    // maximises it, its pages turned by its buttons, closed by its own.
    void opensOverMostOfTheScreenWithItsButtons()
    {
        ui::PrintPreview preview(Document{}, QStringLiteral("liste.pdf"));
        const QRect room = preview.screen()->availableGeometry();
        QVERIFY(preview.windowState() & Qt::WindowMaximized);
        QVERIFY(room.contains(preview.normalGeometry()));
        QVERIFY(preview.normalGeometry().width() >= room.width() * 0.85);
        QVERIFY(preview.normalGeometry().height() >= room.height() * 0.85);
        preview.show();
        QCOMPARE(preview.pane()->currentPage(), 1);
        const auto trigger = [&](const QString &tip) {
            for (QAction *a : preview.findChildren<QAction *>())
                if (a->text() == tip)
                    return a->trigger(), true;
            return false;
        };
        QVERIFY(trigger(QStringLiteral("Dernière page")));
        QCOMPARE(preview.pane()->currentPage(), 2);
        QCOMPARE(preview.pane()->pageNumber(), QStringLiteral(" 2 / 2 "));
        QVERIFY(trigger(QStringLiteral("Première page")));
        QCOMPARE(preview.pane()->currentPage(), 1);
        QCOMPARE(preview.pane()->pageNumber(), QStringLiteral(" 1 / 2 "));
        preview.findChild<QAction *>(QStringLiteral("Fermer"))->trigger();
        QVERIFY(!preview.isVisible());
        QVERIFY(preview.findChild<QAction *>(QStringLiteral("Imprimer")));
        QVERIFY(preview.findChild<QAction *>(QStringLiteral("EnregistrerPdf")));
    }

    void printWithoutPrinterWritesAPdfFile()
    {
        if (ui::hasPrinter())
            QSKIP("a printer is installed here");
        ui::PrintPreview preview(Document{}, QStringLiteral("liste.pdf"));
        QVERIFY(preview.print());
        QVERIFY(QFileInfo(m_pdf).size() > 500);
    }

    void stoppedOrFailedOnScreen_data() { stoppedOrFailedLeavesNoFile_data(); }
    void stoppedOrFailedLeavesNoFile_data()
    {
        QTest::addColumn<int>("end");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("stopped") << int(Document::End::Stopped) << QStringList();
        QTest::newRow("failed") << int(Document::End::Failed) << QStringList{"Impression impossible\nLecture impossible"};
    }

    // Stopped or failed while the pages are drawn on screen: the preview stays up.
    void stoppedOrFailedOnScreen()
    {
        QFETCH(int, end);
        Document document;
        *document.end = Document::End(end);
        ui::PrintPreview preview(document, QStringLiteral("liste.pdf"));
        QTEST(m_prompts->texts(), "messages");
    }

    void stoppedOrFailedLeavesNoFile()
    {
        QFETCH(int, end);
        Document document;
        ui::PrintPreview preview(document, QStringLiteral("liste.pdf"));
        *document.end = Document::End(end); // once on screen: the file's drawing stops or fails
        m_prompts->clear();
        m_prompts->partSeen.clear();
        QVERIFY(!preview.saveAsPdf());
        QVERIFY(!QFileInfo::exists(m_pdf));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral(".liste.pdf.part"))));
        QTEST(m_prompts->texts(), "messages");
        // Gone already while the failure is told.
        QVERIFY(!m_prompts->partSeen.contains(true));
    }

    // A file the disk could not take whole, or a folder that takes none: no file, and the
    // user told, rather than a truncated PDF put in place as if written; the half file is
    // gone before the message shows, so that the disk is not left full meanwhile.
    void unwrittenFileTold_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("print");
        QTest::newRow("full disk") << QStringLiteral("liste.pdf") << true << false;
        QTest::newRow("full disk, printed") << QStringLiteral("liste.pdf") << true << true;
        QTest::newRow("no such folder") << QStringLiteral("absent/liste.pdf") << false << false;
    }
    void unwrittenFileTold()
    {
        QFETCH(QString, file);
        QFETCH(bool, full);
        QFETCH(bool, print);
        if (print && ui::hasPrinter())
            QSKIP("a printer is installed here");
        m_pdf = m_dir.filePath(file);
        m_prompts->part = QFileInfo(m_pdf).absolutePath() + QStringLiteral("/.liste.pdf.part");
        Document document;
        *document.lines = 3000;
        ui::PrintPreview preview(document, QStringLiteral("liste.pdf"));
        bool written = false;
        {
            std::optional<fixture::FullDisk> disk;
            if (full)
                disk.emplace();
            written = print ? preview.print() : preview.saveAsPdf();
        }
        QVERIFY(!written);
        QVERIFY(!QFileInfo::exists(m_pdf));
        QVERIFY(!QFileInfo::exists(QFileInfo(m_pdf).absolutePath() + QStringLiteral("/.liste.pdf.part")));
        QCOMPARE(m_prompts->texts().size(), 1);
        QCOMPARE(m_prompts->partSeen, QList<bool>{false});
        QVERIFY2(m_prompts->texts().constFirst().startsWith(QStringLiteral("Impression impossible\nImpossible d'écrire ")
                                                           + QDir::toNativeSeparators(m_pdf)),
                 qPrintable(m_prompts->texts().constFirst()));
    }
};

QTEST_MAIN(tst_printpreview)
#include "tst_printpreview.moc"
