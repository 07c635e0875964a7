#pragma once
// A lock of another station on one file of the family, held by a connection of its own
// for as long as the object lives: for writing (a write transaction begun, as a station
// in the middle of its work) or for reading (a read left open, which a commit waits for).

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace fixture {

class Verrou_Poste {
public:
    enum class Sorte { Ecriture, Lecture };
    Verrou_Poste(const QString &fichier, Sorte sorte) : m_nom(QStringLiteral("verrou-poste-%1").arg(++s_compte))
    {
        QSqlDatabase b = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nom);
        b.setDatabaseName(fichier);
        b.open();
        QSqlQuery q(b);
        if (sorte == Sorte::Ecriture) {
            m_tenu = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        } else {
            m_tenu = q.exec(QStringLiteral("BEGIN")) && q.exec(QStringLiteral("SELECT * FROM sqlite_master")) && q.next();
            q.finish();
        }
    }
    ~Verrou_Poste()
    {
        {
            QSqlDatabase b = QSqlDatabase::database(m_nom, false);
            QSqlQuery(b).exec(QStringLiteral("ROLLBACK"));
            b.close();
        }
        QSqlDatabase::removeDatabase(m_nom);
    }
    Verrou_Poste(const Verrou_Poste &) = delete;
    Verrou_Poste &operator=(const Verrou_Poste &) = delete;
    bool tenu() const { return m_tenu; }

private:
    static inline int s_compte = 0;
    QString m_nom;
    bool m_tenu = false;
};

} // namespace fixture
