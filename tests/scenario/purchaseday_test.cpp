// The purchasing part of a small shop's day, through the real windows from
// the hidden request entry: an order to the supplier with a deposit, printed,
// found again, a file attached, received as a stock-in; then a request to a
// branch made from a customer's sales order. The stock, the money and the
// printed order are checked as the shop would.
#include "purchase/purchasetest.h"
#include "platform/text/datetext.h"
#include "stockin/pdftext.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

class PurchaseDay : public PurchaseTest {
protected:
    double stock(const char* spbh, const char* ckmc = "总仓")
    {
        return value("select kcsl from dd_kcb where spbh= :s and ckmc= :c", {{"s", QString::fromUtf8(spbh)}, {"c", QString::fromUtf8(ckmc)}});
    }
};

} // namespace

TEST_F(PurchaseDay, OrderWithDepositReceivedAsStockInAndABranchRequestFromASalesOrder)
{
    Global->str_ckmc = QStringLiteral("总仓");
    Global->str_savedy = QStringLiteral("是");
    item("N27")->trigger();
    TFormcggl* list = Formcggl;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("申请单管理"));

    // Morning: 24 bottles of water ordered from the supplier, 10 yuan paid
    // down, the order printed as it is saved.
    PurchaseDocKind = QStringLiteral("采购单");
    QString order;
    const QString printed = programDir() + QStringLiteral("cg.pdf");
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzcg*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->edjlx->text(), QStringLiteral("采购单"));
        order = e->Edit2->text();
        typeText(e->Edit21, "G001");
        pressKey(e->Edit21, Qt::Key_Return);
        EXPECT_EQ(e->Edit3->text(), QStringLiteral("华联供货商"));
        typeText(e->Edit6, "SP003");
        pressKey(e->Edit6, Qt::Key_Return);  // one goods item: taken
        EXPECT_EQ(e->Edit7->text(), QStringLiteral("矿泉水"));
        typeText(e->Edit12, "24");
        pressKey(e->Edit12, Qt::Key_Down);  // the line is added
        EXPECT_EQ(e->panelText(3), "24.00");
        EXPECT_EQ(e->panelText(5), "3.12");
        typeText(e->Edit57, "10");
        printTo(printed);
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(list, "spSkinButton2");
    EXPECT_EQ(boxes(), QStringList{"已打印到文件！\n" + QDir::toNativeSeparators(printed)});  // where the form went
    QVariantMap h = row("select * from dd_cghzb where cgdh= :c", {{"c", order}});
    EXPECT_DOUBLE_EQ(h["je"].toDouble(), 24);
    EXPECT_DOUBLE_EQ(h["yfkje"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(h["wfkje"].toDouble(), 14);
    EXPECT_EQ(h["ddzt"].toString(), QStringLiteral("已打印"));
    EXPECT_EQ(sqlCount("dd_hkb"), 1);
    EXPECT_EQ(sqlCount("dd_kcb"), 0);  // nothing received yet
    const QString form = pdfText(printed);
    for (const QString& s : {order, QStringLiteral("采购单"), QStringLiteral("华联供货商"), QStringLiteral("矿泉水"),
                             QStringLiteral("24.00"), QStringLiteral("1.00"), QStringLiteral("贰拾肆元整")})
        EXPECT_TRUE(form.contains(s)) << "the printed order lacks " << s.toStdString();

    // The supplier's confirmation is attached to the order, found by the supplier.
    Global->str_savedy = QStringLiteral("否");
    typeText(list->Edit4, QStringLiteral("华联"));
    clickButton(list, "spSkinButton5");
    clickGridRow(list->dbgrid3, "cgdh", order);
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/确认函.pdf");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("confirmed");
    f.close();
    onDialog([&](QDialog* d) {
        msgs.answerText(file);
        clickButton(d, "BitBtn1");
        clickButton(d, "BitBtn2");
    });
    clickButton(list, "spSkinButton10");
    EXPECT_EQ(sqlCount("dd_cgwjb", "cgdh= :c", {{"c", order}}), 1);

    // Saved again unchanged, the deposit stays one payment of 10.
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzcg*>(d);
        EXPECT_EQ(e->Edit57->text(), "10");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(list, "spSkinButton6");
    EXPECT_EQ(sqlCount("dd_hkb"), 1);
    EXPECT_DOUBLE_EQ(value("select hkje from dd_hkb"), 10);

    // Afternoon: the water arrives; the order becomes the stock-in.
    QString receipt;
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzrk*>(d);
        ASSERT_NE(e, nullptr);
        receipt = e->Edit2->text();
        EXPECT_EQ(e->ComboBox1->currentText(), QStringLiteral("总仓"));
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    list->spSkinButton7->click();
    EXPECT_EQ(stock("SP003"), 24);
    h = row("select * from dd_rkhzb where ddbh= :d", {{"d", receipt}});
    EXPECT_EQ(h["cgdh"].toString(), order);
    EXPECT_DOUBLE_EQ(h["je"].toDouble(), 24);
    // Turning it in again is asked about, and refused here.
    msgs.clear();
    msgs.answer(Msg::No);
    list->spSkinButton7->click();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().contains(receipt));
    EXPECT_EQ(stock("SP003"), 24);

    // A customer's sales order for the branch 东店 becomes a request to it.
    sqlExec("insert into dd_hzb(ddbh,khbh,khmc,pyzjh,ddsl,ddje,drq,ywy,htbh,bzsm,ckmc) values"
            "('DD001','K001','城东便利店','cdbld',6,12,:d,'小王','HT-3','周末送','东店')", {{"d", DateText::today()}});
    sqlExec("insert into dd_mxb(ddbh,spbh,spmc,xhgg,dw,ddsl,dj,ddje,khbh,khmc,drq,qx,qxdw) values"
            "('DD001','SP002','雪碧','330ml','罐',6,2,12,'K001','城东便利店',:d,12,'月')", {{"d", DateText::today()}});
    PurchaseDocKind = QStringLiteral("申请单");
    QString request;
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzcg*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->edjlx->text(), QStringLiteral("申请单"));
        request = e->Edit2->text();
        onDialog([](QDialog* picker) { clickButton(picker, "BitBtn4"); });
        clickButton(e, "BitBtn14");
        EXPECT_EQ(e->Edit9->text(), "DD001");
        onDialog([](QDialog* branches) {
            clickGridRow(child<DbGrid>(branches, "DBGrid1"), "ckmc", QStringLiteral("东店"));
            clickButton(branches, "BitBtn1");
        });
        clickButton(e, "BitBtn10");
        clickButton(e, "BitBtn6");  // no deposit: asked, and saved
        clickButton(e, "BitBtn9");
    });
    clickButton(list, "spSkinButton2");
    EXPECT_EQ(boxes().last(), QStringLiteral("已付款金额为0,确认要保存吗？"));
    h = row("select * from dd_cghzb where cgdh= :c", {{"c", request}});
    EXPECT_EQ(h["djlx"].toString(), QStringLiteral("申请单"));
    EXPECT_EQ(h["khmc"].toString(), QStringLiteral("东店"));
    EXPECT_EQ(h["ddbh"].toString(), "DD001");
    EXPECT_DOUBLE_EQ(h["je"].toDouble(), 9);  // 6 cans at the purchase price 1.5
    EXPECT_EQ(sqlCount("dd_hkb"), 1);          // the money: the order's deposit alone
    EXPECT_EQ(stock("SP002", "东店"), 0);      // a request moves nothing
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
}
