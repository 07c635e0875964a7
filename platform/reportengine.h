#pragma once
// The report engine: checks a template, renders it page by page onto a printer or a
// PDF writer, prints it with or without the printer dialog.
//
// The report window applies a print request to an opened template, in this order:
//   Template report = Template::load(folder + "/" + name);
//   for sections / objects of kind ObjectKind::Text: font.name, font.charset, text;
//   for formulas: text (read and replaced, by formulaAt(position) or findFormula("{@NAME}"));
//   tableAt(position) / tables[i] with name == ...: location;
//   selection = ...;  sortFields.append({tables[i].fieldFullName(f), true});
// then shows it in a print preview (preview()) or calls print() / exportPdf().
// Long work shows a busy pointer and a progress window with the pages done; the user may
// stop it there (Error Cancelled), nothing being written then.

#include "platform/reporttemplate.h"

class QPagedPaintDevice;
class QWidget;

namespace ui {
class Progress;
}

namespace rpt {

// Print modes as the printing windows number them.
enum class Output { Preview = 0, Print = 1, PrintDialog = 2 };

// Compiles every formula of the template and checks its references to fields, formulas,
// groups and sort fields, without reading a row. Throws Error naming the formula at fault.
void check(const Template &report);

// Renders the report onto a device whose pages are not started yet (the engine sets the
// page layout), streaming its rows. Returns the number of pages. Throws Error or db::Error;
// a failure may leave pages already drawn, so callers write to a temporary target.
// progress, when given, counts the pages; Error Cancelled when the user stops it.
int render(const Template &report, QPagedPaintDevice &device, ui::Progress *progress = nullptr);

// Writes the report as a PDF file, replacing the file only when the whole report is done
// (not when the user stops it: Error Cancelled).
int exportPdf(const Template &report, const QString &path);

// Prints on the default printer, or on the one the user picks in the printer dialog
// (prompt; parent is the dialog's parent); on a machine without a printer, into a PDF
// file that the user names (pdfName proposed). False when the user cancels a dialog or
// stops the print.
bool print(const Template &report, bool prompt, QWidget *parent = nullptr, const QString &pdfName = {});

} // namespace rpt
