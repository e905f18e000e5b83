// The stock reports over a shop's ten years: the history generator's shop
// (20,000 goods in 5 warehouses, the main warehouse with large opening
// quantities and the others with small ones; 100,000 documents of every
// kind with about 1,000,000 lines, a fifth in whole boxes). For the
// purchase-sales-stock report of one month, of ten years and of one goods
// code over ten years it times the window's 统计 from the click to the
// grid painted, in wall-clock and processor time, beside
// - the bare work: the tightest build on the SQLite C API that writes the
//   same work table by its own SQL and arithmetic (one grouped statement
//   per kind of movement, joined to the stock rows by hash), then the rows
//   the grid shows read bare (with its footer's sums) and painted as plain
//   text in a bare window of the grid's size;
// - the program's build (RebuildStockReport) followed by the same bare read
//   and paint, which leaves what the window adds to the build;
// and the build alone beside the bare build alone; the window's 统计 may
// cost no more than 1.3 times the bare work's processor time, and a report
// over it fails the benchmark. Then the single-goods
// query window's 查询 (goods found, their stock-in and stock-out lines with
// totals in pieces) to its paint, beside the same reads bare and painted,
// and the stock list's query beside its bare statement. Before anything is
// timed the sides must agree: the same work table to the last bit; the
// grid's rows and first texts equal to the bare read's, and each footer
// the sum of the figures its column shows, added by the bare side in whole
// units of the column's last place (bench/tothepaint.h); the single-goods
// totals (pieces and amounts added the same way) and first lines equal;
// the stock list's rows, every cell; a disagreement ends the benchmark
// with a line saying what differs. The sides take turns round by
// round, the order rotating; figures are medians of the rounds and of the
// per-round ratios. Not a test: run build/bench_stockreport by hand; on a
// desktop with a window manager, as a clerk sees the windows:
// DISPLAY=:N build/bench_stockreport -platform xcb.
//
// The shop is built in HISTORY_DIR (default: the benchmark's own temporary
// program folder) as history.mdb; HISTORY_KEEP=1 uses the one already
// there, as bench_history does. STOCKREPORT_ROUNDS sets the rounds (9).
// (The memory the report holds is measured by bench_reportmemory.)
#include "core/dbhouse.h"
#include "core/global.h"
#include "platform/db/query.h"
#include "stockcontrol/jxcgl.h"
#include "stockcontrol/spjxcmx.h"
#include "stockcontrol/stockreport.h"
#include "support/apptest.h"
#include "timing.h"
#include "barerows.h"
#include "goal.h"
#include "barefigures.h"
#include "barestatement.h"
#include "pairedrounds.h"
#include "tothepaint.h"
#include "shop.h"

#include <QApplication>
#include <QDir>
#include <QStatusBar>
#include <QTest>
#include <memory>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

namespace {

const int Rounds = qEnvironmentVariableIsSet("STOCKREPORT_ROUNDS") ? qEnvironmentVariableIntValue("STOCKREPORT_ROUNDS") : 9;
// The most the window's 统计 may cost against its bare work, in processor time.
constexpr double Goal = 1.3;

void exec(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string m = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(m);
    }
}

// Text of a cell as UTF-8 bytes; empty for NULL.
std::string textOf(sqlite3_stmt* st, int col)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return t ? std::string(t, size_t(sqlite3_column_bytes(st, col))) : std::string();
}

// The work table as it stands, row by row in its order, numbers to the last bit.
std::vector<std::string> workTable(sqlite3* h)
{
    Stmt q(h, "select spbh,spmc,xhgg,dw,ckmc,qcsl,jhsl,jhthsl,dbrksl,cksl,ckthsl,dbcksl,bscksl,kcsl,kcje from dd_jxcb order by iid");
    std::vector<std::string> out;
    char number[40];
    while (q.step()) {
        std::string row;
        for (int c = 0; c < 15; ++c) {
            if (c < 5) {
                row += sqlite3_column_type(q.get(), c) == SQLITE_NULL ? std::string("\\N") : textOf(q.get(), c);
            } else {
                std::snprintf(number, sizeof number, "%.17g", sqlite3_column_double(q.get(), c));
                row += number;
            }
            row += '|';
        }
        out.push_back(std::move(row));
    }
    return out;
}

// Keys to numbers in one flat table of the benchmark's own (the bare side
// shares no code with the report, so that a slower table in the program
// shows as a slower report): the keys in one buffer, the slots a
// power of two kept at most half full (grown as keys come: a table sized
// for every stock row up front is fresh memory the few rows of a narrow
// selection never use), probed one after another.
class FlatKeys {
public:
    FlatKeys() { slots_.assign(16, kEmpty); }
    // The number of `key`; `number` given when it is new (and true).
    std::pair<size_t, bool> insert(std::string_view key, size_t number)
    {
        if ((entries_.size() + 1) * 2 > slots_.size())
            grow();
        uint32_t& slot = slots_[slotOf(key)];
        if (slot != kEmpty)
            return {entries_[slot].number, false};
        slot = uint32_t(entries_.size());
        entries_.push_back({keys_.size(), key.size(), number});
        keys_.append(key);
        return {number, true};
    }
    const size_t* find(std::string_view key) const
    {
        const uint32_t slot = slots_[slotOf(key)];
        return slot == kEmpty ? nullptr : &entries_[slot].number;
    }

private:
    static constexpr uint32_t kEmpty = ~uint32_t(0);
    struct Entry {
        size_t at, size, number;
    };
    std::string_view keyOf(const Entry& e) const { return std::string_view(keys_).substr(e.at, e.size); }
    size_t slotOf(std::string_view key) const
    {
        const size_t mask = slots_.size() - 1;
        size_t i = std::hash<std::string_view>{}(key) & mask;
        while (slots_[i] != kEmpty && keyOf(entries_[slots_[i]]) != key)
            i = (i + 1) & mask;
        return i;
    }
    void grow()
    {
        slots_.assign(slots_.size() * 2, kEmpty);
        for (uint32_t e = 0; e < entries_.size(); ++e)
            slots_[slotOf(keyOf(entries_[e]))] = e;
    }
    std::string keys_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> slots_;
};

// The report as a program on the bare C API gives it, written for speed
// alone, by its own SQL and arithmetic: the goods' prices and the selected
// stock rows are read once (their texts into one buffer), the first stock
// row of each goods code and warehouse kept in a flat hash table by its key;
// each kind of movement is one grouped statement (a short period's lines
// found through the date index, a long period's along the movement index,
// a narrow selection's through it for each goods code) whose rows, one per
// goods code and warehouse, are joined to the stock rows by hash. A line in
// whole boxes counts its boxes × the pieces per box it was saved with, or,
// when it kept none, the goods' (their first row), or 1. The closing
// quantity is rounded to millionths and its value to cents, ties to even;
// the work table is written by a prepared insert of 66 rows at a time (the
// table's autoincrement counter is read and written once per statement) in
// one transaction. Statements are prepared once.
class BareReport {
public:
    enum Way { ShortPeriod, LongPeriod, FewGoods };

    BareReport(sqlite3* h, Way way) : h_(h), byCode_(way == FewGoods)
    {
        static const char* const kinds[][4] = {
            {"dd_rkmxb", "sl", "ckmc", "1"},   {"dd_rkmxbth", "sl", "ckmc", "1"}, {"dd_dbmxb", "dbsl", "drckmc", "0"},
            {"dd_dbmxb", "dbsl", "dcckmc", "0"}, {"dd_bsmxb", "sl", "ckmc", "0"},   {"dd_ckmxb", "sl", "ckmc", "1"},
            {"dd_ckmxbth", "sl", "ckmc", "1"},
        };
        for (const auto& k : kinds) {
            const bool boxes = k[3][0] == '1';
            const bool dated = way == ShortPeriod;
            const QString where = QStringLiteral("%1>=?1 and %1<=?2%2")
                                      .arg(dated ? QStringLiteral("drq") : QStringLiteral("+drq"),
                                           byCode_ ? QStringLiteral(" and spbh=?3") : QString());
            const QString pieces =
                boxes ? QStringLiteral("case when sfzx then %1*coalesce(case when zxs>0 then zxs end,(select case when g.zxs>0 then "
                                       "g.zxs end from dd_spmcb g where g.spbh=l.spbh order by g.iid limit 1),1) else %1 end")
                            .arg(k[1])
                      : QLatin1String(k[1]);
            const QString sql = QStringLiteral("select spbh, %1, total(%2) from %3 l where %4 group by spbh, %1")
                                    .arg(k[2], pieces, k[0], where);
            sums_.push_back(std::make_unique<Stmt>(h, sql.toUtf8().constData()));
        }
    }

    void run(const std::string& pattern, const std::string& from, const std::string& to)
    {
        exec(h_, "begin");
        bytes_.clear();
        // Keys are folded into one buffer; a table copies one only when it
        // keeps it. The rows are given room once, from the stock rows' ids.
        std::string key;
        auto fold = [&key](std::string_view text) {
            for (const char c : text)
                key += c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
        };
        auto pairKey = [&](sqlite3_stmt* st) {
            key.clear();
            fold(text(st, 0));
            key += '\0';
            fold(text(st, 1));
        };
        FlatKeys priceOf;
        std::vector<double> prices;
        for (sqlite3_stmt* st = goods_.get(); sqlite3_step(st) == SQLITE_ROW;) {
            key.clear();
            fold(text(st, 0));
            if (priceOf.insert(key, prices.size()).second)
                prices.push_back(sqlite3_column_double(st, 1));
        }
        sqlite3_reset(goods_.get());

        struct Row {
            Piece spbh, ckmc, spmc, xhgg, dw;
            double qcsl, price;
            std::array<double, 7> moved{};
        };
        const size_t stockRows = rowsAtMost("dd_kcb");
        std::vector<Row> rows;
        rows.reserve(stockRows);
        FlatKeys rowOf;
        std::vector<std::string> codes;
        FlatKeys coded;
        sqlite3_stmt* st = stock_.get();
        sqlite3_bind_text(st, 1, pattern.data(), int(pattern.size()), SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            pairKey(st);
            if (!rowOf.insert(key, rows.size()).second)
                continue;
            key.resize(key.find('\0'));  // the goods code alone
            const size_t* p = priceOf.find(key);
            rows.push_back({piece(st, 0), piece(st, 1), piece(st, 2), piece(st, 3), piece(st, 4), sqlite3_column_double(st, 5),
                            p ? prices[*p] : 0});
            if (byCode_ && coded.insert(key, 0).second)
                codes.emplace_back(text(st, 0));
        }
        sqlite3_reset(st);
        if (!byCode_)
            codes = {std::string()};

        for (size_t kind = 0; kind < sums_.size(); ++kind) {
            sqlite3_stmt* s = sums_[kind]->get();
            for (const std::string& code : codes) {
                sqlite3_bind_text(s, 1, from.data(), int(from.size()), SQLITE_STATIC);
                sqlite3_bind_text(s, 2, to.data(), int(to.size()), SQLITE_STATIC);
                if (byCode_)
                    sqlite3_bind_text(s, 3, code.data(), int(code.size()), SQLITE_STATIC);
                while (sqlite3_step(s) == SQLITE_ROW) {
                    pairKey(s);
                    if (const size_t* found = rowOf.find(key))
                        rows[*found].moved[kind] = sqlite3_column_double(s, 2);
                }
                sqlite3_reset(s);
            }
        }

        delete_.run();
        // Sixty-six rows an insert (990 values), the rest by one of their number.
        static const int sign[] = {+1, -1, +1, -1, -1, -1, +1};
        std::unique_ptr<Stmt> rest;
        for (size_t at = 0; at < rows.size(); at += kRowsPerInsert) {
            const size_t n = std::min(kRowsPerInsert, rows.size() - at);
            if (n < kRowsPerInsert)
                rest = std::make_unique<Stmt>(h_, insertSql(n).c_str());
            sqlite3_stmt* in = n == kRowsPerInsert ? insert_.get() : rest->get();
            for (size_t i = 0; i < n; ++i) {
                const Row& r = rows[at + i];
                const int p = int(i) * 15;
                const Piece* texts[] = {&r.spbh, &r.spmc, &r.xhgg, &r.dw, &r.ckmc};
                for (int t = 0; t < 5; ++t)
                    sqlite3_bind_text(in, p + t + 1, bytes_.data() + texts[t]->at, int(texts[t]->size), SQLITE_STATIC);
                double moves = 0;
                for (int kind = 0; kind < 7; ++kind) {
                    moves += sign[kind] * r.moved[size_t(kind)];
                    sqlite3_bind_double(in, p + kind + 7, r.moved[size_t(kind)]);
                }
                const double kcsl = bareRound(moves + r.qcsl, 6);
                sqlite3_bind_double(in, p + 6, r.qcsl);
                sqlite3_bind_double(in, p + 14, kcsl);
                sqlite3_bind_double(in, p + 15, bareRound(kcsl * r.price, 2));
            }
            if (sqlite3_step(in) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(h_));
            sqlite3_reset(in);
        }
        exec(h_, "commit");
    }

private:
    struct Piece {
        size_t at, size;
    };

    // The rows a table can hold at most, from its first and last ids (two
    // seeks; a count would read a whole index).
    size_t rowsAtMost(const char* table) const
    {
        Stmt ids(h_, (std::string("select max(iid) - min(iid) + 1 from ") + table).c_str());
        ids.step();
        return size_t(std::max<sqlite3_int64>(0, sqlite3_column_int64(ids.get(), 0)));
    }

    static std::string_view text(sqlite3_stmt* st, int col)
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return t ? std::string_view(t, size_t(sqlite3_column_bytes(st, col))) : std::string_view();
    }
    Piece piece(sqlite3_stmt* st, int col)
    {
        const std::string_view t = text(st, col);
        bytes_.append(t);
        return {bytes_.size() - t.size(), t.size()};
    }

    sqlite3* h_;
    bool byCode_;
    std::string bytes_;
    Stmt goods_{h_, "select spbh, jhdj from dd_spmcb order by iid"};
    Stmt stock_{h_, "select spbh, ckmc, spmc, xhgg, dw, coalesce(qcsl, 0) from dd_kcb where spbh like ?1 or spmc like ?1 order by iid"};
    Stmt delete_{h_, "delete from dd_jxcb"};
    static constexpr size_t kRowsPerInsert = 66;
    // An insert of `rows` work rows, 15 values each.
    static std::string insertSql(size_t rows)
    {
        std::string sql = "insert into dd_jxcb(spbh,spmc,xhgg,dw,ckmc,qcsl,jhsl,jhthsl,dbrksl,dbcksl,bscksl,cksl,ckthsl,kcsl,kcje) values";
        for (size_t r = 0; r < rows; ++r) {
            sql += r ? ",(" : "(";
            for (int c = 1; c <= 15; ++c)
                sql += (c > 1 ? ",?" : "?") + std::to_string(r * 15 + size_t(c));
            sql += ')';
        }
        return sql;
    }
    Stmt insert_{h_, insertSql(kRowsPerInsert).c_str()};
    std::vector<std::unique_ptr<Stmt>> sums_;
};

} // namespace

class StockReportBench : public AppTest {
protected:
    sqlite3* h = nullptr;
    QDate lastDay;

    void SetUp() override
    {
        AppTest::SetUp();
        const QString dir = qEnvironmentVariableIsSet("HISTORY_DIR") ? qEnvironmentVariable("HISTORY_DIR") + QLatin1Char('/')
                                                                      : programDir() + QStringLiteral("shops/");
        QDir().mkpath(dir);
        const QString file = dir + QStringLiteral("history.mdb");
        MakeShop(file, Connection::NewPageSize, HistorySize().documents, Global->dbPassword);
        dbhouse->closeAll();
        dbhouse->setDatabase(file, Global->dbPassword);
        dbhouse->adoconn.open();
        dbhouse->adobd.open();
        h = dbhouse->adoconn.handle();
        Stmt last(h, "select max(drq) from dd_rkmxb");
        last.step();
        lastDay = QDate::fromString(QString::fromUtf8(textOf(last.get(), 0)), Qt::ISODate);
    }

    void TearDown() override
    {
        dbhouse->closeAll();
        AppTest::TearDown();
    }

    // A window as a clerk has it: shown at a working size and drawn.
    template <class W>
    std::unique_ptr<W> shownWindow()
    {
        auto w = std::make_unique<W>();
        w->resize(1280, 720);
        showDrawn(w.get());
        w->FormShow();
        QApplication::processEvents();
        return w;
    }


    // The report for the goods text and the period through its window,
    // beside the bare work and beside the build with the rows read bare,
    // after checking that they give the same work table and the same rows.
    void report(const char* what, const QString& goods, const QDate& from, const QDate& to, BareReport::Way way)
    {
        const QString f = from.toString(Qt::ISODate), t = to.toString(Qt::ISODate);
        const std::string pattern = "%" + goods.toStdString() + "%", bf = f.toStdString(), bt = t.toStdString();
        BareReport bare(h, way);
        RebuildStockReport({goods, f, t});
        const std::vector<std::string> program = workTable(h);
        bare.run(pattern, bf, bt);
        const std::vector<std::string> bareRows = workTable(h);
        ASSERT_TRUE(sidesAgree(std::string(what) + ", rows of the work table", program.size(), bareRows.size()));
        for (size_t i = 0; i < program.size(); ++i)
            ASSERT_TRUE(sidesAgree(std::string(what) + ", work table row " + std::to_string(i), program[i], bareRows[i]));

        std::unique_ptr<TFormjxcgl> w = shownWindow<TFormjxcgl>();
        w->Edit1->setText(goods);
        w->Edit2->setText(f);
        w->Edit3->setText(t);
        w->BitBtn1->click();
        QApplication::processEvents();
        ASSERT_TRUE(sidesAgree(std::string(what) + ", the window's message", msgs.last(), QStringLiteral("统计完成！")));
        std::unique_ptr<BareTable> bareView = bareWindowFor(w->dbgrid3);
        BareGridRows shown(h, *w->dbgrid3,
                           QStringLiteral("from dd_jxcb where jhsl<>0 or jhthsl<>0 or cksl<>0 or ckthsl<>0 or dbrksl<>0 "
                                          "or dbcksl<>0 or bscksl<>0 or qcsl<>0 order by ckmc,spbh"));
        const BareGridRows::Shown first = shown.read(bareView->rowsShown());
        ASSERT_TRUE(sidesAgree(std::string(what) + ", what the grid shows", shown.differenceFrom(*w->dbgrid3, first)));

        enum { Bare, BuildAndRows, Window, Build, BareAlone, Sides };
        std::vector<double> cpu[Sides];
        PairedRounds rounds({[&] {
                                 return withCpu(cpu[Bare], [&] {
                                     return msToThePaint(bareView.get(), [&] {
                                         bare.run(pattern, bf, bt);
                                         bareView->setRows(shown.read(bareView->rowsShown()).first);
                                     });
                                 });
                             },
                             [&] {
                                 return withCpu(cpu[BuildAndRows], [&] {
                                     return msToThePaint(bareView.get(), [&] {
                                         RebuildStockReport({goods, f, t});
                                         bareView->setRows(shown.read(bareView->rowsShown()).first);
                                     });
                                 });
                             },
                             [&] {
                                 return withCpu(cpu[Window], [&] {
                                     return msToThePaint(w->dbgrid3->viewport(), [&] { w->BitBtn1->click(); });
                                 });
                             },
                             [&] { return withCpu(cpu[Build], [&] { return msOf([&] { RebuildStockReport({goods, f, t}); }); }); },
                             [&] { return withCpu(cpu[BareAlone], [&] { return msOf([&] { bare.run(pattern, bf, bt); }); }); }});
        rounds.run(Rounds);
        auto cpuRatio = [&](int side, int base) { return medianRatio(cpu[side], cpu[base]); };
        std::printf("\n%s (%zu rows shown), %d rounds, wall and processor time:\n", what, first.rows, Rounds);
        std::printf("  %-48s %8.1f ms (%s), cpu %8.1f ms\n", "window, 统计 to the grid painted", rounds.median(Window),
                    qPrintable(rounds.spread(Window)), median(cpu[Window]));
        std::printf("  %-48s %8.1f ms  ratio %5.2fx, cpu %8.1f ms  ratio %5.2fx (goal %.1fx)\n",
                    "against the bare work", rounds.median(Bare), rounds.ratio(Window, Bare), median(cpu[Bare]),
                    cpuRatio(Window, Bare), Goal);
        std::printf("  %-48s %8.1f ms  ratio %5.2fx, cpu %8.1f ms  ratio %5.2fx\n", "against the build, the rows read bare",
                    rounds.median(BuildAndRows), rounds.ratio(Window, BuildAndRows), median(cpu[BuildAndRows]),
                    cpuRatio(Window, BuildAndRows));
        std::printf("  %-48s %8.1f ms  ratio %5.2fx, cpu %8.1f ms  ratio %5.2fx\n", "the build alone against the bare build alone",
                    rounds.median(Build), rounds.ratio(Build, BareAlone), median(cpu[Build]), cpuRatio(Build, BareAlone));
        std::printf("  %-48s %8.1f ms, cpu %8.1f ms\n", "  the bare build alone", rounds.median(BareAlone), median(cpu[BareAlone]));
        std::fflush(stdout);
        withinGoal(std::string(what) + ", the window's 统计 against the bare work, in processor time", cpuRatio(Window, Bare), Goal);
    }
};

TEST_F(StockReportBench, TenYearsOfHistory)
{
    std::printf("history up to %s, %d rounds\n", qPrintable(lastDay.toString(Qt::ISODate)), Rounds);
    report("report, one month", QString(), lastDay.addDays(-30), lastDay, BareReport::ShortPeriod);
    report("report, ten years", QString(), lastDay.addYears(-10), lastDay, BareReport::LongPeriod);
    report("report, one goods code, ten years", QStringLiteral("10042"), lastDay.addYears(-10), lastDay, BareReport::FewGoods);
    if (HasFailure())
        return;

    {
        // The single-goods query as a person runs it: 查询 by the code over
        // the last year, the goods found and their stock-in and stock-out
        // lines, each list with its total quantity in pieces (a whole-box
        // line counts boxes × the pieces per box it was saved with) and
        // amount. The bare side reads the goods, then each kind's lines of
        // the code in the window's order, adding up pieces and amounts as
        // it reads.
        std::unique_ptr<TFormspjxcmx> w = shownWindow<TFormspjxcmx>();
        const QByteArray f = lastDay.addDays(-365).toString(Qt::ISODate).toUtf8(), t = lastDay.toString(Qt::ISODate).toUtf8();
        w->Edit1->setText(QStringLiteral("10042"));
        w->Edit2->setText(QString::fromUtf8(f));
        w->Edit3->setText(QString::fromUtf8(t));
        w->BitBtn1->click();
        QApplication::processEvents();
        std::unique_ptr<BareTable> bareView = bareWindowFor(w->DBGrid2);
        Stmt goods(h, "select * from dd_spmcb where spbh like ?1 or spmc like ?1 or xhgg like ?1 or pyzjh like ?1 order by spbh,spmc");
        Stmt perBox(h, "select zxs from dd_spmcb where spbh=?1 order by iid limit 1");  // for lines that kept none
        std::vector<std::unique_ptr<Stmt>> lines;
        for (const char* table : {"dd_rkmxb", "dd_ckmxb"})
            lines.push_back(std::make_unique<Stmt>(
                h, QStringLiteral("select *,case when sfzx then '箱' else dw end from %1 where spbh=?1 and drq>=?2 and drq<=?3 "
                                  "order by spbh, drq, iid")
                       .arg(QLatin1String(table)).toUtf8().constData()));
        const QByteArray pattern = "%10042%";
        // The totals as the status bar shows them: pieces to the six
        // decimals the stock keeps, amounts in cents, each added exactly.
        const BareFormat quantityShown(QStringLiteral("0.######")), amountShown(QStringLiteral("0.00"));
        struct Totals {
            size_t goods = 0;
            std::vector<size_t> rows;
            std::vector<__int128> pieces, amounts;
        };
        std::string kept;
        auto bare = [&] {
            Totals out;
            kept.clear();
            // The goods found; the lines are those of the first.
            QByteArray code;
            sqlite3_stmt* g = goods.get();
            sqlite3_bind_text(g, 1, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
            const int spbh = columnNamed(g, "spbh");
            while (sqlite3_step(g) == SQLITE_ROW) {
                if (out.goods++ == 0)
                    code = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(g, spbh)), sqlite3_column_bytes(g, spbh));
                for (int c = 0; c < sqlite3_column_count(g); ++c)
                    keepCell(g, c, kept);
            }
            sqlite3_reset(g);
            perBox.text(1, code);
            const double box = perBox.step() && sqlite3_column_double(perBox.get(), 0) > 0 ? sqlite3_column_double(perBox.get(), 0) : 1;
            sqlite3_reset(perBox.get());
            for (auto& s : lines) {
                sqlite3_stmt* st = s->get();
                sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_STATIC);
                sqlite3_bind_text(st, 2, f.constData(), int(f.size()), SQLITE_STATIC);
                sqlite3_bind_text(st, 3, t.constData(), int(t.size()), SQLITE_STATIC);
                const int sl = columnNamed(st, "sl"), je = columnNamed(st, "je"), sfzx = columnNamed(st, "sfzx"),
                          zxs = columnNamed(st, "zxs");
                const bool shownHere = &s == &lines.front();
                __int128 pieces = 0, amount = 0;
                size_t rows = 0;
                std::vector<QStringList> first;
                while (sqlite3_step(st) == SQLITE_ROW) {
                    ++rows;
                    const double n = sqlite3_column_double(st, sl);
                    // A box counts the pieces it was saved with, else the goods'.
                    const double packed = sqlite3_column_double(st, zxs);
                    pieces += bareUnits(sqlite3_column_int(st, sfzx) ? n * (packed > 0 ? packed : box) : n, quantityShown.most);
                    amount += bareUnits(sqlite3_column_double(st, je), amountShown.most);
                    const bool texts = shownHere && int(first.size()) < bareView->rowsShown();
                    QStringList cells = keepRow(st, kept, texts);
                    if (texts)
                        first.push_back(std::move(cells));
                }
                sqlite3_reset(st);
                out.rows.push_back(rows);
                out.pieces.push_back(pieces);
                out.amounts.push_back(amount);
                if (shownHere)
                    bareView->setRows(std::move(first));
            }
            return out;
        };
        const Totals expected = bare();
        ASSERT_TRUE(sidesAgree("single-goods query, goods found", size_t(dbhouse->qspcx.recordCount()), expected.goods));
        const std::pair<Query*, QStatusBar*> shownLines[] = {{&dbhouse->qrkmxcx, w->sb1}, {&dbhouse->qckmxcx, w->sb2}};
        for (size_t i = 0; i < 2; ++i) {
            const std::string which = i == 0 ? "single-goods query, stock-in lines" : "single-goods query, stock-out lines";
            ASSERT_TRUE(sidesAgree(which + ", rows", size_t(shownLines[i].first->recordCount()), expected.rows[i]));
            ASSERT_TRUE(sidesAgree(which + ", total pieces", TFormspjxcmx::panelText(shownLines[i].second, 1),
                                   quantityShown.showUnits(expected.pieces[i])));
            ASSERT_TRUE(sidesAgree(which + ", total amount", TFormspjxcmx::panelText(shownLines[i].second, 3),
                                   amountShown.showUnits(expected.amounts[i])));
        }
        {
            // The first stock-in lines as the grid shows them, each in its own unit.
            BareGridRows shownIn(h, *w->DBGrid2,
                                 QStringLiteral("from (select *,case when sfzx then '箱' else dw end as xsdw from dd_rkmxb "
                                                "where spbh=?1 and drq>=?2 and drq<=?3) order by spbh, drq, iid"));
            sqlite3_stmt* st = shownIn.statement();
            sqlite3_bind_text(st, 1, "10042", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, f.constData(), int(f.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 3, t.constData(), int(t.size()), SQLITE_STATIC);
            ASSERT_TRUE(sidesAgree("single-goods query, stock-in lines shown",
                                   shownIn.differenceFrom(*w->DBGrid2, shownIn.read(bareView->rowsShown()))));
        }
        PairedRounds rounds({[&] { return msToThePaint(bareView.get(), [&] { bare(); }); },
                             [&] { return msToThePaint(w->DBGrid2->viewport(), [&] { w->BitBtn1->click(); }); }});
        rounds.run(Rounds * 3);
        std::printf("\n");
        rounds.print("single-goods query, one year, to the paint", 1, 0, "window", "bare");
    }

    {
        // The stock list's query over every stock row (its statement as the
        // stock list window issues it, read through the query layer).
        const char* sql = "select dd_kcb.iid,dd_kcb.ckmc,dd_kcb.kcsl,dd_kcb.kczt,dd_spmcb.spbh,dd_spmcb.spmc,"
                          "dd_spmcb.xhgg,dd_spmcb.dw,dd_spmcb.jhdj,dd_kcb.kcsl*dd_spmcb.jhdj as expr1001,"
                          "dd_kcb.sx,dd_kcb.xx,dd_kcb.scrq,dd_kcb.yxrq,dd_kcb.ph,dd_spmcb.qx,dd_spmcb.qxdw,"
                          "dd_spmcb.pzwh,dd_spmcb.cd from dd_spmcb,dd_kcb where dd_spmcb.spbh=dd_kcb.spbh "
                          "order by dd_spmcb.spbh,dd_spmcb.spmc ";
        Query& q = dbhouse->qkcr;
        Stmt bare(h, sql);
        std::string kept;
        auto layer = [&] {
            q.close();
            q.sql().clear();
            q.sql().add(QString::fromUtf8(sql));
            q.open();
        };
        layer();
        ASSERT_TRUE(sidesAgree("stock list, the rows read", layerRowsDiffer(q, bare.get())));
        PairedRounds rounds({[&] { return msOf([&] { kept.clear(); keepRows(bare.get(), kept); }); },
                             [&] { return msOf(layer); }});
        rounds.run(Rounds);
        rounds.print("stock list's query, every row", 1, 0, "layer", "bare");
        q.close();
    }
    printPageCache(h);
}
