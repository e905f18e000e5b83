#pragma once
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// What SQLite reports, as the clerk reads it. A database file that another
// program holds longer than the wait is raised as DbBusyError, a full disk
// as DbDiskFullError, anything else as DbError, in Chinese (a trigger's own refusal keeps its text).
// `writing` says whether the call that failed was to change data; any call
// inside an open transaction counts as one, since the save it belongs to
// rolls back.
[[noreturn]] void RaiseSqliteError(sqlite3* h, bool writing);
// The same for a statement that failed: one that changes data writes.
[[noreturn]] void RaiseStatementError(sqlite3* h, sqlite3_stmt* st);
// Whether the last error on h is a write the disk had no room for (raised
// as DbDiskFullError).
bool SqliteDiskFull(sqlite3* h);
// The text of the last error on h (a busy file's reason included), in
// Chinese: what happened, never SQLite's own words.
QString SqliteErrorText(sqlite3* h);
// SQLite's own report of the last error on h: its code, its words and the
// file, for the details part of the error box.
QString SqliteErrorDetails(sqlite3* h);

// How long a statement waits for a database file that another program
// holds. One piece of work waits once: after a wait has run out, the
// statements that follow give up at once until the event loop runs again,
// so that a save and the rereads after it do not wait one after another.
namespace BusyWait {
inline constexpr int DefaultMilliseconds = 5000;
void install(sqlite3* h);     // on every handle as it is opened
int milliseconds();
void setMilliseconds(int ms);  // tests shorten it
int runOut();                  // the waits that have run out so far

// One busy file is told of once: while a message is shown (between hold
// and release) a wait that ran out stays run out, so the work that shows it
// goes on without waiting again, and of the messages that tell of the busy
// file (tellsOfBusyFile) only the first until the event loop runs again is
// shown (firstToTell is true once).
void hold();
void release();
bool tellsOfBusyFile(const QString& message);
bool firstToTell();

// While one lives, the program's own long work (a backup on its worker
// thread) uses `file`: a statement of another thread that waits for that
// file in vain names the work ("本程序正在备份数据") rather than another
// program as the holder.
class OwnWork {
public:
    OwnWork(const QString& file, const QString& what);
    ~OwnWork();
    OwnWork(const OwnWork&) = delete;
    OwnWork& operator=(const OwnWork&) = delete;
};
}
