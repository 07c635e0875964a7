#include "tools/impression_fenetre.h"

#include "platform/printtarget.h"

#include <QApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>

namespace tools {

QPrinter &Imprimante_Fenetres()
{
    static QPrinter imprimante(QPrinter::HighResolution);
    return imprimante;
}

bool Imprime_Fenetre(QWidget *fenetre, QPrinter &imprimante)
{
    if (!fenetre)
        return false;
    const QPixmap image = fenetre->grab();
    const QPageLayout::Orientation avant = imprimante.pageLayout().orientation();
    imprimante.setPageOrientation(QPageLayout::Landscape);
    bool imprime = false;
    {
        QPainter peintre;
        if (peintre.begin(&imprimante)) {
            const QRect page = imprimante.pageLayout().paintRectPixels(imprimante.resolution());
            const QSize taille = image.size().scaled(page.size(), Qt::KeepAspectRatio);
            peintre.drawPixmap(QRect(QPoint(0, 0), taille), image);
            imprime = peintre.end();
        }
    }
    imprimante.setPageOrientation(avant);
    return imprime;
}

void Imprime_Fenetre_Active()
{
    QWidget *fenetre = QApplication::activeWindow();
    if (!fenetre)
        return;
    QPrinter &imprimante = Imprimante_Fenetres();
    if (ui::choosePrinter(imprimante, false, fenetre->objectName() + QStringLiteral(".pdf"), fenetre)
        == ui::PrintTarget::Cancelled)
        return;
    Imprime_Fenetre(fenetre, imprimante);
}

} // namespace tools
