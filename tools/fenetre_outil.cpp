/*
 * Gives the small grid-tool windows their frame, close button and key and focus behaviour through
 * free functions that each window calls while it is being built. The behaviour comes from event
 * filters created as children of the control they watch, so they are deleted with it.
 */
#include "tools/fenetre_outil.h"

#include "platform/gridview.h"
#include "shell/envoi_touches.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

namespace tools {

namespace {

class FiltreEntree : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key, Key_Enter the one of the numeric pad.
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        shell::Envoi_Touches(QStringLiteral("{TAB}"));
        // Consumes the key; passed on, it could reach the dialog and press its default button.
        return true;
    }
};

void metGras(QWidget *bouton, bool gras)
{
    QFont police = bouton->font();
    police.setBold(gras);
    bouton->setFont(police);
}

class FiltreGras : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            metGras(static_cast<QWidget *>(objet), event->type() == QEvent::FocusOut);
        // The button must still receive its focus event.
        return false;
    }
};

} // namespace

void Prepare_Fenetre_Outil(QDialog *fenetre)
{
    // Replaces all the flags and hides a window already shown, so this call belongs before show().
    fenetre->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::MSWindowsFixedSizeDialogHint);
    fenetre->setModal(true);
}

QPushButton *Bouton_Fermer_Outil(QWidget *parent, const char *nom)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setIcon(parent->style()->standardIcon(QStyle::SP_DialogCloseButton));
    b->setToolTip(QStringLiteral("Fermer"));
    b->setAutoDefault(false);
    return b;
}

void Gras_Hors_Focus(QPushButton *bouton)
{
    // Sets the starting weight, as the filter acts on later focus changes alone.
    metGras(bouton, !bouton->hasFocus());
    bouton->installEventFilter(new FiltreGras(bouton));
}

void Entree_Tab(QWidget *controle)
{
    controle->installEventFilter(new FiltreEntree(controle));
}

} // namespace tools

namespace tools {

void Montre_Ligne(grid::GridView *liste, int col, qint64 ligne)
{
    // The rows are counted first so that the row number can be reached.
    if (!liste->grid()->counted())
        liste->grid()->countRows();
    if (liste->setActiveCell(col, int(ligne)))
        liste->scrollTo(liste->currentIndex());
}

} // namespace tools
