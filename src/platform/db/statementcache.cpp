#include "platform/db/query.h"
#include "platform/db/statementcache.h"
#include "platform/db/dberror.h"
#include "platform/db/sqliteerror.h"

#include <QRegularExpression>
#include <atomic>
#include <sqlite3.h>
#include <string_view>

namespace {
// Enough for every fixed text of the program; a session that builds many
// different texts starts the cache again rather than growing without end.
constexpr size_t MaxStatements = 400;

bool blankTail(const char* p, const char* end)
{
    for (; p < end; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';')
            return false;
    return true;
}

// What the handle's authorizer watches while a statement of this thread
// compiles: whether it is to be refused unless it only reads, and whether
// it asked for anything but reading. Other threads' statements, and those
// SQLite compiles again by itself while it runs them, are not watched.
struct Watch {
    bool refuse = false;
    bool others = false;
};
thread_local Watch* watching = nullptr;

bool named(const char* name, std::initializer_list<const char*> names)
{
    if (!name)
        return false;
    for (const char* n : names)
        if (sqlite3_stricmp(name, n) == 0)
            return true;
    return false;
}

// Whether an action SQLite asks about while compiling only reads.
// Functions read, but for the two that act on files or the connection;
// a pragma reads when it only tells: those that list a schema or check
// the file, with or without their argument, and those that tell a
// setting, asked without a value.
bool onlyReads(int action, const char* first, const char* second)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return true;
    case SQLITE_FUNCTION:
        return !named(second, {"sqlcipher_export", "load_extension"});
    case SQLITE_PRAGMA:
        return named(first, {"table_info", "table_xinfo", "index_list", "index_info", "index_xinfo",
                             "foreign_key_list", "integrity_check", "quick_check", "database_list"})
            || (!second && named(first, {"user_version", "schema_version", "page_size", "page_count",
                                         "freelist_count", "data_version"}));
    default:
        return false;
    }
}

int authorize(void*, int action, const char* first, const char* second, const char*, const char*)
{
    Watch* w = watching;
    if (!w || onlyReads(action, first, second))
        return SQLITE_OK;
    w->others = true;
    return w->refuse ? SQLITE_DENY : SQLITE_OK;
}

// Watches the statements compiled on this thread while it lives.
class Watching {
public:
    explicit Watching(bool refuse) : outer_(watching) { watch_.refuse = refuse; watching = &watch_; }
    ~Watching() { watching = outer_; }
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;
    bool others() const { return watch_.others; }

private:
    Watch watch_;
    Watch* outer_;
};

// A default as PRAGMA table_info gives it: literals are read, anything else
// (an expression, CURRENT_TIMESTAMP) is left unknown.
bool parseDefault(const QString& text, bool isNull, QVariant* out)
{
    if (isNull || text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
        *out = QVariant();
        return true;
    }
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\''))) {
        QString s = text.mid(1, text.size() - 2);
        s.replace(QLatin1String("''"), QLatin1String("'"));
        *out = s;
        return true;
    }
    bool ok = false;
    const qlonglong i = text.toLongLong(&ok);
    if (ok) {
        *out = i;
        return true;
    }
    const double d = text.toDouble(&ok);
    if (ok && !text.contains(QLatin1Char('x'), Qt::CaseInsensitive)) {
        *out = d;
        return true;
    }
    return false;
}

// Whether SQLite could read the text as a number (then a numeric column
// would store it as one); digits with a sign, a point and an exponent,
// blanks around them.
bool looksNumeric(const QString& text)
{
    const QChar* p = text.constData();
    const QChar* end = p + text.size();
    auto digits = [&] {
        const QChar* from = p;
        while (p < end && p->unicode() >= '0' && p->unicode() <= '9')
            ++p;
        return p > from;
    };
    while (p < end && p->isSpace())
        ++p;
    if (p < end && (*p == QLatin1Char('+') || *p == QLatin1Char('-')))
        ++p;
    bool any = digits();
    if (p < end && *p == QLatin1Char('.')) {
        ++p;
        any = digits() || any;
    }
    if (!any)
        return false;
    if (p < end && (*p == QLatin1Char('e') || *p == QLatin1Char('E'))) {
        ++p;
        if (p < end && (*p == QLatin1Char('+') || *p == QLatin1Char('-')))
            ++p;
        if (!digits())
            return false;
    }
    while (p < end && p->isSpace())
        ++p;
    return p == end;
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }
} // namespace

char affinityOf(const QString& declaredType)
{
    const QString t = declaredType.toUpper();
    if (t.contains(QLatin1String("INT")))
        return 'D';
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return 'B';
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return 'A';
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return 'E';
    return 'C';
}

bool storedValue(char affinity, QVariant& v)
{
    if (isNullValue(v)) {
        v = QVariant();
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
        if (affinity == 'B')
            v = QString::number(v.toLongLong());
        else if (affinity == 'E')
            v = v.toDouble();
        else
            v = qlonglong(v.toLongLong());
        return true;
    case QMetaType::Double: {
        if (affinity == 'B')
            return false;  // SQLite's own text of a real number
        const double d = v.toDouble();
        // A real that is a whole number reads back as an integer from a
        // numeric or integer column (SQLite keeps it as one).
        if ((affinity == 'C' || affinity == 'D') && d > -9.2e18 && d < 9.2e18 && d == double(qint64(d)))
            v = qlonglong(qint64(d));
        return true;
    }
    case QMetaType::QString: {
        if (affinity == 'A' || affinity == 'B')
            return true;
        // Text that looks like a number may become one.
        return !looksNumeric(*static_cast<const QString*>(v.constData()));
    }
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

size_t SqlTextHash::operator()(const QString& s) const noexcept
{
    return std::hash<std::u16string_view>{}(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())));
}

StatementCache::Lease& StatementCache::Lease::operator=(Lease&& o) noexcept
{
    if (this != &o) {
        release();
        c_ = o.c_;
        p_ = o.p_;
        owned_ = o.owned_;
        o.p_ = nullptr;
    }
    return *this;
}

void StatementCache::Lease::release()
{
    if (!p_)
        return;
    if (p_->st) {
        sqlite3_reset(p_->st);
        sqlite3_clear_bindings(p_->st);
    }
    if (owned_) {
        sqlite3_finalize(p_->st);
        delete p_;
    } else {
        std::lock_guard<std::recursive_mutex> lock(c_->mutex_);
        p_->inUse = false;
    }
    p_ = nullptr;
}

StatementCache::StatementCache(sqlite3* h) : h_(h)
{
    sqlite3_set_authorizer(h_, authorize, nullptr);
}

StatementCache::~StatementCache()
{
    clear();
    if (schemaVersion_)
        sqlite3_finalize(schemaVersion_->st);
}

// Generations are drawn from one count for every cache, so that a hint
// given by a cache since destroyed (the database closed and opened again)
// matches no generation of its successor.
quint64 StatementCache::nextGeneration()
{
    static std::atomic<quint64> generations{0};
    return ++generations;
}

void StatementCache::clear()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    generation_ = nextGeneration();
    for (auto it = statements_.begin(); it != statements_.end();) {
        if (it->second->inUse) {
            ++it;
            continue;
        }
        sqlite3_finalize(it->second->st);
        it = statements_.erase(it);
    }
    shapes_.clear();
    rowidTexts_.clear();
}

std::unique_ptr<StatementCache::Prepared> StatementCache::prepare(const QByteArray& utf8, Purpose purpose)
{
    static std::atomic<quint64> serials{0};
    auto p = std::make_unique<Prepared>();
    p->serial = ++serials;
    const char* tail = nullptr;
    Watching watch(purpose == Purpose::Reading);
    if (sqlite3_prepare_v2(h_, utf8.constData(), int(utf8.size()), &p->st, &tail) != SQLITE_OK) {
        if (watch.others() && purpose == Purpose::Reading) {
            p->st = nullptr;
            return p;  // refused before anything of it ran
        }
        RaiseSqliteError(h_, false);
    }
    p->reads = !watch.others();
    p->tail = tail ? int(tail - utf8.constData()) : int(utf8.size());
    p->more = !blankTail(utf8.constData() + p->tail, utf8.constData() + utf8.size());
    if (p->st) {
        const int n = sqlite3_bind_parameter_count(p->st);
        p->params.resize(size_t(n));
        for (int i = 1; i <= n; ++i) {
            const char* name = sqlite3_bind_parameter_name(p->st, i);
            if (name)
                p->params[size_t(i - 1)] = QString::fromUtf8(name + 1).toLower();
        }
    }
    return p;
}

StatementCache::Lease StatementCache::acquire(const QString& sql, Purpose purpose)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
        Prepared* p = it->second.get();
        if (p->inUse)
            return Lease(this, prepare(sql.toUtf8(), purpose).release(), true);
        p->inUse = true;
        return Lease(this, p, false);
    }
    auto fresh = prepare(sql.toUtf8(), purpose);
    if (!fresh->reads && purpose == Purpose::Reading && !fresh->st)
        return Lease(this, fresh.release(), true);  // refused: kept for no one
    if (statements_.size() >= MaxStatements)
        clear();
    Prepared* p = fresh.get();
    p->text = sql;
    statements_.emplace(sql, std::move(fresh));
    p->inUse = true;
    return Lease(this, p, false);
}

StatementCache::Lease StatementCache::acquire(const QString& sql, Hint& hint, Purpose purpose)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        Prepared* p = hint.p;
        if (p && hint.generation == generation_ && !p->inUse && p->text == sql) {
            p->inUse = true;
            return Lease(this, p, false);
        }
    }
    Lease lease = acquire(sql, purpose);
    hint = lease.owned_ ? Hint{} : Hint{lease.p_, generation_};
    return lease;
}

bool StatementCache::schemaChanged()
{
    if (!schemaVersion_)
        schemaVersion_ = prepare(QByteArrayLiteral("PRAGMA schema_version"));
    qint64 v = -1;
    if (sqlite3_step(schemaVersion_->st) == SQLITE_ROW)
        v = sqlite3_column_int64(schemaVersion_->st, 0);
    sqlite3_reset(schemaVersion_->st);
    if (v == knownVersion_ && v >= 0)
        return false;
    knownVersion_ = v;
    return true;
}

qint64 StatementCache::schemaVersion()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (schemaChanged()) {
        shapes_.clear();
        rowidTexts_.clear();
    }
    return knownVersion_;
}

std::shared_ptr<const TableShape> StatementCache::shape(const QString& table)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    schemaVersion();
    const QString key = table.toLower();
    auto it = shapes_.find(key);
    if (it != shapes_.end())
        return it->second;
    auto s = std::make_shared<TableShape>();
    s->name = table;
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    // Prepared each time it is needed: a pragma's rows are fixed when it is compiled.
    const QByteArray pragma = QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h_, pragma.constData(), -1, &st, nullptr) != SQLITE_OK)
        RaiseSqliteError(h_, false);
    QStringList keys;
    QString keyType;
    while (sqlite3_step(st) == SQLITE_ROW) {
        TableColumn c;
        c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        c.affinity = affinityOf(type);
        const bool noDefault = sqlite3_column_type(st, 4) == SQLITE_NULL;
        const QString dflt = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 4)));
        c.defaultKnown = parseDefault(dflt, noDefault, &c.defaultValue) && storedValue(c.affinity, c.defaultValue);
        c.hasDefault = c.defaultKnown && c.defaultValue.isValid();
        if (sqlite3_column_int(st, 5) > 0) {
            keys << c.name;
            keyType = type;
        }
        s->index.emplace(c.name, int(s->columns.size()));
        s->columns.push_back(std::move(c));
    }
    sqlite3_finalize(st);
    // Only a single INTEGER PRIMARY KEY column is the rowid itself.
    if (keys.size() == 1 && keyType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
        s->key = keys.first();
    shapes_.emplace(key, s);
    return s;
}

QString StatementCache::withRowid(const QString& sql)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = rowidTexts_.find(sql);
    if (it != rowidTexts_.end())
        return it->second;
    // The words of the outer select, outside quotes, comments and brackets.
    int depth = 0, from = -1;
    bool first = true, refused = false;
    for (int i = 0; i < sql.size() && !refused && from < 0;) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const int j = sql.indexOf(close, i + 1);
            i = j < 0 ? int(sql.size()) : j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
            const int j = sql.indexOf(QLatin1Char('\n'), i);
            i = j < 0 ? int(sql.size()) : j + 1;
        } else if (c == QLatin1Char('/') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('*')) {
            const int j = sql.indexOf(QLatin1String("*/"), i + 2);
            i = j < 0 ? int(sql.size()) : j + 2;
        } else if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            --depth;
            ++i;
        } else if (isWordChar(c)) {
            int j = i;
            while (j < sql.size() && isWordChar(sql[j]))
                ++j;
            if (depth == 0) {
                const QString w = sql.mid(i, j - i).toLower();
                if (first)
                    refused = w != QLatin1String("select");
                else if (w == QLatin1String("distinct") || w == QLatin1String("group") || w == QLatin1String("union")
                         || w == QLatin1String("intersect") || w == QLatin1String("except"))
                    refused = true;
                else if (w == QLatin1String("from"))
                    from = i;
                first = false;
            }
            i = j;
        } else {
            ++i;
        }
    }
    // The words after FROM may still group or combine rows.
    static const QRegularExpression combining(QStringLiteral("\\b(group\\s+by|union|intersect|except|distinct)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString out;
    if (!refused && from > 0 && !combining.match(sql, from).hasMatch()) {
        // Last, so that ORDER BY by position still names the same columns.
        out = sql.left(from) + QStringLiteral(", rowid AS \"__rowid\" ") + sql.mid(from);
        // A join makes rowid ambiguous and a view has none: then no rowid.
        try {
            if (!acquire(out, Purpose::Reading).prepared().reads)
                out.clear();
        } catch (const DbError&) {
            out.clear();
        }
    }
    rowidTexts_.emplace(sql, out);
    return out;
}
