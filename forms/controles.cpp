/*
 * Builds named controls and gives text boxes their key handling. A builder hands its control to a
 * Qt parent, which deletes it, so callers keep plain pointers. The larger builders rest on the
 * smaller ones: Ligne_Ajout uses Champ_Date and Bouton, and Champ_Date uses Champ before adding
 * its Enter and F4 filters. Key filters are objects attached to the box they watch, so installing
 * one takes a single call and needs no cleanup.
 */
#include "forms/controles.h"

#include "shell/filtres.h"
#include "shell/envoi_touches.h"
#include "shell/traduction.h"
#include "forms/f_calendar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace forms {

namespace {

// One filter serves both kinds of box: m_nombre turns on the number check and m_entreeTab makes
// Enter send a Tab. As a child of the box, it is deleted with it.
class FiltreChamp : public QObject {
public:
    FiltreChamp(QLineEdit *champ, bool nombre, bool entreeTab)
        : QObject(champ), m_champ(champ), m_nombre(nombre), m_entreeTab(entreeTab)
    {
        champ->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        if (shell::Est_Entree(event)) {
            if (m_entreeTab)
                shell::Envoi_Touches(QStringLiteral("{TAB}"));
            // Enter stops here even when no Tab is sent, so it does not travel on to the window.
            return true;
        }
        const QString texte = static_cast<QKeyEvent *>(event)->text();
        // Editing keys (Delete, the Ctrl shortcuts of copy, cut and undo) are no typing.
        if (!m_nombre || texte.isEmpty() || !texte.at(0).isPrint())
            return false;
        const short tape = short(texte.at(0).unicode());
        short code = tape;
        // Filtre_Num rewrites code in place: 0 refuses the character, the same value accepts it,
        // and another value replaces it.
        shell::Filtre_Num(code, shell::entryBoxOf(*m_champ), 1);
        if (code != 0 && code != tape) // the other decimal separator: the box takes the system's
            m_champ->insert(QString(QChar(char16_t(code))));
        // Where the system's separator is a comma, a typed full stop comes back as a comma, which
        // is inserted above while the original key is swallowed. A 5 comes back unchanged and goes
        // on to the box, and a refused letter comes back as 0, so it is swallowed with nothing
        // inserted.
        return code != tape;
    }

private:
    QLineEdit *m_champ;
    bool m_nombre;
    bool m_entreeTab;
};

} // namespace

void Champ_Entree_Tab(QLineEdit *champ)
{
    new FiltreChamp(champ, false, true);
}

void Champ_Nombre(QLineEdit *champ, bool entreeTab)
{
    new FiltreChamp(champ, true, entreeTab);
}

QPushButton *Bouton(QWidget *parent, const QString &nom, const QString &texte, const QString &tag)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    b->setAutoDefault(false);
    if (!tag.isEmpty()) {
        b->setProperty(shell::Propriete_Tag, tag);
        b->setToolTip(tag);
    }
    return b;
}

QList<QPushButton *> Boutons_Imprimer(QWidget *parent, QBoxLayout *ligne, const std::function<void(short)> &imprimer)
{
    const QStringList textes = {QStringLiteral("Aperçu"), QStringLiteral("Imprimer"), QStringLiteral("Imprimer...")};
    const QStringList tags = {QStringLiteral("Aperçu"), QStringLiteral("Impression par défaut"),
                              QStringLiteral("Impression avec choix")};
    QList<QPushButton *> boutons;
    for (short i = 0; i < 3; ++i) {
        QPushButton *b = Bouton(parent, QStringLiteral("Cmd_Imprimer_%1").arg(i), textes.at(i), tags.at(i));
        // The function and the index are copied into the connection, so the caller's function
        // object may go away; the connection itself ends with parent.
        if (imprimer)
            QObject::connect(b, &QPushButton::clicked, parent, [imprimer, i] { imprimer(i); });
        ligne->addWidget(b);
        boutons << b;
    }
    return boutons;
}

QLineEdit *Champ(QWidget *parent, const QString &nom, int longueur, int largeur)
{
    auto *c = new QLineEdit(parent);
    c->setObjectName(nom);
    if (longueur > 0)
        c->setMaxLength(longueur);
    if (largeur > 0)
        c->setFixedWidth(largeur);
    return c;
}

QLabel *Etiquette(QWidget *parent, const QString &nom, const QString &texte)
{
    auto *e = new QLabel(texte, parent);
    e->setObjectName(nom);
    return e;
}

QGroupBox *Cadre(QWidget *parent, const QString &nom, const QString &legende)
{
    auto *g = new QGroupBox(legende, parent);
    g->setObjectName(nom);
    // Given the frame as its parent, the layout installs itself there, so a later Case_A_Cocher on
    // this frame finds it and adds its box.
    new QVBoxLayout(g);
    return g;
}

QCheckBox *Case_A_Cocher(QWidget *parent, const QString &nom, const QString &legende)
{
    auto *c = new QCheckBox(legende, parent);
    c->setObjectName(nom);
    c->setProperty(shell::Propriete_Tag, legende);
    // Without a layout the check box is still a child of the parent, but placing it is left to the
    // caller.
    if (parent->layout())
        parent->layout()->addWidget(c);
    return c;
}

QLineEdit *Champ_Date(QWidget *parent, const QString &nom, const QString &tag)
{
    QLineEdit *e = Champ(parent, nom);
    e->setProperty(shell::Propriete_Tag, tag);
    // A whole date stays readable however tight the window's layout is.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12);
    Champ_Entree_Tab(e);
    // Qt runs the filter installed last first: the F4 filter sees a key before the Enter filter
    // and lets everything but F4 through to it.
    forms::Calendrier_F4(e);
    return e;
}

// The Controle arguments are passed by value, but their cible is a reference, so the assignments
// below fill the caller's own pointers.
QGroupBox *Ligne_Ajout(QWidget *parent, const QString &titre, const QString &libelle, Controle<QLineEdit> date,
                       Controle<QPushButton> calendrier, Controle<QPushButton> ajouter)
{
    auto *cadre = new QGroupBox(titre, parent);
    auto *ligne = new QHBoxLayout(cadre);
    date.cible = Champ_Date(cadre, date.nom, date.tag);
    // No click is connected to this button or the next one; the caller does that, for instance
    // with Bouton_Calendrier.
    calendrier.cible = Bouton(cadre, calendrier.nom, QStringLiteral("..."));
    ajouter.cible = Bouton(cadre, ajouter.nom, QStringLiteral("Ajouter"), ajouter.tag);
    ligne->addWidget(new QLabel(libelle, cadre));
    ligne->addWidget(date.cible);
    ligne->addWidget(calendrier.cible);
    ligne->addWidget(ajouter.cible);
    return cadre;
}

bool Depart_Interne(QEvent *focusOut)
{
    // The cast is valid for a focus event alone, so callers must check the event type first.
    const Qt::FocusReason r = static_cast<QFocusEvent *>(focusOut)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

void Boutons_Macro(QWidget *parent, QWidget *&boite, QToolButton *&bouton)
{
    boite = new QWidget(parent);
    boite->setObjectName(QStringLiteral("Pic_Boutons_Macro"));
    bouton = new QToolButton(boite);
    bouton->setObjectName(QStringLiteral("TLB_MACRO"));
    // The button is hidden on its own as well as through its box: showing the box alone does not
    // reveal it.
    bouton->hide();
    boite->hide();
}

QComboBox *Liste_Colonnes(QWidget *parent, const QString &nom, const QStringList &titres, int largeurListe)
{
    auto *liste = new QComboBox(parent);
    liste->setObjectName(nom);
    liste->setEditable(true);
    // A text confirmed with Enter stays in the edit field and does not become a new row.
    liste->setInsertPolicy(QComboBox::NoInsert);
    auto *modele = new QStandardItemModel(0, int(titres.size()), liste);
    modele->setHorizontalHeaderLabels(titres);
    auto *vue = new QTreeView(liste);
    vue->setRootIsDecorated(false);
    vue->setItemsExpandable(false);
    vue->setAllColumnsShowFocus(true);
    vue->header()->setStretchLastSection(true);
    // The model goes in before the view, since the list hands its current model to the view it is
    // given.
    liste->setModel(modele);
    liste->setView(vue);
    vue->setMinimumWidth(largeurListe);
    return liste;
}

void Remplit_Liste_Colonnes(QComboBox *liste, const QList<QStringList> &lignes)
{
    // This cast holds only for a list whose model is a QStandardItemModel, as Liste_Colonnes makes
    // it.
    auto *modele = static_cast<QStandardItemModel *>(liste->model());
    // Removing the rows keeps the column titles, which clearing the whole model would drop.
    modele->removeRows(0, modele->rowCount());
    for (const QStringList &l : lignes) {
        QList<QStandardItem *> rangee;
        for (const QString &t : l)
            rangee << new QStandardItem(t);
        modele->appendRow(rangee);
    }
    // Qt selects the first row added to an empty list by itself, so the choice is undone after
    // filling; the edit text is then cleared separately, as it may hold something typed.
    liste->setCurrentIndex(-1);
    liste->clearEditText();
}

} // namespace forms
