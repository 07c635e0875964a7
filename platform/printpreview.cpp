#include "platform/printpreview.h"

#include "platform/dberror.h"
#include "platform/filechoice.h"
#include "platform/printtarget.h"
#include "platform/prompts.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <cstdio>

namespace ui {

PrintPreview::PrintPreview(Paint paint, const QString &pdfName, QWidget *parent)
    : QDialog(parent), m_paint(std::move(paint)), m_pdfName(pdfName), m_screen(QPrinter::HighResolution)
{
    // The preview needs no installed printer: pages are laid out as for a PDF file.
    m_screen.setOutputFormat(QPrinter::PdfFormat);
    m_preview = new QPrintPreviewWidget(&m_screen, this);
    m_pageLabel = new QLabel(this);

    auto *bar = new QToolBar(this);
    const auto page = [this](int delta) {
        m_preview->setCurrentPage(qBound(1, m_preview->currentPage() + delta, qMax(1, pageCount())));
    };
    bar->addAction(style()->standardIcon(QStyle::SP_MediaSeekBackward), tr("Page précédente"), this,
                   [page] { page(-1); });
    bar->addAction(style()->standardIcon(QStyle::SP_MediaSeekForward), tr("Page suivante"), this,
                   [page] { page(1); });
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    bar->addAction(tr("Zoom +"), m_preview, [this] { m_preview->zoomIn(); });
    bar->addAction(tr("Zoom -"), m_preview, [this] { m_preview->zoomOut(); });
    bar->addAction(tr("Pleine largeur"), m_preview, &QPrintPreviewWidget::fitToWidth);
    bar->addSeparator();
    bar->addAction(tr("Imprimer"), this, &PrintPreview::print)->setObjectName(QStringLiteral("Imprimer"));
    bar->addAction(tr("Enregistrer en PDF"), this, &PrintPreview::saveAsPdf)
        ->setObjectName(QStringLiteral("EnregistrerPdf"));
    bar->addAction(tr("Fermer"), this, &QDialog::reject)->setObjectName(QStringLiteral("Fermer"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);
    resize(900, 650);

    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) { draw(*printer); });
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, [this] {
        m_pageLabel->setText(QStringLiteral(" %1 / %2 ").arg(m_preview->currentPage()).arg(pageCount()));
    });
    m_preview->updatePreview();
}

int PrintPreview::pageCount() const
{
    return m_preview->pageCount();
}

void PrintPreview::showError(const QString &reason)
{
    prompts().message(tr("Impression impossible\n") + reason, Buttons::Ok, Icon::Critical);
}

bool PrintPreview::draw(QPrinter &printer)
{
    try {
        return m_paint(&printer);
    } catch (const db::Error &e) {
        showError(e.userMessage());
    }
    return false;
}

bool PrintPreview::print()
{
    QPrinter printer(QPrinter::HighResolution);
    switch (choosePrinter(printer, true, m_pdfName, this)) {
    case PrintTarget::Cancelled:
        return false;
    case PrintTarget::Printer:
        return draw(printer);
    case PrintTarget::PdfFile:
        break;
    }
    return drawPdf(printer.outputFileName());
}

bool PrintPreview::saveAsPdf()
{
    const std::optional<QString> file =
        chooseSaveFile(tr("Enregistrer en PDF"), m_pdfName, tr("Fichiers PDF (*.pdf)"), this);
    return file && drawPdf(*file);
}

bool PrintPreview::drawPdf(const QString &file)
{
    // Written beside its name and put in place once whole: a stopped print leaves no half file.
    const QString part = file + QStringLiteral(".part");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(part);
    if (!draw(printer)) {
        QFile::remove(part);
        return false;
    }
    // One rename that replaces the old file: it stays whole until the new one takes its place.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) != 0) {
        QFile::remove(part);
        showError(tr("Impossible d'écrire %1.").arg(QDir::toNativeSeparators(file)));
        return false;
    }
    return true;
}

} // namespace ui
