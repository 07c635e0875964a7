/*
 * Shows two grids side by side in function: one filled by hand with sample cells of each column
 * type, the other bound to TGALLERY and edited in place. The constructor creates and seeds the
 * table if needed, connects the fill handler, binds the grid, then adds the row rules and the
 * samples. Editing events of the bound grid go through the handlers set in wireRowRules, which
 * leave the row work to the shared forms functions. The PDF and spreadsheet outputs both work on
 * the bound grid.
 */
#include "tools/galeriegrille.h"

#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/prompts.h"
#include "forms/f_calendar.h"
#include "forms/lignes_grille.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tools {

using namespace grid;

namespace {

const QString Table = QStringLiteral("TGALLERY");

db::TableDef galleryTable()
{
    return {Table,
            {db::text(QStringLiteral("G_Code"), 4), db::text(QStringLiteral("G_Lib"), 20),
             db::dbl(QStringLiteral("G_Capa")), db::date(QStringLiteral("G_Date")),
             db::boolean(QStringLiteral("G_Actif"))},
            {db::primaryKey({QStringLiteral("G_Code")})}};
}

} // namespace

GalerieGrille::GalerieGrille(const db::Database &base, QWidget *parent) : QWidget(parent), m_base(base)
{
    setWindowTitle(QStringLiteral("Grilles"));
    // The "*" row is inserted only along with a new table; an existing table is left as it is,
    // even when it has no rows.
    if (!m_base.hasTable(Table)) {
        m_base.createTable(galleryTable());
        m_base.execute(QStringLiteral("INSERT INTO TGALLERY (G_Code, G_Lib, G_Capa, G_Actif) VALUES ('*', 'Divers', 0, 1)"));
    }

    types = new GridView(this);
    types->setObjectName(QStringLiteral("GRD_TYPES"));
    types->setToolTip(QStringLiteral("Types de cellules"));
    bound = new GridView(this);
    bound->setObjectName(QStringLiteral("GRD_LIEE"));
    bound->setToolTip(QStringLiteral("Grille liee"));
    bound->setColumns({textColumn(QStringLiteral("Code"), QStringLiteral("G_Code"), 4, 6),
                       textColumn(QStringLiteral("Libellé"), QStringLiteral("G_Lib"), 20, 20),
                       numberColumn(QStringLiteral("Capacité"), QStringLiteral("G_Capa"), 2, 10, true),
                       dateColumn(QStringLiteral("Date"), QStringLiteral("G_Date")),
                       checkColumn(QStringLiteral("Actif"), QStringLiteral("G_Actif"))});
    // Connected before bind, so that the rows loaded by it pass through here too. Only the code of
    // the "*" row is locked; its other columns can still be edited. A capacity of 0, which is also
    // what an empty one converts to, greys the whole row: the seeded "*" row gets both effects.
    connect(bound, &GridView::dataFill, this, [this](int row) {
        if (bound->text(1, row) == QLatin1String("*"))
            bound->setLock(1, row, true);
        if (bound->grid()->cell(3, row).toDouble() == 0)
            bound->grid()->setBackColor(-1, row, QColor(224, 224, 224));
    });
    bound->bind(std::make_shared<RecordSource>(m_base, QStringLiteral("SELECT * FROM TGALLERY ORDER BY G_Code")));
    // An empty table would give no row to type in, so one blank row is opened.
    if (bound->maxRows() == 0)
        bound->setMaxRows(1);
    bound->setEditModePermanent(true);
    forms::Calendrier_F4(bound);
    forms::Calendrier_F4(types);
    wireRowRules();
    fillTypes();

    auto *print = new QPushButton(QStringLiteral("Imprimer (PDF)"), this);
    auto *xlsx = new QPushButton(QStringLiteral("Exporter"), this);
    // The path is worked out at the click, from the directory current at that time. With the
    // tooltip "Grille liee" the files are "Grille liee.pdf" and "Grille liee.XLS".
    connect(print, &QPushButton::clicked, this,
            [this] { printPdf(QDir::current().filePath(bound->toolTip() + QStringLiteral(".pdf"))); });
    connect(xlsx, &QPushButton::clicked, this,
            [this] { exportSheet(QDir::current().filePath(bound->toolTip() + QStringLiteral(".XLS"))); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(xlsx);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(types);
    layout->addWidget(bound);
    layout->addLayout(buttons);
    resize(900, 600);
    forms::Grille_Decimales(this);
}

void GalerieGrille::fillTypes()
{
    types->setColumns({textColumn(QStringLiteral("Texte"), {}, 12), integerColumn(QStringLiteral("Entier")),
                       numberColumn(QStringLiteral("Nombre"), {}, 2, 10, true), floatColumn(QStringLiteral("Réel"), {}, 3),
                       dateColumn(QStringLiteral("Date")), checkColumn(QStringLiteral("Coché")),
                       comboColumn(QStringLiteral("Liste"), {}, {QStringLiteral("Oui"), QStringLiteral("Non")}),
                       buttonColumn(QStringLiteral("Action"), QStringLiteral("..."))});
    types->setMaxRows(6);
    // Rows and columns count from 1, in the order of the list above. Row 2, for instance, gets
    // "Ligne 2", "20", "2469.0", "0.667", "02/01/2026", "0" and "Non"; the button column gets no
    // text.
    for (int r = 1; r <= 6; ++r) {
        types->setText(1, r, QStringLiteral("Ligne %1").arg(r));
        types->setText(2, r, QString::number(r * 10));
        types->setText(3, r, QString::number(r * 1234.5, 'f', 1));
        types->setText(4, r, QString::number(r / 3.0, 'f', 3));
        types->setText(5, r, QDate(2026, 1, r).toString(QStringLiteral("dd/MM/yyyy")));
        types->setText(6, r, r % 2 ? QStringLiteral("1") : QStringLiteral("0"));
        types->setText(7, r, r % 2 ? QStringLiteral("Oui") : QStringLiteral("Non"));
    }
    // Each special effect has its own row: grey on 2, coloured cells on 3, lock and header text on
    // 4, hiding on 5. A column of -1 stands for the whole row.
    types->grid()->setBackColor(-1, 2, QColor(224, 224, 224));
    types->grid()->setForeColor(1, 3, paletteColor(13));
    types->grid()->setBackColor(3, 3, paletteColor(14));
    types->setLock(-1, 4, true);
    types->grid()->setRowHeaderText(4, QStringLiteral("V"));
    types->setRowHidden(5, true);
    connect(types, &GridView::buttonClicked, this,
            [this](int, int row) { ui::msg(QStringLiteral("Bouton de la ligne %1").arg(row)); });
}

void GalerieGrille::wireRowRules()
{
    connect(bound, &GridView::click, this, [this](int col, int row) { forms::Grille_SelectLigne(bound, row, col); });
    // The key comes by pointer: setting it to 0 once the action is done keeps the grid from
    // handling it again. Delete on the "*" row, or with no active row, is left unchanged.
    connect(bound, &GridView::keyDown, this, [this](int *key, Qt::KeyboardModifiers) {
        switch (*key) {
        case keys::Delete:
            if (bound->activeRow() > 0 && bound->text(1, bound->activeRow()) != QLatin1String("*")) {
                forms::Grille_SupprLignes(bound);
                *key = 0;
            }
            break;
        case keys::Insert:
            forms::Grille_InsereLigne(bound);
            *key = 0;
            break;
        case keys::Down:
        case keys::Enter:
            forms::Grille_AjoutLigne(bound, *key);
            break;
        default:
            break;
        }
    });
    connect(bound, &GridView::leaveCell, this, [this](int, int row, int, int newRow, bool *) {
        // A move within the same row drops nothing, so a new row may stay empty while the user
        // goes from cell to cell.
        if (newRow != row)
            forms::Grille_SupprLigneVide(bound);
    });
    connect(bound, &GridView::editError, this, [this](int, int row, int code) {
        // Codes up to 100 are passed over in silence. Above that, the user is told and brought
        // back to the first column of the row that failed.
        if (code <= 100)
            return;
        ui::prompts().beep();
        ui::msg(QStringLiteral("(%1): Erreur de saisie, les données n'ont pas été enregistrées.").arg(code));
        bound->setActiveCell(1, row);
    });
}

bool GalerieGrille::printPdf(const QString &fileName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    // The settings are taken by reference, so these values stay on the grid after this print.
    PrintSettings &s = bound->printSettings();
    s.PrintRowHeaders = false;
    s.PrintOrientation = 2;
    s.PrintShadows = false;
    return bound->printSheet(&printer);
}

bool GalerieGrille::exportSheet(const QString &fileName)
{
    // Protection is lifted for the export only, and its former state is put back whether or not
    // the export succeeded.
    const bool protect = bound->protect();
    bound->setProtect(false);
    bound->printSettings().PrintColHeaders = true;
    const bool done = bound->exportToExcel(fileName, QStringLiteral("Feuille1"));
    bound->setProtect(protect);
    return done;
}

} // namespace tools
