#pragma once
// The units of work of one long run (a launch, a multiple closing) grouped in one
// transaction of the shared data bases, each unit a Transaction nested in it, that is a
// save point: a unit that fails is undone alone and the units before it stay, while a
// thousand units cost a few commits, so a few syncs of the disk, instead of one each. A
// crash, or a commit that fails, loses the open group only: its units read as never done.
// So does an error after which the engine ends the group's transaction by itself (a full
// disk, an I/O error): the group is then lost, settled as failed at the next beginUnit or
// commit, and the next unit begins a new group.
//
// An open group keeps every other station's writer waiting: it is full once it holds
// MaxUnits units or has been open for MaxTimeMs, and its owner then commits it before
// the next unit. Nobody may be asked anything while it is open: a question between two
// of its units commits it first (beforeQuestion), and the next unit begins a new group.

#include "platform/database.h"

#include <QElapsedTimer>
#include <functional>
#include <optional>

namespace db {

class UnitGroup {
public:
    // At most 250 units or 2 seconds. A commit over the family's attached files costs up
    // to some twenty syncs (journals, super-journal, files): 250 units bring that under
    // 0.1 a unit, and on a slow disk two seconds still hold a hundred or so. Another
    // station's writer waits for the group (the busy timeout is 10 seconds, see
    // sqlitedialect.cpp): two seconds, plus the unit under way, keep it well inside that
    // wait. Its readers read on meanwhile, until the group's changes outgrow the engine's
    // page cache: they then wait for the commit, within the same timeout.
    static constexpr int MaxUnits = 250;
    static constexpr qint64 MaxTimeMs = 2000;

    // Told after each commit of the group, whoever asked for it: nothing once its units
    // are written, else the failure that undid every one of them (each unit counted
    // since the last call, the one under way when the group was lost included).
    using Settled = std::function<void(const Error *failure)>;

    UnitGroup(const Database &base, Settled settled);
    // A group still open is rolled back, its units undone: the run left it through an
    // exception, and what it counted of them goes with it.
    ~UnitGroup();
    UnitGroup(const UnitGroup &) = delete;
    UnitGroup &operator=(const UnitGroup &) = delete;

    bool isOpen() const { return m_transaction.has_value(); }
    // Open, but its transaction ended by the engine after an error: every unit is undone.
    bool lost() const;
    // Open, and holding its count of units or open for its time: to commit before the next.
    bool full() const;
    // Begins a group when none is open (waiting for other stations as a Transaction does:
    // throws Error once the busy timeout has passed), a lost one settled first; counts a
    // unit when one is to follow.
    void begin();
    void beginUnit();
    // Commits the open group, if any; `settled` is told how it went (a lost group is told
    // the error that ended it). Throws nothing.
    void commit();

    // Before a question to the user: the group open on this thread between two of its
    // units is committed, and the read transactions open on it end. Inside a unit nothing
    // is committed: the question is refused there as in any unit of work.
    static void beforeQuestion();

private:
    Database m_base;
    Settled m_settled;
    std::optional<Transaction> m_transaction;
    UnitGroup *m_outer = nullptr; // the group open on this thread before this one
    int m_depth = 0;              // transactions open on the connection when it began
    int m_units = 0;
    QElapsedTimer m_open;
};

} // namespace db
