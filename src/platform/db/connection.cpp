#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlfunctions.h"
#include "platform/db/sqliteerror.h"
#include "platform/db/statementcache.h"
#include "platform/errorreport.h"
#include "platform/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <exception>
#include <vector>
#include <cerrno>
#include <cstdlib>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

struct Connection::Shared {
    sqlite3* h = nullptr;
    QString path;
    int txDepth = 0;
    // Work queued by whenCommitted, each with the depth it was queued at.
    std::vector<std::pair<int, std::function<void()>>> afterCommit;
    std::unique_ptr<StatementCache> statements;  // finalized before the handle closes
    ~Shared();

    // The handles open on each file, by the file's canonical path.
    static QHash<QString, std::weak_ptr<Shared>>& registry()
    {
        static QHash<QString, std::weak_ptr<Shared>> r;
        return r;
    }
};

namespace {

QString canonical(const QString& path)
{
    QFileInfo fi(path);
    QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

// Why the folder of the database takes no new file, or nothing when it
// does. Every change writes its journal beside the database, so a file
// that can be written in a folder that cannot refuses every save: such a
// folder is refused when the handle opens. Asked of the folder itself, by a
// file made there that leaves nothing (FileWrite::folderRefusalOf), so that
// whatever stands in the way (the folder's permissions, a read-only disk, a
// quota) shows, for every user. The empty files an earlier version's check
// left beside the database, or beside a restore's copy of it, when the
// program was killed in it go first.
QString folderRefusesFiles(const QString& path)
{
    const QFileInfo database(path);
    const QString folder = database.absolutePath();
    const QString mark = QStringLiteral(".writecheck-");
    for (const QFileInfo& left : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString name = left.fileName();
        if (name.startsWith(database.fileName()) && name.size() > mark.size() + 6
            && name.mid(name.size() - mark.size() - 6, mark.size()) == mark && left.size() == 0)
            QFile::remove(left.absoluteFilePath());
    }
    if (const int refusal = FileWrite::folderRefusalOf(folder))
        return QStringLiteral("数据库文件所在的文件夹不能写入：%1\n%2")
            .arg(QDir::toNativeSeparators(folder), FileWrite::reasonOf(refusal));
    return {};
}

// Opens and checks a handle for encrypted pages of pageSize; on failure
// closes it and raises: DbBusyError while another program holds the file,
// DbDamagedError when the first page opens with the key but the file is cut
// short or its schema cannot be read, DbError otherwise. A handle for work
// must be able to write: SQLite opens a read-only file read-only without a
// word, and the first save would fail instead of the start.
sqlite3* openHandleWithPages(const QString& path, const QString& key, bool forWriting, int pageSize)
{
    if (QFileInfo(path).isDir())
        throw DbError(QStringLiteral("数据库文件的位置上是一个文件夹，不是数据库文件: %1").arg(path));
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("数据库文件不存在: %1").arg(path));
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, forWriting ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY,
                             nullptr);
    auto fail = [&](bool keyFits) {
        const int code = h ? sqlite3_errcode(h) & 0xff : SQLITE_CANTOPEN;
        try {
            if (h && (code == SQLITE_CORRUPT || (keyFits && code == SQLITE_NOTADB)))
                throw DbDamagedError(QDir::toNativeSeparators(path));
            if (h)
                RaiseSqliteError(h, false);
            throw DbError(QStringLiteral("无法打开数据库文件: %1").arg(path));
        } catch (...) {
            sqlite3_close(h);
            throw;
        }
    };
    if (rc != SQLITE_OK)
        fail(false);
    // Before the first statement: another program (a backup, a second
    // copy of this one) may hold the file for a moment.
    BusyWait::install(h);
    if (Connection::keyHandle(h, key.toUtf8(), pageSize) != SQLITE_OK)
        fail(false);
    // The header page alone: a wrong key or a file that is no database
    // shows here, a file cut short too (its header names more pages than
    // it has).
    if (sqlite3_exec(h, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(false);
    if (sqlite3_exec(h, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(true);
    if (forWriting && sqlite3_db_readonly(h, "main") == 1) {
        sqlite3_close(h);
        throw DbError(QStringLiteral("数据库文件是只读的: %1").arg(path));
    }
    if (forWriting) {
        const QString refused = folderRefusesFiles(path);
        if (!refused.isEmpty()) {
            sqlite3_close(h);
            throw DbError(refused);
        }
    }
    sqlite3_exec(h, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
    Connection::sizePageCache(h);
    registerSqlFunctions(h);
    return h;
}

// The page size in the header of the database's rollback journal, or 0 when
// it has none. A program that ended in the middle of a change leaves the
// journal behind, and the first read plays it back with the page size the
// handle was keyed for: keyed for another than the journal's, SQLCipher
// writes past its buffers. The header itself is not encrypted: eight bytes
// of magic, then the record count, nonce, first size of the database and
// sector size, and at offset 24 the page size, big-endian.
int journalPageSize(const QString& path)
{
    QFile journal(path + QStringLiteral("-journal"));
    if (!journal.open(QIODevice::ReadOnly))
        return 0;
    static const char magic[] = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
    const QByteArray head = journal.read(28);
    if (head.size() < 28 || !head.startsWith(QByteArrayView(magic, 8)))
        return 0;  // no header yet: SQLite drops such a journal unplayed
    const quint32 size = qFromBigEndian<quint32>(head.constData() + 24);
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0 ? int(size) : 0;
}

// New databases have 4 KB pages, older ones 1 KB; a file that opens with
// neither has another key or is no database. A journal left behind names
// the one page size to open with. Of the failures, a busy file and a file
// whose header opened say most; otherwise the first says why.
sqlite3* openHandle(const QString& path, const QString& key, bool forWriting)
{
    const int journalled = journalPageSize(path);
    const std::vector<int> sizes = journalled ? std::vector<int>{journalled}
                                              : std::vector<int>{Connection::NewPageSize, Connection::OldPageSize};
    std::exception_ptr failure;
    for (const int size : sizes) {
        try {
            return openHandleWithPages(path, key, forWriting, size);
        } catch (const DbBusyError&) {
            throw;
        } catch (const DbDamagedError&) {
            throw;
        } catch (const DbError&) {
            if (!QFileInfo(path).isFile())
                throw;
            if (!failure)
                failure = std::current_exception();
        }
    }
    std::rethrow_exception(failure);
}

// Work after a commit: its failure has no caller left to take it.
void runReporting(const std::function<void()>& done)
{
    try {
        done();
    } catch (const std::exception& e) {
        ErrorReport::show(e);
    }
}
} // namespace

Connection::Shared::~Shared()
{
    statements.reset();
    if (h)
        sqlite3_close_v2(h);
}

Connection::Connection(const QString& name, QObject* parent) : QObject(parent)
{
    setObjectName(name);
}

Connection::~Connection() = default;

void Connection::setDatabase(const QString& path, const QString& key)
{
    path_ = path;
    key_ = key;
}

void Connection::open()
{
    if (db_)
        return;
    if (path_.isEmpty())
        throw DbError(QStringLiteral("没有设置数据库文件"));
    // A reading handle is never handed to a connection that writes.
    const QString c = canonical(path_) + (readOnly_ ? QStringLiteral("?ro") : QString());
    if (auto existing = ownHandle_ ? nullptr : Shared::registry().value(c).lock()) {
        db_ = existing;
    } else {
        auto s = std::make_shared<Shared>();
        s->h = openHandle(path_, key_, !readOnly_);
        s->statements = std::make_unique<StatementCache>(s->h);
        s->path = c;
        if (!ownHandle_)
            Shared::registry().insert(c, s);
        db_ = s;
    }
    Q_EMIT connectionChanged(true);
}

void Connection::close()
{
    if (!db_)
        return;
    db_.reset();
    Q_EMIT connectionChanged(false);
}

StatementCache& StatementsOf(const Connection& c)
{
    c.handle();  // raises when the connection is not open
    return *c.db_->statements;
}

sqlite3* Connection::handle() const
{
    if (!db_)
        throw DbError(QStringLiteral("数据库连接没有打开: %1").arg(objectName()));
    return db_->h;
}

void Connection::exec(const QString& sql)
{
    // Transactions, pragmas and schema changes: a refusal leaves a change unsaved.
    if (sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseSqliteError(handle(), true);
}

int Connection::transactionDepth() const
{
    return db_ ? db_->txDepth : 0;
}

bool Connection::unitRolledBack() const
{
    return db_ && db_->h && db_->txDepth > 0 && sqlite3_get_autocommit(db_->h);
}

void Connection::whenCommitted(std::function<void()> done)
{
    if (transactionDepth() == 0) {
        runReporting(done);
        return;
    }
    db_->afterCommit.emplace_back(db_->txDepth, std::move(done));
}

int Connection::keyHandle(sqlite3* h, const QByteArray& key, int pageSize)
{
    const int rc = sqlite3_key(h, key.constData(), key.size());
    if (rc != SQLITE_OK || pageSize == OldPageSize)  // SQLCipher's own default
        return rc;
    const QByteArray pragma = "PRAGMA cipher_page_size=" + QByteArray::number(pageSize);
    return sqlite3_exec(h, pragma.constData(), nullptr, nullptr, nullptr);
}

void Connection::sizePageCache(sqlite3* h)
{
    // A negative size counts KiB rather than pages: the same bound for
    // either page size.
    const QByteArray pragma = "PRAGMA cache_size=-" + QByteArray::number(PageCacheKiB);
    sqlite3_exec(h, pragma.constData(), nullptr, nullptr, nullptr);
}

void Connection::releaseIdleMemory()
{
    for (const std::weak_ptr<Shared>& held : std::as_const(Shared::registry()))
        if (const std::shared_ptr<Shared> s = held.lock(); s && s->h)
            sqlite3_db_release_memory(s->h);
    malloc_trim(0);
}

namespace {
// Pages copied under one read lock: a few megabytes, so that a write of
// another connection waits no longer than that. After this many fresh
// starts the rest goes in one step.
constexpr int kPagesPerStep = 1024;
constexpr int kFreshStarts = 3;
} // namespace

void Connection::copyTo(const QString& target, FileWrite::Existing existing, const QString& key,
                        const std::function<void()>& afterEachStep) const
{
    // SQLite keeps a journal beside the copy while it writes: it goes with a
    // copy that failed.
    QString journal;
    try {
        FileWrite::make(target, existing, [&](const QString& part) {
            journal = part + QStringLiteral("-journal");
            backupInto(part, key, afterEachStep);
            QString why;
            if (!probe(part, key, &why))
                throw DbError(why);
        });
    } catch (...) {
        if (!journal.isEmpty())
            QFile::remove(journal);
        throw;
    }
}

void Connection::backupInto(const QString& target, const QString& key, const std::function<void()>& afterEachStep) const
{
    sqlite3* dst = nullptr;
    auto fail = [&](const QString& why) {
        const QString msg = why.isEmpty() && dst ? SqliteErrorText(dst) : why;
        const bool full = why.isEmpty() && dst && SqliteDiskFull(dst);
        sqlite3_close(dst);
        if (full)
            throw DbDiskFullError(msg);
        throw DbError(msg);
    };
    if (sqlite3_open_v2(QFile::encodeName(target).constData(), &dst,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail(QString());
    // The copy keeps the source's page size: an old database's backup
    // restores as it was made.
    int pageSize = OldPageSize;
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle(), "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            pageSize = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    if (keyHandle(dst, key.toUtf8(), pageSize) != SQLITE_OK)
        fail(QString());
    // The copy is a new file that goes whole or not at all: it keeps no
    // journal, which a copy cut off would leave beside it.
    if (sqlite3_exec(dst, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QString());
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", handle(), "main");
    if (!b)
        fail(QString());
    int rc = SQLITE_OK, starts = 0, copied = 0;
    while (rc == SQLITE_OK) {
        rc = sqlite3_backup_step(b, starts < kFreshStarts ? kPagesPerStep : -1);
        // Fewer pages copied than before the step: a write of another
        // connection made SQLite start the copy over.
        const int now = sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b);
        if (now <= copied)
            ++starts;
        copied = now;
        if (rc == SQLITE_OK && afterEachStep) {
            try {
                afterEachStep();
            } catch (...) {
                sqlite3_backup_finish(b);
                sqlite3_close(dst);
                throw;
            }
        }
    }
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        fail(QString());  // the copy reports its error on the target
    if (sqlite3_close(dst) != SQLITE_OK)
        throw DbError(QStringLiteral("备份文件没有正常关闭: %1").arg(target));
}

sqlite3* Connection::openStandalone(const QString& path, const QString& key, bool forWriting)
{
    return openHandle(path, key, forWriting);
}

void Connection::check(const QString& path, const QString& key)
{
    sqlite3_close_v2(openHandle(path, key, false));
}

bool Connection::probe(const QString& path, const QString& key, QString* error)
{
    try {
        check(path, key);
        return true;
    } catch (const DbError& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

Transaction::Transaction(Connection& c) : c_(c)
{
    Connection::Shared* s = c_.db_.get();
    if (!s)
        throw DbError(QStringLiteral("数据库连接没有打开: %1").arg(c.objectName()));
    level_ = s->txDepth;
    if (level_ == 0)
        c_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    else
        c_.exec(QStringLiteral("SAVEPOINT sp%1").arg(level_));
    s->txDepth++;
}

Transaction::~Transaction()
{
    if (done_)
        return;
    Connection::Shared* s = c_.db_.get();
    if (!s)
        return;
    s->txDepth = level_;
    // What was queued inside this unit goes with it.
    std::erase_if(s->afterCommit, [this](const auto& queued) { return queued.first > level_; });
    try {
        if (level_ == 0)
            c_.exec(QStringLiteral("ROLLBACK"));
        else
            c_.exec(QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1").arg(level_));
    } catch (...) {
    }
}

void Transaction::commit()
{
    if (done_)
        return;
    Connection::Shared* s = c_.db_.get();
    if (level_ == 0)
        c_.exec(QStringLiteral("COMMIT"));
    else
        c_.exec(QStringLiteral("RELEASE sp%1").arg(level_));
    s->txDepth = level_;
    done_ = true;
    if (level_ > 0) {
        // A released savepoint's work now waits on the unit around it.
        for (auto& queued : s->afterCommit)
            queued.first = std::min(queued.first, level_);
        return;
    }
    const auto queued = std::exchange(s->afterCommit, {});
    for (const auto& [depth, done] : queued)
        runReporting(done);
}
