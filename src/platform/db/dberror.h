#pragma once
#include "platform/text/numbertext.h"

#include <QString>
#include <stdexcept>

// Error raised by the data layer (and by value conversions). It carries a
// message meant for the user; the application's default error box shows it.
// details() is what the database itself said (SQLite's words and code), for
// whoever looks into the fault: the box keeps it out of the message, in its
// details part.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& details = {})
        : std::runtime_error(message.toStdString()), msg_(message), details_(details) {}
    const QString& message() const { return msg_; }
    const QString& details() const { return details_; }

private:
    QString msg_;
    QString details_;
};

// The database file is held by another program longer than a statement
// waits for it. reason() names the file and the wait; the message adds what
// the refusal means for the work: a change is not saved (its transaction
// rolls back, so nothing already stored is lost), or nothing was read.
class DbBusyError : public DbError {
public:
    DbBusyError(const QString& reason, bool writing, const QString& details = {})
        : DbError(reason + (writing ? QStringLiteral("\n这次的修改没有保存，已有的数据都没有丢失。") : QString()), details)
        , reason_(reason) {}
    const QString& reason() const { return reason_; }
    // The same refusal of a list read again that still shows the rows it
    // showed before: the message says they may not be current.
    static DbBusyError rowsKept(const DbBusyError& refused)
    {
        return DbBusyError(refused, refused.message() + QStringLiteral("\n列表没有刷新，显示的还是刷新以前的数据，可能不是最新的。"));
    }

private:
    DbBusyError(const DbBusyError& refused, const QString& message)
        : DbError(message, refused.details()), reason_(refused.reason()) {}
    QString reason_;
};

// A write the disk had no room for: the disk full, or the file grown past
// what the disk (or the system) lets one file hold. Whatever step of a
// piece of work meets it, the work stops and says so.
class DbDiskFullError : public DbError {
public:
    using DbError::DbError;
};

// The file reads as a database with the key (its first page opens) but the
// rest cannot be read: cut short by a copy that did not finish, or damaged.
class DbDamagedError : public DbError {
public:
    explicit DbDamagedError(const QString& file)
        : DbError(QStringLiteral("数据库文件“%1”已经损坏或不完整。").arg(file)) {}
};

// The conversion errors, in the clerk's words: the text as typed and what
// it should be.
namespace ConversionError {
inline QString notADate(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QStringLiteral("日期不能为空！") : QStringLiteral("“%1”不是有效的日期").arg(t);
}
// A figure beyond the largest the books keep (NumberText::Limit):
// "金额“2499999999999.98”超出了账上能记的最大数字（须小于1万亿）", the
// figure in plain decimals (1e12 as 1000000000000).
inline QString beyondLimit(const QString& what, const QString& text)
{
    return QStringLiteral("%1“%2”超出了账上能记的最大数字（须小于1万亿）").arg(what, NumberText::shownAsTyped(text));
}
// Text refused as a number: "“abc”不是有效的数字", or beyondLimit when it is
// written as a number too large for the books.
inline QString notANumber(const QString& text)
{
    if (NumberText::beyondLimit(text))
        return beyondLimit(QString(), text);
    return QStringLiteral("“%1”不是有效的数字").arg(text.trimmed());
}
// The same naming the field ("数量“abc”不是有效的数字"): what a line
// editor says of its text.
inline QString notANumber(const QString& what, const QString& text)
{
    if (NumberText::beyondLimit(text))
        return beyondLimit(what, text);
    return QStringLiteral("%1“%2”不是有效的数字").arg(what, text.trimmed());
}
inline QString notAWholeNumber(const QString& text) { return QStringLiteral("“%1”不是有效的整数").arg(text.trimmed()); }
}
