// The shop's quarter closes: sales entered in the stock-out window over
// three months, a return and the customer's payments; at the end the
// bookkeeper builds the customer's period statement, checks it against the
// stored rows, keeps a copy, finds and prints it from the history, and
// runs the statements of every customer.
#include "shell/coretest.h"
#include "finance/cwskgl.h"
#include "finance/finance.h"
#include "finance/statementtest.h"
#include "finance/xgcwdz.h"
#include "masterdata/masterdata.h"
#include "platform/report/reportprintdialog.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "stockin/pdftext.h"
#include "stockout/ckgl.h"
#include "stockout/stockout.h"
#include "stockout/xzck.h"
#include "saleswindow.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

class QuarterStatements : public SalesThroughTheWindow<StatementHistoryOf<CoreTest>> {
protected:
    void SetUp() override
    {
        StatementHistoryOf<CoreTest>::SetUp();
        InstallMasterDataWindows();
        InstallStockOutWindows();
        InstallPeriodStatementWindows();
        ASSERT_TRUE(login("admin", "1"));
        Global->str_savedy = QStringLiteral("否");
        Global->str_ckmc = QStringLiteral("总仓");
        sqlExec("insert into dd_ckmcb(ckmc,sfzck) values('总仓','是')");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,xsdj) values('SP001','可口可乐','500ml','瓶',2.1,3.5)");
        sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl) values('SP001','总仓','可口可乐',500)");
        customer("K001", "城东便利店", "陈老板", "13600004444");
        customer("K002", "城西超市", "李老板", "13700005555");
        sqlExec("insert into dd_fyb(khbh,khmc,jf) values('K001','城东便利店',0)");
        sqlExec("insert into dd_fyb(khbh,khmc,jf) values('K002','城西超市',0)");
    }

    // A sale entered in the stock-out window on the given day.
    QString sell(const QDate& day, const char* code, const char* qty)
    {
        return sellThroughTheWindow(QString::fromUtf8(code), QString::fromUtf8(qty), QStringLiteral("3.5"), day);
    }
};

} // namespace

TEST_F(QuarterStatements, CustomerQuarterSavedPrintedAndBatched)
{
    const QDate today = QDate::currentDate();
    const QDate m0(today.addMonths(-2).year(), today.addMonths(-2).month(), 1);  // the quarter's first day
    const QDate m1 = m0.addMonths(1);
    // Before the quarter: a debt of 300.
    sale("K001", "CK0000000010001", DateText::date(m0.addDays(-5)), 100, 3);
    // The quarter: a sale in its first month, a payment, a return in the
    // second month, today's sale and today's payment.
    const QString first = sell(m0.addDays(4), "K001", "10");
    pay("K001", "CW00000000100001", DateText::date(m0.addDays(10)), 200);
    giveBack("K001", "CT0000000010001", DateText::date(m1.addDays(2)), 2, 3.5);
    const QString todays = sell(today, "K001", "10");
    pay("K001", "CW00000000100002", DateText::date(today), 50, "批量还款");
    sell(today, "K002", "4");
    EXPECT_EQ(sqlCount("dd_ckhzb", "khbh='K001'", {}), 3);

    // The bookkeeper builds the customer's quarter from 财务应收账期管理.
    clickButton(Formmain, "spSkinButton10");
    TFormcwskgl* w = Formcwskgl;
    ASSERT_NE(w, nullptr);
    typeText(w->Edit1, "城东");
    clickButton(w, "BitBtn9");
    w->Edit2->setText(DateText::date(m0));
    w->Edit3->setText(DateText::date(today));
    clickButton(w, "BitBtn1");
    const QString m0Text = DateText::date(m0.addDays(4)), m1Text = DateText::date(m1.addDays(2));
    EXPECT_EQ(shown(w->DBGridEh2, "strdrq"),
              (QStringList{"上期余额(欠款)", m0Text, DateText::date(m0.addDays(10)), "小计", m1Text + "(退货)", "小计",
                           DateText::date(today), DateText::date(today), "小计", "总计"}));
    EXPECT_EQ(shown(w->DBGridEh2, "djh"), (QStringList{"", first, "", "", "CT0000000010001", "", todays, "", "", ""}));
    EXPECT_EQ(shown(w->DBGridEh2, "je"),
              (QStringList{"300.00", "35.00", "", "35.00", "-7.00", "-7.00", "35.00", "", "35.00", "63.00"}));
    EXPECT_EQ(shown(w->DBGridEh2, "yfkje"),
              (QStringList{"0.00", "", "200.00", "200.00", "", "0.00", "", "50.00", "50.00", "250.00"}));
    EXPECT_EQ(shown(w->DBGridEh2, "qkje").last(), "113.00");
    // Every figure as the stored rows give it.
    const double sold = sqlValue("select sum(je) from dd_ckhzb where khbh='K001' and drq>=:d", {{"d", m0}}).toDouble();
    const double paid = sqlValue("select sum(hkje) from dd_hkb where khbh='K001'").toDouble();
    const double returned = sqlValue("select sum(je) from dd_ckhzbth where khbh='K001'").toDouble();
    EXPECT_EQ(sold - returned, 63);
    EXPECT_EQ(300 + sold - returned - paid, 113);
    EXPECT_EQ(sqlValue("select wfkje from dd_ckhzb where xsdh=:n", {{"n", todays}}).toDouble(), 35);

    // A copy is kept, found in the history and printed.
    clickButton(w, "BitBtn3");
    EXPECT_EQ(msgs.last(), "数据保存成功，可以到历史对账查询里查询！");
    w->Edit5->setText("便利");
    w->Edit6->setText(DateText::date(m0));
    clickButton(w, "BitBtn10");
    ASSERT_EQ(w->DBGridEh1->model()->rowCount(), 1);
    EXPECT_EQ(w->DBGridEh3->model()->rowCount(), 10);
    const QString saved = programDir() + "saved.pdf";
    printToPdf(w, "BitBtn13", saved);
    const QString text = pdfText(saved);
    for (const QString& t : {QStringLiteral("客户账期对账单"), QStringLiteral("城东便利店"), QStringLiteral("陈老板"),
                             m1Text + QStringLiteral("(退货)"), first, QStringLiteral("113.00")})
        EXPECT_TRUE(text.contains(t)) << "the saved statement lacks " << t.toStdString();

    // The batch for every customer; a line of city-west's is corrected and its statement printed.
    w->pgc->setCurrentIndex(2);
    w->Edit8->setText(DateText::date(m0));
    w->Edit9->setText(DateText::date(today));
    clickButton(w, "BitBtn18");
    EXPECT_EQ(shown(w->DBGridEh4, "bqjyje"), (QStringList{"113.00", "14.00"}));
    clickGridRow(w->DBGridEh4, "khbh", "K002");
    clickGridRow(w->DBGridEh5, "strdrq", "总计");
    onDialog([](QDialog* d) {
        auto* e = qobject_cast<TFormxgcwdz*>(d);
        ASSERT_NE(e, nullptr);
        e->Edit4->setText("已电话确认");
        clickButton(d, "BitBtn1");
    });
    emit w->DBGridEh5->customContextMenuRequested(QPoint(4, 4));
    w->PopupMenu1->hide();
    w->N1->trigger();
    EXPECT_EQ(sqlValue("select bzsm from x_cwmxb where khbh='K002' and strdrq='总计'").toString(), "已电话确认");
    const QString west = programDir() + "west.pdf";
    printToPdf(w, "BitBtn22", west);
    const QString westText = pdfText(west);
    EXPECT_TRUE(westText.contains("城西超市"));
    EXPECT_TRUE(westText.contains("已电话确认"));
    EXPECT_FALSE(westText.contains("城东便利店"));
    // Printing a statement marks no document printed.
    EXPECT_EQ(sqlCount("dd_ckhzb", "ddzt='已打印'", {}), 0);
}
