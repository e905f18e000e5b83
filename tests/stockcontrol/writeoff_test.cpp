// The write-off entry window, its save and delete with the stock they
// take, its print and its list.
#include "stockcontrol/transfertest.h"
#include "platform/report/report.h"
#include "platform/report/reportprintdialog.h"
#include "stockcontrol/bsgl.h"
#include "stockin/pdftext.h"

#include <QFile>

namespace {

// Fixture for the write-off window: goods A01 gets prices and an origin that the stock picker
// copies into a line, and A01 and B01 get stock that each save or delete below is measured
// against.
class WriteOffEntry : public WriteOffWindowTest {
protected:
    void SetUp() override
    {
        WriteOffWindowTest::SetUp();
        // The picker fills a line from these values: xsdj becomes the line price 3.5, zxjhdj the
        // jhdj 30 and cd the bzsm 本地厂, as the picker test reads back from the scratch table.
        sqlExec("update dd_spmcb set xsdj=3.5,zxjhdj=30,cd='本地厂' where spbh='A01'");
        // Only this 总仓 row carries a batch and a production date, so a line picked from 总仓 gets ph
        // P-7 and scrq 2026-01-05.
        stockRow("A01", "总仓", 10, {{"ph", "P-7"}, {"scrq", "2026-01-05"}});
        stockRow("A01", "东店", 4);
        // Starting stock: A01 has 10 in 总仓 and 4 in 东店, B01 has 6 in 东店, and 西店 has no rows.
        stockRow("B01", "东店", 6);
    }
    // Types a line and adds it.
    void line(const char* code, const char* name, const char* qty, const char* price)
    {
        typeText(w->Edit6, QString::fromUtf8(code));
        typeText(w->Edit7, QString::fromUtf8(name));
        typeText(w->Edit12, QString::fromUtf8(qty));
        // The price is typed after the quantity. The amount in Edit14 is worked out only when both
        // are filled.
        typeText(w->Edit13, QString::fromUtf8(price));
        // BitBtn1 adds the typed line to the scratch table dd_bsmxbls, which the window keeps
        // until the save.
        clickButton(w.get(), QStringLiteral("BitBtn1"));
    }
    // Stores 3 + 2 = 5 pieces of A01. The amount is 3 × 0.333 = 0.999, kept as 1.00 in cents, plus
    // 2 × 1, so 3. From 总仓's 10 this leaves 5. Returns the document number that save() reports.
    QString saveTwoLines(const char* warehouse = "总仓")
    {
        openNew();
        chooseWarehouse(warehouse);
        typeText(w->Edit20, "破损");
        line("A01", "圆珠笔", "3", "0.333");
        line("A01", "圆珠笔", "2", "1");
        return save();
    }
};

} // namespace

TEST_F(WriteOffEntry, ANewWriteOffStartsInTheOperatorsBranch)
{
    // Set before openNew, because the new document takes its warehouse box from the operator's
    // branch.
    Global->str_ckmc = QStringLiteral("东店");
    openNew();
    EXPECT_EQ(w->windowTitle(), "编辑报损出库管理(点保存后，会减库存)");
    EXPECT_EQ(w->Edit2->text(), numberOfToday("BS", 1));
    EXPECT_EQ(w->ComboBox1->currentText(), "东店");
    EXPECT_FALSE(w->Edit21->isVisible());
    EXPECT_FALSE(w->Edit15->isVisible());
    EXPECT_EQ(panel(0), "总报损数量");
    EXPECT_EQ(panel(2), "总报损金额");
    // The amount follows quantity and price only when both are filled, in
    // cents with its two decimals, as the grid shows it (1.005 is a half
    // cent: to the even neighbour).
    const struct {
        const char* price;
        const char* amount;
    } amounts[] = {{"2.5", "7.50"}, {"30.1", "90.30"}, {"0.335", "1.00"}, {"4", "12.00"}, {"0", "0.00"}};
    // The quantity is typed once. Each price typed in the loop recomputes the amount, so 3 × 2.5
    // gives 7.50 and 3 × 0 gives 0.00.
    typeText(w->Edit12, "3");
    for (const auto& a : amounts) {
        typeText(w->Edit13, a.price);
        EXPECT_EQ(w->Edit14->text(), a.amount) << a.price;
    }
}

TEST_F(WriteOffEntry, TheStockPickerFillsTheLineAtTheSalePrice)
{
    openNew();
    chooseWarehouse("总仓");
    typeText(w->Edit6, "A01");
    // The handler is registered before BitBtn11 is clicked so that it catches the picker. It
    // selects the 总仓 row of dbgrid1 and confirms it.
    onDialog([](QDialog* d) {
        auto* grid = child<DbGrid>(d, "dbgrid1");
        Query* q = grid->query();
        for (int r = 0; r < q->recordCount(); ++r)
            if (q->text(r, q->fieldIndex("ckmc")) == QStringLiteral("总仓"))
                grid->setCurrentIndex(grid->model()->index(r, 1));
        clickButton(d, "BitBtn1");
    });
    w->BitBtn11->click();
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(',').toStdString();
    EXPECT_EQ(w->Edit7->text(), "圆珠笔");
    // A picked row gives quantity 1 at the sale price 3.5, so the amount is 3.50, and the box
    // follows the row's warehouse.
    EXPECT_EQ(w->Edit12->text(), "1");
    EXPECT_EQ(w->Edit13->text(), "3.5");
    EXPECT_EQ(w->Edit14->text(), "3.50");
    EXPECT_EQ(w->ComboBox1->currentText(), "总仓");
    clickButton(w.get(), "BitBtn1");
    // Besides price and amount, the scratch row keeps the cost price, the origin in bzsm, the 总仓
    // row's batch and date, qx 1 and the goods' initials.
    EXPECT_EQ(rowText("select sl,dj,je,jhdj,sfzx,bzsm,ph,scrq,qx,sppyzjh from dd_bsmxbls"),
              (QVariantMap{{"sl", "1"}, {"dj", "3.5"}, {"je", "3.5"}, {"jhdj", "30"}, {"sfzx", "True"}, {"bzsm", "本地厂"},
                           {"ph", "P-7"}, {"scrq", "2026-01-05"}, {"qx", "1"}, {"sppyzjh", "yzb"}}));
    // A text that matches no stock row opens nothing and leaves the name to type.
    typeText(w->Edit6, "ZZZ");
    // The picker shows no dialog for ZZZ, so the name edit stays empty for the operator to type.
    w->BitBtn11->click();
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_TRUE(w->Edit7->text().isEmpty());
}

// The stock picker lists the stock of the write-off's warehouse, and its own
// search stays there; a warehouse without the goods offers nothing to pick;
// with no warehouse chosen every warehouse's rows show and the row picked
// names the write-off's. The line leaves the warehouse the picker showed.
TEST_F(WriteOffEntry, TheStockPickerListsTheWarehouseTheLineLeaves)
{
    struct Case {
        const char* what;
        const char* header;    // the warehouse chosen before the search; "": none
        const char* picked;    // the row chosen; "": the picker does not open
        QStringList listed, searched;
        double main, shop, west;  // A01 in 总仓, 东店 and 西店 after the save
    };
    // Case 1: 东店 takes 2, from 4 to 2. Case 2: no row exists, so 西店 drops from 0 to -2. Case 3:
    // the 总仓 row is picked and 10 becomes 8.
    const Case cases[] = {
        {"the write-off's warehouse", "东店", "东店", {"东店"}, {"东店", "东店"}, 10, 2, 0},
        {"a warehouse without the goods", "西店", "", {}, {}, 10, 4, -2},
        {"none chosen: the row names it", "", "总仓", {"东店", "总仓"}, {"东店", "东店", "总仓"}, 8, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same stock, because the earlier case's save changed it. Case 2
        // also created a 西店 row, which is deleted here.
        sqlExec("update dd_kcb set kcsl=(case ckmc when '总仓' then 10 else 4 end) where spbh='A01'");
        sqlExec("delete from dd_kcb where ckmc='西店'");
        openNew();
        // With the empty name of case 3 the box ends with no warehouse text.
        chooseWarehouse(c.header);
        if (*c.picked) {
            expectSeen(pickStock(w->Edit6, "A01", c.picked), c.header, c.listed, c.searched);
            EXPECT_EQ(w->ComboBox1->currentText(), QString::fromUtf8(c.picked));
        } else {
            typeText(w->Edit6, "A01");
            QTest::keyClick(w->Edit6, Qt::Key_Return);
            // Focus moving straight to the name edit shows that no picker opened.
            EXPECT_EQ(w->focusWidget(), w->Edit7);  // nothing from another warehouse is offered
            typeText(w->Edit7, "圆珠笔");
        }
        typeText(w->Edit12, "2");
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        const QString no = save();
        EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(',').toStdString();
        // The header takes the warehouse of the picked row, or the box's warehouse when nothing
        // was picked.
        EXPECT_EQ(sqlValue("select ckmc from dd_bshzb where xsdh= :x", {{"x", no}}).toString(),
                  QString::fromUtf8(*c.picked ? c.picked : c.header));
        EXPECT_EQ(stock("A01", "总仓"), c.main);
        EXPECT_EQ(stock("A01", "东店"), c.shop);
        EXPECT_EQ(stock("A01", "西店"), c.west);
        // Closed so that the next case's openNew starts a fresh window.
        closeWindow();
    }
}

TEST_F(WriteOffEntry, SavingTakesTheLinesOffTheWarehousesStock)
{
    const QString no = saveTwoLines();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(stock("A01", "总仓"), 5);
    EXPECT_EQ(stock("A01", "东店"), 4);
    // The header holds the sums of its lines: sl 5 and je 3. It starts unprinted, as a wholesale
    // entry, in the warehouse chosen.
    EXPECT_EQ(rowText("select xsdh,ddbh,khbh,sl,je,drq,czy,bzsm,llje,ddzt,skfs,xslx,jf,ckmc from dd_bshzb"),
              (QVariantMap{{"xsdh", no}, {"ddbh", ""}, {"khbh", ""}, {"sl", "5"}, {"je", "3"}, {"drq", today()},
                           {"czy", OperatorName}, {"bzsm", "破损"}, {"llje", "0"}, {"ddzt", "未打印"}, {"skfs", ""},
                           {"xslx", "批发"}, {"jf", "0"}, {"ckmc", "总仓"}}));
    // 3 × 0.333 is written off in cents, and the header is the sum of its lines.
    EXPECT_EQ(column("select sl||'/'||dj||'/'||je||'/'||ckmc||'/'||xslx||'/'||sfzx from dd_bsmxb order by iid"),
              (QStringList{"3.0/0.333/1.0/总仓/批发/1", "2.0/1.0/2.0/总仓/批发/1"}));
    // The window moves on to the day's second number for the next document.
    EXPECT_EQ(w->Edit2->text(), numberOfToday("BS", 2));
    // The scratch table is emptied once its lines are stored.
    EXPECT_EQ(sqlCount("dd_bsmxbls"), 0);
}

TEST_F(WriteOffEntry, AWarehouseWithoutTheGoodsGoesNegative)
{
    openNew();
    chooseWarehouse("西店");
    // 西店 holds no B01, so the save creates its row at 0 − 2 = −2, and 东店's 6 is left alone.
    line("B01", "笔记本", "2", "4");
    save();
    EXPECT_EQ(stock("B01", "西店"), -2);
    EXPECT_EQ(stock("B01", "东店"), 6);
}

// With 启用库存为负数不让出库 ticked, a write-off of more than the warehouse
// holds is refused with the stock-out's message; nothing is stored and the
// lines stay in the window to be corrected.
TEST_F(WriteOffEntry, TheStockSettingRefusesAWriteOffBeyondTheStock)
{
    Global->s_kc = QStringLiteral("是");
    openNew();
    chooseWarehouse("东店");
    // Either line fits alone in 东店's 6, but the check adds the lines of one goods item, 4 + 3 = 7,
    // and refuses them.
    line("B01", "笔记本", "4", "4");
    line("B01", "笔记本", "3", "4");
    const QString no = save();
    // The setting is switched back right after the save, before any assertion can stop the test,
    // so later tests run with it off.
    Global->s_kc = QStringLiteral("否");
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.last().startsWith("库存不足不能出库！\n商品“笔记本（B01）”在东店的库存为6，本单共需7。")) << msgs.last().toStdString();
    EXPECT_EQ(stock("B01", "东店"), 6);
    EXPECT_EQ(sqlCount("dd_bshzb"), 0);
    EXPECT_EQ(sqlCount("dd_bsmxb"), 0);
    // The refused save leaves the same number in the window, and the total quantity 7 stays on the
    // panel.
    EXPECT_EQ(w->Edit2->text(), no);
    EXPECT_EQ(panel(1), "7");
}

TEST_F(WriteOffEntry, SavingAgainReplacesTheStoredWriteOff)
{
    const QString no = saveTwoLines();
    // A new window reopens the stored document. showWindow must follow openStoredDocument so that
    // the filled window is shown.
    w = std::make_unique<TFormxzbs>();
    w->openStoredDocument(no);
    showWindow();
    EXPECT_EQ(w->Edit20->text(), "破损");
    EXPECT_EQ(panel(1), "5");
    save();
    // Saving unchanged gives back the old 5 and takes 5 again, so 总仓 stays at 5.
    EXPECT_EQ(stock("A01", "总仓"), 5);
    // Lines written off in 总仓 do not follow a box turned behind them (the
    // save refuses them, nothing moves); typed again under 东店 they do.
    w = std::make_unique<TFormxzbs>();
    w->openStoredDocument(no);
    showWindow();
    chooseWarehouse("东店");
    msgs.clear();
    clickButton(w.get(), QStringLiteral("BitBtn6"));
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("商品“A01”这一行是在仓库“总仓”下录入的"))) << msgs.last().toStdString();
    EXPECT_EQ(stock("A01", "总仓"), 5);
    // Each of the two stored lines is removed with BitBtn13. A Yes is queued before each click to
    // answer its question.
    for (int i = 0; i < 2; ++i) {
        msgs.answer(Msg::Yes);
        clickButton(w.get(), QStringLiteral("BitBtn13"));
    }
    line("A01", "圆珠笔", "3", "0.333");
    line("A01", "圆珠笔", "2", "1");
    save();
    // The replaced lines give 5 back to 总仓 (5 + 5 = 10), and the new ones take 5 from 东店's 4,
    // leaving −1.
    EXPECT_EQ(stock("A01", "总仓"), 10);
    EXPECT_EQ(stock("A01", "东店"), -1);
    // The second save replaces the stored header instead of adding one.
    EXPECT_EQ(sqlCount("dd_bshzb"), 1);
    EXPECT_EQ(sqlCount("dd_bsmxb", "ckmc='东店'"), 2);
}

TEST_F(WriteOffEntry, ABadHeaderIsRefusedBeforeAnythingIsWritten)
{
    const QString no = saveTwoLines();
    struct Case {
        const char* date;
        const char* warehouse;
        const char* message;  // empty: the date's conversion error
    };
    // The cases are an empty date, an empty warehouse with a valid date, and a date in month 13,
    // which the date conversion refuses.
    const Case cases[] = {{"", "东店", "日期不能为空！"}, {"TODAY", "", "仓库名称不能为空！"}, {"2026-13-01", "东店", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        closeWindow();
        w = std::make_unique<TFormxzbs>();
        w->openStoredDocument(no);
        showWindow();
        // "TODAY" stands in the constant table for today's date, which is only known when the test
        // runs.
        typeText(w->Edit1, QString::fromUtf8(c.date) == "TODAY" ? today() : QString::fromUtf8(c.date));
        chooseWarehouse(c.warehouse);
        // Cleared so that each case counts only the message of its own save.
        msgs.clear();
        save();
        ASSERT_EQ(msgs.shown.size(), 1u);
        if (*c.message)
            EXPECT_EQ(msgs.last(), QString::fromUtf8(c.message));
        else
            EXPECT_TRUE(msgs.last().contains("2026-13-01")) << msgs.last().toStdString();
        // Every refusal comes before any write: both stored lines remain, with 总仓 at 5 and 东店 at
        // 4.
        EXPECT_EQ(sqlCount("dd_bsmxb"), 2);
        EXPECT_EQ(stock("A01", "总仓"), 5);
        EXPECT_EQ(stock("A01", "东店"), 4);
    }
}

TEST_F(WriteOffEntry, TheLineDialogChangesALine)
{
    openNew();
    chooseWarehouse("总仓");
    line("A01", "圆珠笔", "3", "2");
    onDialog([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "修改信息");
        typeText(child<QLineEdit>(d, "Edit12"), "4");
        clickButton(d, "BitBtn1");
    });
    // BitBtn3 opens the line dialog. Changing the quantity from 3 to 4 at price 2 stores je 8, and
    // the amount total reads 8.00.
    clickButton(w.get(), "BitBtn3");
    EXPECT_EQ(rowText("select sl,dj,je from dd_bsmxbls"), (QVariantMap{{"sl", "4"}, {"dj", "2"}, {"je", "8"}}));
    EXPECT_EQ(panel(3), "8.00");
}

TEST_F(WriteOffEntry, ThePreviewGroupsTwoHundredSixtyLinesAndTheSavePrintsToPdf)
{
    sqlExec("update dd_yfgsmcb set gsmc='沐衡商行',gsdh='0571-8888',gsdz='文一路'");
    openNew();
    chooseWarehouse("总仓");
    typeText(w->Edit20, "雨水浸泡");
    line("A01", "圆珠笔", "3", "0.333");
    // The 260 extra B01 lines at 4 each add 1040 to the 1.00 of the A01 line, giving 1041.00. The
    // quantity is 3 + 260 = 263.
    addScratchLines("dd_bsmxbls", "xsdh,spbh,spmc,sl,dj,je,qx", "'x','B01','笔记本',1,4,4,1", 260);
    // BitBtn5 shows the preview. It is rejected unseen, and the print buffers it filled are read
    // below.
    EXPECT_EQ(dialogOf(w.get(), "BitBtn5"), "ReportPreview");
    EXPECT_TRUE(w->rmkdst->fileName().endsWith("report/bs.rmf"));
    EXPECT_EQ(PrintKind, 14);
    const QString no = w->Edit2->text();
    // Both page groups, _1 and _2, carry the whole document's totals and the amount in capitals.
    EXPECT_EQ(column("select zdjh||'|'||ddbh||'|'||ddsl||'|'||ddje||'|'||bzsm||'|'||jedx from tb_khb order by zdjh"),
              (QStringList{no + "_1|" + no + "|263|1041.00|雨水浸泡|壹仟零肆拾壹元整",
                           no + "_2|" + no + "|263|1041.00|雨水浸泡|壹仟零肆拾壹元整"}));
    // The line prints its price in two decimals, 0.333 as 0.33, beside the amount 1.00.
    EXPECT_EQ(rowText("select ddbh,ddsl,dj,ddje,ixh,qx from tb_mxb where ixh=1"),
              (QVariantMap{{"ddbh", no}, {"ddsl", "3"}, {"dj", "0.33"}, {"ddje", "1.00"}, {"ixh", "1"}, {"qx", "1"}}));
    // Of the 261 lines only one falls in the second group.
    EXPECT_EQ(sqlCount("tb_mxb", "zdjh= :z", {{"z", no + "_2"}}), 1);
    // The preview stores nothing.
    EXPECT_EQ(sqlCount("dd_bshzb"), 0);

    // Saved with print on save: the write-off goes to a PDF; no document is marked.
    sqlExec("delete from dd_bsmxbls where spbh='B01'");
    Global->str_savedy = QStringLiteral("是");
    const QString pdf = programDir() + "bs.pdf";
    // printTo sends the print that follows the save to this file.
    printTo(pdf);
    save();
    ASSERT_TRUE(QFile::exists(pdf)) << msgs.texts().join('\n').toStdString();
    const QString text = pdfText(pdf);
    for (const QString& s : {no, QStringLiteral("圆珠笔"), QStringLiteral("沐衡商行"), QStringLiteral("1.00")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(sqlValue("select ddzt from dd_bshzb").toString(), "未打印");
    EXPECT_EQ(stock("A01", "总仓"), 7);
}

TEST_F(WriteOffEntry, PreviousAndNextWalkTheStoredWriteOffs)
{
    const QString first = saveTwoLines();
    openNew();
    chooseWarehouse("东店");
    line("B01", "笔记本", "1", "4");
    const QString second = save();
    // The window stands on the new third number, so the first step back reaches the second
    // document with its 东店 box.
    clickButton(w.get(), "BitBtn16");
    EXPECT_EQ(w->Edit2->text(), second);
    EXPECT_EQ(w->ComboBox1->currentText(), "东店");
    clickButton(w.get(), "BitBtn16");
    EXPECT_EQ(w->Edit2->text(), first);
    EXPECT_EQ(w->Edit20->text(), "破损");
    EXPECT_EQ(panel(1), "5");
    clickButton(w.get(), "BitBtn16");
    EXPECT_EQ(msgs.last(), "已经是今天第一张了！");
    // Two steps forward from the first document pass the second and then hit the end. After the
    // message the window shows the day's third number.
    clickButton(w.get(), "BitBtn17");
    clickButton(w.get(), "BitBtn17");
    EXPECT_EQ(msgs.last(), "已经是今天最后一张了！");
    EXPECT_EQ(w->Edit2->text(), numberOfToday("BS", 3));
}

// ---- the list

namespace {

class WriteOffList : public WriteOffEntry {
protected:
    TFormbsgl* openList()
    {
        // The menu item N33 opens the list window, which sets the global Formbsgl that is
        // returned.
        item("N33")->trigger();
        EXPECT_NE(Formbsgl, nullptr);
        return Formbsgl;
    }
    int query(TFormbsgl* l)
    {
        // spSkinButton5 runs the query. The headers found are counted in dbhouse->qckhzcx.
        press(l, "spSkinButton5");
        return dbhouse->qckhzcx.recordCount();
    }
};

} // namespace

TEST_F(WriteOffList, FiltersAndDeletesWithTheStockGivenBack)
{
    const QString first = saveTwoLines();
    openNew();
    chooseWarehouse("东店");
    line("B01", "笔记本", "1", "4");
    save();
    closeWindow();
    // A header 20 days old by another operator lies outside the list's default start of 15 days
    // ago.
    sqlExec("insert into dd_bshzb(xsdh,sl,je,drq,czy,ckmc,bzsm,xslx) values('BS0000',1,1,:d,'李伟','东店','旧','批发')",
            {{"d", daysAgo(20)}});
    auto* l = openList();
    EXPECT_EQ(l->windowTitle(), "报损管理");
    EXPECT_EQ(l->Edit2->text(), daysAgo(15));
    EXPECT_EQ(dbhouse->qckhzcx.recordCount(), 2);
    EXPECT_EQ(l->panelText(0), "总报损数量");
    // The two recent headers give a quantity of 5 + 1 = 6 and an amount of 3 + 4 = 7.00.
    EXPECT_EQ(l->panelText(1), "6");
    EXPECT_EQ(l->panelText(3), "7.00");
    EXPECT_EQ(dbhouse->qckmxcx.recordCount(), 2);
    struct Case {
        const char* number;
        const char* from;
        const char* warehouse;
        const char* note;
        const char* operatorName;
        int rows;
    };
    // An empty from-date brings back the old header. An empty warehouse text finds all three, like
    // 所有. 破 matches only 破损. 李伟 finds only the old header. From 15 days ago in 东店, only the second
    // write-off is found.
    const Case cases[] = {
        {"", "", "所有", "", "所有", 3},  {"0002", "", "所有", "", "所有", 1}, {"", "", "东店", "", "所有", 2},
        {"", "", "", "", "所有", 3},      {"", "", "所有", "破", "所有", 1},   {"", "", "所有", "", "李伟", 1},
        {"", "15", "东店", "", "所有", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + "/" + c.from + "/" + c.warehouse + "/" + c.note + "/" + c.operatorName);
        l->Edit1->setText(QString::fromUtf8(c.number));
        // A non-empty from marks daysAgo(15), and an empty one clears the date.
        l->Edit2->setText(*c.from ? daysAgo(15) : QString());
        l->cbck->setCurrentText(QString::fromUtf8(c.warehouse));
        l->Edit5->setText(QString::fromUtf8(c.note));
        l->ComboBox2->setCurrentText(QString::fromUtf8(c.operatorName));
        EXPECT_EQ(query(l), c.rows);
    }
    // Both boxes go back to 所有 so that the first write-off is listed and can be clicked.
    l->cbck->setCurrentText("所有");
    l->ComboBox2->setCurrentText("所有");
    query(l);
    clickGridRow(l->dbgrid3, "xsdh", first);
    press(l, "spSkinButton1");
    EXPECT_EQ(msgs.last(), "您确定要删除你选择的这条记录吗？");
    // Deleting gives its 5 back to 总仓 (5 + 5 = 10) and removes its lines, leaving two headers.
    EXPECT_EQ(stock("A01", "总仓"), 10);
    EXPECT_EQ(sqlCount("dd_bsmxb", "xsdh= :x", {{"x", first}}), 0);
    EXPECT_EQ(sqlCount("dd_bshzb"), 2);
}

TEST_F(WriteOffList, AnOperatorWhoSeesOnlyHisOwnFindsTheBoxFixed)
{
    // With this scope and name, the list fixes the operator box to the user and disables it.
    CurrentUserScope = QStringLiteral("自已输入的数据");
    CurrentUserName = QStringLiteral("李伟");
    auto* l = openList();
    EXPECT_EQ(l->ComboBox2->currentText(), "李伟");
    EXPECT_FALSE(l->ComboBox2->isEnabled());
}

TEST_F(WriteOffList, ChangeOpensTheStoredWriteOffAndComesBackToIt)
{
    const QString first = saveTwoLines();
    openNew();
    chooseWarehouse("东店");
    line("B01", "笔记本", "1", "4");
    save();
    closeWindow();
    auto* l = openList();
    clickGridRow(l->dbgrid3, "xsdh", first);
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzbs*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Edit2->text(), first);
        EXPECT_EQ(e->ComboBox1->currentText(), "总仓");
        EXPECT_EQ(e->panelText(1), "5");
        clickButton(e, "BitBtn9");
    });
    // spSkinButton6 opens the selected write-off as a dialog. The handler checks its number,
    // warehouse and total, then clicks BitBtn9.
    press(l, "spSkinButton6");
    // Afterwards the list stands on the same write-off again, and merely opening it moved no
    // stock.
    EXPECT_EQ(l->currentKey(), first);
    EXPECT_EQ(stock("A01", "总仓"), 5);
}

// A failure at the last statement of a save or a delete leaves the stock
// and the stored write-off as they were.
TEST_F(WriteOffList, ASaveOrDeleteThatFailsChangesNothing)
{
    const QString no = saveTwoLines();
    closeWindow();
    // The trigger aborts only the header insert. Because the stored lines and the stock have
    // already been handled by then, the unchanged stock and lines show that the whole save was
    // undone.
    sqlExec("create trigger refuse_header before insert on dd_bshzb begin select raise(abort,'磁盘已满'); end");
    w = std::make_unique<TFormxzbs>();
    w->openStoredDocument(no);
    showWindow();
    save();
    EXPECT_TRUE(msgs.last().contains("磁盘已满")) << msgs.last().toStdString();
    EXPECT_EQ(stock("A01", "总仓"), 5);
    EXPECT_EQ(stock("A01", "东店"), 4);
    EXPECT_EQ(sqlCount("dd_bsmxb", "ckmc='总仓'"), 2);
    closeWindow();
    // Dropped so that the delete below can only fail at its own header delete.
    sqlExec("drop trigger refuse_header");

    sqlExec("create trigger refuse_delete before delete on dd_bshzb begin select raise(abort,'磁盘已满'); end");
    auto* l = openList();
    clickGridRow(l->dbgrid3, "xsdh", no);
    press(l, "spSkinButton1");
    EXPECT_TRUE(msgs.last().contains("磁盘已满")) << msgs.last().toStdString();
    EXPECT_EQ(stock("A01", "总仓"), 5);
    // The refused delete keeps both lines, and 总仓 stays at 5 instead of getting its 5 back.
    EXPECT_EQ(sqlCount("dd_bsmxb"), 2);
}
