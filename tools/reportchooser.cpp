/*
 * Adapts the shared chooser to .rpt print templates, listed by Modeles_Rpt. texteFichier and
 * nomLigne must undo each other, or a confirmed row would name another file.
 */
#include "tools/reportchooser.h"

#include "tools/choixrpt.h"

#include <QApplication>
#include <QLineEdit>

namespace tools {

namespace {
const QString EtatStandard = QStringLiteral("*STANDARD*");
}

FCHXRPT::FCHXRPT(QWidget *parent)
    : FenetreChoix(parent, QStringLiteral("Choix du modèle d'impression (.rpt)"), 160),
      CTX_NOMRPT(m_nom), CTX_PREFRPT(m_prefixe)
{
    setObjectName(QStringLiteral("FCHXRPT"));
    CTX_NOMRPT->setObjectName(QStringLiteral("CTX_NOMRPT"));
    CTX_PREFRPT->setObjectName(QStringLiteral("CTX_PREFRPT"));
    chargement();
}

QStringList FCHXRPT::fichiers() const
{
    return Modeles_Rpt(CTX_PATH->text(), prefixe());
}

QString FCHXRPT::texteFichier(const QString &file) const
{
    // With the prefix "FACT", "FACT.rpt" leaves an empty variant, shown as *STANDARD*, which
    // nomLigne turns back into "FACT.RPT".
    const QString text = variante(file);
    return text.isEmpty() ? EtatStandard : text;
}

QString FCHXRPT::nomLigne(const QString &text) const
{
    return prefixe() + (text == EtatStandard ? QString() : text) + QStringLiteral(".RPT");
}

QString FCHXRPT::nomInitial(const QStringList &files) const
{
    // Empty when no file was found.
    return files.value(0);
}

void FCHXRPT::activation()
{
    FenetreChoix::activation();
    // Override cursors stack up, so a single restore could leave a wait cursor showing.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace tools
