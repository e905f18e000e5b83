#include "core/global.h"
#include "core/sharedglobals.h"
#include "documentcore/docfixture.h"
#include "documentcore/handovers.h"
#include "documentcore/kindcases.h"
#include "platform/text/datetext.h"

#include <QDate>
#include <functional>

namespace {

// A header's fields: number, source, date, party (code, name, contact,
// phone, address), contract, note, salesperson, warehouse, in-warehouse and
// payment method.
QStringList headerFields(const DocumentHeader& h)
{
    return {h.number, h.source, DateText::date(h.drq), h.khbh, h.khmc, h.lxr,    h.lxdh,
            h.khdz,   h.htbh,   h.bzsm,                h.ywy,  h.ckmc, h.drckmc, h.skfs};
}

// Documents to make others from: a purchase, a stock-in, a branch request
// and a sales order, each with lines of both goods (S01 with a box price
// of 28), and a line of another document of each.
class HandOverTest : public DocFixture {
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        Global->str_ckmc = QStringLiteral("总仓");
        MainWarehouse = QStringLiteral("总仓");
        OperatorName = QStringLiteral("李伟");
        sqlExec("update dd_spmcb set zxjhdj=28 where spbh='S01'");
        sqlExec("insert into dd_cghzb(cgdh,djlx,khbh,khmc,lxr,lxdh,khdz,htbh,bzsm,ywy) values"
                "('CG1','采购单','G01','华联批发','王','138','杭州','HT1','采购备注','小李'),"
                "('SQ1','申请单','02','东店','','','','','','')");
        sqlExec("insert into dd_cgmxb(cgdh,khbh,spbh,sl,dj,je,jhdj,sfzx,slz,se,ph,sfxz) values"
                "('CG1','G01','S02',2,3,6,3,0,13,0.78,'B1',0),('CG1','G01','S01',1,28,28,28,1,13,3.64,'B2',0),"
                "('CG2','G01','S01',9,2.5,22.5,2.5,0,0,0,'',0),"
                "('SQ1','','S01',5,0,0,0,0,0,0,'',1),('SQ1','','S02',2,0,0,0,0,0,0,'',0),"
                "('SQ1','','S02',7,0,0,0,1,0,0,'',1)");
        sqlExec("insert into dd_rkhzb(ddbh,khbh,khmc,lxr,htbh,bzsm,ywy,ckmc,skfs) values"
                "('RK1','G01','华联批发','王','HT1','首批','小王','东店','转账')");
        sqlExec("insert into dd_rkmxb(ddbh,khbh,khmc,spbh,sl,dj,je,sfzx,ckmc) values"
                "('RK1','G01','华联批发','S01',4,2,8,1,'东店'),('RK1','G01','华联批发','S02',3,3,9,0,'东店'),"
                "('RK2','G01','华联批发','S01',1,2,2,0,'总仓')");
        sqlExec("insert into dd_hzb(ddbh,khbh,khmc,lxr,lxdh,khdz,htbh,bzsm,ywy,ckmc) values"
                "('DD1','K01','百姓药房','赵','139','宁波','HT9','订单备注','小赵','东店')");
        sqlExec("insert into dd_mxb(ddbh,khbh,spbh,ddsl,dj,ddje,jhdj,sfzx,ckmc,sfxz) values"
                "('DD1','K01','S01',2,40,80,28,1,'东店',1),('DD1','K01','S02',3,5,15,3,0,'东店',0),"
                "('DD1','K01','S02',4,5,20,3,0,'东店',1),('DD2','K01','S01',6,40,240,28,1,'东店',1)");
    }

    // The scratch lines as goods/quantity/price in their order.
    QStringList scratchLines(const DocumentKind& k)
    {
        const bool transfer = k.id == DocKind::Transfer;
        return rows(QStringLiteral("select spbh,%1,%2 from %3 order by iid")
                        .arg(k.quantity, transfer ? QStringLiteral("dbdj") : QStringLiteral("dj"), k.scratch));
    }
};

} // namespace

// Each hand-over takes the source's lines (only those ticked where the
// source ticks them) in their order and at their prices, numbered for the
// new document; they replace the scratch lines whole. The header says what
// the new document starts with. A write that fails part-way leaves the old
// scratch lines.
TEST_F(HandOverTest, TheLinesReplaceTheScratchLinesAndTheHeaderStartsTheDocument)
{
    const QString today = DateText::today();
    struct Case {
        const char* what;
        const DocumentKind& kind;
        std::function<HandOver()> take;
        QStringList lines;       // goods/quantity/price
        const char* everyLine;   // what every taken line carries
        QStringList header;
    };
    const Case cases[] = {
        {"a purchase received", StockInKind(), [] { return LinesOfPurchaseForStockIn("CG1", "RK9"); },
         {"S02/2/3", "S01/1/28"}, "ddbh='RK9' and khbh='G01' and slz=13",
         {"RK9", "CG1", today, "G01", "华联批发", "王", "138", "杭州", "HT1", "采购备注", "小李", "总仓", "", "现金"}},
        {"a stock-in sold on", StockOutKind(), [] { return LinesOfStockInForStockOut("RK1", "CK9"); },
         {"S01/4/2", "S02/3/3"}, "xsdh='CK9' and ddbh='RK1' and xslx='批发' and ckmc=''",
         {"CK9", "RK1", today, "", "", "", "", "", "", "首批", "小王", "总仓", "", "现金"}},
        {"a branch request transferred", TransferKind(),
         [] { return LinesOfRequestForTransfer("SQ1", "DB9"); }, {"S01/5/0", "S02/7/0"},
         "djh='DB9' and sqdh='SQ1' and dcckmc is null and drckmc is null and dbje=0 and czy='李伟'",
         {"DB9", "SQ1", "", "", "", "", "", "", "", "", "", "总仓", "东店", ""}},
        {"a sales order bought in at the goods' purchase price", PurchaseKind(),
         [] { return LinesOfSalesOrderForPurchase("DD1", "CG9"); }, {"S01/2/28", "S02/4/3"},
         "cgdh='CG9' and ddbh='DD1' and jhdj=dj and je=sl*dj",
         {"CG9", "DD1", today, "", "", "", "", "", "HT9", "订单备注", "小赵", "总仓", "", "现金"}},
        {"a sales order delivered", StockOutKind(), [] { return LinesOfSalesOrderForStockOut("DD1", "CK8"); },
         {"S01/2/40", "S02/4/5"}, "xsdh='CK8' and ddbh='DD1' and ckmc='东店' and khbh='K01'",
         {"CK8", "DD1", today, "K01", "百姓药房", "赵", "139", "宁波", "HT9", "订单备注", "小赵", "东店", "", "现金"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DocumentKind& k = c.kind;
        sqlExec(QStringLiteral("delete from %1").arg(k.scratch));
        sqlExec(QStringLiteral("insert into %1(%2,spbh) values('OLD','X')").arg(k.scratch, k.key));
        const HandOver h = c.take();
        EXPECT_EQ(headerFields(h.header), c.header);
        // A line that names a counterparty takes the whole goods line but
        // the source's state.
        for (const QString& column : GoodsLineColumns())
            if (k.lineColumns.contains(column) && column != QLatin1String("ddzt")) {
                EXPECT_TRUE(h.lines.front().contains(column)) << column.toStdString();
            }

        // A write refused on the second line keeps the lines typed before.
        sqlExec(QStringLiteral("create trigger refused before insert on %1 when new.spbh='%2' "
                               "begin select raise(abort,'写入失败'); end")
                    .arg(k.scratch, c.lines.last().section('/', 0, 0)));
        EXPECT_ANY_THROW(ReplaceScratchLines(k, h.lines));
        EXPECT_EQ(scratchGoods(k), QStringList{"X"});
        sqlExec("drop trigger refused");

        ReplaceScratchLines(k, h.lines);
        EXPECT_EQ(scratchLines(k), c.lines);
        EXPECT_EQ(sqlCount(k.scratch, QString::fromUtf8(c.everyLine)), int(c.lines.size()));
    }
}

// 转入出库单: each stock-in line becomes one stock-out line under the new
// number, costed at the goods' purchase price of a piece or of a box.
TEST_F(HandOverTest, StockInLinesBecomeStockOutLines)
{
    sqlExec("delete from dd_rkmxb");
    sqlExec("insert into dd_spmcb(spbh,spmc,jhdj,zxjhdj) values('P1','板蓝根',2.5,28),('P2','感冒灵',3,null)");
    struct Case {
        const char* what;
        const char* spbh;
        bool sfzx;
        double cost;
    };
    const std::vector<Case> cases = {
        {"a piece line costs a piece", "P1", false, 2.5},
        {"a whole-box line costs a box", "P1", true, 28},
        {"goods without a box price", "P2", true, 0},
        {"goods no longer kept", "GONE", false, 0},
    };
    for (const Case& c : cases)
        sqlExec("insert into dd_rkmxb(ddbh,khbh,khmc,lxr,spbh,spmc,dw,sl,dj,je,sfzx,ckmc,drq,czy,bzsm,ph,scrq) "
                "values('RK1','G01','华联批发','王经理',:b,'品',"
                "'盒',4,2,8,:z,'东店','2024-03-05','李伟','备注','B7','2024-01-01')",
                {{"b", QString::fromLatin1(c.spbh)}, {"z", c.sfzx}});
    sqlExec("insert into dd_rkmxb(ddbh,spbh,sl) values('RK2','P1',9)");  // another document

    const LineRows lines = LinesOfStockInForStockOut("RK1", "CK9").lines;
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const QVariantMap& l = lines[i];
        EXPECT_EQ(l["spbh"].toString(), cases[i].spbh);
        EXPECT_EQ(l["sfzx"].toBool(), cases[i].sfzx);
        EXPECT_EQ(l["jhdj"].toDouble(), cases[i].cost);
        // The document's party, goods and figures carried over.
        EXPECT_EQ(l["xsdh"].toString(), "CK9");
        EXPECT_EQ(l["ddbh"].toString(), "RK1");
        EXPECT_EQ(l["khbh"].toString(), "G01");
        EXPECT_EQ(l["lxr"].toString(), "王经理");
        // The stock-out's header names the warehouse the goods leave.
        EXPECT_EQ(l["ckmc"].toString(), "");
        EXPECT_EQ(l["czy"].toString(), "李伟");
        EXPECT_EQ(l["bzsm"].toString(), "备注");
        EXPECT_EQ(l["sl"].toDouble(), 4);
        EXPECT_EQ(l["dj"].toDouble(), 2);
        EXPECT_EQ(l["je"].toDouble(), 8);
        EXPECT_EQ(l["drq"].toDate(), QDate(2024, 3, 5));
        // Sold wholesale; dates and batch data are the stock-out's to fill.
        EXPECT_EQ(l["xslx"].toString(), "批发");
        EXPECT_EQ(l["qx"].toInt(), 0);
        EXPECT_TRUE(l["scrq"].isNull());
        EXPECT_TRUE(l["yxrq"].isNull());
        for (const char* empty : {"ph", "pzwh", "qxdw", "skfs"}) {
            EXPECT_FALSE(l[empty].isNull()) << empty;
            EXPECT_EQ(l[empty].toString(), "") << empty;
        }
    }
    // A line without a date keeps none: its stock-out line is stored without
    // one. A document without lines gives none, a stock-in without a header
    // starts the stock-out without note or salesperson.
    sqlExec("update dd_rkmxb set drq=null");
    ReplaceScratchLines(StockOutKind(), {LinesOfStockInForStockOut("RK1", "CK9").lines.front()});
    EXPECT_EQ(sqlCount("dd_ckmxbls", "xsdh='CK9' and drq is null"), 1);
    const HandOver none = LinesOfStockInForStockOut("RK404", "CK9");
    EXPECT_TRUE(none.lines.empty());
    EXPECT_EQ(none.header.bzsm + none.header.ywy, "");
}

// 直接选择申请单 of a request that counts whole boxes: a transfer moves its
// plain quantity, so a whole-box line comes over in pieces (boxes × the
// goods' pieces per box; the boxes themselves where the goods have none on
// file), and the transfer's total counts them.
TEST_F(HandOverTest, ARequestsWholeBoxesComeOverInPieces)
{
    sqlExec("insert into dd_cgmxb(cgdh,spbh,dw,sl,sfzx,sfxz) values"
            "('SQ2','S01','盒',3,1,1),('SQ2','S01','盒',4,0,1),('SQ2','S02','瓶',2,1,1),('SQ2','S01','盒',9,1,0)");
    ReplaceScratchLines(TransferKind(), LinesOfRequestForTransfer("SQ2", "DB9").lines);
    EXPECT_EQ(rows("select spbh,dbsl,dw,sfzx from dd_dbbls order by iid"),
              (QStringList{"S01/30/盒/True", "S01/4/盒/False", "S02/2/瓶/True"}));
    EXPECT_EQ(ScratchTotals(TransferKind()).qty, 36);
}

// 直接选择出库单 of a stock-out return: the ticked lines of the source,
// unless another return names it already.
TEST_F(HandOverTest, ATakenSourceReplacesTheLinesWithItsTickedOnes)
{
    sqlExec("insert into dd_ckhzb(xsdh,khbh,khmc,lxr,lxdh,khdz,htbh,bzsm,ywy,ckmc,skfs) "
            "values('CK1','C01','华联超市','王','138','杭州','HT1','首批','小李','东店','现金')");
    // Ticked lines of CK1, one not ticked, and a ticked line of another document.
    sqlExec("insert into dd_ckmxb(xsdh,khbh,spbh,sl,dj,je,skfs,ckmc,sfxz) values"
            "('CK1','C01','P1',3,2,6,'现金','东店',1),('CK1','C01','P2',1,5,5,'现金','东店',0),"
            "('CK1','C01','P3',2,4,8,'现金','东店',1),('CK2','C01','P1',9,2,18,'现金','总仓',1),"
            "('CK3','C01','P1',1,2,2,'现金','总仓',1)");
    // A stored return CT5 of CK2 exists.
    sqlExec("insert into dd_ckhzbth(xsdh,ddbh) values('CT5','CK2')");
    struct Case {
        const char* what;
        const char* number;
        const char* own;  // the return the window opened
        bool taken;
        QStringList lines;  // spbh/sl of the scratch lines after
    };
    const std::vector<Case> cases = {
        {"a source no return names", "CK1", "", true, {"P1/3", "P3/2"}},
        {"a source another return names", "CK2", "", false, {"X/1"}},
        {"a source the opened return names", "CK2", "CT5", true, {"P1/9"}},
        {"a source without a header", "CK3", "", true, {"P1/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec("delete from dd_ckmxblsth");
        sqlExec("insert into dd_ckmxblsth(xsdh,spbh,sl) values('CT-OLD','X',1)");
        const std::optional<HandOver> h = LinesOfSourceForReturn(StockOutReturnKind(), c.number, c.own, "CT9");
        EXPECT_EQ(h.has_value(), c.taken);
        if (h)
            ReplaceScratchLines(StockOutReturnKind(), h->lines);
        EXPECT_EQ(rows("select spbh,sl from dd_ckmxblsth order by iid"), c.lines);
        if (c.taken) {
            // Each taken line is numbered for the return and names its source.
            EXPECT_EQ(sqlCount("dd_ckmxblsth", "xsdh='CT9' and ddbh=:n and khbh='C01'", {{"n", c.number}}),
                      int(c.lines.size()));
        }
    }
}

// The return starts today from the source's header; the payment method only
// where the return keeps one, nothing from a source without a header.
TEST_F(HandOverTest, TheSourcesHeaderComesBack)
{
    const QString today = DateText::today();
    sqlExec("insert into dd_ckhzb(xsdh,khbh,khmc,lxr,lxdh,khdz,htbh,bzsm,ywy,ckmc,skfs) "
            "values('CK1','C01','华联超市','王','138','杭州','HT1','首批','小李','东店','现金')");
    sqlExec("insert into dd_ckmxb(xsdh,spbh,sl,sfxz) values('CK3','P1',1,1)");
    struct Case {
        const char* what;
        const DocumentKind& returns;
        const char* source;
        QStringList header;
    };
    const Case cases[] = {
        {"a stock-out returned", StockOutReturnKind(), "CK1",
         {"CT9", "CK1", today, "C01", "华联超市", "王", "138", "杭州", "HT1", "首批", "小李", "东店", "", "现金"}},
        {"a return that keeps no payment method", StockInReturnKind(), "RK1",
         {"CT9", "RK1", today, "G01", "华联批发", "王", "", "", "HT1", "首批", "小王", "东店", "", ""}},
        {"a source without a header", StockOutReturnKind(), "CK3",
         {"CT9", "CK3", today, "", "", "", "", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<HandOver> h = LinesOfSourceForReturn(c.returns, c.source, "", "CT9");
        ASSERT_TRUE(h);
        EXPECT_EQ(headerFields(h->header), c.header);
    }
}

// A stored header as the entry windows show it: the kind's own columns, a
// transfer's out-warehouse as its warehouse, only a wholesale stock-out, and
// none for a number without a document.
TEST_F(HandOverTest, AStoredHeaderAsTheWindowsShowIt)
{
    sqlExec("insert into dd_ckhzb(xsdh,ddbh,khbh,khmc,drq,ckmc,skfs,xslx) values"
            "('CK1','DD1','K01','百姓药房','2026-03-05','东店','转账','批发'),('CK2','','K01','百姓药房','2026-03-05','东店','现金','零售')");
    sqlExec("insert into dd_dbhzb(djh,drq,dcckmc,drckmc,sqdh,bzsm) values('DB1','2026-03-06','总仓','东店','SQ1','补货')");
    sqlExec("insert into dd_rkhzbth(ddbh,cgdh,khbh,khmc,ckmc) values('JT1','RK1','G01','华联批发','东店')");
    struct Case {
        const char* what;
        const DocumentKind& kind;
        const char* number;
        QStringList header;  // empty: no header
        const char* djlx = "";
    };
    const Case cases[] = {
        {"a stock-in", StockInKind(), "RK1",
         {"RK1", "", "", "G01", "华联批发", "王", "", "", "HT1", "首批", "小王", "东店", "", "转账"}},
        {"a wholesale stock-out", StockOutKind(), "CK1",
         {"CK1", "DD1", "2026-03-05", "K01", "百姓药房", "", "", "", "", "", "", "东店", "", "转账"}},
        {"a retail stock-out", StockOutKind(), "CK2", {}},
        {"a transfer", TransferKind(), "DB1", {"DB1", "SQ1", "2026-03-06", "", "", "", "", "", "", "补货", "", "总仓", "东店", ""}},
        {"a purchase and its kind", PurchaseKind(), "CG1",
         {"CG1", "", "", "G01", "华联批发", "王", "138", "杭州", "HT1", "采购备注", "小李", "", "", ""}, "采购单"},
        {"a stock-in return", StockInReturnKind(), "JT1",
         {"JT1", "RK1", "", "G01", "华联批发", "", "", "", "", "", "", "东店", "", ""}},
        {"no document", StockInKind(), "RK404", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<DocumentHeader> h = StoredHeader(c.kind, c.number);
        ASSERT_EQ(h.has_value(), !c.header.isEmpty());
        if (!h)
            continue;
        EXPECT_EQ(headerFields(*h), c.header);
        EXPECT_EQ(h->djlx, QString::fromUtf8(c.djlx));
    }
}

namespace {

// Stored documents to make others from, each printed (已打印) before the
// new document is made of it.
class HandOverStateTest : public KindFixture {
protected:
    void SetUp() override
    {
        KindFixture::SetUp();
        Global->str_ckmc = kMain;
        MainWarehouse = kMain;
        Global->s_kc = QStringLiteral("否");  // the stock check is not what is tried here
    }
    // Marks document `number` of kind `k` printed, header and lines.
    void printed(const DocumentKind& k, const QString& number)
    {
        for (const QString& table : {k.header, k.lines})
            sqlExec(QStringLiteral("update %1 set ddzt='已打印' where %2= :no").arg(table, k.key), {{"no", number}});
    }
    // A sales order of two ticked lines, printed.
    void printedSalesOrder(const QString& ddbh)
    {
        sqlExec("insert into dd_hzb(ddbh,khbh,khmc,ckmc,ddzt) values(:no,'K01','百姓药房','总仓','已打印')", {{"no", ddbh}});
        sqlExec("insert into dd_mxb(ddbh,khbh,spbh,spmc,dw,ddsl,dj,ddje,sfzx,ckmc,sfxz,ddzt) values"
                "(:no,'K01','S02','感冒灵','瓶',3,5,15,0,'总仓',1,'已打印'),(:no,'K01','S01','板蓝根','盒',1,40,40,1,'总仓',1,'已打印')",
                {{"no", ddbh}});
    }
    // The states of the stored document: its header's, then each line's.
    QStringList states(const DocumentKind& k, const QString& number)
    {
        return column(QStringLiteral("select ddzt from %1 where %2= :no union all select ddzt from %3 where %2= :no")
                          .arg(k.header, k.key, k.lines),
                      {{"no", number}});
    }
};

} // namespace

// A document made from another starts its own state, whatever the source's:
// each hand-over of a printed source, saved, is 未打印 in its header and in
// every line (a transfer keeps no state).
TEST_F(HandOverStateTest, ADocumentMadeFromAPrintedOneIsNotPrinted)
{
    struct Case {
        const char* what;
        const KindCase& made;
        std::function<HandOver(const QString& number)> take;  // the hand-over under the new number
    };
    const Case cases[] = {
        {"a purchase received (生成入库单)", kStockIn,
         [this](const QString& no) {
             const QString cgdh = saveTwoLines(kPurchase);
             printed(PurchaseKind(), cgdh);
             return LinesOfPurchaseForStockIn(cgdh, no);
         }},
        {"a stock-in sold on (转入出库单)", kStockOut,
         [this](const QString& no) {
             const QString rk = saveTwoLines(kStockIn);
             printed(StockInKind(), rk);
             return LinesOfStockInForStockOut(rk, no);
         }},
        {"a branch request transferred (直接选择申请单)", kTransfer,
         [this](const QString& no) {
             sqlExec("insert into dd_cghzb(cgdh,djlx,khmc,ddzt) values('SQ1','申请单','东店','已打印')");
             sqlExec("insert into dd_cgmxb(cgdh,spbh,spmc,dw,sl,sfzx,sfxz,ddzt) values('SQ1','S02','感冒灵','瓶',2,0,1,'已打印')");
             return LinesOfRequestForTransfer("SQ1", no);
         }},
        {"a sales order bought in", kPurchase,
         [this](const QString& no) {
             printedSalesOrder("DD1");
             return LinesOfSalesOrderForPurchase("DD1", no);
         }},
        {"a sales order delivered", kStockOut,
         [this](const QString& no) {
             printedSalesOrder("DD2");
             return LinesOfSalesOrderForStockOut("DD2", no);
         }},
        {"a stock-in returned (直接选择入库单)", kStockInReturn,
         [this](const QString& no) {
             const QString rk = saveTwoLines(kStockIn);
             printed(StockInKind(), rk);
             sqlExec("update dd_rkmxb set sfxz=1");
             return *LinesOfSourceForReturn(StockInReturnKind(), rk, QString(), no);
         }},
        {"a stock-out returned (直接选择出库单)", kStockOutReturn,
         [this](const QString& no) {
             const QString ck = saveTwoLines(kStockOut);
             printed(StockOutKind(), ck);
             sqlExec("update dd_ckmxb set sfxz=1");
             return *LinesOfSourceForReturn(StockOutReturnKind(), ck, QString(), no);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DocumentKind& k = c.made.docKind();
        const HandOver h = c.take(nextNumber(c.made));
        ASSERT_FALSE(h.lines.empty());
        ReplaceScratchLines(k, h.lines);
        DocumentHeader header = KindFixture::header(c.made, h.header.number);
        header.source = h.header.source;
        const QString number = c.made.save(header, QString()).number;
        EXPECT_EQ(storedHeaders(k, number), 1);
        if (!k.carries("ddzt")) {
            EXPECT_EQ(k.id, DocKind::Transfer);
            continue;
        }
        EXPECT_EQ(states(k, number), QStringList(int(h.lines.size()) + 1, QStringLiteral("未打印")));
    }
}
