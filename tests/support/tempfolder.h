#pragma once
// A temporary folder for the data-layer tests, renewed for each test function, with data
// base files made in it from a table declaration and a few rows; and the error number of
// an engine call, for tables of cases.

#include "platform/database.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace fixture {

class TempFolder {
public:
    // A new empty folder in place of the last one, which goes with its files. False when
    // the folder could not be made.
    bool renew();

    QString dir() const;
    QString path(const QString &name) const;

    // A new file in the folder holding the table and its rows, each row giving every field
    // in the declaration's order.
    db::Database create(const QString &name, const db::TableDef &table, const QList<db::Values> &rows = {}) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The number of the db::Error that the action throws; 0 when it throws none.
int errorOf(const std::function<void()> &action);

} // namespace fixture
