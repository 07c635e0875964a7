#pragma once
// A report in a print preview: its pages on screen, the preview's print button sending it
// to the printer (a PDF file when there is none) and its PDF button writing it whole.

#include "platform/reporttemplate.h"

namespace ui {
class PreviewPane;
}

namespace rpt {

// Renders the report into the pane; pdfName ("ESSAI.pdf") is proposed for a PDF file.
// Throws Error or db::Error, and then shows nothing; a rendering the user stopped shows
// the pages laid out so far.
void preview(ui::PreviewPane &pane, const Template &report, const QString &pdfName = {});

} // namespace rpt
