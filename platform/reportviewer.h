#pragma once
// The report viewer: shows a rendered report page by page inside a window, with page
// and zoom buttons, and buttons to print it or save it as a PDF file (also on a machine
// without a printer). Its report source is set, then viewReport() renders it.

#include "platform/reporttemplate.h"

#include <QPrinter>
#include <QWidget>
#include <exception>
#include <optional>

class QLabel;
class QPrintPreviewWidget;

namespace rpt {

class Viewer : public QWidget {
    Q_OBJECT

public:
    explicit Viewer(QWidget *parent = nullptr);

    void setReportSource(const Template &report);
    // Renders the report source into the viewer. Throws Error or db::Error, and then
    // shows nothing.
    void viewReport();
    int pageCount() const;
    int currentPage() const;

    // The name proposed for a PDF file ("ESSAI.pdf").
    void setPdfName(const QString &name) { m_pdfName = name; }
    // The buttons' work: the report on a printer (the printer dialog first; a PDF file
    // when there is no printer), or into a PDF file the user names. Errors are shown;
    // false when nothing was written.
    bool print();
    bool saveAsPdf();

private:
    void paintReport(QPrinter *printer);
    void showPage(int page);
    void showError(const QString &reason);

    QPrinter m_printer;
    QPrintPreviewWidget *m_preview;
    QLabel *m_pageLabel;
    QString m_pdfName;
    std::optional<Template> m_report;
    std::exception_ptr m_error;
};

} // namespace rpt
