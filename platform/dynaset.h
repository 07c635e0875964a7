#pragma once
// The rows of a query, with find first/next/previous/last on a condition. Rows of a
// query over one table can be edited and deleted through it.

#include "platform/database.h"

namespace db {

class Dynaset {
public:
    Dynaset() = default;
    Dynaset(const Database &base, const QString &sql, const Values &params = {});

    bool isOpen() const;
    void requery();

    // condition is an expression over the query's columns, with "?" marks bound to params.
    // Without a match, noMatch() is set and the current record stays where it was.
    void findFirst(const QString &condition, const Values &params = {});
    void findNext(const QString &condition, const Values &params = {});
    void findPrevious(const QString &condition, const Values &params = {});
    void findLast(const QString &condition, const Values &params = {});
    bool noMatch() const;

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    bool eof() const;
    bool bof() const;
    qint64 recordCount() const;
    qint64 position() const; // 0-based, -1 without a current record
    void setPosition(qint64 row);

    Value field(const QString &name) const;
    void setField(const QString &name, const Value &value);
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void remove();

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

} // namespace db
