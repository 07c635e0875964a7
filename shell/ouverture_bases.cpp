#include "shell/ouverture_bases.h"

#include "platform/database.h"
#include "platform/prompts.h"
#include "shell/arret.h"
#include "shell/chemins.h"
#include "shell/etat.h"
#include "shell/modele_locale.h"
#include "shell/traduction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sqlite3.h> // the version the program was built against, for the module check
#include <sys/file.h>
#include <unistd.h>

namespace shell {

namespace {

const QString LocalFile = QStringLiteral("BDLOC.MDB");
const QString LockFile = QStringLiteral("BDLOC.LCK");
const QString LogFile = QStringLiteral("DAOCHECK.LOG");
const QString Crlf = QStringLiteral("\r\n");

int &lockHandle()
{
    static int fd = -1;
    return fd;
}

// The file of the shared library loaded in this process that holds the symbol, when its
// name begins with the stem; else the bare name given for it. The loader tells where the
// symbol lies, and the path is resolved as the process's map shows it.
QString loadedFile(const void *symbol, const QByteArray &stem, const QString &bareName)
{
    Dl_info info;
    if (dladdr(symbol, &info) == 0 || !info.dli_fname)
        return bareName;
    const QFileInfo file(QFile::decodeName(info.dli_fname));
    const QString path = file.canonicalFilePath();
    if (path.isEmpty() || !QFile::encodeName(QFileInfo(path).fileName()).startsWith(stem))
        return bareName;
    return path;
}

std::optional<QString> firstVersionIn(const QString &text)
{
    static const QRegularExpression version(QStringLiteral("\\d+(\\.\\d+)+"));
    const QRegularExpressionMatch m = version.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(0);
}

QStringList versionNumbers(const QString &version)
{
    QStringList n = version.split(u'.');
    while (n.size() < 4)
        n << QStringLiteral("0");
    return n;
}

// Takes the lock of the current directory's work data base for the whole run. False when
// another running copy holds it; throws when it cannot be taken for another reason.
bool lockWorkBase()
{
    if (lockHandle() >= 0)
        return true; // already ours
    const QByteArray path = QFile::encodeName(QDir::current().absoluteFilePath(LockFile));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw db::Error(db::err::CannotOpen, QString::fromLocal8Bit(strerror(errno)) + QStringLiteral(" : ") + LockFile);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
        throw db::Error(db::err::CannotOpen, QString::fromLocal8Bit(strerror(error)) + QStringLiteral(" : ") + LockFile);
    }
    lockHandle() = fd;
    return true;
}

void writeLine(QFile &log, const QString &line)
{
    const QByteArray bytes = (line + Crlf).toUtf8();
    if (log.write(bytes) != bytes.size()) {
        const QString erreur = log.errorString();
        log.resize(log.pos()); // no tail of the previous start's log left after a failure
        throw db::Error(db::err::General, erreur);
    }
}

// Ends the log at what this start wrote. The log is written over in place rather than
// emptied first: emptying a file that holds data makes the file system write it out at
// once, a wait at every start for the same few lines.
void closeLog(QFile &log)
{
    if (!log.resize(log.pos()))
        throw db::Error(db::err::General, log.errorString());
    log.close();
}

// The module check and DAOCHECK.LOG. Stops the program on a major.minor difference.
void checkModules(const QList<ModuleAcces> &modules)
{
    QFile log(QDir::current().absoluteFilePath(LogFile));
    if (!log.open(QIODevice::ReadWrite))
        throw db::Error(db::err::CannotOpen, log.errorString());
    writeLine(log, Titre_Log);
    writeLine(log, QString(66, u'-'));
    writeLine(log, QStringLiteral(" "));
    for (const ModuleAcces &m : modules) {
        if (!m.trouve)
            continue; // a module whose version cannot be read is not checked
        const QString majMin = Version_MajMin(*m.trouve);
        const QString buildRev = Version_BuildRev(*m.trouve);
        if (majMin != m.attenduMajMin) {
            closeLog(log);
            ui::msg(TRAD("Le module d'accès aux données ") + m.chemin + TRAD(" n'a pas la bonne version") + u'\r'
                    + TRAD(" Version attendue ") + m.attenduMajMin + TRAD("     Version rencontrée ") + majMin + u'\r'
                    + TRAD(" Le programme ne peut continuer sous peine d'endommager gravement vos données"));
            Arreter_Programme();
        }
        if (buildRev != m.attenduBuildRev)
            writeLine(log, m.chemin + QStringLiteral(" : version ") + majMin + u'.' + buildRev
                               + QStringLiteral(" au lieu de ") + m.attenduMajMin + u'.' + m.attenduBuildRev);
    }
    writeLine(log, QString(81, u'-'));
    closeLog(log);
}

// Deletes BDLOC.MDB and what a copy that ended abruptly left beside it.
void removeWorkBase(const QString &path)
{
    Bases.Base_Locale.close();
    if (QFile::exists(path) && !QFile::remove(path))
        throw db::Error(db::err::CannotOpen, QStringLiteral("%1 : %2").arg(LocalFile, QFile(path).errorString()));
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// An empty file (a new data base), or a copy of the model; a copy that fails leaves the
// file empty and returns false.
bool createFile(const QString &path, const QString &model)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw db::Error(db::err::CannotOpen, QStringLiteral("%1 : %2").arg(LocalFile, file.errorString()));
    if (model.isEmpty())
        return false;
    // Read and written as it is, without waiting for the disk: the work base is private
    // and rebuilt at every start.
    QFile source(model);
    const QByteArray pages = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    if (!pages.isEmpty() && source.error() == QFileDevice::NoError && file.write(pages) == pages.size())
        return true;
    file.resize(0);
    return false;
}

// Makes BDLOC.MDB again, a copy of the model when there is one, else empty, and attaches
// it to the planning data base's connection when that is open. True when it holds the
// model's tables. A model that cannot be copied or attached is given up (and removed,
// to be built again at the next start).
bool recreateWorkBase(const QString &model)
{
    const QString path = QDir::current().absoluteFilePath(LocalFile);
    removeWorkBase(path);
    bool copied = createFile(path, model);
    if (!Bases.Base_Plan.isOpen())
        return copied;
    // One unit of work on the planning connection covers it with the family's files. Its
    // tables have the names of the planning file's templates: statements name them with
    // their file. Private and rebuilt at every start: nothing is gained by waiting for the
    // disk.
    const auto attach = [&] {
        Bases.Base_Locale =
            Bases.Base_Plan.attachedFile(path, QStringLiteral("locale"), db::Naming::Qualified, db::Durability::Scratch);
    };
    try {
        attach();
    } catch (const db::Error &) {
        if (!copied)
            throw;
        QFile::remove(model);
        removeWorkBase(path);
        createFile(path, {});
        attach();
        copied = false;
    }
    return copied;
}

} // namespace

QString Version_MajMin(const QString &version)
{
    const QStringList n = versionNumbers(version);
    return n.at(0) + u'.' + n.at(1);
}

QString Version_BuildRev(const QString &version)
{
    const QStringList n = versionNumbers(version);
    return n.at(2) + u'.' + n.at(3);
}

QList<ModuleAcces> Modules_Installes()
{
    const QString sqliteBuilt = QStringLiteral(SQLITE_VERSION);
    const QString qtBuilt = QStringLiteral(QT_VERSION_STR);
    return {
        {loadedFile(reinterpret_cast<const void *>(&sqlite3_libversion), QByteArrayLiteral("libsqlite3"),
                    QStringLiteral("libsqlite3.so.0")),
         Version_MajMin(sqliteBuilt), Version_BuildRev(sqliteBuilt), firstVersionIn(db::Database::engineVersion())},
        {loadedFile(reinterpret_cast<const void *>(&QSqlDatabase::drivers), QByteArrayLiteral("libQt6Sql"),
                    QStringLiteral("libQt6Sql.so.6")),
         Version_MajMin(qtBuilt), Version_BuildRev(qtBuilt), firstVersionIn(QString::fromLatin1(qVersion()))},
    };
}

namespace {

// What an error while the work data base is made again is told as. Another copy holding
// it, or a cause the engine does not name: the usual message, the cause as its detail. A
// full disk, a failing disk, a file refused or damaged: that, in French, since the program
// is not open elsewhere then.
QString Message_Base_Travail(const db::Error &e)
{
    if (e.number() != db::err::RecordLocked && e.userMessage() != e.description())
        return e.userMessage();
    return TRAD("Cette application est déjà ouverte !") + Crlf + QStringLiteral("(Détail : Err. ")
           + QString::number(e.number()) + QStringLiteral(" : ") + e.description() + u')';
}

} // namespace

bool Ouverture_Bases(const QList<ModuleAcces> &modules)
{
    QString lastFolder;
    QString lastFile;

    try {
        checkModules(modules);
        for (short code : Chemins.Liste_Applis) {
            const Produit p = Produit_De(code);
            if (!p.chemin || p.chemin->isEmpty())
                continue;
            lastFolder = *p.chemin;
            lastFile = *p.fichier;
            *p.base = Ouvre_Base_Produit(code, *p.chemin + *p.fichier);
        }
    } catch (const db::Error &e) {
        // A data base that the layer could not open says why: read-only, damaged, busy...
        ui::msg(QStringLiteral("(Ouverture Bases): La base de données ") + lastFolder + lastFile
                + QStringLiteral(" n'a pu être ouverte !") + (e.file().isEmpty() ? QString() : Crlf + e.userMessage()));
        return false;
    }

    try {
        if (!lockWorkBase()) {
            ui::msg(TRAD("Cette application est déjà ouverte !"));
            return false;
        }
        QStringList templates;
        QString model;
        if (Bases.Base_Plan.isOpen()) {
            for (const QString &table : Bases.Base_Plan.tableNames())
                if (table.startsWith(QStringLiteral("TMP_"))) // capitals: tmp_x is no template
                    templates << table;
            model = Modele_Base_Locale(Bases.Base_Plan, templates);
        }
        const bool fromModel = recreateWorkBase(model);
        if (!Bases.Base_Plan.isOpen()) {
            ui::msg(QStringLiteral("(Ouverture Bases): La base de données ") + lastFolder + lastFile
                    + QStringLiteral(" n'a pu être ouverte !"));
            Arreter_Programme();
        }
        if (!fromModel)
            Bases.Base_Plan.copyTablesTo(templates, Bases.Base_Locale);
    } catch (const db::Error &e) {
        ui::msg(Message_Base_Travail(e));
        return false;
    }

    Ouvre_Trad(Reglages, Chemins.Chemin_Trad + Chemins.Fichier_Trad, Bases.Base_Locale);
    return true;
}

void Liberer_Base_Locale()
{
    Bases.Base_Locale.close();
    if (lockHandle() >= 0) {
        ::close(lockHandle()); // closing the file releases its lock
        lockHandle() = -1;
    }
}

db::Database Ouvre_Base_Produit(short code, const QString &path)
{
    // A file that holds no table at all (an empty file) is no family data base: it is
    // refused before anything is written into it. A family file that lacks one of its
    // tables is told by the procedure that needs that table.
    const db::Content famille = db::Content::Tables;
    if (!Bases.Base_Plan.isOpen())
        return db::Database::open(path, db::Durability::Durable, famille);
    switch (code) {
    case 1:
        return Bases.Base_Plan.attachedFile(path, QStringLiteral("stock"), famille);
    case 2:
        return Bases.Base_Plan.attachedFile(path, QStringLiteral("commune"), famille);
    case 5: // its TPAR has the name of the planning file's: named with its file
        return Bases.Base_Plan.attachedFile(path, QStringLiteral("achat"), db::Naming::Qualified, db::Durability::Durable,
                                            famille);
    default:
        return db::Database::open(path, db::Durability::Durable, famille);
    }
}

} // namespace shell
