#pragma once
// How a grid cell shows, reads back, filters keys and travels to and from its field.
// A cell holds a QVariant: QString for text, combo and button cells, qlonglong for
// whole numbers, double for float and number cells, QDate for date cells, bool for
// check boxes; an invalid QVariant is an empty cell.

#include "platform/dbschema.h"
#include "platform/dbvalue.h"
#include "platform/gridtypes.h"

#include <QVariant>

class QFontMetrics;

namespace grid {

// The text the user sees: numbers with the column's decimals, decimal character and
// group blanks, dates dd/mm/yyyy, check boxes "1" or "0".
QString displayText(const Column &column, const QVariant &cell);

// The unformatted value: numbers with "." and no group blanks, dates yyyy-mm-dd,
// check boxes "1" or "0", texts as they are.
QString valueText(const Column &column, const QVariant &cell);

// Reads a typed or program-given text into a cell. Numbers take either decimal
// character and ignore blanks; a number out of the column's range, a text that is
// not a number or a date that does not exist gives ok = false. Empty text: empty cell.
QVariant parseText(const Column &column, const QString &text, bool *ok = nullptr);

// Whether a typed number has no more decimals than the column shows (trailing zeros
// aside). True for any other text and any other column.
bool fitsDecimals(const Column &column, const QString &text);

// Whether a number cell refuses a typed number for its size alone: the number lies
// outside the column's range, its decimals taken (when the column takes no more than it
// shows). False for any other text, a number in range and any other column.
bool beyondRange(const Column &column, const QString &text);

// A date typed as dd/mm/yyyy, d/m/yy, dd-mm-yyyy, dd.mm.yyyy or yyyy-mm-dd; two-digit
// years fall in 1930-2029. Invalid when the text is no such date.
QDate parseDate(const QString &text);

// Whether a typed character may go into a number, whole-number, date or restricted
// text cell holding text, with the caret at caret and selectionLength characters
// selected. Signs only at the start of an unsigned or selected text; one decimal key
// ("," or ".") when the column has decimals; dates take digits and "/".
bool acceptsKey(const Column &column, QChar ch, const QString &text, int caret, int selectionLength);

// A comma or a point: the decimal keys of a number cell. Either is taken and shows as
// the column's decimal character (the number pad gives a point on a French keyboard).
bool isDecimalKey(QChar ch);

// Pixels a cell's text keeps free on each side when it is drawn.
inline constexpr int cellTextInset = 3;

// The longest code a column sized in characters is made to hold in capitals.
inline constexpr int codeLength = 4;

// The pixel width of a column `characters` wide, so that as many digits or a code or
// caption of that many characters fits in its cells (cells font) and its header (header
// font and margin on each side); a code of up to codeLength capitals, the widest ones
// included, fits too.
int columnPixels(double characters, const QFontMetrics &cells, const QFontMetrics &header, int headerMargin);

// A field's value as the cell holds it, and back. A text cell bound to a date field
// shows the date dd/mm/yyyy and writes it back as a date; a text that is not a date
// throws rt::Error (type mismatch).
QVariant fromField(const Column &column, const db::Value &value, db::FieldType fieldType);
db::Value toField(const Column &column, const QVariant &cell, db::FieldType fieldType);

} // namespace grid
