/*
 * Replaces the French texts of a window by their translations, in place. Trad_Form sets the
 * character set, translates the caption, then hands each object found under the window to
 * translateControl, which picks by Qt class the texts to change and gives widgets other than menus
 * the configured font. Each text goes through TRAD, which returns it unchanged when it has no
 * translation, so a partly translated window keeps the rest in French.
 */
#include "shell/trad_form.h"

#include "platform/codepage.h"
#include "shell/traduction.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QWidget>

namespace shell {

namespace {

void giveFont(QWidget *w, const QString &police)
{
    if (police.isEmpty())
        return; // an empty font name is refused: the control keeps its font
    // Starts from the control's own font, so that size and weight stay and only the family
    // changes.
    QFont f = w->font();
    f.setFamily(police);
    w->setFont(f);
}

void translateToolTip(QWidget *w)
{
    if (!w->toolTip().isEmpty())
        w->setToolTip(TRAD(w->toolTip()));
}

void translateProperty(QObject *o, const char *name)
{
    const QVariant v = o->property(name);
    // A property the object does not have reads as invalid; skipping it avoids creating an empty
    // dynamic property.
    if (v.isValid() && !v.toString().isEmpty())
        o->setProperty(name, TRAD(v.toString()));
}

void translateButtonText(QAbstractButton *b)
{
    if (!b->text().isEmpty())
        b->setText(TRAD(b->text()));
}

void translateGrid(QTableView *grid, const QString &police)
{
    // Header items of a table widget carry their own font, so it is set here as well as on the
    // grid. Columns without a header item are skipped. Other views are reached through their
    // model, which gets the text only.
    if (auto *table = qobject_cast<QTableWidget *>(grid)) {
        for (int c = 0; c < table->columnCount(); ++c) {
            QTableWidgetItem *header = table->horizontalHeaderItem(c);
            if (!header)
                continue;
            if (!police.isEmpty()) {
                QFont f = header->font();
                f.setFamily(police);
                header->setFont(f);
            }
            header->setText(TRAD(header->text()));
        }
    } else if (QAbstractItemModel *model = grid->model()) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString value = model->headerData(c, Qt::Horizontal).toString();
            model->setHeaderData(c, Qt::Horizontal, TRAD(value)); // refused by read-only models
        }
    }
    translateToolTip(grid);
}

void translateControl(QObject *o, const QString &police)
{
    // Actions are not widgets, so they must be handled before the cast below, which would drop
    // them.
    if (auto *action = qobject_cast<QAction *>(o)) {
        if (!action->isSeparator() && action->text() != QStringLiteral("-"))
            action->setText(TRAD(action->text()));
        return;
    }
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || qobject_cast<QMenu *>(w) || qobject_cast<QMenuBar *>(w))
        return; // menus take no font; their entries are actions
    giveFont(w, police);

    // QCheckBox is itself a QAbstractButton and has to be tested first, or the next branch would
    // take it and also handle its tooltip and "CellTag".
    if (auto *check = qobject_cast<QCheckBox *>(w)) {
        translateButtonText(check);
        translateProperty(check, Propriete_Tag);
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        // command buttons, option buttons and picture buttons
        translateButtonText(button);
        translateToolTip(button);
        translateProperty(button, Propriete_Tag);
        if (!qobject_cast<QRadioButton *>(w))
            translateProperty(button, "CellTag");
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
        if (!label->text().isEmpty())
            label->setText(TRAD(label->text()));
        translateToolTip(label);
        translateProperty(label, Propriete_Tag);
    } else if (qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w)
               || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w)) {
        // Only the tooltip and the tag change: typed text and list entries are left as they are.
        translateToolTip(w);
        translateProperty(w, Propriete_Tag);
    } else if (auto *frame = qobject_cast<QGroupBox *>(w)) {
        if (!frame->title().isEmpty())
            frame->setTitle(TRAD(frame->title(), true)); // as stored, without the conversion
    } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (!tabs->tabText(i).isEmpty())
                tabs->setTabText(i, TRAD(tabs->tabText(i)));
        translateToolTip(tabs);
    } else if (auto *grid = qobject_cast<QTableView *>(w)) {
        translateGrid(grid, police);
    }
}

} // namespace

void Trad_Form(QWidget *window)
{
    if (!Traduction_En_Vigueur() || !window)
        return;
    const QString police = Police_Traduction();
    // Set before the first TRAD: a translation is kept with the character set it was converted
    // under, and is converted again only when that set differs.
    Conv_Texte().setCharset(QStringLiteral("utf-8"));
    window->setWindowTitle(TRAD(window->windowTitle()));

    // One walk over the window's controls, menu entries included.
    const QList<QObject *> controls = window->findChildren<QObject *>();
    // The search is recursive but leaves out the window itself, and reaches an action only if the
    // window or one of its descendants owns it. No source text is kept, so a second pass would
    // look up texts already translated.
    for (QObject *o : controls)
        translateControl(o, police);
}

} // namespace shell
