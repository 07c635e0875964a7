/*
 * Creates a data base file in a temporary folder and gives it just three tables, TZPR, TZMN and
 * TZCH, picked from the full planning schema so that the tests run on the real column definitions.
 * The tables start empty; the helper methods insert passwords, menu rights and field rights one
 * row at a time.
 */
#pragma once
// A planning data base holding only the profile tables, for the log-in and rights tests.

#include "platform/database.h"
#include "shell/schema.h"
#include "shell/schema_plan.h"

#include <QTemporaryDir>

class ProfileTables {
public:
    ProfileTables()
    {
        m_base = db::Database::create(m_dir.filePath(QStringLiteral("PLAN.MDB")));
        QList<db::TableDef> tables;
        for (const db::TableDef &t : schema::planTables())
            if (t.name == QLatin1String("TZPR") || t.name == QLatin1String("TZMN") || t.name == QLatin1String("TZCH"))
                tables.append(t);
        schema::createTables(m_base, tables);
    }

    // The reference is const, yet rows can be written and tables dropped through it.
    const db::Database &base() const { return m_base; }

    void password(const QString &profil, qint64 code) const
    {
        m_base.execute(QStringLiteral("INSERT INTO TZPR (TZPR_PROFIL, TZPR_MDP, TZPR_NOTE) VALUES (?, ?, ' ')"),
                       {profil, code});
    }
    void menuRight(const QString &profil, const QString &entree, int acces) const
    {
        m_base.execute(QStringLiteral("INSERT INTO TZMN (TZMN_PROFIL, TZMN_NOM, TZMN_ACCES) VALUES (?, ?, ?)"),
                       {profil, entree, acces});
    }
    void fieldRight(const QString &profil, const QString &fenetre, const QString &controle, int acces) const
    {
        m_base.execute(QStringLiteral("INSERT INTO TZCH (TZCH_PROFIL, TZCH_FRMNOM, TZCH_CHPNOM, TZCH_ACCES, "
                                      "TZCH_CHPTAG) VALUES (?, ?, ?, ?, ?)"),
                       {profil, fenetre, controle, acces, controle.left(30)});
    }

private:
    // Declared before the data base so that it is destroyed after it: the folder is removed once
    // the handle is gone.
    QTemporaryDir m_dir;
    db::Database m_base;
};
