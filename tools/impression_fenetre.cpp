#include "tools/impression_fenetre.h"

#include "platform/printtarget.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrinter>
#include <QSaveFile>
#include <QWidget>

namespace tools {

namespace {

// The image scaled to the page the painter draws on, from its top left.
bool Dessine_Fenetre(QPainter &peintre, const QPixmap &image, const QRect &page)
{
    peintre.drawPixmap(QRect(QPoint(0, 0), image.size().scaled(page.size(), Qt::KeepAspectRatio)), image);
    return peintre.end();
}

// The window's image as a PDF file, in the printer's page in landscape. The page is made
// in memory and written in one piece, beside its name and put in place once whole: a
// short write (a full disk) is seen, a failure leaves no file, and it is told.
bool Fenetre_En_Pdf(QWidget *fenetre, const QPrinter &imprimante, const QString &chemin)
{
    QByteArray contenu;
    bool dessine = false;
    {
        QBuffer tampon(&contenu);
        tampon.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&tampon);
        pdf.setCreator(QStringLiteral("VESTRAMO"));
        QPageLayout page = imprimante.pageLayout();
        page.setOrientation(QPageLayout::Landscape);
        pdf.setPageLayout(page);
        QPainter peintre;
        dessine = peintre.begin(&pdf)
               && Dessine_Fenetre(peintre, fenetre->grab(), pdf.pageLayout().paintRectPixels(pdf.resolution()));
    }
    QSaveFile fichier(chemin);
    const QString montre = QDir::toNativeSeparators(chemin);
    QString echec;
    if (!dessine) {
        echec = QStringLiteral("La fenêtre n'a pu être dessinée pour %1.").arg(montre);
    } else if (!fichier.open(QIODevice::WriteOnly) || fichier.write(contenu) != contenu.size()
        || !fichier.flush()) {
        echec = QStringLiteral("Impossible d'écrire %1.\n(Détail : %2)").arg(montre, fichier.errorString());
    } else if (fichier.size() != contenu.size()) {
        // The file's size read back: a write cut short by a full disk is not always told.
        echec = QStringLiteral("Impossible d'écrire %1 en entier : le disque est peut-être plein.").arg(montre);
    } else if (fichier.commit()) {
        return true;
    } else {
        echec = QStringLiteral("Impossible d'écrire %1.\n(Détail : %2)").arg(montre, fichier.errorString());
    }
    fichier.cancelWriting();
    ui::msg(QStringLiteral("Impression impossible\n") + echec, ui::Icon::Critical);
    return false;
}

} // namespace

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
        if (peintre.begin(&imprimante))
            imprime = Dessine_Fenetre(peintre, image, imprimante.pageLayout().paintRectPixels(imprimante.resolution()));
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
    switch (ui::choosePrinter(imprimante, false, fenetre->objectName() + QStringLiteral(".pdf"), fenetre)) {
    case ui::PrintTarget::Cancelled:
        return;
    case ui::PrintTarget::PdfFile:
        Fenetre_En_Pdf(fenetre, imprimante, imprimante.outputFileName());
        return;
    case ui::PrintTarget::Printer:
        break;
    }
    Imprime_Fenetre(fenetre, imprimante);
}

} // namespace tools
