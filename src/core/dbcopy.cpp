#include "core/dbcopy.h"
#include "core/dbhouse.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqliteerror.h"
#include "platform/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool renameOver(const QString& from, const QString& to)
{
    // POSIX rename replaces the target in one step.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString resolved(const QString& path)
{
    QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return QDir::cleanPath(c.isEmpty() ? fi.absoluteFilePath() : c);
}

QSet<QString> tableNames(Connection& c)
{
    Query q(QStringLiteral("dbcopy_tables"), &c);
    q.reopen(QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite%'"));
    QSet<QString> names;
    for (q.first(); !q.eof(); q.next())
        names.insert(q.field(0).asString().toLower());
    return names;
}

// Whether SQLite finds the whole file sound: a page that cannot be read or
// decrypted, or an index that disagrees with its table, shows here, while
// opening the file reads no more than its first pages.
bool passesIntegrityCheck(Connection& c)
{
    try {
        Query q(QStringLiteral("dbcopy_integrity"), &c);
        q.reopen(QStringLiteral("PRAGMA integrity_check"));
        return q.recordCount() == 1 && q.field(0).asString() == QLatin1String("ok");
    } catch (const DbError&) {
        return false;
    }
}

// A connection of its own on file, for work on a thread of its own.
void openOwn(Connection& c, const QString& file, const QString& key, bool readOnly)
{
    c.setDatabase(file, key);
    c.setOwnHandle(true);
    c.setReadOnly(readOnly);
    c.open();
}

} // namespace

namespace DbCopy {

QString backupFileName() { return QStringLiteral("djdb.mdb"); }

namespace {

const QString kExitCopySuffix = QStringLiteral("djdb.mdb");

// Whether name is that of an exit copy: an hour that exists, written
// "yyyyMMddHH", then the database's name.
bool isExitCopyName(const QString& name)
{
    static const QRegularExpression form(QStringLiteral("^\\d{10}") + QRegularExpression::escape(kExitCopySuffix) + QLatin1Char('$'));
    return form.match(name).hasMatch() &&
           QDateTime::fromString(name.left(10), QStringLiteral("yyyyMMddHH")).isValid();
}

// Removes the oldest exit copies of folder until `kept` remain, the one just
// written always among them.
void pruneExitCopies(const QString& folder, const QString& written, int kept)
{
    QDir dir(folder);
    QStringList copies;
    for (const QString& name : dir.entryList({QStringLiteral("*") + kExitCopySuffix}, QDir::Files, QDir::Name))
        if (isExitCopyName(name) && name != QFileInfo(written).fileName())
            copies << name;
    for (qsizetype i = 0; i < copies.size() - (kept - 1); ++i)
        dir.remove(copies[i]);
}

} // namespace

QString exitCopyTo(const QString& databaseFile, const QString& folder, const QDateTime& now, int kept)
{
    if (folder.isEmpty())
        return {};
    if (!QDir(folder).exists() && !QDir().mkdir(folder))  // one level only
        throw FileWrite::Error(QStringLiteral("备份文件夹不存在，也不能新建（只能新建最后一层文件夹）。"), folder);
    const QString target = folder + QLatin1Char('/') + now.toString(QStringLiteral("yyyyMMddHH")) + kExitCopySuffix;
    // Under a temporary name first: a failed copy never leaves a half file
    // under the backup's name, nor any other, and removes no older copy.
    FileWrite::copy(databaseFile, target);
    pruneExitCopies(folder, target, kept);
    return target;
}

bool isDatabaseFolder(const QString& folder, const QString& databaseFile)
{
    return resolved(folder) == resolved(QFileInfo(databaseFile).absolutePath());
}

QString backupTo(const QString& databaseFile, const QString& folder, const QString& key,
                 const std::function<void()>& afterEachStep)
{
    const QString target = QDir(folder).filePath(backupFileName());
    // A window's write that waits for the file meanwhile names the backup.
    const BusyWait::OwnWork backingUp(databaseFile, QStringLiteral("备份数据"));
    try {
        // SQLite writes the copy beside the backup and checks each of its
        // writes; the program's file writer syncs it and puts it in place
        // of the earlier backup, which stays should anything fail, and no
        // part of the failed copy stays.
        Connection source(QStringLiteral("backup_source"));
        openOwn(source, databaseFile, key, false);
        source.copyTo(target, FileWrite::Existing::Replace, key, afterEachStep);
        source.close();
    } catch (const DbDiskFullError&) {
        // What did not fit is the copy, not the database.
        throw Error(FileWrite::reasonOf(ENOSPC));
    } catch (const DbError& e) {
        throw Error(e.message());
    } catch (const FileWrite::Error& e) {
        throw Error(e.file() == target ? e.reason() : e.message());
    }
    return target;
}

QSet<QString> tablesOf(Connection& c)
{
    if (!c.connected())
        c.open();
    return tableNames(c);
}

SourceCheck checkRestoreSource(const QString& file, const QString& key, const QSet<QString>& needed)
{
    if (!QFileInfo(file).isFile())
        return SourceCheck::Missing;
    // A copy that wrote nothing, or was cut off inside its first page.
    if (QFileInfo(file).size() < Connection::NewPageSize)
        return SourceCheck::Damaged;
    try {
        Connection::check(file, key);
    } catch (const DbDamagedError&) {
        return SourceCheck::Damaged;
    } catch (const DbError&) {
        return SourceCheck::NotOpenable;
    }
    Connection candidate(QStringLiteral("restore_source"));
    try {
        // Only read; the source may be on read-only media.
        openOwn(candidate, file, key, true);
        if (!tableNames(candidate).contains(needed))
            return SourceCheck::ForeignDatabase;
        return passesIntegrityCheck(candidate) ? SourceCheck::Ok : SourceCheck::Damaged;
    } catch (const DbError&) {
        return SourceCheck::NotOpenable;
    }
}

namespace {

QString stagedName(const QString& databaseFile) { return databaseFile + QStringLiteral(".restore"); }
QString keptName(const QString& databaseFile) { return databaseFile + QStringLiteral(".old"); }

// What shows that a restore had not yet put its copy in the database's
// place: the staged copy, what is being made of it (its parts, the journal
// of its upgrade) and the parts of the copy of the database being kept
// aside where the file system makes no second link (the copy is made
// before the swap). The order is the order they are cleared in; the staged
// copy goes last. The parts of an earlier version's writer (".part") are
// among them.
QStringList swapNotDone(const QString& databaseFile)
{
    const QString staged = stagedName(databaseFile), kept = keptName(databaseFile);
    return FileWrite::partsLeft(kept) + QStringList{kept + QStringLiteral(".part")} + FileWrite::partsLeft(staged)
        + QStringList{staged + QStringLiteral(".part"), staged + QStringLiteral("-journal"), staged};
}

bool isLeft(const QString& file) { return QFileInfo(file).isFile(); }

// Whether the two files hold the same data: one file under two names (a
// second link), or the same bytes.
bool sameData(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)
        return true;
    if (sa.st_size != sb.st_size)
        return false;
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd())
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    return true;
}

} // namespace

QStringList restoreLeftovers(const QString& databaseFile)
{
    return QStringList{keptName(databaseFile)} + swapNotDone(databaseFile);
}

QString stageRestore(const QString& databaseFile, const QString& source, const QString& key)
{
    const QString incoming = stagedName(databaseFile);
    // What a restore cut off left goes first: a journal of an earlier
    // staged copy would otherwise be played back into the new one.
    for (const QString& left : restoreLeftovers(databaseFile))
        if (QFileInfo::exists(left) && !QFile::remove(left))
            throw Error(QStringLiteral("临时文件不能删除: %1").arg(left));
    const auto noRoom = [](const std::exception& e) {
        const auto* file = dynamic_cast<const FileWrite::Error*>(&e);
        return dynamic_cast<const DbDiskFullError*>(&e) || (file && file->reason() == FileWrite::reasonOf(ENOSPC));
    };
    try {
        FileWrite::copy(source, incoming);
    } catch (const FileWrite::Error& e) {
        if (noRoom(e))
            throw NoRoom(e.reason(), false);
        throw Error(QStringLiteral("%1\n文件：%2").arg(e.reason(), QDir::toNativeSeparators(e.file())));
    }
    // The copy keeps the source's mode; one from read-only media must still
    // take writes once it is the database.
    QFile::setPermissions(incoming, QFile::permissions(incoming) | QFile::ReadOwner | QFile::WriteOwner);
    QString why;
    if (!Connection::probe(incoming, key, &why)) {
        QFile::remove(incoming);
        throw Error(why);
    }
    // A backup of an earlier version is brought up to date here, on the
    // copy, so the swap that follows on the windows' thread has nothing
    // long left to do.
    try {
        Tdbhouse::bringFileUpToDate(incoming, key);
    } catch (const std::exception& e) {
        QFile::remove(incoming);
        QFile::remove(incoming + QStringLiteral("-journal"));
        if (noRoom(e))
            throw NoRoom(FileWrite::reasonOf(ENOSPC), true);
        if (auto* de = dynamic_cast<const DbError*>(&e))
            throw Error(de->message());
        throw;
    }
    return incoming;
}

void swapIn(Tdbhouse& db, const QString& incoming, const QString& key, const std::function<void()>& afterEachStep)
{
    const QString dbFile = db.adoconn.databasePath();
    const QString kept = keptName(dbFile);
    const auto stepDone = [&] {
        if (afterEachStep)
            afterEachStep();
    };
    // A write another program began on the database would be committed
    // into the file kept aside, and lost with it: the swap takes the write
    // lock first, waiting for such a write as a save does, and holds it
    // until the restored copy is in place. A wait that runs out refuses the
    // restore (DbBusyError) before anything changed.
    Connection writeLock(QStringLiteral("restore_lock"));
    std::optional<Transaction> locked;
    try {
        openOwn(writeLock, dbFile, key, false);
        locked.emplace(writeLock);
    } catch (...) {
        QFile::remove(incoming);
        throw;
    }
    db.closeAll();
    bool keptMade = false, replaced = false;
    try {
        // What an earlier swap left of the database kept aside goes first.
        for (const QString& left : QStringList{kept} + FileWrite::partsLeft(kept))
            if (QFileInfo::exists(left) && !QFile::remove(left))
                throw Error(QStringLiteral("临时文件不能删除: %1").arg(left));
        // The database as it is stays under a second name until the restored
        // one works: a second link to the same file, or else a copy.
        keptMade = ::link(QFile::encodeName(dbFile).constData(), QFile::encodeName(kept).constData()) == 0;
        if (!keptMade) {
            try {
                FileWrite::copy(dbFile, kept);
                keptMade = true;
            } catch (const FileWrite::Error& e) {
                throw Error(QStringLiteral("数据库文件不能保留: %1\n%2").arg(dbFile, e.reason()));
            }
        }
        stepDone();
        // One rename puts the restored copy in the database's place.
        if (!renameOver(incoming, dbFile))
            throw Error(QStringLiteral("数据库文件不能替换: %1").arg(dbFile));
        replaced = true;
        stepDone();
        locked.reset();
        writeLock.close();
        db.adoconn.open();
        db.adobd.open();
        db.bringSchemaUpToDate();
    } catch (const std::exception& e) {
        db.closeAll();
        if (replaced) {
            renameOver(kept, dbFile);
        } else if (keptMade) {
            // The database kept aside goes before the staged copy: what is
            // left meanwhile still reads as a swap not done.
            QFile::remove(kept);
        }
        QFile::remove(incoming);
        locked.reset();
        writeLock.close();
        try {
            db.adoconn.open();
            db.adobd.open();
        } catch (const std::exception&) {
            // The error below is what the caller reports.
        }
        if (auto* de = dynamic_cast<const DbError*>(&e))
            throw Error(de->message());
        throw;
    }
    QFile::remove(kept);
    stepDone();
}

void restoreFrom(Tdbhouse& db, const QString& source, const QString& key)
{
    swapIn(db, stageRestore(db.adoconn.databasePath(), source, key), key);
}

namespace {

// Tables every database of the program holds, whatever its version.
const char* const kProgramTables[] = {"userk", "scd", "yhqxb", "dd_spmcb", "dd_kcb", "dd_rkhzb", "dd_ckhzb"};

// Whether a restored copy a restore left may become the database: a
// database of the program, opened with the key, holding every table of the
// program's and of the database it replaces (kept aside, when that still
// opens), and sound in every page.
bool wholeRestoredCopy(const QString& copy, const QString& kept, const QString& key)
{
    QSet<QString> needed;
    for (const char* table : kProgramTables)
        needed.insert(QLatin1String(table));
    if (QFileInfo(kept).isFile()) {
        try {
            Connection before(QStringLiteral("restore_kept"));
            openOwn(before, kept, key, true);
            needed.unite(tableNames(before));
        } catch (const DbError&) {
            // What it held cannot be read: the program's own tables decide.
        }
    }
    return checkRestoreSource(copy, key, needed) == SourceCheck::Ok;
}

} // namespace

QString dataAside(const QString& databaseFile, const QString& key)
{
    const QString incoming = stagedName(databaseFile), kept = keptName(databaseFile);
    // The restored copy only when it is whole: a copy whose upgrade was cut
    // off still has its journal.
    if (isLeft(incoming) && !isLeft(incoming + QStringLiteral("-journal")) && wholeRestoredCopy(incoming, kept, key))
        return incoming;
    return isLeft(kept) ? kept : QString();
}

CutRestore finishInterruptedRestore(const QString& databaseFile, const QString& key,
                                    const std::function<void(const QString& step)>& afterEachStep)
{
    const QString incoming = stagedName(databaseFile), kept = keptName(databaseFile);
    const auto stepDone = [&](const QString& step) {
        if (afterEachStep)
            afterEachStep(step);
    };
    const auto remove = [&](const QString& file) {
        if (isLeft(file) && QFile::remove(file))
            stepDone(QStringLiteral("remove ") + QFileInfo(file).fileName());
    };
    const auto rename = [&](const QString& from) {
        if (!renameOver(from, databaseFile))
            return false;
        stepDone(QStringLiteral("rename %1 %2").arg(QFileInfo(from).fileName(), QFileInfo(databaseFile).fileName()));
        return true;
    };
    const QStringList notDone = swapNotDone(databaseFile);
    CutRestore found = CutRestore::None;
    if (!QFileInfo::exists(databaseFile)) {
        // Cut off between taking the database away and putting the restored
        // copy in its place (as an earlier version did it, in two renames).
        // Before the copy takes the place, what else shows a swap not done
        // goes, so that the database and the one kept aside are all that is
        // left once it has.
        const QString aside = dataAside(databaseFile, key);
        if (aside == incoming) {
            for (const QString& left : notDone)
                if (left != incoming)
                    remove(left);
            if (rename(incoming))
                found = CutRestore::Finished;
        }
        if (found == CutRestore::None && isLeft(kept) && rename(kept))
            found = CutRestore::Undone;
    } else if (std::any_of(notDone.begin(), notDone.end(), isLeft)) {
        // The staged copy, or what was being made of it, still beside the
        // database: the swap had not happened.
        found = CutRestore::Undone;
    } else if (isLeft(kept)) {
        // Only the database kept aside: the restored copy had taken its
        // place, unless what is kept aside is the database itself (an
        // earlier version cleared the staged copy first when it undid a
        // restore).
        found = sameData(kept, databaseFile) ? CutRestore::Undone : CutRestore::Finished;
    }
    // Once there is a database every file of the restore goes, the database
    // kept aside first: what is left at any moment meanwhile reads as
    // before.
    if (QFileInfo(databaseFile).isFile())
        for (const QString& left : restoreLeftovers(databaseFile))
            remove(left);
    return found;
}

} // namespace DbCopy
