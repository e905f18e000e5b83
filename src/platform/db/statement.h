#pragma once
#include "platform/db/writesonly.h"
#include "platform/db/statementcache.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <string>
#include <vector>

class Connection;

// One statement of fixed text run again and again with its values bound by
// position (?1 .. ?n), for work done row by row (a save's stock rows): no
// parameter names to look up and no variants on the way. It holds its
// compiled statement from the connection's cache while it lives. Values
// bind and cells read as a Query binds and reads them: a null QString binds
// empty text, an invalid date binds NULL, a date binds as "yyyy-MM-dd".
class Statement {
public:
    Statement(Connection* c, const QString& sql);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, const QString& v);
    Statement& bind(int i, double v);
    Statement& bind(int i, qint64 v);
    Statement& bind(int i, int v) { return bind(i, qint64(v)); }
    Statement& bind(int i, const char*) = delete;  // text goes in as a QString
    Statement& bind(int i, const QDate& v);
    Statement& bind(int i, const QVariant& v);
    Statement& bindNull(int i);
    // Text already in UTF-8, as utf8() reads it: a null view binds NULL.
    Statement& bindUtf8(int i, QByteArrayView v);

    // Runs it to its end, ready to be bound and run again; the rows changed.
    int exec();
    // The next row of a select; false at its end, ready to run again then.
    bool next();
    // Ends a select before its last row.
    void reset();

    // Cells of the current row.
    QVariant value(int col) const;
    bool isNull(int col) const;
    double asFloat(int col) const;    // as Field::asFloat
    qint64 asInteger(int col) const;  // as Field::asInteger
    QDateTime asDateTime(int col) const;  // as Field::asDateTime
    // A cell as UTF-8 text, null for NULL, valid until the next row: for
    // keys and copies of many rows without a string for each.
    QByteArrayView utf8(int col) const;

private:
    [[noreturn]] void fail();

    Connection* conn_;
    StatementCache::Lease lease_;
    std::vector<std::string> text_;  // each text parameter's bytes, bound in place
};
