#pragma once
// The date picker F_CALENDAR: a small month calendar opened by F4 from a date field,
// placed beside that field (centred in the window for a grid), which writes the picked
// date into it: a text box gets the system's short date, the active cell of a grid the
// text dd/mm/yyyy. Escape closes it without change.

#include <QDialog>
#include <QPointer>
#include <QRect>

#include <functional>

class QAbstractButton;
class QCalendarWidget;
class QLineEdit;

namespace grid {
class GridView;
}

namespace forms {

// Whether the picker is shown (or announced by F4 in a grid): the date fields' checks on
// leaving stay silent then.
bool Calendrier_Est_Ouvert();
// Set by the picker's opening and F4 in a grid, cleared by its closing.
void Marque_Calendrier_Ouvert(bool ouvert);

// The picker's top-left corner on the screen. target: the field's rectangle, its
// top-left being the field's place in the window plus the window's place on the screen;
// for a grid target only window (the active window's size) counts.
QPoint Place_Calendrier(bool grille, const QRect &target, const QSize &window, const QSize &picker,
                        const QSize &screen);

class F_CALENDAR : public QDialog {
    Q_OBJECT

public:
    // Takes cible, or else the control with the focus in the active window, as its target
    // and places itself beside it.
    explicit F_CALENDAR(QWidget *parent = nullptr, QWidget *cible = nullptr);

    QWidget *target() const { return m_target; }
    QCalendarWidget *CAL = nullptr;

    // Writes the date into the target and closes (a click on a date, or Enter).
    void pick(const QDate &date);

    void done(int result) override; // every way of closing clears the open mark

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QPointer<QWidget> m_target;
    QPointer<grid::GridView> m_grid;
};

// Marks the picker open and shows it modal for cible, or the control with the focus.
void Ouvre_Calendrier(QWidget *cible = nullptr);

// The picker's button ("...") beside a date box: hidden, shown, enabled and disabled with
// its box, so that a right that hides or locks the box takes the button along. A click
// opens the picker for that box alone (ouvrir, once the box has the focus; the picker
// directly when none is given): a box hidden, disabled or locked gets no date, and the
// control that has the focus none either. Tab passes it by.
void Bouton_Calendrier(QAbstractButton *bouton, QLineEdit *champ, const std::function<void()> &ouvrir = {});

// F4 in the text box opens the picker (the key goes no further).
void Calendrier_F4(QLineEdit *champ);
// F4 in the date columns of the grid: the cell's editing is left and the flag set on key
// down, the picker opened on key up.
void Calendrier_F4(grid::GridView *grille);

} // namespace forms
