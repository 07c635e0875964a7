#include "platform/previewpane.h"

#include "platform/dberror.h"
#include "platform/filechoice.h"
#include "platform/partfile.h"
#include "platform/printtarget.h"
#include "platform/prompts.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace ui {

namespace {

// Whether the PDF file holds every byte its writer produced: its tail names where its
// table of objects starts, counted by the writer, and a file that lost bytes on the way
// (a full disk) has no table there.
bool wholePdf(const QString &path)
{
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly) || pdf.size() < 64 || !pdf.seek(pdf.size() - 64))
        return false;
    const QByteArray tail = pdf.read(64).trimmed();
    const qsizetype start = tail.lastIndexOf("startxref");
    if (!tail.endsWith("%%EOF") || start < 0)
        return false;
    bool number = false;
    const qint64 table = tail.mid(start + 9, tail.size() - 5 - start - 9).trimmed().toLongLong(&number);
    return number && table > 0 && table < pdf.size() && pdf.seek(table) && pdf.read(4) == "xref";
}

} // namespace

PreviewPane::PreviewPane(QWidget *parent) : QWidget(parent), m_screen(QPrinter::HighResolution)
{
    // The preview needs no installed printer: pages are laid out as for a PDF file.
    m_screen.setOutputFormat(QPrinter::PdfFormat);
    m_preview = new QPrintPreviewWidget(&m_screen, this);
    m_pageLabel = new QLabel(this);

    m_bar = new QToolBar(this);
    auto button = [&](QStyle::StandardPixmap icon, const QString &tip, auto slot) {
        m_bar->addAction(style()->standardIcon(icon), tip, this, slot);
    };
    button(QStyle::SP_MediaSkipBackward, tr("Première page"), [this] { showPage(1); });
    button(QStyle::SP_MediaSeekBackward, tr("Page précédente"), [this] { showPage(currentPage() - 1); });
    button(QStyle::SP_MediaSeekForward, tr("Page suivante"), [this] { showPage(currentPage() + 1); });
    button(QStyle::SP_MediaSkipForward, tr("Dernière page"), [this] { showPage(pageCount()); });
    m_bar->addWidget(m_pageLabel);
    m_bar->addSeparator();
    m_bar->addAction(tr("Zoom +"), m_preview, [this] { m_preview->zoomIn(); });
    m_bar->addAction(tr("Zoom -"), m_preview, [this] { m_preview->zoomOut(); });
    m_bar->addAction(tr("Pleine largeur"), m_preview, &QPrintPreviewWidget::fitToWidth);
    m_bar->addSeparator();
    m_bar->addAction(tr("Imprimer"), this, &PreviewPane::print)->setObjectName(QStringLiteral("Imprimer"));
    m_bar->addAction(tr("Enregistrer en PDF"), this, &PreviewPane::saveAsPdf)
        ->setObjectName(QStringLiteral("EnregistrerPdf"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_preview, 1);

    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        if (!m_document.paint)
            return;
        try {
            m_document.paint(printer);
        } catch (...) {
            m_error = std::current_exception();
        }
    });
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &PreviewPane::showPageNumber);
}

void PreviewPane::showPageNumber()
{
    m_pageLabel->setText(QStringLiteral(" %1 / %2 ").arg(currentPage()).arg(pageCount()));
}

void PreviewPane::showDocument(Document document)
{
    m_document = std::move(document);
    m_preview->hide(); // no half document on screen after an error
    m_error = nullptr;
    m_preview->updatePreview(); // paints at once
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
    m_preview->show();
}

int PreviewPane::pageCount() const
{
    return m_preview->isHidden() ? 0 : m_preview->pageCount();
}

int PreviewPane::currentPage() const
{
    return m_preview->currentPage();
}

QString PreviewPane::pageNumber() const
{
    return m_pageLabel->text();
}

void PreviewPane::showPage(int page)
{
    m_preview->setCurrentPage(qBound(1, page, qMax(1, pageCount())));
    showPageNumber(); // the widget tells no change of page
}

void PreviewPane::showError(const QString &reason) const
{
    prompts().message(tr("Impression impossible\n") + reason, Buttons::Ok, Icon::Critical);
}

bool PreviewPane::paint(QPrinter &printer, QString &failure) const
{
    try {
        return m_document.paint && m_document.paint(&printer);
    } catch (const db::Error &e) {
        failure = e.userMessage();
    }
    return false;
}

bool PreviewPane::draw(QPrinter &printer) const
{
    QString failure;
    if (paint(printer, failure))
        return true;
    if (!failure.isEmpty())
        showError(failure);
    return false;
}

bool PreviewPane::print()
{
    if (m_document.print)
        return m_document.print();
    if (!m_document.paint)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    switch (choosePrinter(printer, true, m_document.pdfName, window())) {
    case PrintTarget::Cancelled:
        return false;
    case PrintTarget::Printer:
        return draw(printer);
    case PrintTarget::PdfFile:
        break;
    }
    return drawPdf(printer.outputFileName());
}

bool PreviewPane::saveAsPdf()
{
    if (!m_document.paint)
        return false;
    const std::optional<QString> file =
        chooseSaveFile(tr("Enregistrer en PDF"), m_document.pdfName, tr("Fichiers PDF (*.pdf)"), window());
    if (!file)
        return false;
    return m_document.savePdf ? m_document.savePdf(*file) : drawPdf(*file);
}

bool PreviewPane::drawPdf(const QString &file) const
{
    // Written beside its name and put in place once whole: a stopped print leaves no half file.
    PartFile part(file);
    const QString shown = QDir::toNativeSeparators(file);
    // The half file goes before the user is told, not once the message is closed.
    const auto failed = [&part, this](const QString &reason) {
        part.discard();
        if (!reason.isEmpty())
            showError(reason);
        return false;
    };
    // The printer's PDF output tells no failed write: the folder is tried first, and the
    // file is read back before it takes its name.
    if (QFile probe(part.path()); !probe.open(QIODevice::WriteOnly))
        return failed(tr("Impossible d'écrire %1.\n(Détail : %2)").arg(shown, probe.errorString()));
    QString failure;
    bool drawn = false;
    { // the printer lets the file go when it is destroyed
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(part.path());
        drawn = paint(printer, failure);
    }
    if (!drawn)
        return failed(failure);
    if (!wholePdf(part.path()))
        return failed(tr("Impossible d'écrire %1 en entier : le disque est peut-être plein.").arg(shown));
    if (!part.commit())
        return failed(tr("Impossible d'écrire %1.").arg(shown));
    return true;
}

} // namespace ui
