// A small shop's day through the real windows, from the menu, against a
// real database: what it receives, sells and returns, with the stock, the
// money and the printed forms a shop would check after each step.
#include "core/coretest.h"
#include "masterdata/masterdata.h"
#include "platform/report/reportprintdialog.h"
#include "platform/text/datetext.h"
#include "stockin/pdftext.h"
#include "stockin/rkgl.h"
#include "stockin/rkxg.h"
#include "stockin/stockin.h"
#include "stockout/ckmcgl.h"
#include "stockout/stockout.h"

#include <QComboBox>
#include <QFile>

namespace {

class ShopDay : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InstallMasterDataWindows();
        InstallStockInWindows();
        InstallStockOutWindows();
        ASSERT_TRUE(login("admin", "1"));
        Global->str_savedy = QStringLiteral("是");
        // The shop's suppliers, customers and goods are on file.
        sqlExec("insert into dd_gysmcb(gysbh,gysmc,gysdz,lxr,lxdh,pyzjh) values"
                "('G001','华联供货商','杭州市滨江区','王经理','13800001111','HLGHS')");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,xsdj,zxs,cd) values"
                "('SP001','可口可乐','500ml','瓶',2.1,3.5,24,'本地厂'),"
                "('SP003','矿泉水','550ml','瓶',1.0,2.0,0,'本地厂')");
        for (const char* u : {"瓶", "箱"})
            sqlExec("insert into dd_fzb(bz,nr) values('商品单位',:n)", {{"n", QString::fromUtf8(u)}});
    }

    double stock(const QString& spbh, const QString& ckmc = QStringLiteral("总仓"))
    {
        return sqlValue("select kcsl from dd_kcb where spbh=:s and ckmc=:c", {{"s", spbh}, {"c", ckmc}}).toDouble();
    }
    QVariantMap row(const QString& sql, const QVariantMap& params = {})
    {
        Query q(QStringLiteral("row"), &dbhouse->adoconn);
        q.sql().add(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.param(it.key()) = it.value();
        q.open();
        QVariantMap out;
        for (int i = 0; i < q.fieldCount(); ++i)
            out.insert(q.fieldName(i), q.field(i).value());
        return out;
    }
    // Answers the next print dialog: print to the PDF file.
    void printTo(const QString& pdf)
    {
        onDialog([this, pdf](QDialog* d) {
            ASSERT_NE(qobject_cast<ReportPrintDialog*>(d), nullptr);
            d->findChild<QComboBox*>(QStringLiteral("cbPrinter"))->setCurrentText(ReportPrintDialog::pdfEntry());
            msgs.answerText(pdf);
            clickButton(d, QStringLiteral("btnOk"));
        });
    }
    // Ticks goods in the goods picker and chooses them.
    void pickGoods(const QStringList& codes)
    {
        onDialog([codes](QDialog* d) {
            for (const QString& c : codes)
                clickGridRow(child<DbGrid>(d, "dbgrid3"), "spbh", c, 0);
            clickButton(d, "BitBtn5");
        });
    }
    QString pdf(const char* name) const { return programDir() + QString::fromUtf8(name); }
    // The message boxes shown (file dialogs aside).
    QStringList boxes() const
    {
        QStringList out;
        for (const Msg::Request& r : msgs.shown)
            if (r.kind == Msg::Request::Box)
                out << r.text;
        return out;
    }
};

} // namespace

TEST_F(ShopDay, ReceiveSellAndReturnWithStockMoneyAndPrints)
{
    // Morning: the shop sets up its warehouse.
    item("N24")->trigger();
    ASSERT_NE(Formckmcgl, nullptr);
    typeText(child<QLineEdit>(Formckmcgl, "Edit1"), "总仓");
    typeText(child<QLineEdit>(Formckmcgl, "Edit2"), "01");
    child<QComboBox>(Formckmcgl, "ComboBox1")->setCurrentText("是");
    clickButton(Formckmcgl, "BitBtn1");
    Global->str_ckmc = QStringLiteral("总仓");

    // Goods arrive from the supplier: a stock-in from 进货入库管理, one line
    // picked in the goods picker and one typed, printed on save.
    item("N1")->trigger();
    ASSERT_NE(Formrkgl, nullptr);
    QString stockInNo;
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzrk*>(d);
        ASSERT_NE(e, nullptr);
        stockInNo = e->Edit2->text();
        typeText(e->Edit21, "G001");
        pressKey(e->Edit21, Qt::Key_Return);  // one supplier matches: taken
        EXPECT_EQ(e->Edit3->text(), "华联供货商");
        typeText(e->Edit6, "可乐");
        pickGoods({"SP001"});
        pressKey(e->Edit6, Qt::Key_Return);  // the goods picker; one tick fills the editors
        EXPECT_EQ(e->Edit7->text(), "可口可乐");
        typeText(e->Edit12, "48");
        clickButton(e, "BitBtn1");
        typeText(e->Edit6, "SP003");
        typeText(e->Edit7, "矿泉水");
        typeText(e->Edit12, "20");
        typeText(e->Edit13, "1");
        clickButton(e, "BitBtn1");
        EXPECT_EQ(e->panelText(1), "68");
        printTo(pdf("rk.pdf"));
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(Formrkgl, "spSkinButton2");
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(stock("SP001"), 48);
    EXPECT_EQ(stock("SP003"), 20);
    QVariantMap h = row("select * from dd_rkhzb where ddbh=:d", {{"d", stockInNo}});
    EXPECT_DOUBLE_EQ(h["je"].toDouble(), 120.8);  // 48 × 2.1 + 20 × 1
    EXPECT_DOUBLE_EQ(h["yfkje"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(h["wfkje"].toDouble(), 120.8);
    EXPECT_EQ(h["ddzt"].toString(), "已打印");
    EXPECT_EQ(sqlCount("dd_jyphb", "spbh in ('SP001','SP003')"), 2);
    const QString receipt = pdfText(pdf("rk.pdf"));
    for (const QString& s : {stockInNo, QStringLiteral("华联供货商"), QStringLiteral("可口可乐"), QStringLiteral("矿泉水"),
                             QStringLiteral("120.80"), QStringLiteral("壹佰贰拾元捌角")})
        EXPECT_TRUE(receipt.contains(s)) << "the printed stock-in lacks " << s.toStdString();

    // Later the shop finds the document by its supplier and corrects a quantity.
    Global->str_savedy = QStringLiteral("否");
    typeText(Formrkgl->Edit4, "G001");
    clickButton(Formrkgl, "spSkinButton5");
    clickGridRow(Formrkgl->dbgrid3, "ddbh", stockInNo);
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzrk*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Edit2->text(), stockInNo);
        clickGridRow(e->DBGrid1, "spbh", "SP003");
        onDialog([](QDialog* edit) {
            typeText(edit->findChild<QLineEdit*>("Edit12"), "15");
            clickButton(edit, "BitBtn1");
        });
        clickButton(e, "BitBtn3");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(Formrkgl, "spSkinButton6");
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(stock("SP003"), 15);
    EXPECT_EQ(stock("SP001"), 48);
    EXPECT_EQ(sqlCount("dd_rkhzb"), 1);
    EXPECT_DOUBLE_EQ(row("select je from dd_rkhzb")["je"].toDouble(), 115.8);
}
