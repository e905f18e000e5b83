#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3;
class StatementCache;
namespace FileWrite {
enum class Existing;
}

// A named connection to the encrypted database file. Connections that name
// the same file share one SQLite handle, so what one writes the other sees at
// once and one transaction covers writes made through either of them.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(const QString& name, QObject* parent = nullptr);
    ~Connection() override;

    void setDatabase(const QString& path, const QString& key);
    QString databasePath() const { return path_; }
    // Opens the file for reading only (a restore's source, which may sit on
    // read-only media); set before open().
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Opens a handle of its own, shared with no other connection (set
    // before open()). Work on a thread of its own (the upgrade at a start,
    // a backup, a restore's checks) takes one: what the windows do through
    // their connections meanwhile never runs on it, nor it on theirs.
    void setOwnHandle(bool own) { ownHandle_ = own; }

    // Opens the file with the key; a missing file, a file that is not a
    // database, a wrong key or a file that cannot be written all raise DbError.
    // A change that a program left unfinished (killed in the middle) is
    // rolled back first.
    void open();
    void close();
    bool connected() const { return db_ != nullptr; }

    sqlite3* handle() const;
    int transactionDepth() const;
    // Whether SQLite itself rolled back the open unit of work after an
    // error (an I/O error, a full disk): nothing written in it stays, and
    // nothing more can be done in it.
    bool unitRolledBack() const;
    // Runs `done` once the outermost unit of work on this connection's file
    // commits, or at once when no unit is open; a unit or savepoint rolled
    // back drops what was queued inside it. What runs after the commit has
    // no caller left to take its error: a failure goes to ErrorReport and
    // the rest still run.
    void whenCommitted(std::function<void()> done);

    // Copies the open database with SQLite's online backup into target,
    // keyed with key, through the program's writer (FileWrite::make: into a
    // new file beside target, checked to open with the key, synced, then in
    // target's place, or not at all; `existing` says what becomes of a file
    // already there). Failures raise DbError (DbDiskFullError when the copy
    // does not fit) or FileWrite::Error, and leave no part of the copy, its
    // journal included. The copy goes in steps, each under a read lock of
    // its own, so that other connections on the file read and write between
    // them: a write from another connection starts the copy over, and after
    // a few such starts the rest is copied in one step. afterEachStep runs
    // between two steps.
    void copyTo(const QString& target, FileWrite::Existing existing, const QString& key,
                const std::function<void()>& afterEachStep = {}) const;

    // Opens a handle of its own on a database file with the key, whichever
    // of the two page sizes below it has, and checks that it reads as a
    // database (and can be written when forWriting); failures raise DbError
    // (DbBusyError while another program holds the file, DbDamagedError
    // when the file opens with the key but is cut short or damaged).
    // The caller closes the handle.
    static sqlite3* openStandalone(const QString& path, const QString& key, bool forWriting);
    // Opens a standalone handle, checks it reads as a database with the key
    // and closes it again, raising as openStandalone does. Used before a
    // restore replaces the database; the file may be read-only.
    static void check(const QString& path, const QString& key);
    // check(), answered: false with the reason in error.
    static bool probe(const QString& path, const QString& key, QString* error = nullptr);
    // Encrypted pages of a new database (scripts/makedb) and of the
    // databases made before 4 KB pages, which still open as they are: the
    // page size is stored nowhere readable without the key, so an open
    // tries one, then the other; a rollback journal left by a change that
    // never finished names its page size, and only that one is tried.
    static constexpr int NewPageSize = 4096;
    static constexpr int OldPageSize = 1024;
    // Keys a handle just opened for the encrypted pages of pageSize.
    static int keyHandle(sqlite3* h, const QByteArray& key, int pageSize);
    // The page cache of every handle, in KiB: the pages read (decrypted)
    // are kept for the next read up to this bound, so that a month's
    // statements or stock report over ten years of a shop reads and
    // decrypts its index pages once, not once per counterparty. SQLite
    // takes the memory as pages are read: a handle costs at most this
    // bound (and a little per page), a small shop's file no more than its
    // own size.
    static constexpr int PageCacheKiB = 64 * 1024;
    // Gives a handle just opened the page cache above (every handle this
    // class opens has it).
    static void sizePageCache(sqlite3* h);
    // Gives back to the system the memory that finished work left behind:
    // the pages each handle the connections share keeps in its page cache
    // (read from the file again when next needed; a page a statement still
    // holds stays), then what the heap keeps free for later allocations.
    // A work window that closes calls it (windowkit/mdiform.h), so that
    // what a report over years read does not stay with the program.
    static void releaseIdleMemory();

Q_SIGNALS:
    void connectionChanged(bool connected);

private:
    friend class Transaction;
    // The statements of the file's handle: the datasets of platform/db
    // (Query, Statement) compile and run theirs there.
    friend StatementCache& StatementsOf(const Connection& c);
    // Runs statements without parameters: a unit's BEGIN, COMMIT and
    // savepoints. Rows are written by the data functions' EditableQuery
    // and Statement only.
    void exec(const QString& sql);
    // copyTo's SQLite backup into the new file beside the target.
    void backupInto(const QString& part, const QString& key, const std::function<void()>& afterEachStep) const;

    // What connections open on one file share: the handle, the depth of
    // the unit of work open on it, the work queued for its commit and the
    // statement cache. connection.cpp alone knows it, so that no caller
    // reaches the handle or the unit's state but through the members above.
    struct Shared;

    QString path_, key_;
    bool readOnly_ = false;
    bool ownHandle_ = false;
    std::shared_ptr<Shared> db_;
};

// One unit of work: begun on construction, rolled back when left without
// commit(). Nested units become savepoints of the outer one.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& c_;
    int level_ = 0;
    bool done_ = false;
};
