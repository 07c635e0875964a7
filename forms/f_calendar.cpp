/*
 * Shows a modal month calendar near a field and writes the chosen day into it, in the way a grid
 * cell, a date edit, a text box or another control needs. F4 in a text box, a picker button and F4
 * in a grid lead to Ouvre_Calendrier, unless the button was given its own function. A flag shared
 * by the program tells the fields' leaving checks that the picker is open: it goes up before the
 * focus moves and comes down as the dialog ends. A grid spreads this over two events, the key
 * press raising the flag and the key release opening the dialog.
 */
#include "forms/f_calendar.h"

#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "shell/twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

namespace forms {

namespace {

// Shared by the picker and the date fields of every window, whose checks on leaving run
// while it is open.
bool calendrierOuvert = false;

// Climbs from the widget through its parents, because the focus may be on an editor inside the
// grid. The result is null for a null widget or one outside a grid.
grid::GridView *gridOf(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (auto *g = qobject_cast<grid::GridView *>(w))
            return g;
    return nullptr;
}

// F4 handler of a text box.
class FiltreToucheDate : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F4) {
            // No target is passed: the picker takes the widget that has the focus, which is the
            // box that received the key.
            Ouvre_Calendrier();
            return true;
        }
        return QObject::eventFilter(object, event);
    }
};

// Whether a date box takes a date from the picker: shown, enabled and not locked.
bool Prend_Une_Date(const QLineEdit *champ)
{
    return champ->isVisibleTo(champ->window()) && champ->isEnabled() && !champ->isReadOnly();
}

// The picker's button follows its date box.
class SuitChamp : public QObject {
public:
    // The filter reports only later changes, so the constructor copies the box's present state
    // first. The object belongs to the button and goes with it.
    SuitChamp(QAbstractButton *bouton, QLineEdit *champ) : QObject(bouton), m_bouton(bouton), m_champ(champ)
    {
        champ->installEventFilter(this);
        // A box not shown yet also counts as hidden, so the button is hidden only when the box was
        // hidden by an explicit call.
        if (champ->testAttribute(Qt::WA_WState_ExplicitShowHide) && champ->isHidden())
            bouton->hide();
        suitAcces();
    }

    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (objet == m_champ) {
            switch (event->type()) {
            // These two events concern the box's own visibility within its parent, so hiding the
            // whole window does not hide the button separately.
            case QEvent::HideToParent:
                m_bouton->hide();
                break;
            case QEvent::ShowToParent:
                m_bouton->show();
                break;
            case QEvent::EnabledChange:
            case QEvent::ReadOnlyChange:
                suitAcces();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(objet, event);
    }

private:
    void suitAcces() { m_bouton->setEnabled(m_champ->isEnabled() && !m_champ->isReadOnly()); }

    QAbstractButton *m_bouton;
    QLineEdit *m_champ;
};

} // namespace

QPoint Place_Calendrier(bool grille, const QRect &target, const QSize &window, const QSize &picker, const QSize &screen)
{
    if (grille)
        return {(window.width() - picker.width()) / 2, (window.height() - picker.height()) / 2};
    // The picker goes to the right of the field, tops aligned, and flips where it would pass the
    // screen's edge. On a 1920 by 1080 screen, a field at 1800,900 sized 100 by 20 with a 270 by
    // 240 picker first gives left 1900 and top 900. Both overflow, so top becomes 900 + 20 - 240 =
    // 680, aligning the bottoms, and left becomes 1900 - 270 - 100 = 1530, ending where the field
    // starts.
    int left = target.left() + target.width();
    int top = target.top();
    if (picker.height() + top > screen.height())
        top = top + target.height() - picker.height();
    if (picker.width() + left > screen.width())
        left = left - picker.width() - target.width();
    return {left, top};
}

F_CALENDAR::F_CALENDAR(QWidget *parent, QWidget *cible) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_CALENDAR"));
    setModal(true);
    // The focus is read now, before the dialog is shown and takes it.
    m_target = cible ? cible : QApplication::focusWidget();
    m_grid = gridOf(m_target);
    // Inside a grid the grid itself becomes the target, as pick writes through its active cell and
    // not through the editor.
    if (m_grid)
        m_target = m_grid;

    // A fixed frame of the window-text colour around the month calendar.
    const int frame = qMax(1, shell::Twips_Vers_Pixels(30));
    QPalette pal = palette();
    // The frame is the dialog's own background showing around the calendar. CAL is given the
    // application's palette further down, since it would otherwise inherit this colour.
    pal.setColor(QPalette::Window, pal.color(QPalette::WindowText));
    setPalette(pal);
    setAutoFillBackground(true);
    CAL = new QCalendarWidget(this);
    CAL->setObjectName(QStringLiteral("CAL"));
    // The window's size, or more when the calendar needs it to show its day names
    // ("sam.") and dates whole in the program's language and font.
    setFixedSize(QSize(shell::Twips_Vers_Pixels(4035), shell::Twips_Vers_Pixels(3555))
                     .expandedTo(CAL->minimumSizeHint() + QSize(2 * frame, 2 * frame)));
    CAL->setGeometry(frame, frame, width() - 2 * frame, height() - 2 * frame);
    CAL->setAutoFillBackground(true);
    CAL->setPalette(QApplication::palette());
    CAL->installEventFilter(this);
    connect(CAL, &QCalendarWidget::clicked, this, &F_CALENDAR::pick);
    connect(CAL, &QCalendarWidget::activated, this, &F_CALENDAR::pick);

    QWidget *window = m_target ? m_target->window() : QApplication::activeWindow();
    const QSize screen = (window && window->screen() ? window->screen() : QGuiApplication::primaryScreen())->size();
    // The rectangle stays empty for a grid, where placement ignores it, and when there is no
    // target, where the picker lands at the screen's origin.
    QRect rect;
    if (m_target && window && !m_grid)
        rect = QRect(window->geometry().topLeft() + m_target->mapTo(window, QPoint(0, 0)), m_target->size());
    move(Place_Calendrier(bool(m_grid), rect, window ? window->size() : screen, size(), screen));
}

void F_CALENDAR::showEvent(QShowEvent *event)
{
    CAL->setSelectedDate(QDate::currentDate()); // whatever the field holds
    CAL->setFocus();
    QDialog::showEvent(event);
}

bool F_CALENDAR::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pick(CAL->selectedDate());
            return true;
        }
    }
    return QDialog::eventFilter(object, event);
}

void F_CALENDAR::pick(const QDate &date)
{
    if (m_grid) {
        const int row = m_grid->activeRow(), col = m_grid->activeCol();
        // When either position is 0 or less nothing is written, but the picker still closes.
        if (row > 0 && col > 0) {
            m_grid->setEditMode(false);
            const QString text = date.toString(QStringLiteral("dd/MM/yyyy"));
            if (!m_grid->grid()->editText(col, row, text)) // as typed when the cell takes it
                m_grid->setText(col, row, text);
        }
    } else if (auto *dateEdit = qobject_cast<QDateEdit *>(m_target.data())) {
        dateEdit->setDate(date);
    } else if (auto *line = qobject_cast<QLineEdit *>(m_target.data())) {
        if (!line->isReadOnly()) // a locked box keeps its date
            line->setText(QLocale().toString(date, QLocale::ShortFormat));
    } else if (m_target) {
        m_target->setProperty("text", QLocale().toString(date, QLocale::ShortFormat));
    }
    accept();
}

bool Calendrier_Est_Ouvert()
{
    return calendrierOuvert;
}

void Marque_Calendrier_Ouvert(bool ouvert)
{
    calendrierOuvert = ouvert;
}

void F_CALENDAR::done(int result)
{
    // Picking and cancelling both come through here. The flag drops before the dialog closes, so
    // checks that run as the focus returns treat the picker as closed.
    Marque_Calendrier_Ouvert(false);
    QDialog::done(result);
}

void Ouvre_Calendrier(QWidget *cible)
{
    // Raised before the dialog exists: opening it takes the focus from the field, whose leaving
    // check would otherwise complain about a half-typed date.
    Marque_Calendrier_Ouvert(true);
    F_CALENDAR picker(QApplication::activeWindow(), cible);
    picker.exec();
    // Covers a dialog that ends by being hidden, which does not go through done.
    Marque_Calendrier_Ouvert(false);
}

void Bouton_Calendrier(QAbstractButton *bouton, QLineEdit *champ, const std::function<void()> &ouvrir)
{
    new SuitChamp(bouton, champ);
    // A mouse control, as F4 is the keyboard's: Tab goes from field to field.
    bouton->setFocusPolicy(Qt::NoFocus);
    QObject::connect(bouton, &QAbstractButton::clicked, champ, [champ, ouvrir] {
        if (!Prend_Une_Date(champ))
            return;
        // The button never takes the focus, so it is moved by hand. The field being left may claim
        // it back, hence the test before ouvrir.
        champ->setFocus();
        if (!ouvrir)
            Ouvre_Calendrier(champ);
        else if (QApplication::focusWidget() == champ) // what ouvrir sends reaches the box alone
            ouvrir();
    });
}

void Calendrier_F4(QLineEdit *champ)
{
    champ->installEventFilter(new FiltreToucheDate(champ));
}

void Calendrier_F4(grid::GridView *grille)
{
    QObject::connect(grille, &grid::GridView::keyDown, grille, [grille](int *keyCode, Qt::KeyboardModifiers) {
        const int col = grille->activeCol();
        // Other keys and columns of another type leave the key code and the flag untouched, so the
        // release that follows opens nothing.
        if (*keyCode != keys::F4 || col < 1 || grille->grid()->column(col).type != grid::CellType::Date)
            return;
        grille->setEditMode(false);
        Marque_Calendrier_Ouvert(true);
        *keyCode = 0;
    });
    QObject::connect(grille, &grid::GridView::keyUp, grille, [](int keyCode, Qt::KeyboardModifiers) {
        // The flag raised by the key press is what tells this release that F4 went down on a date
        // column.
        if (keyCode == keys::F4 && Calendrier_Est_Ouvert())
            Ouvre_Calendrier();
    });
}

} // namespace forms
