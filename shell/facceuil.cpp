#include "shell/facceuil.h"

#include "shell/geometrie_menu.h"
#include "shell/ajuste_ecran.h"
#include "shell/twips.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

#include <algorithm>

// The resources of a static library are only linked when something names them.
static void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace shell {

namespace {

QPointer<FAcceuil> &instance()
{
    static QPointer<FAcceuil> w;
    return w;
}

// The picture stretched to the label by bilinear filtering: smooth to the eye, at a
// fraction of the cost of area averaging on a screen-sized window. Whole rows are drawn
// straight where they are shown; a part of rows is taken from the picture stretched whole,
// kept per size shown, since a row drawn from its middle on may differ from it by a level
// (the row's first pixel sets its steps).
class ImageEtiree : public QLabel {
    static constexpr int HauteurBande = 64;

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QPixmap picture = pixmap();
        if (picture.isNull())
            return;
        QPainter p(this);
        const QRect aPeindre = event->rect();
        if (aPeindre.left() == 0 && aPeindre.width() == width()) {
            etire(p, rect(), picture, aPeindre.top(), aPeindre.bottom() + 1);
            return;
        }
        const qreal ratio = devicePixelRatioF();
        const QSize shown = (QSizeF(size()) * ratio).toSize();
        if (m_scaled.size() != shown || m_source != picture.cacheKey()) {
            QImage scaled(shown, picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32);
            QPainter s(&scaled);
            s.setCompositionMode(QPainter::CompositionMode_Source);
            etire(s, scaled.rect(), picture, 0, shown.height());
            s.end();
            m_scaled = QPixmap::fromImage(std::move(scaled));
            m_scaled.setDevicePixelRatio(ratio);
            m_source = picture.cacheKey();
        }
        p.drawPixmap(0, 0, m_scaled);
    }

private:
    // The rows from haut to bas of the picture stretched to the target, a band of rows at a
    // time: the painter hands a taller fill out to worker threads, whose hand-over costs
    // more processor time than it saves here.
    static void etire(QPainter &p, const QRect &cible, const QPixmap &picture, int haut, int bas)
    {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int top = haut; top < bas; top += HauteurBande) {
            p.setClipRect(cible.left(), top, cible.width(), std::min(HauteurBande, bas - top));
            p.drawPixmap(cible, picture);
        }
    }

    QPixmap m_scaled;
    qint64 m_source = 0;
};

} // namespace

QString Image_Accueil_Integree()
{
    initShellResources();
    return QStringLiteral(":/shell/images/mire_vestramo.png");
}

FAcceuil::FAcceuil(const VueEtat &etat, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_image(new ImageEtiree(this))
{
    setObjectName(QStringLiteral("FAcceuil"));
    m_image->setObjectName(QStringLiteral("Img_Acceuil"));
    resize(Twips_Vers_Pixels(11970), Twips_Vers_Pixels(9000));
    m_image->setGeometry(0, 0, Twips_Vers_Pixels(12000), Twips_Vers_Pixels(9000));
    // The family's picture when it is asked for; a file that is missing or no picture
    // leaves the built-in one, read only then.
    QPixmap picture;
    if (etat.Reglages.Mire_Active && !etat.Reglages.Mire_Plan.isEmpty())
        picture = QPixmap(etat.Reglages.Mire_Plan);
    m_imageFamille = !picture.isNull();
    if (!m_imageFamille)
        picture = QPixmap(Image_Accueil_Integree());
    m_image->setPixmap(picture);
    // An opaque picture covers the window: its background is not painted under it.
    m_image->setAttribute(Qt::WA_OpaquePaintEvent, !picture.hasAlphaChannel());
    m_image->setVisible(etat.Reglages.Mire_Active);

    Ajuste_Ecran(this, Etat_Placement);
    m_hauteurReference = Hauteur_Reference(Hauteur_Ecran(), Pixels_Vers_Twips(frameGeometry().height()));
}

void FAcceuil::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_image->setGeometry(rect()); // the picture stretches to the window
}

FAcceuil *Afficher_Accueil(QWidget *menu, const VueEtat &etat)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != menu && w->isVisible() && w != instance())
            return nullptr; // the log-in window, or another, is still there

    if (!instance())
        instance() = new FAcceuil(etat);
    FAcceuil *w = instance();
    w->show();
    if (menu) {
        const QRect m = menu->frameGeometry();
        const double menuHeight = Pixels_Vers_Twips(m.height());
        const QPoint top(m.left(), Twips_Vers_Pixels(Pixels_Vers_Twips(m.top()) + menuHeight + 1));
        w->move(top);
        const QSize frame = w->frameGeometry().size() - w->size();
        w->resize(m.width() - frame.width(),
                  Twips_Vers_Pixels(Hauteur_Ecran() - menuHeight) - frame.height());
    }
    return w;
}

FAcceuil *Fenetre_Accueil()
{
    return instance();
}

} // namespace shell
