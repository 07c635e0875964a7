#pragma once
// FGAMM, "Gestion des processus opératoires (Gammes)": the routing editor. A header with
// the article and routing index, the entry grid of the operations, the pick lists of
// articles, sections and subcontractors, the insertion frame, and the bars of buttons:
// save (F10), cancel, blanking, work sheet, insertion, renumbering, labour cost price.
// The business rules live in gamme.h, prixrevient.h, renumerotation.h and
// feuilletravail.h; this window moves data between them and its controls. Its code is
// split by concern: fgamm.cpp (controls, load, keys, size), fgamm_entete.cpp
// (header and article fields), fgamm_sauvegarde.cpp (grid read and written, load, save,
// cancel, blanking, quit), fgamm_grille.cpp (grid rules and pick lists), fgamm_outils.cpp
// (the bars' tools).

#include "forms/fenetre.h"
#include "stock/contexte.h"
#include "techdata/feuilletravail.h"
#include "techdata/gamme.h"

#include <QPoint>

class QFrame;
class QLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace forms {
class ChampArticle;
class ListeChoix;
}

namespace grid {
class GridModel;
class GridView;
}

namespace techdata {

// Columns of a routing grid, the same in the routing editor and the routing analysis.
namespace col {
constexpr int NumOpe = 1, CodSec = 2, LibOpe = 3, TmpPrep = 4, TmpPie = 5, Note = 6, DureeCycle = 7,
              JoursCycle = 8, CodFourn = 9, CodArt = 10, VarGam = 11;
}

// The operations of a routing grid as the save writes them: empty rows left out.
Gamme Gamme_Grille(const grid::GridModel &grille);

// The save of a routing grid: a last row without operation number (the row offered for
// entry) leaves the grid, the others are checked and written as the routing of the
// article and index (Enregistre_Gamme), and once written the grid holds no unsaved
// change. Returns whether the routing was written.
bool Enregistre_Grille(const BasesGamme &bases, grid::GridModel &grille, const QString &article,
                       const QString &indice, LectureGamme *lecture = nullptr);

class ListeArticles;
class ListeFournisseurs;
class ListeSections;

class FGAMM : public forms::Fenetre<QWidget> {
    Q_OBJECT

public:
    // On the data bases given and the run's stock, opened first when it is not yet. Throws
    // db::Error when the rights cannot be read.
    FGAMM(const shell::VueEtat &etat, const BasesGamme &bases, const stock::Contexte &stock,
          QWidget *parent = nullptr);
    ~FGAMM() override;

    // Header
    QLineEdit *CTX_CODART_PERE;
    QPushButton *Cmd_Lst_Codart;
    QLineEdit *CTX_LIBART;
    QLineEdit *CTX_TGAM_VarGam;
    // Grid and pick lists
    grid::GridView *DBG_SaisieGam;
    ListeArticles *FRM1_ListeArti;
    ListeSections *FRM1_ListeSec;
    ListeFournisseurs *Frm_Fou;
    // Buttons and calculation bar
    QPushButton *Cmd_Inserer, *Cmd_Delete, *Cmd_Update, *Cmd_Annul, *Cmd_Imprimer, *Cmd_Quitter;
    QLineEdit *CTX_Pas;
    QPushButton *Cmd_Renumeroter;
    QPushButton *Cmd_Calcul_PDR;
    QLineEdit *CTX_VALMO;
    // Insertion frame
    QFrame *FRM_Inserer;
    QLineEdit *CTX_CodartINS, *CTX_LibartIns, *CTX_VarGamIns;
    QPushButton *Cmd_Lst_Gam, *Cmd_OKInserer, *Cmd_AnnulerInserer;
    // Macro button, in its box; neither is ever shown.
    QWidget *Pic_Boutons_Macro;
    QToolButton *TLB_MACRO;

    bool Section_Saisie = false;
    bool Fourn_Signale = false;

    // Procedures of the window, also driven by the tests.
    void Affiche_Detail();
    bool Cherche_Article();
    bool Enregistrer();           // Cmd_Update and F10; true when the routing was written
    void Annuler();               // Cmd_Annul
    void Remise_A_Blanc();        // Cmd_Delete
    void Quitter();               // Cmd_Quitter
    bool Controle_NumOpe(int row);
    void Calcul_PDR_MO();         // Cmd_Calcul_PDR
    void Imprimer_Fiche();        // Cmd_Imprimer
    void Ouvre_Insertion();       // Cmd_Inserer
    void Inserer_Gamme();         // Cmd_OKInserer
    void Renumeroter();           // Cmd_Renumeroter
    void Bascule_Agrandi();       // F12: maximised or normal

    // The operations of the grid as the save writes them: empty rows left out.
    Gamme Gamme_Grille() const;
    // The work sheet of the routing in the grid, under its article's code and label as
    // stored. Throws db::Error.
    QList<LigneFeuille> Feuille_Travail() const;
    // The PDF file of the last work sheet printed without a printer.
    QString dernierPdf() const { return m_dernierPdf; }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void construire();
    QWidget *construireEntete();
    void construireGrille();
    QLayout *construireBarres();
    void construireInsertion();
    void appliquerDroits();
    void connecterEntete();
    void connecterGrille();
    void connecterListes();
    void connecterOutils();
    bool filtreEntete(QObject *objet, QEvent *event);
    bool entreeGrille(); // the grid gets the focus; true when it refuses it
    bool filtreInsertion(QObject *objet, QEvent *event);
    bool filtrePas(QObject *objet, QEvent *event);
    bool filtreListes(QObject *objet, QEvent *event);

    void remplirGrille(const Gamme &gamme);
    double valeur(int column, int row) const;
    void marqueur(int row);
    void changeCellule(int column, int row);
    void toucheGrille(int *keyCode, Qt::KeyboardModifiers shift);
    void quitteCellule(int column, int row, int newColumn, int newRow, bool *cancel);
    void saisieRefusee(int column, int row);
    void supprimeLignes(Qt::KeyboardModifiers shift);
    void insereLigne();
    void fermeInsertion();
    // Renumbering and printing work on the stored routing: an article must be shown and
    // every edit saved or cancelled first (else the focus goes where the user must act).
    bool gammeEnregistree();
    forms::ChampArticle *champArticle(QLineEdit *code, QPushButton *bouton, QLineEdit *libelle);
    void ouvreListeSections();
    // The section or subcontractor list showing over the grid, if any.
    forms::ListeChoix *listeGrille() const;
    // A grid list closed without a pick: the cursor back in its cell, with an editor of its own.
    void retourListe(int colonne);
    BasesGamme m_bases;
    const stock::Contexte &m_contexteStock; // handed on to the composition window
    forms::ChampArticle *m_champArticle = nullptr; // the header's; the insertion has one too
    QString m_articleCharge; // the routing in the grid belongs to this article and index
    QString m_indiceCharge;
    LectureGamme m_lecture;  // ... whose stored rows the save writes over
    QString m_sectionCourante; // the section last found or picked
    // A cell whose entry was just refused with a message (an operation number already
    // used): it keeps the cursor once, for the user to correct it.
    QPoint m_celluleRefusee;
    QString m_dernierPdf;
    QWidget *m_page;       // holds the controls; resizing the window never lays it out again
    QSize m_tailleNormale; // the window's fixed size when it is not maximised
};

// Registers the routing editor under its menu entry M_GAMME, on the run's stock.
void Enregistrer_Fenetres_Gamme(const stock::Contexte &stock);

} // namespace techdata
