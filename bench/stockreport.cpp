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
#include "stockcontrol/spjxcmx.h"
#include "stockcontrol/stockreport.h"
#include "support/apptest.h"
#include "barestatement.h"
#include "shop.h"
#include "oldstockreport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double msOf(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// The program and the bare work taking turns: each goes first in every
// other round. Prints the medians of the rounds and of the per-round ratios.
void compare(const char* what, const std::function<void()>& program, const std::function<void()>& bare)
{
    std::vector<double> p, b, ratio;
    for (int r = 0; r < Rounds; ++r) {
        double pm, bm;
        if (r % 2 == 0) {
            pm = msOf(program);
            bm = msOf(bare);
        } else {
            bm = msOf(bare);
            pm = msOf(program);
        }
        p.push_back(pm);
        b.push_back(bm);
        ratio.push_back(pm / bm);
    }
    std::printf("%-38s %9.1f ms   bare %9.1f ms   ratio %5.2f x  (rounds %5.2f .. %5.2f)\n", what, median(p), median(b),
                median(ratio), *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()));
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
// alone: the goods and the selected stock rows read once, one grouped sum
// per kind of movement over the period (through the date index for a short
// period, along the movement index for a long one, or through it for each
// goods code of a narrow selection), matched to the stock rows in a hash,
// the work table written by one prepared insert in one transaction. Its
// statements are prepared once.
class BareReport {
public:
    enum Way { ShortPeriod, LongPeriod, FewGoods };

    BareReport(sqlite3* h, Way way) : h_(h), byCode_(way == FewGoods)
    {
        const bool shortPeriod = way == ShortPeriod;
        static const char* const kinds[][4] = {
            {"dd_rkmxb", "sl", "ckmc", "1"},   {"dd_rkmxbth", "sl", "ckmc", "1"}, {"dd_dbmxb", "dbsl", "drckmc", "0"},
            {"dd_dbmxb", "dbsl", "dcckmc", "0"}, {"dd_bsmxb", "sl", "ckmc", "0"},   {"dd_ckmxb", "sl", "ckmc", "1"},
            {"dd_ckmxbth", "sl", "ckmc", "1"},
        };
        for (const auto& k : kinds) {
            const bool dated = shortPeriod && (QLatin1String(k[0]) == QLatin1String("dd_rkmxb") ||
                                               QLatin1String(k[0]) == QLatin1String("dd_ckmxb"));
            const QString boxes = k[3][0] == '1' ? QStringLiteral("total(case when sfzx<>0 then %1 end)").arg(k[1])
                                                 : QStringLiteral("0");
            const QString singles = k[3][0] == '1' ? QStringLiteral("total(case when sfzx<>0 then null else %1 end)").arg(k[1])
                                                   : QStringLiteral("total(%1)").arg(k[1]);
            const QString date = dated ? QStringLiteral("drq") : QStringLiteral("+drq");
            sums_.push_back(std::make_unique<Stmt>(
                h, QStringLiteral("select spbh, %1, %2, %3 from %4 where %5>=?1 and %5<=?2%6 group by spbh, %1")
                       .arg(k[2], boxes, singles, k[0], date, byCode_ ? QStringLiteral(" and spbh=?3") : QString())
                       .toUtf8()
                       .constData()));
        }
    }

    void run(const std::string& pattern, const std::string& from, const std::string& to)
    {
        exec(h_, "begin");
        std::unordered_map<std::string, std::pair<double, double>> goods;  // price, pieces per box
        for (sqlite3_stmt* st = goods_.get(); sqlite3_step(st) == SQLITE_ROW;)
            goods.try_emplace(lower(textOf(st, 0)), sqlite3_column_double(st, 1), std::max(0.0, sqlite3_column_double(st, 2)));
        sqlite3_reset(goods_.get());

        struct Row {
            std::string spbh, spmc, xhgg, dw, ckmc;
            double qcsl;
            std::pair<double, double> goods;
            std::array<double, 7> moved{};
        };
        std::vector<Row> rows;
        std::unordered_map<std::string, size_t> rowOf;
        sqlite3_stmt* st = stock_.get();
        sqlite3_bind_text(st, 1, pattern.data(), int(pattern.size()), SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string spbh = textOf(st, 0), ckmc = textOf(st, 1);
            if (!rowOf.try_emplace(lower(spbh) + '\0' + lower(ckmc), rows.size()).second)
                continue;
            const auto g = goods.find(lower(spbh));
            rows.push_back({spbh, textOf(st, 2), textOf(st, 3), textOf(st, 4), ckmc, sqlite3_column_double(st, 5),
                            g != goods.end() ? g->second : std::pair{0.0, 0.0}});
        }
        sqlite3_reset(st);

        std::vector<std::string> codes{""};
        if (byCode_) {
            codes.clear();
            std::unordered_map<std::string, bool> seen;
            for (const Row& r : rows)
                if (seen.try_emplace(lower(r.spbh), true).second)
                    codes.push_back(r.spbh);
        }
        for (size_t kind = 0; kind < sums_.size(); ++kind)
            for (const std::string& code : codes) {
                sqlite3_stmt* s = sums_[kind]->get();
                sqlite3_bind_text(s, 1, from.data(), int(from.size()), SQLITE_STATIC);
                sqlite3_bind_text(s, 2, to.data(), int(to.size()), SQLITE_STATIC);
                if (byCode_)
                    sqlite3_bind_text(s, 3, code.data(), int(code.size()), SQLITE_STATIC);
                while (sqlite3_step(s) == SQLITE_ROW) {
                    const auto r = rowOf.find(lower(textOf(s, 0)) + '\0' + lower(textOf(s, 1)));
                    if (r == rowOf.end())
                        continue;
                    Row& row = rows[r->second];
                    const double boxes = sqlite3_column_double(s, 2);
                    row.moved[kind] = sqlite3_column_double(s, 3) +
                                      (boxes != 0 ? (row.goods.second > 0 ? boxes * row.goods.second : boxes) : 0);
                }
                sqlite3_reset(s);
            }

        delete_.run();
        static const int sign[] = {+1, -1, +1, -1, -1, -1, +1};
        sqlite3_stmt* in = insert_.get();
        for (const Row& r : rows) {
            const std::string* texts[] = {&r.spbh, &r.spmc, &r.xhgg, &r.dw, &r.ckmc};
            for (int i = 0; i < 5; ++i)
                sqlite3_bind_text(in, i + 1, texts[i]->data(), int(texts[i]->size()), SQLITE_STATIC);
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
    static std::string lower(std::string s)
    {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = char(c + ('a' - 'A'));
        return s;
    }

    sqlite3* h_;
    bool byCode_;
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
    // bare work, after checking that both write the same work table.
    void report(const char* what, const QString& goods, const QDate& from, const QDate& to, BareReport::Way way)
    {
        const QString f = from.toString(Qt::ISODate), t = to.toString(Qt::ISODate);
        const std::string pattern = "%" + goods.toStdString() + "%";
        BareReport bare(h, way);
        RebuildStockReport({goods, f, t});
        const std::vector<std::string> program = workTable(h);
        bare.run(pattern, f.toStdString(), t.toStdString());
        const std::vector<std::string> bareRows = workTable(h);
        ASSERT_EQ(program.size(), bareRows.size()) << what;
        for (size_t i = 0; i < program.size(); ++i)
            ASSERT_EQ(program[i], bareRows[i]) << what << ", row " << i;
        if (qEnvironmentVariableIsSet("STOCKREPORT_OLD")) {
            const double ms = msOf([&] { OldRebuildStockReport({goods, f, t}, {}); });
            const std::vector<std::string> old = workTable(h);
            ASSERT_EQ(program.size(), old.size()) << what;
            size_t differ = 0;
            for (size_t i = 0; i < program.size(); ++i)
                if (program[i] != old[i] && ++differ < 5)
                    std::printf("differs from before: %s\n  now    %s\n", old[i].c_str(), program[i].c_str());
            std::printf("%s: %zu rows, %zu differ from the former computation (%.0f ms)\n", what, old.size(), differ, ms);
            EXPECT_EQ(differ, 0u);
        }
        compare(what, [&] { RebuildStockReport({goods, f, t}); }, [&] { bare.run(pattern, f.toStdString(), t.toStdString()); });
    }
};

TEST_F(StockReportBench, TenYearsOfHistory)
{
    std::printf("history up to %s, %d rounds\n", qPrintable(lastDay.toString(Qt::ISODate)), Rounds);
    report("report, one month", QString(), lastDay.addDays(-30), lastDay, BareReport::ShortPeriod);
    report("report, ten years", QString(), lastDay.addYears(-10), lastDay, BareReport::LongPeriod);
    report("report, one goods code, ten years", QStringLiteral("10042"), lastDay.addYears(-10), lastDay, BareReport::FewGoods);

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
                [&] {
                    sqlite3_bind_text(goods.get(), 1, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
                    goods.readAll();
                    for (auto& s : lines) {
                        sqlite3_bind_text(s->get(), 1, code.constData(), int(code.size()), SQLITE_STATIC);
                        sqlite3_bind_text(s->get(), 2, f.constData(), int(f.size()), SQLITE_STATIC);
                        sqlite3_bind_text(s->get(), 3, t.constData(), int(t.size()), SQLITE_STATIC);
                        s->readAll();
                    }
                });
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
                [&] { bare.readAll(); });
        q.close();
    }
}
