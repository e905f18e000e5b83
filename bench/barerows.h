#pragma once
// Rows on the bare API as a program written on it would handle them: a
// result read and kept in one buffer, and rows copied from a table to be
// written again by one insert prepared once.
#include <QByteArray>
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

// The rows of a table that a condition selects, every column but the
// integer key `key`, kept to be inserted again as they are.
class RowCopy {
public:
    RowCopy(sqlite3* h, const QString& table, const QString& where, const QString& key = QStringLiteral("iid")) : h_(h)
    {
        const QByteArray sql = QStringLiteral("select * from %1 where %2 order by rowid").arg(table, where).toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h));
        QStringList names, marks;
        std::vector<int> kept;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(st, i));
            if (name.compare(key, Qt::CaseInsensitive) == 0)
                continue;
            kept.push_back(i);
            names << name;
            marks << QStringLiteral("?%1").arg(names.size());
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            rows_.emplace_back();
            for (int i : kept)
                rows_.back().push_back(sqlite3_value_dup(sqlite3_column_value(st, i)));
        }
        sqlite3_finalize(st);
        const QByteArray insert =
            QStringLiteral("insert into %1(%2) values(%3)").arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))).toUtf8();
        if (sqlite3_prepare_v2(h, insert.constData(), -1, &insert_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h));
    }
    ~RowCopy()
    {
        for (auto& row : rows_)
            for (sqlite3_value* v : row)
                sqlite3_value_free(v);
        sqlite3_finalize(insert_);
    }
    RowCopy(const RowCopy&) = delete;
    RowCopy& operator=(const RowCopy&) = delete;

    size_t size() const { return rows_.size(); }

    // Inserts rows [from, to) again.
    void insert(size_t from, size_t to)
    {
        for (size_t r = from; r < to; ++r) {
            for (size_t c = 0; c < rows_[r].size(); ++c)
                sqlite3_bind_value(insert_, int(c) + 1, rows_[r][c]);
            if (sqlite3_step(insert_) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(h_));
            sqlite3_reset(insert_);
        }
    }
    void insertAll() { insert(0, rows_.size()); }

private:
    sqlite3* h_;
    std::vector<std::vector<sqlite3_value*>> rows_;
    sqlite3_stmt* insert_ = nullptr;
};
