#pragma once
// The load chart: one row per plan line in view, a time axis of days cut into equal
// fractions, and on each row a bar for every share of a day on which the last scheduling
// run placed the line's hours, coloured anew at each change of section along the line.
// Painted by hand on a scroll area: the label column and the day and week strips stay in
// place while the cells scroll under them, and only the cells in view are painted. The
// placements are read once per drawing, grouped by line.

#include "platform/database.h"
#include "scheduling/charge_planifiee.h"
#include "scheduling/semaines.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

class QFrame;
class QLineEdit;
class QPushButton;

namespace scheduling {

// Bar colours 3 to 13, entries of the standard 20-colour palette; after 13 comes 3.
QColor Couleur_Graphe(int numero);
int Couleur_Suivante(int numero);

// A bar on a row: columns from colDeb to colFin, both included, in colour numero.
struct Barre_Graphe {
    int colDeb = 0;
    int colFin = 0;
    int couleur = 0;
    bool operator==(const Barre_Graphe &) const = default;
};
// The bars of one line's placements (in the order of day and start): a placement outside
// the days shown, before the first day included, is not drawn but still counts its
// section's change of colour.
QList<Barre_Graphe> Barres_Ligne(const Placement_Graphe *placements, qsizetype nombre, const QDate &premierJour,
                                 int joursAffiches, int nbrFrac);
inline QList<Barre_Graphe> Barres_Ligne(const QList<Placement_Graphe> &placements, const QDate &premierJour,
                                        int joursAffiches, int nbrFrac)
{
    return Barres_Ligne(placements.constData(), placements.size(), premierJour, joursAffiches, nbrFrac);
}

// A plan line in view as the chart takes it.
struct Ligne_Vue {
    QString codArt;
    QString numaff;
    qint64 compteur = 0;
    QDate debPrev;
};

class GrapheCharge : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit GrapheCharge(QWidget *parent = nullptr);

    // Draws the lines in view: the first day is the earliest planned start among them.
    // Without any scheduled load the chart keeps what it showed and false is returned.
    // Throws db::Error.
    bool Affiche_Graph(const db::Database &plan, const QList<Ligne_Vue> &lignes, const Reglages_Graphe &reglages);
    // Empties the chart: the schedule is gone.
    void Efface();

    QDate Date_Debut_Graph() const { return m_debut; }
    int lignes() const { return int(m_lignes.size()); }
    const QList<Barre_Graphe> &barres(int row) const { return m_lignes.at(row - 1).barres; }
    QString libelle(int row) const { return m_lignes.at(row - 1).libelle; }
    // The week strip from the first visible day.
    const QList<Colonne_Semaine> &semaines() const { return m_semaines; }

    QDate premierJourVisible() const;
    // Scrolls the strips and the cells so that the day is the first visible (as far as
    // the chart lets it).
    void defileVers(const QDate &jour);
    void navigue(Navigation sens);
    // The right click on chart column col of row row: the information frame shows the
    // section and the hours of the first placement that touches the cell, or nothing.
    void infoCellule(int col, int row);

    QFrame *Pic_Cadre1;
    QPushButton *Cmd_sem_back, *Cmd_sem_fwd, *Cmd_mois_back, *Cmd_mois_fwd;
    QFrame *Frm_info_graph;
    QLineEdit *CTX_INFO_GRAPH_LIBSEC, *CTX_INFO_GRAPH_DUREE;

    // Geometry in pixels, for the tests and the window.
    int largeurLibelles() const;
    int hauteurEntete() const;
    int hauteurLigne() const { return m_hauteurLigne; }
    int largeurFraction() const { return m_largeurFraction; }
    // The chart column and row under a point of the viewport; 0 for the label column or
    // the strips, -1 past the last one.
    QPoint celluleEn(const QPoint &pos) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    struct Ligne {
        QString libelle;
        qint64 compteur = 0;
        QList<Barre_Graphe> barres;
    };
    void Affiche_Semaines();
    void bornesDefilement();
    void peintEntete(QPainter &p, int premierJour, int derniereColonne);
    void peintLignes(QPainter &p, int premiereColonne, int derniereColonne);
    void montreInfo(const QPoint &pos);

    db::Database m_plan;
    QList<Ligne> m_lignes;
    QDate m_debut;
    Reglages_Graphe m_reglages;
    QList<Colonne_Semaine> m_semaines;
    int m_largeurFraction = 1;
    int m_hauteurLigne = 16;
};

} // namespace scheduling
