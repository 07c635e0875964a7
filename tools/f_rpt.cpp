#include "tools/f_rpt.h"

#include "platform/prompts.h"
#include "platform/reportengine.h"
#include "platform/reportviewer.h"
#include "shell/traduction.h"
#include "tools/choix_rpt.h"
#include "tools/param_edition.h"
#include "tools/role_tables.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QShowEvent>

namespace tools {

namespace {

// The print handed in by a test; empty: rpt::print.
Impression &impression()
{
    static Impression print;
    return print;
}

} // namespace

void Definir_Impression(Impression print)
{
    impression() = std::move(print);
}

F_RPT::F_RPT(const shell::VueEtat &etat, Bloc_Edition &edition, QWidget *parent)
    : ui::PrintPreview(parent), Param_Edition(edition), m_etat(etat)
{
    setObjectName(QStringLiteral("F_RPT"));
    setModal(true);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    CRViewer91 = pane();
    CRViewer91->setObjectName(QStringLiteral("CRViewer91"));
}

void F_RPT::showEvent(QShowEvent *event)
{
    ui::PrintPreview::showEvent(event);
    // Once the window is on screen, so that it can close itself from there.
    if (!event->spontaneous())
        QMetaObject::invokeMethod(this, &F_RPT::activation, Qt::QueuedConnection);
}

void F_RPT::activation()
{
    if (!isVisible())
        return;
    std::optional<int> fin;
    {
        // Until the print or the preview is laid out, the report is in use (a question, a
        // printer dialog, the rendering let events through): a done() asked meanwhile waits.
        const QScopedValueRollback occupee(m_occupee, true);
        fin = deroule();
    }
    if (const std::optional<int> demandee = std::exchange(m_fermeture, std::nullopt); demandee && !fin)
        fin = demandee;
    if (fin)
        done(*fin);
}

std::optional<int> F_RPT::deroule()
{
    m_imprime = false;
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();

    if (Param_Edition.NomRpt.isEmpty())
        return Rejected;
    if (ui::prompts().message(shell::TRAD(QStringLiteral("Confirmation")), ui::Buttons::YesNo) != ui::Answer::Yes)
        return Rejected;
    if (m_fermeture)
        return std::nullopt; // closed while the question was asked: nothing is printed
    const QString name = Param_Edition.NomRpt;
    try {
        m_report = rpt::Template::load(Fichier_Modele(Dossier_Programme(), name));
        Traduit_Textes(*m_report, m_etat.Reglages);
        Traduit_Formules(*m_report);
        Applique_Edition(*m_report, Param_Edition);
        Localise_Par_Role(*m_report, m_etat);
        return sortie();
    } catch (const db::Error &e) { // the engine's errors too
        echec(name, QStringLiteral("Err. n° %1 : %2").arg(e.number()).arg(e.description()));
    } catch (const std::exception &e) {
        echec(name, QString::fromLocal8Bit(e.what()));
    }
    return Rejected;
}

void F_RPT::echec(const QString &name, const QString &reason)
{
    ui::prompts().message(shell::TRAD(QStringLiteral("Impression impossible du modèle ")) + name + u'\n' + reason,
                          ui::Buttons::Ok, ui::Icon::Critical);
}

// Named after the template.
QString F_RPT::nomPdf() const
{
    return QFileInfo(Param_Edition.NomRpt).completeBaseName() + QStringLiteral(".pdf");
}

std::optional<int> F_RPT::sortie()
{
    const Impression &print = impression();
    const auto imprime = [&](bool prompt) {
        return print ? print(*m_report, prompt, this) : rpt::print(*m_report, prompt, this, nomPdf());
    };
    switch (Param_Edition.ModeImpression) {
    case 0:
        // The preview keeps its own copy of the report: it gets it once the record applies.
        rpt::preview(*CRViewer91, *m_report, nomPdf());
        return std::nullopt; // the window stays as the preview
    case 1:
        m_imprime = imprime(false);
        break;
    case 2:
        m_imprime = imprime(true);
        break;
    default:
        break; // no such mode: nothing to print
    }
    return Accepted;
}

void F_RPT::done(int result)
{
    if (m_occupee) {
        m_fermeture = result;
        return;
    }
    m_fermeture.reset();
    Vide_Edition(Param_Edition);
    m_report.reset();
    ui::PrintPreview::done(result);
}

} // namespace tools
