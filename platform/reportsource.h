#pragma once
// The rows of a report: its tables read from their locations (data base files), joined
// on the template's links and ordered by its groups then its sort fields, one row at a
// time so that memory does not grow with the row count.

#include "platform/database.h"
#include "platform/reporttemplate.h"

#include <QHash>
#include <optional>
#include <vector>

namespace rpt {

class RowSource {
public:
    // Opens every location read only. Throws Error NoLocation for a table without one or
    // whose file, table or field is missing, and db::Error from the data base.
    explicit RowSource(const Template &report);
    ~RowSource();
    RowSource(const RowSource &) = delete;
    RowSource &operator=(const RowSource &) = delete;

    bool next();
    // The current row, one value per column of every table in the template's order.
    const std::vector<Value> &row() const { return m_row; }
    // The column of "{TABLE.FIELD}" (compared without case), or -1.
    int column(const QString &fullName) const
    {
        const auto spelled = m_columns.constFind(fullName);
        return spelled != m_columns.cend() ? *spelled : m_columns.value(fullName.toLower(), -1);
    }

    // The record selection as a condition of the query, when it is comparisons of fields
    // with Date (y, m, d) (whole days) or texts with a text literal (equality), joined by
    // "and": a report of a few rows out of many then reads only those. The condition never
    // drops a row that the formula keeps; the renderer still evaluates the formula on
    // every row read. Nothing for any other formula.
    struct Prefilter {
        QString where;
        db::Values values;
    };
    std::optional<Prefilter> prefilter(const Template &report, const QString &selection) const;

private:
    db::Database m_base;
    std::optional<db::Query> m_query;
    QStringList m_attached;
    QHash<QString, int> m_columns; // by the template's spelling and in lower case
    std::vector<db::FieldType> m_types;
    std::vector<Value> m_row;
};

} // namespace rpt
