#pragma once
// The writes of a piece of the program's work, done again on the bare API:
// while the work runs, SQLite's update hook records each row it inserts,
// changes or deletes; afterwards every such row is written again in the
// state the work left it, the tightest way a program on the bare API would:
// one insert per new row, one update of the changed columns per changed
// row, one delete per removed row, each statement prepared once and bound
// by position, in one transaction. What the work read to decide its writes
// is not done again.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

class BareWrites {
public:
    explicit BareWrites(sqlite3* h) : h_(h) {}
    ~BareWrites()
    {
        for (Step& s : steps_)
            for (sqlite3_value* v : s.values)
                sqlite3_value_free(v);
        for (auto& [text, st] : statements_)
            sqlite3_finalize(st);
    }
    BareWrites(const BareWrites&) = delete;
    BareWrites& operator=(const BareWrites&) = delete;

    // Records the rows `work` writes.
    template <class F>
    void record(F&& work)
    {
        lastOp_.clear();
        inserted_.clear();
        finals_.clear();
        sqlite3_update_hook(h_, &BareWrites::hooked, this);
        try {
            work();
        } catch (...) {
            sqlite3_update_hook(h_, nullptr, nullptr);
            throw;
        }
        sqlite3_update_hook(h_, nullptr, nullptr);
        // The final state of each row inserted or changed, read now.
        for (const auto& [key, op] : lastOp_) {
            if (op == SQLITE_DELETE)
                continue;
            finals_[key] = readRow(key.first, key.second);
        }
    }

    // After the work has been undone (the database as before it), works
    // out the statements that leave the rows as the work left them.
    // `rowidOf` maps a row recorded in a table to its rowid now (a work
    // table refilled since has new rowids); by default the same.
    template <class Map>
    void prepare(Map rowidOf)
    {
        for (const auto& [key, op] : lastOp_) {
            const auto& [table, rowid] = key;
            Step s;
            s.table = table;
            if (inserted_.count(key)) {
                if (op == SQLITE_DELETE)
                    continue;  // a row made and removed again
                const Row& row = finals_.at(key);
                QStringList names, marks;
                for (size_t c = 0; c < row.names.size(); ++c)
                    if (c != size_t(keyColumn(table))) {
                        names << row.names[c];
                        marks << QStringLiteral("?");
                        s.values.push_back(sqlite3_value_dup(row.values[c]));
                    }
                s.st = statement(QStringLiteral("insert into %1(%2) values(%3)")
                                     .arg(QString::fromStdString(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
            } else if (op == SQLITE_DELETE) {
                s.st = statement(QStringLiteral("delete from %1 where rowid=?").arg(QString::fromStdString(table)));
                s.rowid = rowid;
            } else {
                const Row& after = finals_.at(key);
                const Row before = readRow(table, rowidOf(table, rowid));
                QStringList sets;
                for (size_t c = 0; c < after.values.size(); ++c)
                    if (c != size_t(keyColumn(table)) && !same(before.values[c], after.values[c])) {
                        sets << after.names[c] + QStringLiteral("=?");
                        s.values.push_back(sqlite3_value_dup(after.values[c]));
                    }
                if (sets.isEmpty())
                    continue;
                s.st = statement(QStringLiteral("update %1 set %2 where rowid=?")
                                     .arg(QString::fromStdString(table), sets.join(QLatin1Char(','))));
                s.rowid = rowid;
            }
            steps_.push_back(std::move(s));
        }
    }

    // The rows written again, in one transaction with its commit; rowidOf
    // as for prepare().
    template <class Map>
    void replay(Map rowidOf)
    {
        exec("begin immediate");
        for (Step& s : steps_) {
            int i = 1;
            for (sqlite3_value* v : s.values)
                sqlite3_bind_value(s.st, i++, v);
            if (s.rowid)
                sqlite3_bind_int64(s.st, i, rowidOf(s.table, s.rowid));
            if (sqlite3_step(s.st) != SQLITE_DONE) {
                const std::string m = sqlite3_errmsg(h_);
                sqlite3_reset(s.st);
                exec("rollback");
                throw std::runtime_error(m);
            }
            sqlite3_reset(s.st);
        }
        exec("commit");
    }

    // Rows written, by table.
    std::map<std::string, int> rowsByTable() const
    {
        std::map<std::string, int> out;
        for (const Step& s : steps_)
            ++out[s.table];
        return out;
    }

private:
    struct Row {
        std::vector<QString> names;
        std::vector<sqlite3_value*> values;
        Row() = default;
        Row(const Row& o) : names(o.names)
        {
            for (sqlite3_value* v : o.values)
                values.push_back(sqlite3_value_dup(v));
        }
        Row& operator=(const Row& o)
        {
            if (this != &o) {
                release();
                names = o.names;
                for (sqlite3_value* v : o.values)
                    values.push_back(sqlite3_value_dup(v));
            }
            return *this;
        }
        ~Row() { release(); }
        void release()
        {
            for (sqlite3_value* v : values)
                sqlite3_value_free(v);
            values.clear();
        }
    };
    struct Step {
        std::string table;
        sqlite3_stmt* st = nullptr;
        std::vector<sqlite3_value*> values;
        sqlite3_int64 rowid = 0;
    };
    using Key = std::pair<std::string, sqlite3_int64>;

    static void hooked(void* self, int op, const char*, const char* table, sqlite3_int64 rowid)
    {
        auto* w = static_cast<BareWrites*>(self);
        const Key key{table, rowid};
        if (op == SQLITE_INSERT && !w->lastOp_.count(key))
            w->inserted_.insert(key);
        w->lastOp_[key] = op;
    }

    Row readRow(const std::string& table, sqlite3_int64 rowid)
    {
        sqlite3_stmt* st = statement(QStringLiteral("select * from %1 where rowid=?").arg(QString::fromStdString(table)));
        sqlite3_bind_int64(st, 1, rowid);
        Row row;
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                row.names.push_back(QString::fromUtf8(sqlite3_column_name(st, c)));
                row.values.push_back(sqlite3_value_dup(sqlite3_column_value(st, c)));
            }
        sqlite3_reset(st);
        if (row.values.empty())
            throw std::runtime_error("row not found in " + table);
        return row;
    }

    // The column that is the table's rowid (its INTEGER PRIMARY KEY), or -1.
    int keyColumn(const std::string& table)
    {
        auto it = keys_.find(table);
        if (it != keys_.end())
            return it->second;
        int key = -1;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h_, ("PRAGMA table_info(" + table + ")").c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            if (sqlite3_column_int(st, 5) == 1 && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)))
                                                      .compare("INTEGER", Qt::CaseInsensitive) == 0)
                key = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        keys_[table] = key;
        return key;
    }

    static bool same(sqlite3_value* a, sqlite3_value* b)
    {
        const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
        if (ta != tb)
            return false;
        switch (ta) {
        case SQLITE_NULL:
            return true;
        case SQLITE_INTEGER:
            return sqlite3_value_int64(a) == sqlite3_value_int64(b);
        case SQLITE_FLOAT:
            return sqlite3_value_double(a) == sqlite3_value_double(b);
        default:
            return sqlite3_value_bytes(a) == sqlite3_value_bytes(b)
                && std::string(static_cast<const char*>(sqlite3_value_blob(a)), size_t(sqlite3_value_bytes(a)))
                       == std::string(static_cast<const char*>(sqlite3_value_blob(b)), size_t(sqlite3_value_bytes(b)));
        }
    }

    sqlite3_stmt* statement(const QString& sql)
    {
        const std::string text = sql.toStdString();
        auto it = statements_.find(text);
        if (it != statements_.end())
            return it->second;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h_, text.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h_));
        statements_[text] = st;
        return st;
    }

    void exec(const char* sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(h_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string m = err ? err : "error";
            sqlite3_free(err);
            throw std::runtime_error(m);
        }
    }

    sqlite3* h_;
    std::map<Key, int> lastOp_;
    std::set<Key> inserted_;
    std::map<Key, Row> finals_;
    std::vector<Step> steps_;
    std::map<std::string, sqlite3_stmt*> statements_;
    std::map<std::string, int> keys_;
};
