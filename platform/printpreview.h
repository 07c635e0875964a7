#pragma once
// The print preview window of every print: a document's pages in a window of its own,
// over most of the screen, with the preview's buttons and one to close it.

#include "platform/previewpane.h"

#include <QDialog>

namespace ui {

class PrintPreview : public QDialog {
    Q_OBJECT

public:
    // An empty preview: its document comes through pane()->showDocument().
    explicit PrintPreview(QWidget *parent = nullptr);
    // Shows the drawing's pages at once; an error of the drawing is shown to the user.
    PrintPreview(PreviewPane::Paint paint, const QString &pdfName, QWidget *parent = nullptr);

    PreviewPane *pane() const { return m_pane; }
    int pageCount() const { return m_pane->pageCount(); }
    bool print() { return m_pane->print(); }
    bool saveAsPdf() { return m_pane->saveAsPdf(); }

private:
    PreviewPane *m_pane;
};

} // namespace ui
