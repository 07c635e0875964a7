// What users are told of the engine's errors: each condition met for real through the
// data layer (two connections for the busy file), then its French message, which says
// what happened and what to do, with the engine's text only as a detail line.

#include "platform/database.h"
#include "platform/tablecursor.h"
#include "support/failingvfs.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace db;

// Each row names a condition; raise() has meet() bring it about on a small data base and hands
// back the error thrown, whose number, file and message are then compared. init() runs before
// every row, so a file damaged or locked by one condition never reaches the next. A new condition
// needs both a branch in meet() and a row in the table, under the same name.
class tst_dberror : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;

    // Hands back an open data base whose single row 'A' is what the conditions work on: the
    // duplicate key collides with it, the long text overwrites it, the read-only DELETE aims at
    // it. The limit of 5 on TART_CODE is quoted in the message for a text too long.
    Database created() const
    {
        Database base = Database::create(m_path);
        base.createTable({"TART", {text("TART_CODE", 5), memo("TART_NOTE")}, {primaryKey({"TART_CODE"})}});
        base.execute("INSERT INTO TART (TART_CODE) VALUES ('A')");
        return base;
    }

    // The error that the condition named raises.
    Error raise(const QString &condition)
    {
        try {
            meet(condition);
        } catch (const Error &e) {
            return e;
        }
        // Reached when nothing was thrown, also when the name matches no branch of meet(): the row
        // then fails on "no error" rather than passing unnoticed.
        return Error(0, "no error");
    }

    // Has no result: success is the exception that leaves it. Connections, transactions and guards
    // are locals, so the unwinding releases them before the row's checks are made.
    void meet(const QString &condition)
    {
        // These two spoil the file itself, so the data base is made and closed first and only then
        // overwritten. They return early because the code below would create it again at the same
        // path.
        if (condition == "text file" || condition == "damaged file") {
            created().close();
            QFile f(m_path);
            if (condition == "text file") {
                f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                f.write(QByteArray(4096, 'x'));
            } else {
                // The description of the tables, after the file's header, overwritten.
                f.open(QIODevice::ReadWrite);
                // A SQLite file starts with a header of 100 bytes. Leaving it whole keeps the file
                // recognisable as a data base, so the error is Corrupt; the 'x' file above has no
                // such header and gives NotADatabase.
                f.seek(100);
                f.write(QByteArray(60, '\xff'));
            }
            f.close();
            // The opening alone must fail; no statement follows to bring the damage to light.
            Database::open(m_path);
            return;
        }
        Database base = created();
        if (condition == "busy") {
            // Another station writes: this one, told not to wait, is refused at once.
            Database station = Database::open(m_path);
            // With a timeout of 0, SQLite reports the lock at once instead of trying again for a
            // while.
            station.execute("PRAGMA busy_timeout = 0");
            Transaction other(base);
            // The insert takes SQLite's single write lock, and the open transaction keeps it while
            // the station tries its own. Outside a transaction it would be committed at once and
            // the station would get through.
            base.execute("INSERT INTO TART (TART_CODE) VALUES ('B')");
            station.execute("INSERT INTO TART (TART_CODE) VALUES ('C')");
        } else if (condition == "disk full") {
            // The limit is the present size plus two pages: a file of 5 pages may grow to 7. At
            // 4096 bytes a page that leaves 8 KB, far too little for the note of 65,536 characters
            // inserted next.
            base.execute(QString("PRAGMA max_page_count = %1").arg(base.scalar("PRAGMA page_count").toLong() + 2));
            base.execute("INSERT INTO TART (TART_CODE, TART_NOTE) VALUES ('B', ?)", {QString(64 * 1024, 'n')});
        } else if (condition == "write fails" || condition == "no space left") {
            // The file system refuses every write from the next one on.
            failingvfs::arm({failingvfs::Operation::Write, 1,
                             condition == "write fails" ? failingvfs::Outcome::IoError : failingvfs::Outcome::Full,
                             failingvfs::Span::Lasting},
                            m_dir->path());
            // The insert below throws, so only a guard is sure to end the failure, which would
            // otherwise last into later rows. It goes before base does, so base closes with writes
            // working again.
            const auto space = qScopeGuard([] { failingvfs::disarm(); });
            base.execute("INSERT INTO TART (TART_CODE) VALUES ('B')");
        } else if (condition == "read-only") {
            // The writing connection is closed first; the DELETE then goes through one opened with
            // true, and is what must be refused.
            base.close();
            Database::open(m_path, true).execute("DELETE FROM TART");
        } else if (condition == "duplicate key") {
            // Small 'a' against the stored 'A': the key takes them for the same value, so case
            // alone does not make a new one.
            base.execute("INSERT INTO TART (TART_CODE) VALUES ('a')");
        } else if (condition == "text too long") {
            // Six characters for a field of five, the shortest text that breaks the limit.
            base.execute("UPDATE TART SET TART_CODE = 'ABCDEF'");
        } else if (condition == "missing table") {
            base.execute("DROP TABLE TART");
            base.query("SELECT TART_CODE FROM TART");
        } else if (condition == "missing index") {
            TableCursor(base, "TART").setIndex("NTX_ABSENT");
        } else if (condition == "changed since read") {
            // The rows are read to the end before the other connection writes, so no SELECT still
            // under way can hold a read lock against it. The version kept in q then dates from
            // before that write.
            Query q = base.versionedQuery("SELECT TART_CODE FROM TART ORDER BY TART_CODE");
            while (q.next()) {
            }
            Database::open(m_path).execute("INSERT INTO TART (TART_CODE) VALUES ('B')");
            Transaction write(base);
            // The other connection's insert came after the reading, so the check must throw,
            // inside the very transaction that would have written.
            q.version().check(base);
        }
    }

private slots:
    // Runs once, before any data base is opened: a SQLite connection keeps the file system layer
    // chosen at its opening.
    void initTestCase() { failingvfs::install(); }

    void init()
    {
        // The old directory is deleted with its files when the new one takes its place.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath("PLAN.MDB");
    }

    void engineErrorsInFrench_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("message"); // <file>: the data base's path
        QTest::newRow("busy") << "busy" << err::RecordLocked
                              << "La base de données <file> est occupée par un autre poste : rien n'a été "
                                 "enregistré. Réessayez dans un instant.";
        QTest::newRow("disk full") << "disk full" << err::DiskFull
                                   << "Disque plein : rien n'a été enregistré dans la base de données <file>. "
                                      "Libérez de la place sur le disque, puis recommencez.";
        // Same number and same words as the row above, reached another way: there the engine's own
        // page limit, here the file system refusing the write.
        QTest::newRow("no space left") << "no space left" << err::DiskFull
                                       << "Disque plein : rien n'a été enregistré dans la base de données <file>. "
                                          "Libérez de la place sur le disque, puis recommencez.";
        QTest::newRow("write fails") << "write fails" << err::DiskIo
                                     << "Erreur d'écriture ou de lecture sur le disque : rien n'a été enregistré dans "
                                        "la base de données <file>. Vérifiez le disque ou la connexion au réseau, puis "
                                        "recommencez.";
        QTest::newRow("read-only") << "read-only" << err::ReadOnly
                                   << "La base de données <file> est en lecture seule (fichier ou dossier protégé en "
                                      "écriture) : rien ne peut y être enregistré. Faites autoriser l'écriture sur "
                                      "le fichier et son dossier, puis recommencez.";
        QTest::newRow("duplicate key") << "duplicate key" << err::DuplicateKey
                                       << "Cette valeur existe déjà dans la base de données <file> (doublon) : rien "
                                          "n'a été enregistré. Saisissez-en une autre.";
        // Names the field and its limit instead of the file, yet the error must still carry the
        // file's path, which is checked for every row.
        QTest::newRow("text too long") << "text too long" << err::FieldTooSmall
                                       << "Texte trop long pour le champ TART_CODE (5 caractères au plus) : rien n'a "
                                          "été enregistré. Raccourcissez votre saisie.";
        QTest::newRow("not a data base") << "text file" << err::NotADatabase
                                         << "Le fichier <file> n'est pas une base de données reconnue, ou il est "
                                            "endommagé. Remplacez-le par sa dernière sauvegarde.";
        QTest::newRow("damaged") << "damaged file" << err::Corrupt
                                 << "La base de données <file> est endommagée. Cessez d'y écrire et remplacez-la "
                                    "par sa dernière sauvegarde.";
        QTest::newRow("missing table")
            << "missing table" << err::NoSuchTable
            << "La base de données <file> n'a pas la structure attendue : une table ou un champ y manque. Faites "
               "mettre la base à jour, ou vérifiez les chemins d'accès des bases de données.";
        QTest::newRow("missing index")
            << "missing index" << err::NoSuchIndex
            << "La base de données <file> n'a pas la structure attendue : un index y manque. Faites mettre la base "
               "à jour, ou vérifiez les chemins d'accès des bases de données.";
        QTest::newRow("changed since read")
            << "changed since read" << err::RecordChanged
            << "Les données ont été modifiées par un autre poste depuis leur lecture : rien n'a été enregistré. "
               "Relisez-les, puis refaites votre modification.";
    }
    // Holds the message to exactly two lines: the French sentence, then the detail.
    void engineErrorsInFrench()
    {
        QFETCH(QString, condition);
        QFETCH(int, number);
        QFETCH(QString, message);
        const Error e = raise(condition);
        QCOMPARE(e.number(), number);
        QCOMPARE(e.file(), m_path);
        const QStringList lines = e.userMessage().split('\n');
        // Checked before the lines are read by index: a failed QCOMPARE leaves the function, so
        // at(1) cannot run past the end. An engine text with a line break of its own would fail
        // here too.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), message.replace("<file>", m_path));
        // The engine's own words come only as the detail.
        QCOMPARE(lines.at(1), "(Détail : " + e.description() + ")");
    }

    void otherErrorsKeepTheirOwnWords()
    {
        // The program's own messages, already French, and errors of no known condition.
        const Error own(err::NoCurrentRecord, "Erreur d'accès aux profils");
        // The French text comes back whole, with no detail line added.
        QCOMPARE(own.userMessage(), QString("Erreur d'accès aux profils"));
        const Error syntax(err::Syntax, "near \"SELEC\": syntax error");
        // With no French message for the condition, the engine's text is the message itself, not a
        // detail under one.
        QCOMPARE(syntax.userMessage(), syntax.description());
    }
};

QTEST_GUILESS_MAIN(tst_dberror)
#include "tst_dberror.moc"
