/*
 * Describes the Word template chooser as data that FenetreChoix runs on, and adds two hidden check
 * boxes to it.
 */
#include "tools/fchxmodl.h"

#include "shell/fichier_ini.h"
#include "shell/trad_form.h"
#include "tools/choix_rpt.h"

#include <QCheckBox>

namespace tools {

namespace {

DescriptionChoix descriptionFCHXMODL()
{
    DescriptionChoix d;
    d.fenetre = QStringLiteral("FCHXMODL");
    d.legende = QStringLiteral("Choix du modèle de document WORD (.dot)");
    d.hauteurListe = 240;
    d.champNom = QStringLiteral("CTX_NOMDOT");
    d.champPrefixe = QStringLiteral("CTX_PREFDOT");
    d.fichiers = Modeles_Dot;
    d.standard = QStringLiteral("*Standard*");
    // Four characters go whatever the extension, so "X.dotx" leaves "X.".
    d.estStandard = [](const QString &variante) {
        // A file named by the bare prefix leaves "" with ".dot" but "." with ".dotx" or ".dotm";
        // both count as the standard template.
        const QString sansBlancs = shell::Sans_Blancs(variante);
        return sansBlancs.isEmpty() || sansBlancs == u'.';
    };
    d.nomAvecDossier = true;
    d.activation = shell::Trad_Form;
    return d;
}

// The explicit hide() keeps the box hidden when its parent is shown; the parent owns it.
QCheckBox *caseCachee(const QString &legende, QWidget *parent)
{
    auto *c = new QCheckBox(legende, parent);
    c->hide();
    return c;
}

} // namespace

// The base is constructed first, so m_nom and m_prefixe are ready when the members here take them.
FCHXMODL::FCHXMODL(const shell::VueEtat &etat, QWidget *parent)
    : FenetreChoix(descriptionFCHXMODL(), etat, parent), CTX_NOMDOT(m_nom), CTX_PREFDOT(m_prefixe),
      CHK_PDF(caseCachee(QStringLiteral("Générer un fichier PDF"), this)),
      Check1(caseCachee(QStringLiteral("Générer un fichier XML"), this))
{
}

} // namespace tools
