#include "platform/printpreview.h"

#include "platform/dberror.h"

#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace ui {

PrintPreview::PrintPreview(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    m_pane = new PreviewPane(this);
    m_pane->toolBar()->addAction(tr("Fermer"), this, &QDialog::reject)->setObjectName(QStringLiteral("Fermer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);
    // Maximised by the window manager; without one the state is not applied and the
    // window would open at the pane's small size: it takes most of the screen itself.
    if (const QScreen *ecran = screen()) {
        QRect frame(QPoint(0, 0), ecran->availableGeometry().size() * 0.9);
        frame.moveCenter(ecran->availableGeometry().center());
        setGeometry(frame);
    }
    setWindowState(Qt::WindowMaximized);
}

PrintPreview::PrintPreview(PreviewPane::Paint paint, const QString &pdfName, QWidget *parent) : PrintPreview(parent)
{
    try {
        m_pane->showDocument({std::move(paint), {}, {}, pdfName});
    } catch (const db::Error &e) {
        m_pane->showError(e.userMessage());
    }
}

} // namespace ui
