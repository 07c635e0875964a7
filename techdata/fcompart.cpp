/*
 * Composes an article code from a family code and the segments of that family's layout.
 * Compose_Si_Famille leaves a recognised family code in the hand-over and shows the window, so the
 * code must be waiting there before the window is created or reloaded. The load gives each segment
 * a field, and leaving a changed field rebuilds the suffix. OK then puts family plus suffix in the
 * hand-over, where the last function built by Recherche_Article picks it up.
 */
#include "techdata/fcompart.h"

#include "forms/controles.h"
#include "platform/prompts.h"
#include "shell/filtres.h"
#include "shell/traduction.h"
#include "stock/article.h"
#include "stock/ouvre_stock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace techdata {

using shell::TRAD;

FCOMPART::FCOMPART(const shell::VueEtat &etat, const stock::Contexte &stock, QWidget *parent)
    : Fenetre(etat, parent), m_stock(stock)
{
    setObjectName(QStringLiteral("FCOMPART"));
    setWindowTitle(QStringLiteral("Composition du code article"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *haut = new QHBoxLayout;
    QLabel *titre = forms::Etiquette(this, QStringLiteral("CTL_CODFAM"), QStringLiteral("Code article"));
    CTX_CODFAM = forms::Champ(this, QStringLiteral("CTX_CODFAM"));
    CTX_CODFAM->setReadOnly(true);
    CTX_CODFAM->setFocusPolicy(Qt::NoFocus);
    CTX_SUITE_CODE = forms::Champ(this, QStringLiteral("CTX_SUITE_CODE"));
    CTX_SUITE_CODE->setReadOnly(true);
    CTX_SUITE_CODE->setFocusPolicy(Qt::NoFocus);
    haut->addWidget(titre);
    haut->addWidget(CTX_CODFAM);
    haut->addWidget(CTX_SUITE_CODE, 1);

    auto *champs = new QGridLayout;
    for (int i = 0; i < Segments; ++i) {
        CTL_ARG[i] = forms::Etiquette(this, QStringLiteral("CTL_ARG_%1").arg(i), {});
        CTX_ARG[i] = forms::Champ(this, QStringLiteral("CTX_ARG_%1").arg(i));
        // The filter is in place before any field is in use; eventFilter ignores the fields until
        // charger has raised m_utilises above zero.
        CTX_ARG[i]->installEventFilter(this);
        CTX_ARG[i]->hide();
        champs->addWidget(CTL_ARG[i], i, 0);
        champs->addWidget(CTX_ARG[i], i, 1);
    }
    Cmd_OK = forms::Bouton(this, QStringLiteral("Cmd_OK"), QStringLiteral("OK"));
    Cmd_Annuler = forms::Bouton(this, QStringLiteral("Cmd_Annuler"), QStringLiteral("Annuler"));
    Cmd_Fermer = forms::Bouton(this, QStringLiteral("Cmd_Fermer"), QStringLiteral("Fermer"));
    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Cmd_OK);
    boutons->addWidget(Cmd_Annuler);
    boutons->addWidget(Cmd_Fermer);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(haut);
    layout->addLayout(champs);
    layout->addLayout(boutons);

    connect(Cmd_OK, &QPushButton::clicked, this, [this] {
        // The field being left by this click has not rebuilt the suffix yet.
        if (m_utilises > 0)
            Compose_Suite_Code();
        // Replaces the waiting family code: family "AB" with suffix "123" leaves "AB123". It reads
        // the two fields, so the suffix has to be rebuilt first.
        Depose_Code_Compose(CTX_CODFAM->text() + CTX_SUITE_CODE->text());
        close();
    });
    connect(Cmd_Annuler, &QPushButton::clicked, this, [this] {
        // Fixed segments (type "K") keep their text, since it belongs to the layout and the user
        // could not type it again in a read-only field.
        for (int i = 0; i < m_utilises; ++i)
            if (m_segments[i].type != QLatin1String("K"))
                CTX_ARG[i]->clear();
        if (m_utilises > 0 && CTX_ARG[0]->isVisibleTo(this))
            CTX_ARG[0]->setFocus();
    });
    connect(Cmd_Fermer, &QPushButton::clicked, this, &QDialog::close);
    adjustSize();
    Centrer_Sous_Menu();
    // Comes last because the load writes to the fields and labels created above.
    charger();
}

void FCOMPART::charger()
{
    if (!stock::Stock_Pret(m_stock))
        return; // the opening has told why
    const QString famille = Code_Compose_En_Attente();
    m_segments.clear();
    m_utilises = 0;
    CTX_CODFAM->clear();
    CTX_SUITE_CODE->clear();
    // All ten fields are reset, not just those the next family needs. Going from five segments to
    // three, fields 3 and 4 would otherwise stay on screen, and a former "K" field would stay
    // read-only.
    for (int i = 0; i < Segments; ++i) {
        CTX_ARG[i]->clear();
        CTX_ARG[i]->hide();
        CTX_ARG[i]->setReadOnly(false);
        CTX_ARG[i]->setFocusPolicy(Qt::StrongFocus);
        CTL_ARG[i]->clear();
    }
    try {
        m_segments = stock::Definition_Code(m_stock.Base_Stock, famille);
        // CTX_CODFAM is still empty here, so the next Affiche_Composition sees a difference from
        // the waiting family and loads again.
        if (m_segments.isEmpty()) {
            ui::msg(TRAD(QStringLiteral("La définition du code article n'a pas été saisie pour la famille ")) + famille);
            return;
        }
        CTX_CODFAM->setText(famille);
        int saisissables = 0;
        for (const stock::Segment &s : m_segments) {
            if (m_utilises == Segments) // the window has ten fields: the load stops at the eleventh
                throw db::Error(9, QStringLiteral("L'indice n'appartient pas à la sélection"));
            const int j = m_utilises++;
            CTX_ARG[j]->show();
            // For a "K" segment the title is itself the text that enters the code; for the others
            // it is only the label beside an empty field.
            if (s.type == QLatin1String("K")) {
                CTX_ARG[j]->setText(s.titre);
                CTX_ARG[j]->setReadOnly(true);
                CTX_ARG[j]->setFocusPolicy(Qt::NoFocus);
            } else {
                CTL_ARG[j]->setText(s.titre);
                ++saisissables;
            }
        }
        m_segments = m_segments.mid(0, m_utilises);
        // Texts as loaded, one per field, against which eventFilter decides whether a field being
        // left has changed.
        m_initial.clear();
        for (int i = 0; i < Segments; ++i)
            m_initial << CTX_ARG[i]->text();
        // With fixed segments only, no field takes the focus, so no focus-out would build the
        // suffix; it is composed at once.
        if (saisissables == 0) {
            QStringList textes;
            for (int i = 0; i < Segments; ++i)
                textes << CTX_ARG[i]->text();
            CTX_SUITE_CODE->setText(techdata::Compose_Suite_Code(textes));
        }
        Traduire();
    } catch (const db::Error &e) {
        // After the error on an eleventh segment the list is cut to the ten counted, so that each
        // index below m_utilises has both a segment and a field.
        m_segments = m_segments.mid(0, m_utilises);
        ui::msg(QStringLiteral("Proc. FCOMPART/form_load : ") + e.userMessage() + QStringLiteral(" (") +
                QString::number(e.number()) + QLatin1Char(')'));
    }
}

void FCOMPART::Compose_Suite_Code()
{
    QStringList textes;
    for (int i = 0; i < m_utilises; ++i)
        textes << CTX_ARG[i]->text();
    // The techdata:: prefix is required: inside the class the bare name finds this method, which
    // takes no argument, and not the free function.
    CTX_SUITE_CODE->setText(techdata::Compose_Suite_Code(textes));
}

// The text returned by the check goes back into the field even when it is refused, so the user
// corrects what was actually judged. A refusal keeps the focus here.
void FCOMPART::entree(int i)
{
    const ControleSegment r = Controle_Segment(m_segments[i], CTX_ARG[i]->text());
    CTX_ARG[i]->setText(r.texte);
    if (!r.accepte) {
        ui::msg(r.message);
        CTX_ARG[i]->setFocus();
        return;
    }
    // Moving on makes this field lose the focus, and eventFilter then rebuilds the suffix from the
    // text just set.
    focusNextChild();
}

bool FCOMPART::eventFilter(QObject *objet, QEvent *event)
{
    for (int i = 0; i < m_utilises; ++i) {
        if (objet != CTX_ARG[i])
            continue;
        if (shell::Est_Entree(event)) {
            entree(i);
            // Enter stops here, so the dialog does not also treat it as a press on its default
            // button.
            return true;
        }
        // The event is only observed: it still goes on to the base class, so the field handles its
        // loss of focus as usual.
        if (event->type() == QEvent::FocusOut) {
            if (CTX_ARG[i]->text() != m_initial.value(i))
                Compose_Suite_Code();
        }
        break;
    }
    return QDialog::eventFilter(objet, event);
}

void FCOMPART::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

FCOMPART *Affiche_Composition(const shell::VueEtat &etat, const stock::Contexte &stock, QWidget *parent)
{
    // The window deletes itself on close, which turns this pointer null; the next call then
    // creates a new one. When the same family is asked for again, the window is only brought
    // forward and the segments already typed are kept.
    static QPointer<FCOMPART> instance;
    if (instance && instance->CTX_CODFAM->text() != Code_Compose_En_Attente())
        instance->charger();
    if (!instance)
        instance = new FCOMPART(etat, stock, parent);
    instance->show();
    instance->raise();
    instance->activateWindow();
    return instance;
}

bool Compose_Si_Famille(const shell::VueEtat &etat, const stock::Contexte &stock, const db::Database &baseStock,
                        const QString &texte, QWidget *parent)
{
    const std::optional<QString> famille = stock::Code_Famille(baseStock, texte);
    if (!famille)
        return false;
    Depose_Code_Compose(*famille);
    Affiche_Composition(etat, stock, parent);
    return true;
}

forms::RechercheArticle Recherche_Article(const shell::VueEtat &etat, const stock::Contexte &stock,
                                          const db::Database &baseStock, QWidget *fenetre)
{
    // The functions hold copies of baseStock and etat but only a reference to stock and a bare
    // pointer to fenetre, so both of these must outlive the returned object.
    return {[baseStock](const QString &code) -> std::optional<QString> {
                if (const std::optional<stock::Article> a = stock::Cherche_Article_Stock(baseStock, code))
                    return a->libelle;
                return std::nullopt;
            },
            [etat, &stock, baseStock, fenetre](const QString &texte) {
                return Compose_Si_Famille(etat, stock, baseStock, texte, fenetre);
            },
            [] { return Prend_Code_Compose(); }};
}

} // namespace techdata
