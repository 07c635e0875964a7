#pragma once
// The rows a job changes, caught as the engine changes them (its pre-update hook on every
// connection of the family: each row inserted, updated or deleted, with its row id and its
// values), and replayed by the plainest program that makes the same changes: raw prepared
// statements, one per row change, in one transaction on the same files opened with the
// same journal. An update sets only the fields it changed; a row is found by its row id.
// Changes to files that are not the family's own (scratch files, the temporary schema) are
// counted apart and not replayed: they are not the job's output. Changes undone by a
// rollback (to a save point or of the whole transaction) are forgotten as the connection
// runs it, as the files forget them.

#ifndef SQLITE_ENABLE_PREUPDATE_HOOK
#error "define SQLITE_ENABLE_PREUPDATE_HOOK before the first include"
#endif

#include "bench/rawsqlite.h"
#include "platform/database.h"

#include <QDir>
#include <QHash>
#include <QSqlDriver>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace bench {

struct Changement {
    sqlite3 *connexion = nullptr;
    size_t numero = 0;           // in the order caught, across the connections
    int op = 0;                  // SQLITE_INSERT, SQLITE_UPDATE or SQLITE_DELETE
    int fichier = 0;             // index in Lignes_Changees::fichiers
    QByteArray table;
    sqlite3_int64 ancien = 0, nouveau = 0; // row ids before and after
    std::vector<int> champs;     // the fields written (all of them for an insert)
    std::vector<sqlite3_value *> valeurs;
    bool inchangee = false; // an update that wrote the row's own values
};

class Lignes_Changees {
public:
    // Catches the changes made to the files of the folder by the connections of the bases.
    Lignes_Changees(const QString &dossier, const QList<db::Database> &bases) : m_dossier(QDir(dossier).absolutePath())
    {
        for (const db::Database &b : bases) {
            sqlite3 *c = connexion(b);
            if (c && !m_connexions.contains(c)) {
                m_connexions.append(c);
                sqlite3_preupdate_hook(c, &Lignes_Changees::crochet, this);
                sqlite3_trace_v2(c, SQLITE_TRACE_STMT, &Lignes_Changees::trace, this);
            }
        }
    }
    ~Lignes_Changees()
    {
        arrete();
        for (Changement &c : changements)
            for (sqlite3_value *v : c.valeurs)
                sqlite3_value_free(v);
    }
    Lignes_Changees(const Lignes_Changees &) = delete;
    Lignes_Changees &operator=(const Lignes_Changees &) = delete;

    void arrete()
    {
        notePragmas();
        for (sqlite3 *c : std::as_const(m_connexions)) {
            sqlite3_preupdate_hook(c, nullptr, nullptr);
            sqlite3_trace_v2(c, 0, nullptr, nullptr);
        }
        m_connexions.clear();
        m_points.clear();
    }

    static sqlite3 *connexion(const db::Database &b)
    {
        if (!b.isOpen())
            return nullptr;
        const QVariant h = b.connection().driver()->handle();
        return h.isValid() ? *static_cast<sqlite3 *const *>(h.constData()) : nullptr;
    }

    // The changes of each kind; of the updates, those that wrote the row's own values.
    qsizetype compte(int op) const
    {
        qsizetype n = 0;
        for (const Changement &c : changements)
            n += c.op == op;
        return n;
    }
    qsizetype inchangees() const
    {
        qsizetype n = 0;
        for (const Changement &c : changements)
            n += c.inchangee;
        return n;
    }

    std::vector<Changement> changements;
    QStringList fichiers; // relative to the folder
    // Per file, the journal and syncs the program kept it with (a work file is written
    // without either): the replay writes each file as the program did.
    QList<QList<QByteArray>> reglages;
    qsizetype ailleurs = 0; // changes to other files, not replayed

private:
    static void crochet(void *moi, sqlite3 *c, int op, const char *schema, const char *table, sqlite3_int64 ancien,
                        sqlite3_int64 nouveau)
    {
        static_cast<Lignes_Changees *>(moi)->ajoute(c, op, schema, table, ancien, nouveau);
    }

    void ajoute(sqlite3 *c, int op, const char *schema, const char *table, sqlite3_int64 ancien, sqlite3_int64 nouveau)
    {
        const char *nom = sqlite3_db_filename(c, schema);
        const QString chemin = nom && *nom ? QDir(QString::fromUtf8(nom)).absolutePath() : QString();
        if (chemin.isEmpty() || !chemin.startsWith(m_dossier + u'/')) {
            ++ailleurs;
            return;
        }
        const QString relatif = chemin.mid(m_dossier.size() + 1);
        int fichier = int(fichiers.indexOf(relatif));
        if (fichier < 0) {
            fichier = int(fichiers.size());
            fichiers.append(relatif);
            m_origines.append({c, QByteArray(schema)});
        }
        Changement ch{c, m_numero++, op, fichier, QByteArray(table), ancien, nouveau, {}, {}};
        const int n = sqlite3_preupdate_count(c);
        for (int i = 0; op != SQLITE_DELETE && i < n; ++i) {
            sqlite3_value *nv = nullptr;
            sqlite3_preupdate_new(c, i, &nv);
            if (op == SQLITE_UPDATE) {
                sqlite3_value *av = nullptr;
                sqlite3_preupdate_old(c, i, &av);
                // A row written again with its own values is still written: its first
                // field stands for the write.
                if (pareilles(av, nv) && (i > 0 || !tousPareils(c, n)))
                    continue;
                ch.inchangee = ch.inchangee || (i == 0 && pareilles(av, nv));
            }
            ch.champs.push_back(i);
            ch.valeurs.push_back(sqlite3_value_dup(nv));
        }
        changements.push_back(std::move(ch));
    }

    static int trace(unsigned, void *moi, void *instruction, void *)
    {
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(instruction));
        if (sql)
            static_cast<Lignes_Changees *>(moi)->suit(sqlite3_db_handle(static_cast<sqlite3_stmt *>(instruction)),
                                                      QByteArray(sql).trimmed().toUpper());
        return 0;
    }

    // The save points of each connection, each with the number of changes caught when it
    // was set; the transaction's start is the empty name.
    void suit(sqlite3 *c, const QByteArray &sql)
    {
        std::vector<std::pair<QByteArray, size_t>> &points = m_points[c];
        const auto nom = [&](qsizetype debut) { return sql.mid(debut).trimmed(); };
        if (sql.startsWith("BEGIN")) {
            points.assign(1, {QByteArray(), m_numero});
        } else if (sql.startsWith("SAVEPOINT ")) {
            if (points.empty())
                points.push_back({QByteArray(), m_numero});
            points.push_back({nom(10), m_numero});
        } else if (sql.startsWith("RELEASE ")) {
            const QByteArray n = nom(sql.startsWith("RELEASE SAVEPOINT ") ? 18 : 8);
            for (size_t i = points.size(); i-- > 1;)
                if (points[i].first == n) {
                    points.resize(i);
                    break;
                }
        } else if (sql.startsWith("ROLLBACK TO ")) {
            const QByteArray n = nom(sql.startsWith("ROLLBACK TO SAVEPOINT ") ? 22 : 12);
            for (size_t i = points.size(); i-- > 1;)
                if (points[i].first == n) {
                    oublie(c, points[i].second);
                    points.resize(i + 1);
                    break;
                }
        } else if (sql.startsWith("ROLLBACK")) {
            if (!points.empty())
                oublie(c, points.front().second);
            points.clear();
        } else if (sql.startsWith("COMMIT") || sql.startsWith("END")) {
            points.clear();
        }
    }

    // Forgets the connection's changes caught from the given number on.
    void oublie(sqlite3 *c, size_t depuis)
    {
        auto garde = std::find_if(changements.begin(), changements.end(),
                                  [&](const Changement &ch) { return ch.numero >= depuis; });
        for (auto it = garde; it != changements.end(); ++it) {
            if (it->connexion == c) {
                for (sqlite3_value *v : it->valeurs)
                    sqlite3_value_free(v);
                continue;
            }
            if (garde != it)
                *garde = std::move(*it);
            ++garde;
        }
        changements.erase(garde, changements.end());
    }

    static bool tousPareils(sqlite3 *c, int n)
    {
        for (int i = 0; i < n; ++i) {
            sqlite3_value *a = nullptr, *b = nullptr;
            sqlite3_preupdate_old(c, i, &a);
            sqlite3_preupdate_new(c, i, &b);
            if (!pareilles(a, b))
                return false;
        }
        return true;
    }

    static bool pareilles(sqlite3_value *a, sqlite3_value *b)
    {
        const int t = sqlite3_value_type(a);
        if (t != sqlite3_value_type(b))
            return false;
        switch (t) {
        case SQLITE_NULL:
            return true;
        case SQLITE_INTEGER:
            return sqlite3_value_int64(a) == sqlite3_value_int64(b);
        case SQLITE_FLOAT:
            return sqlite3_value_double(a) == sqlite3_value_double(b);
        default: {
            const int n = sqlite3_value_bytes(a);
            return n == sqlite3_value_bytes(b)
                && std::memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b), size_t(n)) == 0;
        }
        }
    }

    // Read once the job is over: a pragma cannot run inside the hook of a change.
    void notePragmas()
    {
        for (qsizetype i = reglages.size(); i < m_origines.size(); ++i) {
            const auto &[c, schema] = m_origines.at(i);
            QList<QByteArray> r;
            for (const char *pragma : {"journal_mode", "synchronous"}) {
                sqlite3_stmt *q = nullptr;
                const QByteArray sql = "PRAGMA \"" + schema + "\"." + pragma;
                check(sqlite3_prepare_v2(c, sql.constData(), -1, &q, nullptr), c, sql.constData());
                if (sqlite3_step(q) == SQLITE_ROW)
                    r.append(QByteArray(pragma) + '=' + reinterpret_cast<const char *>(sqlite3_column_text(q, 0)));
                sqlite3_finalize(q);
            }
            reglages.append(r);
        }
    }

    QString m_dossier;
    QList<std::pair<sqlite3 *, QByteArray>> m_origines; // per file, where it was first seen
    QList<sqlite3 *> m_connexions;
    QHash<sqlite3 *, std::vector<std::pair<QByteArray, size_t>>> m_points;
    size_t m_numero = 0;
};

// The plainest program that makes the same changes to a copy of the files as they were
// before the job: the files attached to one raw connection (opened before the clock
// starts, as the program's are), each change one run of a statement prepared once for
// its table and fields.
class Rejeu {
public:
    Rejeu(const QString &dossier, const Lignes_Changees &lignes) : m_lignes(lignes)
    {
        m_brut = std::make_unique<RawConnection>(QStringLiteral(":memory:"));
        for (int i = 0; i < lignes.fichiers.size(); ++i) {
            const QString schema = QStringLiteral("f%1").arg(i);
            m_brut->attach(QDir(dossier).filePath(lignes.fichiers.at(i)), schema);
            for (const QByteArray &r : lignes.reglages.value(i)) {
                const QByteArray sql = "PRAGMA " + schema.toUtf8() + '.' + r;
                check(sqlite3_exec(m_brut->db, sql.constData(), nullptr, nullptr, nullptr), m_brut->db, sql.constData());
            }
        }
        // Each change's statement found before the clock starts: a raw program knows its
        // statements where it writes, it does not look them up by name.
        m_parChangement.reserve(lignes.changements.size());
        for (const Changement &c : lignes.changements)
            m_parChangement.push_back(instruction(c));
    }

    // Applies every change in one transaction; the rows changed.
    long long joue()
    {
        sqlite3 *db = m_brut->db;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        long long lignes = 0;
        for (size_t n = 0; n < m_lignes.changements.size(); ++n) {
            const Changement &c = m_lignes.changements[n];
            sqlite3_stmt *s = m_parChangement[n];
            int k = 1;
            for (sqlite3_value *v : c.valeurs)
                sqlite3_bind_value(s, k++, v);
            if (c.op == SQLITE_INSERT)
                sqlite3_bind_int64(s, k, c.nouveau);
            else
                sqlite3_bind_int64(s, k, c.ancien);
            m_brut->run(s, c.table.constData());
            lignes += sqlite3_changes(db);
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
        return lignes;
    }

private:
    sqlite3_stmt *instruction(const Changement &c)
    {
        QByteArray cle = QByteArray::number(c.op) + '|' + QByteArray::number(c.fichier) + '|' + c.table;
        for (int i : c.champs)
            cle += ',' + QByteArray::number(i);
        if (sqlite3_stmt *s = m_instructions.value(cle))
            return s;
        const QList<QByteArray> noms = champs(c.fichier, c.table);
        const QByteArray table = "f" + QByteArray::number(c.fichier) + ".\"" + c.table + '"';
        QByteArray sql;
        if (c.op == SQLITE_INSERT) {
            QByteArray liste, marques;
            for (int i : c.champs) {
                liste += '"' + noms.at(i) + "\",";
                marques += "?,";
            }
            sql = "INSERT INTO " + table + '(' + liste + "rowid) VALUES(" + marques + "?)";
        } else if (c.op == SQLITE_UPDATE) {
            sql = "UPDATE " + table + " SET ";
            for (int i : c.champs)
                sql += '"' + noms.at(i) + "\"=?,";
            sql.chop(1);
            sql += " WHERE rowid=?";
        } else
            sql = "DELETE FROM " + table + " WHERE rowid=?";
        sqlite3_stmt *s = m_brut->prepare(sql.constData());
        m_instructions.insert(cle, s);
        return s;
    }

    QList<QByteArray> champs(int fichier, const QByteArray &table)
    {
        const QByteArray cle = QByteArray::number(fichier) + '|' + table;
        if (m_champs.contains(cle))
            return m_champs.value(cle);
        QList<QByteArray> noms;
        sqlite3_stmt *q = nullptr;
        const QByteArray sql = "PRAGMA f" + QByteArray::number(fichier) + ".table_info(\"" + table + "\")";
        check(sqlite3_prepare_v2(m_brut->db, sql.constData(), -1, &q, nullptr), m_brut->db, sql.constData());
        while (sqlite3_step(q) == SQLITE_ROW)
            noms.append(reinterpret_cast<const char *>(sqlite3_column_text(q, 1)));
        sqlite3_finalize(q);
        m_champs.insert(cle, noms);
        return noms;
    }

    const Lignes_Changees &m_lignes;
    std::unique_ptr<RawConnection> m_brut;
    QHash<QByteArray, sqlite3_stmt *> m_instructions; // finalised with the connection
    QHash<QByteArray, QList<QByteArray>> m_champs;
    std::vector<sqlite3_stmt *> m_parChangement; // the statement of each change, in order
};

} // namespace bench
