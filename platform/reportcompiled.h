#pragma once
// A template ready to print: every formula parsed once and its references checked, the
// running totals of its Sum and Count calls, and the row that the formulas read.

#include "platform/reportsource.h"

#include <QFont>

#include <unordered_map>

namespace rpt {

struct CompiledObject {
    const ReportObject *source;
    Formula formula; // field objects
    QFont font;
};

struct CompiledSection {
    const Section *source;
    std::vector<CompiledObject> objects;
    bool grows = false; // some object grows with its text: the height depends on the row
};

struct Total {
    Summary summary;
    int level = 0; // group level that restarts it; 0: the whole report
    double sum = 0;
    double count = 0;
};

struct Compiled {
    // Throws Error naming the formula at fault.
    explicit Compiled(const Template &report);

    QHash<QString, Formula> formulas; // by full name; the first of a name
    Formula selection;
    std::vector<CompiledSection> sections;
    std::vector<Total> totals;
};

// The row being printed, as the formulas see it.
class RowContext : public Context {
public:
    RowContext(const Compiled &compiled, const RowSource &source) : m_compiled(compiled), m_source(source) {}

    const std::vector<Value> *row = nullptr;
    int page = 0;

    Value field(const QString &fullName) const override;
    Value referencedField(const void *reference, const QString &fullName) const override;
    Value formula(const QString &fullName) const override;
    Value referencedFormula(const void *reference, const QString &fullName) const override;
    int pageNumber() const override { return page; }
    Value summary(const void *id) const override;

    // Adds the current row to every total, and restarts those of the groups from level on.
    void accumulate(std::vector<Total> &totals) const;
    static void restart(std::vector<Total> &totals, int level);

private:
    Value evaluateFormula(const Formula *formula, const QString &fullName) const; // null: Null

    const Compiled &m_compiled;
    const RowSource &m_source;
    mutable int m_depth = 0;
    mutable std::unordered_map<const void *, int> m_columns; // by reference, as field names them
    mutable std::unordered_map<const void *, const Formula *> m_formulas; // by reference; null: none of that name
};

// Where a formula stands, for messages: "Formule {@NAME} : ...".
[[noreturn]] void formulaError(const QString &where, const Error &e);

} // namespace rpt
