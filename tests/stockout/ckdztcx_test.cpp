#include "masterdata/masterdata.h"
#include "platform/report/report.h"
#include "stockin/batchtest.h"
#include "stockin/stockin.h"
#include "stockout/ckdztcx.h"
#include "stockout/stockout.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The stock-out batch window: the shape of the stock-in one over stock-out
// documents, their customers and their templates.
class StockOutBatchTest : public BatchTest {
protected:
    Kind kind() const override { return {"s_ckpl", "dd_ckhzb", "dd_ckmxb", "xsdh", &dbhouse->qckhzcx}; }

    void SetUp() override
    {
        BatchTest::SetUp();
        InstallMasterDataWindows();
        InstallStockInWindows();
        InstallStockOutWindows();
        sqlExec("insert into dd_khmcb(khbh,khmc,pyzjh) values('K01','东方药房','dfyf'),('K02','西城药店','xcyd')");
        document("CK01", "K01", "东方药房", "dfyf", daysAgo(2), 7, "未打印", "系统管理员", "总仓", "HT-1");
        document("CK02", "K02", "西城药店", "xcyd", daysAgo(25), 3, "已审核", "李伟", "东店");
        document("CK03", "K02", "西城药店", "xcyd", daysAgo(0), 2);
    }
};

} // namespace

// From 出库单批量操作管理: customers and stock-out numbers as filters, the
// columns of stock-out documents, no batch delete.
TEST_F(StockOutBatchTest, OpensFromItsMenuItemOverStockOutDocuments)
{
    TBatchForm* w = open();
    ASSERT_EQ(w, Formckdztcx);
    EXPECT_EQ(w->windowTitle(), "出库单批量操作管理");
    EXPECT_EQ(w->Edit2->text(), daysAgo(30));
    EXPECT_EQ(listed(), (QStringList{"CK01", "CK02", "CK03"}));
    EXPECT_EQ(w->dbgrid3->column(1).title, "出库单状态");
    EXPECT_EQ(w->dbgrid3->column(3).title, "客户编号");
    EXPECT_EQ(w->findChild<QPushButton*>("spSkinButton6"), nullptr);

    struct Case {
        const char* control;
        const char* text;
        QStringList found;
    } cases[] = {
        {"Edit4", "K0", {"CK01", "CK02", "CK03"}}, {"Edit4", "西城", {"CK02", "CK03"}}, {"Edit4", "df", {"CK01"}},
        {"Edit1", "02", {"CK02"}},                 {"Edit6", "HT", {"CK01"}},
    };
    for (const Case& c : cases) {
        typeText(child<QLineEdit>(w, c.control), c.text);
        clickButton(w, "spSkinButton5");
        EXPECT_EQ(listed(), c.found) << c.control << " " << c.text;
        child<QLineEdit>(w, c.control)->clear();
    }

    // The customer ">>>" with two matches goes through the customer picker.
    typeText(w->Edit4, "K");
    onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "Formdckhmlq");
        clickButton(d, "BitBtn1");
    });
    clickButton(w, "BitBtn4");
    EXPECT_EQ(w->Edit4->text(), "东方药房");
}

// An operator who sees only his own documents finds the operator box
// locked to his name.
TEST_F(StockOutBatchTest, OwnDocumentsOnly)
{
    CurrentUserScope = "自已输入的数据";
    CurrentUserName = "李伟";
    TBatchForm* w = open();
    EXPECT_EQ(w->ComboBox2->currentText(), "李伟");
    EXPECT_FALSE(w->ComboBox2->isEnabled());
    EXPECT_EQ(listed(), QStringList{"CK02"});
}

// The state change and the batch print act on stock-out headers and lines:
// the template chosen by the stock-out settings, the lines printed under
// their stock-out number, and the confirmed print marking the printed
// stock-out documents only.
TEST_F(StockOutBatchTest, StateAndPrintOfStockOutDocuments)
{
    Global->strdyhs = "5";
    Global->strdyxz = "2";
    Global->strdyspbh = "是";
    Global->s_qydj = "否";
    TBatchForm* w = open();
    tick(w, "CK01");
    tick(w, "CK03");

    onDialog([](QDialog* d) {
        child<QComboBox>(d, "ComboBox1")->setCurrentText("已发货");
        clickButton(d, "BitBtn1");
    });
    clickButton(w, "spSkinButton2");
    EXPECT_EQ(msgs.last(), "变更成功！");
    EXPECT_EQ(states("CK01"), (QStringList{"已发货", "已发货"}));
    EXPECT_EQ(states("CK03"), (QStringList{"已发货", "已发货"}));
    EXPECT_EQ(states("CK02"), (QStringList{"已审核", "已审核"}));

    sqlExec("update dd_ckhzb set ddzt='未打印'");
    sqlExec("update dd_ckmxb set ddzt='未打印'");
    const QString pdf = programDir() + "ck.pdf";
    onDialog([&](QDialog* d) {
        printTo(pdf);
        clickButton(d, "btnPrint");
        clickButton(d, "btnClose");
    });
    clickButton(w, "spSkinButton1");
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_EQ(QFileInfo(w->rmkdst->fileName()).fileName(), "sdgck2wdj.rmf");
    EXPECT_EQ(column("select zdjh from dd_ckmxb where xsdh='CK01' order by iid"),
              (QStringList{"CK01_1", "CK01_1", "CK01_1", "CK01_1", "CK01_1", "CK01_2", "CK01_2"}));
    EXPECT_EQ(column("select zdjh from dd_ckhzb order by xsdh"), (QStringList{"CK01_2", "", "CK03_1"}));
    EXPECT_EQ(column("select distinct ddbh from tb_mxb"), (QStringList{"CK01", "CK03"}));
    EXPECT_EQ(column("select zdjh||'|'||ddsl||'|'||ddje||'|'||jedx from tb_khb order by rowid"),
              (QStringList{"CK01_1|28|70.00|柒拾元整", "CK01_2|28|70.00|柒拾元整", "CK03_1|3|7.50|柒元伍角"}));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pdfPages(pdf), 3);
    EXPECT_TRUE(pdfText(pdf, 3).contains("CK03")) << pdfText(pdf, 3).toStdString();
    EXPECT_EQ(states("CK01"), (QStringList{"已打印", "已打印"}));
    EXPECT_EQ(states("CK03"), (QStringList{"已打印", "已打印"}));
    EXPECT_EQ(states("CK02"), (QStringList{"未打印", "未打印"}));
}
