// The grid tools on a long order list. Export of a 10,000-row list to a spreadsheet file
// against the spreadsheet library alone writing the same rows read through SQLite, and
// its print to a PDF file against a bare Qt loop drawing the same cells; and
// a launch of the selection window on a 100,000-row list until its first screen is read
// (not drawn), against the raw query filtered by the same condition reading the same
// rows (those of that first screen). Medians of a few runs.
#include "bench/listpeers.h"
#include "bench/median.h"
#include "bench/ordertable.h"
#include "bench/rawsqlite.h"
#include "platform/database.h"
#include "platform/gridview.h"
#include "platform/heapreuse.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"
#include "tests/support/modale.h"
#include "tools/fselect.h"
#include "tools/outil_grille.h"
#include "tools/selection.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int ListRows = 10000;
constexpr int LongRows = 100000;
constexpr int Repeats = 5;

using bench::median;

// Every row and field of a statement prepared beforehand, read raw as the engine stores
// each cell; the milliseconds, -1 when it read nothing. Given, the count is bound to the
// statement's LIMIT.
double rawRead(sqlite3 *raw, sqlite3_stmt *s, std::optional<int> count = std::nullopt)
{
    QElapsedTimer t;
    t.start();
    if (count)
        sqlite3_bind_int(s, 1, *count);
    const bench::Cellules_Lues lu = bench::litCellules(s);
    bench::check(sqlite3_reset(s), raw, "read");
    const double ms = t.nsecsElapsed() / 1e6;
    return lu.touched ? ms : -1;
}

std::unique_ptr<grid::GridView> list(QWidget *window, const db::Database &base)
{
    auto g = std::make_unique<grid::GridView>(window);
    g->setColumns(bench::orderColumns());
    g->setToolTip(QStringLiteral("Liste des OF"));
    g->resize(1000, 600);
    g->bind(std::make_shared<grid::RecordSource>(base, bench::ListQuery));
    return g;
}

} // namespace

int main(int argc, char **argv)
{
    // The heap set as the program sets it at start.
    rt::keepFreedMemory();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    auto prompts = std::make_shared<ui::ScriptedPrompts>();
    ui::setPrompts(prompts);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const db::Database base = db::Database::create(dir.filePath(QStringLiteral("list.db")));
    bench::fillOrders(base, ListRows);
    const db::Database longBase = db::Database::create(dir.filePath(QStringLiteral("long.db")));
    bench::fillOrders(longBase, LongRows);
    QWidget window;

    // The raw readings' statements are prepared once, as the program keeps its own.
    bench::RawConnection rawList(base.path());
    sqlite3_stmt *wholeList = rawList.prepare(bench::ListQuery.toUtf8().constData());
    QList<double> raw, printed, bareQt;
    QList<bench::Duree> exported, rawWriter;
    for (int k = 0; k < Repeats; ++k) {
        raw << rawRead(rawList.db, wholeList);

        const auto exporte = [&] {
            auto g = list(&window, base);
            prompts->answer(ui::Answer::Yes);
            const bench::Chrono c;
            tools::Outil_Grille(shell::Vue_Etat(), tools::outil::Export, g.get());
            exported << c.ecoule();
        };
        const auto writer = [&] {
            rawWriter << bench::rawWriterExport(base.path(), dir.filePath(QStringLiteral("brut.xlsx")));
        };
        // Each side first in turn: neither always finds the heap and the page cache as the
        // other left them.
        if (k % 2 == 0) {
            exporte();
            writer();
        } else {
            writer();
            exporte();
        }

        auto g = list(&window, base);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("liste.pdf")));
        QElapsedTimer t;
        t.start();
        const bool whole = g->printSheet(&printer);
        printed << (whole ? t.nsecsElapsed() / 1e6 : -1);
        bareQt << bench::bareQtPrint(base.path(), dir.filePath(QStringLiteral("brut.pdf")));
    }
    if (!QFileInfo::exists(dir.filePath(QStringLiteral("Liste des OF.xlsx"))) || median(printed) <= 0 || median(raw) <= 0
        || bench::median(rawWriter).cpu <= 0 || median(bareQt) <= 0)
        return 1;

    // A selection of the articles beginning with "ART12" (ART12, ART120 .. ART129).
    const QString filtered = QStringLiteral("SELECT * FROM TOFA WHERE substr(OFA_CodArt, 1, 5) = 'ART12' "
                                            "ORDER BY OFA_DatBes, OFA_NumOF");
    bench::RawConnection rawLong(longBase.path());
    sqlite3_stmt *filteredScreen = rawLong.prepare((filtered + QStringLiteral(" LIMIT ?")).toUtf8().constData());
    QList<double> rawSelect, selected;
    int rows = 0;
    for (int k = 0; k < Repeats; ++k) {
        auto g = list(&window, longBase);
        g->setActiveCell(2, 1);
        double ms = -1;
        fixture::Quand_Modale<tools::FSELECT>(&app, [&](tools::FSELECT &w) {
            w.DBC3_SELECTION->setCurrentIndex(tools::operateur::CommencantPar);
            w.CTX3_SELECTION->setText(QStringLiteral("ART12"));
            QElapsedTimer t;
            t.start();
            w.Cmd_GoSelection->click();
            ms = t.nsecsElapsed() / 1e6;
        });
        tools::Outil_Grille(shell::Vue_Etat(), tools::outil::Selection, g.get());
        selected << ms;
        rows = g->grid()->rowCount();
        // The same screen read raw: the rows the grid read for its first screen.
        rawSelect << rawRead(rawLong.db, filteredScreen, g->grid()->fetchedRows());
    }
    if (rows == 0 || median(selected) <= 0 || median(rawSelect) <= 0 || prompts->texts().size() != 2 * Repeats)
        return 1;

    const bench::Duree ours = bench::median(exported), writer = bench::median(rawWriter);
    std::printf("export %d rows %.1f ms (processor %.1f ms), the spreadsheet library alone %.1f ms (processor %.1f ms); "
                "print to PDF %.1f ms, a bare Qt loop %.1f ms; the rows read %.1f ms (medians of %d)\n",
                ListRows, ours.mur / 1e6, ours.cpu / 1e6, writer.mur / 1e6, writer.cpu / 1e6, median(printed),
                median(bareQt), median(raw), Repeats);
    std::printf("selection on %d rows, first screen %.1f ms, raw filtered query of its rows %.1f ms\n", LongRows,
                median(selected), median(rawSelect));
    // Our export hands the sheet's writing to a thread of its own: held is the processor
    // time of both threads, the work done, against the library's alone; the wall time,
    // which the second thread shortens, is printed for the record.
    std::printf("RATIO grid_export_vs_raw_writer_wall %.2f wall time, not held (the sheet written on a second "
                "thread)\n",
                ours.mur / writer.mur);
    std::printf("RATIO grid_export_vs_raw_writer %.2f target<=1.3\n", ours.cpu / writer.cpu);
    std::printf("RATIO grid_print_vs_bare_qt %.2f target<=1.2\n", median(printed) / median(bareQt));
    std::printf("RATIO grid_select_100k %.2f target<=3\n", median(selected) / median(rawSelect));
    return 0;
}
