#pragma once
// A document shown page by page before it is printed, with buttons to print it (the
// printer dialog; on a machine without a printer, a PDF file the user names) or to save
// it as a PDF file. The document is drawn by a function of the caller, once for the
// screen and once more for the printer or the file.

#include <QDialog>
#include <QPrinter>
#include <functional>

class QLabel;
class QPrintPreviewWidget;

namespace ui {

class PrintPreview : public QDialog {
    Q_OBJECT

public:
    // paint draws every page on the printer given (whose pages are not started yet):
    // false when the user stopped it. It may throw db::Error, shown to the user.
    using Paint = std::function<bool(QPrinter *printer)>;
    PrintPreview(Paint paint, const QString &pdfName, QWidget *parent = nullptr);

    int pageCount() const;
    // The buttons' work; false when nothing was printed or written.
    bool print();
    bool saveAsPdf();

private:
    // Draws onto the printer; a failure is shown and gives false.
    bool draw(QPrinter &printer);
    bool drawPdf(const QString &file);
    void showError(const QString &reason);

    Paint m_paint;
    QString m_pdfName;
    QPrinter m_screen;
    QPrintPreviewWidget *m_preview;
    QLabel *m_pageLabel;
};

} // namespace ui
