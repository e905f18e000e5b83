#pragma once
// The bare SQLite API a benchmark sets beside the program's own layers.
#include <QByteArray>
#include <sqlite3.h>
#include <stdexcept>

class Stmt {
public:
    Stmt(sqlite3* h, const char* sql) : h_(h)
    {
        if (sqlite3_prepare_v2(h, sql, -1, &st_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h));
    }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    Stmt& text(int i, const QByteArray& v)
    {
        sqlite3_bind_text(st_, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& real(int i, double v)
    {
        sqlite3_bind_double(st_, i, v);
        return *this;
    }
    Stmt& integer(int i, qint64 v)
    {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    // Steps to the end without reading.
    void run()
    {
        while (sqlite3_step(st_) == SQLITE_ROW) {
        }
        sqlite3_reset(st_);
    }
    // Steps to the end reading every cell, as a caller of a select would;
    // the rows read.
    int readAll()
    {
        int rows = 0, rc;
        while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(st_); ++c)
                if (sqlite3_column_type(st_, c) == SQLITE_TEXT)
                    sqlite3_column_text(st_, c);
                else
                    sqlite3_column_double(st_, c);
        }
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(h_));
        sqlite3_reset(st_);
        return rows;
    }
    bool step() { return sqlite3_step(st_) == SQLITE_ROW; }
    sqlite3_stmt* get() const { return st_; }

private:
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
};
