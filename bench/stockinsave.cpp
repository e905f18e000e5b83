// Saves a stock-in document of 1,000 lines (new, then the same number again)
// and writes the same rows with bare prepared statements in one transaction;
// prints both times and their ratio. Not a test: run build/bench_stockinsave
// by hand.
#include "core/dbhouse.h"
#include "core/sharedglobals.h"
#include "stockin/stockinsave.h"
#include "support/apptest.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {
constexpr int Lines = 1000;
constexpr int Rounds = 11;

const char* const kNo = "RK2405010010001";

struct Line {
    QByteArray spbh, spmc, xhgg, dw, bzsm;
    double sl, dj;
    bool sfzx;
    int zxs;
};

class Stmt {
public:
    Stmt(sqlite3* h, const char* sql)
    {
        if (sqlite3_prepare_v2(h, sql, -1, &st_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h));
    }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt& text(int i, const QByteArray& v)
    {
        sqlite3_bind_text(st_, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& real(int i, double v)
    {
        sqlite3_bind_double(st_, i, v);
        return *this;
    }
    void run()
    {
        while (sqlite3_step(st_) == SQLITE_ROW) {
        }
        sqlite3_reset(st_);
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

void exec(sqlite3* h, const char* sql) { sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }

// The machine is shared: the fastest round is the one least disturbed.
double best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
} // namespace

class StockInSaveBench : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        OperatorName = CurrentUserName = QStringLiteral("张三");
        for (int i = 0; i < Lines; ++i) {
            Line l;
            l.spbh = QStringLiteral("SP%1").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
            l.spmc = QStringLiteral("商品名称%1").arg(i).toUtf8();
            l.xhgg = QStringLiteral("规格%1").arg(i % 13).toUtf8();
            l.dw = QStringLiteral("瓶").toUtf8();
            l.bzsm = QStringLiteral("厂家%1").arg(i % 7).toUtf8();
            l.sl = 1 + i % 9;
            l.dj = 1.25 + i % 50;
            l.sfzx = i % 5 == 0;  // every fifth line in whole boxes
            l.zxs = 12;
            lines.push_back(l);
        }
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,zxs) "
                "with recursive n(i) as (select 0 union all select i+1 from n where i< :n - 1) "
                "select 'SP'||substr('00000'||i,-5), '商品名称'||i, '规格'||(i % 13), '瓶', 1.0, 12 from n",
                {{"n", Lines}});
        h = dbhouse->adoconn.handle();
    }

    void fillScratch()
    {
        exec(h, "delete from dd_rkmxbls");
        exec(h, "begin");
        Stmt ins(h, "insert into dd_rkmxbls(ddbh,spbh,spmc,xhgg,dw,sl,dj,je,czy,drq,bzsm,jhdj,sfzx,qx,qxdw) "
                    "values(?1,?2,?3,?4,?5,?6,?7,?8,'张三','2024-05-01',?9,1,?10,1,'天')");
        for (const Line& l : lines)
            ins.text(1, kNo).text(2, l.spbh).text(3, l.spmc).text(4, l.xhgg).text(5, l.dw).real(6, l.sl).real(7, l.dj)
                .real(8, l.sl * l.dj).text(9, l.bzsm).real(10, l.sfzx ? 1 : 0).run();
        exec(h, "commit");
    }

    void resetBooks() { exec(h, "delete from dd_rkhzb; delete from dd_rkmxb; delete from dd_kcb; delete from dd_jyphb;"); }

    StockInHeader header() const
    {
        StockInHeader hd;
        hd.ddbh = QString::fromLatin1(kNo);
        hd.khbh = QStringLiteral("G001");
        hd.khmc = QStringLiteral("华联供货商");
        hd.ckmc = QStringLiteral("总仓");
        hd.skfs = QStringLiteral("现金");
        hd.drq = QDate(2024, 5, 1);
        return hd;
    }

    // The rows the save writes, by hand: line amounts and header values on
    // the scratch lines, a stored document taken back (replace), the lines,
    // the stock (rows created when new), the header, its paid amounts and
    // the first batches.
    void bareSave(bool replace)
    {
        exec(h, "begin");
        exec(h, "update dd_rkmxbls set je=ifnull(sl,0)*ifnull(dj,0)");
        Stmt move(h, "update dd_kcb set kcsl=kcsl+?1 where spbh=?2 and ckmc=?3");
        if (replace) {
            for (const Line& l : lines)
                move.real(1, -(l.sfzx ? l.sl * l.zxs : l.sl)).text(2, l.spbh).text(3, "总仓").run();
            exec(h, "delete from dd_rkmxb where ddbh='RK2405010010001'");
            exec(h, "delete from dd_rkhzb where ddbh='RK2405010010001'");
        }
        exec(h, "update dd_rkmxbls set khbh='G001',khmc='华联供货商',ckmc='总仓',ddbh='RK2405010010001',czy='张三'");
        Stmt line(h, "insert into dd_rkmxb(ddbh,cgdh,khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je,"
                     "czy,drq,bzsm,jhdj,htbh,ddzt,sfzx,scrq,qx,qxdw,yxrq,ph,pzwh,ckmc,slz,se,skfs) values(?1,'','G001',"
                     "'华联供货商','','HLGHS','','','',?2,?3,?4,'',?5,?6,?7,?8,'张三','2024-05-01',?9,1,'','未打印',?10,null,1,"
                     "'天',null,'','','总仓',0,0,'现金')");
        Stmt stockRow(h, "insert into dd_kcb(spbh,spmc,xhgg,sppyzjh,dw,kcsl,dj,kcje,cd,ckmc) values(?1,?2,?3,'',?4,0,0,0,?5,'总仓')");
        Stmt batch(h, "insert into dd_jyphb(spbh,spmc,xhgg,scrq,yxrq,ph,drq) values(?1,?2,?3,null,null,'','2024-05-01')");
        double qty = 0, amount = 0;
        for (const Line& l : lines) {
            line.text(1, kNo).text(2, l.spbh).text(3, l.spmc).text(4, l.xhgg).text(5, l.dw).real(6, l.sl).real(7, l.dj)
                .real(8, l.sl * l.dj).text(9, l.bzsm).real(10, l.sfzx ? 1 : 0).run();
            if (!replace) {
                stockRow.text(1, l.spbh).text(2, l.spmc).text(3, l.xhgg).text(4, l.dw).text(5, l.bzsm).run();
                batch.text(1, l.spbh).text(2, l.spmc).text(3, l.xhgg).run();
            }
            move.real(1, l.sfzx ? l.sl * l.zxs : l.sl).text(2, l.spbh).text(3, "总仓").run();
            qty += l.sl;
            amount += l.sl * l.dj;
        }
        Stmt head(h, "insert into dd_rkhzb(ddbh,cgdh,khbh,khmc,khdz,pyzjh,lxr,lxdh,ywy,sl,je,drq,czy,bzsm,htbh,ddzt,ckmc,se,skfs) "
                     "values(?1,'','G001','华联供货商','','HLGHS','','','',?2,?3,'2024-05-01','张三','','','未打印','总仓',0,'现金')");
        head.text(1, kNo).real(2, qty).real(3, amount).run();
        Stmt paid(h, "update dd_rkhzb set yfkje=0,wfkje=?1 where ddbh=?2");
        paid.real(1, amount).text(2, kNo).run();
        exec(h, "commit");
    }

    std::vector<Line> lines;
    sqlite3* h = nullptr;
};

TEST_F(StockInSaveBench, ThousandLines)
{
    std::vector<double> bareNew, bareAgain, saveNew, saveAgain;
    QElapsedTimer t;
    for (int round = 0; round < Rounds; ++round) {
        resetBooks();
        fillScratch();
        t.start();
        bareSave(false);
        bareNew.push_back(t.nsecsElapsed() / 1e6);
        fillScratch();
        t.start();
        bareSave(true);
        bareAgain.push_back(t.nsecsElapsed() / 1e6);

        resetBooks();
        fillScratch();
        t.start();
        const StockInSaved first = SaveStockIn(header(), QString());
        saveNew.push_back(t.nsecsElapsed() / 1e6);
        fillScratch();
        t.start();
        SaveStockIn(header(), first.ddbh);
        saveAgain.push_back(t.nsecsElapsed() / 1e6);
    }
    ASSERT_EQ(sqlCount("dd_rkmxb"), Lines);
    ASSERT_EQ(sqlCount("dd_kcb"), Lines);
    EXPECT_EQ(sqlValue("select kcsl from dd_kcb where spbh='SP00000'").toDouble(), 12);  // one box, taken back and added again

    const double bn = best(bareNew), ba = best(bareAgain), sn = best(saveNew), sa = best(saveAgain);
    std::printf("fastest of %d rounds, %d lines\n", Rounds, Lines);
    std::printf("%-34s %8.1f ms\n", "bare statements, new", bn);
    std::printf("%-34s %8.1f ms\n", "stock-in save, new", sn);
    std::printf("%-34s %8.2f x\n", "ratio, new", sn / bn);
    std::printf("%-34s %8.1f ms\n", "bare statements, same number", ba);
    std::printf("%-34s %8.1f ms\n", "stock-in save, same number", sa);
    std::printf("%-34s %8.2f x\n", "ratio, same number", sa / ba);
    std::fflush(stdout);
}
