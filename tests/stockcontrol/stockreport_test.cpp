#include "documentcore/stockinsave.h"
#include "platform/db/dberror.h"
#include "stockcontrol/stockreport.h"
#include "support/apptest.h"
#include "support/dbreads.h"

#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>
#include <string_view>

// A small history of every document kind, written straight into the line
// tables; the rebuild reads nothing else.
class StockReportTest : public AppTest, protected DbReads {
protected:
    void goods(const char* spbh, double jhdj, int zxs)
    {
        sqlExec("insert into dd_spmcb(spbh,spmc,jhdj,zxs) values(:b,:m,:j,:z)",
                {{"b", spbh}, {"m", QString::fromUtf8(spbh) + "品"}, {"j", jhdj}, {"z", zxs}});
    }
    void stock(const char* spbh, const char* ckmc, double qcsl)
    {
        sqlExec("insert into dd_kcb(spbh,ckmc,spmc,xhgg,dw,kcsl,qcsl) values(:b,:c,:m,'规格','个',0,:q)",
                {{"b", spbh}, {"c", QString::fromUtf8(ckmc)}, {"m", QString::fromUtf8(spbh) + "品"}, {"q", qcsl}});
    }
    // A line of a stock-in, stock-out, their returns or a write-off; a
    // whole-box line of the first four may keep its pieces per box.
    void line(const char* table, const char* spbh, const char* ckmc, double sl, const char* drq, bool wholeBox = false,
              int zxs = 0)
    {
        sqlExec(QStringLiteral("insert into %1(spbh,ckmc,sl,drq,sfzx) values(:b,:c,:s,:d,:z)").arg(table),
                {{"b", spbh}, {"c", QString::fromUtf8(ckmc)}, {"s", sl}, {"d", drq}, {"z", wholeBox}});
        if (zxs)
            sqlExec(QStringLiteral("update %1 set zxs= :x where iid=last_insert_rowid()").arg(table), {{"x", zxs}});
    }
    void transfer(const char* spbh, const char* from, const char* to, double dbsl, const char* drq)
    {
        sqlExec("insert into dd_dbmxb(spbh,dcckmc,drckmc,dbsl,drq,sfzx) values(:b,:f,:t,:s,:d,1)",
                {{"b", spbh}, {"f", QString::fromUtf8(from)}, {"t", QString::fromUtf8(to)}, {"s", dbsl}, {"d", drq}});
    }

    static int rebuild(const char* goodsText = "", const char* from = "2026-03-01", const char* to = "2026-03-31")
    {
        return RebuildStockReport({QString::fromUtf8(goodsText), from, to});
    }
    // The work table: code/warehouse/qcsl/jhsl/jhthsl/dbrksl/cksl/ckthsl/dbcksl/bscksl/kcsl/kcje per row.
    static QStringList work()
    {
        return rows("select spbh,ckmc,qcsl,jhsl,jhthsl,dbrksl,cksl,ckthsl,dbcksl,bscksl,kcsl,kcje from dd_jxcb order by iid");
    }
    static QStringList shown()
    {
        Query q(QStringLiteral("shown"), &dbhouse->adoconn);
        q.sql().add(StockReportDisplaySql());
        for (int i = 0; i < 8; ++i)
            q.param(QStringLiteral("z%1").arg(i)) = 0;
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field("spbh").asString() + "/" + q.field("ckmc").asString();
        return out;
    }
};

// Every column of every row over a month with every kind of document: whole
// boxes move pieces (write-offs and transfers their quantity), both ends of
// the period count, lines outside it and lines of pairs without a stock row
// count nowhere, codes match whatever their case, a pair with two stock rows
// is reported once, goods no longer on file are valued at 0.
TEST_F(StockReportTest, EveryColumnOfAMonthWithEveryDocumentKind)
{
    goods("A01", 2, 10);
    goods("B01", 0.125, 0);  // no pieces per box
    goods("D01", 1, 1);
    goods("E01", 3, 1);
    stock("A01", "总仓", 5);
    stock("A01", "东店", 0);
    stock("B01", "总仓", 1);
    stock("C09", "总仓", 3);  // goods no longer on file
    stock("D01", "总仓", 7);
    stock("d01", "总仓", 9);  // the same pair again
    stock("E01", "总仓", 0);  // nothing moved, nothing on hand

    line("dd_rkmxb", "A01", "总仓", 2, "2026-03-01", true);  // 20 pieces, on the first day
    line("dd_rkmxb", "a01", "总仓", 3, "2026-03-10");        // code in another case
    line("dd_rkmxb", "A01", "总仓", 100, "2026-02-28");      // before the period
    line("dd_rkmxb", "A01", "总仓", 100, "2026-04-01");      // after it
    line("dd_rkmxb", "A01", "西店", 100, "2026-03-10");      // no stock row in 西店
    line("dd_rkmxbth", "A01", "总仓", 1, "2026-03-11", true);
    transfer("A01", "总仓", "东店", 4, "2026-03-12");        // quantities, even on a whole-box line
    line("dd_bsmxb", "A01", "总仓", 1, "2026-03-13", true);
    line("dd_ckmxb", "A01", "总仓", 1, "2026-03-14", true);
    line("dd_ckmxb", "A01", "总仓", 2, "2026-03-31");        // on the last day
    line("dd_ckmxbth", "A01", "总仓", 1, "2026-03-15");
    line("dd_rkmxb", "B01", "总仓", 2, "2026-03-02", true);  // boxes without pieces per box count as stored
    line("dd_ckmxb", "B01", "总仓", 1, "2026-03-03");
    line("dd_rkmxb", "C09", "总仓", 2, "2026-03-04");
    line("dd_rkmxb", "D01", "总仓", 1, "2026-03-05");

    EXPECT_EQ(rebuild(), 6);
    EXPECT_EQ(work(), QStringList({
                          // code/warehouse/qcsl/jhsl/jhthsl/dbrksl/cksl/ckthsl/dbcksl/bscksl/kcsl/kcje
                          "A01/总仓/5/23/10/0/12/1/4/1/2/4",
                          "A01/东店/0/0/0/4/0/0/0/0/4/8",
                          "B01/总仓/1/2/0/0/1/0/0/0/2/0.25",  // 2 × 0.125, rounded once
                          "C09/总仓/3/2/0/0/0/0/0/0/5/0",
                          "D01/总仓/7/1/0/0/0/0/0/0/8/8",
                          "E01/总仓/0/0/0/0/0/0/0/0/0/0",
                      }));
    EXPECT_EQ(shown(), QStringList({"A01/东店", "A01/总仓", "B01/总仓", "C09/总仓", "D01/总仓"}));
}

// A whole-box line counts the pieces per box it was saved with, however the
// goods are packed now (6 boxes of 50 stay 300 when the goods come 40 to a
// box); a line that keeps none (saved when the goods had none) counts the
// goods'.
TEST_F(StockReportTest, AWholeBoxLineCountsThePiecesPerBoxItKept)
{
    goods("A01", 1, 40);
    stock("A01", "总仓", 0);
    const struct {
        const char* table;
        double sl;
        int zxs;
    } lines[] = {
        {"dd_rkmxb", 6, 50}, {"dd_rkmxb", 1, 0}, {"dd_rkmxbth", 1, 0}, {"dd_ckmxb", 2, 50}, {"dd_ckmxbth", 1, 50},
    };
    for (const auto& l : lines)
        sqlExec(QStringLiteral("insert into %1(spbh,ckmc,sl,drq,sfzx,zxs) values('A01','总仓',:s,'2026-03-02',1,:z)")
                    .arg(QLatin1String(l.table)),
                {{"s", l.sl}, {"z", l.zxs}});
    rebuild();
    EXPECT_EQ(work(), QStringList({"A01/总仓/0/340/40/0/100/50/0/0/250/250"}));
}

// A stock row that whole boxes made holds pieces and reads the goods' own
// unit, on the screen and on paper.
TEST_F(StockReportTest, ARowMadeByWholeBoxesReadsTheGoodsUnit)
{
    sqlExec("insert into dd_spmcb(spbh,spmc,dw,jhdj,zxs) values('J12','橙汁饮料','瓶',2,12)");
    sqlExec("insert into dd_gysmcb(gysbh,gysmc) values('G01','华联批发')");
    sqlExec("insert into dd_rkmxbls(spbh,spmc,dw,sl,dj,je,sfzx) values('J12','橙汁饮料','箱',10,24,240,1)");
    DocumentHeader h;
    h.number = QStringLiteral("RK2603020010001");
    h.khbh = QStringLiteral("G01");
    h.khmc = QStringLiteral("华联批发");
    h.ckmc = QStringLiteral("城西分库");
    h.drq = QDate(2026, 3, 2);
    SaveStockIn(h, QString());
    rebuild();
    EXPECT_EQ(rows("select spbh,ckmc,dw,jhsl from dd_jxcb"), QStringList({"J12/城西分库/瓶/120"}));
}

// The closing value is the closing quantity times the purchase price,
// rounded once to cents (half to even), as the stock list values the stock.
TEST_F(StockReportTest, ClosingValueRounding)
{
    const struct {
        double jhdj, qcsl, jhsl, cksl;
        const char* kcje;
    } cases[] = {
        {2.345, 10, 0, 0, "23.45"},
        {0.125, 1, 0, 0, "0.12"},
        {0.125, 0, 1, 0, "0.12"},
        {0.135, 0, 1, 0, "0.14"},
        {1.005, 0, 3, 0, "3.02"},        // 3.015 to the even cent, though 3.0149999… in binary
        {0.125, 1, 1, 0, "0.25"},        // not 0.12 + 0.125, rounded to 0.24
        {0.45, 0, 10000, 2550.5, "3352.28"},  // 7449.5 × 0.45; the moves valued apart add up to 3352.2749…
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kcje);
        sqlExec("delete from dd_spmcb");
        sqlExec("delete from dd_kcb");
        sqlExec("delete from dd_rkmxb");
        sqlExec("delete from dd_ckmxb");
        goods("A01", c.jhdj, 1);
        stock("A01", "总仓", c.qcsl);
        if (c.jhsl != 0)
            line("dd_rkmxb", "A01", "总仓", c.jhsl, "2026-03-05");
        if (c.cksl != 0)
            line("dd_ckmxb", "A01", "总仓", c.cksl, "2026-03-06");
        rebuild();
        EXPECT_EQ(column("select kcje from dd_jxcb"), QStringList({c.kcje}));
    }
}

// The goods text picks stock rows by code or name, anywhere, in any case;
// a transfer shows only on the rows picked.
TEST_F(StockReportTest, GoodsTextPicksStockRows)
{
    goods("A01", 1, 1);
    goods("XB1", 1, 1);
    stock("A01", "总仓", 1);
    stock("A01", "东店", 1);
    stock("XB1", "总仓", 1);
    sqlExec("update dd_kcb set spmc='蓝色圆珠笔' where spbh='XB1'");
    transfer("A01", "总仓", "东店", 2, "2026-03-12");
    const struct {
        const char* text;
        QStringList rows;
    } cases[] = {
        {"", {"A01/总仓", "A01/东店", "XB1/总仓"}},
        {"a0", {"A01/总仓", "A01/东店"}},
        {"b1", {"XB1/总仓"}},
        {"圆珠", {"XB1/总仓"}},
        {"无此商品", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        rebuild(c.text);
        EXPECT_EQ(rows("select spbh,ckmc from dd_jxcb order by iid"), c.rows);
    }
    rebuild("A01");
    EXPECT_EQ(work(), QStringList({"A01/总仓/1/0/0/0/0/0/2/0/-1/-1", "A01/东店/1/0/0/2/0/0/0/0/3/3"}));
}

// The stock rows' ids take no part in the report: none at all, or ids far
// apart (rows deleted and added over the years), report as the rows say.
TEST_F(StockReportTest, StockRowIdsFarApartOrNone)
{
    EXPECT_EQ(rebuild(), 0);
    EXPECT_TRUE(work().isEmpty());
    goods("A01", 2, 1);
    stock("A01", "总仓", 1);
    sqlExec("insert into dd_kcb(iid,spbh,ckmc,spmc,xhgg,dw,kcsl,qcsl) values(4000000000000,'A01','东店','A01品','规格','个',0,5)");
    line("dd_rkmxb", "A01", "东店", 3, "2026-03-05");
    EXPECT_EQ(rebuild(), 2);
    EXPECT_EQ(work(), QStringList({"A01/总仓/1/0/0/0/0/0/0/0/1/2", "A01/东店/5/3/0/0/0/0/0/0/8/16"}));
}

// A period's bounds as typed: a time of day typed into the end box ends the
// period then; a start after the end counts nothing.
TEST_F(StockReportTest, PeriodBounds)
{
    goods("A01", 1, 1);
    stock("A01", "总仓", 0);
    line("dd_rkmxb", "A01", "总仓", 1, "2026-03-01");
    line("dd_rkmxb", "A01", "总仓", 2, "2026-03-31");
    const struct {
        const char *from, *to, *jhsl;
    } cases[] = {
        {"2026-03-01", "2026-03-31", "3"},
        {"2026-03-02", "2026-03-31", "2"},
        {"2026-03-01", "2026-03-30", "1"},
        {"2026-03-31", "2026-03-31", "2"},
        {"2026-03-01 8:00:00", "2026-03-31 23:59:59", "2"},
        {"2026-04-01", "2026-03-01", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to);
        rebuild("", c.from, c.to);
        EXPECT_EQ(column("select jhsl from dd_jxcb"), QStringList({c.jhsl}));
    }
}

// A date that is no date stops the run before the work table is touched.
TEST_F(StockReportTest, BadDateKeepsTheLastResult)
{
    goods("A01", 1, 1);
    stock("A01", "总仓", 4);
    rebuild();
    const QStringList before = work();
    ASSERT_EQ(before.size(), 1);
    stock("B01", "总仓", 1);
    for (auto [from, to] : {std::pair{"2026-13-01", "2026-03-31"}, {"2026-03-01", "abc"}, {"", "2026-03-31"}}) {
        SCOPED_TRACE(std::string(from) + " " + to);
        EXPECT_THROW(rebuild("", from, to), DbError);
        EXPECT_EQ(work(), before);
    }
}

// How many goods the selection holds and how much of the history the
// period covers decide how the lines are read: for a few goods codes
// through the movement index of each, for many over a long period along
// the whole movement index, for many over a short one through the date
// index. The figures are the same whichever way: along the movement index
// the planner sums each pair's lines in the index's order, with no sort of
// its own between, and the date index's lines come sorted into that order.
struct ReadingWay {
    const char* name;
    int fillers;          // stock rows of other goods (F0001 ...) added to the selection
    int oldLines;         // stock-in and stock-out lines of F0001 long before the period
    const char* statement;  // how the stock-in lines are then read
    const char* plan;       // the first step of its query plan
};
const ReadingWay kFewGoods{"FewGoods", 0, 0, "from dd_rkmxb l where +l.drq >= ?1 and +l.drq <= ?2 and l.spbh in (",
                           "SEARCH TABLE dd_rkmxb AS l USING COVERING INDEX ix_dd_rkmxb_movement (spbh=?)"};
const ReadingWay kLongPeriod{"LongPeriod", 501, 0, "from dd_rkmxb l where +l.drq >= ?1 and +l.drq <= ?2 group by",
                             "SCAN TABLE dd_rkmxb AS l USING COVERING INDEX ix_dd_rkmxb_movement"};
const ReadingWay kShortPeriod{"ShortPeriod", 501, 200, "from dd_rkmxb l where l.drq >= ?1 and l.drq <= ?2 order by",
                              "SEARCH TABLE dd_rkmxb AS l USING INDEX ix_dd_rkmxb_drq (drq>? AND drq<?)"};

class StockReportWays : public StockReportTest, public ::testing::WithParamInterface<ReadingWay> {
protected:
    // The statements run on the main connection while it lives.
    struct Statements {
        QStringList texts;
        Statements() { sqlite3_trace_v2(dbhouse->adoconn.handle(), SQLITE_TRACE_STMT, &Statements::record, this); }
        ~Statements() { sqlite3_trace_v2(dbhouse->adoconn.handle(), 0, nullptr, nullptr); }
        static int record(unsigned, void* self, void* statement, void*)
        {
            static_cast<Statements*>(self)->texts << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
            return 0;
        }
    };

    // The steps of a statement's query plan.
    static QStringList planOf(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray explain = "explain query plan " + sql.toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(dbhouse->adoconn.handle(), explain.constData(), -1, &st, nullptr), SQLITE_OK);
        QStringList steps;
        while (st && sqlite3_step(st) == SQLITE_ROW)
            steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        return steps;
    }

    // The work rows of the small history, without the fillers. A period
    // without a line is read through the date index (nothing to read), a
    // selection of few goods by their codes; others the way the case is for.
    QStringList run(const char* goodsText, const char* from, const char* to, bool linesInPeriod = true)
    {
        Statements seen;
        rebuild(goodsText, from, to);
        const ReadingWay& way = linesInPeriod || GetParam().fillers == 0 ? GetParam() : kShortPeriod;
        const auto read = std::find_if(seen.texts.begin(), seen.texts.end(),
                                       [&](const QString& s) { return s.contains(QLatin1String(way.statement)); });
        if (read == seen.texts.end()) {
            ADD_FAILURE() << "the stock-in lines were not read the way this case is for";
        } else {
            const QStringList plan = planOf(*read);
            EXPECT_EQ(plan.value(0), QLatin1String(way.plan)) << plan.join(QLatin1String("; ")).toStdString();
            if (std::string_view(way.name) != kShortPeriod.name) {
                EXPECT_FALSE(plan.join(QLatin1Char(' ')).contains(QLatin1String("TEMP B-TREE"))) << plan.join(QLatin1String("; ")).toStdString();
            }
        }
        // Every kind's lines: by date, a date index leads to the period's
        // lines alone; otherwise a movement index gives them in its order.
        static const QRegularExpression byDate(QStringLiteral("^SEARCH TABLE (\\w+) AS l USING (COVERING )?INDEX "
                                                              "ix_\\1_(drq|period) \\(drq>\\? AND drq<\\?\\)$"));
        static const QRegularExpression movedFrom(QStringLiteral(" from (dd_\\w+) l where (\\+?)l\\.drq >= \\?1"));
        int kinds = 0, dated = 0;
        for (const QString& sql : std::as_const(seen.texts)) {
            const QRegularExpressionMatch moved = movedFrom.match(sql);
            if (!moved.hasMatch())
                continue;
            ++kinds;
            const QStringList plan = planOf(sql);
            SCOPED_TRACE(sql.toStdString() + "\n" + plan.join(QLatin1String("; ")).toStdString());
            if (moved.captured(2).isEmpty()) {
                ++dated;
                EXPECT_TRUE(byDate.match(plan.value(0)).hasMatch());
                EXPECT_EQ(byDate.match(plan.value(0)).captured(1), moved.captured(1));
            } else {
                EXPECT_TRUE(plan.value(0).contains(QLatin1String("INDEX ix_") + moved.captured(1)));
                EXPECT_FALSE(plan.join(QLatin1Char(' ')).contains(QLatin1String("TEMP B-TREE")));
            }
        }
        EXPECT_EQ(kinds, 7);
        if (std::string_view(way.name) == kShortPeriod.name) {
            EXPECT_EQ(dated, 7);  // every kind's lines long before the period, or none in it
        }
        // Every stock row selected has its work row, in their order, the
        // fillers too, however many inserts write them.
        EXPECT_EQ(rows("select spbh,ckmc,qcsl from dd_jxcb order by iid"),
                  rows("select spbh,ckmc,qcsl from dd_kcb where spbh like :p or spmc like :p order by iid",
                       {{"p", QStringLiteral("%%%1%").arg(QString::fromUtf8(goodsText))}}));
        return rows("select spbh,ckmc,qcsl,jhsl,jhthsl,dbrksl,cksl,ckthsl,dbcksl,bscksl,kcsl,kcje from dd_jxcb "
                    "where spbh not like 'F%' order by iid");
    }
};

// Whole boxes (counted with the pieces per box a line kept, else the
// goods'), transfers from and into a warehouse without a stock row,
// fractional quantities and openings, a goods text, a period before every
// movement and one around all of them. Lines of one goods item and
// warehouse add up in date order and, within a day, by quantity: 0.1 + 0.2
// + 0.3, which lies a bit above 0.3 + 0.2 + 0.1, the order they were
// entered in.
TEST_P(StockReportWays, SameFiguresWhicheverWayTheLinesAreRead)
{
    goods("A01", 2, 10);
    goods("B01", 0.125, 0);  // no pieces per box
    goods("C01", 1.1, 6);
    stock("A01", "总仓", 5);
    stock("A01", "东店", 0);
    stock("B01", "总仓", 1.5);
    stock("C01", "东店", 2.25);
    sqlExec("update dd_kcb set spmc= case spbh when 'A01' then '甲商品' when 'B01' then '乙商品' else '丙货' end");

    line("dd_rkmxb", "A01", "总仓", 2, "2026-03-01", true);  // 20 pieces
    line("dd_rkmxb", "A01", "总仓", 3, "2026-03-10");
    line("dd_rkmxb", "A01", "总仓", 100, "2026-02-28");
    line("dd_rkmxb", "A01", "总仓", 100, "2026-04-01");
    line("dd_rkmxb", "A01", "西店", 100, "2026-03-10");     // no stock row in 西店
    line("dd_rkmxbth", "A01", "总仓", 1, "2026-03-11", true);
    transfer("A01", "总仓", "西店", 3, "2026-03-12");        // out of 总仓 into a warehouse without a row
    transfer("A01", "西店", "东店", 2, "2026-03-13");        // into 东店 from one without a row
    line("dd_bsmxb", "A01", "总仓", 1, "2026-03-13", true);  // write-offs count their quantity
    line("dd_ckmxb", "A01", "总仓", 1, "2026-03-14", true);
    line("dd_ckmxb", "A01", "总仓", 2, "2026-03-31");
    line("dd_ckmxbth", "A01", "总仓", 1, "2026-03-15", true);
    line("dd_rkmxb", "B01", "总仓", 2, "2026-03-02", true);  // boxes as stored
    line("dd_ckmxb", "C01", "东店", 0.3, "2026-03-03");
    line("dd_ckmxb", "C01", "东店", 0.2, "2026-03-03");
    line("dd_ckmxb", "C01", "东店", 0.1, "2026-03-03");
    line("dd_bsmxb", "C01", "东店", 0.5, "2026-03-04");
    line("dd_rkmxb", "C01", "东店", 1, "2026-03-05", true);
    line("dd_rkmxb", "C01", "东店", 2, "2026-03-06", true, 4);  // 8 pieces: packed 4 to a box when it was saved

    const ReadingWay& way = GetParam();
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,qcsl) with recursive n(i) as (select 1 union all select i+1 from n where i< :n) "
            "select 'F'||substr('000'||i,-4), '总仓', '填充商品', 0 from n",
            {{"n", way.fillers}});
    for (const char* table : {"dd_rkmxb", "dd_rkmxbth", "dd_bsmxb", "dd_ckmxb", "dd_ckmxbth"})
        sqlExec(QStringLiteral("insert into %1(spbh,ckmc,sl,drq,sfzx) with recursive n(i) as "
                               "(select 1 union all select i+1 from n where i< :n) "
                               "select 'F0001','总仓',1,'2020-01-01',0 from n where :n > 0").arg(table),
                {{"n", way.oldLines}});
    sqlExec("insert into dd_dbmxb(spbh,dcckmc,drckmc,dbsl,drq) with recursive n(i) as "
            "(select 1 union all select i+1 from n where i< :n) "
            "select 'F0001','总仓','东店',1,'2020-01-01' from n where :n > 0",
            {{"n", way.oldLines}});

    // code/warehouse/qcsl/jhsl/jhthsl/dbrksl/cksl/ckthsl/dbcksl/bscksl/kcsl/kcje
    const QStringList march = {
        "A01/总仓/5/23/10/0/12/10/3/1/12/24",
        "A01/东店/0/0/0/2/0/0/0/0/2/4",
        "B01/总仓/1.5/2/0/0/0/0/0/0/3.5/0.44",  // 2 × 0.125 + 0.19 (the opening 0.1875, rounded)
        "C01/东店/2.25/14/0/0/0.6/0/0/0.5/15.15/16.66",  // 15.15 × 1.1 is 16.665: to the even cent
    };
    const double smallestFirst = 0.1 + 0.2 + 0.3;
    ASSERT_NE(smallestFirst, 0.3 + 0.2 + 0.1);
    const struct {
        const char *text, *from, *to;
        QStringList rows;
        double c01cksl;  // to the last bit, beyond the digits shown
        bool moved = true;  // whether the period holds lines
    } cases[] = {
        {"", "2026-03-01", "2026-03-31", march, smallestFirst},
        {"商品", "2026-03-01", "2026-03-31", march.mid(0, 3), 0},
        {"", "2025-01-01", "2025-01-31",  // before every movement: the openings alone
         {"A01/总仓/5/0/0/0/0/0/0/0/5/10", "A01/东店/0/0/0/0/0/0/0/0/0/0", "B01/总仓/1.5/0/0/0/0/0/0/0/1.5/0.19",
          "C01/东店/2.25/0/0/0/0/0/0/0/2.25/2.48"},
         0, false},
        {"", "2026-01-01", "2026-12-31",  // around all of them
         {"A01/总仓/5/223/10/0/12/10/3/1/212/424", march[1], march[2], march[3]}, smallestFirst},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.from + " " + c.to);
        EXPECT_EQ(run(c.text, c.from, c.to, c.moved), c.rows);
        EXPECT_EQ(sqlValue("select cksl from dd_jxcb where spbh='C01'").toDouble(), c.c01cksl);
    }
}

INSTANTIATE_TEST_SUITE_P(Reading, StockReportWays, ::testing::Values(kFewGoods, kLongPeriod, kShortPeriod),
                         [](const auto& info) { return std::string(info.param.name); });
