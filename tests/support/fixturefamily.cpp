/*
 * Builds a temporary family of data bases and gives tests short ways to change its rows. The
 * helpers that touch a data base go through open, which keeps one handle per path in a cache that
 * const methods may fill. DossierCourant stands apart: it moves the process to another folder and
 * back.
 */
#include "fixturefamily.h"

#include <QDir>
#include <QStringList>

namespace fixture {

FixtureFamily::FixtureFamily()
{
    if (!m_dir.isValid())
        throw db::Error(db::err::CannotOpen, m_dir.errorString());
    m_family = demo::createFamily(m_dir.path());
}

db::Database FixtureFamily::open(const QString &path) const
{
    // The key is the path as written, so two spellings of one file get two handles. A new entry
    // starts closed and is opened just below.
    db::Database &base = m_bases[path];
    if (!base.isOpen())
        base = db::Database::open(path);
    return base;
}

void FixtureFamily::insert(const QString &path, const QString &table, const Champs &fields) const
{
    // The type is spelled out to reach the overload for several rows, since Champs is itself a
    // list.
    insert(path, table, QList<Champs>{fields});
}

void FixtureFamily::insert(const QString &path, const QString &table, const QList<Champs> &rows) const
{
    const db::Database base = open(path);
    db::Transaction work(base);
    // Each row builds its own statement, so rows may name different fields. Fields A and B give
    // "(A, B) VALUES (?, ?)"; names go into the text, values are bound.
    for (const Champs &fields : rows) {
        QStringList names;
        QStringList marks;
        db::Values values;
        for (const auto &f : fields) {
            names << f.first;
            marks << QStringLiteral("?");
            values << f.second;
        }
        base.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     values);
    }
    work.commit();
}

int FixtureFamily::execute(const QString &path, const QString &sql, const db::Values &params) const
{
    return open(path).execute(sql, params);
}

void FixtureFamily::setPath(short code, const QString &folder, const QString &file) const
{
    // Deleting first leaves one row per code; a code with no row yet deletes nothing.
    removePath(code);
    insert(m_family.dbpathPath, QStringLiteral("TPATH"),
           {{QStringLiteral("TPATH_CODAPPLI"), int(code)},
            {QStringLiteral("TPATH_path"), folder},
            {QStringLiteral("TPATH_NOMMDB"), file},
            {QStringLiteral("TPATH_PROD"), QStringLiteral("PRODUIT %1").arg(code)}});
}

void FixtureFamily::removePath(short code) const
{
    execute(m_family.dbpathPath, QStringLiteral("DELETE FROM TPATH WHERE TPATH_CODAPPLI = ?"), {int(code)});
}

void FixtureFamily::clearPaths() const
{
    execute(m_family.dbpathPath, QStringLiteral("DELETE FROM TPATH"));
}

void FixtureFamily::writeIni(const QStringList &lines) const
{
    demo::writeIni(m_family, lines);
}

DossierCourant::DossierCourant(const QString &dir)
    : m_previous(QDir::currentPath())
{
    // If this throws, the destructor does not run, and none is needed: the directory has not
    // changed.
    if (!QDir::setCurrent(dir))
        throw db::Error(db::err::FileNotFound, QStringLiteral("Dossier introuvable : ") + dir);
}

DossierCourant::~DossierCourant()
{
    QDir::setCurrent(m_previous);
}

} // namespace fixture
