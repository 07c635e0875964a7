#include "platform/fileatfault.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <sqlite3.h>

namespace db {

namespace {

struct File {
    QString schema;
    QString path;
};

QList<File> filesOf(const Database &base)
{
    QList<File> files;
    Query q = base.query(QStringLiteral("PRAGMA database_list"));
    while (q.next()) {
        const QString path = q.value(2).toString();
        if (!path.isEmpty()) // the temporary store and memory files have none
            files.append({q.value(1).toString(), QFileInfo(path).absoluteFilePath()});
    }
    return files;
}

// Whether another connection, of this process or another one, holds the file for
// writing: a write transaction begun on a connection of its own is refused at once.
bool heldForWriting(const QString &path)
{
    sqlite3 *probe = nullptr;
    bool held = false;
    if (sqlite3_open_v2(path.toUtf8().constData(), &probe, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_exec(probe, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        held = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        if (rc == SQLITE_OK)
            sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(probe);
    return held;
}

QString lockedFile(const Database &base)
{
    if (base.inTransaction())
        return {}; // this connection's own locks would answer for the others'
    for (const File &f : filesOf(base))
        if (heldForWriting(f.path))
            return f.path;
    return {};
}

QString fullFile(const Database &base)
{
    const QList<File> files = filesOf(base);
    for (const File &f : files) {
        const QString schema = u'"' + QString(f.schema).replace(u'"', QStringLiteral("\"\"")) + u'"';
        const qint64 pages = base.scalar(QStringLiteral("PRAGMA %1.page_count").arg(schema)).toLong();
        const qint64 most = base.scalar(QStringLiteral("PRAGMA %1.max_page_count").arg(schema)).toLong();
        if (most > 0 && pages >= most)
            return f.path;
    }
    // Files on one disk share its room: none of them is the one full more than another.
    QString least;
    qint64 leastRoom = -1;
    bool differ = false;
    QByteArray device;
    for (const File &f : files) {
        const QStorageInfo disk(QFileInfo(f.path).absolutePath());
        if (!device.isEmpty() && disk.device() != device)
            differ = true;
        device = disk.device();
        if (leastRoom < 0 || disk.bytesAvailable() < leastRoom) {
            leastRoom = disk.bytesAvailable();
            least = f.path;
        }
    }
    return differ ? least : QString();
}

} // namespace

void nameFileAtFault(const Database &base, Error &e)
{
    if (!base.isOpen() || (e.number() != err::RecordLocked && e.number() != err::DiskFull))
        return;
    QString file;
    try {
        file = e.number() == err::RecordLocked ? lockedFile(base) : fullFile(base);
    } catch (const Error &) {
        return; // the connection cannot even be read: the error keeps its file
    }
    if (!file.isEmpty())
        e.setFile(file);
}

} // namespace db
