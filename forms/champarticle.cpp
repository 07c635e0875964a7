/*
 * Ties a code box, its button and its label to a pick list that other fields may use as well. The
 * list keeps one calling box at a time, so a field claims it on getting the focus and before
 * opening it, and takes a pick or a closing only while its own box is the caller. Keys and focus
 * changes of the box arrive in eventFilter, which sends Enter to entree and from there to the
 * composition or to Cherche_Article. Changes add up in m_modifie, which decides whether leaving
 * the box is reported.
 */
#include "forms/champarticle.h"

#include "forms/controles.h"
#include "forms/listechoix.h"
#include "platform/dberror.h"
#include "platform/prompts.h"
#include "shell/filtres.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace forms {

ChampArticle::ChampArticle(QLineEdit *code, QPushButton *bouton, QLineEdit *libelle, ListeChoix *liste,
                           RechercheArticle recherche)
    : QObject(code), m_code(code), m_libelle(libelle), m_liste(liste), m_recherche(std::move(recherche))
{
    m_code->installEventFilter(this);
    m_liste->installEventFilter(this);
    // textEdited comes from the user's typing and not from setText, so the methods that fill the
    // box raise the flag themselves.
    connect(m_code, &QLineEdit::textEdited, this, [this] { m_modifie = true; });
    connect(bouton, &QPushButton::clicked, this, [this] {
        if (!m_code->isVisible() || m_code->isReadOnly())
            return;
        m_code->setFocus();
        ouvrirListe();
    });
    connect(m_liste, &ListeChoix::deplace, this, [this] { suivre(); });
    connect(m_liste, &ListeChoix::choisi, this, [this](const QString &c, const QString &l) {
        if (appelant())
            choisi(c, l);
    });
    connect(m_liste, &ListeChoix::ferme, this, [this] {
        if (appelant())
            m_code->setFocus();
    });
}

bool ChampArticle::appelant() const
{
    return m_liste->appelant() == m_code;
}

void ChampArticle::setPlacementListe(std::function<QRect()> placement)
{
    m_placement = std::move(placement);
}

void ChampArticle::suivreListe()
{
    m_suit = true;
}

void ChampArticle::ouvrirListe()
{
    m_liste->setAppelant(m_code);
    // The rectangle is asked for again at each opening, so it can follow a window that was
    // resized.
    if (m_placement) {
        m_liste->setGeometry(m_placement());
        m_liste->ouvrir();
    } else {
        m_liste->ouvrir(m_code);
    }
}

bool ChampArticle::Cherche_Article()
{
    const QString texte = m_code->text();
    if (texte.isEmpty())
        return true;
    if (const std::optional<QString> libelle = m_recherche.libelle(texte)) {
        m_libelle->setText(*libelle);
        return true;
    }
    ui::prompts().beep();
    // For a following field, suivre replaces the text by the row's code: typing AB1 when the next
    // code is AB10 leaves AB10 in the box, yet the answer is still false because the typed text
    // was no article.
    m_libelle->clear();
    m_liste->setAppelant(m_code);
    m_liste->positionner(texte);
    // Standing already on that row moves nothing: the box still takes its article.
    suivre();
    m_liste->ouvrir(m_code);
    return false;
}

void ChampArticle::entree()
{
    m_liste->setAppelant(m_code);
    const QString texte = m_code->text();
    if (texte.isEmpty())
        return;
    try {
        // The composition comes first: a text it accepts is not looked up as an article and trouve
        // is not sent.
        if (m_recherche.composition && m_recherche.composition(texte))
            return;
        if (Cherche_Article())
            emit trouve();
    } catch (const db::Error &e) {
        // The error is shown here because entree runs inside an event filter, and an exception
        // must not pass through Qt's event loop.
        ui::msg(e.userMessage());
    }
}

void ChampArticle::suivre()
{
    const QString code = m_liste->codeCourant();
    if (!m_suit || code.isEmpty())
        return;
    const QString libelle = m_liste->libelleCourant();
    // Stopping on an unchanged code and label keeps a repeated call from raising the flag again or
    // reporting a second departure.
    if (m_code->text() == code && m_libelle->text() == libelle)
        return;
    m_code->setText(code);
    m_libelle->setText(libelle);
    m_modifie = true;
    if (!m_liste->isVisible())
        emit quitte();
}

void ChampArticle::choisi(const QString &code, const QString &libelle)
{
    m_code->setText(code);
    m_libelle->setText(libelle);
    m_modifie = true;
    m_liste->hide();
    m_code->setFocus();
}

bool ChampArticle::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == m_liste) {
        // The list hiding with the focus would pass it along the window's tab chain, to
        // controls whose leaving or getting the focus does work: the box takes it first.
        if (event->type() == QEvent::Hide && appelant() && m_liste->isAncestorOf(QApplication::focusWidget()))
            m_code->setFocus();
        return false;
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        m_liste->setAppelant(m_code);
        if (m_recherche.codeCompose) {
            if (const std::optional<QString> compose = m_recherche.codeCompose()) {
                m_code->setText(*compose);
                m_modifie = true;
            }
        }
        m_code->selectAll();
        break;
    case QEvent::KeyPress:
        if (shell::Est_Entree(event)) {
            entree();
            return true;
        }
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F4 && !m_code->isReadOnly()) {
            ouvrirListe();
            return true;
        }
        break;
    case QEvent::FocusOut:
        // Going to the list, or leaving for the composition window, is not leaving the box.
        if (Depart_Interne(event) && !m_liste->isVisible() && m_modifie)
            emit quitte();
        break;
    default:
        break;
    }
    return false;
}

void Detache_Champs_Article(QWidget *fenetre)
{
    // The search goes down through nested containers, and both signals lose their connections to
    // the window at once.
    for (ChampArticle *champ : fenetre->findChildren<ChampArticle *>())
        champ->disconnect(fenetre);
}

} // namespace forms
