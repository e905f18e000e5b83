// Saves a stock-in document of 1,000 lines (new, then the same number again
// with a third of its lines changed) into a shop that has three of the four
// goods items on its shelves (opening stock, a batch registered), and does
// the same save by hand with bare prepared statements in one transaction,
// its amounts, taxes and totals worked out by its own arithmetic, each line
// in its goods' unit (箱 on a whole-box line); each side starts from the
// same books (the opening stock put back). Before anything is timed, checks
// both leave the same rows, every column of the document, stock and batch
// tables (a row that differs ends the benchmark with a line saying so),
// then prints both times and the medians of their per-round ratios. Not a
// test: run build/bench_stockinsave by hand.
#include "core/dbhouse.h"
#include "core/pinyin.h"
#include "core/sharedglobals.h"
#include "documentcore/stockinsave.h"
#include "ledger/stock.h"
#include "support/apptest.h"
#include "barefigures.h"
#include "barestatement.h"
#include "pairedrounds.h"
#include "sidesagree.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>
#include <unordered_map>
#include <vector>

namespace {
constexpr int Lines = 1000;
constexpr int Rounds = 11;

const char* const kNo = "RK2405010010001";
const char* const kSupplier = "华联供货商";
const char* const kOperator = "张三";
const char* const kStore = "总仓";
const char* const kPayment = "现金";

struct Line {
    QByteArray spbh, spmc, xhgg, dw, bzsm;
    double sl, dj;
    bool sfzx;
    int zxs;
};

void exec(sqlite3* h, const char* sql) { sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }

QByteArray col(sqlite3_stmt* st, int i)
{
    return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
}

// Every row of the tables a save writes, as text, without the row keys and
// the batch dates (the day the save ran); both sides must leave the same.
QStringList snapshot(sqlite3* h)
{
    QStringList out;
    for (const char* table : {"dd_rkmxb", "dd_rkhzb", "dd_kcb", "dd_jyphb", "dd_rkmxbls"}) {
        Stmt q(h, QByteArray("select * from ").append(table).append(" order by iid").constData());
        while (q.step()) {
            QStringList cells{QString::fromLatin1(table)};
            for (int i = 0; i < sqlite3_column_count(q.get()); ++i) {
                const QByteArray name = sqlite3_column_name(q.get(), i);
                if (name == "iid" || (qstrcmp(table, "dd_jyphb") == 0 && name == "drq"))
                    continue;
                const int type = sqlite3_column_type(q.get(), i);
                cells << (type == SQLITE_NULL ? QStringLiteral("NULL")
                                              : QString::number(type) + QLatin1Char(':') + QString::fromUtf8(col(q.get(), i)));
            }
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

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
        // The goods and the header's supplier as their editors keep them, with
        // the initials of their names.
        for (int i = 0; i < Lines; ++i)
            sqlExec("update dd_spmcb set pyzjh= :p where spbh= :b",
                    {{"p", PinyinInitials(QString::fromUtf8(lines[size_t(i)].spmc))}, {"b", QString::fromUtf8(lines[size_t(i)].spbh)}});
        sqlExec("insert into dd_gysmcb(gysbh,gysmc,pyzjh) values('G001','华联供货商', :p)",
                {{"p", PinyinInitials(QString::fromUtf8(kSupplier))}});
        // The shop had three goods items in four on its shelves already,
        // entered as opening stock, their first batch registered: the save
        // moves their stock rows and makes the others'.
        Transaction opening(dbhouse->adoconn);
        for (int i = 0; i < Lines; ++i) {
            if (i % 4 == 3)
                continue;
            const Line& l = lines[size_t(i)];
            StockLine goods;
            goods.spbh = QString::fromUtf8(l.spbh);
            goods.spmc = QString::fromUtf8(l.spmc);
            goods.xhgg = QString::fromUtf8(l.xhgg);
            goods.dw = QString::fromUtf8(l.dw);
            SetOpeningStock(goods, QString::fromUtf8(kStore), 10 + i % 17 + (i % 2 ? 0.5 : 0));
            RegisterFirstBatch(goods);
        }
        opening.commit();
        h = dbhouse->adoconn.handle();
        exec(h, "create temp table opening_kcb as select * from dd_kcb; create temp table opening_jyphb as select * from dd_jyphb;");
    }

    // The lines of the new save, or of the save of the same number, which
    // takes one piece or box more on every third line.
    void fillScratch(bool changed = false)
    {
        exec(h, "delete from dd_rkmxbls");
        exec(h, "begin");
        Stmt ins(h, "insert into dd_rkmxbls(ddbh,spbh,spmc,xhgg,dw,sl,dj,je,czy,drq,bzsm,jhdj,sfzx,qx,qxdw) "
                    "values(?1,?2,?3,?4,?5,?6,?7,?8,'张三','2024-05-01',?9,1,?10,1,'天')");
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            const double sl = l.sl + (changed && i % 3 == 0 ? 1 : 0);
            ins.text(1, kNo).text(2, l.spbh).text(3, l.spmc).text(4, l.xhgg).text(5, l.dw).real(6, sl).real(7, l.dj)
                .real(8, sl * l.dj).text(9, l.bzsm).real(10, l.sfzx ? 1 : 0).run();
        }
        exec(h, "commit");
    }

    // The books as they stood before the first save: no document, the
    // opening stock and its batches.
    void resetBooks()
    {
        exec(h, "delete from dd_rkhzb; delete from dd_rkmxb; delete from dd_kcb; delete from dd_jyphb;"
                "insert into dd_kcb select * from opening_kcb; insert into dd_jyphb select * from opening_jyphb;");
    }

    DocumentHeader header() const
    {
        DocumentHeader hd;
        hd.number = QString::fromLatin1(kNo);
        hd.khbh = QStringLiteral("G001");
        hd.khmc = QStringLiteral("华联供货商");
        hd.ckmc = QStringLiteral("总仓");
        hd.skfs = QStringLiteral("现金");
        hd.drq = QDate(2024, 5, 1);
        return hd;
    }

    // The save written by hand on the bare API, as a competent version would
    // be: it reads what it cannot know (the pieces per box of whole-box
    // goods, which stock rows and register rows exist, the stored lines it
    // takes back, the payments), moves each stock row once by its net
    // change and writes the same rows as the save.
    void bareSave(bool replace)
    {
        struct Move {
            QByteArray spbh, ckmc, spmc, xhgg, dw, cd;
            double n = 0;
            bool exists = false;
        };
        std::vector<Move> moves;
        std::unordered_map<std::string, size_t> at;
        auto add = [&](sqlite3_stmt* st, const QByteArray& ckmc, double sign) {
            const QByteArray spbh = col(st, 0);
            const double perBox = sqlite3_column_int(st, 6) ? sqlite3_column_double(st, 11) : 1;
            const double n = sign * sqlite3_column_double(st, 5) * perBox;
            const std::string key = (spbh + '\1' + ckmc).toLower().toStdString();  // codes are ASCII here
            const auto it = at.find(key);
            if (it != at.end()) {
                moves[it->second].n += n;
                return;
            }
            at.emplace(key, moves.size());
            moves.push_back({spbh, ckmc, col(st, 1), col(st, 2), col(st, 3), col(st, 4), n, sqlite3_column_int(st, 12) != 0});
        };

        exec(h, "begin immediate");
        // The initials of the supplier's name, as its master row keeps them.
        QByteArray supplierInitials;
        {
            Stmt initials(h, "select pyzjh from dd_gysmcb where gysbh='G001'");
            initials.step();
            supplierInitials = col(initials.get(), 0);
        }
        // Each line's amount kept in cents where quantity × price gives it
        // back within half the last place of a six-decimal price, else
        // quantity × price in cents; its tax from that amount in cents.
        {
            Stmt lines(h, "select iid,ifnull(sl,0),ifnull(dj,0),ifnull(je,0),ifnull(slz,0),je,se from dd_rkmxbls order by iid");
            Stmt keep(h, "update dd_rkmxbls set je=?2,se=?3 where iid=?1");
            while (lines.step()) {
                sqlite3_stmt* st = lines.get();
                const double sl = sqlite3_column_double(st, 1), dj = sqlite3_column_double(st, 2);
                const double product = sl * dj, cents = bareRound(sqlite3_column_double(st, 3), 2);
                const double je = std::fabs(cents - product) <= std::fabs(sl) / 2e6 + std::fabs(product) / 1e14
                                      ? cents
                                      : bareRound(product, 2);
                const double se = bareRound(je * sqlite3_column_double(st, 4) / 100, 2);
                const bool same = sqlite3_column_type(st, 5) != SQLITE_NULL && sqlite3_column_double(st, 5) == je &&
                                  sqlite3_column_type(st, 6) != SQLITE_NULL && sqlite3_column_double(st, 6) == se;
                if (!same)
                    keep.integer(1, sqlite3_column_int64(st, 0)).real(2, je).real(3, se).run();
            }
        }
        double qty = 0, amount = 0;
        {
            Stmt sums(h, "select sum(sl*case when sfzx<>0 then coalesce(nullif(zxs,0),(select zxs from dd_spmcb g where "
                         "g.spbh=l.spbh),1) else 1 end),sum(je) from dd_rkmxbls l");
            sums.step();
            qty = sqlite3_column_double(sums.get(), 0);
            amount = sqlite3_column_double(sums.get(), 1);
        }
        if (replace) {
            Stmt stored(h, "select spbh,spmc,xhgg,dw,bzsm,sl,sfzx,scrq,yxrq,ph,pzwh,coalesce(nullif(l.zxs,0),(select zxs from dd_spmcb g where "
                           "g.spbh=l.spbh)),exists(select 1 from dd_kcb k where k.spbh=l.spbh and k.ckmc=l.ckmc),ckmc "
                           "from dd_rkmxb l where ddbh=?1");
            stored.text(1, kNo);
            while (stored.step())
                add(stored.get(), col(stored.get(), 13), -1);
            Stmt(h, "delete from dd_rkmxb where ddbh=?1").text(1, kNo).run();
            Stmt(h, "delete from dd_rkhzb where ddbh=?1").text(1, kNo).run();
        }
        Stmt(h, "update dd_rkmxbls set khbh=?1,khmc=?2,khdz='',khpyzjh=?3,lxr='',lxdh='',ywy='',htbh='',drq=?4,ddbh=?5,"
                "cgdh='',czy=?6,ckmc=?7")
            .text(1, "G001").text(2, kSupplier).text(3, supplierInitials)
            .text(4, "2024-05-01").text(5, kNo).text(6, kOperator).text(7, kStore).run();
        Stmt(h, "update dd_rkmxbls set zxs=ifnull((select case when g.zxs>0 then g.zxs end from dd_spmcb g where "
                "g.spbh=dd_rkmxbls.spbh order by g.iid limit 1),0) where ifnull(zxs,0)<=0")
            .run();
        Stmt(h, "insert into dd_rkmxb(ddbh,cgdh,khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je,"
                "czy,drq,bzsm,jhdj,htbh,ddzt,sfzx,scrq,qx,qxdw,yxrq,ph,pzwh,ckmc,slz,se,zxs,skfs) select ddbh,cgdh,khbh,"
                "khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,case when sfzx<>0 then '箱' else coalesce(nullif(trim("
                "ifnull((select g.dw from dd_spmcb g where g.spbh=dd_rkmxbls.spbh order by g.iid limit 1),'')),''),dw) end,"
                "ifnull(sl,0),ifnull(dj,0),ifnull(je,0),czy,?1,"
                "bzsm,ifnull(jhdj,0),htbh,ddzt,sfzx,scrq,ifnull(cast(qx as integer),0),qxdw,yxrq,ph,pzwh,ckmc,ifnull(slz,0),"
                "ifnull(se,0),zxs,?2 from dd_rkmxbls order by iid")
            .text(1, "2024-05-01").text(2, kPayment).run();

        std::vector<QByteArray> batchGoods;  // goods without register rows, by their first line
        std::unordered_map<std::string, std::array<QByteArray, 2>> batchNames;
        QByteArray state;
        {
            Stmt lines(h, "select spbh,spmc,xhgg,dw,bzsm,sl,sfzx,scrq,yxrq,ph,pzwh,coalesce(nullif(l.zxs,0),(select zxs from dd_spmcb g where "
                          "g.spbh=l.spbh)),exists(select 1 from dd_kcb k where k.spbh=l.spbh and k.ckmc=?1),"
                          "exists(select 1 from dd_jyphb b where b.spbh=l.spbh),ddzt from dd_rkmxbls l order by iid");
            lines.text(1, kStore);
            bool first = true;
            while (lines.step()) {
                sqlite3_stmt* st = lines.get();
                if (first)
                    state = col(st, 14);
                first = false;
                add(st, kStore, 1);
                const QByteArray spbh = col(st, 0);
                const std::string key = spbh.toLower().toStdString();
                if (!sqlite3_column_int(st, 13) && !batchNames.count(key)) {
                    batchNames.emplace(key, std::array<QByteArray, 2>{col(st, 1), col(st, 2)});
                    batchGoods.push_back(spbh);
                }
            }
        }
        {
            Stmt create(h, "insert into dd_kcb(spbh,spmc,xhgg,sppyzjh,dw,kcsl,dj,kcje,scrq,yxrq,ph,pzwh,cd,ckmc) "
                           "values(?1,?2,?3,?4,?5,?6,0,0,null,null,'','',?7,?8)");
            Stmt move(h, "update dd_kcb set kcsl=kcsl+?1 where spbh=?2 and ckmc=?3");
            // A new stock row takes the initials the goods keep.
            Stmt initials(h, "select pyzjh from dd_spmcb where spbh=?1 order by iid limit 1");
            for (const Move& m : moves) {
                if (!m.exists) {
                    initials.text(1, m.spbh).step();
                    const QByteArray goodsInitials = col(initials.get(), 0);
                    sqlite3_reset(initials.get());
                    create.text(1, m.spbh).text(2, m.spmc).text(3, m.xhgg).text(4, goodsInitials).text(5, m.dw).real(6, m.n)
                        .text(7, m.cd).text(8, m.ckmc).run();
                }
                else if (m.n != 0) {
                    move.real(1, m.n).text(2, m.spbh).text(3, m.ckmc).run();
                }
            }
        }
        Stmt(h, "insert into dd_rkhzb(ddbh,cgdh,khbh,khmc,khdz,pyzjh,lxr,lxdh,ywy,sl,je,drq,czy,bzsm,htbh,ddzt,ckmc,se,skfs) "
                "values(?1,'','G001',?2,'',?3,'','','',?4,?5,'2024-05-01',?6,'','',?7,?8,0,?9)")
            .text(1, kNo).text(2, kSupplier).text(3, supplierInitials).real(4, qty)
            .real(5, amount).text(6, kOperator).text(7, state).text(8, kStore).text(9, kPayment).run();
        double paid = 0;
        {
            Stmt sum(h, "select sum(hkje) from dd_hkb where qkdh=?1");
            sum.text(1, kNo).step();
            paid = sqlite3_column_double(sum.get(), 0);
        }
        Stmt(h, "update dd_rkhzb set yfkje=?1,wfkje=?2 where ddbh=?3")
            .real(1, bareRound(paid, 2)).real(2, bareRound(amount - paid, 2)).text(3, kNo).run();
        exec(h, "savepoint batches");
        {
            Stmt batch(h, "insert into dd_jyphb(spbh,spmc,xhgg,scrq,yxrq,ph,drq) values(?1,?2,?3,null,null,'',?4)");
            const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toUtf8();
            for (const QByteArray& spbh : batchGoods) {
                const auto& names = batchNames.at(spbh.toLower().toStdString());
                batch.text(1, spbh).text(2, names[0]).text(3, names[1]).text(4, today).run();
            }
        }
        exec(h, "release batches");
        exec(h, "commit");
    }

    std::vector<Line> lines;
    sqlite3* h = nullptr;
};

TEST_F(StockInSaveBench, ThousandLines)
{
    // Each side saves new, then the same number again; the new save is the
    // side's figure, the second is kept beside it round by round.
    enum { Bare, Save };
    std::vector<double> again[2];
    auto side = [&](int s, QStringList* rows = nullptr) {
        return [&, s, rows] {
            resetBooks();
            fillScratch();
            QElapsedTimer t;
            t.start();
            QString first;
            if (s == Bare)
                bareSave(false);
            else
                first = SaveStockIn(header(), QString()).number;
            const double ms = t.nsecsElapsed() / 1e6;
            if (rows)
                rows[0] = snapshot(h);
            fillScratch(true);
            t.start();
            if (s == Bare)
                bareSave(true);
            else
                SaveStockIn(header(), first);
            again[s].push_back(t.nsecsElapsed() / 1e6);
            if (rows)
                rows[1] = snapshot(h);
            return ms;
        };
    };
    // Before anything is timed, both sides save once and must leave the
    // same rows, after the new save and after the save of the same number.
    QStringList rows[2][2];
    side(Bare, rows[Bare])();
    side(Save, rows[Save])();
    again[Bare].clear();
    again[Save].clear();
    for (int c = 0; c < 2; ++c) {
        const std::string save = c == 0 ? "new save" : "save of the same number";
        ASSERT_GT(rows[Save][c].size(), 3 * Lines);
        ASSERT_TRUE(sidesAgree(save + ", rows left", rows[Save][c].size(), rows[Bare][c].size()));
        for (qsizetype i = 0; i < rows[Save][c].size(); ++i)
            ASSERT_TRUE(sidesAgree(save + ", row " + std::to_string(i), rows[Save][c][i], rows[Bare][c][i]));
    }
    ASSERT_EQ(sqlCount("dd_rkmxb"), Lines);
    ASSERT_EQ(sqlCount("dd_kcb"), Lines);
    // Ten on the shelf, one box taken back and two added by the second save.
    EXPECT_EQ(sqlValue("select kcsl from dd_kcb where spbh='SP00000'").toDouble(), 34);

    PairedRounds rounds({side(Bare), side(Save)});
    rounds.run(Rounds);
    std::vector<double> againRatios;
    for (size_t r = 0; r < again[Save].size(); ++r)
        againRatios.push_back(again[Save][r] / again[Bare][r]);
    std::printf("medians of %d rounds, %d lines, sides alternating\n", Rounds, Lines);
    std::printf("%-34s %8.1f ms\n", "bare statements, new", rounds.median(Bare));
    std::printf("%-34s %8.1f ms\n", "stock-in save, new", rounds.median(Save));
    std::printf("%-34s %8.2f x\n", "ratio, new", rounds.ratio(Save, Bare));
    std::printf("%-34s %8.1f ms\n", "bare statements, same number", median(again[Bare]));
    std::printf("%-34s %8.1f ms\n", "stock-in save, same number", median(again[Save]));
    std::printf("%-34s %8.2f x\n", "ratio, same number", median(againRatios));
    std::fflush(stdout);
}
