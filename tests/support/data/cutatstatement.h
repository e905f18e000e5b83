#pragma once
#include <sqlite3.h>

// Work on a database handle cut off where a killed program stops it: the
// statement the handle starts as its nth while this object lives is
// interrupted before it changes anything, so that it and whatever the work
// would have run after it never run, while what ran before stays as a
// killed program leaves it (a change outside a unit of work is in the file;
// a unit not committed is rolled back, by its own rollback here as by the
// journal at the next open after a kill). Statements after the nth run:
// the work's own rollback among them.
class CutAtStatement {
public:
    CutAtStatement(sqlite3* h, int nth) : h_(h), nth_(nth)
    {
        sqlite3_trace_v2(h_, SQLITE_TRACE_STMT, &CutAtStatement::traced, this);
    }
    ~CutAtStatement() { sqlite3_trace_v2(h_, 0, nullptr, nullptr); }
    CutAtStatement(const CutAtStatement&) = delete;
    CutAtStatement& operator=(const CutAtStatement&) = delete;

    // Whether the work reached its nth statement.
    bool reached() const { return started_ >= nth_; }

private:
    static int traced(unsigned, void* self, void*, void*)
    {
        auto* c = static_cast<CutAtStatement*>(self);
        if (++c->started_ == c->nth_)
            sqlite3_interrupt(c->h_);
        return 0;
    }
    sqlite3* h_;
    int nth_;
    int started_ = 0;
};
