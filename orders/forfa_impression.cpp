// The order window's sheet print: the print tables filled for the order shown, a template
// of prefix "IMPOF" chosen, the report window shown modal, and the order marked printed
// once the report window says it printed (never for a preview).

#include "orders/forfa.h"

#include "forms/controles.h"
#include "orders/impression_of.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "tools/choix_rpt.h"
#include "tools/f_rpt.h"
#include "tools/param_edition.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace orders {

using shell::TRAD;

QWidget *FORFA::construireImpression(QWidget *parent)
{
    auto *groupe = new QWidget(parent);
    groupe->setObjectName(QStringLiteral("Pic_Impression"));
    auto *ligne = new QHBoxLayout(groupe);
    ligne->setContentsMargins(0, 0, 0, 0);
    Cmd_Imprimer = forms::Boutons_Imprimer(groupe, ligne, [this](short i) { Imprimer(i); });
    return groupe;
}

bool FORFA::impressionPermise() const
{
    // A stored order, at full rights (the print marks it), outside the issue mode.
    return Niveau_Droits == 2 && !OF_En_Creation && !m_destockage && !m_fiche.nouvelle();
}

void FORFA::etatImpression()
{
    const bool fiche = SST_Onglet->currentIndex() == onglet::Fiche;
    for (QPushButton *b : std::as_const(Cmd_Imprimer)) {
        b->setVisible(fiche);
        b->setEnabled(impressionPermise());
    }
}

void FORFA::Imprimer(short i)
{
    if (Saisie_Cloture_Ouverte) {
        if (QWidget *quantite = Saisie_Cloture_Ouverte()) {
            quantite->setFocus();
            return;
        }
    }
    if (!impressionPermise()) {
        ui::prompts().beep();
        CTX_OFA_NumOF->setFocus();
        return;
    }
    const QString numOF = m_fiche.numOF;
    {
        const ui::BusyPointer attente;
        // A failed preparation has said why: no report opens on stale or empty tables.
        if (!Prepare_Impression_OF(numOF, 1))
            return;
    }

    tools::Bloc_Edition &edition = m_edition;
    edition.LocTable[1] = m_etat.Bases.Base_Locale.path();
    edition.NomTable[1] = QStringLiteral("TMP_IMPOFT");
    edition.LocTable[2] = m_etat.Chemins.Chemin_Plan + m_etat.Chemins.Fichier_Plan;
    edition.NomTable[2] = QStringLiteral("TSEC");
    // The sheet's lines lie beside its header, in the work data base.
    edition.LocTable[3] = m_etat.Bases.Base_Locale.path();
    edition.NomTable[3] = QStringLiteral("TMP_IMPOF");
    const QString modele = tools::Choix_Rpt(m_etat, tools::Dossier_Programme(), QStringLiteral("IMPOF"));
    if (modele.isEmpty()) {
        tools::Vide_Edition(edition);
        return;
    }
    edition.NomRpt = modele;
    edition.ModeImpression = i;
    if (i != 0 && CHK_OFA_Edite->checkState() != Qt::Unchecked
        && ui::prompts().message(TRAD(QStringLiteral("Cet OF a déjà été imprimé - souhaitez vous continuer ?")),
                                 ui::Buttons::YesNo, ui::Icon::Question)
               != ui::Answer::Yes) {
        tools::Vide_Edition(edition);
        return;
    }

    bool imprime = false;
    {
        tools::F_RPT fenetre(m_etat, edition, this);
        fenetre.exec();
        imprime = fenetre.impressionFaite();
    }
    if (i == 0 || !imprime)
        return;
    try {
        Marque_OF_Edite(bases().plan, m_fiche);
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Imprimer: ") + e.userMessage());
        return;
    }
    // Shown as stored: only a click of the user's counts as a change.
    CHK_OFA_Edite->setChecked(true);
    try {
        repositionne(numOF); // the list's mark too
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Imprimer: ") + e.userMessage());
    }
}

} // namespace orders
