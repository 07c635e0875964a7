#pragma once
// A small family for a test: a temporary folder holding what demo::createFamily writes
// (ini file, DBPATH.MDB, the program's folder and every data base, empty but for the
// parameter rows), with helpers to add, change or remove rows and files, and to start
// from the program's folder as the program does.

#include "demo/familybuilder.h"
#include "platform/database.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

namespace fixture {

using Champs = QList<QPair<QString, db::Value>>;

class FixtureFamily {
public:
    FixtureFamily(); // throws db::Error when the family cannot be written
    FixtureFamily(const FixtureFamily &) = delete;
    FixtureFamily &operator=(const FixtureFamily &) = delete;

    const demo::Family &family() const { return m_family; }
    QString root() const { return m_family.root; }
    QString programDir() const { return m_family.programDir; }

    // A handle on one of the family's files for a few reads or writes. The fixture keeps
    // one open per file until it is dropped: opening a file for each row would cost its
    // opening checks every time. The program under test opens its own handles beside it;
    // each sees what the other has committed.
    db::Database open(const QString &path) const;

    // Adds one row; the fields are given by name, in any order.
    void insert(const QString &path, const QString &table, const Champs &fields) const;
    // Adds several rows in one transaction.
    void insert(const QString &path, const QString &table, const QList<Champs> &rows) const;
    // Runs a statement with bound values on one file; returns the rows affected.
    int execute(const QString &path, const QString &sql, const db::Values &params = {}) const;

    // TPATH of DBPATH.MDB: replaces the row of a code, removes it, empties the table.
    void setPath(short code, const QString &folder, const QString &file) const;
    void removePath(short code) const;
    void clearPaths() const;

    // Rewrites kalmorin.ini with these lines.
    void writeIni(const QStringList &lines) const;

private:
    QTemporaryDir m_dir;
    demo::Family m_family;
    mutable QHash<QString, db::Database> m_bases; // by path; closed before the folder goes
};

// Makes a folder the current directory for its lifetime, as the program is started
// from its own folder; the previous current directory comes back afterwards.
class DossierCourant {
public:
    explicit DossierCourant(const QString &dir);
    ~DossierCourant();
    DossierCourant(const DossierCourant &) = delete;
    DossierCourant &operator=(const DossierCourant &) = delete;

private:
    QString m_previous;
};

} // namespace fixture
