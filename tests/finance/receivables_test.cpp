// The receivables and payables windows: one receipt or payment through the
// dialog, batches, deleting a record, and the ticks that 查询 clears.
#include "finance/financetest.h"
#include "finance/xzysk.h"
#include "finance/yfkgl.h"
#include "finance/yskgl.h"
#include "stockin/pdftext.h"

#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QStatusBar>

namespace {

class ReceivablesTest : public FinanceTest {
protected:
    TFormyskgl* openReceivables()
    {
        EXPECT_TRUE(OpenRegisteredWindow("s_yskgl"));
        return Formyskgl;
    }
    TFormyfkgl* openPayables()
    {
        EXPECT_TRUE(OpenRegisteredWindow("s_yfkgl"));
        return Formyfkgl;
    }
    // Records one receipt or payment of `amount` through the dialog for the
    // document clicked, printing its voucher to `pdf`.
    void receive(TSettlementListForm* w, const QString& no, const QString& amount, const QString& pdf,
                 const std::function<void(TFormxzysk*)>& check = {})
    {
        clickGridRow(w->dbgrid3, w->dbgrid3->query()->hasField("xsdh") ? "xsdh" : "ddbh", no, 1);
        onDialog([=](QDialog* d) {
            auto* x = qobject_cast<TFormxzysk*>(d);
            ASSERT_NE(x, nullptr);
            if (check)
                check(x);
            typeText(x->Edit9, amount);
            typeText(x->Edit8, "货款");
            press(x, "spSkinButton1");
        });
        printTo(pdf);
        press(w, "spSkinButton9");
    }
};

} // namespace

TEST_F(ReceivablesTest, ReceivePartThenTheRestOfASale)
{
    addStockOut("CK001", 500);
    addStockOut("CK002", 80);
    TFormyskgl* w = openReceivables();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "应收款管理");
    EXPECT_EQ(fieldOf(w->dbgrid3, "xsdh"), QStringList({"CK001", "CK002"}));
    EXPECT_EQ(w->panelText(1), "580.00");

    const QString pdf = programDir() + "voucher1.pdf";
    receive(w, "CK001", "149.5", pdf, [](TFormxzysk* x) {
        EXPECT_EQ(x->windowTitle(), "新增应收款管理");
        EXPECT_EQ(x->Edit1->text(), "CK001");
        EXPECT_EQ(x->Edit12->text(), "500.00");
        EXPECT_EQ(x->Edit4->text(), "500.00");
        EXPECT_EQ(x->Edit5->text(), "0.00");
        EXPECT_EQ(x->Edit7->text(), "HT-CK001");
        EXPECT_EQ(x->ComboBox5->currentText(), "现金");
        EXPECT_TRUE(x->Edit6->text().startsWith("CW"));
    });
    EXPECT_TRUE(boxes().contains("数据保存成功！"));
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(",").toStdString();
    QVariantMap h = stockOut("CK001");
    EXPECT_EQ(h["yfkje"].toDouble(), 149.5);
    EXPECT_EQ(h["wfkje"].toDouble(), 350.5);
    const QVariantMap r = rowText("select * from dd_hkb where qkdh='CK001'");
    EXPECT_EQ(r["bz"], "应收款");
    EXPECT_EQ(r["czy"], "admin");
    EXPECT_EQ(r["sgdh"], "HT-CK001");
    EXPECT_EQ(r["khbh"], "K001");
    EXPECT_EQ(r["skfs"], "现金");
    EXPECT_EQ(r["djrq"], daysAgo(0));
    // The voucher carries the amount in words and the payment number.
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("壹佰肆拾玖元伍角")) << text.toStdString();
    EXPECT_TRUE(text.contains(r["zddh"].toString()));
    // The list stays on the document, its payments page shows the record.
    EXPECT_EQ(w->currentKey(), "CK001");
    EXPECT_EQ(fieldOf(w->DBGridEh1, "hkje"), QStringList({"149.5"}));

    // The rest with 结清.
    clickGridRow(w->dbgrid3, "xsdh", "CK001", 1);
    onDialog([](QDialog* d) {
        auto* x = qobject_cast<TFormxzysk*>(d);
        EXPECT_EQ(x->Edit4->text(), "350.50");
        EXPECT_EQ(x->Edit5->text(), "149.50");
        press(x, "BitBtn2");
        EXPECT_EQ(x->Edit9->text(), "350.5");
        press(x, "spSkinButton1");
    });
    printTo(programDir() + "voucher2.pdf");
    press(w, "spSkinButton9");
    h = stockOut("CK001");
    EXPECT_EQ(h["yfkje"].toDouble(), 500);
    EXPECT_EQ(h["wfkje"].toDouble(), 0);
    EXPECT_EQ(stockOut("CK002")["wfkje"].toDouble(), 80);

    // Settled documents under 已付清, the other under 未付清.
    clickButton(w, "rbb2");
    press(w, "spSkinButton5");
    EXPECT_EQ(fieldOf(w->dbgrid3, "xsdh"), QStringList({"CK001"}));
    clickButton(w, "rbb3");
    press(w, "spSkinButton5");
    EXPECT_EQ(fieldOf(w->dbgrid3, "xsdh"), QStringList({"CK002"}));
}

// A receipt typed with half a cent is received in cents, to the even
// neighbour, and the header shows what that leaves owing. Settled in full
// by 结清 or by the batch, the cents it shows are received, and the
// document owes nothing afterwards and is listed as paid.
TEST_F(ReceivablesTest, SettlingInFullAfterAHalfCentReceiptLeavesNothingOwing)
{
    const struct {
        const char* no;
        const char* typed;
        const char* first;  // as received
        const char* shownOwing;
        bool batch;
        double rest;
    } cases[] = {
        {"CK001", "0.375", "0.38", "0.62", false, 0.62},
        {"CK002", "0.875", "0.88", "0.12", false, 0.12},
        {"CK003", "0.375", "0.38", "0.62", true, 0.62},
        {"CK004", "0.875", "0.88", "0.12", true, 0.12},
    };
    for (const auto& c : cases)
        addStockOut(c.no, 1);
    TFormyskgl* w = openReceivables();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        receive(w, c.no, c.typed, programDir() + "first.pdf");
        EXPECT_EQ(stockOut(c.no)["wfkje"].toString(), c.shownOwing);
        if (c.batch) {
            clickGridRow(w->dbgrid3, "xsdh", c.no, 0);
            msgs.answer(Msg::Yes);
            press(w, "spb1");
            EXPECT_TRUE(boxes().contains("批量还款成功！"));
        } else {
            clickGridRow(w->dbgrid3, "xsdh", c.no, 1);
            onDialog([&](QDialog* d) {
                auto* x = qobject_cast<TFormxzysk*>(d);
                ASSERT_NE(x, nullptr);
                EXPECT_EQ(x->Edit4->text(), c.shownOwing);
                press(x, "BitBtn2");
                EXPECT_EQ(x->Edit9->text(), QString::number(c.rest));
                press(x, "spSkinButton1");
            });
            printTo(programDir() + "rest.pdf");
            press(w, "spSkinButton9");
        }
        const QVariantMap h = stockOut(c.no);
        EXPECT_EQ(h["yfkje"].toDouble(), 1);
        EXPECT_EQ(h["wfkje"].toDouble(), 0);
        EXPECT_EQ(column("select hkje from dd_hkb where qkdh= :q order by iid", {{"q", c.no}}),
                  QStringList({c.first, QString::number(c.rest)}));
    }
    clickButton(w, "rbb3");  // 未付清
    press(w, "spSkinButton5");
    EXPECT_EQ(fieldOf(w->dbgrid3, "xsdh"), QStringList());
    clickButton(w, "rbb2");  // 已付清
    press(w, "spSkinButton5");
    EXPECT_EQ(fieldOf(w->dbgrid3, "xsdh"), QStringList({"CK001", "CK002", "CK003", "CK004"}));
}

// The dialog refuses what it cannot store, and stores a receipt once only.
TEST_F(ReceivablesTest, ReceiptDialogRefusals)
{
    addStockOut("CK001", 100);
    TFormyskgl* w = openReceivables();
    clickGridRow(w->dbgrid3, "xsdh", "CK001", 1);
    struct Case {
        const char* what;
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {
        {"no amount", "Edit9", "", "还款金额不能为空！"},
        {"no number", "Edit1", "", "单据号不能为空！"},
        {"no name", "Edit2", "", "名称不能为空！"},
        {"no code", "Edit3", "", "编号不能为空！"},
        {"an amount that is no number", "Edit9", "12-3", "本次收款金额“12-3”不是有效的数字"},
        {"an amount of nan", "Edit9", "nan", "本次收款金额“nan”不是有效的数字"},
        {"an amount no shop has", "Edit9", "1e20", "本次收款金额“100000000000000000000”超出了账上能记的最大数字（须小于1万亿）"},
        // What comes to 0.00 at the cent receives nothing: 0 as no amount,
        // a figure that rounds to it saying so.
        {"an amount of 0", "Edit9", "0", "还款金额不能为空！"},
        {"an amount below a cent", "Edit9", "0.004", "还款金额“0.004”记到分是0.00，还款金额至少是0.01！"},
        {"an amount of 1e-7", "Edit9", "1e-7", "还款金额“0.0000001”记到分是0.00，还款金额至少是0.01！"},
        {"an amount of full-width 1e-7", "Edit9", "１ｅ－７", "还款金额“0.0000001”记到分是0.00，还款金额至少是0.01！"},
        {"the 30th of February", "Edit10", "2026-02-30", "登记日期“2026-02-30”不是有效的日期"},
        {"a date that is no date", "Edit10", "明天", "登记日期“明天”不是有效的日期"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        msgs.clear();
        onDialog([&](QDialog* d) {
            auto* x = qobject_cast<TFormxzysk*>(d);
            activate(d);
            if (QString(c.field) != "Edit9")
                x->Edit9->setText("10");
            x->findChild<QLineEdit*>(c.field)->setText(QString::fromUtf8(c.text));
            press(x, "spSkinButton1");
            EXPECT_TRUE(x->isVisible());
            EXPECT_EQ(focused(), c.field);  // the clerk is sent back to the field
            press(x, "spSkinButton2");
        });
        press(w, "spSkinButton9");
        EXPECT_EQ(boxes().value(0), QString::fromUtf8(c.message));
        EXPECT_EQ(sqlCount("dd_hkb"), 0);
        EXPECT_EQ(stockOut("CK001")["wfkje"].toDouble(), 100);
    }

    // A voucher that cannot print leaves the dialog open with its receipt
    // stored once: 保存 cannot store it again.
    QFile::remove(programDir() + "report/stpt.rmf");
    msgs.clear();
    onDialog([&](QDialog* d) {
        auto* x = qobject_cast<TFormxzysk*>(d);
        x->Edit9->setText("30");
        press(x, "spSkinButton1");
        EXPECT_FALSE(x->spSkinButton1->isEnabled());
        x->spSkinButton1->click();
        press(x, "spSkinButton2");
    });
    press(w, "spSkinButton9");
    EXPECT_EQ(sqlCount("dd_hkb"), 1);
    EXPECT_EQ(stockOut("CK001")["wfkje"].toDouble(), 70);
}

// The clerk opens the dialog on the amount, and Tab passes the figures the
// list filled in: amount, 结清, date, >>>, description, 选择, the buttons,
// then contract number and method. A receipt typed with keys only, saved
// by Enter on 保存.
TEST_F(ReceivablesTest, AReceiptIsTypedWithTheKeyboardOnly)
{
    addStockOut("CK001", 100);
    TFormyskgl* w = openReceivables();
    clickGridRow(w->dbgrid3, "xsdh", "CK001", 1);
    onDialog([&](QDialog* d) {
        CloseOnExit close{d};
        activate(d);
        EXPECT_EQ(focused(), "Edit9");
        EXPECT_EQ(tabWalk(d), QStringList({"Edit9", "BitBtn2", "Edit10", "BitBtn1", "Edit8", "BitBtn4", "spSkinButton3",
                                           "spSkinButton1", "spSkinButton2", "Edit7", "ComboBox5"}));
        ASSERT_EQ(focused(), "Edit9");
        typeKeys("30");
        key(Qt::Key_Tab, 2);
        ASSERT_EQ(focused(), "Edit10");
        typeKeys(daysAgo(1));  // the date, typed over
        key(Qt::Key_Tab, 2);
        ASSERT_EQ(focused(), "Edit8");
        typeKeys("first part");
        key(Qt::Key_Tab, 3);
        ASSERT_EQ(focused(), "spSkinButton1");
        key(Qt::Key_Return);
    });
    printTo(programDir() + "kb.pdf");
    press(w, "spSkinButton9");
    EXPECT_TRUE(boxes().contains("数据保存成功！")) << boxes().join(" / ").toStdString();
    const QVariantMap r = rowText("select * from dd_hkb where qkdh='CK001'");
    EXPECT_EQ(r["hkje"].toDouble(), 30);
    EXPECT_EQ(r["djrq"], daysAgo(1));
    EXPECT_EQ(r["zy"], "first part");
    EXPECT_EQ(stockOut("CK001")["wfkje"].toDouble(), 70);
}

TEST_F(ReceivablesTest, BatchSettlesTheTickedDocuments)
{
    addStockOut("CK001", 100);
    addStockOut("CK002", 250.5);
    addStockOut("CK003", 30);
    addStockOut("CK004", 40);
    // CK002 has part paid already; CK004 is settled.
    sqlExec("insert into dd_hkb(zddh,qkdh,hkje,bz) values('CW0','CK002',50,'应收款'),('CW9','CK004',40,'应收款')");
    sqlExec("update dd_ckhzb set yfkje=50,wfkje=200.5 where xsdh='CK002'");
    sqlExec("update dd_ckhzb set yfkje=40,wfkje=0 where xsdh='CK004'");
    TFormyskgl* w = openReceivables();

    // Nothing ticked: the window says so and records nothing.
    msgs.clear();
    press(w, "spb1");
    EXPECT_EQ(boxes(), QStringList({"请先钩选要批量收款的记录！"}));

    for (const char* no : {"CK001", "CK002", "CK003", "CK004"})
        clickGridRow(w->dbgrid3, "xsdh", no, 0);
    EXPECT_EQ(sqlValue("select count(*) from dd_ckhzb where sfxz=1").toInt(), 4);
    msgs.clear();
    msgs.answer(Msg::Yes);
    press(w, "spb1");
    EXPECT_EQ(boxes(), QStringList({"您确定要把钩选的记录批量收款吗(批量收款后，钩选记录不再欠款了)", "批量还款成功！"}));
    EXPECT_EQ(column("select qkdh||':'||hkje from dd_hkb where zy='批量还款' order by zddh"),
              QStringList({"CK001:100.0", "CK002:200.5", "CK003:30.0"}));
    for (const char* no : {"CK001", "CK002", "CK003", "CK004"}) {
        SCOPED_TRACE(no);
        const QVariantMap h = stockOut(no);
        EXPECT_EQ(h["wfkje"].toDouble(), 0);
        EXPECT_EQ(h["yfkje"].toDouble(), h["je"].toDouble());
    }

    // 查询 clears the ticks of the listed documents only.
    sqlExec("insert into dd_ckhzb(xsdh,khbh,khmc,je,drq,sfxz) values('CK900','K002','城西超市',5,:d,1)", {{"d", daysAgo(0)}});
    typeText(w->Edit4, "城东");
    press(w, "spSkinButton5");
    EXPECT_EQ(sqlValue("select count(*) from dd_ckhzb where sfxz=1").toInt(), 1);
    EXPECT_EQ(sqlValue("select xsdh from dd_ckhzb where sfxz=1").toString(), "CK900");
}

// Tab walks the filters row by row and reaches the payment records only
// after the list of documents they belong to.
TEST_F(ReceivablesTest, TabWalksTheFiltersBeforeTheLists)
{
    // Below the documents: the pages' tabs, the payment records, their buttons.
    const QStringList payments{"qt_tabwidget_tabbar", "DBGridEh1",      "spSkinButton9", "spSkinButton10",
                               "spSkinButton11",      "spSkinButton14", "spSkinButton1"};
    struct Case {
        const char* menu;
        QStringList filters;
    } cases[] = {
        {"s_yskgl", {"Edit4", "BitBtn4", "Edit2", "BitBtn2", "Edit3", "BitBtn3", "Edit6", "Edit1", "ComboBox1", "Edit5",
                     "ComboBox2", "rbb1", "spSkinButton5", "spb1", "spSkinButton4", "dbgrid3"}},
        {"s_yfkgl", {"Edit4", "BitBtn4", "Edit2", "BitBtn2", "Edit3", "BitBtn3", "Edit1", "Edit5", "ComboBox2", "rbb1",
                     "spSkinButton5", "spb1", "spSkinButton4", "dbgrid3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        ASSERT_TRUE(OpenRegisteredWindow(c.menu));
        activate(Formmain);
        QWidget* w = c.menu == QString("s_yskgl") ? static_cast<QWidget*>(Formyskgl) : Formyfkgl;
        ASSERT_NE(w, nullptr);
        w->findChild<QWidget*>("Edit4")->setFocus();
        EXPECT_EQ(tabWalk(Formmain), c.filters + payments);
        w->close();
        processEvents();
    }
}

// The status bar's total, received and outstanding follow the list after a
// receipt, a batch and a delete, as they do after 查询.
TEST_F(ReceivablesTest, TotalsFollowEveryReceipt)
{
    addStockOut("CK001", 500);
    addStockOut("CK002", 80);
    TFormyskgl* w = openReceivables();
    auto totals = [w] {
        QStringList out;
        for (const char* panel : {"sb1_panel1", "sb1_panel3", "sb1_panel5"})
            out << w->sb1->findChild<QLabel*>(panel)->text();
        return out.join('/');
    };
    EXPECT_EQ(totals(), "580.00/0.00/580.00");
    receive(w, "CK001", "149.5", programDir() + "t1.pdf");
    EXPECT_EQ(totals(), "580.00/149.50/430.50");
    clickGridRow(w->dbgrid3, "xsdh", "CK002", 0);
    msgs.answer(Msg::Yes);
    press(w, "spb1");
    EXPECT_EQ(totals(), "580.00/229.50/350.50");
    clickGridRow(w->dbgrid3, "xsdh", "CK001", 1);
    clickGridRow(w->DBGridEh1, "hkje", "149.5");
    msgs.answer(Msg::Yes);
    press(w, "spSkinButton10");
    EXPECT_EQ(totals(), "580.00/80.00/500.00");
    EXPECT_EQ(stockOut("CK001")["wfkje"].toDouble(), 500);
}

// Deleting a record gives back exactly what it took, on both windows.
TEST_F(ReceivablesTest, DeletingARecordGivesItsAmountBack)
{
    addStockOut("CK001", 10);
    addStockIn("RK001", 10);
    sqlExec("insert into dd_hkb(zddh,qkdh,hkje,bz,djrq) values('CW1','CK001',2.125,'应收款',:d),('CW2','RK001',2.125,'应付款',:d),"
            "('CW3','RK001',5,'应付款',:d)", {{"d", daysAgo(1)}});
    sqlExec("update dd_ckhzb set yfkje=2.12,wfkje=7.88");
    sqlExec("update dd_rkhzb set yfkje=7.12,wfkje=2.88");

    TFormyskgl* r = openReceivables();
    clickGridRow(r->dbgrid3, "xsdh", "CK001", 1);
    msgs.answer(Msg::Yes);
    press(r, "spSkinButton10");
    EXPECT_EQ(msgs.shown.at(0).text, "您确定要删除自动单号为：CW1记录吗？");
    EXPECT_EQ(stockOut("CK001")["yfkje"].toDouble(), 0);
    EXPECT_EQ(stockOut("CK001")["wfkje"].toDouble(), 10);
    EXPECT_TRUE(fieldOf(r->DBGridEh1, "zddh").isEmpty());
    r->close();
    processEvents();

    TFormyfkgl* p = openPayables();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), "进货应付款管理");
    clickGridRow(p->dbgrid3, "ddbh", "RK001", 1);
    EXPECT_EQ(fieldOf(p->DBGridEh1, "zddh"), QStringList({"CW2", "CW3"}));
    msgs.answer(Msg::No);
    press(p, "spSkinButton10");
    EXPECT_EQ(sqlCount("dd_hkb", "qkdh='RK001'"), 2);
    EXPECT_EQ(enterOnEveryBox([&] { press(p, "spSkinButton10"); }), QStringList{"您确定要删除自动单号为：CW2记录吗？"});
    EXPECT_EQ(sqlCount("dd_hkb", "qkdh='RK001'"), 2);
    msgs.answer(Msg::Yes);
    press(p, "spSkinButton10");
    EXPECT_EQ(stockIn("RK001")["yfkje"].toDouble(), 5);
    EXPECT_EQ(stockIn("RK001")["wfkje"].toDouble(), 5);
    EXPECT_EQ(fieldOf(p->DBGridEh1, "zddh"), QStringList({"CW3"}));
}

// A payment against a stock-in through the payables window.
TEST_F(ReceivablesTest, PayASupplierForAStockIn)
{
    addStockIn("RK001", 1200);
    TFormyfkgl* p = openPayables();
    // The hint over the payment buttons reads as Chinese, no stray character.
    EXPECT_EQ(child<QLabel>(p, "Label7")->text(), "提示：先选择上面一条采购记录再点“新增付款”按钮！");
    receive(p, "RK001", "1000", programDir() + "pay.pdf", [](TFormxzysk* x) {
        EXPECT_EQ(x->windowTitle(), "新增应付款管理");
        EXPECT_EQ(x->Label2->text(), "供应商名称");
        EXPECT_FALSE(x->receivable());
    });
    EXPECT_EQ(stockIn("RK001")["yfkje"].toDouble(), 1000);
    EXPECT_EQ(stockIn("RK001")["wfkje"].toDouble(), 200);
    EXPECT_EQ(sqlValue("select bz from dd_hkb where qkdh='RK001'").toString(), "应付款");
    EXPECT_EQ(p->panelText(3), "1200.00");
}

// An operator who sees only his own documents finds the operator box on
// his name and only his documents listed.
TEST_F(ReceivablesTest, OperatorLimitedToOwnDocuments)
{
    addStockOut("CK001", 10, "K001", "城东便利店", QString(), "admin名");
    addStockOut("CK002", 20, "K001", "城东便利店", QString(), "李伟");
    CurrentUserScope = "自已输入的数据";
    CurrentUserName = "李伟";
    TFormyskgl* w = openReceivables();
    EXPECT_FALSE(w->ComboBox2->isEnabled());
    EXPECT_EQ(w->ComboBox2->currentText(), "李伟");
    EXPECT_EQ(fieldOf(w->dbgrid3, "xsdh"), QStringList({"CK002"}));
}
