#pragma once
#include <QDateTime>
#include <QSet>
#include <QString>
#include <functional>
#include <stdexcept>

class Connection;
class Tdbhouse;

// Copies of the database file for backup and restore, made while the program
// keeps running. Failures raise DbCopy::Error saying what went wrong; the
// windows show their own texts.
namespace DbCopy {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), msg_(message) {}
    const QString& message() const { return msg_; }

private:
    QString msg_;
};

// A restore's copy that did not fit on the disk of the database's folder:
// the backup being copied beside the database, or (upgrading) that copy,
// of a backup of an earlier version, being brought up to date. The
// database is as it was.
class NoRoom : public Error {
public:
    NoRoom(const QString& reason, bool upgrading) : Error(reason), upgrading_(upgrading) {}
    bool upgrading() const { return upgrading_; }

private:
    bool upgrading_;
};

// The name a backup file gets in its folder.
QString backupFileName();

// The copy of the closed database file made at exit into folder, named
// after the hour ("yyyyMMddHH" + "djdb.mdb"), through FileWrite::copy:
// returns the path written (empty when no folder is set). A folder that is
// missing is made (one level only). A copy that cannot be made (the folder
// missing and not made, a full disk) raises FileWrite::Error with the
// reason, leaving no part of it and every earlier copy in the folder. Once
// the copy is in place, the oldest exit copies in the folder go, so that
// the newest `kept` remain, the one just written among them whatever the
// clock said when the others were made; no other file is touched.
QString exitCopyTo(const QString& databaseFile, const QString& folder, const QDateTime& now, int kept);

// Whether folder is the folder of the database file itself (a backup there
// would replace the database). Compares resolved paths, so "dat/", "./dat"
// or a link to it count too.
bool isDatabaseFolder(const QString& folder, const QString& databaseFile);

// Writes a consistent copy of the database file into folder/djdb.mdb through
// SQLite's online backup, on a handle of its own: the windows go on reading
// and writing through theirs meanwhile, and what they commit before the
// copy ends is in it (a write that waits for the file in vain meanwhile
// names the backup as its holder). First under a temporary name, checked to
// open with the key, then synced and renamed over the earlier copy
// (FileWrite::make). A failure leaves the earlier copy as it was and no part
// of the new one; its Error says why (a copy that did not fit on the disk
// is said to be the copy's, not the database's). Returns the path written. afterEachStep runs between
// two steps of the copy.
QString backupTo(const QString& databaseFile, const QString& folder, const QString& key,
                 const std::function<void()>& afterEachStep = {});

// The tables the database of c holds, by their names in lower case: those
// a restore's source must hold.
QSet<QString> tablesOf(Connection& c);

// Why a chosen file cannot replace the database.
enum class SourceCheck { Ok, Missing, NotOpenable, ForeignDatabase, Damaged };
// Checks that file opens with the key, holds every table of needed, and
// passes SQLite's integrity check over the
// whole file (every page read, every index against its table). A file
// whose header opens with the key but that is cut short, empty or
// unreadable further on is Damaged, and so is one shorter than a page of a
// new database (no database of the program is that short); one that does
// not open with the key at all is NotOpenable. Reads file through a handle
// of its own, never the windows'.
SourceCheck checkRestoreSource(const QString& file, const QString& key, const QSet<QString>& needed);

// Replaces the database file of db by a copy of source: stageRestore, then
// swapIn.
void restoreFrom(Tdbhouse& db, const QString& source, const QString& key);
// The first half, which touches neither db nor its queries and may run on a
// thread of its own: clears what an earlier restore left beside the
// database (restoreLeftovers), copies source beside databaseFile
// (databaseFile ".restore"), checks that the copy opens with the key and
// brings a copy of an earlier version up to date. Returns the copy's path.
// A copy or upgrade the disk has no room for raises NoRoom.
QString stageRestore(const QString& databaseFile, const QString& source, const QString& key);
// The second half: the write lock of the database is taken (a write of
// another program still open is waited for, as a save waits; when the wait
// runs out, DbBusyError, the staged copy removed and nothing else changed),
// every query and both connections of db are closed, the database is kept
// aside under a second name (".old"), the staged copy takes its place in
// one rename, the lock is let go and both connections are reopened. At
// every moment the database's name holds a whole database, the old one or
// the restored one. On any failure the old database is put back and
// reopened before the error is raised. afterEachStep runs after each step
// on the files.
void swapIn(Tdbhouse& db, const QString& staged, const QString& key, const std::function<void()>& afterEachStep = {});

// Every file a restore makes beside databaseFile, for as long as it works,
// in the order they are cleared: the database kept aside (".old"), then
// what shows that the swap had not happened: the parts of a copy of the
// database being kept aside, the parts of the staged copy being written,
// the journal of its upgrade and the staged copy (".restore") last. Cleared
// in this order, the files left at any moment read as they did before.
QStringList restoreLeftovers(const QString& databaseFile);

// Where the data are when a restore cut off left no database: the file
// that the start puts in the database's place (the restored copy when it is
// whole, as finishInterruptedRestore decides, else the database kept
// aside); empty when there is neither.
QString dataAside(const QString& databaseFile, const QString& key);

// What a start found of a restore that was cut off.
enum class CutRestore {
    None,      // nothing: no restore was cut off
    Finished,  // the restored copy had taken the database's place, or now takes it
    Undone     // the database from before the restore is the database
};
// What a start does before the database opens, when a restore was cut off
// (the program killed, the machine turned off) and left its files beside
// the database. Without a database, the restored copy takes its place if it
// is whole (it opens with the key, holds the program's tables and those of
// the database kept aside, passes the integrity check and is not in the
// middle of its upgrade), else the database kept aside goes back. With a
// database, the restore had got as far as the swap when nothing but the
// database kept aside is left and that is not the database itself (one file
// under two names, or the same bytes); otherwise it had not. Once there is
// a database, every file of restoreLeftovers goes, in their order, so that
// nothing left stands in the way of the next restore, and a start cut off
// while it does this finds what reads as the same. Says which it was.
// afterEachStep runs after each rename or removal, told which
// ("remove djdb.mdb.old", "rename djdb.mdb.restore djdb.mdb").
CutRestore finishInterruptedRestore(const QString& databaseFile, const QString& key,
                                    const std::function<void(const QString& step)>& afterEachStep = {});

} // namespace DbCopy
