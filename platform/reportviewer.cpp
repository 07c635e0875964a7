#include "platform/reportviewer.h"

#include "platform/filechoice.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "platform/reportengine.h"

#include <QLabel>
#include <QPrintPreviewWidget>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace rpt {

Viewer::Viewer(QWidget *parent)
    : QWidget(parent), m_printer(QPrinter::HighResolution)
{
    // The preview needs no installed printer: pages are laid out as for a PDF file.
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_preview = new QPrintPreviewWidget(&m_printer, this);
    m_pageLabel = new QLabel(this);

    auto *bar = new QToolBar(this);
    auto button = [&](QStyle::StandardPixmap icon, const QString &tip, auto slot) {
        bar->addAction(style()->standardIcon(icon), tip, this, slot);
    };
    button(QStyle::SP_MediaSkipBackward, tr("Première page"), [this] { showPage(1); });
    button(QStyle::SP_MediaSeekBackward, tr("Page précédente"), [this] { showPage(currentPage() - 1); });
    button(QStyle::SP_MediaSeekForward, tr("Page suivante"), [this] { showPage(currentPage() + 1); });
    button(QStyle::SP_MediaSkipForward, tr("Dernière page"), [this] { showPage(pageCount()); });
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    bar->addAction(tr("Zoom +"), m_preview, [this] { m_preview->zoomIn(); });
    bar->addAction(tr("Zoom -"), m_preview, [this] { m_preview->zoomOut(); });
    bar->addAction(tr("Pleine largeur"), m_preview, &QPrintPreviewWidget::fitToWidth);
    bar->addSeparator();
    bar->addAction(tr("Imprimer"), this, &Viewer::print)->setObjectName(QStringLiteral("Imprimer"));
    bar->addAction(tr("Enregistrer en PDF"), this, &Viewer::saveAsPdf)->setObjectName(QStringLiteral("EnregistrerPdf"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);

    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &Viewer::paintReport);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, [this] {
        m_pageLabel->setText(QStringLiteral(" %1 / %2 ").arg(currentPage()).arg(pageCount()));
    });
}

void Viewer::setReportSource(const Template &report)
{
    m_report = report;
}

void Viewer::viewReport()
{
    if (!m_report)
        throw Error(err::OutputFailed, QStringLiteral("Aucun état à afficher"));
    m_preview->hide(); // no half report on screen after an error
    check(*m_report);
    m_error = nullptr;
    m_preview->updatePreview(); // paints at once, through paintReport
    if (m_error) {
        try {
            std::rethrow_exception(std::exchange(m_error, nullptr));
        } catch (const Error &e) {
            if (e.number() != err::Cancelled)
                throw;
            // Stopped by the user: the pages laid out so far are shown.
        }
    }
    m_preview->show();
}

void Viewer::showError(const QString &reason)
{
    ui::prompts().message(tr("Impression impossible\n") + reason, ui::Buttons::Ok, ui::Icon::Critical);
}

bool Viewer::print()
{
    if (!m_report)
        return false;
    try {
        return rpt::print(*m_report, true, window(), m_pdfName);
    } catch (const db::Error &e) { // the engine's errors too
        showError(QStringLiteral("Err. n° %1 : %2").arg(e.number()).arg(e.userMessage()));
    }
    return false;
}

bool Viewer::saveAsPdf()
{
    if (!m_report)
        return false;
    const std::optional<QString> file = ui::chooseSaveFile(tr("Enregistrer en PDF"),
                                                           m_pdfName.isEmpty() ? QStringLiteral("ETAT.pdf") : m_pdfName,
                                                           tr("Fichiers PDF (*.pdf)"), window());
    if (!file)
        return false;
    try {
        exportPdf(*m_report, *file);
        return true;
    } catch (const db::Error &e) {
        if (e.number() != err::Cancelled)
            showError(QStringLiteral("Err. n° %1 : %2").arg(e.number()).arg(e.userMessage()));
    }
    return false;
}

int Viewer::pageCount() const
{
    return m_preview->isHidden() ? 0 : m_preview->pageCount();
}

int Viewer::currentPage() const
{
    return m_preview->currentPage();
}

// Called by the preview widget; an error cannot cross its signal, so it is kept for
// viewReport() to throw.
void Viewer::paintReport(QPrinter *printer)
{
    if (!m_report)
        return;
    try {
        ui::Progress progress(tr("Aperçu : page %1"), 0, true, window());
        rpt::render(*m_report, *printer, &progress);
    } catch (...) {
        m_error = std::current_exception();
    }
}

void Viewer::showPage(int page)
{
    m_preview->setCurrentPage(qBound(1, page, qMax(1, pageCount())));
}

} // namespace rpt
