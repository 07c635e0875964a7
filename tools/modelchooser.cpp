#include "tools/modelchooser.h"

#include "shell/inifile.h"
#include "shell/translation.h"
#include "tools/choixrpt.h"

#include <QCheckBox>
#include <QLineEdit>

namespace tools {

namespace {
const QString ModeleStandard = QStringLiteral("*Standard*");
}

FCHXMODL::FCHXMODL(QWidget *parent)
    : FenetreChoix(parent, QStringLiteral("Choix du modèle de document WORD (.dot)"), 240),
      CTX_NOMDOT(m_nom), CTX_PREFDOT(m_prefixe)
{
    setObjectName(QStringLiteral("FCHXMODL"));
    CTX_NOMDOT->setObjectName(QStringLiteral("CTX_NOMDOT"));
    CTX_PREFDOT->setObjectName(QStringLiteral("CTX_PREFDOT"));
    CHK_PDF = new QCheckBox(QStringLiteral("Générer un fichier PDF"), this);
    CHK_PDF->hide();
    Check1 = new QCheckBox(QStringLiteral("Générer un fichier XML"), this);
    Check1->hide();
    chargement();
}

QStringList FCHXMODL::fichiers() const
{
    // The folder and the prefix are joined as written, so the folder must end with a
    // separator; whatever precedes the last separator is the folder searched.
    QString pattern = CTX_PATH->text() + prefixe() + QStringLiteral("*.dot*");
    pattern.replace(u'\\', u'/');
    const qsizetype slash = pattern.lastIndexOf(u'/');
    return Recherche_Fichiers(slash < 0 ? QString() : pattern.left(slash + 1), pattern.mid(slash + 1));
}

QString FCHXMODL::texteFichier(const QString &file) const
{
    // Four characters go whatever the extension, so "X.dotx" leaves "X.".
    const QString text = variante(file);
    const QString trimmed = shell::Sans_Blancs(text);
    return trimmed.isEmpty() || trimmed == u'.' ? ModeleStandard : text;
}

QString FCHXMODL::nomLigne(const QString &text) const
{
    return CTX_PATH->text() + prefixe() + (text == ModeleStandard ? QString() : text);
}

QString FCHXMODL::nomInitial(const QStringList &files) const
{
    // The name of the first row, in the same form as the chooser's result.
    return files.isEmpty() ? QString() : nomLigne(texteFichier(files.first()));
}

void FCHXMODL::activation()
{
    FenetreChoix::activation();
    shell::Trad_Form(this);
}

} // namespace tools
