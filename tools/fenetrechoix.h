#pragma once
// The template choosers: a one-column list of the variants of a prefix found in a folder, a
// name box that follows the active row, confirmation by the OK button, Enter or a double
// click, cancellation by the Cancel button or Escape. The chooser's result is the text of
// its name box when it returns. What differs from one chooser to the other is its
// description.

#include "forms/fenetre.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace grid {
class GridView;
}

namespace tools {

struct DescriptionChoix {
    QString fenetre;      // FCHXRPT, FCHXMODL
    QString legende;      // the caption before its translation
    int hauteurListe = 0; // pixels
    QString champNom;     // the name box, the chooser's result: CTX_NOMRPT ...
    QString champPrefixe; // the prefix box, written by the caller: CTX_PREFRPT ...
    // The files of the prefix in the folder, in the search's order.
    QStringList (*fichiers)(const QString &dossier, const QString &prefixe) = nullptr;
    // The row of the file named after the prefix alone, and which variants stand for it.
    QString standard;
    bool (*estStandard)(const QString &variante) = nullptr;
    // The name that a row gives: the folder when nomAvecDossier, the prefix, the variant
    // and the extension.
    bool nomAvecDossier = false;
    QString extension;
    // The name box starts with the first file as found, else with the first row's name.
    bool nomInitialFichier = false;
    // Done each time the chooser is shown, once the list is filled.
    void (*activation)(QWidget *fenetre) = nullptr;
};

class FenetreChoix : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    grid::GridView *DBG_Liste = nullptr;
    QLineEdit *CTX_PATH = nullptr; // folder searched, handed in by the caller
    QPushButton *Cmd_Ok = nullptr;
    QPushButton *Cmd_Annule = nullptr;

    // Rows of the list, from 1, as shown.
    int nombreLignes() const;
    QString texteLigne(int row) const;

    void reject() override; // every way out without confirming empties the name box

protected:
    // Builds the chooser and runs its load: placed under the menu bar and translated.
    FenetreChoix(const DescriptionChoix &description, const shell::VueEtat &etat, QWidget *parent);

    void showEvent(QShowEvent *event) override;

    QLineEdit *m_nom = nullptr;     // the chooser's result
    QLineEdit *m_prefixe = nullptr; // handed in by the caller

private:
    // The list filled again, each time the window is shown.
    void activation();
    // The file name less the prefix and the last four characters (".rpt", ".dot").
    QString variante(const QString &file) const;
    QString texteFichier(const QString &file) const;
    QString nomLigne(const QString &text) const;
    QString prefixe() const;
    void confirme();

    DescriptionChoix m_desc;
};

} // namespace tools
