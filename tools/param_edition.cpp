/*
 * Applies a filled Bloc_Edition to an opened report template and translates the template's texts.
 * Translation comes first and Applique_Edition second, so that formula texts supplied by the
 * caller replace the translated ones and are not translated themselves. An empty entry in the
 * record means that the template keeps what it has. The functions change the template in place,
 * and Vide_Edition empties the record between prints.
 */
#include "tools/param_edition.h"

#include "platform/reporttemplate.h"
#include "shell/fichier_ini.h"
#include "shell/traduction.h"

namespace tools {

namespace {

template <std::size_t N>
void vide(std::array<QString, N> &texts)
{
    for (QString &t : texts)
        t.clear();
}

} // namespace

void Vide_Edition(Bloc_Edition &bloc)
{
    // The texts are cleared one by one, since assigning a fresh record would also put
    // ModeImpression back to 0.
    bloc.NomRpt.clear();
    vide(bloc.LocTable);
    vide(bloc.NomTable);
    bloc.Formule_Selection.clear();
    vide(bloc.Champs_Tri);
    vide(bloc.ValFormule);
    vide(bloc.NomFormule);
}

void Traduit_Textes(rpt::Template &report, const shell::EtatReglages &reglages)
{
    for (rpt::Section &section : report.sections)
        for (rpt::ReportObject &object : section.objects) {
            if (object.kind != rpt::ObjectKind::Text)
                continue;
            // The font and character set change for every text object, whether or not its text has
            // a translation.
            object.font.name = reglages.Police;
            object.font.charset = reglages.Charset;
            object.text = shell::TRAD(object.text, true);
        }
}

QString Traduit_Litteraux(const QString &formula)
{
    const QChar quote = u'"';
    if (!formula.contains(quote))
        return formula;
    // The scan reads the text as written; the replacements gather in the result.
    QString result = formula;
    // Scanning a separate copy keeps quotes inside a translation from being taken for delimiters.
    // For "Total" + "Net", the first pass takes Total and leaves + "Net", the second takes Net and
    // leaves nothing.
    QString rest = shell::Sans_Blancs(formula);
    while (!rest.isEmpty()) {
        const qsizetype open = rest.indexOf(quote);
        if (open < 0)
            break;
        // Only the blanks after the opening quote are lost; those at the end of the literal are
        // still followed by its closing quote.
        rest = shell::Sans_Blancs(rest.mid(open + 1));
        const qsizetype close = rest.indexOf(quote);
        if (close < 0)
            break; // a literal that never closes is no literal
        const QString literal = rest.left(close);
        // An empty literal is skipped, because replace() with an empty search text would insert at
        // every position of the formula.
        if (!literal.isEmpty()) {
            const QString translated = shell::TRAD(literal);
            if (translated != literal)
                result.replace(literal, translated, Qt::CaseSensitive);
        }
        rest = shell::Sans_Blancs(rest.mid(close + 1));
    }
    return result;
}

void Traduit_Formules(rpt::Template &report)
{
    for (rpt::FormulaField &f : report.formulas)
        f.text = Traduit_Litteraux(f.text);
}

void Applique_Edition(rpt::Template &report, const Bloc_Edition &bloc)
{
    for (int j = 1; j <= NbTables; ++j) {
        const QString &location = bloc.LocTable[j];
        if (location.isEmpty())
            continue;
        // With a name, every table bearing it gets the location; without one, entry j stands for
        // the template's table j and is ignored if there is no such table.
        if (!bloc.NomTable[j].isEmpty()) {
            for (rpt::Table &table : report.tables)
                if (table.name == bloc.NomTable[j])
                    table.location = location;
        } else if (rpt::Table *table = report.tableAt(j)) {
            table->location = location;
        }
    }

    for (int j = 1; j <= NbFormules; ++j) {
        const QString &text = bloc.ValFormule[j];
        if (text.isEmpty())
            continue;
        // An unknown name is passed over, but a position out of range throws, and the entries
        // handled before it stay applied.
        if (!bloc.NomFormule[j].isEmpty()) {
            if (rpt::FormulaField *f = report.findFormula(bloc.NomFormule[j]))
                f->text = text;
        } else {
            report.formulaAt(j).text = text; // throws beyond the template's formulas
        }
    }

    if (!bloc.Formule_Selection.isEmpty())
        report.selection = bloc.Formule_Selection;

    for (int j = 1; j <= NbTris; ++j) {
        const QString &wanted = bloc.Champs_Tri[j];
        if (wanted.isEmpty())
            continue;
        for (const rpt::Table &table : std::as_const(report.tables))
            for (int f = 1; f <= table.fields.size(); ++f) {
                const QString fullName = table.fieldFullName(f);
                if (fullName.compare(wanted, Qt::CaseInsensitive) == 0) {
                    // Sort fields are added behind those the template already has, in the order of
                    // j, and in the template's spelling. A wanted field that matches no table adds
                    // nothing.
                    report.sortFields.append({fullName, true});
                    break;
                }
            }
    }
}

} // namespace tools
