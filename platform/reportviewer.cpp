#include "platform/reportviewer.h"

#include "platform/previewpane.h"
#include "platform/progress.h"
#include "platform/reportengine.h"

#include <memory>

namespace rpt {

namespace {

QString failure(const db::Error &e)
{
    return QStringLiteral("Err. n° %1 : %2").arg(e.number()).arg(e.userMessage());
}

} // namespace

void preview(ui::PreviewPane &pane, const Template &report, const QString &pdfName)
{
    // The preview keeps its own copy: the caller's may change or go.
    const auto shown = std::make_shared<const Template>(report);
    const QString name = pdfName.isEmpty() ? QStringLiteral("ETAT.pdf") : pdfName;
    ui::PreviewPane *target = &pane;
    ui::PreviewPane::Document document;
    document.pdfName = name;
    document.paint = [shown, target](QPrinter *printer) {
        check(*shown); // a failure shows no page, as one of the rendering
        ui::Progress progress(QStringLiteral("Aperçu : page %1"), 0, true, target->window());
        try {
            render(*shown, *printer, &progress);
        } catch (const Error &e) {
            if (e.number() != err::Cancelled)
                throw;
            return false; // stopped by the user: the pages laid out so far are shown
        }
        return true;
    };
    document.print = [shown, target, name] {
        try {
            return print(*shown, true, target->window(), name);
        } catch (const db::Error &e) { // the engine's errors too
            target->showError(failure(e));
        }
        return false;
    };
    document.savePdf = [shown, target](const QString &file) {
        try {
            exportPdf(*shown, file);
            return true;
        } catch (const db::Error &e) {
            if (e.number() != err::Cancelled)
                target->showError(failure(e));
        }
        return false;
    };
    pane.showDocument(std::move(document));
}

} // namespace rpt
