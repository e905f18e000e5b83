#include "platform/ui/dbgrid.h"
#include "stockcontrol/jxcgl.h"
#include "stockcontrol/kccxr.h"
#include "stockcontrol/stockcontrol.h"
#include "stockcontrol/spjxcmx.h"
#include "platform/ui/progresspainter.h"
#include "support/admintest.h"
#include "support/dbreads.h"
#include "support/databaseholder.h"
#include "platform/apppaths.h"
#include "stockin/pdftext.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QAction>
#include <functional>

// Both report windows from the menu, over goods A01 (2 a piece, 10 to a
// box) and B01 (3 a piece), stocked in 总仓 and 东店, with lines of the
// current month.
class StockReportWindows : public AdminTest, protected DbReads {
protected:
    void installWindows() override
    {
        InstallStockReportWindows();
        InstallStockListWindows();  // 库存管理, a click away on the navigation panel
    }

    void SetUp() override
    {
        AdminTest::SetUp();
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,xsdj,zxs,pyzjh) values"
                "('A01','圆珠笔','0.5mm','支',2,3,10,'yzb'),('B01','笔记本','A5','本',3,5,1,'bjb')");
        sqlExec("insert into dd_kcb(spbh,ckmc,spmc,xhgg,dw,kcsl,qcsl) values"
                "('A01','总仓','圆珠笔','0.5mm','支',0,5),('A01','东店','圆珠笔','0.5mm','支',0,0),"
                "('B01','总仓','笔记本','A5','本',0,0)");
        const QVariantMap d{{"d", today()}, {"old", daysAgo(40)}};
        sqlExec("insert into dd_rkmxb(ddbh,spbh,spmc,ckmc,sl,dj,je,sfzx,czy,drq) values"
                "('RK1','A01','圆珠笔','总仓',2,15,30,1,'管理员',:d),('RK2','A01','圆珠笔','东店',3,1.5,4.5,0,'管理员',:d),"
                "('RK0','A01','圆珠笔','总仓',9,1,9,0,'管理员',:old)",
                d);
        sqlExec("insert into dd_ckmxb(xsdh,spbh,spmc,ckmc,sl,dj,je,sfzx,drq) values"
                "('CK1','A01','圆珠笔','总仓',4,3,12,0,:d),('CK2','B01','笔记本','总仓',1,5,5,0,:d)",
                {{"d", today()}});
        sqlExec("insert into dd_ckmxbth(xsdh,spbh,ckmc,sl,drq) values('CT1','A01','总仓',1,:d)", {{"d", today()}});
        sqlExec("insert into dd_bsmxb(xsdh,spbh,ckmc,sl,drq) values('BS1','A01','总仓',1,:d)", {{"d", today()}});
        sqlExec("insert into dd_dbmxb(djh,spbh,dcckmc,drckmc,dbsl,drq) values('DB1','A01','总仓','东店',2,:d)", {{"d", today()}});
    }

    static QString today() { return daysAgo(0); }
    QString file(const QString& name) const { return programDir() + name; }
    void answerSave(const QString& path, const QString& filter)
    {
        Msg::Answer a;
        a.text = path;
        a.filter = filter;
        msgs.answers.push_back(a);
    }

    // 打印 of the report: its preview paints to the PDF and closes. Returns
    // whether the preview's paper was landscape.
    bool printReport(TFormjxcgl* w, const QString& pdf)
    {
        bool landscape = false;
        onDialog([&](QDialog* d) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(d);
            ASSERT_NE(preview, nullptr);
            QPrinter* printer = preview->printer();
            landscape = printer->pageLayout().orientation() == QPageLayout::Landscape;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            Q_EMIT preview->paintRequested(printer);
            d->reject();
        });
        press(w, "BitBtn9");
        EXPECT_TRUE(unexpectedDialogs.isEmpty());
        return landscape;
    }

    TFormjxcgl* openReport()
    {
        item("N34")->trigger();
        processEvents();
        EXPECT_NE(Formjxcgl, nullptr);
        return Formjxcgl;
    }
    TFormspjxcmx* openQuery()
    {
        item("N20")->trigger();
        processEvents();
        EXPECT_NE(Formspjxcmx, nullptr);
        return Formspjxcmx;
    }
    // The grid's rows, each as its cells' shown text joined by "/".
    static QStringList gridRows(DbGrid* grid, int columns)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << grid->cellText(r, c);
            out << cells.join('/');
        }
        return out;
    }
};

// The filter bands tab from left to right: the goods text, each date with
// its ">>>" (reached while the date has the focus), then the buttons in
// their row. Enter on the start date's ">>>" opens the date picker and
// the keys go on in the end date.
TEST_F(StockReportWindows, TheFilterBandsTabFromLeftToRight)
{
    struct Case {
        const char* item;
        QStringList order;
    };
    const Case cases[] = {
        {"N34", {"Edit1", "Edit2", "BitBtn4", "Edit3", "BitBtn5", "BitBtn1", "BitBtn2", "BitBtn9", "BitBtn3", "dbgrid3"}},
        {"N20", {"Edit1", "Edit2", "BitBtn4", "Edit3", "BitBtn5", "BitBtn1", "BitBtn2", "BitBtn6", "BitBtn3", "dbgrid3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        item(c.item)->trigger();
        processEvents();
        QWidget* w = Formmain->findChild<QWidget*>(c.item == std::string("N34") ? "Formjxcgl" : "Formspjxcmx");
        ASSERT_NE(w, nullptr);
        Formmain->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Formmain));
        auto* edit1 = child<QLineEdit>(w, "Edit1");
        edit1->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), edit1);
        QStringList visited{edit1->objectName()};
        while (visited.size() < c.order.size() && QApplication::focusWidget()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        EXPECT_EQ(visited, c.order);

        auto* edit2 = child<QLineEdit>(w, "Edit2");
        edit2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit2, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), child<QPushButton>(w, "BitBtn4"));
        onDialog([](QDialog* d) {
            EXPECT_EQ(d->objectName(), "BrDateForm");
            d->accept();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(unexpectedDialogs.isEmpty());
        EXPECT_EQ(Formmain->focusWidget(), child<QLineEdit>(w, "Edit3"));
        CloseOtherForms();
        processEvents();
    }
}

// Opening shows the last result as stored; 统计 rebuilds it for the boxes'
// period and goods text and shows the rows that are not all zero with
// their sums; a bad date keeps what was shown.
TEST_F(StockReportWindows, ReportRunsFromItsMenuItem)
{
    sqlExec("insert into dd_jxcb(spbh,ckmc,qcsl,jhsl,jhthsl,cksl,ckthsl,kcsl,kcje) values"
            "('OLD','总仓',1,0,0,0,0,1,1),('ZERO','总仓',0,0,0,0,0,0,0)");
    TFormjxcgl* w = openReport();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "进销存报表");
    EXPECT_EQ(w->Edit1->text(), "");
    EXPECT_EQ(w->Edit2->text(), daysAgo(1460));
    EXPECT_EQ(w->Edit3->text(), today());
    EXPECT_EQ(gridRows(w->dbgrid3, 1), QStringList({"OLD"}));

    w->Edit2->setText(daysAgo(30));
    press(w, "BitBtn1");
    EXPECT_EQ(msgs.last(), "统计完成！");
    // code/name/model/unit/warehouse/qcsl/jhsl/jhthsl/dbrksl/cksl/ckthsl/dbcksl/bscksl/kcsl/kcje
    EXPECT_EQ(gridRows(w->dbgrid3, 15),
              QStringList({"A01/圆珠笔/0.5mm/支/东店/0/3/0/2/0/0/0/0/5/10.00",
                           "A01/圆珠笔/0.5mm/支/总仓/5/20/0/0/4/1/2/1/19/38.00",
                           "B01/笔记本/A5/本/总仓/0/0/0/0/1/0/0/0/-1/-3.00"}));
    EXPECT_EQ(w->dbgrid3->footerValue(0), "合计：");
    EXPECT_EQ(w->dbgrid3->footerValue(13), "23");
    EXPECT_EQ(w->dbgrid3->footerValue(14), "45.00");
    EXPECT_EQ(w->pg1->value(), 0);

    w->Edit1->setText("笔记");
    press(w, "BitBtn1");
    EXPECT_EQ(gridRows(w->dbgrid3, 1), QStringList({"B01"}));

    msgs.clear();
    w->Edit3->setText("2026-02-30");
    press(w, "BitBtn1");
    EXPECT_TRUE(msgs.last().contains("2026-02-30")) << msgs.last().toStdString();
    EXPECT_EQ(gridRows(w->dbgrid3, 1), QStringList({"B01"}));
    EXPECT_EQ(sqlCount("dd_jxcb"), 1);
    EXPECT_EQ(w->dbgrid3->footerValue(14), "-3.00");

    press(w, "BitBtn3");
    processEvents();
    EXPECT_EQ(Formjxcgl, nullptr);
    EXPECT_FALSE(dbhouse->qjxc.active());
    EXPECT_EQ(sqlCount("dd_jxcb"), 1);  // the work table keeps the last result
}

// The grid lets go of its rows while 统计 builds the report. A build
// refused anywhere leaves the work table as it was and the grid showing it,
// footer and all: refused at once because another program holds the file
// (the rows are still there) or in the middle (they are read again).
TEST_F(StockReportWindows, ARunTheDatabaseRefusesLeavesTheRowsShown)
{
    TFormjxcgl* w = openReport();
    ASSERT_NE(w, nullptr);
    w->Edit2->setText(daysAgo(30));
    press(w, "BitBtn1");
    const QStringList shown = gridRows(w->dbgrid3, 15);
    ASSERT_EQ(shown.size(), 3);
    // Each case runs 统计 while the database refuses it its own way.
    using Run = std::function<void()>;
    const struct {
        const char* name;
        std::function<void(const Run&)> refusing;
        const char* told;
    } cases[] = {
        {"another program writing the file",
         [](const Run& run) {
             DatabaseHolder other(AppPaths::databaseFile(), Global->dbPassword);
             ASSERT_TRUE(other.held());
             run();
         },
         "数据库正忙"},
        {"another program in the middle of a write",
         [](const Run& run) {
             auto other = DatabaseHolder::pendingWrite(AppPaths::databaseFile(), Global->dbPassword,
                                                       QStringLiteral("delete from dd_ywyb"));
             ASSERT_TRUE(other.held());
             run();
         },
         "数据库正忙"},
        {"the work table refusing its rows",
         [this](const Run& run) {
             sqlExec("create trigger refuse_work_rows before insert on dd_jxcb begin select raise(abort, 'no room'); end");
             run();
         },
         "no room"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        msgs.clear();
        w->Edit1->setText("笔记");
        c.refusing([&] { press(w, "BitBtn1"); });
        ASSERT_FALSE(msgs.shown.empty());
        EXPECT_TRUE(msgs.last().contains(c.told)) << msgs.last().toStdString();
        EXPECT_EQ(gridRows(w->dbgrid3, 15), shown);
        EXPECT_EQ(w->dbgrid3->footerValue(14), "45.00");
        EXPECT_EQ(sqlCount("dd_jxcb"), 3);
        EXPECT_EQ(w->pg1->value(), 0);
        w->Edit1->clear();
    }
}

// 统计 moves its bar as the build goes, but no more often than a person
// can follow: each repaint of the bar paints every change of the window
// with it, so a bar painted at every step costs more than a short build.
// The machine's speed is the test's: the painters' clock moves 2 ms at each
// reading, a fast machine where painting would cost the most.
TEST_F(StockReportWindows, ReportShowsItsProgressAtAHumanRate)
{
    TFormjxcgl* w = openReport();
    ASSERT_NE(w, nullptr);
    w->Edit2->setText(daysAgo(30));
    qint64 ms = 0;
    struct TestClock {
        explicit TestClock(qint64& ms) { ProgressPainter::setClock([&ms] { return ms += 2; }); }
        ~TestClock() { ProgressPainter::setClock({}); }
    } clock(ms);
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } bar;
    w->pg1->installEventFilter(&bar);
    press(w, "BitBtn1");
    w->pg1->removeEventFilter(&bar);
    EXPECT_EQ(msgs.last(), "统计完成！");
    EXPECT_EQ(gridRows(w->dbgrid3, 1), QStringList({"A01", "A01", "B01"}));
    EXPECT_LE(bar.paints, 1 + ms / 50) << ms / 2 << " steps";
    EXPECT_EQ(w->pg1->value(), 0);
}

// The export offers five formats, appends the chosen extension, asks before
// overwriting and says "导出成功  "; a cancelled dialog does nothing.
TEST_F(StockReportWindows, ReportExportsInFiveFormats)
{
    TFormjxcgl* w = openReport();
    ASSERT_NE(w, nullptr);
    sqlExec("delete from dd_jxcb");
    press(w, "BitBtn2");  // nothing to export: nothing asked
    EXPECT_TRUE(msgs.shown.empty());
    press(w, "BitBtn1");

    const struct {
        const char *name, *filter, *written;
    } cases[] = {
        {"jxc", "Excel 文档 (*.xls)", "jxc.xls"},
        {"jxc", "文本文件 (*.txt)", "jxc.txt"},
        {"jxc", "逗号分隔文件 (*.csv)", "jxc.csv"},
        {"JXC2.CSV", "逗号分隔文件 (*.csv)", "JXC2.CSV"},
        {"jxc", "网页文件 (*.htm)", "jxc.htm"},
        {"jxc", "Word 文档 (*.rtf)", "jxc.rtf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        msgs.clear();
        answerSave(file(c.name), c.filter);
        press(w, "BitBtn2");
        EXPECT_EQ(msgs.shown.front().filter.count(";;"), 4);
        EXPECT_EQ(msgs.last(), "导出成功  \n" + file(c.written));
        EXPECT_EQ(msgs.shown.back().caption, "提示");
        EXPECT_EQ(msgs.shown.back().icon, Msg::Information);
        EXPECT_GT(QFileInfo(file(c.written)).size(), 0);
    }
    QFile csv(file("jxc.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().contains("A01"));

    msgs.clear();
    answerSave(file("jxc.csv"), "逗号分隔文件 (*.csv)");
    msgs.answer(Msg::Cancel);
    press(w, "BitBtn2");
    EXPECT_EQ(msgs.last(), "文件名已存在，是否覆盖   \n" + file("jxc.csv"));

    msgs.clear();
    answerSave(QString(), QString());  // cancelled
    press(w, "BitBtn2");
    EXPECT_EQ(msgs.shown.size(), 1u);
}

// 打印 previews the grid under the shop's name and the title, the shop's
// address and phone (公司信息, as every printed form names the shop) and
// the boxes' period, landscape.
TEST_F(StockReportWindows, ReportPrintsTheGrid)
{
    sqlExec("update dd_yfgsmcb set gsmc='城东五金店',gsdz='城东路8号',gsdh='0571-88886666'");
    TFormjxcgl* w = openReport();
    ASSERT_NE(w, nullptr);
    press(w, "BitBtn1");
    const QString pdf = file("jxc.pdf");
    typeText(w->Edit3, "2099-12-31");
    EXPECT_TRUE(printReport(w, pdf));
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished());
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& s : {QString("城东五金店商品进销存报表"), QString("地址：城东路8号"), QString("电话：0571-88886666"),
                             "时间段：" + daysAgo(1460) + " 到 2099-12-31", QString("库存金额"), QString("圆珠笔"),
                             QString("56.00")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

// 打印 prints the report of the period in the boxes under that period:
// typed after 统计, or left from before the window opened, it is built
// first; a period that 统计 refuses prints nothing and leaves the grid.
TEST_F(StockReportWindows, ReportPrintsThePeriodInTheBoxes)
{
    sqlExec("insert into dd_jxcb(spbh,ckmc,qcsl,jhsl,jhthsl,cksl,ckthsl,kcsl,kcje) values('OLD','总仓',1,0,0,0,0,1,1)");
    TFormjxcgl* w = openReport();
    ASSERT_NE(w, nullptr);
    const QString pdf = file("jxc.pdf");
    auto printed = [&] {
        QFile::remove(pdf);
        printReport(w, pdf);
        return pdfText(pdf);
    };

    // The grid shows an earlier session's report: the default period's is printed.
    QString text = printed();
    EXPECT_TRUE(text.contains("时间段：" + daysAgo(1460) + " 到 " + today())) << text.toStdString();
    EXPECT_TRUE(text.contains("笔记本")) << text.toStdString();
    EXPECT_FALSE(text.contains("OLD")) << text.toStdString();

    // A period typed after 统计: only the stock-in forty days ago and the opening stock.
    press(w, "BitBtn1");
    typeText(w->Edit2, daysAgo(45));
    typeText(w->Edit3, daysAgo(35));
    msgs.clear();
    text = printed();
    EXPECT_TRUE(text.contains("时间段：" + daysAgo(45) + " 到 " + daysAgo(35))) << text.toStdString();
    EXPECT_TRUE(text.contains("圆珠笔")) << text.toStdString();
    for (const char* other : {"笔记本", "东店"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(other))) << other << "\n" << text.toStdString();
    EXPECT_EQ(gridRows(w->dbgrid3, 7), QStringList({"A01/圆珠笔/0.5mm/支/总仓/5/9"}));
    EXPECT_TRUE(msgs.shown.empty());

    const struct {
        const char *from, *to;
        QString message;
    } refused[] = {
        {"2025-01-31", "2025-01-01", "日期从“2025-01-31”不能晚于到“2025-01-01”！"},
        {"2025/13/01", "2025-01-31", "2025/13/01"},
        {"2025-01-01", "2026-02-30", "2026-02-30"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.from + std::string(" .. ") + c.to);
        typeText(w->Edit2, c.from);
        typeText(w->Edit3, c.to);
        msgs.clear();
        press(w, "BitBtn9");  // no preview
        ASSERT_FALSE(msgs.shown.empty());
        EXPECT_TRUE(msgs.last().contains(c.message)) << msgs.last().toStdString();
        EXPECT_EQ(gridRows(w->dbgrid3, 7), QStringList({"A01/圆珠笔/0.5mm/支/总仓/5/9"}));
    }
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
}

// The printed report, over more rows than a sheet holds: every page has the
// column titles whole, long goods names whole, and its number of the whole.
TEST_F(StockReportWindows, ThePrintedReportHasWholeTitlesNamesAndPageNumbers)
{
    // A long name prints on one line; a name too long for that wraps in its cell.
    const QString longName = QStringLiteral("不锈钢内六角圆柱头螺钉镀锌款");
    const QString longerName = QStringLiteral("不锈钢内六角圆柱头螺钉镀锌款（国标GB70.1，八点八级，每盒一百只装，含平垫圈和弹簧垫圈）");
    for (const auto& [code, name] : {std::pair{QStringLiteral("L01"), longName}, std::pair{QStringLiteral("L02"), longerName}})
        sqlExec("insert into dd_kcb(spbh,ckmc,spmc,xhgg,dw,kcsl,qcsl) values(:b,'总仓',:m,'M6×30','盒',0,8)",
                {{"b", code}, {"m", name}});
    for (int i = 1; i <= 60; ++i)
        sqlExec("insert into dd_kcb(spbh,ckmc,spmc,xhgg,dw,kcsl,qcsl) values(:b,'东店',:m,'500g','袋',0,:q)",
                {{"b", QString("C%1").arg(i, 3, 10, QChar('0'))}, {"m", QString("日用杂货%1号").arg(i)}, {"q", i}});
    TFormjxcgl* w = openReport();
    ASSERT_NE(w, nullptr);
    press(w, "BitBtn1");
    const QString pdf = file("jxc.pdf");
    printReport(w, pdf);
    const int pages = pdfPages(pdf);
    ASSERT_GE(pages, 2);
    const QStringList titles = {"商品编号", "商品名称", "型号规格", "单位", "仓库名称", "期初数量", "进货数量", "进货退货数量",
                                "调拨入库数量", "出库数量", "出库退货数量", "调拨出库数量", "报损出库数量", "库存数量", "库存金额"};
    QString all;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = pdfText(pdf, page);
        all += text;
        EXPECT_TRUE(QString(text).remove(' ').contains(QString("第%1页/共%2页").arg(page).arg(pages))) << text.toStdString();
        for (const QString& t : titles)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();  // nothing shortened with "…"
    }
    EXPECT_TRUE(all.contains(longName)) << all.toStdString();
    // Its lines read on with the model column's text beside them in between.
    EXPECT_TRUE(all.remove(QRegularExpression("\\s")).remove("M6×30").contains(longerName)) << all.toStdString();
    EXPECT_TRUE(all.contains("日用杂货60号"));
}

// The query opens on every goods item and no lines; a click lists the
// goods' stock-in and stock-out lines of the period as stored (whole boxes
// in boxes, under the unit 箱), in every warehouse, with their totals in
// pieces; returns, transfers and write-offs never show.
TEST_F(StockReportWindows, SingleGoodsLinesAndTotals)
{
    TFormspjxcmx* w = openQuery();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "单个商品进货出库明细查询");
    EXPECT_EQ(w->Edit2->text(), daysAgo(30));
    EXPECT_EQ(w->Edit3->text(), today());
    EXPECT_EQ(gridRows(w->dbgrid3, 1), QStringList({"A01", "B01"}));
    EXPECT_FALSE(dbhouse->qrkmxcx.active());
    EXPECT_EQ(w->pgg1->currentIndex(), 0);

    clickGridRow(w->dbgrid3, "spbh", "A01");
    EXPECT_EQ(gridRows(w->DBGrid2, 9), QStringList({"RK1/A01/圆珠笔//箱/2/15/30.00/总仓", "RK2/A01/圆珠笔///3/1.5/4.50/东店"}));
    EXPECT_EQ(TFormspjxcmx::panelText(w->sb1, 1), "23");
    EXPECT_EQ(TFormspjxcmx::panelText(w->sb1, 3), "34.50");
    EXPECT_EQ(gridRows(w->dbgrid5, 1), QStringList({"CK1"}));
    EXPECT_EQ(TFormspjxcmx::panelText(w->sb2, 1), "4");
    EXPECT_EQ(TFormspjxcmx::panelText(w->sb2, 3), "12.00");

    w->Edit2->setText(daysAgo(60));  // the older stock-in joins
    clickGridRow(w->dbgrid3, "spbh", "A01");
    EXPECT_EQ(TFormspjxcmx::panelText(w->sb1, 1), "32");

    // 查询 by pinyin initials: the goods found, their lines at once.
    w->Edit1->setText("bj");
    press(w, "BitBtn1");
    EXPECT_EQ(gridRows(w->dbgrid3, 1), QStringList({"B01"}));
    EXPECT_EQ(dbhouse->qrkmxcx.recordCount(), 0);
    EXPECT_EQ(TFormspjxcmx::panelText(w->sb1, 1), "0");
    EXPECT_EQ(gridRows(w->dbgrid5, 1), QStringList({"CK2"}));

    w->Edit1->setText("无此商品");
    press(w, "BitBtn1");
    EXPECT_EQ(w->dbgrid3->model()->rowCount(), 0);
    EXPECT_EQ(TFormspjxcmx::panelText(w->sb2, 1), "0");
    EXPECT_EQ(TFormspjxcmx::panelText(w->sb2, 3), "0.00");
    msgs.clear();
    press(w, "BitBtn6");  // empty list: nothing to export
    EXPECT_TRUE(msgs.shown.empty());
}

// The popup search opens empty and changes only the goods list; closing the
// query leaves the report's grid query alone.
TEST_F(StockReportWindows, SingleGoodsPopupSearchAndClose)
{
    TFormjxcgl* report = openReport();
    ASSERT_NE(report, nullptr);
    TFormspjxcmx* w = openQuery();
    ASSERT_NE(w, nullptr);
    dbhouse->qjxc.close();
    dbhouse->qjxc.sql().clear();
    dbhouse->qjxc.sql().add("select * from dd_jxcb");
    dbhouse->qjxc.open();

    clickGridRow(w->dbgrid3, "spbh", "A01");
    QString shownText = "?";
    onDialog([&](QDialog* d) {
        auto* search = qobject_cast<TFormspxxcx*>(d);
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(search->windowTitle(), "商品信息查询条件");
        shownText = search->Edit1->text();
        search->Edit1->setText("笔记");
        clickButton(search, "BitBtn1");
    });
    w->N1->trigger();
    EXPECT_EQ(shownText, "");
    EXPECT_EQ(gridRows(w->dbgrid3, 1), QStringList({"B01"}));
    EXPECT_EQ(gridRows(w->DBGrid2, 1), QStringList({"RK1", "RK2"}));  // the lines stay

    onDialog([&](QDialog* d) { clickButton(d, "BitBtn2"); });
    w->N1->trigger();
    EXPECT_EQ(gridRows(w->dbgrid3, 1), QStringList({"B01"}));

    press(w, "BitBtn3");
    processEvents();
    EXPECT_EQ(Formspjxcmx, nullptr);
    EXPECT_FALSE(dbhouse->qspcx.active());
    EXPECT_FALSE(dbhouse->qrkmxcx.active());
    EXPECT_FALSE(dbhouse->qckmxcx.active());
    EXPECT_TRUE(dbhouse->qjxc.active());
}

// The report beside the stock list.
class StockValueWindows : public StockReportWindows {
protected:
    void installWindows() override
    {
        StockReportWindows::installWindows();
        InstallStockListWindows();
    }
};

// The report values the closing stock as the stock list values it, the
// quantity times the purchase price rounded once: 10000 in and 2550.5 out
// at 0.45 leave 7449.5, worth 3352.28 in both windows (each move valued on
// its own would add up to 3352.2749…, a cent less).
TEST_F(StockValueWindows, TheReportValuesTheStockAsTheStockListDoes)
{
    sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,zxs,pyzjh) values('C01','钢丝','1mm','kg',0.45,1,'gs')");
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,xhgg,dw,kcsl,qcsl) values('C01','总仓','钢丝','1mm','kg',7449.5,0)");
    sqlExec("insert into dd_rkmxb(ddbh,spbh,spmc,ckmc,sl,dj,je,sfzx,czy,drq) values('RK3','C01','钢丝','总仓',10000,0.45,4500,0,'管理员',:d)",
            {{"d", today()}});
    sqlExec("insert into dd_ckmxb(xsdh,spbh,spmc,ckmc,sl,dj,je,sfzx,drq) values('CK3','C01','钢丝','总仓',2550.5,1,2550.5,0,:d)",
            {{"d", today()}});
    TFormjxcgl* report = openReport();
    ASSERT_NE(report, nullptr);
    report->Edit1->setText("钢丝");
    press(report, "BitBtn1");
    DbGrid* grid = report->dbgrid3;
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->cellText(0, grid->columnByField("kcsl")), "7449.5");
    EXPECT_EQ(grid->cellText(0, grid->columnByField("kcje")), "3352.28");

    item("N3")->trigger();
    processEvents();
    ASSERT_NE(Formkccxr, nullptr);
    Formkccxr->Edit1->setText("C01");
    Formkccxr->ComboBox2->setCurrentText("所有");
    press(Formkccxr, "spSkinButton5");
    DbGrid* list = Formkccxr->dbgrid3;
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->cellText(0, list->columnByField("kcsl")), "7449.5");
    EXPECT_EQ(list->cellText(0, list->columnByField("expr1001")), "3352.28");
    EXPECT_EQ(Formkccxr->panelText(3), "3352.28");
}

// A line's amount held unrounded (35.255 × 8.5 = 299.6675) shows in cents,
// whole, in the single goods query; its totals too.
TEST_F(StockReportWindows, SingleGoodsAmountsShowInCentsAndWhole)
{
    sqlExec("update dd_rkmxb set sl=35.255,dj=8.5,je=299.6675,sfzx=0 where ddbh='RK1'");
    TFormspjxcmx* w = openQuery();
    ASSERT_NE(w, nullptr);
    clickGridRow(w->dbgrid3, "spbh", "A01");
    DbGrid* grid = w->DBGrid2;
    const int je = grid->columnByField("je");
    EXPECT_EQ(gridRows(grid, 9), QStringList({"RK1/A01/圆珠笔///35.255/8.5/299.67/总仓", "RK2/A01/圆珠笔///3/1.5/4.50/东店"}));
    EXPECT_GE(grid->columnWidth(je), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(je));
    EXPECT_EQ(TFormspjxcmx::panelText(w->sb1, 1), "38.255");
    EXPECT_EQ(TFormspjxcmx::panelText(w->sb1, 3), "304.17");
}

namespace {
// Input as the window system hands it on: queued until the program takes
// it, whatever it is doing meanwhile.
void postKeys(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c)));
    }
}
void postKey(QWidget* w, Qt::Key key)
{
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}
// The tool button of the preview's action whose text is one of these (the
// preview's own words, in Chinese where Qt's translation is installed).
QToolButton* previewButton(QDialog* preview, const QStringList& texts)
{
    for (QToolButton* b : preview->findChildren<QToolButton*>())
        if (b->defaultAction() && b->isVisible() && texts.contains(b->defaultAction()->text().remove('&')))
            return b;
    return nullptr;
}
} // namespace

// Work the clerk waits for takes no input to carry out afterwards: keys and
// a click on 打印 that come while 统计 builds the report, and Esc, a click
// on the navigation button 库存管理 and keys that come while the preview
// lays out its pages again (for the last page, for landscape) are dropped.
// The preview stays open on its new pages, no other window opens, the
// field stays empty.
TEST_F(StockReportWindows, NothingDoneWhileTheReportIsBuiltOrLaidOutRunsAfterwards)
{
    TFormjxcgl* w = openReport();
    ASSERT_NE(w, nullptr);
    w->Edit2->setText(daysAgo(30));
    // The build reads the progress clock at each of its steps: the clerk's
    // keys and click come then.
    int readings = 0;
    ProgressPainter::setClock([&] {
        if (++readings == 3) {
            postKeys(w->Edit1, "zz");
            postClick(w->BitBtn9);
        }
        return qint64(readings);
    });
    press(w, "BitBtn1");
    ProgressPainter::setClock({});
    ASSERT_GE(readings, 3);
    processEvents();
    EXPECT_EQ(msgs.texts(), QStringList({"统计完成！"}));
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(',').toStdString();  // no preview
    EXPECT_EQ(w->Edit1->text(), "");

    QWidget* inventory = child<QWidget>(Formmain, "spSkinButton4");  // 库存管理
    ASSERT_TRUE(inventory && inventory->isVisible());
    bool open = false;
    QString pages;
    onDialog([&](QDialog* d) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(d);
        ASSERT_NE(preview, nullptr);
        QStringList offered;
        for (QToolButton* b : preview->findChildren<QToolButton*>())
            if (b->defaultAction())
                offered << b->defaultAction()->text();
        // On the last page, each orientation in turn lays the pages out again.
        for (const QStringList& texts : {QStringList{"Portrait", "纵向"}, QStringList{"Landscape", "横向"}}) {
            SCOPED_TRACE(texts.first().toStdString());
            QToolButton* last = previewButton(preview, {"Last page", "最后一页", "末页"});
            QToolButton* orientation = previewButton(preview, texts);
            ASSERT_TRUE(last && orientation) << offered.join(' ').toStdString();
            QTest::mouseClick(last, Qt::LeftButton);
            int layouts = 0;
            const QMetaObject::Connection during =
                QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview, [&] {
                    ++layouts;
                    postKey(preview, Qt::Key_Escape);
                    postClick(inventory);
                    postKeys(w->Edit1, "x");
                });
            QTest::mouseClick(orientation, Qt::LeftButton);
            QObject::disconnect(during);
            EXPECT_EQ(layouts, 1);
            processEvents(50);
            ASSERT_TRUE(preview->isVisible());
        }
        open = preview->isVisible();
        pages = preview->printer()->pageLayout().orientation() == QPageLayout::Landscape ? "landscape" : "portrait";
        d->reject();
    });
    press(w, "BitBtn9");
    processEvents(50);
    EXPECT_TRUE(open);
    EXPECT_EQ(pages, "landscape");
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(',').toStdString();
    EXPECT_EQ(Formkccxr, nullptr);  // 库存管理 did not open
    EXPECT_EQ(Formjxcgl, w);
    EXPECT_EQ(w->Edit1->text(), "");
}

// The report window closed and freed while its preview is up (by anything
// its loop runs: a menu entry did, before input was held) takes the preview
// along; the print comes back without freeing anything a second time, and
// the window's variable is cleared. The preview runs on its pages in
// landscape first, as the clerk had it.
TEST_F(StockReportWindows, TheReportWindowFreedUnderItsPreviewTakesThePreviewAlong)
{
    TFormjxcgl* w = openReport();
    ASSERT_NE(w, nullptr);
    w->Edit2->setText(daysAgo(30));
    press(w, "BitBtn1");
    processEvents();
    QPointer<QDialog> shown;
    onDialog([&](QDialog* d) {
        shown = d;
        auto* preview = qobject_cast<QPrintPreviewDialog*>(d);
        ASSERT_NE(preview, nullptr);
        QToolButton* landscape = previewButton(preview, {"Landscape", "横向"});
        ASSERT_NE(landscape, nullptr);
        QTest::mouseClick(landscape, Qt::LeftButton);
        // Should the preview outlive its window, it still closes.
        QTimer::singleShot(3000, d, &QDialog::reject);
        w->subWindow()->close();
    });
    press(w, "BitBtn9");
    processEvents(50);
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(Formjxcgl, nullptr);
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(',').toStdString();
}
