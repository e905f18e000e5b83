// The period statement windows as a person uses them: build, show, save and
// find in the history, the batch with its line edit, the prints.
#include "shell/coretest.h"
#include "finance/cwskgl.h"
#include "finance/cwskgl_fk.h"
#include "finance/focuskeys.h"
#include "finance/finance.h"
#include "finance/statementtest.h"
#include "finance/xgcwdz.h"
#include "masterdata/masterdata.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/text/datetext.h"
#include "platform/report/reportprintdialog.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/progresspainter.h"
#include "platform/xls/xlsreader.h"
#include "stockin/pdftext.h"
#include "support/data/olderschema.h"

#include <QComboBox>
#include <functional>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QApplication>
#include <QTest>

namespace {

class StatementWindows : public StatementHistoryOf<CoreTest>, protected FocusKeys {
protected:
    void SetUp() override
    {
        StatementHistoryOf<CoreTest>::SetUp();
        InstallMasterDataWindows();
        InstallPeriodStatementWindows();
        ASSERT_TRUE(login("admin", "1"));
        sqlExec("update dd_yfgsmcb set gsmc='沐衡商行',gsdh='0571-1234567',gsdz='杭州市'");
        customer("K1", "城东便利店", "陈老板", "13600004444");
        customer("K2", "城西超市", "李老板", "13700005555");
        supplier("K1", "华联供货商", "王经理", "13800001111");
        // The first quarter of city-east's trade: a debt from December, two
        // months of sales, a return in February, payments.
        sale("K1", "CK2512100010001", "2025-12-10", 10, 30);
        sale("K1", "CK2601050010001", "2026-01-05", 10, 3.5);
        sale("K1", "CK2601050010001", "2026-01-05", 24, 2.5);
        pay("K1", "CW26011500100001", "2026-01-15", 200, "货款");
        giveBack("K1", "CT2602030010001", "2026-02-03", 2, 3.5);
        sale("K1", "CK2603080010001", "2026-03-08", 5, 20);
        pay("K1", "CW26032000100001", "2026-03-20", 100, "批量还款");
        sale("K2", "CK2603090010001", "2026-03-09", 1, 8);
    }

    TFormcwskgl* openCustomers()
    {
        item("N35")->trigger();
        EXPECT_NE(Formcwskgl, nullptr);
        return Formcwskgl;
    }

    void buildFor(TPeriodStatementForm* w, const char* code, const char* name, const char* start, const char* end)
    {
        w->Edit4->setText(QString::fromUtf8(code));
        w->Edit1->setText(QString::fromUtf8(name));
        w->Edit2->setText(QString::fromUtf8(start));
        w->Edit3->setText(QString::fromUtf8(end));
        clickButton(w, "BitBtn1");
    }

    // The batch tab builds March for every customer; the window is closed
    // and opened again from the menu (its single tab on its own fields).
    TFormcwskgl* batchOfMarchThenReopen(TPeriodStatementForm* w)
    {
        w->pgc->setCurrentIndex(2);
        typeText(w->Edit8, "2026-03-01");
        typeText(w->Edit9, "2026-03-31");
        clickButton(w, "BitBtn18");
        w->close();
        processEvents();
        return openCustomers();
    }

    // The history tab, shown, lists the saved statements of a name and period.
    void findSaved(TPeriodStatementForm* w, const char* name, const char* from, const char* to)
    {
        w->pgc->setTabVisible(1, true);
        w->pgc->setCurrentIndex(1);
        typeText(w->Edit5, QString::fromUtf8(name));
        typeText(w->Edit6, QString::fromUtf8(from));
        typeText(w->Edit7, QString::fromUtf8(to));
        clickButton(w, "BitBtn10");
    }

    static QStringList printedLines()
    {
        return rows("select strdrq,ddbh,ddsl,dj,ddje,yfkje,qkje,ye,zdjh,ixh from tb_mxb order by ixh");
    }
};

} // namespace

TEST_F(StatementWindows, CustomerQuarterFromTheMenuAgreesWithTheStoredRows)
{
    TFormcwskgl* w = openCustomers();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "财务应收账期对账管理");
    EXPECT_FALSE(w->pgc->isTabVisible(1));
    EXPECT_FALSE(w->BitBtn3->isVisibleTo(w));
    EXPECT_EQ(w->Edit2->text(), QDate::currentDate().addDays(-30).toString("yyyy-MM-dd"));

    // The counterparty is found by a part of its name.
    typeText(w->Edit1, "城东");
    clickButton(w, "BitBtn9");
    EXPECT_EQ(w->Edit4->text(), "K1");
    EXPECT_EQ(w->Edit1->text(), "城东便利店");

    w->Edit2->setText("2026-01-01");
    w->Edit3->setText("2026-03-31");
    clickButton(w, "BitBtn1");
    const QStringList dates = shown(w->DBGridEh2, "strdrq");
    EXPECT_EQ(dates, (QStringList{"上期余额(欠款)", "2026-01-05", "2026-01-05", "2026-01-15", "小计", "2026-02-03(退货)",
                                  "小计", "2026-03-08", "2026-03-20", "小计", "总计"}));
    // Brought forward: December's 300. Jan 95, Feb -7, Mar 100; paid 300.
    EXPECT_EQ(shown(w->DBGridEh2, "je"),
              (QStringList{"300.00", "35.00", "60.00", "", "95.00", "-7.00", "-7.00", "100.00", "", "100.00", "188.00"}));
    EXPECT_EQ(shown(w->DBGridEh2, "yfkje").last(), "300.00");
    EXPECT_EQ(shown(w->DBGridEh2, "qkje").last(), "188.00");
    // Every figure agrees with the stored documents and payments.
    const double sold = sqlValue("select sum(je) from dd_ckhzb where khbh='K1' and drq>='2026-01-01'").toDouble();
    const double returned = sqlValue("select sum(je) from dd_ckhzbth where khbh='K1'").toDouble();
    const double paid = sqlValue("select sum(hkje) from dd_hkb where khbh='K1' and bz='应收款'").toDouble();
    const double before = sqlValue("select sum(je) from dd_ckhzb where khbh='K1' and drq<'2026-01-01'").toDouble();
    EXPECT_EQ(rowText("select sqje,bqxsje,bqfkje,bqjyje from x_cwhzb"),
              (QVariantMap{{"sqje", QString::number(before)},
                           {"bqxsje", QString::number(sold - returned)},
                           {"bqfkje", QString::number(paid)},
                           {"bqjyje", QString::number(before + sold - returned - paid)}}));
    EXPECT_EQ(w->DBGridEh2->gridModel()->data(w->DBGridEh2->model()->index(4, 0), Qt::ForegroundRole).value<QColor>(),
              QColor(255, 0, 255));
    EXPECT_EQ(w->DBGridEh2->gridModel()->data(w->DBGridEh2->model()->index(10, 0), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));

    // Switching to the batch tab and back leaves the grid empty until the next build.
    w->pgc->setCurrentIndex(2);
    w->pgc->setCurrentIndex(0);
    EXPECT_EQ(w->DBGridEh2->model()->rowCount(), 0);
}

TEST_F(StatementWindows, ChecksComeBeforeAnythingIsChanged)
{
    TFormcwskgl* w = openCustomers();
    buildFor(w, "K1", "城东便利店", "2026-01-01", "2026-03-31");
    const int lines = sqlCount("x_cwmxb", "", {});
    buildFor(w, "", "", "2026-01-01", "2026-03-31");
    EXPECT_EQ(msgs.last(), "客户编号不能为空！");
    buildFor(w, "K1", "", "", "2026-03-31");
    EXPECT_EQ(msgs.last(), "账期开始日期不能为空！");
    EXPECT_EQ(sqlCount("x_cwmxb", "", {}), lines);
}

// A period the clerk mistyped on any tab: the message says what is wrong in
// Chinese, the field to mend has the focus with its text selected, and the
// statement tables, the saved copies and the grids stay as they were.
TEST_F(StatementWindows, AMistypedPeriodIsNamedAndChangesNothing)
{
    TFormcwskgl* w = openCustomers();
    buildFor(w, "K1", "城东便利店", "2026-01-01", "2026-03-31");
    w->Edit6->setText("2026-01-01");
    clickButton(w, "BitBtn10");
    const QStringList built = statement();
    const int shown = w->DBGridEh2->model()->rowCount();
    const int batchShown = w->DBGridEh4->model()->rowCount();
    const struct {
        int tab;
        QLineEdit* TPeriodStatementForm::*from;
        QLineEdit* TPeriodStatementForm::*to;
        const char* button;
        const char* start;
        const char* end;
        QLineEdit* TPeriodStatementForm::*blamed;
        const char* message;
    } cases[] = {
        {0, &TPeriodStatementForm::Edit2, &TPeriodStatementForm::Edit3, "BitBtn1", "2026-13-45", "2026-03-31",
         &TPeriodStatementForm::Edit2, "账期开始日期“2026-13-45”不是有效的日期！"},
        {0, &TPeriodStatementForm::Edit2, &TPeriodStatementForm::Edit3, "BitBtn1", "2026-01-01", "2026-02-30",
         &TPeriodStatementForm::Edit3, "截止日期“2026-02-30”不是有效的日期！"},
        {0, &TPeriodStatementForm::Edit2, &TPeriodStatementForm::Edit3, "BitBtn1", "2026-04-01", "2026-03-31",
         &TPeriodStatementForm::Edit2, "账期开始日期“2026-04-01”不能晚于截止日期“2026-03-31”！"},
        {1, &TPeriodStatementForm::Edit6, &TPeriodStatementForm::Edit7, "BitBtn10", "2026-1-32", "2026-03-31",
         &TPeriodStatementForm::Edit6, "账期开始日期“2026-1-32”不是有效的日期！"},
        {1, &TPeriodStatementForm::Edit6, &TPeriodStatementForm::Edit7, "BitBtn10", "2026-03-01", "2026-01-01",
         &TPeriodStatementForm::Edit6, "账期开始日期“2026-03-01”不能晚于截止日期“2026-01-01”！"},
        {2, &TPeriodStatementForm::Edit8, &TPeriodStatementForm::Edit9, "BitBtn18", "2026-01-01", "2026/02/30",
         &TPeriodStatementForm::Edit9, "截止日期“2026/02/30”不是有效的日期！"},
        {2, &TPeriodStatementForm::Edit8, &TPeriodStatementForm::Edit9, "BitBtn18", "2026-03-31", "2026-01-01",
         &TPeriodStatementForm::Edit8, "账期开始日期“2026-03-31”不能晚于截止日期“2026-01-01”！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.end);
        w->pgc->setTabVisible(1, true);
        w->pgc->setCurrentIndex(c.tab);
        typeText(w->*c.from, QString::fromUtf8(c.start));
        typeText(w->*c.to, QString::fromUtf8(c.end));
        msgs.clear();
        EXPECT_NO_THROW(clickButton(w, c.button));
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.message)});
        QLineEdit* blamed = w->*c.blamed;
        EXPECT_EQ(blamed->selectedText(), blamed->text());
        EXPECT_EQ(statement(), built);
        EXPECT_EQ(sqlCount("x_cwhzb_bak", "", {}), 0);
        if (c.tab == 1) {
            EXPECT_EQ(w->DBGridEh1->model()->rowCount(), 0);
        }
        if (c.tab == 2) {
            EXPECT_EQ(w->DBGridEh4->model()->rowCount(), batchShown);
        }
    }
    w->pgc->setCurrentIndex(0);
    buildFor(w, "K1", "城东便利店", "2026-01-01", "2026-03-31");
    EXPECT_EQ(w->DBGridEh2->model()->rowCount(), shown);
}

TEST_F(StatementWindows, TheOtherSidesWindowShowsNoneOfTheRowsAsItsOwn)
{
    TFormcwskgl* w = openCustomers();
    buildFor(w, "K1", "城东便利店", "2026-01-01", "2026-03-31");
    ASSERT_GT(w->DBGridEh2->model()->rowCount(), 0);
    OpenRegisteredWindow("spSkinButton7");
    ASSERT_NE(Formcwskgl_fk, nullptr);
    TFormcwskgl_fk* f = Formcwskgl_fk;
    EXPECT_EQ(f->windowTitle(), "财务应付款对账管理(和供应商对账)");
    EXPECT_EQ(f->DBGridEh2->model()->rowCount(), 0);
    EXPECT_EQ(f->DBGridEh4->model()->rowCount(), 0);
    // Nothing to empty on the supplier's side; 打印 prints the supplier's
    // own statement of the code, none of the customer's lines.
    clickButton(f, "BitBtn4");
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_EQ(sqlCount("x_cwmxb", "dzlx='应收款'", {}), 11);
    f->Edit4->setText("K1");
    f->Edit2->setText("2026-01-01");
    f->Edit3->setText("2026-03-31");
    printToPdf(f, "BitBtn17", programDir() + "supplier.pdf");
    EXPECT_EQ(rows("select khbh,khmc from tb_khb"), QStringList{"K1/华联供货商"});
    EXPECT_EQ(sqlCount("tb_mxb", "", {}), sqlCount("x_cwmxb", "dzlx='应付款'", {}));
}

TEST_F(StatementWindows, SavedStatementsOfBothSidesLiveSideBySide)
{
    TFormcwskgl* w = openCustomers();
    buildFor(w, "K1", "城东便利店", "2026-01-01", "2026-03-31");
    clickButton(w, "BitBtn3");
    EXPECT_EQ(msgs.last(), "数据保存成功，可以到历史对账查询里查询！");
    clickButton(w, "BitBtn3");  // saved again: still one copy
    buildFor(w, "K1", "城东便利店", "2026-03-01", "2026-03-31");
    clickButton(w, "BitBtn3");  // March inside the quarter: a copy of its own
    EXPECT_EQ(rows("select khbh,ksrq,jsrq,sqje,bqxsje,bqfkje,bqjyje from x_cwhzb_bak order by iid"),
              (QStringList{"K1/2026-01-01/2026-03-31/300/188/300/188", "K1/2026-03-01/2026-03-31/188/100/100/188"}));
    EXPECT_EQ(sqlCount("x_cwmxb_bak", "jsrq='2026-03-31' and ksrq='2026-01-01'", {}), 11);

    // A supplier's statement of the same code and period is a copy of its own.
    sale("K1", "RK2601100010001", "2026-01-10", 1, 50, true);
    OpenRegisteredWindow("spSkinButton7");
    TFormcwskgl_fk* f = Formcwskgl_fk;
    ASSERT_NE(f, nullptr);
    buildFor(f, "K1", "华联供货商", "2026-01-01", "2026-03-31");
    clickButton(f, "BitBtn3");
    EXPECT_EQ(sqlCount("x_cwhzb_bak", "khbh='K1' and ksrq='2026-01-01'", {}), 2);

    // The customer history lists the customer's copies only; the quarter's lines are its own.
    OpenRegisteredWindow("N35");
    w = Formcwskgl;
    w->Edit6->setText("2025-12-01");
    w->Edit7->setText("2026-03-31");
    clickButton(w, "BitBtn10");
    EXPECT_EQ(shown(w->DBGridEh1, "ksrq"), (QStringList{"2026-01-01", "2026-03-01"}));
    EXPECT_EQ(w->DBGridEh3->model()->rowCount(), 11);

    // The history print: its own header and page group.
    printToPdf(w, "BitBtn13", programDir() + "history.pdf");
    EXPECT_EQ(rows("select khbh,khmc,lxr,lxdh,bzsm,zdjh,gsmc from tb_khb"),
              QStringList{"K1/城东便利店/陈老板/13600004444/账期：2026-01-01 到 2026-03-31/CK2601050010001_1/沐衡商行"});
    EXPECT_EQ(printedLines().size(), 11);
    EXPECT_EQ(sqlCount("x_cwmxb_bak", "zdjh='CK2601050010001_1'", {}), 11);
    const QString text = pdfText(programDir() + "history.pdf");
    EXPECT_TRUE(text.contains("客户账期对账单")) << text.toStdString();
    EXPECT_TRUE(text.contains("账期：2026-01-01 到 2026-03-31"));
    EXPECT_TRUE(text.contains("2026-02-03(退货)"));

    // A line of a saved statement is edited in its copy.
    clickGridRow(w->DBGridEh3, "strdrq", "2026-03-20", 0);
    onDialog([](QDialog* d) {
        auto* e = qobject_cast<TFormxgcwdz*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Edit2->text(), "100");
        EXPECT_EQ(e->Edit4->text(), "批量还款");
        e->Edit4->setText("三月货款");
        clickButton(d, "BitBtn1");
    });
    emit w->DBGridEh3->customContextMenuRequested(QPoint(5, 5));
    w->PopupMenu1->hide();
    w->N1->trigger();
    EXPECT_EQ(sqlValue("select bzsm from x_cwmxb_bak where iid=:i", {{"i", SelectedLineId}}).toString(), "三月货款");
    EXPECT_EQ(w->DBGridEh3->query()->field("iid").asInteger(), SelectedLineId);
    EXPECT_EQ(sqlCount("x_cwmxb", "bzsm='三月货款'", {}), 0);

    // Enter on the real question answers No: the saved copies stay.
    const int saved = sqlCount("x_cwhzb_bak", QString(), {});
    EXPECT_EQ(enterOnEveryBox([&] { clickButton(w, "BitBtn21"); }), QStringList{"您确定要删除选择的对账数据吗？"});
    EXPECT_EQ(sqlCount("x_cwhzb_bak", QString(), {}), saved);
    // Deleting the quarter leaves March's copy whole, and the supplier's.
    clickButton(w, "BitBtn21");
    EXPECT_EQ(msgs.last(), "数据删除成功！");
    EXPECT_EQ(rows("select dzlx,ksrq from x_cwhzb_bak order by iid"),
              (QStringList{"应收款/2026-03-01", "应付款/2026-01-01"}));
    EXPECT_EQ(sqlCount("x_cwmxb_bak", "dzlx='应收款' and ksrq='2026-03-01'", {}), 5);
    EXPECT_EQ(sqlCount("x_cwmxb_bak", "dzlx='应付款'", {}), 4);
}

// A statement with a credit, saved as a copy, keeps every figure the
// statement showed in one form, whether a batch or 查询统计 built it: the
// opening 200 and closing 160 in the customer's favour on its summary and
// its lines, in the history and on its print.
TEST_F(StatementWindows, ASavedCopyKeepsTheCredits)
{
    customer("K4", "城南商店", "赵老板", "13900006666");
    pay("K4", "CW26021000100001", "2026-02-10", 200);
    sale("K4", "CK2603100010001", "2026-03-10", 4, 10);
    const QString figures = "select sqje,sqye,bqxsje,bqfkje,bqjyje,ye from %1 where khbh='K4'";
    const QString lines = "select strdrq,djh,sl,dj,je,yfkje,qkje,ye,bzsm from %1 where khbh='K4' order by iid";
    for (const bool batch : {true, false}) {
        SCOPED_TRACE(batch ? "built by the batch" : "built alone");
        sqlExec("delete from x_cwhzb_bak");
        sqlExec("delete from x_cwmxb_bak");
        TFormcwskgl* w = openCustomers();
        if (batch) {
            // Saved from the single tab of the window opened on the batch.
            w = batchOfMarchThenReopen(w);
            typeText(w->Edit4, "K4");
        } else {
            buildFor(w, "K4", "城南商店", "2026-03-01", "2026-03-31");
        }
        ASSERT_EQ(rows(figures.arg("x_cwhzb")), QStringList{"0/200/40/0/0/160"});
        const QStringList built = rows(lines.arg("x_cwmxb"));
        ASSERT_EQ(rows("select ye from x_cwmxb where khbh='K4' and strdrq='总计'"), QStringList{"160"});

        clickButton(w, "BitBtn3");
        EXPECT_EQ(msgs.last(), "数据保存成功，可以到历史对账查询里查询！");
        EXPECT_EQ(rows(figures.arg("x_cwhzb_bak")), QStringList{"0/200/40/0/0/160"});
        EXPECT_EQ(rows(lines.arg("x_cwmxb_bak")), built);

        findSaved(w, "城南", "2026-03-01", "2026-03-31");
        EXPECT_EQ(shown(w->DBGridEh1, "sqye"), QStringList{"200.00"});
        EXPECT_EQ(shown(w->DBGridEh1, "ye"), QStringList{"160.00"});
        EXPECT_EQ(shown(w->DBGridEh3, "ye").last(), "160.00");
        printToPdf(w, "BitBtn13", programDir() + "credit.pdf");
        EXPECT_EQ(column("select ye from tb_mxb where strdrq='总计'"), QStringList{"160"});
        w->close();
        processEvents();
    }
}

// A copy saved before copies kept their credits, in a database brought up
// to date: the history shows and prints the credits its figures hold (the
// opening 150 paid beyond the sales, the closing 250), not 0.00.
TEST_F(StatementWindows, ACopySavedBeforeCreditsWereKeptPrintsItsCredit)
{
    customer("K4", "城南商店", "赵老板", "13900006666");
    pay("K4", "CW26011000100001", "2026-01-10", 150);
    sale("K4", "CK2602100010001", "2026-02-10", 1, 100);
    pay("K4", "CW26022000100001", "2026-02-20", 200);
    TFormcwskgl* w = openCustomers();
    buildFor(w, "K4", "城南商店", "2026-02-01", "2026-02-28");
    ASSERT_EQ(rows("select sqye,ye from x_cwhzb"), QStringList{"150/250"});
    clickButton(w, "BitBtn3");
    // The copy as the version before saved it: no credit columns, the
    // closing balance as a negative debt.
    TakeOutColumns("x_cwmxb_bak", {"ye"});
    TakeOutColumns("x_cwhzb_bak", {"sqye", "ye"});
    sqlExec("update x_cwhzb_bak set bqjyje=-250");
    dbhouse->bringSchemaUpToDate();

    findSaved(w, "城南", "2026-02-01", "2026-02-28");
    EXPECT_EQ(shown(w->DBGridEh1, "sqye"), QStringList{"150.00"});
    EXPECT_EQ(shown(w->DBGridEh1, "bqjyje"), QStringList{"0.00"});
    EXPECT_EQ(shown(w->DBGridEh1, "ye"), QStringList{"250.00"});
    const QString pdf = programDir() + "old.pdf";
    printToPdf(w, "BitBtn13", pdf);
    EXPECT_EQ(rows("select strdrq,ye from tb_mxb where ye is not null order by ixh"),
              (QStringList{"上期余额(欠款)/150", "总计/250"}));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("250.00")) << text.toStdString();
}

TEST_F(StatementWindows, BatchForEveryCustomerWithLineEditAndPrints)
{
    TFormcwskgl* w = openCustomers();
    customer("K3", "城东便利店");  // the same name as K1
    w->pgc->setCurrentIndex(2);
    w->Edit8->setText("2026-03-01");
    w->Edit9->setText("2026-03-31");
    clickButton(w, "BitBtn18");
    EXPECT_EQ(shown(w->DBGridEh4, "khbh"), (QStringList{"K1", "K2", "K3"}));
    EXPECT_EQ(shown(w->DBGridEh4, "bqjyje"), (QStringList{"188.00", "8.00", "0.00"}));
    // K1's lines, not K3's of the same name.
    EXPECT_EQ(w->DBGridEh5->model()->rowCount(), 5);
    // Both grids export what they show.
    const QString summaries = programDir() + "对账汇总.xls", lines = programDir() + "对账明细.xls";
    msgs.answerText(summaries);
    clickButton(w, "BitBtn25");
    EXPECT_EQ(msgs.last(), "数据导出完毕！\n" + summaries);
    msgs.answerText(lines);
    clickButton(w, "BitBtn19");
    XlsReader x;
    x.open(summaries);
    EXPECT_EQ(x.text(0, 8), "本账期销售金额");
    EXPECT_EQ(x.text(2, 1), "城西超市");
    x.open(lines);
    EXPECT_EQ(x.text(5, 0), "总计");
    w->rbb3->click();
    EXPECT_EQ(shown(w->DBGridEh4, "khbh"), QStringList{"K3"});
    EXPECT_EQ(shown(w->DBGridEh5, "strdrq"), (QStringList{"上期余额(欠款)", "小计", "总计"}));
    w->rbb1->click();
    clickGridRow(w->DBGridEh4, "khbh", "K2");
    EXPECT_EQ(shown(w->DBGridEh5, "djh"), (QStringList{"", "CK2603090010001", "", ""}));

    // A batch line is edited in the work table.
    clickGridRow(w->DBGridEh5, "djh", "CK2603090010001", 0);
    onDialog([](QDialog* d) {
        auto* e = qobject_cast<TFormxgcwdz*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Edit1->text(), "8");
        e->Edit1->setText("9.5");
        e->Edit3->setText("1.5");
        clickButton(d, "BitBtn1");
    });
    emit w->DBGridEh5->customContextMenuRequested(QPoint(5, 5));
    w->PopupMenu1->hide();
    w->N1->trigger();
    EXPECT_EQ(rows("select je,qkje from x_cwmxb where djh='CK2603090010001'"), QStringList{"9.5/1.5"});
    EXPECT_EQ(w->DBGridEh5->query()->field("djh").asString(), "CK2603090010001");

    // The batch prints the selected customer's statement.
    printToPdf(w, "BitBtn22", programDir() + "batch.pdf");
    EXPECT_EQ(printedLines(),
              (QStringList{"上期余额(欠款)////0/0/0//CK2603090010001_1/1",
                           "2026-03-09/CK2603090010001/1/8.00/9.5/0/1.5//CK2603090010001_1/2",
                           "小计////8/0///CK2603090010001_1/3", "总计////8/0/8/0/CK2603090010001_1/4"}));
    EXPECT_EQ(rows("select khbh,lxr,bzsm from tb_khb"), QStringList{"K2/李老板/账期：2026-03-01 到 2026-03-31"});
    EXPECT_EQ(PrintKind, 55);
    EXPECT_TRUE(pdfText(programDir() + "batch.pdf").contains("城西超市"));

    // After the batch, the single tab prints only the statement of its code.
    item("N35")->trigger();
    processEvents();
    w = Formcwskgl;
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->DBGridEh2->model()->rowCount(), 10);
    w->Edit4->setText("K1");
    w->Edit2->setText("2026-03-01");
    w->Edit3->setText("2026-03-31");
    printToPdf(w, "BitBtn17", programDir() + "single.pdf");
    EXPECT_EQ(column("select distinct khbh from tb_mxb"), QStringList{"K1"});
    EXPECT_EQ(printedLines().size(), 5);
    EXPECT_EQ(column("select ye from tb_mxb where strdrq='总计'"), QStringList{"0"});

    // Saving after the batch keeps each customer's lines with its own summary.
    clickButton(w, "BitBtn3");
    EXPECT_EQ(rows("select khbh,bqxsje from x_cwhzb_bak order by iid"), (QStringList{"K1/100", "K2/8", "K3/0"}));
    EXPECT_EQ(sqlCount("x_cwmxb_bak", "khbh='K2'", {}), 4);

    // Emptying the batch empties the single tab too.
    w->pgc->setCurrentIndex(2);
    clickButton(w, "BitBtn29");
    EXPECT_EQ(w->DBGridEh4->model()->rowCount(), 0);
    EXPECT_EQ(sqlCount("x_cwmxb", "", {}), 0);
}

// 打印 on the single tab prints the statement of the code in 客户编号 for
// the period in the date fields: the one the work tables hold when it was
// built (alone or by a batch), else built first, so that the grid shows
// what is printed.
TEST_F(StatementWindows, TheSingleTabPrintsTheStatementOfItsFields)
{
    auto batchThenReopen = [this](TPeriodStatementForm*& w) {
        w = batchOfMarchThenReopen(w);
        // A line of city-east's current in the grid of every line.
        clickGridRow(w->DBGridEh2, "djh", "CK2603080010001", 0);
    };
    const struct {
        const char* name;
        std::function<void(TPeriodStatementForm*&)> before;
        const char* code;
        const char* start;
        const char* end;
        QString head;     // khbh/khmc/lxr/bzsm of tb_khb
        int count;        // lines printed, all of the code
        QStringList built;  // the summaries in the work tables afterwards
    } cases[] = {
        {"fields changed after the build",
         [this](TPeriodStatementForm*& w) { buildFor(w, "K1", "城东便利店", "2026-01-01", "2026-03-31"); }, "K2",
         "2026-01-01", "2026-06-30", "K2/城西超市/李老板/账期：2026-01-01 到 2026-06-30", 4, {"K2"}},
        {"the statement just built", [this](TPeriodStatementForm*& w) { buildFor(w, "K1", "", "2026-01-01", "2026-03-31"); },
         "K1", "2026-01-01", "2026-03-31", "K1/城东便利店/陈老板/账期：2026-01-01 到 2026-03-31", 11, {"K1"}},
        {"after a batch, another code typed, the batch's period", batchThenReopen, "K2", "2026-03-01", "2026-03-31",
         "K2/城西超市/李老板/账期：2026-03-01 到 2026-03-31", 4, {"K1", "K2"}},
        {"after a batch, another code typed, another period", batchThenReopen, "K2", "2026-01-01", "2026-03-31",
         "K2/城西超市/李老板/账期：2026-01-01 到 2026-03-31", 4, {"K2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPeriodStatementForm* w = openCustomers();
        c.before(w);
        typeText(w->Edit4, c.code);
        typeText(w->Edit2, c.start);
        typeText(w->Edit3, c.end);
        sqlExec("delete from tb_khb");
        printToPdf(w, "BitBtn17", programDir() + "single.pdf");
        EXPECT_EQ(rows("select khbh,khmc,lxr,bzsm from tb_khb"), QStringList{c.head});
        EXPECT_EQ(rows("select distinct khbh from tb_mxb"), QStringList{c.code});
        EXPECT_EQ(sqlCount("tb_mxb", "", {}), c.count);
        EXPECT_EQ(column("select khbh from x_cwhzb order by iid"), c.built);
        EXPECT_EQ(w->Edit1->text(), c.head.section('/', 1, 1));
        EXPECT_TRUE(shown(w->DBGridEh2, "djh").size() >= c.count);
        w->close();
        processEvents();
    }
}

// 修改一行记录 with a text that is no number: the clerk is told which, the
// dialog comes back with everything typed and the wrong field selected, and
// the line changes only when all of it reads.
TEST_F(StatementWindows, TheLineEditKeepsWhatWasTypedWhenANumberIsWrong)
{
    const struct {
        QLineEdit* TFormxgcwdz::*wrong;
        const char* column;  // of the line, that the field sets
        const char* text;
        const char* message;
    } cases[] = {
        {&TFormxgcwdz::Edit1, "je", "abc", "销售金额“abc”不是有效的数字"},
        {&TFormxgcwdz::Edit2, "yfkje", "inf", "已收款金额“inf”不是有效的数字"},
        {&TFormxgcwdz::Edit3, "qkje", "1e20", "余额（欠款）“100000000000000000000”超出了账上能记的最大数字（须小于1万亿）"},
    };
    TFormcwskgl* w = openCustomers();
    w->pgc->setCurrentIndex(2);
    typeText(w->Edit8, "2026-03-01");
    typeText(w->Edit9, "2026-03-31");
    clickButton(w, "BitBtn18");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        clickGridRow(w->DBGridEh5, "strdrq", "总计", 0);
        const QStringList before = rows("select je,yfkje,qkje,bzsm from x_cwmxb where khbh='K1' and strdrq='总计'");
        const QString typed[] = {"120", "100", "20", "电话对过账"};
        onDialog([&](QDialog* d) {
            auto* e = qobject_cast<TFormxgcwdz*>(d);
            ASSERT_NE(e, nullptr);
            QLineEdit* edits[] = {e->Edit1, e->Edit2, e->Edit3, e->Edit4};
            for (int i = 0; i < 4; ++i)
                typeText(edits[i], typed[i]);
            pasteText(e->*c.wrong, QString::fromUtf8(c.text));  // letters no key types there
            clickButton(d, "BitBtn1");
        });
        onDialog([&](QDialog* d) {
            auto* e = qobject_cast<TFormxgcwdz*>(d);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(msgs.last(), QString::fromUtf8(c.message));
            EXPECT_EQ(rows("select je,yfkje,qkje,bzsm from x_cwmxb where khbh='K1' and strdrq='总计'"), before);
            EXPECT_EQ(e->Edit4->text(), typed[3]);
            EXPECT_EQ((e->*c.wrong)->selectedText(), QString::fromUtf8(c.text));
            typeText(e->*c.wrong, "7");
            clickButton(d, "BitBtn1");
        });
        emit w->DBGridEh5->customContextMenuRequested(QPoint(5, 5));
        w->PopupMenu1->hide();
        EXPECT_NO_THROW(w->N1->trigger());
        QVariantMap expected{{"je", "120"}, {"yfkje", "100"}, {"qkje", "20"}, {"bzsm", "电话对过账"}};
        expected[c.column] = "7";
        EXPECT_EQ(rowText("select je,yfkje,qkje,bzsm from x_cwmxb where khbh='K1' and strdrq='总计'"), expected);
        EXPECT_TRUE(unexpectedDialogs.isEmpty());
    }
}

// The start date taken from its picker with the keyboard (Tab onto ">>>",
// Enter, OK): the end field has the focus with its text selected, so the
// date typed next replaces it.
TEST_F(StatementWindows, AfterTheStartPickerTheEndDateIsTypedOver)
{
    const struct {
        int tab;
        QLineEdit* TPeriodStatementForm::*start;
        QLineEdit* TPeriodStatementForm::*end;
    } cases[] = {
        {0, &TPeriodStatementForm::Edit2, &TPeriodStatementForm::Edit3},
        {1, &TPeriodStatementForm::Edit6, &TPeriodStatementForm::Edit7},
        {2, &TPeriodStatementForm::Edit8, &TPeriodStatementForm::Edit9},
    };
    TFormcwskgl* w = openCustomers();
    w->pgc->setTabVisible(1, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        Formmain->activateWindow();
        w->pgc->setCurrentIndex(c.tab);
        (w->*c.start)->setFocus();
        processEvents();
        pressKey(w->*c.start, Qt::Key_Tab);
        QWidget* lookup = QApplication::focusWidget();
        ASSERT_NE(lookup, nullptr);
        EXPECT_EQ(lookup->property("text").toString(), ">>>");
        onDialog([](QDialog* d) {
            EXPECT_EQ(d->objectName(), "BrDateForm");
            clickButton(d, "OKBtn");
        });
        pressKey(lookup, Qt::Key_Return);
        EXPECT_EQ((w->*c.start)->text(), DateText::today());
        ASSERT_EQ(w->focusWidget(), w->*c.end);
        QTest::keyClicks(w->*c.end, "2026-03-31");
        EXPECT_EQ((w->*c.end)->text(), "2026-03-31");
    }
}

// The batch tab's grids are not reloaded when the single tab builds another
// period meanwhile: its summary row then no longer has lines, and 打印 says
// so instead of printing the other period's lines under the batch's head.
TEST_F(StatementWindows, TheBatchPrintsOnlyTheLinesOfItsOwnStatement)
{
    TFormcwskgl* w = openCustomers();
    w->pgc->setCurrentIndex(2);
    typeText(w->Edit8, "2026-01-01");
    typeText(w->Edit9, "2026-03-31");
    clickButton(w, "BitBtn18");
    ASSERT_EQ(w->DBGridEh4->query()->field("khbh").asString(), "K1");
    w->pgc->setCurrentIndex(0);
    buildFor(w, "K1", "城东便利店", "2026-03-01", "2026-03-31");
    w->pgc->setCurrentIndex(2);
    sqlExec("delete from tb_mxb");
    msgs.clear();
    clickButton(w, "BitBtn22");
    EXPECT_EQ(msgs.texts(), QStringList{"对账数据已被重新统计或删除，请重新查询统计后再打印！"});
    EXPECT_EQ(sqlCount("tb_mxb", "", {}), 0);
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
    clickGridRow(w->DBGridEh4, "khbh", "K1");
    EXPECT_EQ(w->DBGridEh5->model()->rowCount(), 0);
    // Built again, the batch prints its statement.
    clickButton(w, "BitBtn18");
    printToPdf(w, "BitBtn22", programDir() + "batch.pdf");
    EXPECT_EQ(rows("select bzsm from tb_khb"), QStringList{"账期：2026-01-01 到 2026-03-31"});
    EXPECT_EQ(sqlCount("tb_mxb", "", {}), w->DBGridEh5->model()->rowCount());
}

// Opened from the main window, a statement window takes what is typed first
// into the counterparty's name, not into its tabs.
TEST_F(StatementWindows, TypingStartsInTheNameField)
{
    for (const char* entry : {"N35", "spSkinButton7"}) {
        SCOPED_TRACE(entry);
        OpenRegisteredWindow(entry);
        Formmain->activateWindow();
        processEvents();
        auto* w = qobject_cast<TPeriodStatementForm*>(Formmain->mdiArea()->activeSubWindow()->widget());
        ASSERT_NE(w, nullptr);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClicks(focused, "K1");
        EXPECT_EQ(w->Edit1->text(), "K1");
        w->close();
        processEvents();
    }
}

// A statement typed with the keys alone in either window: the name, Tab
// onto ">>>", Enter; the counterparty found, the start date has the focus
// with its text selected, so the dates typed next replace the dates and
// not the code; Enter on 查询统计 builds the statement of that code. The
// search stays in reach whichever field has the focus.
TEST_F(StatementWindows, AStatementIsTypedWithTheKeysAlone)
{
    supplier("G2", "华丰商贸", "周经理", "13500007777");
    sale("G2", "RK2603120010001", "2026-03-12", 3, 5, true);
    const struct {
        const char* entry;
        const char* typed;
        const char* code, *name;
        const char* figures;  // bqxsje/bqjyje of the summary
    } cases[] = {
        {"N35", "城西", "K2", "城西超市", "8/8"},
        {"spSkinButton7", "华丰", "G2", "华丰商贸", "15/15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        OpenRegisteredWindow(c.entry);
        Formmain->activateWindow();
        processEvents();
        auto* w = qobject_cast<TPeriodStatementForm*>(Formmain->mdiArea()->activeSubWindow()->widget());
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(focused(), "Edit1");
        typeKeys(QString::fromUtf8(c.typed));
        key(Qt::Key_Tab);
        ASSERT_EQ(focused(), "BitBtn9");
        key(Qt::Key_Return);
        EXPECT_EQ(w->Edit4->text(), c.code);
        EXPECT_EQ(w->Edit1->text(), QString::fromUtf8(c.name));
        ASSERT_EQ(focused(), "Edit2");
        EXPECT_TRUE(w->Edit2->hasSelectedText() && w->Edit2->selectedText() == w->Edit2->text());
        typeKeys("2026-03-01");
        key(Qt::Key_Tab, 2);
        ASSERT_EQ(focused(), "Edit3");
        typeKeys("2026-03-31");
        EXPECT_EQ(w->Edit4->text(), c.code);
        EXPECT_EQ(w->Edit2->text(), "2026-03-01");
        EXPECT_EQ(w->Edit3->text(), "2026-03-31");
        EXPECT_TRUE(w->BitBtn9->isVisible());  // the search while a date has the focus
        for (int i = 0; i < 6 && focused() != "BitBtn1"; ++i)
            key(Qt::Key_Tab);
        ASSERT_EQ(focused(), "BitBtn1");
        key(Qt::Key_Return);
        EXPECT_EQ(msgs.texts(), QStringList());
        EXPECT_EQ(rows("select khbh,khmc,ksrq,jsrq from x_cwhzb"),
                  QStringList{QStringLiteral("%1/%2/2026-03-01/2026-03-31").arg(c.code, QString::fromUtf8(c.name))});
        EXPECT_EQ(rows("select bqxsje,bqjyje from x_cwhzb"), QStringList{c.figures});
        w->close();
        processEvents();
    }
}

// A code that is no counterparty of the window's side (mistyped, or a date
// typed over it) is named and refused by 查询统计 and by 打印: the code
// field has the focus with its text selected, and neither the statement
// nor the print buffer changes.
TEST_F(StatementWindows, ACodeThatIsNoCounterpartyIsRefused)
{
    const struct {
        const char* entry;
        const char* code;
        const char* button;
        const char* message;
    } cases[] = {
        {"N35", "K9", "BitBtn1", "客户编号“K9”在客户资料中不存在！"},
        {"N35", "华联供货商", "BitBtn17", "客户编号“华联供货商”在客户资料中不存在！"},
        {"spSkinButton7", "2026-12-01", "BitBtn1", "供应商编号“2026-12-01”在供应商资料中不存在！"},
        {"spSkinButton7", "K2", "BitBtn17", "供应商编号“K2”在供应商资料中不存在！"},
    };
    TFormcwskgl* customers = openCustomers();
    buildFor(customers, "K1", "城东便利店", "2026-01-01", "2026-03-31");
    printToPdf(customers, "BitBtn17", programDir() + "k1.pdf");
    customers->close();
    processEvents();
    const QStringList built = statement(), printed = printedLines();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.button);
        OpenRegisteredWindow(c.entry);
        auto* w = qobject_cast<TPeriodStatementForm*>(Formmain->mdiArea()->activeSubWindow()->widget());
        ASSERT_NE(w, nullptr);
        typeText(w->Edit1, "城东便利店");
        typeText(w->Edit4, QString::fromUtf8(c.code));
        typeText(w->Edit2, "2026-01-01");
        typeText(w->Edit3, "2026-03-31");
        msgs.clear();
        clickButton(w, c.button);
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(unexpectedDialogs.isEmpty());
        EXPECT_EQ(w->focusWidget(), w->Edit4);
        EXPECT_EQ(w->Edit4->selectedText(), QString::fromUtf8(c.code));
        EXPECT_EQ(statement(), built);
        EXPECT_EQ(printedLines(), printed);
        w->close();
        processEvents();
    }
}

// A code typed by hand after a search for another counterparty: the
// statement carries the name of the code's own master row, in the window
// and on every line.
TEST_F(StatementWindows, AStatementCarriesTheNameOfItsCode)
{
    const struct {
        const char* entry;
        const char* search;  // the name searched first, found at once
        const char* code;    // then typed over the code
        const char* name;    // the name on the statement
    } cases[] = {
        {"N35", "城西", "K1", "城东便利店"},
        {"spSkinButton7", "新华", "K1", "华联供货商"},
    };
    supplier("G2", "新华书店");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.code);
        OpenRegisteredWindow(c.entry);
        auto* w = qobject_cast<TPeriodStatementForm*>(Formmain->mdiArea()->activeSubWindow()->widget());
        ASSERT_NE(w, nullptr);
        typeText(w->Edit1, QString::fromUtf8(c.search));
        clickButton(w, "BitBtn9");
        EXPECT_NE(w->Edit4->text(), QString::fromUtf8(c.code));
        typeText(w->Edit4, QString::fromUtf8(c.code));
        typeText(w->Edit2, "2026-01-01");
        typeText(w->Edit3, "2026-03-31");
        clickButton(w, "BitBtn1");
        EXPECT_EQ(w->Edit1->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(rows("select distinct khbh,khmc from x_cwmxb"), QStringList{QStringLiteral("%1/%2").arg(c.code, QString::fromUtf8(c.name))});
        EXPECT_EQ(rows("select khmc from x_cwhzb"), QStringList{QString::fromUtf8(c.name)});
        EXPECT_TRUE(unexpectedDialogs.isEmpty());
        w->close();
        processEvents();
    }
}

// The batch summaries walked with the arrow keys: the lines below follow
// the current summary, and 打印 prints the statement they show.
TEST_F(StatementWindows, BatchLinesFollowTheSummaryWalkedWithTheKeys)
{
    TFormcwskgl* w = openCustomers();
    Formmain->activateWindow();
    w->pgc->setCurrentIndex(2);
    typeText(w->Edit8, "2026-03-01");
    typeText(w->Edit9, "2026-03-31");
    clickButton(w, "BitBtn18");
    w->DBGridEh4->setFocus();
    processEvents();
    const struct {
        int key;
        const char* code;
        QStringList numbers;
    } steps[] = {
        {Qt::Key_Down, "K2", {"", "CK2603090010001", "", ""}},
        {Qt::Key_Up, "K1", {"", "CK2603080010001", "", "", ""}},
        {Qt::Key_Down, "K2", {"", "CK2603090010001", "", ""}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.code);
        pressKey(w->DBGridEh4, s.key);
        EXPECT_EQ(w->DBGridEh4->query()->field("khbh").asString(), s.code);
        EXPECT_EQ(shown(w->DBGridEh5, "djh"), s.numbers);
    }
    printToPdf(w, "BitBtn22", programDir() + "k2.pdf");
    EXPECT_EQ(rows("select distinct khbh from tb_mxb"), QStringList{"K2"});

    // An export leaves the summaries on the first; the lines follow it.
    child<QPushButton>(w, "BitBtn25")->setFocus();  // as the click on it takes the focus
    msgs.answerText(programDir() + "batch.xls");
    clickButton(w, "BitBtn25");
    EXPECT_EQ(msgs.last(), "数据导出完毕！\n" + programDir() + "batch.xls");
    EXPECT_EQ(w->DBGridEh4->query()->field("khbh").asString(), "K1");
    EXPECT_EQ(shown(w->DBGridEh5, "djh"), (QStringList{"", "CK2603080010001", "", "", ""}));
}

// 修改一行记录 on a batch line that a build on the single tab has removed
// since: the clerk is told nothing was changed, and no other line is.
TEST_F(StatementWindows, ALineEditOfARemovedLineSaysNothingChanged)
{
    TFormcwskgl* w = openCustomers();
    w->pgc->setCurrentIndex(2);
    typeText(w->Edit8, "2026-03-01");
    typeText(w->Edit9, "2026-03-31");
    clickButton(w, "BitBtn18");
    w->pgc->setCurrentIndex(0);
    buildFor(w, "K1", "城东便利店", "2026-01-01", "2026-03-31");
    const QStringList built = statement();
    w->pgc->setCurrentIndex(2);
    clickGridRow(w->DBGridEh5, "strdrq", "总计", 0);
    onDialog([](QDialog* d) {
        auto* e = qobject_cast<TFormxgcwdz*>(d);
        ASSERT_NE(e, nullptr);
        typeText(e->Edit4, "已对账");
        clickButton(d, "BitBtn1");
    });
    emit w->DBGridEh5->customContextMenuRequested(QPoint(5, 5));
    w->PopupMenu1->hide();
    msgs.clear();
    w->N1->trigger();
    EXPECT_EQ(msgs.texts(), QStringList{"这一行对账数据已被重新统计或删除，没有修改，请重新查询！"});
    EXPECT_EQ(statement(), built);
}

// After a build, a save of the statement and a batch, the progress bar of
// their tab reads the work done, 100%, not 0%.
TEST_F(StatementWindows, TheProgressBarsReadTheWorkDone)
{
    TFormcwskgl* w = openCustomers();
    const struct {
        const char* run;
        std::function<void()> act;
        QProgressBar* bar;
    } cases[] = {
        {"build", [&] { buildFor(w, "K1", "城东便利店", "2026-01-01", "2026-03-31"); }, w->pgg1},
        {"save", [&] { clickButton(w, "BitBtn3"); }, w->pgg1},
        {"batch",
         [&] {
             w->pgc->setCurrentIndex(2);
             w->Edit8->setText("2026-03-01");
             w->Edit9->setText("2026-03-31");
             clickButton(w, "BitBtn18");
         },
         w->pgg2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        c.act();
        EXPECT_EQ(c.bar->text(), "100%");
    }
}

namespace {
// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

TEST_F(StatementWindows, TheBatchShowsItsProgressAtAHumanRate)
{
    // Hundreds of steps reported (every customer, every line of theirs):
    // one painter serves the whole batch, and the bar moves, but no more
    // often than a person can follow. The machine's speed is the test's:
    // every step reads the painters' clock, which the test moves 2 ms a
    // reading (a fast machine, where painting would cost the most).
    Transaction fixture(dbhouse->adoconn);
    for (int k = 0; k < 40; ++k) {
        const QString code = QStringLiteral("P%1").arg(k, 3, 10, QLatin1Char('0'));
        customer(code, QStringLiteral("客户%1").arg(k));
        for (int d = 1; d <= 4; ++d)
            sale(code, QStringLiteral("CK260300%1%2").arg(d).arg(k, 3, 10, QLatin1Char('0')),
                 QStringLiteral("2026-03-%1").arg(d, 2, 10, QLatin1Char('0')), 1, 2);
    }
    fixture.commit();
    TFormcwskgl* w = openCustomers();
    w->pgc->setCurrentIndex(2);
    w->Edit8->setText("2026-03-01");
    w->Edit9->setText("2026-03-31");
    qint64 ms = 0;
    struct TestClock {
        explicit TestClock(qint64& ms) { ProgressPainter::setClock([&ms] { return ms += 2; }); }
        ~TestClock() { ProgressPainter::setClock({}); }
    } clock(ms);
    PaintCounter bar(w->pgg2);
    clickButton(w, "BitBtn18");
    EXPECT_EQ(w->DBGridEh4->model()->rowCount(), 42);
    EXPECT_GE(bar.paints, 2) << ms / 2 << " steps";
    EXPECT_LE(bar.paints, 1 + ms / 50) << ms / 2 << " steps";
}
