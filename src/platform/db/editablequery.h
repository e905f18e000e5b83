#pragma once
// The dataset that writes. Only files without widgets (the data files of
// each subsystem, core, ledger, documentcore) include this header: a
// window holds a Query, which reads, and hands what the clerk changed to a
// data function that writes it.
#include "platform/db/query.h"
#include "platform/db/writesonly.h"

#include <QVariantMap>

class EditableQuery : public Query {
public:
    using Query::Query;

    // Runs the text, each of its statements in turn; the rows changed.
    int execSQL() { return Query::execSQL(WriteKey()); }
    // setStatement, then execSQL(); the rows changed.
    int run(const QString& sql, const QVariantMap& params = {}) { return Query::run(WriteKey(), sql, params); }
    // Inserts one row into the table with the named values as its columns;
    // the rows changed (1).
    int insertRow(const QString& table, const QVariantMap& values) { return Query::insertRow(WriteKey(), table, values); }
    // Writes the row typed into (edit, append) to the one table the select
    // reads, and shows it as stored.
    void post() { Query::post(WriteKey()); }
    // Deletes the current row from that table.
    void deleteRow() { Query::deleteRow(WriteKey()); }
};
