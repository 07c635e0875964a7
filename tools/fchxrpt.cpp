#include "tools/fchxrpt.h"

#include "tools/choix_rpt.h"

#include <QApplication>

namespace tools {

namespace {

DescriptionChoix descriptionFCHXRPT()
{
    DescriptionChoix d;
    d.fenetre = QStringLiteral("FCHXRPT");
    d.legende = QStringLiteral("Choix du modèle d'impression (.rpt)");
    d.hauteurListe = 160;
    d.champNom = QStringLiteral("CTX_NOMRPT");
    d.champPrefixe = QStringLiteral("CTX_PREFRPT");
    d.fichiers = Modeles_Rpt;
    d.standard = QStringLiteral("*STANDARD*");
    d.estStandard = [](const QString &variante) { return variante.isEmpty(); };
    d.extension = QStringLiteral(".RPT");
    d.nomInitialFichier = true; // the file as found, not as the rows spell it
    // The caller's busy pointer is not the chooser's.
    d.activation = [](QWidget *) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    return d;
}

} // namespace

FCHXRPT::FCHXRPT(const shell::VueEtat &etat, QWidget *parent)
    : FenetreChoix(descriptionFCHXRPT(), etat, parent), CTX_NOMRPT(m_nom), CTX_PREFRPT(m_prefixe)
{
}

} // namespace tools
