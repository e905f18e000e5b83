/*
 * Tests saving purchase orders (采购单) and requests (申请单) through the purchase entry window. Each
 * test opens a new document with openKind, sets the counterparty with supplier() or the branch
 * picker, adds lines, saves with save(), and reads the stored rows back. Lines being typed sit in
 * dd_cgmxbls. A save writes the header to dd_cghzb, the lines to dd_cgmxb and the deposit to
 * dd_hkb. The tests cover tax and totals, revising a stored document and changing its supplier,
 * refusals that write nothing, a failing save that leaves the stored document as it was, and batch
 * registration in dd_jyphb.
 */
#include "purchasetest.h"
#include "core/pinyin.h"
#include "platform/text/datetext.h"

namespace {

class PurchaseSave : public PurchaseTest {
protected:
    // Counts every dd_hkb row charged to the document, so deposit and payment rows both count.
    int payments(const QString& no) { return sqlCount("dd_hkb", "qkdh= :q", {{"q", no}}); }
};

} // namespace

TEST_F(PurchaseSave, AnOrderWithADepositIsStoredWithItsTaxAndOneDepositRowThatARevisedSaveKeeps)
{
    openKind(QStringLiteral("采购单"));
    supplier();
    EXPECT_EQ(w->Edit3->text(), QStringLiteral("华联供货商"));
    EXPECT_EQ(w->Edit4->text(), QStringLiteral("王经理"));
    // SP003 carries 13% tax: 10 × 2 = 20, so the tax is 2.6. SP001 has a rate of 0 and adds no
    // tax, which is why panel 5 stays at 2.60.
    typeLine("SP003", QStringLiteral("矿泉水"), "10", "2");
    // An amount typed over quantity × price is stored as typed, the price
    // set from it.
    typeText(w->Edit6, "SP001");
    typeText(w->Edit7, QStringLiteral("可口可乐"));
    typeText(w->Edit12, "2");
    typeText(w->Edit13, "3");
    // Quantity 2 at price 3 makes 6, but 7 is typed as the amount, so the line is stored with je 7
    // and dj 7 / 2 = 3.5. The header totals become sl 10 + 2 = 12 and je 20 + 7 = 27.
    typeText(w->Edit14, "7");
    clickButton(w.get(), "BitBtn1");
    EXPECT_EQ(panel(5), "2.60");
    typeText(w->Edit57, "50");
    const QString no = save();
    EXPECT_EQ(no, today(1));
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(w->Edit2->text(), today(2));  // a new document follows

    const QVariantMap h = row("select * from dd_cghzb where cgdh= :c", {{"c", no}});
    EXPECT_EQ(h["djlx"].toString(), QStringLiteral("采购单"));
    EXPECT_EQ(h["khbh"].toString(), "G001");
    EXPECT_EQ(h["pyzjh"].toString(), PinyinInitials(QStringLiteral("华联供货商")));
    EXPECT_DOUBLE_EQ(h["sl"].toDouble(), 12);
    EXPECT_DOUBLE_EQ(h["je"].toDouble(), 27);
    EXPECT_NEAR(h["se"].toDouble(), 2.6, 1e-9);
    EXPECT_DOUBLE_EQ(h["yfkje"].toDouble(), 50);
    // The unpaid amount is je minus the deposit, 27 − 50 = −23, so a deposit above the total is
    // stored as a negative balance.
    EXPECT_DOUBLE_EQ(h["wfkje"].toDouble(), -23);
    EXPECT_EQ(h["drq"].toString(), DateText::today());
    const QVariantMap line = row("select * from dd_cgmxb where cgdh= :c and spbh='SP001'", {{"c", no}});
    EXPECT_DOUBLE_EQ(line["je"].toDouble(), 7);
    EXPECT_DOUBLE_EQ(line["dj"].toDouble(), 3.5);
    EXPECT_EQ(line["qxdw"].toString(), QStringLiteral("天"));
    EXPECT_EQ(line["sppyzjh"].toString(), PinyinInitials(QStringLiteral("可口可乐")));
    EXPECT_EQ(line["djlx"].toString(), QStringLiteral("采购单"));
    EXPECT_NEAR(value("select se from dd_cgmxb where cgdh= :c and spbh='SP003'", {{"c", no}}), 2.6, 1e-9);
    const QVariantMap deposit = row("select * from dd_hkb where qkdh= :c", {{"c", no}});
    EXPECT_EQ(deposit["zy"].toString(), QStringLiteral("定金"));
    EXPECT_EQ(deposit["bz"].toString(), QStringLiteral("应付款"));
    EXPECT_EQ(deposit["khbh"].toString(), "G001");
    EXPECT_DOUBLE_EQ(deposit["hkje"].toDouble(), 50);
    EXPECT_EQ(payments(no), 1);
    EXPECT_EQ(sqlCount("dd_kcb"), 0);  // an order moves no stock

    // The finance windows record a payment of their own, numbered first.
    sqlExec("insert into dd_hkb(zddh,qkdh,zy,hkje,bz) values('CW0000000000001',:c,'货款',30,'应付款')", {{"c", no}});
    // The 货款 row has the lower zddh, so the reopened window must find the deposit by its 定金 row
    // and not by taking the first row.
    openStored(no);
    EXPECT_EQ(w->edjlx->text(), QStringLiteral("采购单"));
    EXPECT_EQ(w->Edit57->text(), "50");  // the deposit, not the first payment
    EXPECT_EQ(panel(5), "2.60");
    typeText(w->Edit57, "80");
    save();
    // The revised save keeps one header and one row of each kind. The deposit row is rewritten to
    // 80, the finance payment of 30 is left alone, and yfkje becomes 80 + 30 = 110.
    EXPECT_EQ(sqlCount("dd_cghzb"), 1);
    EXPECT_EQ(payments(no), 2);
    EXPECT_DOUBLE_EQ(value("select hkje from dd_hkb where qkdh= :c and zy='定金'", {{"c", no}}), 80);
    EXPECT_DOUBLE_EQ(value("select hkje from dd_hkb where qkdh= :c and zy='货款'", {{"c", no}}), 30);
    EXPECT_DOUBLE_EQ(value("select yfkje from dd_cghzb where cgdh= :c", {{"c", no}}), 110);

    // 前一张 shows the deposit of the document it loads.
    clickButton(w.get(), "BitBtn16");
    // After the save the window moved on to a new document, so 前一张 loads the one just revised.
    EXPECT_EQ(w->Edit2->text(), no);
    EXPECT_EQ(w->Edit57->text(), "80");
}

// An order with a deposit and a payment saved again for another supplier
// takes both along.
TEST_F(PurchaseSave, AnOrderSavedForAnotherSupplierTakesItsPaymentsAlong)
{
    openKind(QStringLiteral("采购单"));
    supplier();
    typeLine("SP003", QStringLiteral("矿泉水"), "10", "2");
    typeText(w->Edit57, "5");
    const QString no = save();
    // This payment row names G001, so the supplier change has to rewrite it as well as the deposit
    // row.
    sqlExec("insert into dd_hkb(zddh,qkdh,zy,hkje,bz,khbh,khmc) values('CW0000000000001',:c,'货款',3,'应付款','G001','华联供货商')",
            {{"c", no}});
    openStored(no);
    typeText(w->Edit21, "G002");
    clickButton(w.get(), "BitBtn10");
    ASSERT_EQ(w->Edit3->text(), QStringLiteral("东方批发"));
    save();
    EXPECT_EQ(boxes(), QStringList());
    const QString party = QStringLiteral("G002/东方批发/13900002222");
    // group_concat over the rows in zddh order gives one entry per dd_hkb row. Both rows must
    // carry G002's code, name and phone from dd_gysmcb.
    EXPECT_EQ(sqlValue("select group_concat(p,',') from (select khbh||'/'||khmc||'/'||lxdh as p from dd_hkb "
                       "where qkdh= :c order by zddh)", {{"c", no}}).toString(),
              party + "," + party);
    // Both rows still count toward yfkje: the deposit 5 plus the payment 3 makes 8.
    EXPECT_DOUBLE_EQ(value("select yfkje from dd_cghzb where cgdh= :c", {{"c", no}}), 8);
}

TEST_F(PurchaseSave, ARequestGoesToABranchChosenInTheBranchPicker)
{
    openKind(QStringLiteral("申请单"));
    // A request relabels the counterparty fields as a warehouse. The window hides BitBtn7 and
    // shows BitBtn14.
    EXPECT_EQ(w->Label21->text(), QStringLiteral("仓库编号"));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("仓库名称"));
    EXPECT_FALSE(w->BitBtn7->isVisible());
    EXPECT_TRUE(w->BitBtn14->isVisible());
    typeText(w->Edit21, "G001");  // the typed text plays no part
    onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "Formdcfdxx");
        EXPECT_EQ(d->windowTitle(), QStringLiteral("分店信息"));
        auto* grid = child<DbGrid>(d, "DBGrid1");
        EXPECT_EQ(grid->model()->rowCount(), 2);
        clickGridRow(grid, "ckmc", QStringLiteral("东店"));
        pressKey(grid, Qt::Key_Return);  // Enter chooses
    });
    // For a request BitBtn10 opens the branch picker. For an order, supplier() uses the same
    // button to look up the typed supplier code.
    clickButton(w.get(), "BitBtn10");
    // Edit21 gets the code of the 东店 row chosen in the picker.
    EXPECT_EQ(w->Edit21->text(), "2");
    EXPECT_EQ(w->Edit3->text(), QStringLiteral("东店"));
    typeLine("SP001", QStringLiteral("可口可乐"), "5", "2.1");
    const QString no = save();  // 已付款金额 empty: asked, answered yes
    EXPECT_EQ(boxes(), QStringList({QStringLiteral("已付款金额为0,确认要保存吗？")}));
    const QVariantMap h = row("select * from dd_cghzb where cgdh= :c", {{"c", no}});
    EXPECT_EQ(h["djlx"].toString(), QStringLiteral("申请单"));
    EXPECT_EQ(h["khbh"].toString(), "2");
    EXPECT_EQ(h["khmc"].toString(), QStringLiteral("东店"));
    EXPECT_DOUBLE_EQ(h["yfkje"].toDouble(), 0);
    // With nothing paid, the whole 5 × 2.1 = 10.5 is unpaid, and no dd_hkb row is written.
    EXPECT_NEAR(h["wfkje"].toDouble(), 10.5, 1e-9);
    EXPECT_EQ(payments(no), 0);
    EXPECT_EQ(value("select count(*) from dd_cgmxb where cgdh= :c and djlx='申请单' and khmc='东店'", {{"c", no}}), 1);
}

TEST_F(PurchaseSave, RefusalsWriteNothing)
{
    struct Case {
        const char* date;
        const char* code;
        const char* name;
        const char* deposit;
        int answer;  // to the zero-deposit question
        const char* message;
    };
    // Each case first fills a valid document, then overwrites the date, code, name or deposit. In
    // the zero-deposit cases the answer is No, so the confirmation question is itself the refusal.
    // Deposits that round to 0.00 at the cent, including −0.004, count as zero and not as
    // negative.
    const Case cases[] = {
        {"", "G001", "华联供货商", "5", Msg::Yes, "日期不能为空！"},
        {"2024-01-01", "", "华联供货商", "5", Msg::Yes, "供货商编号不能为空！"},
        {"2024-01-01", "G001", "", "5", Msg::Yes, "供货商名称不能为空！"},
        {"2024-02-30", "G001", "华联供货商", "5", Msg::Yes, "日期“2024-02-30”不是有效的日期"},
        {"2024-01-01", "G001", "华联供货商", "-", Msg::Yes, "已付款金额"},
        {"2024-01-01", "G001", "华联供货商", "-10", Msg::Yes, "已付款金额不能为负数！"},
        {"2024-01-01", "G001", "华联供货商", "-0.01", Msg::Yes, "已付款金额不能为负数！"},
        {"2024-01-01", "G001", "华联供货商", "0", Msg::No, "已付款金额为0,确认要保存吗？"},
        // A deposit that comes to 0.00 at the cent is none, as 0 is.
        {"2024-01-01", "G001", "华联供货商", "0.004", Msg::No, "已付款金额为0,确认要保存吗？"},
        {"2024-01-01", "G001", "华联供货商", "1e-7", Msg::No, "已付款金额为0,确认要保存吗？"},
        {"2024-01-01", "G001", "华联供货商", "-0.004", Msg::No, "已付款金额为0,确认要保存吗？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        openKind(QStringLiteral("采购单"));
        typeText(w->Edit21, "G001");
        typeText(w->Edit3, QStringLiteral("华联供货商"));
        typeLine("SP001", QStringLiteral("可口可乐"), "1", "2");
        typeText(w->Edit1, QString::fromUtf8(c.date));
        typeText(w->Edit21, QString::fromUtf8(c.code));
        typeText(w->Edit3, QString::fromUtf8(c.name));
        w->Edit57->setText(QString::fromUtf8(c.deposit));
        msgs.clear();
        msgs.answer(c.answer);
        save();
        ASSERT_FALSE(boxes().isEmpty());
        EXPECT_TRUE(boxes().last().contains(QString::fromUtf8(c.message))) << boxes().join('\n').toStdString();
        EXPECT_EQ(sqlCount("dd_cghzb"), 0);
        EXPECT_EQ(sqlCount("dd_cgmxb"), 0);
        EXPECT_EQ(sqlCount("dd_hkb"), 0);
        // The number is still today(1), so a refused save neither used up the number nor cleared
        // the window.
        EXPECT_EQ(w->Edit2->text(), today(1));  // the document stays on the screen
    }
}

TEST_F(PurchaseSave, AFailurePartWayLeavesTheStoredDocumentAndItsDepositAsTheyWere)
{
    openKind(QStringLiteral("采购单"));
    supplier();
    typeLine("SP001", QStringLiteral("可口可乐"), "4", "2");
    typeText(w->Edit57, "5");
    const QString no = save();
    openStored(no);
    // The trigger aborts every insert into dd_cghzb, so the revised save fails while writing the
    // header. The checks after it show the old single line, the amount 4 × 2 = 8 and the deposit 5
    // still stored.
    sqlExec("create trigger full before insert on dd_cghzb begin select raise(abort,'磁盘已满'); end");
    typeLine("SP002", QStringLiteral("雪碧"), "9", "1");
    typeText(w->Edit57, "20");
    msgs.clear();
    save();
    ASSERT_FALSE(boxes().isEmpty());
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("磁盘已满")));
    EXPECT_EQ(sqlCount("dd_cgmxb", "cgdh= :c", {{"c", no}}), 1);
    EXPECT_DOUBLE_EQ(value("select je from dd_cghzb where cgdh= :c", {{"c", no}}), 8);
    EXPECT_DOUBLE_EQ(value("select hkje from dd_hkb where qkdh= :c", {{"c", no}}), 5);
    // The window's working lines remain: the reopened SP001 and the typed SP002.
    EXPECT_EQ(sqlCount("dd_cgmxbls"), 2);  // the lines being entered stay
}

// One line of 可口可乐 with its dates and batch B1, typed and taken.
void TypeBatchLine(TFormxzcg* w)
{
    typeText(w->Edit6, "SP001");
    typeText(w->Edit7, QStringLiteral("可口可乐"));
    typeText(w->Edit12, "1");
    typeText(w->Edit13, "2");
    typeText(w->Edit11, "2024-01-01");
    typeText(w->eyxrq, "2025-01-01");
    typeText(w->eph, "B1");
    clickButton(w, "BitBtn1");
}

TEST_F(PurchaseSave, NewBatchesOfTheLinesAreRegisteredOnce)
{
    openKind(QStringLiteral("采购单"));
    supplier();
    // The same SP001/B1 line is added twice. SP002 has no expiry date. Three lines are entered,
    // but only one batch row is registered.
    for (int i = 0; i < 2; ++i) {
        TypeBatchLine(w.get());
    }
    typeText(w->Edit6, "SP002");
    typeText(w->Edit7, QStringLiteral("雪碧"));
    typeText(w->Edit12, "1");
    typeText(w->Edit11, "2024-03-01");  // no expiry date: no batch
    clickButton(w.get(), "BitBtn1");
    ASSERT_EQ(sqlCount("dd_cgmxbls"), 3) << msgs.texts().join(' ').toStdString();
    // A nonzero deposit keeps the zero-deposit question from appearing.
    typeText(w->Edit57, "1");
    save();
    EXPECT_EQ(sqlCount("dd_jyphb"), 1);
    const QVariantMap b = row("select * from dd_jyphb");
    EXPECT_EQ(b["spbh"].toString(), "SP001");
    EXPECT_EQ(b["ph"].toString(), "B1");
    EXPECT_EQ(b["yxrq"].toString(), "2025-01-01");
}

TEST_F(PurchaseSave, OneGoodsFoundIsTakenAndTheDownArrowAddsALineOnlyFromTheLineEditors)
{
    openKind(QStringLiteral("采购单"));
    supplier();
    typeText(w->Edit6, QStringLiteral("矿泉"));
    // With a single match for 矿泉, the search fills the editors directly: code SP003, both numbers
    // set to 1, maker and licence number.
    clickButton(w.get(), "BitBtn11");  // one match: no picker
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_EQ(w->Edit6->text(), "SP003");
    EXPECT_EQ(w->Edit13->text(), "1");
    EXPECT_EQ(w->Edit12->text(), "1");
    EXPECT_EQ(w->Edit15->text(), QStringLiteral("山泉厂"));
    EXPECT_EQ(w->epzwh->text(), QStringLiteral("卫食123"));
    // Down in a line editor adds the line and clears the editors for the next one.
    pressKey(w->Edit12, Qt::Key_Down);
    EXPECT_EQ(sqlCount("dd_cgmxbls"), 1);
    EXPECT_EQ(w->Edit6->text(), "");
    typeText(w->Edit6, "SP001");
    typeText(w->Edit7, QStringLiteral("可口可乐"));
    w->DBGrid1->setFocus();
    // Down in the grid adds nothing, so the count stays at 1 even though code and name are typed.
    pressKey(w->DBGrid1, Qt::Key_Down);
    EXPECT_EQ(sqlCount("dd_cgmxbls"), 1);
}

// A failure while registering the batches keeps the purchase (the register
// only feeds the batch pickers), and the window says what was not done.
TEST_F(PurchaseSave, ABatchRegisterThatRefusesKeepsTheDocumentAndTheWindowSaysSo)
{
    // Only inserts into the batch register are refused. The purchase itself saves normally.
    sqlExec("create trigger refuse_batch before insert on dd_jyphb begin select raise(abort,'磁盘已满'); end");
    openKind(QStringLiteral("采购单"));
    supplier();
    TypeBatchLine(w.get());
    typeText(w->Edit57, "1");
    msgs.clear();
    const QString no = save();
    // The single box must be the warning that names the saved number. The stored line count of 1
    // shows the document was kept.
    ASSERT_EQ(boxes().size(), 1) << boxes().join(' ').toStdString();
    EXPECT_EQ(boxes().last(), QStringLiteral("单据%1已保存，但其中商品的批号没有登记，选择批号时不会列出这些批号。").arg(no));
    EXPECT_EQ(sqlCount("dd_cgmxb", "cgdh= :c", {{"c", no}}), 1);
    EXPECT_EQ(sqlCount("dd_jyphb"), 0);
}
