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
// (every page read, every index against its table).
SourceCheck checkRestoreSource(const QString& file, const QString& key, Connection& live);

// Replaces the database file of db by a copy of source. The copy is made and
// checked beside the database first; then every query and both connections
// are closed, the files are swapped by renames (the old database kept until
// the new one is in place) and both connections reopened. On any failure the
// old database is put back and reopened before the error is raised.
void restoreFrom(Tdbhouse& db, const QString& source, const QString& key);

} // namespace DbCopy
