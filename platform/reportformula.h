#pragma once
// The formula language of report templates: field references {TABLE.FIELD}, formula
// references {@NAME}, string, number and boolean literals, arithmetic, "&" joining,
// comparisons, and/or/not, if-then-else and a few functions (Date, ToText, Trim, ...).
// A formula is parsed once and evaluated for each row against a context.

#include "platform/dberror.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace rpt {

namespace err {
// Engine errors have their own numbers, away from the data-access ones.
constexpr int FormulaSyntax = 20515;
constexpr int FormulaEval = 20516;
constexpr int TemplateNotFound = 20500;
constexpr int TemplateDamaged = 20501;
constexpr int NoSuchFormula = 20502;
constexpr int NoLocation = 20503;
constexpr int NoPrinter = 20504;
constexpr int OutputFailed = 20505;
constexpr int Cancelled = 20506; // the user stopped a long print: no message
} // namespace err

// Derived from db::Error so that a window shows engine and data errors with one handler.
class Error : public db::Error {
public:
    using db::Error::Error;
};

// A formula value: the language knows strings, numbers, dates, date-times and booleans;
// a field read as Null stays Null.
class Value {
public:
    enum class Kind { Null, String, Number, Date, DateTime, Boolean };

    Value() = default;
    Value(const QString &text) : m_kind(Kind::String), m_data(text) {}
    Value(const char *text) : Value(QString::fromUtf8(text)) {}
    Value(double number) : m_kind(Kind::Number), m_data(number) {}
    Value(int number) : Value(double(number)) {}
    Value(bool flag) : m_kind(Kind::Boolean), m_data(flag) {}
    Value(const QDate &day) : m_kind(day.isValid() ? Kind::Date : Kind::Null), m_data(day) {}
    Value(const QDateTime &moment)
        : m_kind(moment.isValid() ? Kind::DateTime : Kind::Null), m_data(moment) {}

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    // A text's own string, not converted again.
    QString string() const
    {
        return m_kind == Kind::String ? *static_cast<const QString *>(m_data.constData()) : m_data.toString();
    }
    double number() const { return m_data.toDouble(); }
    bool boolean() const { return m_data.toBool(); }
    QDate date() const { return m_kind == Kind::DateTime ? m_data.toDateTime().date() : m_data.toDate(); }
    QDateTime dateTime() const;

    // As a field object shows it: numbers with `decimals` (-1: as few as needed), dates
    // dd/MM/yyyy, booleans True/False, Null as nothing.
    QString toText(int decimals = -1) const;
    bool operator==(const Value &other) const;

private:
    Kind m_kind = Kind::Null;
    QVariant m_data;
};

// What a formula reads while it is evaluated.
class Context {
public:
    virtual ~Context() = default;
    virtual Value field(const QString &fullName) const = 0;     // "{TABLE.FIELD}"
    // The same field as one reference of a parsed formula names it (reference: the same
    // for that place of the formula on every row): a context that evaluates the same
    // formulas row after row may keep where each reference's field stands.
    virtual Value referencedField(const void *reference, const QString &fullName) const
    {
        Q_UNUSED(reference);
        return field(fullName);
    }
    virtual Value formula(const QString &fullName) const = 0;   // "{@NAME}"
    // The same formula as one reference of a parsed formula names it, as referencedField.
    virtual Value referencedFormula(const void *reference, const QString &fullName) const
    {
        Q_UNUSED(reference);
        return formula(fullName);
    }
    virtual int pageNumber() const = 0;
    // The running value of a Sum or Count call (Formula::summaries()); by default the
    // context keeps none.
    virtual Value summary(const void *id) const;
};

class Formula;

// A Sum or Count call: of its argument, over the rows of the group whose field it names
// ("{TABLE.FIELD}"), or of the whole report. Its value is complete in that group's footer.
struct Summary {
    const void *id;    // what Context::summary() receives for this call
    bool count;        // Count, else Sum
    std::shared_ptr<const Formula> argument;
    QString group;     // empty: the whole report
};

class Formula {
public:
    Formula() = default; // empty: evaluates to Null
    // Throws Error FormulaSyntax, with the position and what was expected, or an unknown
    // function or a wrong argument count.
    static Formula parse(const QString &text);

    bool isEmpty() const { return !m_root; }
    // Throws Error FormulaEval on mismatched types or a value out of range.
    Value evaluate(const Context &context) const;
    // The references it holds, in full notation, for checking them against a template.
    QStringList fieldRefs() const;
    QStringList formulaRefs() const;
    QList<Summary> summaries() const;

    struct Node;
    // A formula made of a part of a parsed one (a summary's argument).
    static Formula fromNode(std::shared_ptr<const Node> root);

private:
    std::shared_ptr<const Node> m_root;
};

} // namespace rpt
