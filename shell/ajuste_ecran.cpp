#include "shell/ajuste_ecran.h"

#include "shell/twips.h"
#include "shell/registre_fenetres.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace shell {

Ajustement Calcul_Ajustement(short etat, bool minimise, short etatFenetre, double fenLargeur,
                             double fenHauteur, const MesuresEcran &m)
{
    Ajustement a;
    if (m.ecranHauteur == 9000) {
        a.resultat = 0;
        return a;
    }
    if (minimise) {
        a.resultat = Etat_Minimise;
        return a;
    }
    if (etat == Etat_Minimise) {
        a.resultat = etatFenetre;
        return a;
    }
    if (etat == Etat_Placement) {
        double r = fenLargeur > 0 ? m.menuLargeur / fenLargeur : 0;
        if (r < 1 || m.ecranLargeur <= 0) {
            // Too wide to be stretched to the bar: neither scaled, but put under the bar all
            // the same, so that the bar stays within reach; no taller than the screen leaves.
            a.resultat = Etat_Placement;
            a.placer = true;
            a.top = m.menuHauteur + 1;
            a.width = fenLargeur;
            a.height = m.ecranHauteur > a.top ? qMin(fenHauteur, m.ecranHauteur - a.top) : fenHauteur;
            return a;
        }
        // Compared in single precision: a screen wider than 4:3 shrinks the factor.
        if (float(m.ecranHauteur) / float(m.ecranLargeur) < 0.75f)
            r = r * m.ecranHauteur * 4 / (m.ecranLargeur * 3);
        a.placer = true;
        a.top = m.menuHauteur + 1;
        a.left = 0;
        a.width = m.menuLargeur;
        a.height = fenHauteur * r;
        a.r = r;
    } else if (m.ecranLargeur <= 0 || m.menuLargeur <= 0) {
        a.resultat = etatFenetre;
        return a;
    } else if (etat == 2) {
        a.r = m.menuLargeur / m.ecranLargeur; // coming back from maximised
    } else {
        a.r = m.ecranLargeur / m.menuLargeur; // being maximised
    }
    a.controles = true;
    a.resultat = etatFenetre;
    return a;
}

namespace {

bool commencePar(const QString &nom, const char *prefixe)
{
    return nom.toUpper().startsWith(QLatin1String(prefixe));
}

bool horsLignesMenus(Genre g)
{
    return g != Genre::Ligne && g != Genre::Menu && g != Genre::ListeImages;
}

} // namespace

void Ajuste_Controle(GeometrieControle &c, double r)
{
    if (c.nom.startsWith(QLatin1Char('Z')))
        return;
    const Genre g = c.genre;
    const bool picBoutons = commencePar(c.nom, "PIC_BOUTONS");
    const bool frmBoutons = commencePar(c.nom, "FRM_BOUTONS");

    if (g == Genre::CaseACocher || g == Genre::Option)
        c.police *= r;
    if (horsLignesMenus(g) && g != Genre::BoutonImage) {
        if (frmBoutons)
            c.top = c.top * r + (r - 1) * c.height / 2;
        else if (!picBoutons)
            c.top *= r;
    }
    if (horsLignesMenus(g)) {
        if (c.left <= -500)
            c.left = (c.left + 75000) * r - 75000; // parked out of sight: stays out of sight
        else if (g == Genre::BoutonImage)
            c.left = c.left * r + (r - 1) * c.width / 2;
        else
            c.left *= r;
    }
    if (horsLignesMenus(g) && g != Genre::Combo && g != Genre::BoutonImage && !picBoutons && !frmBoutons
        && (g != Genre::Texte || c.ascenseurs))
        c.height *= r;
    if (horsLignesMenus(g) && g != Genre::BoutonImage)
        c.width *= r;
    if (g == Genre::Texte || g == Genre::Etiquette || g == Genre::Bouton || g == Genre::Cadre
        || g == Genre::Combo || g == Genre::ListeCombo)
        c.police *= r;
}

double Facteur_Colonnes(double w0, double colonnes, double nouvelleLargeur, double r)
{
    if (colonnes <= 0)
        return 1;
    if ((w0 - 250) / colonnes >= 1.01)
        return r;
    return (nouvelleLargeur - 250) / colonnes;
}

namespace {

Genre genreDe(const QWidget *w)
{
    if (qobject_cast<const QCheckBox *>(w))
        return Genre::CaseACocher;
    if (qobject_cast<const QRadioButton *>(w))
        return Genre::Option;
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QPlainTextEdit *>(w))
        return Genre::Texte;
    if (qobject_cast<const QLabel *>(w))
        return Genre::Etiquette;
    if (qobject_cast<const QPushButton *>(w))
        return Genre::Bouton;
    if (qobject_cast<const QToolButton *>(w))
        return Genre::BoutonImage;
    if (qobject_cast<const QGroupBox *>(w))
        return Genre::Cadre;
    if (qobject_cast<const QComboBox *>(w))
        return Genre::Combo;
    if (qobject_cast<const QMenuBar *>(w))
        return Genre::Menu;
    if (qobject_cast<const QTableView *>(w))
        return Genre::Grille;
    if (qobject_cast<const QTabWidget *>(w))
        return Genre::Onglets;
    if (const auto *frame = qobject_cast<const QFrame *>(w)) {
        const QFrame::Shape shape = frame->frameShape();
        if (shape == QFrame::HLine || shape == QFrame::VLine)
            return Genre::Ligne;
    }
    return Genre::Autre;
}

// The controls of a window as the rescaling sees them: named widgets of our own, not the
// inner parts of composite widgets.
// A label need not be named to be a control of the window; one inside a composite widget
// (a grid, a list) is part of it.
bool etiquetteDeFenetre(const QWidget *w, const QWidget *fenetre)
{
    if (!qobject_cast<const QLabel *>(w))
        return false;
    for (const QWidget *p = w->parentWidget(); p && p != fenetre; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QComboBox *>(p))
            return false;
    return true;
}

QList<QWidget *> controlesDe(QWidget *fenetre)
{
    QList<QWidget *> controles;
    for (QWidget *w : fenetre->findChildren<QWidget *>()) {
        const QString nom = w->objectName();
        if ((nom.isEmpty() && !etiquetteDeFenetre(w, fenetre)) || nom.startsWith(QLatin1String("qt_")) || w->isWindow())
            continue;
        controles.append(w);
    }
    return controles;
}

// The pages of a window that lays out nothing itself: children that filled it before the
// change and fill it again after.
QList<QWidget *> pagesDe(QWidget *fenetre, const QSize &avant)
{
    QList<QWidget *> pages;
    if (fenetre->layout())
        return pages;
    for (QWidget *w : fenetre->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->geometry() == QRect(QPoint(0, 0), avant))
            pages.append(w);
    return pages;
}

// Lays out at once what the changes of size and font call for, parents first, so that
// the grids have their new widths before their columns are set.
void disposer(QWidget *fenetre)
{
    if (fenetre->layout())
        fenetre->layout()->activate();
    for (QWidget *w : fenetre->findChildren<QWidget *>())
        if (w->layout() && !w->isWindow())
            w->layout()->activate();
}

// A widget placed by a layout or a page stack keeps the place they give it.
bool placeLibre(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    if (!parent || qobject_cast<const QStackedWidget *>(parent))
        return false;
    return !parent->layout() || parent->layout()->indexOf(const_cast<QWidget *>(w)) < 0;
}

double largeurColonnes(const QTableView *grille)
{
    // Before the window is first shown no control is visible yet: the row header counts
    // unless it was hidden on purpose.
    double pixels = grille->verticalHeader()->isHidden() ? 0 : grille->verticalHeader()->width();
    const QHeaderView *h = grille->horizontalHeader();
    for (int i = 0; i < h->count(); ++i)
        if (!h->isSectionHidden(i))
            pixels += h->sectionSize(i);
    return pixels * Twips_Par_Pixel();
}

void ajusteControles(QWidget *fenetre, double r, const QSize &tailleAvant)
{
    struct Avant {
        QWidget *w;
        GeometrieControle g;
    };
    const double tpp = Twips_Par_Pixel();
    QList<Avant> avant;
    for (QWidget *w : controlesDe(fenetre)) {
        GeometrieControle g;
        g.nom = w->objectName();
        g.genre = genreDe(w);
        g.ascenseurs = qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w);
        g.top = w->y() * tpp;
        g.left = w->x() * tpp;
        g.width = w->width() * tpp;
        g.height = w->height() * tpp;
        g.police = w->font().pointSizeF() > 0 ? w->font().pointSizeF() : 0;
        avant.append({w, g});
    }
    // Every font is set from its size before the change, so that a control never takes a
    // second time the change of the frame it sits in.
    for (const Avant &a : std::as_const(avant)) {
        GeometrieControle g = a.g;
        Ajuste_Controle(g, r);
        QWidget *w = a.w;
        if (g.police > 0) {
            QFont font = w->font();
            font.setPointSizeF(g.police);
            w->setFont(font);
        }
        if (placeLibre(w))
            w->setGeometry(int(std::lround(g.left / tpp)), int(std::lround(g.top / tpp)),
                           int(std::lround(g.width / tpp)), int(std::lround(g.height / tpp)));
    }
    for (QWidget *page : pagesDe(fenetre, tailleAvant))
        page->setGeometry(fenetre->rect());
    disposer(fenetre);
    // The columns of a grid follow the grid. One that a layout widens grows by the layout's
    // factor, not r: its columns keep their share of it.
    for (const Avant &a : std::as_const(avant)) {
        auto *grille = qobject_cast<QTableView *>(a.w);
        if (!grille || a.g.nom.startsWith(QLatin1Char('Z')) || a.g.width <= 0)
            continue;
        const double largeur = grille->width() * tpp;
        const double rGrille = placeLibre(grille) ? r : largeur / a.g.width;
        const double r2 = Facteur_Colonnes(a.g.width, largeurColonnes(grille), largeur, rGrille);
        if (r2 > 1) {
            QHeaderView *h = grille->horizontalHeader();
            for (int i = 0; i < h->count(); ++i)
                if (!h->isSectionHidden(i))
                    h->resizeSection(i, int(std::lround(h->sectionSize(i) * r2)));
        }
    }
}

short etatDe(const QWidget *fenetre)
{
    return fenetre->isMaximized() ? 2 : 0;
}

MesuresEcran mesures()
{
    MesuresEcran m;
    m.ecranLargeur = Largeur_Ecran();
    m.ecranHauteur = Hauteur_Ecran();
    if (const QWidget *menu = Fenetre_Menu()) {
        m.menuLargeur = Pixels_Vers_Twips(menu->frameGeometry().width());
        // Down to its bottom edge from the top of the screen: the windows under it begin
        // there even when the menu window does not stand at the top (a panel of the desktop
        // may hold that place).
        const int hautEcran = menu->screen() ? menu->screen()->geometry().top() : 0;
        m.menuHauteur = Pixels_Vers_Twips(menu->frameGeometry().bottom() + 1 - hautEcran);
    }
    return m;
}

} // namespace

short Ajuste_Ecran(QWidget *fenetre, short etat)
{
    return Ajuste_Ecran(fenetre, etat, mesures());
}

short Ajuste_Ecran(QWidget *fenetre, short etat, const MesuresEcran &m)
{
    if (!fenetre)
        return etat;
    const Ajustement a = Calcul_Ajustement(etat, fenetre->isMinimized(), etatDe(fenetre),
                                           Pixels_Vers_Twips(fenetre->frameGeometry().width()),
                                           Pixels_Vers_Twips(fenetre->frameGeometry().height()), m);
    const QSize avant = fenetre->size();
    if (a.placer) {
        fenetre->move(Twips_Vers_Pixels(a.left), Twips_Vers_Pixels(a.top));
        const QSize cadre = fenetre->frameGeometry().size() - fenetre->size();
        const QSize taille(Twips_Vers_Pixels(a.width) - cadre.width(), Twips_Vers_Pixels(a.height) - cadre.height());
        // A window of fixed size keeps a fixed size, the new one.
        if (fenetre->minimumSize() == fenetre->maximumSize())
            fenetre->setFixedSize(taille);
        else
            fenetre->resize(taille);
    }
    if (!a.controles) {
        if (a.placer)
            for (QWidget *page : pagesDe(fenetre, avant))
                page->setGeometry(fenetre->rect());
        return a.resultat;
    }
    if (a.r != 1)
        ajusteControles(fenetre, a.r, avant);
    return etatDe(fenetre);
}

double Top_Sous_Menu(double topFenetres, double hauteurRef, double hauteur, double diviseur)
{
    return topFenetres + (hauteurRef - hauteur) / diviseur;
}

double Left_Sous_Menu(double menuLargeur, double largeur)
{
    return (menuLargeur - largeur) / 2;
}

void Place_Sous_Menu(QWidget *fenetre, const EtatReglages &reglages, double diviseur)
{
    if (!fenetre)
        return;
    const QWidget *menu = Fenetre_Menu();
    const double menuLargeur = menu ? Pixels_Vers_Twips(menu->frameGeometry().width()) : Largeur_Ecran();
    const double largeur = Pixels_Vers_Twips(fenetre->frameGeometry().width());
    const double hauteur = Pixels_Vers_Twips(fenetre->frameGeometry().height());
    // A window wider or taller than the room under the bar keeps its left edge on the
    // screen and its top under the bar: its title and first controls stay within reach.
    const double left = std::max(0.0, Left_Sous_Menu(menuLargeur, largeur));
    const double top =
        std::max(double(reglages.Top_Fenetres), Top_Sous_Menu(reglages.Top_Fenetres, reglages.Hauteur_Ref, hauteur, diviseur));
    fenetre->move(Twips_Vers_Pixels(left), Twips_Vers_Pixels(top));
}

QRect Cadre_Centre_Ecran(const QSize &cadre, const QRect &ecran, int basMenu)
{
    QRect libre = ecran;
    libre.setTop(std::clamp(basMenu + 1, ecran.top(), ecran.bottom()));
    QRect r(QPoint(0, 0), cadre.boundedTo(libre.size()));
    r.moveCenter(ecran.center());
    // Back within the room: under the bar first, then above the screen's bottom edge.
    if (r.top() < libre.top())
        r.moveTop(libre.top());
    if (r.bottom() > libre.bottom())
        r.moveBottom(libre.bottom());
    return r;
}

namespace {

void centrer(QWidget *fenetre, const QSize &taille)
{
    const QScreen *ecran = fenetre->screen();
    if (!ecran) {
        fenetre->setFixedSize(taille);
        return;
    }
    const QWidget *menu = Fenetre_Menu();
    const QRect libre = ecran->availableGeometry();
    const int basMenu = menu && menu->isVisible() ? menu->frameGeometry().bottom() : libre.top() - 1;
    // The frame the window system adds, known once the window has been shown.
    const QSize bords = fenetre->frameGeometry().size() - fenetre->size();
    // Never narrower than its layout needs: a caption wider in this face than the design
    // planned is not cut.
    const QSize besoin = taille.expandedTo(fenetre->minimumSizeHint());
    const QRect cadre = Cadre_Centre_Ecran(besoin + bords, libre, basMenu);
    fenetre->setFixedSize(cadre.size() - bords);
    fenetre->move(cadre.topLeft());
}

// Places a window again once it has been shown, with the frame it has then.
class CentrerApresAffichage : public QObject {
public:
    CentrerApresAffichage(QWidget *fenetre, const QSize &taille) : QObject(fenetre), m_fenetre(fenetre), m_taille(taille)
    {
        fenetre->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::Show) {
            m_fenetre->removeEventFilter(this);
            QMetaObject::invokeMethod(this, [this] {
                centrer(m_fenetre, m_taille);
                deleteLater();
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_fenetre;
    QSize m_taille;
};

} // namespace

void Centre_Ecran(QWidget *fenetre, const QSize &taille)
{
    if (!fenetre)
        return;
    centrer(fenetre, taille);
    if (!fenetre->isVisible())
        new CentrerApresAffichage(fenetre, taille);
}

} // namespace shell
