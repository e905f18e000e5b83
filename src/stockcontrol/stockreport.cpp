#include "stockcontrol/stockreport.h"
#include "core/rounding.h"
#include "core/dbhouse.h"
#include "core/filtervalue.h"
#include "core/wholebox.h"
#include "ledger/stock.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// One kind of movement: where its lines are and which way they move stock.
struct MovementKind {
    const char* table;
    const char* quantity;
    const char* warehouse;
    bool wholeBoxes;  // a whole-box line moves pieces by the whole-box rule
    const char* column;
    int sign;
};

// In the order the closing figures add them up.
constexpr MovementKind kKinds[] = {
    {"dd_rkmxb", "sl", "ckmc", true, "jhsl", +1},
    {"dd_rkmxbth", "sl", "ckmc", true, "jhthsl", -1},
    {"dd_dbmxb", "dbsl", "drckmc", false, "dbrksl", +1},
    {"dd_dbmxb", "dbsl", "dcckmc", false, "dbcksl", -1},
    {"dd_bsmxb", "sl", "ckmc", false, "bscksl", -1},
    {"dd_ckmxb", "sl", "ckmc", true, "cksl", -1},
    {"dd_ckmxbth", "sl", "ckmc", true, "ckthsl", +1},
};
constexpr int kKindCount = int(std::size(kKinds));
constexpr int kSteps = kKindCount + 3;  // the goods, the stock rows, the kinds, the work rows

// Texts read from many rows, kept in one buffer: a piece is its place and
// length there, or a null piece for NULL. Pieces are small, as a report
// keeps five for each of up to a million stock rows.
class Texts {
public:
    struct Piece {
        quint32 at = kNull, size = 0;
    };
    Piece add(QByteArrayView text)
    {
        if (text.isNull())
            return {};
        const Piece p{quint32(bytes_.size()), quint32(text.size())};
        bytes_.append(text.data(), size_t(text.size()));
        return p;
    }
    QByteArrayView view(Piece p) const
    {
        return p.at == kNull ? QByteArrayView() : QByteArrayView(bytes_.data() + p.at, qsizetype(p.size));
    }

private:
    static constexpr quint32 kNull = ~quint32(0);
    std::string bytes_;
};

// Keys and the number each was given, kept in one buffer with a table of
// the keys' places: a report looks up a key per stock row and per line, and
// a node per key would take several times the memory of the keys
// themselves, all of it fresh memory on a report's first run in a window.
class KeyIndex {
public:
    // The number of `key`, given `number` if the key is new.
    quint32 insert(std::string_view key, quint32 number)
    {
        if ((entries_.size() + 1) * 2 > slots_.size())
            rehash(std::max<size_t>(16, slots_.size() * 2));
        quint32& slot = slots_[slotOf(key)];
        if (slot != kEmpty)
            return entries_[slot].number;
        slot = quint32(entries_.size());
        entries_.push_back({quint32(keys_.size()), quint32(key.size()), number});
        keys_.append(key);
        return number;
    }
    // The number of `key`, if kept.
    std::optional<quint32> find(std::string_view key) const
    {
        if (slots_.empty())
            return std::nullopt;
        const quint32 slot = slots_[slotOf(key)];
        return slot == kEmpty ? std::nullopt : std::optional<quint32>(entries_[slot].number);
    }

private:
    static constexpr quint32 kEmpty = ~quint32(0);
    struct Entry {
        quint32 at, size, number;
    };
    std::string_view keyOf(const Entry& e) const { return std::string_view(keys_).substr(e.at, e.size); }
    // The place of the slot that holds `key`, or of the empty one where it
    // would go.
    size_t slotOf(std::string_view key) const
    {
        const size_t mask = slots_.size() - 1;
        for (size_t i = std::hash<std::string_view>{}(key) & mask;; i = (i + 1) & mask)
            if (slots_[i] == kEmpty || keyOf(entries_[slots_[i]]) == key)
                return i;
    }
    void rehash(size_t atLeast)
    {
        size_t size = 16;
        while (size < atLeast)
            size *= 2;
        slots_.assign(size, kEmpty);
        for (quint32 e = 0; e < entries_.size(); ++e)
            slots_[slotOf(keyOf(entries_[e]))] = e;
    }
    std::string keys_;
    std::vector<Entry> entries_;
    std::vector<quint32> slots_;  // a power of two, at most half full
};

// Text as the database compares it (NOCASE: ASCII letters without case),
// NULL apart from empty text.
void appendKey(std::string& out, QByteArrayView text)
{
    if (text.isNull()) {
        out += '\x01';
        return;
    }
    for (const char c : text)
        out += c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// The key of a goods code and warehouse.
void pairKey(std::string& key, QByteArrayView spbh, QByteArrayView ckmc)
{
    key.clear();
    appendKey(key, spbh);
    key += '\0';
    appendKey(key, ckmc);
}

// A goods code's key; NULL as empty text, as goods are looked up.
void codeKey(std::string& key, QByteArrayView code)
{
    key.clear();
    appendKey(key, code.isNull() ? QByteArrayView("") : code);
}

// How a kind's lines of the period are found.
enum class Way {
    Dates,      // through the date index, then sorted: a short period
    Movements,  // along the whole movement index: a long period
    Goods,      // the movement index of each selected goods code: a narrow selection
};

// What a line of the kind moved, in pieces: a whole-box line counts its
// boxes by the whole-box rule; transfers and write-offs their quantity.
QString piecesSql(const MovementKind& k)
{
    const QString quantity = QStringLiteral("l.") + QLatin1String(k.quantity);
    return k.wholeBoxes ? WholeBox::piecesSql(QStringLiteral("l"), quantity) : quantity;
}

// What a kind moved in the period by goods code and warehouse. Along the
// movement index (goods, warehouse, date, whole-box flag, quantity, pieces
// per box) the lines come in its order and SQL adds up each pair's pieces
// as they come; through the date index they come one by one, sorted into
// that same order, to be added up by the caller, so that a pair's pieces
// add up in one fixed order whichever way leads to them. The goods codes of
// the Goods way are bound from ?3 on; the date is hidden from the planner
// (+drq) where it must not lead.
QString movedSql(const MovementKind& k, Way way, int codes)
{
    const QString w = QLatin1String(k.warehouse), table = QLatin1String(k.table);
    if (way == Way::Dates) {
        const QString order = k.wholeBoxes ? QStringLiteral("l.spbh, l.%1, l.drq, l.sfzx, l.%2, l.zxs")
                                           : QStringLiteral("l.spbh, l.%1, l.drq, l.%2");
        return QStringLiteral("select l.spbh, l.%1, %2 from %3 l where l.drq >= ?1 and l.drq <= ?2 order by %4")
            .arg(w, piecesSql(k), table, order.arg(w, QLatin1String(k.quantity)));
    }
    QString where = QStringLiteral("+l.drq >= ?1 and +l.drq <= ?2");
    if (way == Way::Goods) {
        QString list;
        for (int i = 0; i < codes; ++i)
            list += (i ? QStringLiteral(", ?") : QStringLiteral("?")) + QString::number(i + 3);
        where += QStringLiteral(" and l.spbh in (%1)").arg(list);
    }
    return QStringLiteral("select l.spbh, l.%1, total(%2) from %3 l where %4 group by l.spbh, l.%1")
        .arg(w, piecesSql(k), table, where);
}

// Whether the date index is the shorter way to a kind's lines of the
// period: when the period covers less than an eighth of the days from the
// kind's first line to its last, reading and sorting its lines costs less
// than reading the whole movement index in order. Two seeks into the date
// index tell, so that the choice reads next to nothing: a long report's
// pages fill the connection's page cache, and counting the lines through
// the index would push out pages the report reads again.
bool fewInPeriod(Connection* c, const MovementKind& k, const QDateTime& from, const QDateTime& to)
{
    Statement q(c, QStringLiteral("select (select min(drq) from %1), (select max(drq) from %1)").arg(QLatin1String(k.table)));
    q.next();
    const QDate first = q.asDateTime(0).date(), last = q.asDateTime(1).date();
    q.reset();
    if (!first.isValid() || !last.isValid())
        return true;  // no dated lines: none to sort
    const QDate start = std::max(first, from.date()), end = std::min(last, to.date());
    const qint64 covered = start <= end ? start.daysTo(end) + 1 : 0;
    return covered * 8 < first.daysTo(last) + 1;
}

// The most work rows room is taken for before the stock rows are read (ids
// far apart give a bound far above the rows there are; room taken is not
// memory used until rows fill it).
constexpr qint64 kMostRowsReserved = 1 << 20;

// Up to this many goods codes are bound in the statements themselves.
constexpr int kListedCodes = 500;

// The work row of a goods code and warehouse: names and opening quantity
// from its first stock row selected.
struct WorkRow {
    Texts::Piece spbh, ckmc, spmc, xhgg, dw;  // as the stock row holds them
    double qcsl = 0;
    double jhdj = 0;  // 0 for goods no longer on file
    std::array<double, kKindCount> moved{};
};

// One run of the report, step by step.
class ReportRun {
public:
    ReportRun(Connection* c, const QDateTime& from, const QDateTime& to) : c_(c), from_(from), to_(to) {}

    // The goods' purchase price, from the first goods row of a code (a
    // stock row without a code takes that of the goods with an empty one),
    // read from the index that holds the row, code and price alone.
    void readGoods()
    {
        Statement q(c_, QStringLiteral("select spbh, jhdj from dd_spmcb order by iid"));
        while (q.next()) {
            codeKey(key_, q.utf8(0));
            if (priceOf_.insert(key_, quint32(prices_.size())) == prices_.size())
                prices_.push_back(q.asFloat(1));
        }
    }

    // The stock rows whose code or name is like the goods text, in their
    // order; the first of each goods code and warehouse gets a work row.
    // The index that holds each row's names and opening in row order has
    // them in about half the pages of the rows themselves.
    void readStockRows(const QString& goodsText)
    {
        Statement q(c_, QStringLiteral("select spbh, ckmc, spmc, xhgg, dw, coalesce(qcsl, 0) from dd_kcb "
                                       "where spbh like ?1 or spmc like ?1 order by iid"));
        q.bind(1, QLatin1Char('%') + goodsText + QLatin1Char('%'));
        // Room for a row per stock row at most, taken once: grown row by
        // row, the rows would be copied to each larger block and every
        // block's fresh pages faulted in. The stock rows' first and last
        // ids bound their number from two seeks along the rows the query
        // reads anyway; counting them would read an index besides, and a
        // report over years, whose pages only just fit the page cache,
        // would then read every page from the file again on each run.
        Statement ids(c_, QStringLiteral("select (select min(iid) from dd_kcb), (select max(iid) from dd_kcb)"));
        ids.next();
        const qint64 span = ids.isNull(0) ? 0 : ids.asInteger(1) - ids.asInteger(0) + 1;
        rows_.reserve(size_t(std::clamp<qint64>(span, 0, kMostRowsReserved)));
        std::unordered_set<std::string> codes;
        while (q.next()) {
            const QByteArrayView spbh = q.utf8(0), ckmc = q.utf8(1);
            pairKey(key_, spbh, ckmc);
            if (rowOf_.insert(key_, quint32(rows_.size())) != rows_.size())
                continue;  // the pair has its row
            WorkRow& r = rows_.emplace_back();
            r.spbh = texts_.add(spbh);
            r.ckmc = texts_.add(ckmc);
            r.spmc = texts_.add(q.utf8(2));
            r.xhgg = texts_.add(q.utf8(3));
            r.dw = texts_.add(q.utf8(4));
            r.qcsl = q.asFloat(5);
            codeKey(key_, spbh);
            if (const auto price = priceOf_.find(key_))
                r.jhdj = prices_[*price];
            // A narrow selection reads the lines of its own goods codes only.
            if (!spbh.isNull() && int(codes_.size()) <= kListedCodes && codes.insert(key_).second)
                codes_.push_back(r.spbh);
        }
        listed_ = int(codes_.size()) <= kListedCodes;
    }

    // What a kind moved in the period, pair by pair; lines of pairs without
    // a selected stock row count nowhere.
    void addMovements(int kind)
    {
        const MovementKind& k = kKinds[kind];
        const Way way = listed_ ? Way::Goods : fewInPeriod(c_, k, from_, to_) ? Way::Dates : Way::Movements;
        Statement q(c_, movedSql(k, way, listed_ ? int(codes_.size()) : 0));
        if (listed_)
            for (size_t i = 0; i < codes_.size(); ++i)
                q.bindUtf8(int(i) + 3, texts_.view(codes_[i]));
        q.bind(1, QVariant(from_)).bind(2, QVariant(to_));
        std::string current;
        WorkRow* row = nullptr;
        double pieces = 0;
        auto settle = [&] {
            if (row)
                row->moved[size_t(kind)] = pieces;
        };
        bool first = true;
        while (q.next()) {
            const QByteArrayView spbh = q.utf8(0), warehouse = q.utf8(1);
            pairKey(key_, spbh, warehouse);
            if (first || key_ != current) {
                settle();
                first = false;
                current = key_;
                pieces = 0;
                const bool unnamed = spbh.isNull() || warehouse.isNull();  // matches no stock row
                const auto found = unnamed ? std::nullopt : rowOf_.find(key_);
                row = found ? &rows_[*found] : nullptr;
            }
            if (row)
                pieces += q.asFloat(2);
        }
        settle();
    }

    // The work rows in the order of their stock rows, names copied from
    // them; their number. They go in by inserts of many rows each: an
    // insert into a table whose key counts on (autoincrement) reads and
    // writes its counter once per statement, and once per row would cost
    // the rebuild more than the rows themselves.
    int writeWorkRows()
    {
        Statement(c_, QStringLiteral("delete from dd_jxcb")).exec();
        const size_t full = std::min(rows_.size(), kRowsPerInsert);
        if (full == 0)
            return 0;
        Statement many(c_, insertSql(full));
        std::optional<Statement> rest;
        for (size_t at = 0; at < rows_.size(); at += full) {
            const size_t n = std::min(full, rows_.size() - at);
            Statement& insert = n == full ? many : rest.emplace(c_, insertSql(n));
            for (size_t i = 0; i < n; ++i)
                bindRow(insert, int(i) * kColumns, rows_[at + i]);
            insert.exec();
        }
        return int(rows_.size());
    }

private:
    // A work row's columns: names, the opening, each kind's movement, the
    // closing quantity and value.
    static constexpr int kColumns = 6 + kKindCount + 2;
    // As many rows as the 999 values a statement may bind.
    static constexpr size_t kRowsPerInsert = 999 / kColumns;

    static QString insertSql(size_t rows)
    {
        QString columns;
        for (int kind = 0; kind < kKindCount; ++kind)
            columns += QStringLiteral(", ") + QLatin1String(kKinds[kind].column);
        QStringList values;
        for (size_t r = 0; r < rows; ++r) {
            QStringList row;
            for (int c = 1; c <= kColumns; ++c)
                row << QStringLiteral("?%1").arg(int(r) * kColumns + c);
            values << QLatin1Char('(') + row.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        return QStringLiteral("insert into dd_jxcb(spbh, spmc, xhgg, dw, ckmc, qcsl%1, kcsl, kcje) values %2")
            .arg(columns, values.join(QLatin1Char(',')));
    }

    // Binds a work row's values from parameter at + 1 on.
    void bindRow(Statement& insert, int at, const WorkRow& r) const
    {
        double moves = 0;
        for (int kind = 0; kind < kKindCount; ++kind) {
            const double moved = r.moved[size_t(kind)];
            moves += kKinds[kind].sign * moved;
            insert.bind(at + kind + 7, moved);
        }
        // The stock at the end as the stock table holds it, and its value
        // as the stock list values it: the quantity times the purchase
        // price, rounded once.
        const double kcsl = StockQuantity(moves + r.qcsl);
        insert.bindUtf8(at + 1, texts_.view(r.spbh))
            .bindUtf8(at + 2, texts_.view(r.spmc))
            .bindUtf8(at + 3, texts_.view(r.xhgg))
            .bindUtf8(at + 4, texts_.view(r.dw))
            .bindUtf8(at + 5, texts_.view(r.ckmc))
            .bind(at + 6, r.qcsl)
            .bind(at + kKindCount + 7, kcsl)
            .bind(at + kKindCount + 8, RoundDec(kcsl * r.jhdj, 2));
    }

    Connection* c_;
    QDateTime from_, to_;
    Texts texts_;
    std::string key_;  // the key at hand
    KeyIndex priceOf_;  // the place in prices_ by goods code
    std::vector<double> prices_;
    std::vector<WorkRow> rows_;
    KeyIndex rowOf_;  // the place in rows_ by goods code and warehouse
    std::vector<Texts::Piece> codes_;  // the selection's goods codes, when few
    bool listed_ = false;
};

} // namespace

int RebuildStockReport(const StockReportRequest& request, const StockReportProgress& progress)
{
    // Both dates are read before anything else, so a bad one changes nothing.
    const QDateTime from = FilterValue(request.from, FilterMatch::Date).toDateTime();
    const QDateTime to = FilterValue(request.to, FilterMatch::Date).toDateTime();
    int step = 0;
    auto advance = [&] {
        if (progress)
            progress(++step, kSteps);
    };
    Transaction unit(dbhouse->adoconn);
    if (progress)
        progress(0, kSteps);  // the unit holds the database
    ReportRun run(&dbhouse->adoconn, from, to);
    run.readGoods();
    advance();
    run.readStockRows(request.goods);
    advance();
    for (int kind = 0; kind < kKindCount; ++kind) {
        run.addMovements(kind);
        advance();
    }
    const int rows = run.writeWorkRows();
    advance();
    unit.commit();
    return rows;
}

QString StockReportDisplaySql()
{
    return QStringLiteral("select * from dd_jxcb where jhsl<> :z0 or jhthsl<> :z1 or cksl<> :z2 or ckthsl<> :z3 "
                          "or dbrksl<> :z4 or dbcksl<> :z5 or bscksl<> :z6 or qcsl<> :z7 order by ckmc,spbh");
}
