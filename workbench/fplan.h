#pragma once
// FPLAN, "Planning prévisionnel / lancement": the planner's workbench. The plan grid and
// the load chart in two tabs, the toolbar along the bottom that leads through the plan's
// road, and the frames that lie hidden over the grid until called up. Its code is split by
// concern: fplan.cpp (controls, load, activation, unload, toolbar state, quit),
// fplan_commandes.cpp (redisplay and the clearing commands), fplan_induits.cpp (the
// sub-assembly needs), fplan_options.cpp (the
// options frame), fplan_selection.cpp (the selection frame), fplan_graph.cpp (the load
// chart tab and the overloads), fplan_detail.cpp (line detail, open orders, job filter).

#include "forms/fenetre.h"
#include "requirements/lancement.h"
#include "scheduling/calcul_select.h"
#include "scheduling/options_plan.h"
#include "scheduling/plan_lignes.h"
#include "stock/contexte.h"
#include "workbench/frm_creof.h"
#include "workbench/grille_plan.h"

#include <QEvent>
#include <QList>
#include <QString>
#include <memory>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace grid {
class GridView;
}
namespace stock {
struct Article_Plan;
class ListeArticles;
}
namespace scheduling {
class GrapheCharge;
}

namespace workbench {

class VueGrillePlan;

// Tabs of SST_GRAPH.
namespace onglet {
constexpr int Liste = 0;
constexpr int Graphique = 1;
} // namespace onglet

class FPLAN : public forms::Fenetre<QWidget> {
    Q_OBJECT

public:
    // On the data bases of the state it is handed and on the stock (the run's, opened
    // first when it is not yet). Throws db::Error when the rights cannot be read: the
    // window is then not opened.
    FPLAN(const shell::VueEtat &etat, const stock::Contexte &stock, QWidget *parent = nullptr);
    ~FPLAN() override;

    QTabWidget *SST_GRAPH;
    QFrame *Frm_pla;
    grid::GridView *DBG_PLA;
    QLabel *CTL_LIBART;
    QWidget *Pic_Graph;    // the load chart's tab, drawn by the chart
    QFrame *Frm_back_fwd;  // the chart's week and month navigation

    // Toolbar, left to right
    QWidget *Pic_Boutons_Macro;
    QToolButton *TLB_MACRO;
    QPushButton *Cmd_Import, *Cmd_Vider, *Cmd_AddInduit, *Cmd_Efface_Induits, *Cmd_Simu, *Cmd_AnnulSimu;
    QLabel *CTL_Site;
    QComboBox *DBC_SITE;
    QPushButton *Cmd_OF, *Cmd_Charges, *Cmd_Manque, *Cmd_Select, *Cmd_Options, *Cmd_Quitter;

    // Frames that the commands of later work fill: open orders, article list, line
    // detail.
    QFrame *Frm_Cdes, *FRM1_DET;
    stock::ListeArticles *FRM1_ListeArti;

    // Options frame
    QFrame *Frm_Options;
    QGroupBox *Frm_optsimu, *Frm_optlance, *Frm_optbes, *Frm_optGraph;
    QList<QRadioButton *> BXO_typeplan, BXO_capa, BXO_LANCVIS, BXO_IMPORT;
    QCheckBox *CHK_SansGamme, *CHK_REGR_AFS, *CHK_REGR_PRIOR;
    QLineEdit *CTX_Graph_MaxJours, *CTX_Graph_NbrFrac, *CTX_Graph_LargFrac;
    QPushButton *Cmd_FermerOptions;

    // Selection frame
    QFrame *Frm_Select;
    QList<QRadioButton *> BXO_SEL;
    QLineEdit *CTX_SEL_DEBART, *CTX_SEL_FINART, *CTX_SEL_NIVDEB, *CTX_SEL_NIVFIN, *CTX_SEL_NUMAFF, *CTX_SEL_DATLIVR;
    QCheckBox *CHK_SEL_lignazero;
    QPushButton *Cmd_Cal_DateRef, *Cmd_Reaffich, *Cmd_AnnulSelect;

    // Plan grid (fplan_grille.cpp)
    QString Affaire_Quittee; // job of the row the cursor last left
    int Ligne_Quittee = 0;
    bool Message_Ligne = false; // a row check was told; silent until a checked column is entered
    bool Ignorer_Focus = false; // the focus comes back from the article list
    bool Focus_Pretee = false;  // the focus is with a message box or another window
    bool Ligne_Vide_Apres_Clic = false; // a click gave the grid the focus: the blank row waits for its end
    // The new line of row r takes the article picked or typed.
    void Init_Arti(const stock::Article_Plan &article, int r);
    // The article list, standing on the first code at or after debut.
    void Montre_ListeArti(const QString &debut);
    // How row r looks, from its cells and its article.
    Aspect_Ligne aspectLigne(int row) const;

    // Load chart, line detail, open orders, job filter, overloads (fplan_graph.cpp,
    // fplan_detail.cpp)
    scheduling::GrapheCharge *DBG_PLANGRAPH;
    grid::GridView *DBG_PLADET, *DBG_Cdes;
    QPushButton *Cmd_CloseDet, *Cmd_CloseCdes;
    QLabel *CTL_Numaff;
    QLineEdit *CTX_NUMAFF;
    QCheckBox *CHK_Filtre;
    void Affiche_Graph();
    void Montre_Detail(qint64 compteur, int r);
    void Montre_Commandes(const QString &article, double qte);
    void Filtre_Affaire(); // CHK_Filtre
    void Charges();        // Cmd_Charges
    // The job the grid is filtered on; empty without the filter.
    QString affaireFiltree() const { return m_filtreAffaire; }

    // Window state
    bool En_Chargement = true;
    bool Sans_Selection = true;
    QString Typeplan_Def, Capa_Def;
    // The grid row that holds the detail marker "<" (the last detail click); 0 at the
    // load and after a refill.
    int marqueDetail() const;
    short Etat_Ecran = -1;

    // Commands, also driven by the tests.
    void Activation();
    void Cache_Boutons();
    void Reaffich();           // Cmd_Reaffich
    void Import();             // Cmd_Import
    void AddInduit();          // Cmd_AddInduit
    void Vider();              // Cmd_Vider
    void Efface_Induits();     // Cmd_Efface_Induits
    void AnnulSimu();          // Cmd_AnnulSimu
    bool Efface_Planif();
    void Init_TypeCapa();
    void Montre_Options();     // Cmd_Options
    void Ferme_Options();      // Cmd_FermerOptions
    void Montre_Selection();   // Cmd_Select
    void Annule_Selection();   // Cmd_AnnulSelect
    void Quitter();            // Cmd_Quitter
    // Shortages (fplan_manque.cpp)
    void Manque();             // Cmd_Manque
    // Launch (fplan_lance.cpp): the command and its progress frame.
    void Lance_OF();           // Cmd_OF
    workbench::Frm_CREOF *Frm_CREOF;
    // Scheduling run (fplan_simu.cpp)
    void Simu();               // Cmd_Simu

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void construire();
    QWidget *construireBarre();
    QWidget *construireGrille();
    QFrame *construireOptions(QWidget *parent);
    QFrame *construireSelection(QWidget *parent);
    QFrame *cadreCache(QWidget *parent, const QString &nom, const QString &legende);
    void chargeSites();
    void rendSelectionLibre();
    void chargeOptions();
    void connecterOptions();
    void connecterSelection();
    void montreCadre(QFrame *cadre);
    void regroupementClique(bool parAffaire);
    void appliqueOrdo(const scheduling::Ordo_Plan &ordo);
    scheduling::Selection_Plan selectionSaisie() const;
    bool dateQuittee();
    void lieGrille();
    void connecterGrille();
    void celluleChangee(int c, int r);
    void celluleQuittee(int c, int r, int nc, int nr, bool *annule);
    void toucheGrille(int *touche);
    void focusGrille(QEvent::Type type, bool parLaSouris = false);
    int offreLigneVide();
    void clicTermine();
    void ajouteLigneVide();
    void retourCelluleFautive(int col, int r, bool tenue);
    bool ecritSaisie();
    void montreFiltre(bool coche);
    void defautsCellule(int c, int r);
    Controle_Ligne controleRangee(int r) const;
    void libelleArticle();
    void apresEffacement();
    void ferme();
    // Load chart, line detail, open orders, job filter
    void construireGraphe();
    void construireDetail();
    void construireFiltre();
    scheduling::Clause_Select clauseGrille() const;

    const stock::Contexte &m_stock;
    // Every data base the plan's road works on, taken from the state once the stock is
    // open: the launch's, of which each command takes what it needs. The common and
    // purchasing data bases are open only when their product is configured.
    requirements::Bases_Lancement m_bases;
    // The selection applied to the grid, as typed and as the condition made of it.
    scheduling::Selection_Plan m_selection;
    scheduling::Clause_Select m_clause;
    scheduling::Ordre_Plan m_ordre = scheduling::Ordre_Plan::Chargement; // of the grid's rows
    bool m_activationEnCours = false;
    bool m_fermeture = false;
    std::unique_ptr<VueGrillePlan> m_vue; // the plan grid's columns and looks
    bool m_focusEditeur = false;          // the focus is in a cell editor of the plan grid
    QString m_filtreAffaire;              // the job filter's job, empty when off
};

} // namespace workbench
