// The shop's month in the stock reports: goods on the shelves before the
// program, a delivery partly in whole boxes, a sale, returns both ways, a
// transfer to the branch and a write-off, each changing the stock as its
// save does; then the purchase-sales-stock report for the month, exported
// and printed, and the single-goods query of the goods delivered.
#include "ledger/stock.h"
#include "platform/ui/dbgrid.h"
#include "stockcontrol/jxcgl.h"
#include "stockcontrol/spjxcmx.h"
#include "stockcontrol/stockcontrol.h"
#include "documentcore/stockinsave.h"
#include "documentcore/stockoutsave.h"
#include "support/admintest.h"
#include "support/dbreads.h"

#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStatusBar>

namespace {

class StockReportDay : public AdminTest, protected DbReads {
protected:
    void installWindows() override { InstallStockReportWindows(); }

    void SetUp() override
    {
        AdminTest::SetUp();
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,xsdj,zxs,cd) values"
                "('SP001','可口可乐','500ml','瓶',2.1,3.5,24,'本地厂'),('SP002','雪碧','330ml','罐',1.5,2.5,24,'本地厂')");
    }
    static QString today() { return daysAgo(0); }
    // A line of a stock-in or stock-out return, or of a write-off, as its
    // save stores it, with the stock moved as that save moves it.
    void storedLine(const char* table, const char* number, const char* spbh, double sl, double pieces, const char* ckmc = "总仓")
    {
        sqlExec(QStringLiteral("insert into %1(%2,spbh,spmc,sl,dj,je,ckmc,drq,sfzx) "
                               "values(:n,:b,(select spmc from dd_spmcb where spbh=:b),:s,1,:s,:c,:d,0)")
                    .arg(table, QString(table).startsWith("dd_rk") ? "ddbh" : "xsdh"),
                {{"n", number}, {"b", spbh}, {"s", sl}, {"c", QString::fromUtf8(ckmc)}, {"d", today()}});
        ChangeStock(spbh, QString::fromUtf8(ckmc), pieces);
    }
};

} // namespace

TEST_F(StockReportDay, MonthReportMatchesTheStock)
{
    // On the shelves before the program came: 30 cans of 雪碧.
    StockLine sprite;
    sprite.spbh = "SP002";
    sprite.spmc = "雪碧";
    SetOpeningStock(sprite, "总仓", 30);

    // The delivery: two boxes of 可口可乐 and ten cans of 雪碧.
    sqlExec("insert into dd_rkmxbls(ddbh,spbh,spmc,xhgg,dw,sl,dj,je,sfzx,ckmc,drq) values"
            "('RK1','SP001','可口可乐','500ml','箱',2,50.4,100.8,1,'总仓',:d),"
            "('RK1','SP002','雪碧','330ml','罐',10,1.5,15,0,'总仓',:d)",
            {{"d", today()}});
    DocumentHeader in;
    in.number = "RK2601010010001";
    in.ckmc = "总仓";
    in.drq = QDate::currentDate();
    const QString stockInNo = SaveStockIn(in, QString()).number;
    // The sale: five bottles and one box of 雪碧.
    sqlExec("insert into dd_ckmxbls(xsdh,spbh,spmc,xhgg,dw,sl,dj,jhdj,sfzx,ckmc) values"
            "('CK1','SP001','可口可乐','500ml','瓶',5,3.5,2.1,0,'总仓'),('CK1','SP002','雪碧','330ml','箱',1,60,1.5,1,'总仓')");
    DocumentHeader out;
    out.number = "CK2601010010001";
    out.ckmc = "总仓";
    out.drq = QDate::currentDate();
    SaveStockOut(out, QString());
    storedLine("dd_rkmxbth", "JT1", "SP001", 1, -1);          // one bottle back to the supplier
    storedLine("dd_ckmxbth", "CT1", "SP001", 2, 2);           // two bottles back from the customer
    storedLine("dd_bsmxb", "BS1", "SP002", 3, -3);            // three cans dented
    sqlExec("insert into dd_dbmxb(djh,spbh,spmc,dcckmc,drckmc,dbsl,drq) values('DB1','SP001','可口可乐','总仓','东店',10,:d)",
            {{"d", today()}});
    ChangeStock("SP001", "总仓", -10);
    StockLine cola;
    cola.spbh = "SP001";
    cola.spmc = "可口可乐";
    MoveStock(cola, "东店", 10);

    item("N34")->trigger();
    ASSERT_NE(Formjxcgl, nullptr);
    Formjxcgl->Edit2->setText(DateText::date(QDate::currentDate().addDays(-QDate::currentDate().day() + 1)));
    press(Formjxcgl, "BitBtn1");
    EXPECT_EQ(msgs.last(), "统计完成！");
    // code/warehouse/qcsl/jhsl/jhthsl/dbrksl/cksl/ckthsl/dbcksl/bscksl/kcsl/kcje
    EXPECT_EQ(rows("select spbh,ckmc,qcsl,jhsl,jhthsl,dbrksl,cksl,ckthsl,dbcksl,bscksl,kcsl,kcje from dd_jxcb "
                   "order by ckmc,spbh"),
              QStringList({"SP001/东店/0/0/0/10/0/0/0/0/10/21", "SP001/总仓/0/48/1/0/5/2/10/0/34/71.4",
                           "SP002/总仓/30/10/0/0/24/0/0/3/13/19.5"}));
    // With every movement in the month the closing quantity is the stock.
    EXPECT_EQ(rows("select j.spbh,j.ckmc from dd_jxcb j join dd_kcb k on k.spbh=j.spbh and k.ckmc=j.ckmc "
                   "where j.kcsl<>k.kcsl"),
              QStringList());
    EXPECT_EQ(Formjxcgl->dbgrid3->footerValue(14), "111.90");
    EXPECT_EQ(Formjxcgl->dbgrid3->footerValue(5), "30");  // 期初数量 has its total too

    Msg::Answer save;
    save.text = programDir() + "进销存";
    save.filter = "Excel 文档 (*.xls)";
    msgs.answers.push_back(save);
    press(Formjxcgl, "BitBtn2");
    EXPECT_EQ(msgs.last(), "导出成功  \n" + programDir() + "进销存.xls");
    EXPECT_TRUE(QFile::exists(programDir() + "进销存.xls"));

    const QString pdf = programDir() + "jxc.pdf";
    onDialog([&](QDialog* d) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(d);
        ASSERT_NE(preview, nullptr);
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(pdf);
        Q_EMIT preview->paintRequested(preview->printer());
        d->reject();
    });
    press(Formjxcgl, "BitBtn9");
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished());
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* s : {"商品进销存报表", "可口可乐", "雪碧", "71.40", "111.90"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();

    // The single-goods query lists the delivery as stored, two boxes at the
    // box price, and counts them in bottles.
    item("N20")->trigger();
    ASSERT_NE(Formspjxcmx, nullptr);
    clickGridRow(Formspjxcmx->dbgrid3, "spbh", "SP001");
    EXPECT_EQ(dbhouse->qrkmxcx.field("ddbh").asString(), stockInNo);
    EXPECT_EQ(TFormspjxcmx::panelText(Formspjxcmx->sb1, 1), "48");
    EXPECT_EQ(TFormspjxcmx::panelText(Formspjxcmx->sb1, 3), "100.80");
    EXPECT_EQ(TFormspjxcmx::panelText(Formspjxcmx->sb2, 1), "5");
    EXPECT_EQ(TFormspjxcmx::panelText(Formspjxcmx->sb2, 3), "17.50");
}
