// The shop's day goes on between its warehouses: a branch's request is
// transferred from the main warehouse, printed, found in the list and the
// line query, and a damaged item is written off, printed and deleted again;
// the stock of every warehouse follows each step.
#include "shell/coretest.h"
#include "masterdata/masterdata.h"
#include "platform/report/reportprintdialog.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "stockcontrol/bsgl.h"
#include "stockcontrol/dbgl.h"
#include "stockcontrol/dbmxcx.h"
#include "stockcontrol/dccgxx.h"
#include "stockcontrol/stockcontrol.h"
#include "stockcontrol/xzbs.h"
#include "stockcontrol/xzdb.h"
#include "stockin/pdftext.h"

#include <QComboBox>
#include <QFile>

namespace {

class TransferDay : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InstallMasterDataWindows();
        InstallStockListWindows();
        InstallTransferWindows();
        sqlExec("insert into dd_ckmcb(ckbh,ckmc,sfzck) values('01','总仓','是'),('02','城东店','否'),('03','城西店','否')");
        ASSERT_TRUE(login("admin", "1"));
        Global->str_savedy = QStringLiteral("是");
        sqlExec("update dd_yfgsmcb set gsmc='沐衡商行',gsdh='0571-8888',gsdz='文一路8号'");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,xsdj,zxjhdj,zxs,cd,pyzjh) values"
                "('SP001','可口可乐','500ml','瓶',2.1,3.5,50,24,'本地厂','KKKL'),"
                "('SP002','雪碧','330ml','罐',1.5,2.5,36,24,'本地厂','XB')");
        // What the main warehouse holds this morning.
        sqlExec("insert into dd_kcb(spbh,spmc,xhgg,dw,kcsl,ckmc,ph) values"
                "('SP001','可口可乐','500ml','瓶',48,'总仓','B-0412'),('SP002','雪碧','330ml','罐',30,'总仓','')");
        // 城东店 asked for goods yesterday.
        sqlExec("insert into dd_cghzb(cgdh,djlx,khbh,khmc,drq,sl,je,ddzt,pyzjh) values('CG0001','申请单','02','城东店',:d,18,0,'未打印','CDD')",
                {{"d", DateText::date(QDate::currentDate().addDays(-1))}});
        sqlExec("insert into dd_cgmxb(cgdh,khmc,spbh,spmc,xhgg,dw,sl,drq,bzsm,ddzt,sfzx) values"
                "('CG0001','城东店','SP001','可口可乐','500ml','瓶',12,:d,'冷藏','未打印',0),"
                "('CG0001','城东店','SP002','雪碧','330ml','罐',6,:d,'','未打印',0)",
                {{"d", DateText::date(QDate::currentDate().addDays(-1))}});
    }

    double stock(const char* spbh, const char* ckmc)
    {
        return sqlValue("select kcsl from dd_kcb where spbh=:s and ckmc=:c", {{"s", QString::fromUtf8(spbh)}, {"c", QString::fromUtf8(ckmc)}})
            .toDouble();
    }
    QString pdf(const char* name) const { return programDir() + QString::fromUtf8(name); }
    static void expectText(const QString& file, std::initializer_list<QString> parts)
    {
        const QString text = pdfText(file);
        for (const QString& s : parts)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    }
};

} // namespace

TEST_F(TransferDay, ARequestIsTransferredAndADamagedItemWrittenOff)
{
    // The branch's request goes out of the main warehouse, from 调拨管理.
    item("N26")->trigger();
    ASSERT_NE(Formdbgl, nullptr);
    QString transferNo;
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzdb*>(d);
        ASSERT_NE(e, nullptr);
        onDialog([](QDialog* picker) {
            EXPECT_EQ(picker->windowTitle(), "采购记录查询");
            clickButton(picker, "BitBtn4");  // the one request, every line ticked
        });
        e->BitBtn14->click();
        transferNo = e->Edit2->text();
        EXPECT_EQ(e->ComboBox1->currentText(), "总仓");
        EXPECT_EQ(e->ComboBox2->currentText(), "城东店");
        EXPECT_EQ(e->panelText(1), "18");
        typeText(e->Edit4, "城东店补货");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(Formdbgl, "spSkinButton2");
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(',').toStdString();
    EXPECT_EQ(stock("SP001", "总仓"), 36);
    EXPECT_EQ(stock("SP001", "城东店"), 12);
    EXPECT_EQ(stock("SP002", "总仓"), 24);
    EXPECT_EQ(stock("SP002", "城东店"), 6);
    EXPECT_EQ(sqlValue("select ddzt from dd_cghzb where cgdh='CG0001'").toString(), "已调拨");
    EXPECT_EQ(sqlValue("select cd from dd_kcb where spbh='SP001' and ckmc='城东店'").toString(), "冷藏");

    // It is found in the list, opened and printed for the driver.
    EXPECT_EQ(Formdbgl->panelText(1), "18");
    clickGridRow(Formdbgl->dbgrid3, "djh", transferNo);
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzdb*>(d);
        ASSERT_NE(e, nullptr);
        printTo(pdf("db.pdf"));
        e->prt->click();
        clickButton(e, "BitBtn9");
    });
    clickButton(Formdbgl, "spSkinButton6");
    ASSERT_TRUE(QFile::exists(pdf("db.pdf"))) << msgs.texts().join('\n').toStdString();
    expectText(pdf("db.pdf"), {transferNo, QStringLiteral("沐衡商行调拨单"), QStringLiteral("总仓"), QStringLiteral("城东店"),
                               QStringLiteral("可口可乐"), QStringLiteral("雪碧"), QStringLiteral("冷藏"), QStringLiteral("18")});
    EXPECT_EQ(stock("SP001", "城东店"), 12);  // opening and printing moves nothing
    Formdbgl->close();

    // The line query shows what went where.
    item("N30")->trigger();
    ASSERT_NE(Formdbmxcx, nullptr);
    Formdbmxcx->cbrk->setCurrentText("城东店");
    clickButton(Formdbmxcx, "spSkinButton5");
    EXPECT_EQ(dbhouse->qdbmxcx.recordCount(), 2);
    EXPECT_EQ(Formdbmxcx->dbgrid3->footerValue(7), "18");
    Formdbmxcx->close();

    // A box of 雪碧 arrives crushed at 城东店: written off from 报损出库管理,
    // picked from the stock, printed on save.
    item("N33")->trigger();
    ASSERT_NE(Formbsgl, nullptr);
    QString writeOffNo;
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzbs*>(d);
        ASSERT_NE(e, nullptr);
        writeOffNo = e->Edit2->text();
        e->ComboBox1->setCurrentText("城东店");
        typeText(e->Edit20, "运输压坏");
        typeText(e->Edit6, "雪碧");
        onDialog([](QDialog* picker) {
            auto* grid = child<DbGrid>(picker, "dbgrid1");
            Query* q = grid->query();
            for (int r = 0; r < q->recordCount(); ++r)
                if (q->text(r, q->fieldIndex("ckmc")) == QStringLiteral("城东店"))
                    grid->setCurrentIndex(grid->model()->index(r, 1));
            clickButton(picker, "BitBtn1");
        });
        e->BitBtn11->click();
        typeText(e->Edit12, "2");
        clickButton(e, "BitBtn1");
        EXPECT_EQ(e->panelText(3), "5.00");
        printTo(pdf("bs.pdf"));
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(Formbsgl, "spSkinButton2");
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(',').toStdString();
    EXPECT_EQ(stock("SP002", "城东店"), 4);
    EXPECT_EQ(stock("SP002", "总仓"), 24);
    EXPECT_DOUBLE_EQ(sqlValue("select je from dd_bshzb where xsdh=:x", {{"x", writeOffNo}}).toDouble(), 5);
    ASSERT_TRUE(QFile::exists(pdf("bs.pdf"))) << msgs.texts().join('\n').toStdString();
    expectText(pdf("bs.pdf"), {writeOffNo, QStringLiteral("雪碧"), QStringLiteral("5.00"), QStringLiteral("伍元整")});
    EXPECT_EQ(Formbsgl->panelText(1), "2");

    // It was a mistake after all: deleted, the stock comes back.
    clickGridRow(Formbsgl->dbgrid3, "xsdh", writeOffNo);
    clickButton(Formbsgl, "spSkinButton1");
    EXPECT_EQ(stock("SP002", "城东店"), 6);
    EXPECT_EQ(sqlCount("dd_bshzb"), 0);
    Formbsgl->close();

    // 城西店 sends goods it never held: its row appears below zero, the
    // movement is kept.
    item("N26")->trigger();
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzdb*>(d);
        ASSERT_NE(e, nullptr);
        e->ComboBox1->setCurrentText("城西店");
        e->ComboBox2->setCurrentText("城东店");
        typeText(e->Edit6, "SP001");
        typeText(e->Edit7, "可口可乐");
        typeText(e->Edit12, "3");
        pressKey(e->Edit12, Qt::Key_Down);
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(Formdbgl, "spSkinButton2");
    EXPECT_EQ(stock("SP001", "城西店"), -3);
    EXPECT_EQ(stock("SP001", "城东店"), 15);
    EXPECT_EQ(sqlCount("dd_dbhzb"), 2);
    // Transfers and write-offs move no money.
    EXPECT_EQ(sqlCount("dd_hkb"), 0);

    // Deleting the branch's transfer gives the main warehouse its goods
    // back; the request stays done.
    clickGridRow(Formdbgl->dbgrid3, "djh", transferNo);
    clickButton(Formdbgl, "spSkinButton1");
    EXPECT_EQ(stock("SP001", "总仓"), 48);
    EXPECT_EQ(stock("SP001", "城东店"), 3);
    EXPECT_EQ(sqlValue("select ddzt from dd_cghzb where cgdh='CG0001'").toString(), "已调拨");
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(',').toStdString();
}
