#include "platform/db/sqliteerror.h"
#include "platform/db/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <sqlite3.h>

namespace {

std::atomic<int> waitMs{BusyWait::DefaultMilliseconds};
std::atomic<int> runOutCount{0};
// Set when a wait has run out; cleared when the event loop next runs, but
// not while a message is shown (held): the work that showed it goes on
// without waiting again once the message is closed.
std::atomic<bool> givenUp{false};
// Whether the busy file has been told of since the wait ran out.
std::atomic<bool> told{false};
std::atomic<int> holds{0};
std::atomic<bool> clearDue{false};
thread_local QElapsedTimer waiting;

void clearWhenTheLoopRuns()
{
    if (auto* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [] {
            if (holds > 0) {
                clearDue = true;
                return;
            }
            givenUp = false;
            told = false;
        });
}

int busyHandler(void*, int attempt)
{
    if (givenUp)
        return 0;
    if (attempt == 0)
        waiting.start();
    if (waiting.elapsed() >= waitMs) {
        ++runOutCount;
        if (QCoreApplication::instance()) {
            givenUp = true;
            clearWhenTheLoopRuns();
        }
        return 0;
    }
    QThread::msleep(10);
    return 1;
}

const QString busyLead = QStringLiteral("数据库正忙：");

QString seconds(int ms) { return QString::number(ms / 1000.0, 'g', 3); }

// The program's own long work under way: the file it uses, what it does and
// the thread it runs on.
struct Work {
    QString file, what;
    QThread* thread;
};
QMutex worksMutex;
QList<Work> works;

QString canonicalFile(const QString& path)
{
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

// What of the program's own work holds file for a statement on this thread.
QString ownWorkOn(const QString& file)
{
    const QString c = canonicalFile(file);
    QMutexLocker lock(&worksMutex);
    for (const Work& w : std::as_const(works))
        if (w.file == c && w.thread != QThread::currentThread())
            return w.what;
    return QString();
}

QString busyReason(sqlite3* h)
{
    const char* name = sqlite3_db_filename(h, "main");
    const QString file = QString::fromUtf8(name ? name : "");
    const QString shown = QDir::toNativeSeparators(file);
    const QString own = file.isEmpty() ? QString() : ownWorkOn(file);
    if (!own.isEmpty())
        return busyLead
            + QStringLiteral("本程序正在%1，数据库文件“%2”等了%3秒仍没有让出来，请等%1完成后再试。")
                  .arg(own, shown, seconds(waitMs));
    return busyLead
        + QStringLiteral("另一个程序正在使用数据库文件“%1”，等了%2秒仍没有让出来，请稍后再试。").arg(shown, seconds(waitMs));
}

bool busy(sqlite3* h)
{
    const int code = sqlite3_errcode(h) & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// The names after "failed: " in a constraint's message ("dd_spmcb.spbh").
QString constrained(const QString& message)
{
    const int at = message.indexOf(QLatin1String(": "));
    return at < 0 ? message : message.mid(at + 2);
}

} // namespace

bool SqliteDiskFull(sqlite3* h)
{
    switch (sqlite3_extended_errcode(h) & 0xff) {
    case SQLITE_FULL:
        return true;
    case SQLITE_IOERR: {
        // A write the disk had no room for, where SQLite does not call it
        // full: the file would grow past what the disk (or the system) lets
        // one file hold, or the disk filled in a step SQLite reports so.
        const int os = sqlite3_system_errno(h);
        return os == ENOSPC || os == EDQUOT || os == EFBIG;
    }
    default:
        return false;
    }
}

QString SqliteErrorText(sqlite3* h)
{
    static const QString diskFull = QStringLiteral("磁盘已满（或文件已到磁盘能存的最大大小），数据写不进数据库文件。");
    if (busy(h))
        return busyReason(h);
    const QString message = QString::fromUtf8(sqlite3_errmsg(h));
    const int extended = sqlite3_extended_errcode(h);
    switch (extended & 0xff) {
    case SQLITE_CONSTRAINT:
        if (extended == SQLITE_CONSTRAINT_TRIGGER)
            return message;  // a trigger's RAISE says what it refuses
        if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
            return QStringLiteral("数据重复：%1 已有相同的值，不能保存。").arg(constrained(message));
        if (extended == SQLITE_CONSTRAINT_NOTNULL)
            return QStringLiteral("%1 不能为空，不能保存。").arg(constrained(message));
        return QStringLiteral("数据不符合数据库的规定（%1），不能保存。").arg(constrained(message));
    case SQLITE_FULL:
        return diskFull;
    case SQLITE_READONLY:
        return QStringLiteral("数据库文件是只读的，不能写入。");
    case SQLITE_IOERR:
        if (SqliteDiskFull(h))
            return diskFull;
        return QStringLiteral("读写数据库文件时出错，请检查磁盘。");
    case SQLITE_CORRUPT:
        return QStringLiteral("数据库文件已损坏。");
    case SQLITE_NOTADB:
        return QStringLiteral("这不是本程序的数据库文件，或者数据库密码不对。");
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开数据库文件。");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("没有读写数据库文件的权限。");
    case SQLITE_NOMEM:
        return QStringLiteral("内存不足。");
    case SQLITE_NOLFS:
        return QStringLiteral("数据库文件太大，这个磁盘存不下这么大的文件。");
    case SQLITE_TOOBIG:
        return QStringLiteral("要存的数据太大，数据库存不下。");
    case SQLITE_MISMATCH:
        return QStringLiteral("数据的类型不符合数据库的规定，不能保存。");
    case SQLITE_PROTOCOL:
        return QStringLiteral("数据库文件正被另一个程序使用，请稍后再试。");
    case SQLITE_SCHEMA:
        return QStringLiteral("数据库的结构刚被另一个程序改过，请再试一次。");
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT:
        return QStringLiteral("数据库的操作被中止，没有完成。");
    default:
        break;
    }
    for (const auto& [english, chinese] : {std::pair{"no such table: ", "数据库中没有表“%1”"},
                                           std::pair{"no such column: ", "数据库中没有字段“%1”"}})
        if (message.startsWith(QLatin1String(english)))
            return QString::fromUtf8(chinese).arg(message.mid(int(qstrlen(english))));
    // What is left is a command the database could not carry out: a fault
    // of the program, or a database file another version changed.
    return QStringLiteral("数据库无法执行程序的这次操作，操作没有完成。");
}

QString SqliteErrorDetails(sqlite3* h)
{
    const char* file = sqlite3_db_filename(h, "main");
    QString details = QStringLiteral("SQLite %1 (%2): %3")
                          .arg(sqlite3_extended_errcode(h))
                          .arg(QString::fromUtf8(sqlite3_errstr(sqlite3_extended_errcode(h))),
                               QString::fromUtf8(sqlite3_errmsg(h)));
    if (file && *file)
        details += QLatin1Char('\n') + QDir::toNativeSeparators(QString::fromUtf8(file));
    return details;
}

void RaiseSqliteError(sqlite3* h, bool writing)
{
    const QString text = SqliteErrorText(h);
    if (busy(h))
        throw DbBusyError(text, writing || !sqlite3_get_autocommit(h), SqliteErrorDetails(h));
    if (SqliteDiskFull(h))
        throw DbDiskFullError(text, SqliteErrorDetails(h));
    throw DbError(text, SqliteErrorDetails(h));
}

void RaiseStatementError(sqlite3* h, sqlite3_stmt* st)
{
    RaiseSqliteError(h, st && !sqlite3_stmt_readonly(st));
}

namespace BusyWait {

void install(sqlite3* h) { sqlite3_busy_handler(h, busyHandler, nullptr); }

int milliseconds() { return waitMs; }

void setMilliseconds(int ms) { waitMs = ms; }

int runOut() { return runOutCount; }

void hold() { ++holds; }

void release()
{
    if (--holds == 0 && clearDue.exchange(false))
        clearWhenTheLoopRuns();
}

bool tellsOfBusyFile(const QString& message) { return message.contains(busyLead); }

bool firstToTell()
{
    if (!givenUp)
        return true;
    return !told.exchange(true);
}

OwnWork::OwnWork(const QString& file, const QString& what)
{
    QMutexLocker lock(&worksMutex);
    works.append({canonicalFile(file), what, QThread::currentThread()});
}

OwnWork::~OwnWork()
{
    QMutexLocker lock(&worksMutex);
    for (qsizetype i = works.size() - 1; i >= 0; --i)
        if (works[i].thread == QThread::currentThread()) {
            works.removeAt(i);
            break;
        }
}

} // namespace BusyWait
