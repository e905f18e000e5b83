// A small shop's day through the real windows, from the menu, against a
// real database: what it receives, sells and returns, with the stock, the
// money and the printed forms a shop would check after each step.
#include "shell/coretest.h"
#include "masterdata/masterdata.h"
#include "platform/report/reportprintdialog.h"
#include "platform/text/datetext.h"
#include "stockcontrol/ckpdgl.h"
#include "stockcontrol/kccxr.h"
#include "stockcontrol/kjxx.h"
#include "stockcontrol/srqcsj.h"
#include "stockcontrol/stockcontrol.h"
#include "stockcontrol/xzpd.h"
#include "stockin/pdftext.h"
#include "stockin/rkgl.h"
#include "documents/rkxg.h"
#include "stockin/stockin.h"
#include "stockin/xzrk.h"
#include "stockin/dcrkxx.h"
#include "stockin/rkthgl.h"
#include "stockin/statementtest.h"
#include "support/dbreads.h"
#include "stockin/xzrkth.h"
#include "stockout/ckddgl.h"
#include "stockout/ckgl.h"
#include "masterdata/ckmcgl.h"
#include "stockout/ckthgl.h"
#include "stockout/dcckxx.h"
#include "stockout/stockout.h"
#include "stockout/xzck.h"
#include "stockout/xzckth.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>

namespace {

class ShopDay : public StatementTestOf<CoreTest>, protected DbReads {
protected:
    void SetUp() override
    {
        StatementTestOf<CoreTest>::SetUp();
        InstallMasterDataWindows();
        InstallStockInWindows();
        InstallStockOutWindows();
        InstallStockListWindows();
        ASSERT_TRUE(login("admin", "1"));
        Global->str_savedy = QStringLiteral("是");
        // The shop's suppliers, customers and goods are on file.
        sqlExec("insert into dd_gysmcb(gysbh,gysmc,gysdz,lxr,lxdh,pyzjh) values"
                "('G001','华联供货商','杭州市滨江区','王经理','13800001111','HLGHS')");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,xsdj,zxs,cd) values"
                "('SP001','可口可乐','500ml','瓶',2.1,3.5,24,'本地厂'),"
                "('SP002','雪碧','330ml','罐',1.5,2.5,24,'本地厂'),"
                "('SP003','矿泉水','550ml','瓶',1.0,2.0,0,'本地厂')");
        sqlExec("insert into dd_khmcb(khbh,khmc,khdz,lxr,lxdh,pyzjh) values"
                "('K001','城东便利店','杭州市上城区','陈老板','13600004444','CDBLD')");
        sqlExec("insert into dd_fyb(khbh,khmc,jf) values('K001','城东便利店',0)");
        for (const char* u : {"瓶", "箱"})
            sqlExec("insert into dd_fzb(bz,nr) values('商品单位',:n)", {{"n", QString::fromUtf8(u)}});
    }

    double stock(const QString& spbh, const QString& ckmc = QStringLiteral("总仓"))
    {
        return sqlValue("select kcsl from dd_kcb where spbh=:s and ckmc=:c", {{"s", spbh}, {"c", ckmc}}).toDouble();
    }
    double points() { return sqlValue("select jf from dd_fyb where khbh='K001'").toDouble(); }
    double returned(const char* table, const char* spbh)
    {
        return sqlValue(QStringLiteral("select sum(thsl) from %1 where spbh=:s").arg(QLatin1String(table)),
                        {{"s", QString::fromUtf8(spbh)}})
            .toDouble();
    }
    // Changes the quantity of a line in the line-edit dialog.
    void changeLine(TEntryWindow* e, const char* spbh, const char* qty)
    {
        clickGridRow(e->DBGrid1, "spbh", QString::fromUtf8(spbh));
        onDialog([qty](QDialog* edit) {
            typeText(edit->findChild<QLineEdit*>("Edit12"), QString::fromUtf8(qty));
            clickButton(edit, "BitBtn1");
        });
        clickButton(e, "BitBtn3");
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
    // The state of the goods' row in 总仓 as the stock list shows it, and
    // the colour the row is drawn in (none: the grid's own).
    static int listedRow(const char* spbh)
    {
        Query& q = dbhouse->qkcr;
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.text(r, q.fieldIndex("spbh")) == QString::fromUtf8(spbh) && q.text(r, q.fieldIndex("ckmc")) == "总仓")
                return r;
        ADD_FAILURE() << "the stock list does not show " << spbh;
        return -1;
    }
    static QString listedState(const char* spbh)
    {
        const int r = listedRow(spbh);
        return r < 0 ? QString() : dbhouse->qkcr.text(r, dbhouse->qkcr.fieldIndex("kczt"));
    }
    static QColor listedColour(const char* spbh)
    {
        return Formkccxr->dbgrid3->model()->index(listedRow(spbh), 1).data(Qt::ForegroundRole).value<QColor>();
    }
    // What a print to a file says: where the file is.
    static QString printedTo(const QString& file) { return "已打印到文件！\n" + QDir::toNativeSeparators(file); }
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

    // What was on the shelves before the program came: the opening stock,
    // entered from 库存管理.
    item("N3")->trigger();
    ASSERT_NE(Formkccxr, nullptr);
    onDialog([&](QDialog* d) {
        auto* w = qobject_cast<TFormsrqcsj*>(d);
        ASSERT_NE(w, nullptr);
        onDialog([](QDialog* picker) {
            clickGridRow(child<DbGrid>(picker, "dbgrid3"), "spbh", "SP002", 2);
            clickButton(picker, "BitBtn5");
        });
        typeText(w->Edit1, "雪碧");
        clickButton(w, "BitBtn3");
        w->cbck->setCurrentText("总仓");
        typeText(w->Edit6, "30");
        clickButton(w, "BitBtn1");
        clickButton(w, "BitBtn2");
    });
    clickButton(Formkccxr, "BitBtn7");
    EXPECT_EQ(boxes(), QStringList({QStringLiteral("新增成功！")}));
    msgs.clear();
    EXPECT_EQ(stock("SP002"), 30);
    EXPECT_EQ(Formkccxr->panelText(1), "30");
    EXPECT_EQ(Formkccxr->panelText(3), "45.00");
    Formkccxr->close();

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
    EXPECT_EQ(boxes(), QStringList{printedTo(pdf("rk.pdf"))});
    msgs.clear();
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
        changeLine(e, "SP003", "15");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(Formrkgl, "spSkinButton6");
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(stock("SP003"), 15);
    EXPECT_EQ(stock("SP001"), 48);
    EXPECT_EQ(sqlCount("dd_rkhzb"), 1);
    EXPECT_DOUBLE_EQ(row("select je from dd_rkhzb")["je"].toDouble(), 115.8);

    Formrkgl->close();

    // The shop wants between 10 and 40 bottles of cola on the shelves: the
    // limits are set from 库存管理, and 48 bottles are too many.
    item("N3")->trigger();
    ASSERT_NE(Formkccxr, nullptr);
    onDialog([&](QDialog* d) {
        auto* w = qobject_cast<TFormkjxx*>(d);
        ASSERT_NE(w, nullptr);
        typeText(w->Edit1, "SP001");
        clickButton(w, "BitBtn1");
        w->CheckBox1->click();  // 全选: the one row found
        onDialog([](QDialog* prompt) {
            typeText(child<QLineEdit>(prompt, "Edit1"), "40");
            typeText(child<QLineEdit>(prompt, "Edit2"), "10");
            clickButton(prompt, "BitBtn1");
        });
        clickButton(w, "BitBtn2");
        clickButton(w, "BitBtn4");
    });
    clickButton(Formkccxr, "BitBtn6");
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(listedState("SP001"), QStringLiteral("过量"));
    EXPECT_EQ(listedColour("SP001"), QColor(0, 128, 0));
    Formkccxr->close();

    // Midday: a customer buys 10 bottles, picked from the stock; the sale is
    // printed on save.
    Global->str_savedy = QStringLiteral("是");
    item("s_ckdgl")->trigger();
    ASSERT_NE(Formckgl, nullptr);
    QString saleNo;
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzck*>(d);
        ASSERT_NE(e, nullptr);
        saleNo = e->Edit2->text();
        typeText(e->Edit21, "K001");
        pressKey(e->Edit21, Qt::Key_Return);
        EXPECT_EQ(e->Edit3->text(), "城东便利店");
        onDialog([](QDialog* picker) {
            DbGrid* grid = child<DbGrid>(picker, "dbgrid1");
            clickGridRow(grid, "spbh", "SP001", 1);
            clickButton(picker, "BitBtn1");
        });
        typeText(e->Edit6, "SP001");
        pressKey(e->Edit6, Qt::Key_Return);
        EXPECT_EQ(e->Edit7->text(), "可口可乐");
        typeText(e->Edit12, "10");
        typeText(e->Edit13, "3.5");
        clickButton(e, "BitBtn1");
        printTo(pdf("ck.pdf"));
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(Formckgl, "spSkinButton2");
    EXPECT_EQ(boxes(), QStringList{printedTo(pdf("ck.pdf"))});
    msgs.clear();
    EXPECT_EQ(stock("SP001"), 38);
    h = row("select * from dd_ckhzb where xsdh=:d", {{"d", saleNo}});
    EXPECT_DOUBLE_EQ(h["je"].toDouble(), 35);
    EXPECT_DOUBLE_EQ(h["wfkje"].toDouble(), 35);
    EXPECT_EQ(h["ddzt"].toString(), "已打印");
    EXPECT_EQ(points(), 3);  // 35 yuan at 10 yuan a point
    const QString sale = pdfText(pdf("ck.pdf"));
    for (const QString& t : {saleNo, QStringLiteral("城东便利店"), QStringLiteral("可口可乐"), QStringLiteral("35.00"),
                             QStringLiteral("叁拾伍元整")})
        EXPECT_TRUE(sale.contains(t)) << "the printed sale lacks " << t.toStdString();
    Formckgl->close();
    // The 38 bottles left lie within the limits, and the stock list says so.
    item("N3")->trigger();
    EXPECT_EQ(listedState("SP001"), QStringLiteral("正常"));
    EXPECT_FALSE(listedColour("SP001").isValid());
    Formkccxr->close();

    // Afternoon: the customer brings 4 bottles back.
    Global->str_savedy = QStringLiteral("否");
    item("N17")->trigger();
    ASSERT_NE(Formckthgl, nullptr);
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzckth*>(d);
        ASSERT_NE(e, nullptr);
        onDialog([&](QDialog* p) {
            auto* picker = qobject_cast<TFormdcckxx*>(p);
            ASSERT_NE(picker, nullptr);
            typeText(picker->Edit6, saleNo);
            clickButton(picker, "BitBtn1");
            clickButton(picker, "BitBtn4");
        });
        clickButton(e, "BitBtn14");
        EXPECT_EQ(e->Edit3->text(), "城东便利店");
        changeLine(e, "SP001", "4");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(Formckthgl, "spSkinButton2");
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(stock("SP001"), 42);
    EXPECT_EQ(returned("dd_ckmxb", "SP001"), 4);
    EXPECT_EQ(points(), 2);  // the 14 yuan returned take a point back
    Formckthgl->close();

    // Five bottles of water go back to the supplier.
    item("N16")->trigger();
    ASSERT_NE(Formrkthgl, nullptr);
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzrkth*>(d);
        ASSERT_NE(e, nullptr);
        onDialog([&](QDialog* p) {
            auto* picker = qobject_cast<TFormdcrkxx*>(p);
            ASSERT_NE(picker, nullptr);
            typeText(picker->Edit6, stockInNo);
            clickButton(picker, "BitBtn1");
            clickButton(picker, "BitBtn4");
        });
        clickButton(e, "BitBtn14");
        clickGridRow(e->DBGrid1, "spbh", "SP001");
        msgs.answer(Msg::Yes);
        clickButton(e, "BitBtn13");
        changeLine(e, "SP003", "5");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(Formrkthgl, "spSkinButton2");
    EXPECT_EQ(boxes(), QStringList({QStringLiteral("您确定要删除你选择的这条记录吗")}));
    msgs.clear();
    EXPECT_EQ(stock("SP003"), 10);
    EXPECT_EQ(stock("SP001"), 42);
    EXPECT_EQ(returned("dd_rkmxb", "SP003"), 5);
    Formrkthgl->close();

    // The stock-in that has a return cannot be deleted any more.
    item("N1")->trigger();
    clickGridRow(Formrkgl->dbgrid3, "ddbh", stockInNo);
    clickButton(Formrkgl, "spSkinButton1");
    ASSERT_EQ(boxes().size(), 1) << boxes().join(" / ").toStdString();
    EXPECT_TRUE(boxes().first().contains(stockInNo)) << boxes().first().toStdString();
    msgs.clear();
    EXPECT_EQ(sqlCount("dd_rkhzb"), 1);
    EXPECT_EQ(stock("SP003"), 10);
    Formrkgl->close();

    // Evening: the customer's statement, printed to PDF, agrees with the day.
    item("s_xsddgl")->trigger();
    ASSERT_NE(Formckddgl, nullptr);
    typeText(Formckddgl->Edit4, "K001");
    clickButton(Formckddgl, "spSkinButton5");
    printStatement(Formckddgl, pdf("dz.pdf"));
    EXPECT_EQ(boxes(), QStringList{printedTo(pdf("dz.pdf"))});
    msgs.clear();
    const QString statement = pdfText(pdf("dz.pdf"));
    for (const QString& t : {saleNo, QStringLiteral("城东便利店"), QStringLiteral("可口可乐"), QStringLiteral("35.00")})
        EXPECT_TRUE(statement.contains(t)) << "the statement lacks " << t.toStdString();
    Formckddgl->close();

    // Closing time: the shop counts the cola, finds two bottles fewer than
    // the books say, and the stock follows the count.
    item("N3")->trigger();
    ASSERT_NE(Formkccxr, nullptr);
    onDialog([&](QDialog* d) {
        ASSERT_NE(qobject_cast<TFormckpdgl*>(d), nullptr);
        onDialog([&](QDialog* e) {
            auto* w = qobject_cast<TFormxzpd*>(e);
            ASSERT_NE(w, nullptr);
            onDialog([](QDialog* picker) { clickButton(picker, "BitBtn1"); });
            typeText(w->Edit1, "SP001");
            clickButton(w, "BitBtn3");
            EXPECT_EQ(w->Edit9->text(), "42");
            typeText(w->Edit10, "40");
            clickButton(w, "BitBtn1");
            clickButton(w, "BitBtn2");
        });
        clickButton(d, "BitBtn2");
        EXPECT_EQ(dbhouse->qpdcx.recordCount(), 1);
        clickButton(d, "BitBtn4");
    });
    clickButton(Formkccxr, "BitBtn2");
    EXPECT_EQ(boxes(), QStringList({QStringLiteral("新增成功！")}));
    EXPECT_EQ(stock("SP001"), 40);
    EXPECT_DOUBLE_EQ(row("select yksl from dd_ckpdb where spbh='SP001'")["yksl"].toDouble(), -2);
    // What the shop holds tonight: 40 cola, 30 cans and 10 water, worth
    // 40 × 2.1 + 30 × 1.5 + 10 × 1.
    EXPECT_EQ(Formkccxr->panelText(1), "80");
    EXPECT_EQ(Formkccxr->panelText(3), "139.00");
}
