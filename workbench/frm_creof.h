#pragma once
// Frm_CREOF, "Préparation et création des OF": the launch's progress, four read-only
// lines and "OK". Modal while the launch runs: no other command, nor a second launch,
// can start meanwhile. Each text the launch tells is painted at once on its line, also
// from inside a unit of work: the frame paints without letting the event loop run; it
// lets it run between the lines, where no unit of work is open, so that the windows
// repaint and the program answers the window system. At the end it keeps the results
// until "OK" hides it.

#include "platform/progressreport.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace workbench {

class Frm_CREOF : public QDialog, public ui::ProgressReport {
    Q_OBJECT

public:
    explicit Frm_CREOF(QWidget *parent);

    QLineEdit *CTX_CREOF1, *CTX_CREOF2, *CTX_CREOF3, *CTX_CreOF4;
    QPushButton *Cmd_creOF;

    // Shown and drawn, "OK" disabled, lines 2 to 4 emptied, line 1 giving the routing check.
    void Debut();
    // The text of line 1 to 4, painted at once.
    void tell(int ligne, const QString &texte, qint64 total = 0) override;
    // Between two lines: the pending events run, the user's clicks and keys refused by the
    // launch's shield.
    void advance(qint64 faites) override;
    // The launch is over: "OK" enabled and given the focus.
    void Fin();
    // The launch stopped before writing anything: hidden at once.
    void Abandon();
    bool enCours() const { return m_enCours; }

public slots:
    // Escape and the close box do nothing while the launch runs.
    void reject() override;

private:
    // Widens the frame so that the line shows its whole text, within the screen; whether
    // it did.
    bool elargir(QLineEdit *ligne);

    bool m_enCours = false;
};

} // namespace workbench
