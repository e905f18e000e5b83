#include "documentcore/lastsaleprice.h"
#include "entrytest.h"
#include "core/pinyin.h"
#include "finance/periodstatement.h"

namespace {

class StockOutSave : public StockOutEntryTest {
protected:
    // A new document for C01 out of 总仓: 3 pieces of P1 at 12.5 typed,
    // 2 boxes of P3 at 28 as a stored document brings them.
    QString saveTwoLines(const std::function<void()>& header = {})
    {
        openNew();
        if (header)
            header();
        customer("C01", QStringLiteral("华联超市"));
        typeLine("P1", QStringLiteral("板蓝根"), "3", "12.5");
        scratchBoxLine("P3", QStringLiteral("维生素"), 2, 28);
        return save();
    }
};

} // namespace

TEST_F(StockOutSave, ANewDocumentLowersStockInPiecesAndAddsThePoints)
{
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl) values('P3','总仓','维生素',30)");
    const QString no = saveTwoLines([this] {
        typeText(w->Edit19, "HT-7");
        w->ComboBox4->setCurrentText(QStringLiteral("小李"));
        w->ComboBox5->setCurrentText(QStringLiteral("转账"));
        typeText(w->Edit20, QStringLiteral("首单"));
    });
    EXPECT_EQ(no, today(1));
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();

    const QVariantMap h = row("select * from dd_ckhzb where xsdh= :d", {{"d", no}});
    EXPECT_EQ(h["khbh"].toString(), "C01");
    EXPECT_EQ(h["khmc"].toString(), QStringLiteral("华联超市"));
    EXPECT_EQ(h["pyzjh"].toString(), PinyinInitials(QStringLiteral("华联超市")));
    EXPECT_EQ(h["sl"].toDouble(), 3 + 2 * 10);  // the boxes in pieces
    EXPECT_EQ(h["je"].toDouble(), 3 * 12.5 + 2 * 28);
    EXPECT_EQ(h["drq"].toString(), DateText::today());
    EXPECT_EQ(h["czy"].toString(), QStringLiteral("系统管理员"));
    EXPECT_EQ(h["ckmc"].toString(), QStringLiteral("总仓"));
    EXPECT_EQ(h["skfs"].toString(), QStringLiteral("转账"));
    EXPECT_EQ(h["xslx"].toString(), QStringLiteral("批发"));
    EXPECT_EQ(h["ddzt"].toString(), QStringLiteral("未打印"));
    EXPECT_EQ(h["htbh"].toString(), "HT-7");
    EXPECT_EQ(h["ywy"].toString(), QStringLiteral("小李"));
    EXPECT_EQ(h["bzsm"].toString(), QStringLiteral("首单"));
    EXPECT_EQ(h["ddbh"].toString(), "");
    // Profit against today's purchase prices: per piece 8, per box 18.
    EXPECT_DOUBLE_EQ(h["llje"].toDouble(), (12.5 - 8) * 3 + (28 - 18) * 2);
    EXPECT_EQ(h["jf"].toDouble(), 9);  // 93.5 earns 9 at 10 per point
    EXPECT_EQ(h["yfkje"].toDouble(), 0);
    EXPECT_EQ(h["wfkje"].toDouble(), 93.5);
    EXPECT_EQ(points("C01"), 29);

    EXPECT_EQ(rows("select spbh,sl,je,ckmc,khbh,skfs,xslx,drq from dd_ckmxb "
                     "where xsdh= :d order by iid",
                     {{"d", no}}),
              QStringList({QStringLiteral("P1/3/37.5/总仓/C01/转账/批发/") + DateText::today(),
                           QStringLiteral("P3/2/56/总仓/C01/转账/批发/") + DateText::today()}));
    EXPECT_EQ(kcsl("P1"), 97);
    EXPECT_EQ(kcsl("P3"), 10);  // 2 boxes of 10
    EXPECT_EQ(kcsl("P1", QStringLiteral("东店")), 5);
    // Last prices are kept only with strdcjg "是".
    EXPECT_EQ(sqlCount("j_ckb"), 0);
    // The window starts the next document.
    EXPECT_EQ(w->Edit2->text(), today(2));
    EXPECT_EQ(sqlCount("dd_ckmxbls"), 0);
    EXPECT_EQ(panel(1), "0");
}

// Selling the whole stock in decimal quantities leaves none: the stock
// list shows 0 and the goods drop out of everything that filters on stock.
TEST_F(StockOutSave, SellingTheWholeStockInDecimalsLeavesNone)
{
    sqlExec("update dd_kcb set kcsl=0.3 where spbh='P2' and ckmc='总仓'");
    openNew();
    customer("C01", QStringLiteral("华联超市"));
    typeLine("P2", QStringLiteral("感冒灵"), "0.1", "30");
    typeLine("P2", QStringLiteral("感冒灵"), "0.2", "30");
    save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(kcsl("P2"), 0);
    EXPECT_EQ(rows("select kcsl from dd_kcb where spbh='P2'"), QStringList{"0"});
    EXPECT_EQ(sqlCount("dd_kcb", "spbh='P2' and (kcsl>0 or kcsl<0)"), 0);
}

TEST_F(StockOutSave, GoodsWithoutAStockRowGetOneBelowZeroAndTheirFirstBatch)
{
    sqlExec("insert into dd_jyphb(spbh,spmc,scrq,ph) values('P2','感冒灵','2024-03-01','X1')");
    openNew();
    customer("K10", QStringLiteral("北方药店"));
    w->ComboBox1->setCurrentText(QStringLiteral("东店"));
    // 东店 holds no P2 for the stock search: the batch comes from the register.
    typeText(w->Edit6, "P2");
    onDialog([](QDialog* d) { clickButton(d, "BitBtn1"); });
    clickButton(w.get(), "BitBtn18");
    ASSERT_EQ(w->eph->text(), "X1");
    typeText(w->Edit15, QStringLiteral("乙厂货"));
    typeLine("P2", QStringLiteral("感冒灵"), "2", "30");
    // Two lines of goods with 6 in stock take 8 when nothing checks the stock.
    typeLine("P2", QStringLiteral("感冒灵"), "5", "30");
    typeLine("P2", QStringLiteral("感冒灵"), "3", "30");
    const QString no = save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    const QVariantMap k = row("select * from dd_kcb where spbh='P2' and ckmc='东店'");
    EXPECT_EQ(k["kcsl"].toDouble(), -10);
    EXPECT_EQ(k["cd"].toString(), QStringLiteral("乙厂货"));  // the first line's note
    EXPECT_EQ(k["ph"].toString(), "X1");
    EXPECT_EQ(k["scrq"].toString(), "2024-03-01");
    EXPECT_FALSE(k["yxrq"].isValid());
    EXPECT_EQ(kcsl("P2"), 6);
    EXPECT_EQ(column("select spbh||'/'||ifnull(scrq,'')||'/'||ph from dd_jyphb"), QStringList({"P2/2024-03-01/X1"}));
    EXPECT_EQ(points("K10"), 0);
    EXPECT_EQ(sqlCount("dd_fyb"), 2);  // no member made for K10
    EXPECT_EQ(sqlValue("select jf from dd_ckhzb where xsdh= :d", {{"d", no}}).toDouble(), 30);
}

TEST_F(StockOutSave, SavingAStoredDocumentAgainReplacesIt)
{
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl) values('P3','总仓','维生素',30)");
    const QString no = saveTwoLines();
    sqlExec("insert into dd_hkb(zddh,qkdh,hkje,bz,khmc) values('CW1',:d,40,'应收款','华联超市')", {{"d", no}});

    // Unchanged: stock and points stay as after the first save; the payment counts.
    openStored(no);
    EXPECT_EQ(w->openedNumber(), no);
    EXPECT_EQ(w->Edit57->text(), "40");
    save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(sqlCount("dd_ckhzb"), 1);
    EXPECT_EQ(sqlCount("dd_ckmxb"), 2);
    EXPECT_EQ(kcsl("P1"), 97);
    EXPECT_EQ(kcsl("P3"), 10);
    EXPECT_EQ(points("C01"), 29);
    const QVariantMap h = row("select * from dd_ckhzb where xsdh= :d", {{"d", no}});
    EXPECT_EQ(h["yfkje"].toDouble(), 40);
    EXPECT_EQ(h["wfkje"].toDouble(), 53.5);
    EXPECT_EQ(sqlCount("dd_hkb"), 1);

    // A line removed and the customer changed: the line's stock comes back,
    // the first customer loses the points, the second gets the new ones.
    openStored(no);
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(1, 0));
    msgs.answer(Msg::Yes);
    clickButton(w.get(), "BitBtn13");
    customer("C02", QStringLiteral("联华商行"));
    save();
    EXPECT_EQ(kcsl("P1"), 97);
    EXPECT_EQ(kcsl("P3"), 30);
    EXPECT_EQ(points("C01"), 20);
    EXPECT_EQ(points("C02"), 3);  // 37.5
    EXPECT_EQ(column("select khbh||'/'||spbh from dd_ckmxb"), QStringList({"C02/P1"}));
    EXPECT_EQ(sqlCount("dd_ckhzb"), 1);

    // Into another warehouse: a line taken out of 总仓 does not follow a
    // box turned behind it (the save refuses it and nothing moves); typed
    // again under 东店 it moves the stock with it.
    openStored(no);
    w->ComboBox1->setCurrentText(QStringLiteral("东店"));
    msgs.clear();
    clickButton(w.get(), "BitBtn6");
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("商品“P1”这一行是在仓库“总仓”下录入的"))) << msgs.last().toStdString();
    EXPECT_EQ(kcsl("P1"), 97);
    msgs.answer(Msg::Yes);
    clickButton(w.get(), "BitBtn13");
    w->ComboBox1->setCurrentText(QStringLiteral("东店"));
    typeLine("P1", QStringLiteral("板蓝根"), "3", "12.5");
    save();
    EXPECT_EQ(kcsl("P1"), 100);
    EXPECT_EQ(kcsl("P1", QStringLiteral("东店")), 2);
}

// A paid sale saved again for another customer takes its receipts along:
// the second customer's statement holds the sale and the money, the first
// customer's neither.
TEST_F(StockOutSave, APaidSaleSavedForAnotherCustomerTakesItsReceiptsAlong)
{
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl) values('P3','总仓','维生素',30)");
    const QString no = saveTwoLines();
    sqlExec("insert into dd_hkb(zddh,qkdh,hkje,bz,khbh,khmc,lxdh,djrq,zy) values"
            "('CW1',:d,40,'应收款','C01','华联超市','111',:t,'货款'),('CW2',:d,53.5,'应收款','C01','华联超市','111',:t,'批量还款')",
            {{"d", no}, {"t", DateText::today()}});
    // A receipt against another document stays with its own customer.
    sqlExec("insert into dd_hkb(zddh,qkdh,hkje,bz,khbh,khmc,djrq) values('CW3','CK-OTHER',7,'应收款','C01','华联超市',:t)",
            {{"t", DateText::today()}});

    openStored(no);
    customer("C02", QStringLiteral("联华商行"));
    w->Edit16->setText("222");
    save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(rows("select zddh,khbh,khmc,lxdh,hkje from dd_hkb order by zddh"),
              (QStringList{"CW1/C02/联华商行/222/40", "CW2/C02/联华商行/222/53.5", "CW3/C01/华联超市//7"}));
    const QVariantMap h = row("select * from dd_ckhzb where xsdh= :d", {{"d", no}});
    EXPECT_EQ(h["khbh"].toString(), "C02");
    EXPECT_EQ(h["wfkje"].toDouble(), 0);

    const struct {
        const char* code;
        const char* name;
        const char* figures;  // sold/received/owing/in credit of the period
    } statements[] = {
        {"C01", "华联超市", "0/7/0/7"},
        {"C02", "联华商行", "93.5/93.5/0/"},
    };
    for (const auto& c : statements) {
        SCOPED_TRACE(c.code);
        BuildPeriodStatement(StatementSide::Customers, QString::fromUtf8(c.code), QString::fromUtf8(c.name),
                             QDate::currentDate().addDays(-30), QDate::currentDate());
        EXPECT_EQ(rows("select bqxsje,bqfkje,bqjyje,ye from x_cwhzb"), QStringList{QString::fromUtf8(c.figures)});
    }
}

TEST_F(StockOutSave, LastPricesOrderQuantitiesAndAPointsRatioBelowOne)
{
    Global->strdcjg = QStringLiteral("是");
    Global->strjf1 = QStringLiteral("0.5");
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl) values('P3','总仓','维生素',30)");
    sqlExec("insert into j_ckb(khbh,spbh,dj,zxdj) values('C01','P1',11,150),('C01','P3',2.5,26)");
    // Order lines: one of the order the document names, one of an order
    // without number, which no line names.
    sqlExec("insert into dd_mxb(ddbh,spbh,ddsl,yjsl) values('DD1','P1',10,0),('','P1',10,0),('DD1','P2',4,0)");
    const QString no = saveTwoLines([this] { w->Edit9->setText("DD1"); });
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(sqlValue("select jf from dd_ckhzb where xsdh= :d", {{"d", no}}).toDouble(), 0);
    EXPECT_EQ(points("C01"), 20);
    EXPECT_EQ(sqlValue("select ddbh from dd_ckhzb where xsdh= :d", {{"d", no}}).toString(), "DD1");
    // A per-piece line keeps its price per piece and clears the box price; a box line the other way.
    EXPECT_EQ(rows("select spbh,khmc,dj,zxdj from j_ckb order by spbh"),
              QStringList({QStringLiteral("P1/华联超市/12.5/0"), QStringLiteral("P3/华联超市/0/28")}));
    EXPECT_EQ(rows("select ddbh,spbh,yjsl from dd_mxb order by iid"), QStringList({"DD1/P1/3", "/P1/0", "DD1/P2/0"}));

    // Without the setting the prices stay.
    Global->strdcjg = QStringLiteral("否");
    openNew();
    customer("C01", QStringLiteral("华联超市"));
    typeLine("P1", QStringLiteral("板蓝根"), "1", "9");
    save();
    EXPECT_EQ(LastSalePrice("C01", "P1", false), 12.5);
}

TEST_F(StockOutSave, TheStockCheckCountsEveryLineOfTheGoodsAndWhatAStoredDocumentTook)
{
    Global->s_kc = QStringLiteral("是");
    openNew();
    customer("C01", QStringLiteral("华联超市"));
    // 6 of P2: 4 and 2 fit, one more piece does not.
    typeLine("P2", QStringLiteral("感冒灵"), "4", "30");
    typeLine("P2", QStringLiteral("感冒灵"), "2", "30");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    typeLine("P2", QStringLiteral("感冒灵"), "1", "30");
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("库存不足不能出库！"))) << msgs.last().toStdString();
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("感冒灵（P2）"))) << msgs.last().toStdString();
    EXPECT_EQ(sqlCount("dd_ckmxbls"), 2);
    // Whole boxes count in pieces: 8 boxes of P1 are 96 of 100, a ninth is not there.
    msgs.clear();
    scratchBoxLine("P1", QStringLiteral("板蓝根"), 8, 140);
    typeLine("P1", QStringLiteral("板蓝根"), "4", "12.5");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    typeLine("P1", QStringLiteral("板蓝根"), "1", "12.5");
    EXPECT_EQ(msgs.shown.size(), 1u);
    // Goods without a stock row in the warehouse have nothing to give.
    msgs.clear();
    typeLine("P3", QStringLiteral("维生素"), "1", "3");
    EXPECT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(sqlCount("dd_ckmxbls"), 4);

    // The refused line is still in the line editors: the save asks about
    // it first, and 否 leaves it out.
    msgs.clear();
    msgs.answer(Msg::No);
    const QString no = save();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("还没有添加到明细中"))) << msgs.last().toStdString();
    EXPECT_EQ(kcsl("P1"), 0);
    EXPECT_EQ(kcsl("P2"), 0);

    // Opened again, what it took counts as there: the same lines save, and
    // a line may grow by what came in meanwhile.
    sqlExec("update dd_kcb set kcsl=1 where spbh='P2'");
    openStored(no);
    msgs.clear();
    typeLine("P2", QStringLiteral("感冒灵"), "1", "30");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(kcsl("P2"), 0);
    EXPECT_EQ(sqlValue("select sum(sl) from dd_ckmxb where spbh='P2'").toDouble(), 7);

    // A stock taken meanwhile refuses the save itself; nothing is written.
    openStored(no);
    typeLine("P2", QStringLiteral("感冒灵"), "0", "30");
    sqlExec("update dd_kcb set kcsl=-1 where spbh='P2'");
    msgs.clear();
    save();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("库存不足不能出库！"))) << msgs.last().toStdString();
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("单据没有保存"))) << msgs.last().toStdString();
    EXPECT_EQ(kcsl("P2"), -1);
    EXPECT_EQ(sqlValue("select sum(sl) from dd_ckmxb where spbh='P2'").toDouble(), 7);
    EXPECT_EQ(w->Edit2->text(), no);
}

TEST_F(StockOutSave, AFailurePartWayLeavesEverythingAsItWas)
{
    const QString no = saveTwoLines();
    const QString stockRows = "select spbh||'/'||ckmc||'/'||kcsl from dd_kcb order by spbh,ckmc";
    const QString scratchRows = "select spbh||'/'||sl||'/'||je||'/'||ifnull(khbh,'') from dd_ckmxbls order by iid";
    const QStringList stock = column(stockRows);

    // Goods without pieces per box cannot go out in whole boxes: refused
    // before anything is written.
    openStored(no);
    scratchBoxLine("P2", QStringLiteral("感冒灵"), 1, 300);
    msgs.clear();
    save();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("感冒灵（P2）」没有设置每箱数量"))) << msgs.last().toStdString();
    EXPECT_EQ(column(stockRows), stock);

    // The stored box line keeps no pieces per box (saved before lines kept
    // them) and its goods lost theirs: the save fails while it gives the
    // stored lines back, after the first one went back.
    sqlExec("update dd_spmcb set zxs=0 where spbh='P3'");
    sqlExec("update dd_ckmxb set zxs=0 where spbh='P3'");
    openStored(no);
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(1, 0));
    clickButton(w.get(), "BitBtn13");
    customer("C02", QStringLiteral("联华商行"));
    typeLine("P1", QStringLiteral("板蓝根"), "4", "12");
    const QStringList before = column(scratchRows);
    ASSERT_EQ(before.size(), 2);
    msgs.clear();
    save();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("维生素（P3）」没有设置每箱数量"))) << msgs.last().toStdString();
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("单据没有保存"))) << msgs.last().toStdString();
    EXPECT_EQ(column(stockRows), stock);
    EXPECT_EQ(column("select khbh||'/'||spbh from dd_ckmxb order by iid"), QStringList({"C01/P1", "C01/P3"}));
    EXPECT_EQ(sqlCount("dd_ckhzb"), 1);
    EXPECT_EQ(points("C01"), 29);
    EXPECT_EQ(points("C02"), 0);
    EXPECT_EQ(column(scratchRows), before);
    EXPECT_EQ(w->Edit2->text(), no);

    // A points ratio that is no number stops the save as well.
    sqlExec("update dd_spmcb set zxs=10 where spbh='P3'");
    Global->strjf1 = QStringLiteral("十");
    msgs.clear();
    save();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("积分比例"))) << msgs.last().toStdString();
    EXPECT_EQ(column("select khbh||'/'||spbh from dd_ckmxb order by iid"), QStringList({"C01/P1", "C01/P3"}));

    // Put right, the same save goes through.
    Global->strjf1 = QStringLiteral("10");
    msgs.clear();
    save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(rows("select khbh,spbh,sl from dd_ckmxb order by iid"), QStringList({"C02/P1/3", "C02/P1/4"}));
    EXPECT_EQ(kcsl("P1"), 93);
    EXPECT_EQ(points("C01"), 20);
    EXPECT_EQ(points("C02"), 8);  // 37.5 + 48
}

TEST_F(StockOutSave, ANewDocumentNeverReplacesOneStoredMeanwhileAndHeaderChecksComeFirst)
{
    openNew();
    const QString drawn = w->Edit2->text();
    store({drawn, "C02", DateText::today(), {{"P2", 1, 30}}});
    customer("C01", QStringLiteral("华联超市"));
    typeLine("P1", QStringLiteral("板蓝根"), "2", "12.5");

    const HeaderCase cases[] = {
        {"", "C01", "华联超市", "总仓", "日期不能为空！"},
        {"2024-05-01", "", "华联超市", "总仓", "客户编号不能为空！"},
        {"2024-05-01", "C01", "", "总仓", "客户名称不能为空！"},
        {"2024-05-01", "C01", "华联超市", "", "仓库名称不能为空！"},
        {"2024-13-01", "C01", "华联超市", "总仓", "日期“2024-13-01”不是有效的日期\n单据没有保存，库存和明细都没有改变。"},
    };
    for (const HeaderCase& c : cases) {
        msgs.clear();
        typeHeader(c);
        save();
        EXPECT_EQ(msgs.texts(), QStringList({QString::fromUtf8(c.message)})) << c.message;
        EXPECT_EQ(sqlCount("dd_ckhzb"), 1) << c.message;
        EXPECT_EQ(kcsl("P1"), 100) << c.message;
    }

    msgs.clear();
    typeText(w->Edit1, DateText::today());
    save();
    const QString used = today(2);
    EXPECT_EQ(msgs.texts(), QStringList({QStringLiteral("单号%1已被其他单据使用，本单已保存为%2。").arg(drawn, used)}));
    EXPECT_EQ(column("select khbh||'/'||spbh from dd_ckmxb where xsdh= :d", {{"d", drawn}}), QStringList({"C02/P2"}));
    EXPECT_EQ(column("select khbh||'/'||spbh from dd_ckmxb where xsdh= :d", {{"d", used}}), QStringList({"C01/P1"}));
    EXPECT_EQ(kcsl("P1"), 98);
}

// A failure while registering the batches keeps the document (the register
// only feeds the batch pickers), and the window says what was not done.
TEST_F(StockOutSave, ABatchRegisterThatRefusesKeepsTheDocumentAndTheWindowSaysSo)
{
    sqlExec("create trigger refuse_batch before insert on dd_jyphb begin select raise(abort,'磁盘已满'); end");
    openNew();
    customer("C01", QStringLiteral("华联超市"));
    typeLine("P2", QStringLiteral("感冒灵"), "2", "30");
    const QString no = save();
    ASSERT_EQ(msgs.shown.size(), 1u) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(msgs.last(), QStringLiteral("单据%1已保存，但其中商品的批号没有登记，选择批号时不会列出这些批号。").arg(no));
    EXPECT_EQ(sqlCount("dd_ckmxb", "xsdh= :d", {{"d", no}}), 1);
    EXPECT_EQ(sqlCount("dd_jyphb"), 0);
    EXPECT_EQ(w->Edit2->text(), today(2));  // the window starts the next document
}
