#include "platform/db/sqliteerror.h"
#include "platform/db/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <sqlite3.h>

namespace {

std::atomic<int> waitMs{BusyWait::DefaultMilliseconds};
std::atomic<int> runOutCount{0};
// Set when a wait has run out; cleared when the event loop next runs.
std::atomic<bool> givenUp{false};
thread_local QElapsedTimer waiting;

int busyHandler(void*, int attempt)
{
    if (givenUp)
        return 0;
    if (attempt == 0)
        waiting.start();
    if (waiting.elapsed() >= waitMs) {
        ++runOutCount;
        if (auto* app = QCoreApplication::instance()) {
            givenUp = true;
            QTimer::singleShot(0, app, [] { givenUp = false; });
        }
        return 0;
    }
    QThread::msleep(10);
    return 1;
}

QString seconds(int ms) { return QString::number(ms / 1000.0, 'g', 3); }

QString busyReason(sqlite3* h)
{
    const char* file = sqlite3_db_filename(h, "main");
    return QStringLiteral("数据库正忙：另一个程序正在使用数据库文件“%1”，等了%2秒仍没有让出来，请稍后再试。")
        .arg(QDir::toNativeSeparators(QString::fromUtf8(file ? file : "")), seconds(waitMs));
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

QString SqliteErrorText(sqlite3* h)
{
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
        return QStringLiteral("磁盘已满，数据写不进数据库文件。");
    case SQLITE_READONLY:
        return QStringLiteral("数据库文件是只读的，不能写入。");
    case SQLITE_IOERR:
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
    default:
        break;
    }
    for (const auto& [english, chinese] : {std::pair{"no such table: ", "数据库中没有表“%1”"},
                                           std::pair{"no such column: ", "数据库中没有字段“%1”"}})
        if (message.startsWith(QLatin1String(english)))
            return QString::fromUtf8(chinese).arg(message.mid(int(qstrlen(english))));
    return QStringLiteral("数据库出错：") + message;
}

void RaiseSqliteError(sqlite3* h, bool writing)
{
    const QString text = SqliteErrorText(h);
    if (busy(h))
        throw DbBusyError(text, writing || !sqlite3_get_autocommit(h));
    throw DbError(text);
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

} // namespace BusyWait
