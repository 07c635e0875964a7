#pragma once
// The pages of a document on screen, with buttons to turn them, zoom, print the document
// (the printer dialog; on a machine without a printer, a PDF file the user names) or save
// it as a PDF file. What a document draws, prints and saves is given by its caller; by
// default the printer and the PDF file get the same drawing as the screen.

#include <QPrinter>
#include <QWidget>
#include <exception>
#include <functional>

class QLabel;
class QPrintPreviewWidget;
class QToolBar;

namespace ui {

class PreviewPane : public QWidget {
    Q_OBJECT

public:
    // Draws every page on the printer given (whose pages are not started yet): false when
    // the user stopped it. It may throw db::Error.
    using Paint = std::function<bool(QPrinter *printer)>;
    struct Document {
        Paint paint;
        std::function<bool()> print;                      // empty: paint on the printer chosen
        std::function<bool(const QString &file)> savePdf; // empty: paint into the file
        QString pdfName;                                  // proposed for a PDF file
    };

    explicit PreviewPane(QWidget *parent = nullptr);

    // Lays the document's pages out and shows them. Throws what the drawing threw, and
    // then shows no page; a drawing the user stopped shows the pages drawn so far.
    void showDocument(Document document);
    int pageCount() const;
    int currentPage() const;
    // " page / pages", as the pane shows it.
    QString pageNumber() const;
    QToolBar *toolBar() const { return m_bar; }

    // The buttons' work; false when nothing was printed or written.
    bool print();
    bool saveAsPdf();
    // "Impression impossible" and the reason, in a message box.
    void showError(const QString &reason) const;

private:
    void showPage(int page);
    void showPageNumber();
    // Draws onto the printer: false when stopped or failed, a failure's reason in failure.
    bool paint(QPrinter &printer, QString &failure) const;
    // Draws onto the printer; a failure is shown and gives false.
    bool draw(QPrinter &printer) const;
    // Into the file, whole or not at all.
    bool drawPdf(const QString &file) const;

    Document m_document;
    QPrinter m_screen;
    QPrintPreviewWidget *m_preview;
    QLabel *m_pageLabel;
    QToolBar *m_bar;
    std::exception_ptr m_error; // thrown by the drawing on screen, which a signal cannot carry
};

} // namespace ui
