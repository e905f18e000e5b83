#pragma once
#include <QString>
#include <QStringList>
#include <sqlite3.h>

// Records the statements a database handle starts while it lives, so that a
// test can tell how often a window read a table.
class StatementCounter {
public:
    explicit StatementCounter(sqlite3* h) : h_(h)
    {
        sqlite3_trace_v2(h_, SQLITE_TRACE_STMT, &StatementCounter::traced, this);
    }
    ~StatementCounter() { sqlite3_trace_v2(h_, 0, nullptr, nullptr); }
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    // Statements started whose text holds `part` (case ignored).
    int count(const QString& part) const
    {
        int n = 0;
        for (const QString& s : started_)
            n += s.contains(part, Qt::CaseInsensitive) ? 1 : 0;
        return n;
    }
    void clear() { started_.clear(); }
    const QStringList& started() const { return started_; }

private:
    static int traced(unsigned, void* self, void* stmt, void*)
    {
        static_cast<StatementCounter*>(self)->started_ << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
        return 0;
    }
    sqlite3* h_;
    QStringList started_;
};
