#pragma once
// Column and cell settings of the grid. The cell-type numbers are the ones the windows
// and the grid tools store and compare (0 date, 1 text, 2 float, 3 whole number,
// 7 button, 8 combo list, 10 check box, 13 number), so they are kept as they are.

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

namespace grid {

enum class CellType {
    Date = 0,     // dd/mm/yyyy
    Edit = 1,     // text
    Float = 2,    // number with a decimal character of its own (TypeFloatDecimalChar)
    Integer = 3,  // whole number
    Button = 7,   // push button, reported by buttonClicked
    ComboBox = 8, // pick list
    CheckBox = 10,
    Number = 13,  // number with decimals and a decimal text (TypeNumberDecimal)
};

struct Column {
    QString header;          // row 0 text
    QString field;           // bound field (DataField); empty: not bound
    CellType type = CellType::Edit;
    int maxLength = 0;       // text cells; 0: no limit
    QString allowedChars;    // text cells; empty: any character
    int decimals = 2;        // float and number cells
    QChar decimalChar = QLatin1Char('.');
    bool thousands = false;  // blank between groups of three digits when shown
    // Float and number cells: a typed number with more decimals than the cell shows is
    // refused, so that the cell never holds a value other than the one it shows.
    bool exactDecimals = false;
    // Float and number cells: a rule of the window on a typed number that the settings
    // above take (a quantity no order may hold); a number it refuses is refused as they
    // would refuse it. Empty: none.
    std::function<bool(double)> admits;
    double min = -99999999.99;
    double max = 99999999.99;
    QStringList items;       // combo list cells
    QString buttonText;      // button cells
    double width = 10;       // in characters of the grid's font
    bool hidden = false;
    bool locked = false;
};

// Shorthands for the column declarations of the windows.
inline Column textColumn(const QString &header, const QString &field = {}, int maxLength = 0, double width = 10)
{
    Column c;
    c.header = header;
    c.field = field;
    c.maxLength = maxLength;
    c.width = width;
    return c;
}
inline Column numberColumn(const QString &header, const QString &field, int decimals, double width = 10,
                           bool thousands = false)
{
    Column c;
    c.header = header;
    c.field = field;
    c.type = CellType::Number;
    c.decimals = decimals;
    c.thousands = thousands;
    c.width = width;
    return c;
}
inline Column floatColumn(const QString &header, const QString &field, int decimals, double width = 10)
{
    Column c = numberColumn(header, field, decimals, width);
    c.type = CellType::Float;
    return c;
}
inline Column integerColumn(const QString &header, const QString &field = {}, double width = 8)
{
    Column c;
    c.header = header;
    c.field = field;
    c.type = CellType::Integer;
    c.decimals = 0;
    c.min = -99999999;
    c.max = 99999999;
    c.width = width;
    return c;
}
inline Column dateColumn(const QString &header, const QString &field = {}, double width = 10)
{
    Column c;
    c.header = header;
    c.field = field;
    c.type = CellType::Date;
    c.width = width;
    return c;
}
inline Column checkColumn(const QString &header, const QString &field = {}, double width = 5)
{
    Column c;
    c.header = header;
    c.field = field;
    c.type = CellType::CheckBox;
    c.width = width;
    return c;
}
inline Column comboColumn(const QString &header, const QString &field, const QStringList &items,
                          double width = 12)
{
    Column c;
    c.header = header;
    c.field = field;
    c.type = CellType::ComboBox;
    c.items = items;
    c.width = width;
    return c;
}
inline Column buttonColumn(const QString &header, const QString &text, double width = 6)
{
    Column c;
    c.header = header;
    c.type = CellType::Button;
    c.buttonText = text;
    c.width = width;
    return c;
}

// Entry i (0 to 19) of the standard 20-colour system palette; black outside.
QColor paletteColor(int index);

// The sheet print settings, with the values the grid starts with.
struct PrintSettings {
    bool PrintBorder = true;
    bool PrintColHeaders = true;
    bool PrintRowHeaders = true;
    int PrintOrientation = 0; // 0 the printer's, 1 portrait, 2 landscape
    bool PrintGrid = true;
    bool PrintColor = false;
    bool PrintShadows = true;
    int PrintType = 0;        // 0 the whole sheet (only value used)
};

} // namespace grid
