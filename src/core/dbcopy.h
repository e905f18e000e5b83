#pragma once
#include <QString>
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

// The name a backup file gets in its folder.
QString backupFileName();

// Whether folder is the folder of the database file itself (a backup there
// would replace the database). Compares resolved paths, so "dat/", "./dat"
// or a link to it count too.
bool isDatabaseFolder(const QString& folder, const QString& databaseFile);

// Writes a consistent copy of the open database into folder/djdb.mdb through
// SQLite's online backup: first under a temporary name, checked to open with
// the key, then renamed over the earlier copy. A failure leaves the earlier
// copy as it was. Returns the path written.
QString backupTo(Connection& source, const QString& folder, const QString& key);

// Why a chosen file cannot replace the database.
enum class SourceCheck { Ok, Missing, NotOpenable, ForeignDatabase, Damaged };
// Checks that file opens with the key, holds every table that the open
// database holds, and passes SQLite's integrity check over the whole file
// (every page read, every index against its table). A file whose header
// opens with the key but that is cut short, empty or unreadable further on
// is Damaged; one that does not open with the key at all is NotOpenable.
SourceCheck checkRestoreSource(const QString& file, const QString& key, Connection& live);

// Replaces the database file of db by a copy of source: stageRestore, then
// swapIn.
void restoreFrom(Tdbhouse& db, const QString& source, const QString& key);
// The first half, which touches neither db nor its queries and may run on a
// thread of its own: copies source beside databaseFile and checks that the
// copy opens with the key. Returns the copy's path.
QString stageRestore(const QString& databaseFile, const QString& source, const QString& key);
// The second half: every query and both connections of db are closed, the
// staged copy takes the database's place by renames (the old database kept
// until the new one is in place) and both connections are reopened. On any
// failure the old database is put back and reopened before the error is
// raised.
void swapIn(Tdbhouse& db, const QString& staged);

} // namespace DbCopy
