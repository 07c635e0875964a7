#pragma once
// The report viewer: shows a rendered report page by page inside a window, with page
// and zoom buttons. Its report source is set, then viewReport() renders it.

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

private:
    void paintReport(QPrinter *printer);
    void showPage(int page);

    QPrinter m_printer;
    QPrintPreviewWidget *m_preview;
    QLabel *m_pageLabel;
    std::optional<Template> m_report;
    std::exception_ptr m_error;
};

} // namespace rpt
