/*
 * Draws the scheduled load as a chart of days cut into fractions, one row per plan line, with bars
 * whose colour changes with the section. Affiche_Graph reads the placements once and turns them
 * into column ranges; painting and scrolling then work from these stored rows, and only a
 * right-click goes back to the data base, for the section and hours of one cell. Columns count
 * from 1 at the chart's first day while the horizontal bar counts whole days, so nbrFrac converts
 * between them. The week header is kept in m_semaines and must be rebuilt whenever the first
 * visible day changes.
 */
#include "scheduling/graphe_charge.h"

#include "platform/prompts.h"
#include "shell/twips.h"
#include "techdata/section.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <array>
#include <span>

namespace scheduling {

namespace {

constexpr int Hauteur_Semaines = 18;
constexpr int Hauteur_Jours = 22; // the day over the month, each in a 6-point font
const QColor Fond_Semaine(255, 255, 192);
const QColor Trait_Jour(160, 160, 160);
const QColor Trait_Fraction(224, 224, 224);

// Sunday = 1 ... Saturday = 7.
int jourDeSemaine(const QDate &d)
{
    return d.dayOfWeek() % 7 + 1;
}

} // namespace

QColor Couleur_Graphe(int numero)
{
    static const std::array<QColor, 11> palette = {
        QColor(0, 128, 0),     QColor(128, 128, 0),   QColor(0, 0, 128),     QColor(128, 0, 128),
        QColor(0, 128, 128),   QColor(192, 192, 192), QColor(192, 220, 192), QColor(166, 202, 240),
        QColor(255, 251, 240), QColor(160, 160, 164), QColor(128, 128, 128)};
    // Numbers 3 to 13 map to the eleven entries, 3 being the first; another number gives an
    // invalid colour.
    return numero >= 3 && numero <= 13 ? palette[numero - 3] : QColor();
}

int Couleur_Suivante(int numero)
{
    return numero >= 13 ? 3 : numero + 1;
}

QList<Barre_Graphe> Barres_Ligne(const Placement_Graphe *placements, qsizetype nombre, const QDate &premierJour,
                                 int joursAffiches, int nbrFrac)
{
    QList<Barre_Graphe> barres;
    // One below the first colour, so the first section takes 3. Sections A, A, B, A give 3, 3, 4,
    // 5: the colour marks a change of section and does not identify one.
    int couleur = 2;
    QString section;
    bool premiere = true;
    for (const Placement_Graphe &p : std::span(placements, size_t(nombre))) {
        // Tested before the placement may be skipped, so a section outside the chart still uses up
        // its colour.
        if (premiere || p.codSec != section) {
            couleur = Couleur_Suivante(couleur);
            section = p.codSec;
            premiere = false;
        }
        const int debut = XL_DatEnCol(premierJour, p.date, p.fracDeb, Bord::Debut, joursAffiches, nbrFrac);
        if (debut == 0)
            continue;
        const int fin = XL_DatEnCol(premierJour, p.date, p.fracFin, Bord::Fin, joursAffiches, nbrFrac);
        // Both columns are part of the bar, and peintLignes counts on the first not being greater
        // than the last.
        barres.append({std::min(debut, fin), std::max(debut, fin), couleur});
    }
    return barres;
}

GrapheCharge::GrapheCharge(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("DBG_PLANGRAPH"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    m_hauteurLigne = fontMetrics().height() + 4;

    // The navigation buttons stand in the corner over the labels, left of the first day.
    Pic_Cadre1 = new QFrame(viewport());
    Pic_Cadre1->setObjectName(QStringLiteral("Pic_Cadre1"));
    const auto bouton = [this](const char *nom, const QString &texte, const QString &aide) {
        auto *b = new QPushButton(texte, Pic_Cadre1);
        b->setObjectName(QString::fromLatin1(nom));
        b->setToolTip(aide);
        b->setFixedWidth(32);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    Cmd_mois_back = bouton("Cmd_mois_back", QStringLiteral("<<"), QStringLiteral("par mois"));
    Cmd_sem_back = bouton("Cmd_sem_back", QStringLiteral("<"), QStringLiteral("par semaine"));
    Cmd_sem_fwd = bouton("Cmd_sem_fwd", QStringLiteral(">"), QStringLiteral("par semaine"));
    Cmd_mois_fwd = bouton("Cmd_mois_fwd", QStringLiteral(">>"), QStringLiteral("par mois"));
    auto *ligne = new QHBoxLayout(Pic_Cadre1);
    ligne->setContentsMargins(2, 2, 2, 2);
    ligne->setSpacing(2);
    for (QPushButton *b : {Cmd_mois_back, Cmd_sem_back, Cmd_sem_fwd, Cmd_mois_fwd})
        ligne->addWidget(b);
    Pic_Cadre1->adjustSize();
    // This width is also that of the label column: largeurLibelles() reads it, and the chart's
    // first visible column starts there.
    Pic_Cadre1->setGeometry(0, 0, std::max(Pic_Cadre1->sizeHint().width(), 150), hauteurEntete());
    connect(Cmd_sem_back, &QPushButton::clicked, this, [this] { navigue(Navigation::SemainePrecedente); });
    connect(Cmd_sem_fwd, &QPushButton::clicked, this, [this] { navigue(Navigation::SemaineSuivante); });
    connect(Cmd_mois_back, &QPushButton::clicked, this, [this] { navigue(Navigation::MoisPrecedent); });
    connect(Cmd_mois_fwd, &QPushButton::clicked, this, [this] { navigue(Navigation::MoisSuivant); });

    Frm_info_graph = new QFrame(viewport());
    Frm_info_graph->setObjectName(QStringLiteral("Frm_info_graph"));
    Frm_info_graph->setFrameShape(QFrame::Box);
    Frm_info_graph->setAutoFillBackground(true);
    CTX_INFO_GRAPH_LIBSEC = new QLineEdit(Frm_info_graph);
    CTX_INFO_GRAPH_LIBSEC->setObjectName(QStringLiteral("CTX_INFO_GRAPH_LIBSEC"));
    CTX_INFO_GRAPH_DUREE = new QLineEdit(Frm_info_graph);
    CTX_INFO_GRAPH_DUREE->setObjectName(QStringLiteral("CTX_INFO_GRAPH_DUREE"));
    auto *info = new QGridLayout(Frm_info_graph);
    info->addWidget(new QLabel(QStringLiteral("Section"), Frm_info_graph), 0, 0);
    info->addWidget(CTX_INFO_GRAPH_LIBSEC, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("Heures planifiées"), Frm_info_graph), 1, 0);
    info->addWidget(CTX_INFO_GRAPH_DUREE, 1, 1);
    for (QLineEdit *e : {CTX_INFO_GRAPH_LIBSEC, CTX_INFO_GRAPH_DUREE}) {
        e->setReadOnly(true);
        e->setMinimumWidth(160);
    }
    Frm_info_graph->adjustSize();
    Frm_info_graph->hide();
}

int GrapheCharge::largeurLibelles() const
{
    return Pic_Cadre1->width();
}

int GrapheCharge::hauteurEntete() const
{
    return Hauteur_Semaines + Hauteur_Jours;
}

bool GrapheCharge::Affiche_Graph(const db::Database &plan, const QList<Ligne_Vue> &lignes,
                                 const Reglages_Graphe &reglages)
{
    // A late date that the earliest valid planned start replaces; lines without a planned start do
    // not count.
    QDate debut(2100, 12, 31);
    for (const Ligne_Vue &l : lignes)
        if (l.debPrev.isValid() && l.debPrev < debut)
            debut = l.debPrev;
    // Read before a member changes: when it throws or finds nothing, the chart already on screen
    // stays as it was.
    const Placements_Graphe placements = Placements_Par_Ligne(plan);
    if (placements.liste.isEmpty())
        return false;
    m_plan = plan;
    m_debut = debut;
    m_reglages = reglages;
    // A day is cut into one fraction at least and a fraction is one pixel wide at least:
    // settings left empty still give a chart.
    m_reglages.nbrFrac = std::max(1, reglages.nbrFrac);
    m_reglages.joursAffiches = std::max(0, reglages.joursAffiches);
    m_largeurFraction = std::max(1, shell::Twips_Vers_Pixels(reglages.largFrac));
    m_lignes.clear();
    m_lignes.reserve(lignes.size());
    for (const Ligne_Vue &l : lignes) {
        if (l.codArt.isEmpty())
            continue;
        // A line without placements gets index 0 and count 0: it keeps its row and label, with no
        // bars.
        const auto [premier, nombre] = placements.lignes.value(l.compteur, {0, 0});
        m_lignes.append({l.numaff + u' ' + l.codArt, l.compteur,
                         Barres_Ligne(placements.liste.constData() + premier, nombre, m_debut,
                                      m_reglages.joursAffiches, m_reglages.nbrFrac)});
    }
    Frm_info_graph->hide();
    bornesDefilement();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    // Called here because setValue(0) does not trigger scrollContentsBy when the bar already
    // stands at 0.
    Affiche_Semaines();
    viewport()->update();
    return true;
}

void GrapheCharge::Efface()
{
    m_lignes.clear();
    m_semaines.clear();
    // An invalid start date means that no chart is shown; painting, navigation and the cell lookup
    // test it.
    m_debut = QDate();
    Frm_info_graph->hide();
    bornesDefilement();
    viewport()->update();
}

void GrapheCharge::bornesDefilement()
{
    const int largeurJour = m_reglages.nbrFrac * m_largeurFraction;
    // With 4 fractions of 5 pixels, a day is 20 pixels wide; a 550-pixel viewport with 150 for the
    // labels shows 400 / 20 = 20 whole days, and a 60-day chart scrolls from 0 to 40.
    const int joursVisibles = largeurJour > 0 ? std::max(1, (viewport()->width() - largeurLibelles()) / largeurJour) : 1;
    horizontalScrollBar()->setRange(0, m_debut.isValid() ? std::max(0, m_reglages.joursAffiches - joursVisibles) : 0);
    horizontalScrollBar()->setPageStep(joursVisibles);
    const int lignesVisibles = std::max(1, (viewport()->height() - hauteurEntete()) / m_hauteurLigne);
    verticalScrollBar()->setRange(0, std::max(0, lignes() - lignesVisibles));
    verticalScrollBar()->setPageStep(lignesVisibles);
}

QDate GrapheCharge::premierJourVisible() const
{
    // The bar's value is a number of whole days, so the first visible column is always the start
    // of a day.
    return m_debut.isValid() ? m_debut.addDays(horizontalScrollBar()->value()) : QDate();
}

void GrapheCharge::Affiche_Semaines()
{
    m_semaines = m_debut.isValid() ? Colonnes_Semaines(m_debut, premierJourVisible(), m_reglages.joursAffiches,
                                                         m_reglages.nbrFrac, m_reglages.largFrac)
                                   : QList<Colonne_Semaine>();
}

void GrapheCharge::defileVers(const QDate &jour)
{
    if (!m_debut.isValid())
        return;
    // The scroll bar keeps the first visible day within the chart.
    horizontalScrollBar()->setValue(int(m_debut.daysTo(jour)));
    Affiche_Semaines();
    viewport()->update();
}

void GrapheCharge::navigue(Navigation sens)
{
    if (!m_debut.isValid())
        return;
    if (const auto jour = Jour_Navigation(sens, premierJourVisible(), m_debut, m_reglages.joursAffiches))
        defileVers(*jour);
}

void GrapheCharge::scrollContentsBy(int, int)
{
    // Qt calls this when either bar moves. The offsets are ignored, as painting works from the
    // bars' values, and the weeks are rebuilt because they begin at the first visible day.
    Affiche_Semaines();
    viewport()->update();
}

void GrapheCharge::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A wider viewport lowers the bar's maximum and can pull the first visible day back, hence the
    // bounds before the weeks.
    bornesDefilement();
    Affiche_Semaines();
}

QPoint GrapheCharge::celluleEn(const QPoint &pos) const
{
    // 0 stands for the label column or the header, -1 for the space below the last row; cells
    // count from 1.
    int col = 0, row = 0;
    // Scrolled by 2 days, with 4 fractions of 5 pixels and 150 pixels of labels, x = 163 gives 2 *
    // 4 + 13 / 5 + 1 = 11, the third fraction of the third day.
    if (pos.x() >= largeurLibelles())
        col = horizontalScrollBar()->value() * m_reglages.nbrFrac + (pos.x() - largeurLibelles()) / m_largeurFraction + 1;
    if (pos.y() >= hauteurEntete()) {
        row = verticalScrollBar()->value() + (pos.y() - hauteurEntete()) / m_hauteurLigne + 1;
        if (row > lignes())
            row = -1;
    }
    return {col, row};
}

void GrapheCharge::mousePressEvent(QMouseEvent *event)
{
    Frm_info_graph->hide();
    if (event->button() == Qt::RightButton)
        montreInfo(event->position().toPoint());
    QAbstractScrollArea::mousePressEvent(event);
}

void GrapheCharge::montreInfo(const QPoint &pos)
{
    if (pos.y() < hauteurEntete())
        return;
    const QPoint cellule = celluleEn(pos);
    infoCellule(cellule.x(), cellule.y());
    QPoint coin = pos + QPoint(8, 8);
    // Near the right or bottom edge the frame is pushed back inside: at x = 400 in a 500-pixel
    // viewport, a 200-pixel frame goes to min(408, 300) = 300. The inner max keeps it at 0 or more
    // when the viewport is the smaller.
    coin.setX(std::min(coin.x(), std::max(0, viewport()->width() - Frm_info_graph->width())));
    coin.setY(std::min(coin.y(), std::max(0, viewport()->height() - Frm_info_graph->height())));
    Frm_info_graph->move(coin);
}

void GrapheCharge::infoCellule(int col, int row)
{
    // Hidden and emptied first, so that an error leaves nothing on screen and an empty cell does
    // not show the previous answer.
    Frm_info_graph->hide();
    CTX_INFO_GRAPH_LIBSEC->clear();
    CTX_INFO_GRAPH_DUREE->clear();
    try {
        if (row >= 1 && row <= lignes() && col >= 1 && m_debut.isValid()) {
            const Position_Colonne p = XL_NumEnDate(m_debut, col, m_reglages.nbrFrac);
            const QList<Placement_Cellule> placements =
                Placements_Cellule(m_plan, m_lignes.at(row - 1).compteur, p.date, p.fracDeb, p.fracFin);
            // When several placements touch the cell, only the first in stored order is shown; if
            // its section is not found, both fields stay empty.
            if (!placements.isEmpty()) {
                if (const auto section = techdata::Cherche_Section(m_plan, placements.first().codSec)) {
                    CTX_INFO_GRAPH_LIBSEC->setText(section->code + QStringLiteral(" :") + section->libelle);
                    // Up to 12 significant digits without trailing zeros, with the French decimal
                    // comma: 7.5 reads 7,5.
                    CTX_INFO_GRAPH_DUREE->setText(QLocale(QLocale::French).toString(placements.first().duree, 'g', 12));
                }
            }
        }
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("DBG_PLANGRAPH RightClick : ") + e.userMessage());
        return;
    }
    // Shown also when empty: the click found nothing there.
    Frm_info_graph->raise();
    Frm_info_graph->show();
}

void GrapheCharge::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int largeurJour = m_reglages.nbrFrac * m_largeurFraction;
    // Only the day strip reacts, not the weeks above it. The division needs a valid start date:
    // Affiche_Graph sets it together with the fraction count and width, both at least 1.
    if (m_debut.isValid() && pos.y() >= Hauteur_Semaines && pos.y() < hauteurEntete() && pos.x() >= largeurLibelles())
        defileVers(premierJourVisible().addDays((pos.x() - largeurLibelles()) / largeurJour));
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void GrapheCharge::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    if (!m_debut.isValid())
        return;
    const int f = m_reglages.nbrFrac;
    const int premierJour = horizontalScrollBar()->value();
    const int colonnesVisibles = (viewport()->width() - largeurLibelles()) / m_largeurFraction + 1;
    const int premiereColonne = premierJour * f + 1;
    // Scrolled by 3 days of 4 fractions, the first column is 13; with 81 visible the last is 93,
    // unless the chart ends sooner.
    const int derniereColonne = std::min(premiereColonne + colonnesVisibles - 1, m_reglages.joursAffiches * f);
    peintLignes(p, premiereColonne, derniereColonne);
    peintEntete(p, premierJour, derniereColonne);
}

void GrapheCharge::peintLignes(QPainter &p, int premiereColonne, int derniereColonne)
{
    const int f = m_reglages.nbrFrac;
    const int gauche = largeurLibelles();
    const int haut = hauteurEntete();
    const auto x = [&](int col) { return gauche + (col - premiereColonne) * m_largeurFraction; };
    const int premiere = verticalScrollBar()->value();
    const int derniere = std::min(lignes(), premiere + (viewport()->height() - haut) / m_hauteurLigne + 1);
    const int droite = x(derniereColonne + 1);
    const int bas = haut + (derniere - premiere) * m_hauteurLigne;
    p.setClipRect(gauche, haut, viewport()->width() - gauche, viewport()->height() - haut);
    for (int r = premiere; r < derniere; ++r) {
        const int y = haut + (r - premiere) * m_hauteurLigne;
        for (const Barre_Graphe &b : m_lignes.at(r).barres) {
            if (b.colFin < premiereColonne || b.colDeb > derniereColonne)
                continue;
            // Trimmed to the visible columns, both ends included: a bar from 10 to 20 seen from
            // column 13 covers 20 - 13 + 1 = 8 columns.
            const int debut = std::max(b.colDeb, premiereColonne), fin = std::min(b.colFin, derniereColonne);
            p.fillRect(x(debut), y, (fin - debut + 1) * m_largeurFraction, m_hauteurLigne, Couleur_Graphe(b.couleur));
        }
    }
    // Drawn after the bars so the grid stays visible over them; the extra turn closes the last
    // column. With 4 fractions, columns 1, 5 and 9 start a day and get the darker line.
    for (int col = premiereColonne; col <= derniereColonne + 1; ++col) {
        p.setPen((col - 1) % f == 0 ? Trait_Jour : Trait_Fraction);
        p.drawLine(x(col), haut, x(col), bas);
    }
    p.setPen(Trait_Fraction);
    for (int r = premiere; r <= derniere; ++r) {
        const int y = haut + (r - premiere) * m_hauteurLigne;
        p.drawLine(gauche, y, droite, y);
    }
    // The labels stay in place at the left.
    p.setClipping(false);
    p.fillRect(0, haut, gauche, viewport()->height() - haut, palette().button());
    p.setPen(palette().color(QPalette::ButtonText));
    for (int r = premiere; r < derniere; ++r) {
        const QRect cadre(0, haut + (r - premiere) * m_hauteurLigne, gauche, m_hauteurLigne);
        p.drawText(cadre.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, m_lignes.at(r).libelle);
        p.drawLine(cadre.bottomLeft(), cadre.bottomRight());
    }
}

void GrapheCharge::peintEntete(QPainter &p, int premierJour, int derniereColonne)
{
    const int f = m_reglages.nbrFrac;
    const int gauche = largeurLibelles();
    const int largeurJour = f * m_largeurFraction;
    p.fillRect(gauche, 0, viewport()->width() - gauche, hauteurEntete(), palette().button());
    p.setClipRect(gauche, 0, viewport()->width() - gauche, hauteurEntete());

    QFont semaine = font();
    semaine.setPointSizeF(10);
    semaine.setBold(false);
    p.setFont(semaine);
    // The first week starts at the label column's edge because m_semaines was built from the first
    // visible day.
    int x = gauche;
    for (const Colonne_Semaine &s : m_semaines) {
        const int largeur = s.fractions * m_largeurFraction;
        const QRect cadre(x, 0, largeur, Hauteur_Semaines);
        p.fillRect(cadre, Fond_Semaine);
        p.setPen(Trait_Jour);
        // The outline of drawRect falls one pixel beyond its width and height; the reduction keeps
        // it inside the cell.
        p.drawRect(cadre.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(cadre, Qt::AlignCenter, s.texte);
        x += largeur;
        if (x > viewport()->width())
            break;
    }

    QFont jour = font();
    jour.setPointSizeF(6);
    p.setFont(jour);
    // Columns count from 1 and days from 0: column 93 with 4 fractions is in day (93 - 1) / 4 =
    // 23.
    const int derniereJour = (derniereColonne - 1) / f;
    for (int k = premierJour; k <= derniereJour; ++k) {
        const QDate d = m_debut.addDays(k);
        const QRect cadre(gauche + (k - premierJour) * largeurJour, Hauteur_Semaines, largeurJour, Hauteur_Jours);
        p.setPen(Trait_Jour);
        p.drawRect(cadre.adjusted(0, 0, -1, -1));
        p.setPen(jourDeSemaine(d) == 1 ? QColor(128, 0, 0) : QColor(Qt::black));
        p.drawText(cadre.adjusted(0, 0, 0, -Hauteur_Jours / 2), Qt::AlignCenter, d.toString(QStringLiteral("dd")));
        p.drawText(cadre.adjusted(0, Hauteur_Jours / 2, 0, 0), Qt::AlignCenter, d.toString(QStringLiteral("MM")));
    }
    p.setClipping(false);
}

} // namespace scheduling
