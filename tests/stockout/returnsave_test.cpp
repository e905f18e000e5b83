#include "returntest.h"
#include "core/pinyin.h"
#include "platform/db/connection.h"
#include "platform/text/datetext.h"
#include "ledger/ledgererror.h"
#include "stockout/ckkhhzcx.h"
#include "documentcore/stockoutreturnsave.h"
#include "stockout/sphzcx.h"
#include "stockout/xzck.h"
#include "documentcore/stockoutsave.h"
#include "stockout/ywytj.h"

namespace {

class ReturnSave : public ReturnTest {
protected:
    // CK01's two 板蓝根 lines returned as 4 and 2: 6 of the 8 sold.
    void returnSixOfCK01()
    {
        openNew();
        pickSource("CK01", {1});
        setQuantity(0, 4);
        setQuantity(1, 2);
    }

    // A stock-out header out of 总仓 for a customer of the fixture.
    static DocumentHeader saleHeader(const QString& xsdh, const QString& khbh, const QDate& drq, const QString& skfs)
    {
        DocumentHeader h;
        h.number = xsdh;
        h.khbh = khbh;
        h.khmc = customer(khbh).khmc;
        h.ckmc = "总仓";
        h.skfs = skfs;
        h.drq = drq;
        return h;
    }

    // What a summary window shows for its one row after 统计 with `filter`:
    // quantity, amount and profit ("|"-joined); the customer summary keeps
    // its profit in the result without a column for it.
    template <class Window>
    QString summaryRow(Window*& window, const char* menuItem, const QString& filter)
    {
        item(menuItem)->trigger();
        Window* s = window;
        EXPECT_NE(s, nullptr) << menuItem;
        if (!s)
            return {};
        typeText(s->Edit1, filter);
        clickButton(s, "BitBtn1");
        QStringList figures;
        for (const char* field : {"expr1001", "expr1002", "expr1003"}) {
            const QStringList shown = columnText(s->dbgrid3, field);
            if (!shown.isEmpty())
                figures << shown.join(',');
            else if (dbhouse->qtjcx.recordCount() == 1)
                figures << QString::number(dbhouse->qtjcx.field(QLatin1String(field)).asFloat(), 'f', 2);
        }
        return figures.join('|');
    }
};

} // namespace

// A return of part of a sale: the stock rises, each returned quantity is
// booked on the stock-out line it was picked from with its amount, the
// profit given back is recorded, the points fall; the window starts the
// next return.
TEST_F(ReturnSave, SavingAPartialReturn)
{
    returnSixOfCK01();
    const QString no = save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(no, ct(1));

    EXPECT_EQ(rowText("select ddbh,khbh,khmc,pyzjh,sl,je,jf,llje,ckmc,skfs,czy,drq,ddzt,htbh from dd_ckhzbth where xsdh= :x", {{"x", no}}),
              (QVariantMap{{"ddbh", "CK01"}, {"khbh", "C01"}, {"khmc", "华联超市"}, {"pyzjh", PinyinInitials("华联超市")}, {"sl", "6"}, {"je", "60"},
                           {"jf", "6"}, {"llje", "0"}, {"ckmc", "总仓"}, {"skfs", "转账"}, {"czy", OperatorName},
                           {"drq", DateText::today()}, {"ddzt", "未打印"}, {"htbh", "HT-9"}}));
    EXPECT_EQ(column("select ddbh||'/'||spbh||'/'||sl||'/'||je||'/'||xslx||'/'||skfs||'/'||drq from dd_ckmxbth order by iid"),
              (QStringList{"CK01/P1/4.0/40.0//转账/" + DateText::today(), "CK01/P1/2.0/20.0//转账/" + DateText::today()}));
    EXPECT_EQ(kcsl("P1"), 106);
    EXPECT_EQ(kcsl("P2"), 50);
    EXPECT_EQ(points("C01"), 94);
    // 4 of the first line, 2 of the third; profit 6 × (10 − 6).
    EXPECT_EQ(returned(), (QStringList{"4/40", "0/0", "2/20", "6/60/24"}));

    EXPECT_EQ(w->Edit2->text(), ct(2));
    EXPECT_EQ(sqlCount("dd_ckmxblsth"), 0);
    EXPECT_EQ(w->Edit9->text(), "");
}

// Saving a stored return again replaces it: the old stock, points and
// returned figures are taken back first, a goods item left out of the
// return goes back to nothing returned, and a new customer pays the points
// while the old one gets his back.
TEST_F(ReturnSave, SavingAStoredReturnAgainReplacesIt)
{
    returnSixOfCK01();
    save();
    clickButton(w.get(), "BitBtn16");  // 前一张: the stored return
    ASSERT_EQ(w->Edit2->text(), ct(1));
    ASSERT_EQ(scratch(), (QStringList{"P1/4/10", "P1/2/10"}));
    sqlExec("delete from dd_ckmxblsth");
    typeText(w->Edit6, "P2");
    typeText(w->Edit7, "感冒灵");
    typeText(w->Edit12, "1");
    typeText(w->Edit13, "8");
    clickButton(w.get(), "BitBtn1");
    save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(sqlCount("dd_ckhzbth"), 1);
    EXPECT_EQ(column("select spbh||'/'||sl||'/'||ddbh from dd_ckmxbth"), QStringList{"P2/1.0/CK01"});
    EXPECT_EQ(kcsl("P1"), 100);
    EXPECT_EQ(kcsl("P2"), 51);
    EXPECT_EQ(points("C01"), 100);  // 8 earns no point
    EXPECT_EQ(returned(), (QStringList{"0/0", "1/8", "0/0", "1/8/3"}));

    // The same return, now for 联华商行 and 20 pieces' worth.
    clickButton(w.get(), "BitBtn16");
    typeText(w->Edit21, "C02");
    typeText(w->Edit3, "联华商行");
    sqlExec("update dd_ckmxblsth set sl=2, dj=10");
    w->refreshLines();
    sqlExec("update dd_fyb set jf=jf+5 where khbh='C01'");  // points the customer earned meanwhile stay his
    save();
    EXPECT_EQ(points("C01"), 105);
    EXPECT_EQ(points("C02"), 38);
    EXPECT_EQ(rowText("select khbh,jf from dd_ckhzbth"), (QVariantMap{{"khbh", "C02"}, {"jf", "2"}}));
}

// Returning more of a goods item than was sold, a whole-box line of goods
// without pieces per box and a date that is no date are refused before
// anything changes: a stored return, the stock, the points and the
// stock-out document stay as they were, and the lines stay in the window.
TEST_F(ReturnSave, RefusalsChangeNothing)
{
    returnSixOfCK01();
    save();
    clickButton(w.get(), "BitBtn16");
    const QStringList before = returned();

    struct Case {
        const char* what;
        std::function<void()> change;
        QString message;
    } cases[] = {
        {"too much", [this] { setQuantity(0, 7); }, "超过出库单CK01的可退数量8"},
        {"typed too much", [this] { sqlExec("insert into dd_ckmxblsth(xsdh,spbh,spmc,sl,dj,je) values(:x,'P2','感冒灵',3,8,24)", {{"x", ct(1)}}); },
         "感冒灵"},
        {"not sold", [this] { sqlExec("insert into dd_ckmxblsth(xsdh,spbh,spmc,sl,dj,je) values(:x,'P3','维生素P3',1,4,4)", {{"x", ct(1)}}); },
         "维生素P3"},
        {"box without pieces", [this] { sqlExec("insert into dd_ckmxblsth(xsdh,spbh,spmc,sl,dj,je,sfzx) values(:x,'P2','感冒灵',1,8,8,1)", {{"x", ct(1)}}); },
         "感冒灵"},
        {"date", [this] { typeText(w->Edit1, "2024-02-30"); }, "2024-02-30"},
    };
    for (const Case& c : cases) {
        const QStringList lines = scratch();
        const QString date = w->Edit1->text();
        c.change();
        const QStringList changed = scratch();
        msgs.clear();
        save();
        EXPECT_EQ(msgs.shown.size(), 1u) << c.what;
        EXPECT_TRUE(msgs.last().contains(c.message)) << c.what << ": " << msgs.last().toStdString();
        EXPECT_EQ(w->Edit2->text(), ct(1)) << c.what;
        EXPECT_EQ(scratch(), changed) << c.what;
        EXPECT_EQ(column("select spbh||'/'||sl from dd_ckmxbth order by iid"), (QStringList{"P1/4.0", "P1/2.0"})) << c.what;
        EXPECT_EQ(kcsl("P1"), 106) << c.what;
        EXPECT_EQ(kcsl("P2"), 50) << c.what;
        EXPECT_EQ(points("C01"), 94) << c.what;
        EXPECT_EQ(returned(), before) << c.what;
        // Back to the stored lines for the next case.
        sqlExec("delete from dd_ckmxblsth");
        sqlExec("insert into dd_ckmxblsth(ddbh,xsdh,spbh,spmc,sl,dj,je,jhdj,sfzx) "
                "select ddbh,xsdh,spbh,spmc,sl,dj,je,jhdj,sfzx from dd_ckmxbth order by iid");
        typeText(w->Edit1, date);
        w->refreshLines();
        ASSERT_EQ(scratch(), lines);
    }
}

// A whole-box line moves its pieces and gives back the profit of a box
// price over the purchase cost of a box; the header counts the box back in
// pieces; the points ratio below 1 earns nothing.
TEST_F(ReturnSave, WholeBoxesAndASmallPointsRatio)
{
    store({"CK02", "C01", daysAgo(0), {{"P1", 2, 95, 58}}});
    sqlExec("update dd_ckmxb set sfzx=1 where xsdh='CK02'");
    Global->strjf1 = "0.5";
    openNew();
    pickSource("CK02");
    setQuantity(0, 1);
    save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(kcsl("P1"), 110);
    EXPECT_EQ(returned("CK02"), (QStringList{"1/95", "10/95/37"}));
    EXPECT_EQ(points("C01"), 100);
    EXPECT_EQ(rowText("select jf from dd_ckhzbth"), (QVariantMap{{"jf", "0"}}));

    // Two boxes more than sold (20 pieces) are refused.
    clickButton(w.get(), "BitBtn16");
    setQuantity(0, 3);
    msgs.clear();
    save();
    EXPECT_TRUE(msgs.last().contains("30")) << msgs.last().toStdString();
    EXPECT_EQ(kcsl("P1"), 110);
}

// A return typed without a stock-out document touches none; goods without
// a stock row in the warehouse get one. A number that another window has
// stored meanwhile is not replaced: the return takes the next number and
// says so.
TEST_F(ReturnSave, ReturnsWithoutSourceAndNumbersTakenMeanwhile)
{
    openNew();
    typeText(w->Edit21, "C02");
    typeText(w->Edit3, "联华商行");
    typeText(w->Edit6, "P3");
    typeText(w->Edit7, "维生素P3");
    typeText(w->Edit12, "2");
    typeText(w->Edit13, "4");
    clickButton(w.get(), "BitBtn1");
    w->ComboBox1->setCurrentText("东店");
    sqlExec("insert into dd_ckhzbth(xsdh,ddbh,khbh,sl,je,jf) values(:x,'','K10',1,1,0)", {{"x", ct(1)}});
    save();
    EXPECT_EQ(msgs.texts(), QStringList{QString("单号%1已被其他单据使用，本单已保存为%2。").arg(ct(1), ct(2))});
    EXPECT_EQ(rowText("select khbh from dd_ckhzbth where xsdh= :x", {{"x", ct(1)}}), (QVariantMap{{"khbh", "K10"}}));
    EXPECT_EQ(rowText("select ddbh,khbh,ckmc from dd_ckhzbth where xsdh= :x", {{"x", ct(2)}}),
              (QVariantMap{{"ddbh", ""}, {"khbh", "C02"}, {"ckmc", "东店"}}));
    EXPECT_EQ(rowText("select spmc,kcsl from dd_kcb where spbh='P3' and ckmc='东店'"), (QVariantMap{{"spmc", "维生素P3"}, {"kcsl", "2"}}));
    EXPECT_EQ(returned(), (QStringList{"0/0", "0/0", "0/0", "0/0/0"}));
    EXPECT_EQ(points("C02"), 40);
    EXPECT_EQ(w->Edit2->text(), ct(3));
}

// A stock-out document customers returned goods against, saved again: it
// keeps its returned figures and profit, each on the line it was picked
// from, which keeps its number through the save, and it may not hold less
// of a goods item than came back.
TEST_F(ReturnSave, SavingTheStockOutAgainKeepsWhatWasReturned)
{
    returnSixOfCK01();
    save();
    ASSERT_EQ(returned(), (QStringList{"4/40", "0/0", "2/20", "6/60/24"}));

    auto saveCK01 = [this](const QString& change) {
        sqlExec("delete from dd_ckmxbls");
        sqlExec("insert into dd_ckmxbls(xsdh,spbh,spmc,xhgg,dw,sl,dj,jhdj,sfzx,ckmc,hh) "
                "select xsdh,spbh,spmc,xhgg,dw,sl,dj,jhdj,sfzx,ckmc,ifnull(hh,iid) from dd_ckmxb where xsdh='CK01' order by iid");
        if (!change.isEmpty())
            sqlExec(change);
        SaveStockOut(saleHeader("CK01", "C01", QDate::currentDate().addDays(-1), "转账"), "CK01");
    };

    // Stored by hand, as an earlier version did, its lines are known by their row ids.
    const QStringList numbers = column("select iid from dd_ckmxb where xsdh='CK01' order by iid");
    saveCK01({});
    EXPECT_EQ(returned(), (QStringList{"4/40", "0/0", "2/20", "6/60/24"}));
    EXPECT_EQ(column("select hh from dd_ckmxb where xsdh='CK01' order by iid"), numbers);

    // 5 of 板蓝根 left where 6 came back.
    try {
        saveCK01("update dd_ckmxbls set sl=2 where iid=(select min(iid) from dd_ckmxbls)");
        ADD_FAILURE() << "saved";
    } catch (const LedgerError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("板蓝根")) && e.message().contains(QStringLiteral("已退货6")))
            << e.message().toStdString();
    }
    EXPECT_EQ(column("select sl from dd_ckmxb where xsdh='CK01' order by iid"), (QStringList{"5", "2", "3"}));
    EXPECT_EQ(kcsl("P1"), 106);
    EXPECT_EQ(returned(), (QStringList{"4/40", "0/0", "2/20", "6/60/24"}));

    saveCK01("update dd_ckmxbls set sl=4 where iid=(select min(iid) from dd_ckmxbls)");
    EXPECT_EQ(returned(), (QStringList{"4/40", "0/0", "2/20", "6/60/24"}));
    EXPECT_EQ(kcsl("P1"), 107);
}

// Two lines of one goods item sold, 2 boxes of 12 at 40.5 and 7 pieces at
// 3.591, and a box and 3 pieces brought back, each picked from its own
// line: each line of the sale shows what came back of it, in its own unit,
// with its amount; the sale's 修改 may then not cut the piece line below
// the 3 that came back from it, nor take the line out, though the box line
// holds pieces enough.
TEST_F(ReturnSave, EachReturnLineIsBookedOnTheLineItWasPickedFrom)
{
    sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,zxjhdj,xsdj,zxdj,zxs) "
            "values('P9','运动袜','均码','双',2,24,3.591,40.5,12)");
    sqlExec("delete from dd_ckmxbls");
    sqlExec("insert into dd_ckmxbls(xsdh,spbh,spmc,xhgg,dw,sl,dj,jhdj,sfzx,ckmc) "
            "values('CK09','P9','运动袜','均码','箱',2,40.5,24,1,'总仓'),('CK09','P9','运动袜','均码','双',7,3.591,2,0,'总仓')");
    SaveStockOut(saleHeader("CK09", "K10", QDate::currentDate(), "现金"), QString());
    ASSERT_EQ(rows("select sl,je from dd_ckmxb where xsdh='CK09' order by iid"), (QStringList{"2/81", "7/25.14"}));

    openNew();
    pickSource("CK09");
    setQuantity(0, 1);
    setQuantity(1, 3);
    msgs.clear();
    save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(rows("select thsl,thje from dd_ckmxb where xsdh='CK09' order by iid"), (QStringList{"1/40.5", "3/10.77"}));
    EXPECT_EQ(rows("select thsl,thje from dd_ckhzb where xsdh='CK09'"), QStringList{"15/51.27"});

    // 修改 of the sale: the piece line cut to 1, then deleted.
    const QStringList books = rows("select spbh,sl,thsl,thje from dd_ckmxb order by iid") + QStringList{QString::number(kcsl("P9"))};
    for (const bool deleteLine : {false, true}) {
        SCOPED_TRACE(deleteLine ? "the piece line deleted" : "the piece line cut to 1");
        TFormxzck sale;
        Formxzck = &sale;
        sale.openStoredDocument("CK09");
        sale.show();
        ASSERT_EQ(rows("select sl from dd_ckmxbls order by iid"), (QStringList{"2", "7"}));
        sqlExec(deleteLine ? "delete from dd_ckmxbls where sfzx=0" : "update dd_ckmxbls set sl=1 where sfzx=0");
        sale.refreshLines();
        msgs.clear();
        clickButton(&sale, "BitBtn6");
        ASSERT_EQ(msgs.shown.size(), 1u) << msgs.texts().join('\n').toStdString();
        EXPECT_EQ(msgs.last().section('\n', 0, 0),
                  deleteLine ? "出库单CK09原来第2行的商品「运动袜（P9）」已退货3，这一行不能删除，也不能换成别的商品，不能保存！"
                             : "出库单CK09第2行的商品「运动袜（P9）」已退货3，这一行的数量1不能少于已退数量，不能保存！");
        EXPECT_EQ(rows("select spbh,sl,thsl,thje from dd_ckmxb order by iid") + QStringList{QString::number(kcsl("P9"))}, books);
        Formxzck = nullptr;
    }
}

// Whole boxes sold and brought back, as boxes or as pieces: the stock-out
// document counts what came back in its lines' units and takes the profit
// back at the cost the sale reckoned with (a box at the cost of a box), so
// 商品出库汇总, 客户汇总统计 and 业务员销售汇总 show one quantity, amount
// and profit, and a sale that came back whole shows nothing.
TEST_F(ReturnSave, ReturnedBoxesShowAlikeInEverySummary)
{
    // 12 to a box, bought at 8 a piece or 90 a box.
    sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,zxjhdj,xsdj,zxdj,zxs) "
            "values('P9','维生素P9','500g','箱',8,90,12,144,12)");
    struct Case {
        const char* what;
        double sl;  // returned: boxes picked from the sale, or pieces typed
        bool boxes;
        double thsl, thllje;  // on the stock-out header, the quantity in pieces
        QString shown;        // quantity (pieces)|amount|profit in every summary
    } cases[] = {
        {"one box back", 1, true, 12, 54, "12|144.00|54.00"},
        {"both boxes back", 2, true, 24, 108, "0|0.00|0.00"},
        {"a box back as 12 pieces", 12, false, 12, 54, "12|144.00|54.00"},
        {"both boxes back as 24 pieces", 24, false, 24, 108, "0|0.00|0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 2 boxes at 144 sold to 北方药店 by 小李: profit 2 × (144 − 90).
        sqlExec("delete from dd_ckmxbls");
        sqlExec("insert into dd_ckmxbls(xsdh,spbh,spmc,xhgg,dw,sl,dj,jhdj,sfzx,ckmc) "
                "values('CK09','P9','维生素P9','500g','箱',2,144,90,1,'总仓')");
        DocumentHeader sale = saleHeader("CK09", "K10", QDate::currentDate(), "现金");
        sale.ywy = "小李";
        SaveStockOut(sale, QString());
        ASSERT_EQ(sqlValue("select llje from dd_ckhzb where xsdh='CK09'").toDouble(), 108);

        openNew();
        pickSource("CK09");
        if (c.boxes) {
            setQuantity(0, c.sl);
        } else {
            sqlExec("delete from dd_ckmxblsth");
            typeLine("P9", "维生素P9", QString::number(c.sl), "12");
        }
        msgs.clear();
        save();
        EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
        EXPECT_EQ(sqlValue("select thsl from dd_ckhzb where xsdh='CK09'").toDouble(), c.thsl);
        EXPECT_DOUBLE_EQ(sqlValue("select thllje from dd_ckhzb where xsdh='CK09'").toDouble(), c.thllje);
        EXPECT_EQ(summaryRow(Formsphzcx, "s_sphz", "P9"), c.shown);
        EXPECT_EQ(summaryRow(Formckkhhzcx, "s_khhz", "K10"), c.shown);
        EXPECT_EQ(summaryRow(Formywytj, "s_ywyhz", "小李"), c.shown);

        // The next case sells and returns afresh.
        Transaction tx(dbhouse->adoconn);
        DeleteStockOutReturn(sqlValue("select xsdh from dd_ckhzbth where ddbh='CK09'").toString());
        TakeBackStockOut("CK09");
        tx.commit();
    }
}

// A whole-box line of goods whose pieces per box was set to 0 after the
// return stops nothing that leaves those goods alone: the return of other
// goods is changed and deleted, and the box line shows nothing returned.
TEST_F(ReturnSave, ABoxLineItDoesNotTouchDoesNotStopTheReturn)
{
    sqlExec("update dd_spmcb set zxs=6 where spbh='P2'");
    sqlExec("update dd_ckmxb set sfzx=1 where xsdh='CK01' and spbh='P2'");
    returnSixOfCK01();
    save();
    ASSERT_EQ(returned(), (QStringList{"4/40", "0/0", "2/20", "6/60/24"}));
    sqlExec("update dd_spmcb set zxs=0 where spbh='P2'");

    clickButton(w.get(), "BitBtn16");
    setQuantity(1, 1);
    msgs.clear();
    save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(returned(), (QStringList{"4/40", "0/0", "1/10", "5/50/20"}));
    EXPECT_EQ(kcsl("P1"), 105);

    {
        Transaction tx(dbhouse->adoconn);
        DeleteStockOutReturn(ct(1));
        tx.commit();
    }
    EXPECT_EQ(returned(), (QStringList{"0/0", "0/0", "0/0", "0/0/0"}));
    EXPECT_EQ(kcsl("P1"), 100);
    EXPECT_EQ(sqlCount("dd_ckhzbth"), 0);
}
