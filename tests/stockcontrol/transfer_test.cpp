// The transfer entry window, its save and delete with the stock they move,
// the request it fulfils, its print, its list and its line query.
#include "stockcontrol/transfertest.h"
#include "core/docnumbers.h"
#include "masterdata/dcfdxx.h"
#include "platform/report/report.h"
#include "platform/report/reportpreview.h"
#include "stockcontrol/dbgl.h"
#include "stockcontrol/dbmxcx.h"
#include "stockcontrol/dbxg.h"
#include "stockcontrol/dccgxx.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <functional>
#include <memory>

namespace {

class TransferEntry : public TransferWindowTest {
protected:
    void SetUp() override
    {
        TransferWindowTest::SetUp();
        stockRow("A01", "总仓", 10, {{"ph", "P-7"}});
        stockRow("B01", "总仓", 5);
    }
    // A request of a branch with its lines (goods, quantity).
    void request(const char* cgdh, const char* branch, std::initializer_list<std::pair<const char*, double>> lines,
                 const char* djlx = "申请单")
    {
        sqlExec("insert into dd_cghzb(cgdh,djlx,khbh,khmc,drq,sl,je,ddzt,pyzjh) values(:c,:k,:b,:b,:d,0,0,'未打印','')",
                {{"c", QString::fromUtf8(cgdh)}, {"k", QString::fromUtf8(djlx)}, {"b", QString::fromUtf8(branch)}, {"d", today()}});
        for (const auto& [spbh, sl] : lines)
            sqlExec("insert into dd_cgmxb(cgdh,khmc,spbh,spmc,xhgg,dw,sl,drq,bzsm,ddzt,sfzx) "
                    "select :c,:b,spbh,spmc,xhgg,dw,:sl,:d,'申请备注','未打印',0 from dd_spmcb where spbh= :s",
                    {{"c", QString::fromUtf8(cgdh)}, {"b", QString::fromUtf8(branch)}, {"sl", sl}, {"d", today()}, {"s", QString::fromUtf8(spbh)}});
    }
    QString requestState(const char* cgdh)
    {
        return sqlValue("select ddzt from dd_cghzb where cgdh= :c", {{"c", QString::fromUtf8(cgdh)}}).toString() + "/"
               + sqlValue("select group_concat(distinct ddzt) from dd_cgmxb where cgdh= :c", {{"c", QString::fromUtf8(cgdh)}}).toString();
    }
    // A transfer of A01 × 4 and B01 × 2 from 总仓 to 东店, saved.
    QString saveTwoLines()
    {
        openNew();
        chooseWarehouses("总仓", "东店");
        typeTransferLine("A01", "圆珠笔", "4");
        typeTransferLine("B01", "笔记本", "2");
        return save();
    }
};

} // namespace

TEST_F(TransferEntry, ANewTransferStartsFromTheMainWarehouseWithoutPrices)
{
    openNew();
    EXPECT_EQ(w->windowTitle(), "调拨单管理");
    EXPECT_EQ(w->Edit1->text(), today());
    EXPECT_EQ(w->Edit2->text(), numberOfToday("DB", 1));
    EXPECT_EQ(w->ComboBox1->currentText(), "总仓");
    EXPECT_EQ(w->ComboBox2->currentIndex(), -1);
    EXPECT_EQ(w->ComboBox2->count(), 3);
    EXPECT_FALSE(w->Edit13->isVisible());
    EXPECT_FALSE(w->Edit14->isVisible());
    EXPECT_FALSE(w->Edit3->isVisible());
    EXPECT_FALSE(w->BitBtn14->isVisible());
    EXPECT_TRUE(w->BitBtn12->isVisible());
    EXPECT_EQ(panel(0), "总数量");
    EXPECT_EQ(panel(1), "0");
    EXPECT_FALSE(w->sb1->findChild<QLabel*>("sb1_panel2")->isVisible());
}

TEST_F(TransferEntry, SavingMovesEachLineOutOfOneWarehouseIntoTheOther)
{
    const QString no = saveTwoLines();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(stock("A01", "总仓"), 6);
    EXPECT_EQ(stock("A01", "东店"), 4);
    EXPECT_EQ(stock("B01", "总仓"), 3);
    EXPECT_EQ(stock("B01", "东店"), 2);
    // The in-warehouse's new row copies the line as typed.
    EXPECT_EQ(rowText("select spmc,xhgg,sppyzjh,ph,dj,kcje from dd_kcb where spbh='A01' and ckmc='东店'"),
              (QVariantMap{{"spmc", "圆珠笔"}, {"xhgg", ""}, {"sppyzjh", "yzb"}, {"ph", ""}, {"dj", "0"}, {"kcje", "0"}}));
    EXPECT_EQ(rowText("select djh,drq,dcckmc,drckmc,dbsl,czy,sqdh,bzsm from dd_dbhzb"),
              (QVariantMap{{"djh", no}, {"drq", today()}, {"dcckmc", "总仓"}, {"drckmc", "东店"}, {"dbsl", "6"}, {"czy", OperatorName}, {"sqdh", ""}, {"bzsm", ""}}));
    EXPECT_EQ(column("select spbh||'/'||dbsl||'/'||dbdj||'/'||dbje||'/'||dcckmc||'/'||drckmc from dd_dbmxb order by iid"),
              (QStringList{"A01/4.0/0.0/0.0/总仓/东店", "B01/2.0/0.0/0.0/总仓/东店"}));
    // The window starts the next transfer.
    EXPECT_EQ(w->Edit2->text(), numberOfToday("DB", 2));
    EXPECT_EQ(sqlCount("dd_dbbls"), 0);
}

// The stock picker lists the stock of the out-warehouse, and its own search
// stays there; with no out-warehouse chosen every warehouse's rows show and
// the row picked names it. The line leaves the warehouse the picker showed.
TEST_F(TransferEntry, TheStockPickerListsTheWarehouseTheLineLeaves)
{
    struct Case {
        const char* what;
        const char* out;  // the out-warehouse chosen before the search; "": none
        const char* picked;
        QStringList listed, searched;
        double main, shop, west;  // A01 in 总仓, 东店 and 西店 after the save
    };
    const Case cases[] = {
        {"the out-warehouse", "东店", "东店", {"东店"}, {"东店"}, 10, 2, 2},
        {"none chosen: the row names it", "", "总仓", {"东店", "总仓"}, {"东店", "总仓", "总仓"}, 8, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec("delete from dd_kcb where spbh='A01' and ckmc<>'总仓'");
        sqlExec("update dd_kcb set kcsl=10 where spbh='A01'");
        stockRow("A01", "东店", 4);
        openNew();
        chooseWarehouses(c.out, "西店");
        expectSeen(pickStock(w->Edit6, "A01", c.picked), c.out, c.listed, c.searched);
        EXPECT_EQ(w->ComboBox1->currentText(), QString::fromUtf8(c.picked));
        typeText(w->Edit12, "2");
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        const QString no = save();
        EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(',').toStdString();
        EXPECT_EQ(sqlValue("select dcckmc||'/'||drckmc from dd_dbhzb where djh= :x", {{"x", no}}).toString(),
                  QString::fromUtf8(c.picked) + "/西店");
        EXPECT_EQ(stock("A01", "总仓"), c.main);
        EXPECT_EQ(stock("A01", "东店"), c.shop);
        EXPECT_EQ(stock("A01", "西店"), c.west);
        closeWindow();
    }
}

TEST_F(TransferEntry, AWarehouseThatNeverHeldTheGoodsGoesNegativeRatherThanLosingTheMovement)
{
    openNew();
    chooseWarehouses("西店", "东店");
    typeTransferLine("A01", "圆珠笔", "3");
    save();
    EXPECT_TRUE(hasRow("A01", "西店"));
    EXPECT_EQ(stock("A01", "西店"), -3);
    EXPECT_EQ(stock("A01", "东店"), 3);
    EXPECT_EQ(stock("A01", "总仓"), 10);
}

TEST_F(TransferEntry, AWholeBoxOrNegativeLineMovesItsQuantityAsTyped)
{
    sqlExec("update dd_spmcb set zxs=12 where spbh='A01'");
    openNew();
    chooseWarehouses("总仓", "东店");
    typeTransferLine("A01", "圆珠笔", "2");
    typeTransferLine("B01", "笔记本", "-1");
    sqlExec("update dd_dbbls set sfzx=1 where spbh='A01'");
    save();
    EXPECT_EQ(stock("A01", "总仓"), 8);
    EXPECT_EQ(stock("A01", "东店"), 2);
    EXPECT_EQ(stock("B01", "总仓"), 6);
    EXPECT_EQ(stock("B01", "东店"), -1);
    EXPECT_EQ(sqlValue("select sfzx from dd_dbmxb where spbh='A01'").toInt(), 1);
}

// A typed line takes the goods' purchase price and its amount in cents,
// quantity × price with a half cent to the even neighbour by the decimal
// value of the product.
TEST_F(TransferEntry, ATypedLineKeepsItsAmountInCents)
{
    struct Case {
        const char* qty;
        double price, amount;
    };
    const Case cases[] = {
        {"7.5", 2.57, 19.28},   // 19.275, its double below the half
        {"7.5", 4.35, 32.62},   // 32.625
        {"10.5", 1.37, 14.38},  // 14.385, its double above the half
        {"3", 2.5, 7.5},
    };
    openNew();
    chooseWarehouses("总仓", "东店");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.qty << " × " << c.price);
        sqlExec("update dd_spmcb set jhdj= :p where spbh='A01'", {{"p", c.price}});
        sqlExec("delete from dd_dbbls");
        typeTransferLine("A01", "圆珠笔", c.qty);
        EXPECT_EQ(rowText("select dbdj,dbje from dd_dbbls"),
                  (QVariantMap{{"dbdj", QString::number(c.price)}, {"dbje", QString::number(c.amount)}}));
    }
}

// With the stock check on (不允许负库存) the out-warehouse may not give
// more than it holds: the save is refused with the goods, warehouse and
// quantities named and nothing written. A whole-box line moves its
// quantity as typed, so it is checked as typed, not in pieces.
TEST_F(TransferEntry, WithTheStockCheckOnAShortageRefusesTheSave)
{
    Global->s_kc = QStringLiteral("是");
    sqlExec("update dd_spmcb set zxs=12 where spbh='A01'");
    struct Case {
        const char* what;
        const char* qty;
        bool wholeBoxes;
        const char* refusal;  // empty: saved
        double left;          // A01 in 总仓 after
    };
    const Case cases[] = {
        {"more than the 10 held", "11", false, "库存不足不能出库！\n商品“圆珠笔（A01）”在总仓的库存为10，本单共需11。\n单据没有保存，库存和明细都没有改变。", 10},
        {"two whole boxes, checked as typed", "2", true, "", 8},
        {"the rest exactly", "8", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openNew();
        chooseWarehouses("总仓", "东店");
        typeTransferLine("A01", "圆珠笔", c.qty);
        if (c.wholeBoxes)
            sqlExec("update dd_dbbls set sfzx=1");
        msgs.clear();
        const int stored = sqlCount("dd_dbhzb");
        save();
        if (*c.refusal) {
            ASSERT_EQ(msgs.shown.size(), 1u);
            EXPECT_EQ(msgs.last(), QString::fromUtf8(c.refusal));
            EXPECT_EQ(sqlCount("dd_dbhzb"), stored);
            EXPECT_EQ(sqlCount("dd_dbbls"), 1);  // the line stays to be mended
        } else {
            EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
            EXPECT_EQ(sqlCount("dd_dbhzb"), stored + 1);
        }
        EXPECT_EQ(stock("A01", "总仓"), c.left);
    }
}

TEST_F(TransferEntry, ASaveIsRefusedBeforeAnythingIsWritten)
{
    const QString stored = saveTwoLines();
    struct Case {
        const char* date;
        const char* out;
        const char* in;
        const char* message;
    };
    const Case cases[] = {
        {"", "总仓", "东店", "日期不能为空！"},
        {"2024-02-30", "总仓", "东店", ""},  // no date: the conversion error
        {"", "", "东店", "日期不能为空！"},
        {"TODAY", "", "东店", "调出仓库名称不能为空！"},
        {"TODAY", "总仓", "", "调入仓库名称不能为空！"},
        {"TODAY", "东店", "东店", "调入仓库和调出仓库名称不能相同！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + "/" + c.out + "/" + c.in);
        // The stored transfer is opened again and changed.
        closeWindow();
        w = std::make_unique<TFormxzdb>();
        w->openStoredDocument(stored);
        showWindow();
        typeTransferLine("C01", "橡皮", "1");
        typeText(w->Edit1, QString::fromUtf8(c.date) == "TODAY" ? today() : QString::fromUtf8(c.date));
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QString::fromUtf8(c.out)));
        w->ComboBox2->setCurrentIndex(w->ComboBox2->findText(QString::fromUtf8(c.in)));
        msgs.clear();
        save();
        ASSERT_EQ(msgs.shown.size(), 1u);
        if (*c.message)
            EXPECT_EQ(msgs.last(), QString::fromUtf8(c.message));
        else
            EXPECT_TRUE(msgs.last().contains("2024-02-30")) << msgs.last().toStdString();
        // The stored transfer and its stock are as they were.
        EXPECT_EQ(sqlCount("dd_dbmxb", "djh= :d", {{"d", stored}}), 2);
        EXPECT_EQ(sqlCount("dd_dbhzb"), 1);
        EXPECT_EQ(stock("A01", "总仓"), 6);
        EXPECT_EQ(stock("A01", "东店"), 4);
        EXPECT_FALSE(hasRow("C01", "东店"));
    }
    // Without lines a save says and writes nothing.
    openNew();
    msgs.clear();
    save();
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(sqlCount("dd_dbhzb"), 1);
}

TEST_F(TransferEntry, SavingAStoredTransferAgainReplacesItsMoves)
{
    const QString no = saveTwoLines();
    // Unchanged: the stock stays.
    w = std::make_unique<TFormxzdb>();
    w->openStoredDocument(no);
    showWindow();
    EXPECT_EQ(w->ComboBox1->currentText(), "总仓");
    EXPECT_EQ(w->ComboBox2->currentText(), "东店");
    EXPECT_EQ(panel(1), "6");
    save();
    EXPECT_EQ(stock("A01", "总仓"), 6);
    EXPECT_EQ(stock("A01", "东店"), 4);
    EXPECT_EQ(sqlCount("dd_dbmxb"), 2);
    // Other warehouses: lines entered between 总仓 and 东店 do not follow
    // boxes turned behind them (the save refuses them, nothing moves);
    // typed again, the old moves go back and the new ones are made.
    w = std::make_unique<TFormxzdb>();
    w->openStoredDocument(no);
    showWindow();
    chooseWarehouses("东店", "西店");
    msgs.clear();
    clickButton(w.get(), QStringLiteral("BitBtn6"));
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("商品“A01”这一行是在调出仓库“总仓”下录入的"))) << msgs.last().toStdString();
    EXPECT_EQ(stock("A01", "总仓"), 6);
    for (int i = 0; i < 2; ++i) {
        msgs.answer(Msg::Yes);
        clickButton(w.get(), QStringLiteral("BitBtn13"));
    }
    typeTransferLine("A01", "圆珠笔", "4");
    typeTransferLine("B01", "笔记本", "2");
    save();
    EXPECT_EQ(stock("A01", "总仓"), 10);
    EXPECT_EQ(stock("A01", "东店"), -4);
    EXPECT_EQ(stock("A01", "西店"), 4);
    EXPECT_EQ(stock("B01", "总仓"), 5);
    EXPECT_EQ(sqlCount("dd_dbhzb"), 1);
    EXPECT_EQ(sqlValue("select dcckmc||'>'||drckmc from dd_dbhzb").toString(), "东店>西店");
}

TEST_F(TransferEntry, TheRequestTakenIsMarkedAndNoOther)
{
    request("SQ1", "东店", {{"A01", 3}, {"B01", 1}});
    request("SQ2", "西店", {{"A01", 2}});
    request("", "西店", {{"B01", 5}});  // an old request without number
    request("CG1", "东店", {{"A01", 9}}, "采购单");
    openNew();
    // The picker offers requests only, of any date, and ticks the lines of the first.
    onDialog([this](QDialog* d) {
        auto* picker = qobject_cast<TFormdccgxx*>(d);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(d->windowTitle(), "采购记录查询");
        EXPECT_EQ(column("select cgdh from dd_cghzb where djlx='申请单' order by cgdh"), (QStringList{"", "SQ1", "SQ2"}));
        EXPECT_EQ(dbhouse->qddhzcx.recordCount(), 3);
        EXPECT_EQ(picker->Edit2->text(), daysAgo(15));  // for the next 查询
        clickGridRow(picker->dbgrid3, "cgdh", "SQ1");
        EXPECT_EQ(dbhouse->qddmxcx.recordCount(), 2);
        EXPECT_TRUE(picker->cb1->isChecked());
        clickButton(d, "BitBtn4");
    });
    w->BitBtn14->click();
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_EQ(w->Edit3->text(), "SQ1");
    EXPECT_EQ(w->ComboBox1->currentText(), "总仓");
    EXPECT_EQ(w->ComboBox2->currentText(), "东店");
    EXPECT_EQ(column("select spbh||'/'||dbsl||'/'||sccj||'/'||sqdh from dd_dbbls order by iid"),
              (QStringList{"A01/3.0/申请备注/SQ1", "B01/1.0/申请备注/SQ1"}));
    const QString no = save();
    EXPECT_EQ(requestState("SQ1"), "已调拨/已调拨");
    EXPECT_EQ(requestState("SQ2"), "未打印/未打印");
    EXPECT_EQ(requestState(""), "未打印/未打印");
    EXPECT_EQ(requestState("CG1"), "未打印/未打印");
    EXPECT_EQ(sqlValue("select sqdh from dd_dbhzb where djh= :d", {{"d", no}}).toString(), "SQ1");
    EXPECT_EQ(stock("A01", "东店"), 3);

    // A transfer without a request marks nothing, not even a request without number.
    openNew();
    chooseWarehouses("总仓", "西店");
    typeTransferLine("A01", "圆珠笔", "1");
    save();
    EXPECT_EQ(requestState(""), "未打印/未打印");
    EXPECT_EQ(requestState("SQ2"), "未打印/未打印");
}

TEST_F(TransferEntry, ClearingEveryTickTakesNoLineAndCancelChangesNothing)
{
    request("SQ1", "东店", {{"A01", 3}});
    openNew();
    chooseWarehouses("总仓", "西店");
    typeTransferLine("B01", "笔记本", "1");
    const QString shown = w->Edit2->text();
    onDialog([](QDialog* d) { clickButton(d, "BitBtn5"); });
    w->BitBtn14->click();
    EXPECT_EQ(w->Edit2->text(), shown);
    EXPECT_EQ(sqlCount("dd_dbbls"), 1);
    onDialog([](QDialog* d) {
        auto* all = child<QCheckBox>(d, "cb1");
        all->click();
        EXPECT_FALSE(all->isChecked());
        clickButton(d, "BitBtn4");
    });
    w->BitBtn14->click();
    EXPECT_EQ(w->Edit3->text(), "SQ1");
    EXPECT_EQ(sqlCount("dd_dbbls"), 0);
    EXPECT_EQ(sqlValue("select count(*) from dd_cgmxb where sfxz<>0").toInt(), 0);  // the ticks stay as left
}

// The request picker's ">>>" looks up the branches a request is made out
// to, not the customers: a branch found by the start of its code or name
// gives its code, and 查询 then lists that branch's requests.
TEST_F(TransferEntry, TheRequestPickerLooksUpBranches)
{
    sqlExec("insert into dd_khmcb(khbh,khmc,pyzjh) values('K9','东方客户','dfkh')");
    request("SQ1", "东店", {{"A01", 3}});
    request("SQ2", "西店", {{"B01", 1}});
    // As the request window makes them out: the branch's code and name.
    sqlExec("update dd_cghzb set khbh=(select ckbh from dd_ckmcb where ckmc=dd_cghzb.khmc)");
    openNew();
    onDialog([this](QDialog* d) {
        auto* picker = qobject_cast<TFormdccgxx*>(d);
        ASSERT_NE(picker, nullptr);
        struct Case {
            const char* typed;
            const char* chosen;  // in the branch picker; none: one branch found, taken at once
            const char* code;
            QStringList listed;
        };
        const Case cases[] = {
            {"东", nullptr, "2", {"SQ1"}},
            {"3", nullptr, "3", {"SQ2"}},
            {"", "西店", "3", {"SQ2"}},
            {"东店", nullptr, "2", {"SQ1"}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            typeText(picker->Edit4, QString::fromUtf8(c.typed));
            if (c.chosen)
                onDialog([&c](QDialog* b) {
                    ASSERT_NE(qobject_cast<TFormdcfdxx*>(b), nullptr);
                    EXPECT_EQ(column("select ckmc from dd_ckmcb order by ckbh"), QStringList({"总仓", "东店", "西店"}));
                    EXPECT_EQ(dbhouse->qdcfd.recordCount(), 3);
                    clickGridRow(child<DbGrid>(b, "DBGrid1"), "ckmc", QString::fromUtf8(c.chosen));
                    clickButton(b, "BitBtn1");
                });
            clickButton(picker, "BitBtn6");
            EXPECT_EQ(picker->Edit4->text(), QString::fromUtf8(c.code));
            clickButton(picker, "BitBtn1");
            QStringList listed;
            for (int r = 0; r < dbhouse->qddhzcx.recordCount(); ++r)
                listed << dbhouse->qddhzcx.text(r, dbhouse->qddhzcx.fieldIndex("cgdh"));
            EXPECT_EQ(listed, c.listed);
        }
        clickButton(d, "BitBtn5");
    });
    w->BitBtn14->click();
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(",").toStdString();
}

// A request without lines is still taken: the transfer names it under a
// new number, with the main warehouse out and the requesting branch in,
// and no line.
TEST_F(TransferEntry, ARequestWithoutLinesIsTakenWithItsBranch)
{
    request("SQ3", "西店", {});
    openNew();
    chooseWarehouses("东店", "总仓");
    typeTransferLine("B01", "笔记本", "1");
    onDialog([](QDialog* d) {
        clickGridRow(child<DbGrid>(d, "dbgrid3"), "cgdh", "SQ3");
        EXPECT_EQ(dbhouse->qddmxcx.recordCount(), 0);
        clickButton(d, "BitBtn4");
    });
    w->BitBtn14->click();
    EXPECT_EQ(w->Edit3->text(), "SQ3");
    EXPECT_EQ(w->Edit2->text(), NewTransferNo());
    EXPECT_EQ(w->ComboBox1->currentText(), "总仓");
    EXPECT_EQ(w->ComboBox2->currentText(), "西店");
    EXPECT_EQ(sqlCount("dd_dbbls"), 0);
}

// The cells of a grid whose text is wider than their column, as
// "title: text".
static QStringList cutCells(DbGrid* grid)
{
    QStringList cut;
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString text = m->index(r, c).data().toString();
            if (grid->fontMetrics().horizontalAdvance(text) + 8 > grid->columnWidth(c))
                cut << m->headerData(c, Qt::Horizontal).toString() + ": " + text;
        }
    }
    return cut;
}

// A request as the branch and the operator made it shows whole in both
// grids of the request picker.
TEST_F(TransferEntry, TheRequestPickerShowsARequestUncut)
{
    request("CG2612130010001", "东店", {{"A01", 3}, {"B01", 12}});
    sqlExec("update dd_cghzb set czy='系统管理员',lxr='王小明',lxdh='0571-88886666',ywy='李伟',htbh='HT-0009',sl=15");
    sqlExec("update dd_cgmxb set czy='系统管理员',dj=2.5,je=7.5");
    openNew();
    onDialog([](QDialog* d) {
        auto* picker = qobject_cast<TFormdccgxx*>(d);
        ASSERT_NE(picker, nullptr);
        clickGridRow(picker->dbgrid3, "cgdh", "CG2612130010001");
        EXPECT_EQ(cutCells(picker->dbgrid3), QStringList());
        EXPECT_EQ(cutCells(picker->DBGrid2), QStringList());
        clickButton(d, "BitBtn5");
    });
    w->BitBtn14->click();
}

TEST_F(TransferEntry, DownAddsALineOnlyFromTheLineEditors)
{
    openNew();
    chooseWarehouses("总仓", "东店");
    typeText(w->Edit6, "A01");
    typeText(w->Edit7, "圆珠笔");
    typeText(w->Edit12, "2");
    pressKey(w->Edit12, Qt::Key_Down);
    EXPECT_EQ(sqlCount("dd_dbbls"), 1);
    EXPECT_EQ(panel(1), "2");
    EXPECT_TRUE(w->Edit6->text().isEmpty());
    // Elsewhere Down is an ordinary key: the grid moves, the boxes choose.
    typeText(w->Edit6, "B01");
    typeText(w->Edit7, "笔记本");
    pressKey(w->DBGrid1, Qt::Key_Down);
    pressKey(w->Edit4, Qt::Key_Down);
    EXPECT_EQ(sqlCount("dd_dbbls"), 1);
    // An empty line from the editors says what is missing.
    typeText(w->Edit6, "");
    pressKey(w->Edit7, Qt::Key_Down);
    EXPECT_EQ(msgs.last(), "商品编号不能为空！");
}

// A whole transfer from the keyboard: Tab goes through the header and the
// line as they read, top to bottom and left to right, reaching the stock
// search's ">>>" after the goods code; Enter opens the picker and takes a
// row, the quantity it leaves is typed over, Enter on a focused button
// clicks it.
TEST_F(TransferEntry, AClerkTypesATransferWithTabAndEnter)
{
    openNew();
    const QString no = w->Edit2->text();
    auto key = [](int k) {
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        QTest::keyClick(at, Qt::Key(k));
    };
    auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    // Tab from `from`, typing into each field it reaches; the fields reached.
    auto walk = [&](const QStringList& expected) {
        QStringList walked{focused()};
        while (walked.size() < expected.size()) {
            key(Qt::Key_Tab);
            walked << focused();
            if (walked.last() == "ComboBox2")
                key(Qt::Key_Down);  // the first warehouse of the list: 东店
            if (walked.last() == "Edit4")
                QTest::keyClicks(w->Edit4, "urgent");
            if (walked.last() == "Edit6")
                QTest::keyClicks(w->Edit6, "A0");
        }
        return walked;
    };
    w->Edit1->setFocus(Qt::TabFocusReason);
    const QStringList header{"Edit1", "BitBtn12", "Edit2", "ComboBox1", "ComboBox2", "Edit4", "Edit6", "BitBtn11"};
    EXPECT_EQ(walk(header), header);
    EXPECT_EQ(w->ComboBox2->currentText(), "东店");
    ASSERT_EQ(focused(), "BitBtn11");

    onDialog([](QDialog* d) {
        processEvents();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the first row: A01 in 总仓
    });
    key(Qt::Key_Return);
    w->activateWindow();  // back from the picker, as the window manager does
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(w->Edit6->text(), "A01");
    ASSERT_EQ(focused(), "Edit12");
    QTest::keyClicks(QApplication::focusWidget(), "4");
    const QStringList line{"Edit12", "Edit15", "BitBtn1"};
    EXPECT_EQ(walk(line), line);
    key(Qt::Key_Return);
    EXPECT_EQ(sqlCount("dd_dbbls", "spbh='A01' and dbsl=4"), 1);

    w->BitBtn6->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(sqlValue("select bzsm from dd_dbhzb where djh= :d", {{"d", no}}).toString(), "urgent");
    EXPECT_EQ(stock("A01", "总仓"), 6);
    EXPECT_EQ(stock("A01", "东店"), 4);
}

TEST_F(TransferEntry, TheLineDialogChangesQuantityAndUnitOnly)
{
    openNew();
    chooseWarehouses("总仓", "东店");
    typeTransferLine("A01", "圆珠笔", "2");
    onDialog([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "调拨修改");
        EXPECT_EQ(child<QLineEdit>(d, "Edit12")->text(), "2");
        typeText(child<QLineEdit>(d, "Edit12"), "7");
        child<QComboBox>(d, "ComboBox1")->setCurrentText("本");
        clickButton(d, "BitBtn2");  // 取消
    });
    clickButton(w.get(), "BitBtn3");
    EXPECT_EQ(sqlValue("select dbsl from dd_dbbls").toDouble(), 2);
    // The line typed without a unit takes its goods' unit.
    onDialog([](QDialog* d) {
        typeText(child<QLineEdit>(d, "Edit12"), "7");
        child<QComboBox>(d, "ComboBox1")->setCurrentText("支");
        clickButton(d, "BitBtn1");
    });
    clickButton(w.get(), "BitBtn3");
    EXPECT_EQ(rowText("select dbsl,dw,dbdj,dbje from dd_dbbls"), (QVariantMap{{"dbsl", "7"}, {"dw", "支"}, {"dbdj", "0"}, {"dbje", "0"}}));
    EXPECT_EQ(panel(1), "7");
}

// The transfer and the write-off open on their date with it selected: a
// date typed at once replaces today's.
TEST_F(TransferEntry, TheWindowsOpenOnTheDateReadyToBeTypedOver)
{
    Global->str_ckmc = QStringLiteral("总仓");
    const struct {
        const char* window;
        std::function<TEntryWindow*()> create;
    } cases[] = {{"transfer", [] { return new TFormxzdb; }}, {"write-off", [] { return new TFormxzbs; }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<TEntryWindow> e(c.create());
        e->ini->click();
        e->show();
        e->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(e.get()));
        ASSERT_EQ(QApplication::focusWidget(), e->Edit1);
        QTest::keyClicks(QApplication::focusWidget(), "2026-12-10");
        EXPECT_EQ(e->Edit1->text(), "2026-12-10");
        e->close();
    }
}

// The line dialog opens on the quantity, ready to be typed over; the goods
// are shown, not edited. A quantity that is no number, or too small for the
// stock, is said with the dialog still open and the typing kept; Enter on
// 确定 then stores a good one.
TEST_F(TransferEntry, TheLineDialogSaysABadQuantityAndKeepsWhatWasTyped)
{
    openNew();
    chooseWarehouses("总仓", "东店");
    typeTransferLine("A01", "圆珠笔", "2");
    struct Case {
        const char* typed;
        const char* message;  // none: the dialog closes with the quantity stored
        double stored;
        bool pasted = false;  // letters no key types into the quantity
    };
    const Case cases[] = {{"1-2", "数量“1-2”不是有效的数字", 2},
                          {"abc", "数量“abc”不是有效的数字", 2, true},
                          {"inf", "数量“inf”不是有效的数字", 2, true},
                          {"1e20", "数量“100000000000000000000”超出了账上能记的最大数量（须小于10亿）", 2, true},
                          {"1000000000", "数量“1000000000”超出了账上能记的最大数量（须小于10亿）", 2},
                          {"0.0000001", "数量“0.0000001”太小：库存只记到小数点后六位，数量最小是0.000001！", 2},
                          {"7", "", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        msgs.clear();
        onDialog([&c, this](QDialog* d) {
            auto* x = qobject_cast<TFormdbxg*>(d);
            processEvents();
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            EXPECT_TRUE(x->Edit6->isReadOnly());
            EXPECT_TRUE(x->Edit7->isReadOnly());
            EXPECT_EQ(QApplication::focusWidget(), x->Edit12);
            if (c.pasted)
                pasteText(x->Edit12, QString::fromUtf8(c.typed));
            else
                QTest::keyClicks(x->Edit12, QString::fromUtf8(c.typed));  // over the selected quantity
            QTest::keyClick(x->Edit12, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), x->BitBtn1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(d->isVisible(), *c.message != 0);
            if (*c.message) {
                EXPECT_EQ(x->Edit12->text(), QString::fromUtf8(c.typed));
                EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.message)});
            }
            if (d->isVisible())
                d->done(7);  // 取消: the line stays as it was
        });
        clickButton(w.get(), "BitBtn3");
        EXPECT_EQ(sqlValue("select dbsl from dd_dbbls").toDouble(), c.stored);
    }
    EXPECT_EQ(panel(1), "7");
}

TEST_F(TransferEntry, PreviousAndNextWalkTheStoredTransfersInNumberOrder)
{
    const QString first = saveTwoLines();
    openNew();
    chooseWarehouses("总仓", "西店");
    typeTransferLine("C01", "橡皮", "1");
    save();
    openNew();
    chooseWarehouses("东店", "西店");
    typeTransferLine("A01", "圆珠笔", "1");
    const QString third = save();
    // The second is deleted: the walk steps over its number.
    sqlExec("delete from dd_dbhzb where djh= :d", {{"d", numberOfToday("DB", 2)}});
    sqlExec("delete from dd_dbmxb where djh= :d", {{"d", numberOfToday("DB", 2)}});
    openNew();
    clickButton(w.get(), "BitBtn16");
    EXPECT_EQ(w->Edit2->text(), third);
    EXPECT_EQ(w->ComboBox1->currentText(), "东店");
    clickButton(w.get(), "BitBtn16");
    EXPECT_EQ(w->Edit2->text(), first);
    EXPECT_EQ(w->ComboBox2->currentText(), "东店");
    EXPECT_EQ(sqlCount("dd_dbbls"), 2);
    EXPECT_EQ(panel(1), "6");
    msgs.clear();
    clickButton(w.get(), "BitBtn16");
    EXPECT_EQ(msgs.last(), "已经是今天第一张了！");
    EXPECT_EQ(w->Edit2->text(), first);
    clickButton(w.get(), "BitBtn17");
    EXPECT_EQ(w->Edit2->text(), third);
    clickButton(w.get(), "BitBtn17");
    EXPECT_EQ(msgs.last(), "已经是今天最后一张了！");
    EXPECT_EQ(w->Edit2->text(), numberOfToday("DB", 4));
    EXPECT_EQ(sqlCount("dd_dbbls"), 0);
}

TEST_F(TransferEntry, ThePreviewPrintsQuantitiesInGroupsOfTwoHundredLines)
{
    sqlExec("update dd_yfgsmcb set gsmc='沐衡商行',gsdh='0571-8888',gsdz='文一路'");
    openNew();
    chooseWarehouses("总仓", "东店");
    typeText(w->Edit6, "A01");
    typeText(w->Edit7, "圆珠笔");
    typeText(w->Edit15, "本地厂");
    typeText(w->Edit12, "2.5");
    clickButton(w.get(), "BitBtn1");
    // 200 more lines as the scratch table holds them.
    addScratchLines("dd_dbbls", "djh,spbh,spmc,dbsl,czy", "'x','B01','笔记本',1,'系统管理员'", 200);
    EXPECT_EQ(dialogOf(w.get(), "BitBtn5"), "ReportPreview");
    EXPECT_TRUE(w->rmkdst->fileName().endsWith("report/db.rmf"));
    EXPECT_EQ(PrintKind, 9);
    EXPECT_EQ(PrintDocNo, w->Edit2->text());
    const QString no = w->Edit2->text();
    EXPECT_EQ(column("select zdjh||'|'||ddbh||'|'||ddsl||'|'||ddje||'|'||drckmc||'|'||dcckmc||'|'||gsmc||'|'||jedx from tb_khb order by zdjh"),
              (QStringList{no + "_1|" + no + "|202.5|0|东店|总仓|沐衡商行|", no + "_2|" + no + "|202.5|0|东店|总仓|沐衡商行|"}));
    EXPECT_EQ(rowText("select ddbh,spbh,ddsl,dj,ddje,jhdj,bzsm,zdjh,ixh from tb_mxb where ixh=1"),
              (QVariantMap{{"ddbh", ""}, {"spbh", "A01"}, {"ddsl", "2.5"}, {"dj", "0"}, {"ddje", "0"}, {"jhdj", "0"},
                           {"bzsm", "本地厂"}, {"zdjh", no + "_1"}, {"ixh", "1"}}));
    EXPECT_EQ(sqlCount("tb_mxb", "zdjh= :z", {{"z", no + "_1"}}), 200);
    EXPECT_EQ(sqlCount("tb_mxb", "zdjh= :z", {{"z", no + "_2"}}), 1);
    // Nothing is stored, and the save of a transfer prints nothing.
    EXPECT_EQ(sqlCount("dd_dbhzb"), 0);
    Global->str_savedy = QStringLiteral("是");
    w->rmkdst->clear();
    save();
    EXPECT_TRUE(w->rmkdst->fileName().isEmpty());
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_EQ(PrintKind, 5);
}

// ---- the list and the line query

namespace {

class TransferList : public TransferEntry {
protected:
    TFormdbgl* openList()
    {
        item("N26")->trigger();
        EXPECT_NE(Formdbgl, nullptr);
        return Formdbgl;
    }
};

} // namespace

TEST_F(TransferList, ListsAWeekOfTransfersAndDeletesWithTheStockGivenBack)
{
    request("SQ1", "东店", {{"A01", 4}});
    const QString no = saveTwoLines();
    sqlExec("update dd_dbhzb set sqdh='SQ1'");
    sqlExec("update dd_cghzb set ddzt='已调拨' where cgdh='SQ1'");
    closeWindow();
    sqlExec("insert into dd_dbhzb(djh,drq,dcckmc,drckmc,dbsl,czy) values('DB0001',:d,'总仓','东店',1,'李伟')", {{"d", daysAgo(8)}});
    auto* l = openList();
    EXPECT_EQ(l->windowTitle(), "调拨管理");
    EXPECT_EQ(l->Edit2->text(), daysAgo(7));
    EXPECT_EQ(column("select djh from dd_dbhzb where drq>= :d", {{"d", daysAgo(7)}}), QStringList{no});
    EXPECT_EQ(dbhouse->qdbhzcx.recordCount(), 1);
    EXPECT_EQ(l->panelText(0), "合计数量");
    EXPECT_EQ(l->panelText(1), "6");
    EXPECT_EQ(dbhouse->qdbmxcx.recordCount(), 2);
    // Both dates cleared: every transfer; the operator box filters.
    l->Edit2->clear();
    press(l, "spSkinButton5");
    EXPECT_EQ(dbhouse->qdbhzcx.recordCount(), 2);
    l->ComboBox2->setCurrentText("李伟");
    press(l, "spSkinButton5");
    EXPECT_EQ(dbhouse->qdbhzcx.recordCount(), 1);
    EXPECT_EQ(l->panelText(1), "1");
    l->ComboBox2->setCurrentText("所有");
    press(l, "spSkinButton5");

    clickGridRow(l->dbgrid3, "djh", no);
    msgs.answer(Msg::No);
    press(l, "spSkinButton1");
    EXPECT_EQ(sqlCount("dd_dbhzb"), 2);
    press(l, "spSkinButton1");
    EXPECT_EQ(msgs.last(), "您确定要删除你选择的这条记录吗？");
    EXPECT_EQ(sqlCount("dd_dbhzb"), 1);
    EXPECT_EQ(sqlCount("dd_dbmxb"), 0);
    EXPECT_EQ(stock("A01", "总仓"), 10);
    EXPECT_EQ(stock("A01", "东店"), 0);
    EXPECT_EQ(stock("B01", "总仓"), 5);
    EXPECT_EQ(requestState("SQ1"), "已调拨/未打印");  // the mark stays
    EXPECT_EQ(dbhouse->qdbhzcx.recordCount(), 1);
}

TEST_F(TransferList, NewAndChangeOpenTheEntryWindowAndComeBackToTheTransfer)
{
    auto* l = openList();
    onDialog([this](QDialog* d) {
        auto* e = qobject_cast<TFormxzdb*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Edit2->text(), numberOfToday("DB", 1));
        e->ComboBox2->setCurrentText("东店");
        typeText(e->Edit6, "A01");
        typeText(e->Edit7, "圆珠笔");
        typeText(e->Edit12, "3");
        clickButton(e, "BitBtn1");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    press(l, "spSkinButton2");
    EXPECT_EQ(dbhouse->qdbhzcx.recordCount(), 1);
    EXPECT_EQ(stock("A01", "东店"), 3);
    clickGridRow(l->dbgrid3, "djh", numberOfToday("DB", 1));
    onDialog([](QDialog* d) {
        auto* e = qobject_cast<TFormxzdb*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Edit2->text(), numberOfToday("DB", 1));
        EXPECT_EQ(e->ComboBox2->currentText(), "东店");
        EXPECT_EQ(e->panelText(1), "3");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    press(l, "spSkinButton6");
    EXPECT_EQ(stock("A01", "东店"), 3);
    EXPECT_EQ(stock("A01", "总仓"), 7);
    EXPECT_EQ(l->currentKey(), numberOfToday("DB", 1));
}

TEST_F(TransferList, TheLineQueryFindsLinesByGoodsNumberAndWarehouses)
{
    saveTwoLines();
    openNew();
    chooseWarehouses("西店", "东店");
    typeTransferLine("C01", "橡皮", "5");
    save();
    closeWindow();
    item("N30")->trigger();
    auto* q = Formdbmxcx;
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->windowTitle(), "调拨明细查询");
    EXPECT_EQ(q->Edit2->text(), daysAgo(15));
    auto count = [&] {
        press(q, "spSkinButton5");
        return dbhouse->qdbmxcx.recordCount();
    };
    EXPECT_EQ(dbhouse->qdbmxcx.recordCount(), 3);
    struct Case {
        const char* goods;
        const char* number;
        const char* out;
        const char* in;
        int lines;
    };
    const Case cases[] = {
        {"", "", "所有", "所有", 3},     {"A0", "", "所有", "所有", 1},   {"0", "", "所有", "所有", 0},
        {"笔", "", "所有", "所有", 2},   {"珠", "", "所有", "所有", 1},  {"", "0002", "所有", "所有", 1},
        {"", "", "西店", "所有", 1},     {"", "", "所有", "东店", 3},     {"", "", "总仓", "西店", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.goods) + "/" + c.number + "/" + c.out + "/" + c.in);
        q->Edit6->setText(QString::fromUtf8(c.goods));
        q->Edit1->setText(QString::fromUtf8(c.number));
        q->cbck->setCurrentText(QString::fromUtf8(c.out));
        q->cbrk->setCurrentText(QString::fromUtf8(c.in));
        EXPECT_EQ(count(), c.lines);
    }
    q->Edit6->clear();
    q->Edit1->clear();
    q->cbck->setCurrentText("所有");
    q->cbrk->setCurrentText("所有");
    count();
    EXPECT_EQ(q->dbgrid3->footerValue(0), "合计：");
    EXPECT_EQ(q->dbgrid3->footerValue(7), "11");
}

// A failure at the last statement of a save or a delete leaves the stock,
// the stored transfer and the scratch lines as they were.
TEST_F(TransferList, ASaveOrDeleteThatFailsChangesNothing)
{
    const QString no = saveTwoLines();
    closeWindow();
    sqlExec("create trigger refuse_header before insert on dd_dbhzb begin select raise(abort,'磁盘已满'); end");
    w = std::make_unique<TFormxzdb>();
    w->openStoredDocument(no);
    showWindow();
    save();
    EXPECT_TRUE(msgs.last().contains("磁盘已满")) << msgs.last().toStdString();
    EXPECT_EQ(stock("A01", "总仓"), 6);
    EXPECT_EQ(stock("A01", "东店"), 4);
    EXPECT_FALSE(hasRow("A01", "西店"));
    EXPECT_EQ(sqlCount("dd_dbmxb", "djh= :d and drckmc='东店'", {{"d", no}}), 2);
    EXPECT_EQ(sqlCount("dd_dbbls"), 2);
    closeWindow();
    sqlExec("drop trigger refuse_header");

    sqlExec("create trigger refuse_delete before delete on dd_dbhzb begin select raise(abort,'磁盘已满'); end");
    auto* l = openList();
    clickGridRow(l->dbgrid3, "djh", no);
    press(l, "spSkinButton1");
    EXPECT_TRUE(msgs.last().contains("磁盘已满")) << msgs.last().toStdString();
    EXPECT_EQ(stock("A01", "总仓"), 6);
    EXPECT_EQ(stock("A01", "东店"), 4);
    EXPECT_EQ(sqlCount("dd_dbmxb"), 2);
}

// A new transfer starts from the main warehouse as the warehouse window
// has it now: one named after the login (which found none) or another
// named main since shows without a new login.
TEST_F(TransferEntry, ANewTransferStartsFromTheMainWarehouseNamedSinceTheLogin)
{
    MainWarehouse.clear();  // the login found no main warehouse yet
    openNew();
    EXPECT_EQ(w->ComboBox1->currentText(), "总仓");
    sqlExec("update dd_ckmcb set sfzck=case when ckmc='西店' then '是' else '否' end");
    clickButton(w.get(), "BitBtn4");  // 重填
    EXPECT_EQ(w->ComboBox1->currentText(), "西店");
}
