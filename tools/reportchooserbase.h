#pragma once
// What the two template choosers share: a one-column list of the variants of a prefix
// found in a folder, a name box that follows the active row, confirmation by the OK
// button, Enter or a double click, cancellation by the Cancel button or Escape. The
// chooser's result is the text of its name box when it returns.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace grid {
class GridView;
}

namespace tools {

class FenetreChoix : public QDialog {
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
    FenetreChoix(QWidget *parent, const QString &caption, int listHeight);

    // The files of the prefix in the folder, in the search's order.
    virtual QStringList fichiers() const = 0;
    // The text of a file's row, and the name that a row gives.
    virtual QString texteFichier(const QString &file) const = 0;
    virtual QString nomLigne(const QString &text) const = 0;
    // What the name box shows when the list is filled.
    virtual QString nomInitial(const QStringList &files) const = 0;
    // The list filled again, each time the window is shown.
    virtual void activation();

    // The load: placed under the menu bar and translated, once every control exists.
    void chargement();

    // The file name less the prefix and the last four characters (".rpt", ".dot").
    QString variante(const QString &file) const;
    QString prefixe() const;
    void confirme();

    void showEvent(QShowEvent *event) override;

    QLineEdit *m_nom = nullptr;     // the chooser's result
    QLineEdit *m_prefixe = nullptr; // handed in by the caller
};

} // namespace tools
