#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// SQL texts hashed as their UTF-16 bytes: the library's own hash of a
// QString costs several times as much, and a statement run line by line
// is looked up by its text on every line.
struct SqlTextHash {
    size_t operator()(const QString& s) const noexcept;
};

// Column and parameter names, looked up by the thousand when a loop reads
// or binds by name: hashed cheaply, letters compared without regard to case.
struct NameHash {
    size_t operator()(const QString& s) const noexcept;
};
struct NameEqual {
    bool operator()(const QString& a, const QString& b) const noexcept;
};
using NameIndex = std::unordered_map<QString, int, NameHash, NameEqual>;

// A column of a table as the write-back needs it.
struct TableColumn {
    QString name;
    char affinity = 'A';     // SQLite's: A none, B text, C numeric, D integer, E real
    QVariant defaultValue;   // what an insert that leaves the column out stores
    bool defaultKnown = false;
    bool hasDefault = false; // a default that is not null
};

// A table's columns and its integer key (the rowid alias), when it has one.
struct TableShape {
    QString name;
    QString key;
    std::vector<TableColumn> columns;
    NameIndex index;  // name -> columns
    const TableColumn* column(const QString& name) const
    {
        const auto it = index.find(name);
        return it == index.end() ? nullptr : &columns[size_t(it->second)];
    }
};

// The prepared statements of one SQLite handle, kept by their SQL text, so
// that a text run again (a save's line insert, a pool query in a loop) is
// bound and stepped without being compiled again. SQLite prepares a cached
// statement again by itself after a schema change; the table shapes kept
// beside them are dropped when the schema version moves. Connections on one
// file share the cache with their handle, whatever thread they run on.
class StatementCache {
public:
    // Watches what each statement the handle compiles would do (see
    // Purpose): the handle's authorizer is the cache's from now on.
    explicit StatementCache(sqlite3* h);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    struct Prepared {
        QString text;                // the text it was compiled from
        quint64 serial = 0;          // tells statements apart for as long as the program runs
        sqlite3_stmt* st = nullptr;  // null for a text of blanks and comments
        std::vector<QString> params; // by index - 1: lower-case name without its marker
        int tail = 0;                // UTF-8 offset of the next statement of the text
        bool more = false;           // the text holds further statements
        bool inUse = false;
        // It only reads: compiling it asked for nothing but reading tables,
        // calling functions that act on neither the database nor the
        // connection, and the pragmas that only tell. A text of blanks
        // reads too. A text refused as Reading asked for (st null) does not.
        // VACUUM asks SQLite's authorizer nothing and so passes for a read
        // here: Query refuses it by sqlite3_stmt_readonly once compiled.
        bool reads = false;
    };

    // What a statement is compiled for. Reading refuses, while SQLite
    // compiles it, whatever is not reading: a statement that changes rows
    // or the schema, a transaction or savepoint, an attached file, and a
    // pragma that sets something (SQLCipher acts on some of them, a new
    // key among them, while it compiles them). Such a text is not compiled
    // at all; the loan holds no statement and prepared().reads is false.
    // A statement compiled before for Any purpose is lent for Reading as
    // it is, and tells by reads whether it only reads.
    enum class Purpose { Any, Reading };

    // A statement on loan; reset and unbound when it goes back, so it holds
    // no lock and no value between uses.
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& o) noexcept : c_(o.c_), p_(o.p_), owned_(o.owned_) { o.p_ = nullptr; }
        Lease& operator=(Lease&& o) noexcept;
        ~Lease() { release(); }
        sqlite3_stmt* get() const { return p_ ? p_->st : nullptr; }
        const Prepared& prepared() const { return *p_; }
        void release();

    private:
        friend class StatementCache;
        Lease(StatementCache* c, Prepared* p, bool owned) : c_(c), p_(p), owned_(owned) {}
        StatementCache* c_ = nullptr;
        Prepared* p_ = nullptr;
        bool owned_ = false;
    };

    // The first statement of the text. A text already on loan (a nested use
    // of the same text) gets a statement of its own for that use.
    Lease acquire(const QString& sql, Purpose purpose = Purpose::Any);

    // What a caller that runs one text again and again (a query executed
    // for each line of a save) keeps of the statement it was lent last:
    // the next loan of the same text skips the look-up by text.
    struct Hint {
        Prepared* p = nullptr;
        quint64 generation = 0;
    };
    Lease acquire(const QString& sql, Hint& hint, Purpose purpose = Purpose::Any);

    // The version of the schema now; what is kept of the old one (table
    // shapes, rowid texts) is dropped when it moved.
    qint64 schemaVersion();
    // The shape of a table, read once per schema version.
    std::shared_ptr<const TableShape> shape(const QString& table);
    // The text with the rowid of its one table as an extra last column,
    // or empty when the select cannot carry it (a join, a grouping, a
    // compound select, DISTINCT).
    QString withRowid(const QString& sql);

    void clear();

private:
    bool schemaChanged();
    std::unique_ptr<Prepared> prepare(const QByteArray& utf8, Purpose purpose = Purpose::Any);

    sqlite3* h_;
    std::recursive_mutex mutex_;
    std::unordered_map<QString, std::unique_ptr<Prepared>, SqlTextHash> statements_;
    std::unordered_map<QString, std::shared_ptr<const TableShape>, SqlTextHash> shapes_;  // lower-case table name
    std::unordered_map<QString, QString, SqlTextHash> rowidTexts_;
    static quint64 nextGeneration();
    quint64 generation_ = nextGeneration();  // moves when statements are finalized: hints given before no longer hold
    std::unique_ptr<Prepared> schemaVersion_;
    qint64 knownVersion_ = -1;
};

// SQLite's column affinity for a declared type.
char affinityOf(const QString& declaredType);
// What a value written to a column of the affinity reads back as. Returns
// false when that is not certain (text that looks like a number, a real
// number written as text), so the caller reads the row back instead.
bool storedValue(char affinity, QVariant& v);
