#include "workbench/frm_creof.h"

#include "forms/controles.h"
#include "platform/progress.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace workbench {

namespace {

// What a line edit keeps on each side of its text, inside its frame, and the caret; a
// character's width more is left free.
constexpr int Marge_Texte = 2 * 2 + 2;

} // namespace

Frm_CREOF::Frm_CREOF(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_CREOF"));
    setWindowTitle(QStringLiteral("Préparation et création des OF"));
    setWindowModality(Qt::ApplicationModal);
    auto *colonne = new QVBoxLayout(this);
    const auto ligne = [this, colonne](const char *nom) {
        auto *champ = new QLineEdit(this);
        champ->setObjectName(QString::fromLatin1(nom));
        champ->setReadOnly(true);
        champ->setFocusPolicy(Qt::NoFocus);
        champ->setMinimumWidth(420);
        colonne->addWidget(champ);
        return champ;
    };
    CTX_CREOF1 = ligne("CTX_CREOF1");
    CTX_CREOF2 = ligne("CTX_CREOF2");
    CTX_CREOF3 = ligne("CTX_CREOF3");
    CTX_CreOF4 = ligne("CTX_CreOF4");
    Cmd_creOF = forms::Bouton(this, QStringLiteral("Cmd_creOF"), QStringLiteral("OK"));
    colonne->addWidget(Cmd_creOF, 0, Qt::AlignHCenter);
    connect(Cmd_creOF, &QPushButton::clicked, this, &QDialog::accept);
    hide();
}

void Frm_CREOF::Debut()
{
    m_enCours = true;
    Cmd_creOF->setEnabled(false);
    for (QLineEdit *l : {CTX_CREOF2, CTX_CREOF3, CTX_CreOF4})
        l->clear();
    CTX_CREOF1->setText(QStringLiteral("Contrôle des gammes en cours"));
    ui::showDrawn(this);
}

void Frm_CREOF::tell(int ligne, const QString &texte, qint64 total)
{
    Q_UNUSED(total);
    QLineEdit *const lignes[] = {CTX_CREOF1, CTX_CREOF2, CTX_CREOF3, CTX_CreOF4};
    QLineEdit *const l = lignes[qBound(1, ligne, 4) - 1];
    l->setText(texte);
    // A line scrolls to its caret: at the end, a text longer than the line would hide the
    // count it begins with. The frame widens to hold it, and shows its start in any case.
    l->setCursorPosition(0);
    if (elargir(l))
        repaint();
    else
        l->repaint();
}

bool Frm_CREOF::elargir(QLineEdit *ligne)
{
    const int marges = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, ligne) + Marge_Texte
                       + ligne->fontMetrics().averageCharWidth();
    const int voulue = ligne->fontMetrics().horizontalAdvance(ligne->text()) + marges;
    const int place = ligne->screen() ? ligne->screen()->availableGeometry().width() * 9 / 10 : voulue;
    if (voulue <= ligne->width() || ligne->width() >= place)
        return false;
    ligne->setMinimumWidth(qMin(voulue, place));
    // The frame may be told from inside a unit of work, where no event runs: its layout is
    // settled and the frame resized at once.
    layout()->activate();
    return true;
}

void Frm_CREOF::advance(qint64 faites)
{
    Q_UNUSED(faites);
    QCoreApplication::processEvents();
}

void Frm_CREOF::Fin()
{
    m_enCours = false;
    Cmd_creOF->setEnabled(true);
    Cmd_creOF->setFocus();
}

void Frm_CREOF::Abandon()
{
    m_enCours = false;
    hide();
}

void Frm_CREOF::reject()
{
    if (!m_enCours)
        QDialog::reject();
}

} // namespace workbench
