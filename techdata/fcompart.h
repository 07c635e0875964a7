#pragma once
// FCOMPART, "Composition du code article": one entry field per segment of the family's
// code layout, each checked on Enter; OK hands the composed code back through the code
// hand-over (codecompose.h), closing in any other way leaves the family code there.

#include "forms/champarticle.h"
#include "forms/fenetre.h"
#include "platform/database.h"
#include "stock/contexte.h"
#include "techdata/codecompose.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace techdata {

class FCOMPART : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    // Loads the layout of the family waiting in the hand-over from the run's stock, opened
    // first when it is not yet.
    FCOMPART(const shell::VueEtat &etat, const stock::Contexte &stock, QWidget *parent = nullptr);

    static constexpr int Segments = 10;
    QLineEdit *CTX_CODFAM;
    QLineEdit *CTX_SUITE_CODE;
    QLineEdit *CTX_ARG[Segments];
    QLabel *CTL_ARG[Segments];
    QPushButton *Cmd_OK;
    QPushButton *Cmd_Annuler;
    QPushButton *Cmd_Fermer;

    // Loads the family waiting in the hand-over again (a second family typed meanwhile).
    void charger();
    // Rebuilds the suffix from the segment fields up to the first unused one.
    void Compose_Suite_Code();

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void entree(int i);
    const stock::Contexte &m_stock;
    int m_utilises = 0;
    QList<stock::Segment> m_segments;
    QStringList m_initial;
};

// Shows the composition window modeless for the family code just left in the hand-over:
// one window at a time, loaded again for a new family.
FCOMPART *Affiche_Composition(const shell::VueEtat &etat, const stock::Contexte &stock, QWidget *parent);

// Enter in an article field: when the text is a family code of the stock data base
// `baseStock`, leaves it in the hand-over and shows the composition window on the run's
// stock; false otherwise, and the field goes on with its own article look-up. Throws
// db::Error.
bool Compose_Si_Famille(const shell::VueEtat &etat, const stock::Contexte &stock, const db::Database &baseStock,
                        const QString &texte, QWidget *parent);

// What the article fields of the routing windows look up: the articles of the stock data
// base, and the family codes composed in the composition window shown over the window,
// built on the run's view and the run's stock that the window was handed.
forms::RechercheArticle Recherche_Article(const shell::VueEtat &etat, const stock::Contexte &stock,
                                          const db::Database &baseStock, QWidget *fenetre);

} // namespace techdata
