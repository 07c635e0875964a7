#pragma once
// FORFA, "Gestion des OF": the order window. A list tab with every order and the grid
// tools, a record tab with the fields of one order and its component lines, the article
// list, the particular-instructions panel and the button bar. The rules of entry and save
// live in ordre.h; this window moves texts between them and its controls. Its code is
// split by concern: forfa.cpp (controls, load, keys, tabs, quit), forfa_liste.cpp (list
// tab, tools, article list, instructions panel), forfa_saisie.cpp (record fields, display,
// add, save, cancel, refresh), forfa_matieres.cpp (the materials grid, its tools and the
// save of its lines), forfa_destockage.cpp (the issue preparation mode),
// forfa_suppression.cpp (the deletion of the order), forfa_visumo.cpp (the labour detail),
// forfa_impression.cpp (the order sheet print), forfa_cloture.cpp (the closing panel),
// forfa_lots.cpp (the finished lots grid), forfa_cloture_multiple.cpp (the multiple
// closing frame of the list tab).

#include "forms/fenetre.h"
#include "orders/affiche_of.h"
#include "orders/bases_of.h"
#include "orders/ordre.h"
#include "tools/param_edition.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace forms {
class ChampArticle;
}

namespace grid {
class GridView;
}
namespace stock {
class ListeArticles;
}

namespace orders {

struct Ligne_Grille_Matiere;
struct Ligne_Matiere;
struct Lot_Fini;
struct Ordre_Affiche;
struct Proposition_Ligne;

// Columns of the materials grid; the closing and the issue preparation address them by number.
namespace col_mat {
constexpr int NumOF = 1;     // hidden
constexpr int CodArt = 2;
constexpr int Qte = 3;       // planned
constexpr int QteRes = 4;    // still reserved
constexpr int QteCons = 5;   // consumption noted
constexpr int QteOut = 6;    // issued
constexpr int QteTheo = 7;   // working column, hidden outside the closing
constexpr int Releve = 8;    // working column: noted quantities, or "A déstocker"
constexpr int Poste = 9;
} // namespace col_mat

// Columns of the finished lots grid.
namespace col_lot {
constexpr int NumOF = 1;     // hidden
constexpr int NumLot = 2;
constexpr int Qte = 3;
constexpr int ARessortir = 4; // working column, shown for a negative closing only
} // namespace col_lot

// Tabs of SST_Onglet.
namespace onglet {
constexpr short Liste = 0;
constexpr short Fiche = 1;
} // namespace onglet

class FORFA : public forms::Fenetre<QWidget> {
    Q_OBJECT

public:
    // On the data bases of the run's view and the run's stock. Throws db::Error when the
    // list, the rights or the parameters cannot be read: the window is then not opened.
    FORFA(const shell::VueEtat &etat, const Stock_OF &stock, QWidget *parent = nullptr);
    ~FORFA() override;

    QTabWidget *SST_Onglet;
    // List tab
    grid::GridView *DBG_Liste;
    QList<QToolButton *> Cmd_ToolBar; // 0 select, 1 search, 2 sort, 3 print, 4 export
    // Record tab
    QLineEdit *CTX_OFA_NumOF, *CTX_OFA_Date, *CTX_OFA_CodArt, *CTX_LIBART, *CTX_OFA_VarGam, *CTX_OFA_VARNOM,
        *CTX_OFA_IMPUT, *CTX_OFA_Qte, *CTX_Unite, *CTX_OFA_DatDispoMat, *CTX_OFA_DebPrev, *CTX_OFA_FinPrev,
        *CTX_OFA_SEC_DESTIN, *CTX_OFA_QteReel, *CTX_OFA_Cloture, *CTX_OFA_EtatCloture;
    QPushButton *Cmd_Cal_DateOF, *Cmd_Cal_DebFab, *Cmd_Cal_FinFab, *Cmd_Lst_Codart;
    QCheckBox *CHK_OFA_Edite, *CHK_OFA_PREDSTK;
    QLabel *CTL_EtatCloture, *CTL_Site;
    QComboBox *DBC_SITE;
    QFrame *FRM_MAT;
    grid::GridView *DBG_MATS;
    QList<QToolButton *> Cmd_Op_Mat; // 0 select, 1 search, 2 sort, 3 restore
    QPushButton *Cmd_AjoutComp, *Cmd_RAZReleve, *Cmd_Destocker, *Cmd_OKDestock, *Cmd_AnnuleDestock;
    QLabel *CTL_LibartComp;
    // Panels
    stock::ListeArticles *FRM1_ListeArti;
    QFrame *Frm_Instr;
    QLabel *CTL_LIBUSER1, *CTL_LIBUSER2, *CTL_LIBUSER3;
    QLineEdit *CTX_OFA_USER1, *CTX_OFA_USER2, *CTX_OFA_USER3;
    QPlainTextEdit *CTX_OFA_Instr;
    QPushButton *Cmd_FermerInstr;
    // Button bar
    QPushButton *Cmd_ADD, *CMD_REFRESH, *Cmd_Update, *Cmd_Annul, *Cmd_SaiInstr, *Cmd_Quitter;
    QWidget *Pic_boutons_2;
    QLabel *Lbl_Instr;
    // Deletion of the order and labour detail
    QPushButton *Cmd_Delete, *Cmd_DetMDO, *CMD_FermerVisuMO;
    QFrame *FRM_VisuMO;
    grid::GridView *DBG_VisuMO;
    // Macro button, in its box; neither is ever shown.
    QWidget *Pic_Boutons_Macro;
    QToolButton *TLB_MACRO;

    // Window variables
    bool OF_En_Creation = false;
    short Niveau_Droits = 2;
    QString Titre_Fenetre;
    QString Origine_ListeArti;
    double Qte_Reference = 0;  // the planned quantity the component quantities were last set for
    int Colonne_Mat = 0;       // the materials column chosen for the tools; 0 none
    double Qte_Theo_Avant = 0; // the planned quantity of the line edited, before the edit
    bool Doublon_Signale = false;
    bool Qte_Composant_Signalee = false; // the needed quantity refused as typed was told

    // Procedures of the window, also driven by the tests.
    void Affiche_Boutons(short tab);
    void Affiche_Indic_Instr();
    void Affiche_OF();
    void Ajouter();       // Cmd_ADD
    bool Enregistrer();   // Cmd_Update and F10 on the record tab; true when written
    void Annuler();       // Cmd_Annul
    void Actualiser();    // CMD_REFRESH
    void Quitter();       // Cmd_Quitter
    void Touche_F8();
    void Touche_F10();
    void Bascule_Agrandi(); // F12
    void Outil(short i);    // Cmd_ToolBar(i)
    // The materials grid
    void Ajoute_Composant();       // Cmd_AjoutComp
    void RAZ_Releve();             // Cmd_RAZReleve
    void Op_Mat(int i);            // Cmd_Op_Mat(i)
    void Recherche_Mat(int mode);  // 0 select, 1 search, 2 sort, 3 restore
    void Marque_Colonne_Mat(int colonne);
    // The issue preparation
    void Destocker();        // Cmd_Destocker
    void OK_Destock();       // Cmd_OKDestock
    void Annule_Destock();   // Cmd_AnnuleDestock
    bool modeDestockage() const { return m_destockage; }
    // Deletion of the order and labour detail
    void Supprimer();    // Cmd_Delete
    void Detail_MO();    // Cmd_DetMDO
    void Ferme_VisuMO(); // Esc in DBG_VisuMO, CMD_FermerVisuMO

    // The closing: the panel, the finished lots and the multiple closing
    QPushButton *CMD_Cloturer, *CMD_Cloture_Mult;
    QFrame *FRM_Clot;
    QLineEdit *CTX_DateCloture, *CTX_QteCloture;
    QLabel *CTL_UniteCloture;
    QRadioButton *BXO_TypeCloture[2]; // 0 "Totale", 1 "Partielle"
    QPushButton *Cmd_Cal_DatClot, *CMD_OKCloture, *Cmd_AnnulCloture;
    QTabWidget *SST_Composants; // the component tab and the lots tab
    QFrame *FRM_LOTS;
    grid::GridView *DBG_FINIS;
    QFrame *FRM_Cloture_Mult;
    grid::GridView *DBG_OF_NonClot;
    QPushButton *CMD_Cloture_Mult_OK, *CMD_Cloture_Mult_Annul;
    void Cloturer();           // CMD_Cloturer
    void Init_Cloture();       // the proposal, when the quantity is left with a number
    void Choix_Type(int index); // BXO_TypeCloture
    void OK_Cloture();         // CMD_OKCloture
    void Annule_Cloture();     // Cmd_AnnulCloture
    bool modeCloture() const { return m_cloture; }
    void Cloture_Mult();       // CMD_Cloture_Mult
    void Cloture_Mult_OK();    // CMD_Cloture_Mult_OK
    void Cloture_Mult_Annul(); // CMD_Cloture_Mult_Annul
    // Double click or Enter on a row of the list: that order in the record tab.
    void Ouvre_Fiche(int row);
    // The order sheet print
    QList<QPushButton *> Cmd_Imprimer; // 0 preview, 1 default printer, 2 printer dialog
    void Imprimer(short i) override; // Cmd_Imprimer(i)
    // The record of its prints, which the report window empties once it closes.
    const tools::Bloc_Edition &edition() const { return m_edition; }
    // The closing panel's produced-quantity field while that panel is shown, else null: a
    // print then sends the user there and prints nothing. Set by the closing panel.
    std::function<QWidget *()> Saisie_Cloture_Ouverte;
    // The number of the list's current order; empty when the list holds none.
    QString numeroCourant() const;
    // The order in the record tab, as its fields hold it now.
    FicheOF ficheSaisie() const;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void construire();
    QWidget *construireListe();
    QWidget *construireFiche();
    QWidget *construireInstructions(QWidget *parent);
    QWidget *construireBarre();
    QWidget *construireImpression(QWidget *parent); // the order sheet print's buttons
    bool impressionPermise() const;                 // ... whether the order shown may print
    void etatImpression();                          // ... shown and enabled accordingly
    tools::Bloc_Edition m_edition;                  // ... and its record
    void chargeParametres();
    // Whether an entry waits to be saved or cancelled (and the order being created, when
    // that counts too): then a beep, the focus on "Annuler" and the message; true: refused.
    bool saisieEnAttente(bool creationComprise = false);
    void appliquerDroits();
    void connecter();
    void connecterListe();
    void connecterFiche();
    bool filtreListe(QObject *objet, QEvent *event);
    void suppressionListe(); // Cmd_Delete for the list's current order, on the list tab
    bool filtreFiche(QObject *objet, QEvent *event);
    QWidget *construireMatieres(QWidget *parent);
    void connecterMatieres();
    void celluleQuittee(int col, int row, int newCol, int newRow, bool *cancel);
    bool composantQuitte(int row);
    bool doublonQuitte(int row);
    void celluleChangee(int col, int row);
    void ouvreListeComposants(int row);
    void composantChoisi(const QString &code);
    void verrouilleMatieres(bool prevueModifiable);
    void noteTravailLignes();
    void rendTravailLignes();
    bool enregistreLignes();
    bool quantiteQuittee(); // false when the quantity typed is refused
    QList<Ligne_Grille_Matiere> lignesGrille() const;
    QList<Ligne_Matiere> lignesMatiere() const;
    Ordre_Affiche ordreAffiche() const;
    void couleursCadreMatieres(const QColor &fond, const QColor &texte);
    // The closing
    QWidget *construireCloture(QWidget *parent);
    QWidget *construireComposantsLots(QWidget *parent);
    // Commits the editor of a grid of the components' tabs; false when a value refused as
    // typed waits in it, its tab brought forward with the focus.
    bool composantsValides(grid::GridView *g);
    QWidget *construireClotureMultiple(QWidget *parent);
    QList<QPushButton *> construireBoutonsCloture(QWidget *barre);
    void connecterCloture();
    void connecterLots();
    void connecterClotureMultiple();
    bool filtreCloture(QObject *objet, QEvent *event);
    bool filtreLots(QObject *objet, QEvent *event);
    void afficheCloture(bool ordrePresent);
    void chargeLots(const QString &numOF);
    void montreLots(const QList<Lot_Fini> &lots, bool colonneReprise);
    QList<Lot_Fini> lotsGrille() const;
    void lotQuitte(int col, int row, int newCol, bool *cancel);
    void montreReleves(const QList<Proposition_Ligne> &lignes, bool theoriques);
    void ouvrePanneau();
    void fermePanneau();
    bool dateClotureQuittee();
    void qteClotureQuittee();
    double valeurChamp(const QLineEdit *champ) const;

    // Deletion of the order and labour detail
    QWidget *construireVisuMO(QWidget *page);
    void connecterSuppression();
    void montreApresSuppression(int rang);
    void montreRefus(const QString &numero);

    void changeOnglet(int index);
    void montreFiche(const FicheOF &fiche);
    void verrouilleArticle(bool verrou);
    void lieMatieres(const QString &numOF);
    void appliqueControles(const Controles_OF &controles);
    bool dateQuittee(QLineEdit *champ);
    void articleQuitte();
    void focusRefus(ChampRefuse champ);
    bool creationComplete(const FicheOF &fiche); // false, with a message and the focus, when refused
    void afficheOF(const QString &numOF);
    void repositionne(const QString &numOF);
    bool listeVide() const;
    QString legende(bool creation) const;
    // What the order procedures work on.
    Bases_OF bases() const;

    const Stock_OF m_stock;
    // The captions of the user fields (TPAR_LibUser1 to 3), read at each opening.
    QString m_libellesUser[3];
    QHash<QString, QWidget *> m_champs; // the record tab's control of each field of TOFA
    FicheOF m_fiche;                    // the order shown, as read
    forms::ChampArticle *m_champArticle = nullptr;
    short m_onglet = onglet::Liste;
    bool m_changeOnglet = false; // the tab strip is being set back by the tab check
    bool m_prevueModifiable = false; // the order shown lets its planned quantities change
    bool m_destockage = false;       // the issue preparation mode is on
    QList<QPushButton *> m_eteintsDestockage; // the buttons the issue mode disabled
    // The working columns of each stored line seen since the issue preparation or the
    // closing panel opened, kept by the tools that read the lines again.
    struct Travail_Ligne {
        QVariant theorique, releve;
        bool verrouillee = true;
    };
    QHash<qint64, Travail_Ligne> m_travailLignes;
    // The closing
    bool m_cloture = false;                 // the closing panel is open
    QList<QPushButton *> m_eteintsCloture;  // the buttons the closing panel disabled
    QList<qint64> m_idsLots;                // the stored row of each lot shown; 0 for a new one
};

// Registers the order window under its menu entry M_LANC_ORFA, on the run's stock.
void Enregistrer_Fenetres_OF(const Stock_OF &stock);

} // namespace orders
