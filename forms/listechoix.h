#pragma once
// A pick list: a locked grid in a frame shown over the window's other controls, read
// from a query sorted by code. Double click or Enter picks the active row; Escape or the
// close button hides the list; a letter or a digit jumps to the first code at or after
// it.

#include "platform/database.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>

class QLabel;
class QPushButton;

namespace grid {
class GridView;
}

namespace forms {

// The row (from 1) of the first code at or after the text, letter case aside, in a list
// sorted by code; the last row when none is; 0 for an empty list.
int Ligne_Saut(const QStringList &codes, const QString &debut);

// The character that a key code jumps to: a letter A-Z or a digit, else none.
QChar Caractere_Saut(int keyCode, bool lettresSeules);

struct ColonneListe {
    QString champ;
    QString titre;
    double largeur = 10;
    bool cachee = false;
    int decimales = -1; // a quantity, right-aligned with that many decimals; -1: a text
};

class ListeChoix : public QFrame {
    Q_OBJECT

public:
    grid::GridView *grille() const { return m_grille; }
    QPushButton *boutonFermer() const { return m_fermer; }

    // Brought to the front, shown and given the focus, never smaller than its columns and
    // a dozen rows need. With a field given, it opens just under that field (above it when
    // there is no room below), always inside the window.
    void ouvrir(QWidget *pres = nullptr);
    // Moves the active row to the first code at or after the text (the last row past it).
    void positionner(const QString &debut);
    // The code and label of the active row; empty without one.
    QString codeCourant() const;
    QString libelleCourant() const;
    // Reads the list again from its source.
    void relire();
    // Hides the list and hands the keys back, as Escape in it does.
    void fermer();
    // The field that last opened the list, or would: the one its pick goes back to, when
    // several fields share the list. None before the first.
    QWidget *appelant() const { return m_appelant; }
    void setAppelant(QWidget *champ) { m_appelant = champ; }
    // A row of controls under the list (the filter buttons of an article list); the list
    // opens tall enough for it.
    void ajouterSousListe(QWidget *rangee);

signals:
    void choisi(const QString &code, const QString &libelle);
    // The active row moved to another row, by the user or by positionner().
    void deplace(const QString &code, const QString &libelle);
    void ferme(); // by Escape or the close button

protected:
    ListeChoix(const QString &nom, const QString &titre, QWidget *parent);
    // Declares the columns and binds the grid; the code is column 1, the label column 2.
    void lier(const db::Database &base, const QString &sql, const QList<ColonneListe> &colonnes);
    bool m_lettresSeules = false;

private:
    void touche(int *keyCode);
    void choisir();
    QSize tailleUtile() const;
    void placer(QWidget *pres);

    grid::GridView *m_grille;
    QPushButton *m_fermer;
    QLabel *m_titre;
    QWidget *m_sousListe = nullptr;
    db::Database m_base;
    QString m_sql;
    QPointer<QWidget> m_appelant;
};

} // namespace forms
