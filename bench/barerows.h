#pragma once
// Rows on the bare API as a program written on it would handle them: a
// result read and kept in one buffer; and the check that a query layer
// read the rows a bare select gives.
#include "platform/db/query.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

// Steps st to its end keeping every cell (a type byte, then 8 bytes of a
// number or the length and bytes of a text), as bench_querylayer's floor
// keeps a result; resets st. The rows read.
// Keeps one cell of the row st stands on.
inline void keepCell(sqlite3_stmt* st, int i, std::string& data)
{
    const int t = sqlite3_column_type(st, i);
    data.push_back(char(t));
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        const double v = sqlite3_column_double(st, i);
        data.append(reinterpret_cast<const char*>(&v), 8);
    } else if (t == SQLITE_TEXT || t == SQLITE_BLOB) {
        const int n = sqlite3_column_bytes(st, i);
        data.append(reinterpret_cast<const char*>(&n), 4);
        data.append(static_cast<const char*>(sqlite3_column_blob(st, i)), size_t(n));
    }
}

// Keeps every cell of the row st stands on; with `texts`, also gives the
// cells as text, for the rows a bare window shows.
inline QStringList keepRow(sqlite3_stmt* st, std::string& data, bool texts)
{
    QStringList cells;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
        keepCell(st, c, data);
        if (texts)
            cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    }
    return cells;
}

inline size_t keepRows(sqlite3_stmt* st, std::string& data)
{
    size_t rows = 0;
    const int nc = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < nc; ++i)
            keepCell(st, i, data);
    }
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(st)));
    return rows;
}

// The result column of a statement with the name; -1 when it has none.
inline int columnNamed(sqlite3_stmt* st, const char* name)
{
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        if (qstricmp(sqlite3_column_name(st, i), name) == 0)
            return i;
    return -1;
}

// Where the rows a query layer read differ from those of the same select
// stepped bare (`st`, which is reset): their number, or the first cell that
// holds something else (a number, a text, a date, a null); empty when every
// cell agrees.
inline std::string layerRowsDiffer(const Query& q, sqlite3_stmt* st)
{
    const int nc = sqlite3_column_count(st);
    if (q.fieldCount() != nc)
        return "the layer reads " + std::to_string(q.fieldCount()) + " columns, the bare select " + std::to_string(nc);
    int row = 0, rc;
    std::string differs;
    while (differs.empty() && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (row >= q.recordCount()) {
            differs = "the layer read " + std::to_string(q.recordCount()) + " rows, the bare select more";
            break;
        }
        for (int c = 0; c < nc && differs.empty(); ++c) {
            const QVariant layer = q.value(row, c);
            const int type = sqlite3_column_type(st, c);
            bool same;
            if (type == SQLITE_NULL) {
                same = layer.isNull();
            } else if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                same = !layer.isNull() && layer.toDouble() == sqlite3_column_double(st, c);
            } else {
                const QByteArray bare(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
                if (layer.typeId() == QMetaType::QDateTime || layer.typeId() == QMetaType::QDate) {
                    const QString stored = QString::fromUtf8(bare);
                    const QDateTime at = stored.size() == 10 ? QDateTime(QDate::fromString(stored, Qt::ISODate), QTime(0, 0))
                                                             : QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    same = layer.toDateTime() == at;
                } else if (layer.typeId() == QMetaType::QByteArray) {
                    same = layer.toByteArray() == bare;
                } else {
                    same = layer.toString().toUtf8() == bare;
                }
            }
            if (!same)
                differs = "row " + std::to_string(row) + ", column " + q.fieldName(c).toStdString() + ": the layer holds " +
                          layer.toString().toStdString() + ", the bare select " +
                          std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)) ? reinterpret_cast<const char*>(sqlite3_column_text(st, c)) : "NULL");
        }
        ++row;
    }
    sqlite3_reset(st);
    if (differs.empty() && row != q.recordCount())
        differs = "the layer read " + std::to_string(q.recordCount()) + " rows, the bare select " + std::to_string(row);
    return differs;
}
