#include "users/init_acces_controles.h"

#include "platform/gridview.h"
#include "shell/traduction.h"
#include "users/connexion.h"
#include "users/droits.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace users {

namespace {

GenreDroit genreDe(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QPlainTextEdit *>(w))
        return GenreDroit::Texte;
    if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QCheckBox *>(w)
        || qobject_cast<const QRadioButton *>(w))
        return GenreDroit::Choix;
    if (qobject_cast<const QPushButton *>(w))
        return GenreDroit::Bouton;
    if (qobject_cast<const QAbstractItemView *>(w))
        return GenreDroit::Grille;
    return GenreDroit::Autre;
}

QString tagDe(const QWidget *w)
{
    return w->property(shell::Propriete_Tag).toString();
}

void verrouiller(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setReadOnly(true);
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        t->setReadOnly(true);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->setReadOnly(true);
    else if (auto *g = qobject_cast<grid::GridView *>(w)) {
        // The grid's permanent edit mode opens editors by itself, whatever the edit
        // triggers say: its cells are locked as well.
        g->setEditModePermanent(false);
        g->setEditMode(false);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setProtect(true);
        g->setLock(-1, -1, true);
    } else if (auto *grille = qobject_cast<QAbstractItemView *>(w))
        grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// The label that names a text box: the first one not hidden whose caption is its tag.
void cacherEtiquette(QWidget *fenetre, const QString &tag)
{
    const QString upper = tag.toUpper();
    for (QLabel *label : fenetre->findChildren<QLabel *>()) {
        if (!label->isHidden() && label->text().toUpper() == upper) {
            label->hide();
            return;
        }
    }
}

// Keeps a field right on its control whatever the window does with it later: its own
// states (a toolbar enabled by the plan, a frame shown by an option) would otherwise give
// back what the profile may not have.
class MaintienDroit : public QObject {
public:
    static inline const QString Nom = QStringLiteral("MaintienDroit");

    MaintienDroit(QWidget *controle, Mesure mesure) : QObject(controle), m_controle(controle), m_mesure(mesure)
    {
        setObjectName(Nom);
        controle->installEventFilter(this);
    }

    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (objet == m_controle) {
            switch (m_mesure) {
            case Mesure::Cacher:
                if (event->type() == QEvent::ShowToParent)
                    m_controle->hide();
                break;
            case Mesure::Desactiver:
                if (event->type() == QEvent::EnabledChange && m_controle->isEnabled())
                    m_controle->setEnabled(false);
                break;
            case Mesure::Verrouiller:
                if (event->type() == QEvent::ReadOnlyChange)
                    verrouillerTexte(m_controle);
                break;
            case Mesure::Aucune:
                break;
            }
        }
        return QObject::eventFilter(objet, event);
    }

private:
    static void verrouillerTexte(QWidget *w)
    {
        if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->isReadOnly())
            e->setReadOnly(true);
        else if (auto *t = qobject_cast<QTextEdit *>(w); t && !t->isReadOnly())
            t->setReadOnly(true);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w); p && !p->isReadOnly())
            p->setReadOnly(true);
    }

    QWidget *m_controle;
    Mesure m_mesure;
};

} // namespace

short Init_Acces_Controles(const shell::VueEtat &etat, const db::Database &base, QWidget *fenetre,
                           const QString &cle, const std::optional<QString> &profil)
{
    // A window loaded again takes the rights afresh.
    qDeleteAll(fenetre->findChildren<QObject *>(MaintienDroit::Nom));
    const QString &courant = etat.Session.Profil_Courant;
    if (courant == QLatin1String("*"))
        return Niveau_Complet;
    const QString nomProfil = profil.value_or(courant);
    const short niveau = Niveau_Fenetre(courant, cle, fenetre->objectName());
    if (niveau == Niveau_Lecture) {
        fenetre->setWindowTitle(fenetre->windowTitle() + QStringLiteral(" (Lecture seule)"));
        // Whatever its tag and its window's own handlers: no grid of a read-only window
        // takes an edit or writes a row.
        for (grid::GridView *grille : fenetre->findChildren<grid::GridView *>())
            grille->setReadOnly(true);
    }

    const QHash<QString, qint64> droits =
        Lire_Droits_Champs(base, nomProfil, fenetre->objectName(), Suffixe_Profils(etat.Chemins.Code_Appli));

    for (QWidget *w : fenetre->findChildren<QWidget *>()) {
        const QString nom = w->objectName();
        if (nom.isEmpty() || nom.startsWith(QLatin1String("qt_")))
            continue;
        const auto droit = droits.constFind(nom.toUpper());
        const short niveauControle =
            Niveau_Controle(niveau, droit == droits.constEnd() ? nullptr : &droit.value());
        const QString tag = tagDe(w);
        const Mesure mesure = Mesure_Controle(genreDe(w), niveauControle, tag.isEmpty());
        // The profile's own right on the control outlives the load; the window's read-only
        // level is the window's to keep (a reader may still choose what he sees).
        if (droit != droits.constEnd() && mesure != Mesure::Aucune
            && (mesure != Mesure::Verrouiller || genreDe(w) == GenreDroit::Texte))
            new MaintienDroit(w, mesure);
        switch (mesure) {
        case Mesure::Cacher:
            w->hide();
            if (genreDe(w) == GenreDroit::Texte)
                cacherEtiquette(fenetre, tag);
            break;
        case Mesure::Verrouiller:
            verrouiller(w);
            break;
        case Mesure::Desactiver:
            w->setEnabled(false);
            break;
        case Mesure::Aucune:
            break;
        }
    }
    return niveau;
}

} // namespace users
