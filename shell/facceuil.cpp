#include "shell/facceuil.h"

#include "shell/geometrie_menu.h"
#include "shell/ajuste_ecran.h"
#include "shell/twips.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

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

// The picture stretched to the label, scaled once per size shown by bilinear filtering:
// smooth to the eye, at a fraction of the cost of area averaging on a screen-sized window.
class ImageEtiree : public QLabel {
    static constexpr int HauteurBande = 64;

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QPixmap picture = pixmap();
        if (picture.isNull())
            return;
        const qreal ratio = devicePixelRatioF();
        const QSize shown = (QSizeF(size()) * ratio).toSize();
        if (m_scaled.size() != shown || m_source != picture.cacheKey()) {
            QImage scaled(shown, picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32);
            QPainter p(&scaled);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // A band of rows at a time: the painter hands a taller fill out to worker
            // threads, whose hand-over costs more processor time than it saves here.
            for (int top = 0; top < shown.height(); top += HauteurBande) {
                p.setClipRect(0, top, shown.width(), HauteurBande);
                p.drawPixmap(scaled.rect(), picture);
            }
            p.end();
            m_scaled = QPixmap::fromImage(std::move(scaled));
            m_scaled.setDevicePixelRatio(ratio);
            m_source = picture.cacheKey();
        }
        QPainter(this).drawPixmap(0, 0, m_scaled);
    }

private:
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
    m_image->setPixmap(QPixmap(Image_Accueil_Integree()));

    if (etat.Reglages.Mire_Active) {
        // A family file that is missing or no picture leaves the built-in one.
        if (!etat.Reglages.Mire_Plan.isEmpty()) {
            const QPixmap picture(etat.Reglages.Mire_Plan);
            if (!picture.isNull()) {
                m_image->setPixmap(picture);
                m_imageFamille = true;
            }
        }
        m_image->show();
    } else {
        m_image->hide();
    }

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
