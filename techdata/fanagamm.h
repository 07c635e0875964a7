#pragma once
// FANAGAMM, the routing analysis window: an article's routing of index "00" on the left,
// read-only, and on the right the hours recorded on its closed orders of a period, per
// section, with the gap to the routing's time per piece. A row's detail button opens the
// movable frame FRM_DetailOF with that section's hours per order. The header's article
// field has the routing editor's article list and family-code composition.
//
// The routing grid takes no typing and no row is deleted or inserted in it; its one
// change is a section picked from the section list (F4 in the section column), which
// F10 saves with the routing editor's save. Until then the window refuses to quit.

#include "forms/fenetre.h"
#include "platform/database.h"
#include "stock/contexte.h"
#include "techdata/analysegamme.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {
class ChampArticle;
}

namespace grid {
class GridView;
}

namespace techdata {

class ListeArticles;
class ListeSections;

class FANAGAMM : public forms::Fenetre<QWidget> {
    Q_OBJECT

public:
    // On the data bases given and the run's stock.
    FANAGAMM(const shell::VueEtat &etat, const BasesGamme &bases, const stock::Contexte &stock,
             QWidget *parent = nullptr);
    ~FANAGAMM() override;

    QLineEdit *CTX_CODART_PERE;
    QPushButton *Cmd_Lst_Codart;
    QLineEdit *CTX_LIBART;
    QLineEdit *CTX_TGAM_VarGam; // hidden, "00"
    QLineEdit *CTX_DATE[2];
    QLineEdit *CTX_VALMO;
    QPushButton *Cmd_Quitter;
    QPushButton *Cmd_Imprimer;
    QPushButton *Cmd_Calcul_PDR;
    grid::GridView *DBG_SaisieGam;
    grid::GridView *DBG_TMPSOF;
    QGroupBox *FRM_DetailOF;
    grid::GridView *DBG_TMPSOF_SECTION;
    QLabel *CTL_TotQte;
    QLabel *CTL_TotNbrh;
    ListeArticles *FRM1_ListeArti; // writes back to CTX_CODART_PERE, its only caller here
    ListeSections *FRM1_ListeSec;   // F4 in the routing grid's section column

    // The header's article: its label when it exists, else a beep and the article list
    // opened at the first code at or after the text. True for an empty field too.
    bool Cherche_Article();

    // F10: the routing editor's save of the routing grid's rows under the header's
    // article and index "00", then both grids shown again. True when written.
    bool Enregistrer();
    // Cmd_Quitter: refused while a picked section is not saved.
    void Quitter();

    // Recomputes both grids for the article and period of the header. False when a period
    // field is not a date: that was told, the grids keep what they showed.
    bool Affiche_Detail();
    // Fills the detail frame with one section's hours per order.
    void Affiche_Detail_Sec(const QString &codSec);
    // The detail button of a row of the recorded-hours grid.
    void DBG_TMPSOF_ButtonClicked(int row);

    const AnalyseGamme &analyse() const { return m_analyse; }
    // The PDF file that the last work sheet went into, on a machine without a printer;
    // empty when it went to a printer or nothing was printed.
    QString dernierPdf() const { return m_dernierPdf; }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;

private:
    void construire();
    void charger();
    void articleQuitte();
    void toucheGrille(int *keyCode);
    void sectionChoisie(int row, const QString &code);
    void remplirGamme();
    void remplirReleves();
    std::optional<PeriodeAnalyse> lirePeriode(const QDate &debutParDefaut, bool arreterSurErreur);
    void calculPDR();
    void imprimer();
    db::Database m_plan;
    db::Database m_stock;
    db::Database m_achat; // not open when purchasing is not configured
    const stock::Contexte &m_contexteStock; // handed on to the composition window
    forms::ChampArticle *m_champArticle = nullptr;
    AnalyseGamme m_analyse;
    QString m_article;         // article and period of m_analyse
    PeriodeAnalyse m_periode;
    bool m_dateModifiee[2] = {false, false};
    bool m_cadrePlace = false;
    QString m_dernierPdf;
};

// Registers the window under its menu entry M_ANAGAMMES, which it makes available, on the
// run's stock.
void Enregistrer_Analyse_Gammes(const stock::Contexte &stock);

} // namespace techdata
