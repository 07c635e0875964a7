#pragma once
// F_RPT, the report window: shown modal by a printing window with the record it has
// filled (tools/param_edition.h). Each time it is shown it asks "Confirmation", opens
// the template, translates it, applies the record and previews the report (mode 0, the
// window stays as the preview until the user closes it, with buttons to print or save
// as PDF) or prints it (modes 1 and 2, the window closes; on a machine without a
// printer the user names a PDF file instead). An error of the engine or of the data
// bases is shown with the template's name and the window closes. However it closes,
// the record is emptied for the next print. A close asked while the report is in use
// (the question, a printer dialog, the rendering) is carried out once that is over,
// never under it.

#include "platform/printpreview.h"
#include "platform/reporttemplate.h"
#include "shell/vue_etat.h"
#include "tools/param_edition.h"

#include <functional>
#include <optional>

namespace tools {

// The window is the program's print preview, over most of the screen.
class F_RPT : public ui::PrintPreview {
    Q_OBJECT

public:
    // The record is the printing window's: the window reads it and empties it when it
    // closes. The run's state gives the translation and the family's data bases.
    F_RPT(const shell::VueEtat &etat, Bloc_Edition &edition, QWidget *parent = nullptr);

    ui::PreviewPane *CRViewer91 = nullptr;

    // The report opened and prepared, while the window shows it; null otherwise.
    const rpt::Template *report() const { return m_report ? &*m_report : nullptr; }
    // Whether the last showing printed the report (modes 1 and 2): false for a preview, a
    // printer dialog or PDF file name cancelled, a print stopped or failed.
    bool impressionFaite() const { return m_imprime; }
    // The record it prints: the printing window's, which fills it before the window is
    // shown; emptied when the window closes.
    Bloc_Edition &Param_Edition;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The question, the report opened and prepared, its preview or print: the result to
    // close with, none when the window stays as the preview.
    void activation();
    std::optional<int> deroule();
    std::optional<int> sortie();
    void echec(const QString &name, const QString &reason); // shows why
    // The PDF file proposed when there is no printer, or for "Enregistrer en PDF".
    QString nomPdf() const;

    const shell::VueEtat m_etat;

    std::optional<rpt::Template> m_report;
    bool m_imprime = false;
    bool m_occupee = false;           // activation() under way
    std::optional<int> m_fermeture;   // done() asked meanwhile
};

// How modes 1 and 2 print: rpt::print in the program, a PDF file named after the template
// proposed when there is no printer; a test puts a PDF writer in its place. An empty
// function brings rpt::print back.
using Impression = std::function<bool(const rpt::Template &report, bool prompt, QWidget *parent)>;
void Definir_Impression(Impression print);

} // namespace tools
