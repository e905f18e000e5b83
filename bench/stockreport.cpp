// The stock reports over ten years of history: 2,000 goods in 5 warehouses
// and 1,000,000 document lines of every kind (stock-in, stock-out, their
// returns, transfers, write-offs; a tenth of the stock-in and stock-out
// lines in whole boxes), dated over ten years. Times, fastest of a few
// rounds, the purchase-sales-stock report for one month and for ten years,
// the single-goods query and the stock list's query, each beside the bare
// query over the same rows on the bare SQLite API, and prints the ratios.
// Not a test: run build/bench_stockreport by hand (STOCKREPORT_LINES sets
// another number of lines).
#include "core/dbhouse.h"
#include "platform/db/query.h"
#include "stockcontrol/spjxcmx.h"
#include "stockcontrol/stockreport.h"
#include "support/apptest.h"
#include "barestatement.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <sqlite3.h>

namespace {

const int Lines = qEnvironmentVariableIsSet("STOCKREPORT_LINES") ? qEnvironmentVariableIntValue("STOCKREPORT_LINES") : 1000000;
constexpr int Goods = 2000;
const char* const kWarehouses[] = {"总仓", "东店", "西店", "南店", "北店"};
constexpr int Warehouses = 5;
const QDate kFirst(2017, 1, 1);
const QDate kLast(2026, 12, 31);

void exec(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string m = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(m);
    }
}

QByteArray code(int g) { return QStringLiteral("G%1").arg(g, 5, 10, QLatin1Char('0')).toUtf8(); }
QByteArray dateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(); }

double fastest(int rounds, const std::function<void()>& run)
{
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

void print(const char* what, double ms, double bare)
{
    std::printf("%-36s %9.1f ms   bare %9.1f ms   ratio %5.2f x\n", what, ms, bare, ms / bare);
}

} // namespace

class StockReportBench : public AppTest {
protected:
    sqlite3* h = nullptr;

    void SetUp() override
    {
        AppTest::SetUp();
        h = dbhouse->adoconn.handle();
        QElapsedTimer t;
        t.start();
        // A large page cache while the history is written; the program's own
        // setting again for the timings.
        int cache = 0;
        {
            Stmt q(h, "pragma cache_size");
            if (q.step())
                cache = sqlite3_column_int(q.get(), 0);
        }
        exec(h, "pragma cache_size=-400000");
        generate();
        exec(h, QByteArray("pragma cache_size=").append(QByteArray::number(cache)).constData());
        std::printf("history of %d lines written in %.1f s\n", Lines, t.nsecsElapsed() / 1e9);
        exec(h, "analyze");
    }

    void generate()
    {
        std::mt19937 rng(20261213);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        exec(h, "begin");
        {
            Stmt goods(h, "insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,xsdj,zxs,pyzjh) values(?1,?2,?3,'个',?4,?5,?6,?7)");
            Stmt stock(h, "insert into dd_kcb(spbh,ckmc,spmc,xhgg,dw,kcsl,qcsl) values(?1,?2,?3,?4,'个',0,?5)");
            for (int g = 0; g < Goods; ++g) {
                const QByteArray name = QStringLiteral("商品%1").arg(g).toUtf8();
                const QByteArray model = QStringLiteral("规格%1").arg(g % 17).toUtf8();
                const double price = 0.5 + uniform(0, 2000) / 100.0;
                goods.text(1, code(g)).text(2, name).text(3, model).real(4, price).real(5, price * 1.3)
                    .real(6, 6 + g % 19).text(7, QByteArray("sp") + QByteArray::number(g)).run();
                for (const char* w : kWarehouses)
                    stock.text(1, code(g)).text(2, w).text(3, name).text(4, model).real(5, uniform(0, 50)).run();
            }
        }
        // Shares of the lines by kind: stock-in 30%, its returns 5%, stock-out
        // 45%, its returns 5%, transfers 10%, write-offs 5%.
        Stmt in(h, "insert into dd_rkmxb(ddbh,khbh,spbh,spmc,xhgg,dw,sl,dj,je,ckmc,czy,drq,sfzx,bzsm) "
                   "values(?1,'S01',?2,?3,'规格','个',?4,?5,?6,?7,'张三',?8,?9,'厂家')");
        Stmt inBack(h, "insert into dd_rkmxbth(ddbh,khbh,spbh,spmc,xhgg,dw,sl,dj,je,ckmc,czy,drq,sfzx) "
                       "values(?1,'S01',?2,?3,'规格','个',?4,?5,?6,?7,'张三',?8,?9)");
        Stmt out(h, "insert into dd_ckmxb(xsdh,khbh,spbh,spmc,xhgg,dw,sl,dj,je,ckmc,czy,drq,sfzx,bzsm) "
                    "values(?1,'C01',?2,?3,'规格','个',?4,?5,?6,?7,'张三',?8,?9,'')");
        Stmt outBack(h, "insert into dd_ckmxbth(xsdh,khbh,spbh,spmc,xhgg,dw,sl,dj,je,ckmc,czy,drq,sfzx) "
                        "values(?1,'C01',?2,?3,'规格','个',?4,?5,?6,?7,'张三',?8,?9)");
        Stmt move(h, "insert into dd_dbmxb(djh,spbh,spmc,xhgg,dw,dbsl,dcckmc,drckmc,czy,drq) "
                     "values(?1,?2,?3,'规格','个',?4,?5,?6,'张三',?7)");
        Stmt off(h, "insert into dd_bsmxb(xsdh,spbh,spmc,xhgg,dw,sl,dj,je,ckmc,czy,drq,jhdj) "
                    "values(?1,?2,?3,'规格','个',?4,?5,?6,?7,'张三',?8,1)");
        const int days = int(kFirst.daysTo(kLast));
        for (int i = 0; i < Lines; ++i) {
            const int g = uniform(0, Goods - 1);
            const int w = uniform(0, Warehouses - 1);
            const QByteArray spbh = code(g), spmc = QStringLiteral("商品%1").arg(g).toUtf8();
            const QByteArray drq = dateText(kFirst.addDays(uniform(0, days)));
            const QByteArray no = QByteArray("D") + QByteArray::number(i / 8);
            const double sl = uniform(1, 20), dj = 1 + uniform(0, 500) / 10.0;
            const double wholeBox = uniform(0, 9) == 0 ? 1 : 0;
            const int kind = uniform(0, 99);
            auto line = [&](Stmt& s) {
                s.text(1, no).text(2, spbh).text(3, spmc).real(4, sl).real(5, dj).real(6, sl * dj).text(7, kWarehouses[w])
                    .text(8, drq).real(9, wholeBox).run();
            };
            if (kind < 30)
                line(in);
            else if (kind < 35)
                line(inBack);
            else if (kind < 80)
                line(out);
            else if (kind < 85)
                line(outBack);
            else if (kind < 95)
                move.text(1, no).text(2, spbh).text(3, spmc).real(4, sl).text(5, kWarehouses[w])
                    .text(6, kWarehouses[(w + 1 + uniform(0, Warehouses - 2)) % Warehouses]).text(7, drq).run();
            else
                off.text(1, no).text(2, spbh).text(3, spmc).real(4, sl).real(5, dj).real(6, sl * dj).text(7, kWarehouses[w])
                    .text(8, drq).run();
        }
        exec(h, "commit");
    }

    // The seven sums per goods and warehouse over the period, alone.
    void bareReport(const QByteArray& from, const QByteArray& to)
    {
        const char* sums[] = {
            "select spbh,ckmc,total(sl) from dd_rkmxb where drq>=?1 and drq<=?2 group by spbh,ckmc",
            "select spbh,ckmc,total(sl) from dd_rkmxbth where drq>=?1 and drq<=?2 group by spbh,ckmc",
            "select spbh,drckmc,total(dbsl) from dd_dbmxb where drq>=?1 and drq<=?2 group by spbh,drckmc",
            "select spbh,dcckmc,total(dbsl) from dd_dbmxb where drq>=?1 and drq<=?2 group by spbh,dcckmc",
            "select spbh,ckmc,total(sl) from dd_bsmxb where drq>=?1 and drq<=?2 group by spbh,ckmc",
            "select spbh,ckmc,total(sl) from dd_ckmxb where drq>=?1 and drq<=?2 group by spbh,ckmc",
            "select spbh,ckmc,total(sl) from dd_ckmxbth where drq>=?1 and drq<=?2 group by spbh,ckmc",
        };
        for (const char* sql : sums)
            Stmt(h, sql).text(1, from).text(2, to).readAll();
    }

    // The whole rebuild on the bare API, as a competent version would write
    // it: the stock rows, the seven sums per stock row in the period, the
    // work rows written in one transaction (every value 0 but the opening
    // quantity: the arithmetic is not what is measured).
    void bareRebuildAll(const QByteArray& from, const QByteArray& to)
    {
        exec(h, "begin");
        Stmt(h, "select iid, spbh, qcsl from dd_kcb where iid in (select min(iid) from dd_kcb group by spbh, ckmc) "
                "order by iid").readAll();
        const char* sums[][3] = {{"dd_rkmxb", "sl", "ckmc"},   {"dd_rkmxbth", "sl", "ckmc"}, {"dd_dbmxb", "dbsl", "drckmc"},
                                 {"dd_dbmxb", "dbsl", "dcckmc"}, {"dd_bsmxb", "sl", "ckmc"},   {"dd_ckmxb", "sl", "ckmc"},
                                 {"dd_ckmxbth", "sl", "ckmc"}};
        for (const auto& k : sums)
            Stmt(h, QStringLiteral("select k.iid, total(l.%2) from dd_kcb k cross join %1 l on l.spbh = k.spbh "
                                   "and l.%3 = k.ckmc where k.iid in (select min(iid) from dd_kcb group by spbh, ckmc) "
                                   "and l.drq >= ?1 and l.drq <= ?2 group by k.iid")
                        .arg(k[0], k[1], k[2]).toUtf8().constData())
                .text(1, from).text(2, to).readAll();
        exec(h, "delete from dd_jxcb");
        Stmt insert(h, "insert into dd_jxcb(spbh,spmc,xhgg,dw,ckmc,qcsl,jhsl,jhthsl,dbrksl,cksl,ckthsl,dbcksl,bscksl,kcsl,kcje) "
                       "select spbh,spmc,xhgg,dw,ckmc,qcsl,0,0,0,0,0,0,0,0,0 from dd_kcb where iid=?1");
        for (int i = 1; i <= Goods * Warehouses; ++i) {
            insert.integer(1, i).run();
        }
        exec(h, "commit");
    }
};

TEST_F(StockReportBench, TenYearsOfHistory)
{
    auto report = [&](const char* what, const QDate& from, int rounds) {
        const QByteArray f = dateText(from), t = dateText(kLast);
        int rows = 0;
        const double ms = fastest(rounds, [&] { rows = RebuildStockReport({QString(), f, t}); });
        const double bare = fastest(rounds, [&] { bareReport(f, t); });
        const double bareRebuild = fastest(rounds, [&] { bareRebuildAll(f, t); });
        ASSERT_EQ(rows, Goods * Warehouses);
        print(what, ms, bare);
        print("  the same beside a bare rebuild", ms, bareRebuild);
    };
    report("report, one month", kLast.addDays(-30), 5);
    report("report, ten years", kFirst, 3);
    {
        const QByteArray f = dateText(kFirst), t = dateText(kLast);
        const double ms = fastest(3, [&] { RebuildStockReport({QStringLiteral("G00042"), f, t}); });
        const double bare = fastest(3, [&] {
            for (const char* table : {"dd_rkmxb", "dd_rkmxbth", "dd_bsmxb", "dd_ckmxb", "dd_ckmxbth"})
                Stmt(h, QStringLiteral("select k.iid,total(l.sl) from dd_kcb k cross join %1 l on l.spbh=k.spbh "
                                       "and l.ckmc=k.ckmc where (k.spbh like '%G00042%' or k.spmc like '%G00042%') "
                                       "and l.drq>=?1 and l.drq<=?2 group by k.iid").arg(table).toUtf8().constData())
                    .text(1, f).text(2, t).readAll();
            for (const char* w : {"drckmc", "dcckmc"})
                Stmt(h, QStringLiteral("select k.iid,total(l.dbsl) from dd_kcb k cross join dd_dbmxb l on l.spbh=k.spbh "
                                       "and l.%1=k.ckmc where (k.spbh like '%G00042%' or k.spmc like '%G00042%') "
                                       "and l.drq>=?1 and l.drq<=?2 group by k.iid").arg(w).toUtf8().constData())
                    .text(1, f).text(2, t).readAll();
        });
        print("report, one goods code, ten years", ms, bare);
    }

    {
        // The single-goods query as a person runs it: 查询 by the code over
        // the last year, the goods found and their stock-in and stock-out
        // lines with totals.
        TFormspjxcmx w;
        w.FormShow();
        w.Edit1->setText(QStringLiteral("G00042"));
        w.Edit2->setText(QString::fromUtf8(dateText(kLast.addDays(-365))));
        w.Edit3->setText(QString::fromUtf8(dateText(kLast)));
        const double ms = fastest(5, [&] { w.BitBtn1Click(); });
        const QByteArray f = dateText(kLast.addDays(-365)), t = dateText(kLast);
        const double bare = fastest(5, [&] {
            Stmt(h, "select * from dd_spmcb where spbh like ?1 or spmc like ?1 or xhgg like ?1 or pyzjh like ?1 "
                    "order by spbh,spmc").text(1, "%G00042%").readAll();
            for (const char* table : {"dd_rkmxb", "dd_ckmxb"}) {
                Stmt(h, QStringLiteral("select * from %1 where spbh=?1 and drq>=?2 and drq<=?3 order by spbh, drq, iid").arg(table)
                            .toUtf8().constData())
                    .text(1, "G00042").text(2, f).text(3, t).readAll();
                Stmt(h, QStringLiteral("select sum(sl),sum(je) from %1 where spbh=?1 and drq>=?2 and drq<=?3").arg(table)
                            .toUtf8().constData())
                    .text(1, "G00042").text(2, f).text(3, t).readAll();
            }
        });
        print("single-goods query, one year", ms, bare);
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
        const double ms = fastest(5, [&] {
            q.close();
            q.sql().clear();
            q.sql().add(QString::fromUtf8(sql));
            q.open();
        });
        const double bare = fastest(5, [&] { Stmt(h, sql).readAll(); });
        print("stock list, every row", ms, bare);
    }
}
