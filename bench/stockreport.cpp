// The stock reports over a shop's ten years: the history generator's shop
// (20,000 goods in 5 warehouses, the main warehouse with large opening
// quantities and the others with small ones; 100,000 documents of every
// kind with about 1,000,000 lines, a fifth in whole boxes). Times the
// purchase-sales-stock report for one month, for ten years and for one
// goods code, the single-goods query and the stock list's query, each
// beside the tightest bare work on the SQLite C API that gives the same
// figures (checked equal before timing). The two sides take turns round by
// round, each going first in every other round; figures are the medians of
// the rounds and of the per-round ratios. Not a test: run
// build/bench_stockreport by hand.
//
// The shop is built in HISTORY_DIR (default: the benchmark's own temporary
// program folder) as history.mdb; HISTORY_KEEP=1 uses the one already
// there, as bench_history does. STOCKREPORT_ROUNDS sets the rounds (9).
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/rounding.h"
#include "platform/db/query.h"
#include "stockcontrol/jxcgl.h"
#include "stockcontrol/spjxcmx.h"
#include "stockcontrol/stockreport.h"
#include "support/apptest.h"
#include "timing.h"
#include "barestatement.h"
#include "pairedrounds.h"
#include "shop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

const int Rounds = qEnvironmentVariableIsSet("STOCKREPORT_ROUNDS") ? qEnvironmentVariableIntValue("STOCKREPORT_ROUNDS") : 9;

void exec(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string m = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(m);
    }
}

// The program and the bare work taking turns, round by round, the side
// that goes first moving on each round. Prints the medians of the rounds
// and of the per-round ratios to each bare form; the tighter floor counts.
void compare(const char* what, const std::function<void()>& program,
             const std::vector<std::pair<const char*, std::function<void()>>>& bare)
{
    std::vector<PairedRounds::Side> sides{[&] { return msOf(program); }};
    for (const auto& b : bare)
        sides.push_back([&b] { return msOf(b.second); });
    PairedRounds rounds(std::move(sides));
    rounds.run(Rounds);
    std::printf("%-38s %9.1f ms\n", what, rounds.median(0));
    for (size_t side = 1; side <= bare.size(); ++side) {
        const std::vector<double> ratio = rounds.ratios(0, side);
        std::printf("  %-36s %9.1f ms   ratio %5.2f x  (rounds %5.2f .. %5.2f)\n", bare[side - 1].first, rounds.median(side),
                    median(ratio), *std::min_element(ratio.begin(), ratio.end()),
                    *std::max_element(ratio.begin(), ratio.end()));
    }
    std::fflush(stdout);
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

// The report as a program on the bare C API gives it, written for speed
// alone. The goods and the selected stock rows are read once (their texts
// into one buffer) and the stock rows sorted by goods code and warehouse;
// each kind's lines of the period are found through the date index for a
// short period, along the movement index for a long one, or through it for
// each goods code of a narrow selection, and come in goods and warehouse
// order, so each pair is matched to its stock row mostly by looking at the
// row after the last one matched. The work table is written by one
// prepared insert in one transaction. Two forms of the sums: grouped by SQL
// (a row per pair crosses the API), or streamed (every line crosses it and
// is added up here, which costs less where the sums take the engine a
// NOCASE comparison per line). Statements are prepared once.
class BareReport {
public:
    enum Way { ShortPeriod, LongPeriod, FewGoods };
    enum Sums { Grouped, Streamed };

    BareReport(sqlite3* h, Way way, Sums sums) : h_(h), byCode_(way == FewGoods), streamed_(sums == Streamed)
    {
        static const char* const kinds[][4] = {
            {"dd_rkmxb", "sl", "ckmc", "1"},   {"dd_rkmxbth", "sl", "ckmc", "1"}, {"dd_dbmxb", "dbsl", "drckmc", "0"},
            {"dd_dbmxb", "dbsl", "dcckmc", "0"}, {"dd_bsmxb", "sl", "ckmc", "0"},   {"dd_ckmxb", "sl", "ckmc", "1"},
            {"dd_ckmxbth", "sl", "ckmc", "1"},
        };
        for (const auto& k : kinds) {
            const bool boxes = k[3][0] == '1';
            const bool dated = way == ShortPeriod && (QLatin1String(k[0]) == QLatin1String("dd_rkmxb") ||
                                                      QLatin1String(k[0]) == QLatin1String("dd_ckmxb"));
            const QString where = QStringLiteral("%1>=?1 and %1<=?2%2")
                                      .arg(dated ? QStringLiteral("drq") : QStringLiteral("+drq"),
                                           byCode_ ? QStringLiteral(" and spbh=?3") : QString());
            // Boxes that keep no pieces per box of their own count the goods'.
            const QString sql =
                streamed_ ? QStringLiteral("select spbh, %1, %2, %3, %4 from %5 where %6 order by spbh, %1")
                                .arg(k[2], boxes ? QStringLiteral("sfzx<>0") : QStringLiteral("0"), k[1],
                                     boxes ? QStringLiteral("zxs") : QStringLiteral("null"), k[0], where)
                          : QStringLiteral("select spbh, %1, %2, %3 from %4 where %5 group by spbh, %1")
                                .arg(k[2],
                                     boxes ? QStringLiteral("total(case when sfzx<>0 and not zxs>0 then %1 end)").arg(k[1])
                                           : QStringLiteral("0"),
                                     boxes ? QStringLiteral("total(case when sfzx=0 then %1 when zxs>0 then %1*zxs end)").arg(k[1])
                                           : QStringLiteral("total(%1)").arg(k[1]),
                                     k[0], where);
            sums_.push_back(std::make_unique<Stmt>(h, sql.toUtf8().constData()));
        }
    }

    void run(const std::string& pattern, const std::string& from, const std::string& to)
    {
        exec(h_, "begin");
        bytes_.clear();
        std::vector<Keyed> goodsOf;
        std::vector<std::pair<double, double>> goods;  // price, pieces per box
        for (sqlite3_stmt* st = goods_.get(); sqlite3_step(st) == SQLITE_ROW;) {
            goodsOf.push_back({key(st, 0, -1), goods.size()});
            goods.emplace_back(sqlite3_column_double(st, 1), std::max(0.0, sqlite3_column_double(st, 2)));
        }
        sqlite3_reset(goods_.get());
        sortFirst(goodsOf);

        struct Row {
            Piece spbh, ckmc, spmc, xhgg, dw;
            double qcsl;
            bool kept = false;
            std::pair<double, double> goods{0, 0};
            std::array<double, 7> moved{};
        };
        std::vector<Row> rows;
        std::vector<Keyed> rowOf;
        sqlite3_stmt* st = stock_.get();
        sqlite3_bind_text(st, 1, pattern.data(), int(pattern.size()), SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            rowOf.push_back({key(st, 0, 1), rows.size()});
            rows.push_back({piece(st, 0), piece(st, 1), piece(st, 2), piece(st, 3), piece(st, 4), sqlite3_column_double(st, 5)});
        }
        sqlite3_reset(st);
        sortFirst(rowOf);
        size_t lastGoods = 0;
        std::vector<std::string> codes;
        for (const Keyed& k : rowOf) {
            Row& r = rows[k.value];
            r.kept = true;
            const std::string code = lower(view(r.spbh));
            const size_t g = find(goodsOf, code, lastGoods);
            if (g != npos)
                r.goods = goods[g];
            if (byCode_ && (codes.empty() || lower(codes.back()) != code))
                codes.emplace_back(view(r.spbh));
        }
        if (!byCode_)
            codes = {std::string()};

        for (size_t kind = 0; kind < sums_.size(); ++kind) {
            sqlite3_stmt* s = sums_[kind]->get();
            for (const std::string& code : codes) {
                sqlite3_bind_text(s, 1, from.data(), int(from.size()), SQLITE_STATIC);
                sqlite3_bind_text(s, 2, to.data(), int(to.size()), SQLITE_STATIC);
                if (byCode_)
                    sqlite3_bind_text(s, 3, code.data(), int(code.size()), SQLITE_STATIC);
                size_t last = 0, found = npos;
                std::string current, pair;
                double boxes = 0, singles = 0;
                auto settle = [&] {
                    if (found == npos)
                        return;
                    Row& row = rows[found];
                    row.moved[kind] = singles + (boxes != 0 ? (row.goods.second > 0 ? boxes * row.goods.second : boxes) : 0);
                };
                while (sqlite3_step(s) == SQLITE_ROW) {
                    pair = lower(text(s, 0)) + '\0' + lower(text(s, 1));
                    if (!streamed_ || pair != current) {
                        settle();
                        current = pair;
                        found = find(rowOf, pair, last);
                        boxes = singles = 0;
                    }
                    if (!streamed_)
                        boxes = sqlite3_column_double(s, 2), singles = sqlite3_column_double(s, 3);
                    else if (!sqlite3_column_int(s, 2))
                        singles += sqlite3_column_double(s, 3);
                    else if (const double perBox = sqlite3_column_double(s, 4); perBox > 0)
                        singles += sqlite3_column_double(s, 3) * perBox;
                    else
                        boxes += sqlite3_column_double(s, 3);
                }
                settle();
                sqlite3_reset(s);
            }
        }

        delete_.run();
        static const int sign[] = {+1, -1, +1, -1, -1, -1, +1};
        sqlite3_stmt* in = insert_.get();
        for (const Row& r : rows) {
            if (!r.kept)
                continue;
            const Piece* texts[] = {&r.spbh, &r.spmc, &r.xhgg, &r.dw, &r.ckmc};
            for (int i = 0; i < 5; ++i)
                sqlite3_bind_text(in, i + 1, bytes_.data() + texts[i]->at, int(texts[i]->size), SQLITE_STATIC);
            const double j = r.goods.first;
            double kcsl = 0, kcje = 0;
            for (int kind = 0; kind < 7; ++kind) {
                kcsl += sign[kind] * r.moved[size_t(kind)];
                kcje += sign[kind] * (r.moved[size_t(kind)] * j);
                sqlite3_bind_double(in, kind + 7, r.moved[size_t(kind)]);
            }
            sqlite3_bind_double(in, 6, r.qcsl);
            sqlite3_bind_double(in, 14, kcsl + r.qcsl);
            sqlite3_bind_double(in, 15, RoundDec(kcje + RoundDec(r.qcsl * j, 2), 2));
            if (sqlite3_step(in) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(h_));
            sqlite3_reset(in);
        }
        exec(h_, "commit");
    }

private:
    static constexpr size_t npos = size_t(-1);
    struct Piece {
        size_t at, size;
    };
    struct Keyed {
        Piece key;
        size_t value;
    };

    static std::string_view text(sqlite3_stmt* st, int col)
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return t ? std::string_view(t, size_t(sqlite3_column_bytes(st, col))) : std::string_view();
    }
    static std::string lower(std::string_view s)
    {
        std::string out(s);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = char(c + ('a' - 'A'));
        return out;
    }
    Piece piece(sqlite3_stmt* st, int col)
    {
        const std::string_view t = text(st, col);
        bytes_.append(t);
        return {bytes_.size() - t.size(), t.size()};
    }
    Piece key(sqlite3_stmt* st, int a, int b)
    {
        std::string k = lower(text(st, a));
        if (b >= 0)
            k += '\0' + lower(text(st, b));
        bytes_.append(k);
        return {bytes_.size() - k.size(), k.size()};
    }
    std::string_view view(Piece p) const { return {bytes_.data() + p.at, p.size}; }
    // Sorted by key, the first added of equal keys kept.
    void sortFirst(std::vector<Keyed>& v) const
    {
        std::stable_sort(v.begin(), v.end(), [&](const Keyed& a, const Keyed& b) { return view(a.key) < view(b.key); });
        v.erase(std::unique(v.begin(), v.end(), [&](const Keyed& a, const Keyed& b) { return view(a.key) == view(b.key); }),
                v.end());
    }
    size_t find(const std::vector<Keyed>& v, std::string_view k, size_t& last) const
    {
        for (const size_t i : {last, last + 1})
            if (i < v.size() && view(v[i].key) == k)
                return v[last = i].value;
        const auto it =
            std::lower_bound(v.begin(), v.end(), k, [&](const Keyed& e, std::string_view x) { return view(e.key) < x; });
        if (it == v.end() || view(it->key) != k)
            return npos;
        last = size_t(it - v.begin());
        return it->value;
    }

    sqlite3* h_;
    bool byCode_, streamed_;
    std::string bytes_;
    Stmt goods_{h_, "select spbh, jhdj, zxs from dd_spmcb order by iid"};
    Stmt stock_{h_, "select spbh, ckmc, spmc, xhgg, dw, coalesce(qcsl, 0) from dd_kcb where spbh like ?1 or spmc like ?1 order by iid"};
    Stmt delete_{h_, "delete from dd_jxcb"};
    Stmt insert_{h_, "insert into dd_jxcb(spbh,spmc,xhgg,dw,ckmc,qcsl,jhsl,jhthsl,dbrksl,dbcksl,bscksl,cksl,ckthsl,kcsl,kcje) "
                     "values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15)"};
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

    // The report for the goods text and the period, the program beside the
    // bare work in both its forms, after checking that all three write the
    // same work table.
    void report(const char* what, const QString& goods, const QDate& from, const QDate& to, BareReport::Way way)
    {
        const QString f = from.toString(Qt::ISODate), t = to.toString(Qt::ISODate);
        const std::string pattern = "%" + goods.toStdString() + "%", bf = f.toStdString(), bt = t.toStdString();
        BareReport grouped(h, way, BareReport::Grouped), streamed(h, way, BareReport::Streamed);
        RebuildStockReport({goods, f, t});
        const std::vector<std::string> program = workTable(h);
        for (BareReport* bare : {&grouped, &streamed}) {
            bare->run(pattern, bf, bt);
            const std::vector<std::string> bareRows = workTable(h);
            ASSERT_EQ(program.size(), bareRows.size()) << what;
            for (size_t i = 0; i < program.size(); ++i)
                ASSERT_EQ(program[i], bareRows[i]) << what << ", row " << i;
        }
        compare(what, [&] { RebuildStockReport({goods, f, t}); },
                {{"bare, sums grouped by SQL", [&] { grouped.run(pattern, bf, bt); }},
                 {"bare, lines added up in C++", [&] { streamed.run(pattern, bf, bt); }}});

        // Where the program's time goes, by its steps (medians).
        std::vector<std::vector<double>> steps;
        for (int r = 0; r < 5; ++r) {
            QElapsedTimer t0;
            t0.start();
            std::vector<double> at;
            RebuildStockReport({goods, f, t}, [&](int, int) { at.push_back(t0.nsecsElapsed() / 1e6); });
            for (size_t i = at.size() - 1; i > 0; --i)
                at[i] -= at[i - 1];
            steps.push_back(at);
        }
        auto stepMedian = [&](size_t from, size_t to) {
            std::vector<double> v;
            for (const auto& at : steps) {
                double sum = 0;
                for (size_t i = from; i < to; ++i)
                    sum += at[i];
                v.push_back(sum);
            }
            return median(v);
        };
        std::printf("  the program's steps: goods %.1f, stock rows %.1f, the seven kinds %.1f, work table %.1f ms\n",
                    stepMedian(0, 1), stepMedian(1, 2), stepMedian(2, 9), stepMedian(9, 10));
    }
};

TEST_F(StockReportBench, TenYearsOfHistory)
{
    std::printf("history up to %s, %d rounds\n", qPrintable(lastDay.toString(Qt::ISODate)), Rounds);
    report("report, one month", QString(), lastDay.addDays(-30), lastDay, BareReport::ShortPeriod);
    report("report, ten years", QString(), lastDay.addYears(-10), lastDay, BareReport::LongPeriod);
    report("report, one goods code, ten years", QStringLiteral("10042"), lastDay.addYears(-10), lastDay, BareReport::FewGoods);

    {
        // The report window's 统计 over ten years as a person clicks it:
        // the rebuild, then the grid loaded with every row that moved.
        TFormjxcgl w;
        w.FormShow();
        w.Edit2->setText(lastDay.addYears(-10).toString(Qt::ISODate));
        w.Edit3->setText(lastDay.toString(Qt::ISODate));
        std::vector<double> ms;
        for (int r = 0; r < 3; ++r)
            ms.push_back(msOf([&] { w.BitBtn1Click(); }));
        std::printf("%-38s %9.1f ms (%d rows shown)\n", "report window, its button, ten years", median(ms),
                    dbhouse->qjxc.recordCount());
    }

    {
        // The single-goods query as a person runs it: 查询 by the code over
        // the last year, the goods found and their stock-in and stock-out
        // lines with totals.
        TFormspjxcmx w;
        w.FormShow();
        const QByteArray f = lastDay.addDays(-365).toString(Qt::ISODate).toUtf8(), t = lastDay.toString(Qt::ISODate).toUtf8();
        w.Edit1->setText(QStringLiteral("10042"));
        w.Edit2->setText(QString::fromUtf8(f));
        w.Edit3->setText(QString::fromUtf8(t));
        Stmt goods(h, "select * from dd_spmcb where spbh like ?1 or spmc like ?1 or xhgg like ?1 or pyzjh like ?1 order by spbh,spmc");
        std::vector<std::unique_ptr<Stmt>> lines;
        for (const char* table : {"dd_rkmxb", "dd_ckmxb"}) {
            lines.push_back(std::make_unique<Stmt>(
                h, QStringLiteral("select * from %1 where spbh=?1 and drq>=?2 and drq<=?3 order by spbh, drq, iid").arg(table)
                       .toUtf8().constData()));
            lines.push_back(std::make_unique<Stmt>(
                h, QStringLiteral("select sum(sl),sum(je) from %1 where spbh=?1 and drq>=?2 and drq<=?3").arg(table)
                       .toUtf8().constData()));
        }
        const QByteArray pattern = "%10042%", code = "10042";
        compare("single-goods query, one year", [&] { w.BitBtn1Click(); },
                {{"bare", [&] {
                    sqlite3_bind_text(goods.get(), 1, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
                    goods.readAll();
                    for (auto& s : lines) {
                        sqlite3_bind_text(s->get(), 1, code.constData(), int(code.size()), SQLITE_STATIC);
                        sqlite3_bind_text(s->get(), 2, f.constData(), int(f.size()), SQLITE_STATIC);
                        sqlite3_bind_text(s->get(), 3, t.constData(), int(t.size()), SQLITE_STATIC);
                        s->readAll();
                    }
                }}});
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
        compare("stock list, every row",
                [&] {
                    q.close();
                    q.sql().clear();
                    q.sql().add(QString::fromUtf8(sql));
                    q.open();
                },
                {{"bare", [&] { bare.readAll(); }}});
        q.close();
    }
}
