// A hardware shop sells screws by the piece and by the box of 100: twenty
// boxes come in, five boxes and 350 single screws go out on one stock-out,
// and a box comes back. Every list, query, summary and statement that adds
// quantities counts the boxes in pieces, as the stock moved them; every
// window and paper that shows the box line as a line of its own shows it
// in boxes with the unit 箱.
#include "documentcore/stockinsave.h"
#include "documentcore/stockoutreturnsave.h"
#include "documentcore/stockoutsave.h"
#include "masterdata/masterdata.h"
#include "platform/report/reportprintdialog.h"
#include "platform/ui/dbgrid.h"
#include "stockcontrol/spjxcmx.h"
#include "stockcontrol/stockcontrol.h"
#include "stockin/pdftext.h"
#include "stockin/stockin.h"
#include "stockout/stockout.h"
#include "stockout/xzck.h"
#include "support/admintest.h"
#include "support/dbreads.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QStatusBar>

#include <memory>

namespace {

class WholeBoxDay : public AdminTest, protected DbReads {
protected:
    void installWindows() override
    {
        InstallMasterDataWindows();
        InstallStockInWindows();
        InstallStockOutWindows();
        InstallStockReportWindows();
    }

    void SetUp() override
    {
        AdminTest::SetUp();
        Global->str_savedy = QStringLiteral("否");
        Global->str_ckmc = QStringLiteral("总仓");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,zxjhdj,xsdj,zxdj,zxs,pyzjh) values"
                "('LS01','自攻螺丝','M4*20','个',0.1,9,0.15,13,100,'zgls')");
        sqlExec("insert into dd_gysmcb(gysbh,gysmc,pyzjh) values('G01','五金供货商','wjghs')");
        sqlExec("insert into dd_khmcb(khbh,khmc,pyzjh) values('K01','城东五金店','cdwjd')");
        sqlExec("insert into dd_ywyb(xm) values('小王')");

        // Twenty boxes in.
        sqlExec("insert into dd_rkmxbls(spbh,spmc,xhgg,dw,sl,dj,je,sfzx,ckmc) values"
                "('LS01','自攻螺丝','M4*20','个',20,9,180,1,'总仓')");
        stockInNo = SaveStockIn(header("RK", "G01", "五金供货商"), QString()).number;
        // Five boxes and 350 screws out on one document.
        sqlExec("insert into dd_ckmxbls(spbh,spmc,xhgg,dw,sl,dj,je,jhdj,sfzx,ckmc) values"
                "('LS01','自攻螺丝','M4*20','个',5,13,65,9,1,'总仓'),"
                "('LS01','自攻螺丝','M4*20','个',350,0.15,52.5,0.1,0,'总仓')");
        stockOutNo = SaveStockOut(header("CK", "K01", "城东五金店"), QString()).number;
        // One box comes back.
        sqlExec("insert into dd_ckmxblsth(spbh,spmc,xhgg,dw,sl,dj,je,jhdj,sfzx,ckmc) values"
                "('LS01','自攻螺丝','M4*20','个',1,13,13,9,1,'总仓')");
        DocumentHeader back = header("CT", "K01", "城东五金店");
        back.source = stockOutNo;
        SaveStockOutReturn(back, QString());
    }

    void TearDown() override
    {
        entry.reset();
        AdminTest::TearDown();
    }

    static DocumentHeader header(const char* prefix, const char* khbh, const char* khmc)
    {
        DocumentHeader h;
        h.number = QString::fromLatin1(prefix) + QStringLiteral("2601010010001");
        h.khbh = QString::fromUtf8(khbh);
        h.khmc = QString::fromUtf8(khmc);
        h.ywy = QStringLiteral("小王");
        h.skfs = QStringLiteral("现金");
        h.ckmc = QStringLiteral("总仓");
        h.drq = QDate::currentDate();
        return h;
    }

    // The work window a menu item opens.
    static QWidget* open(const char* menuItem, const char* window)
    {
        item(menuItem)->trigger();
        processEvents();
        return Formmain->findChild<QWidget*>(QLatin1String(window));
    }

    static int columnTitled(DbGrid* grid, const QString& title)
    {
        for (int c = 0; c < grid->columnCountDefined(); ++c)
            if (grid->column(c).title.trimmed() == title)
                return c;
        return -1;
    }

    // Each row of a grid as "unit quantity", read from the columns titled
    // 单位 and `quantityTitle`.
    static QStringList unitsAndQuantities(DbGrid* grid, const QString& quantityTitle)
    {
        const int unit = columnTitled(grid, QStringLiteral("单位")), quantity = columnTitled(grid, quantityTitle);
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->cellText(r, unit) + QLatin1Char(' ') + grid->cellText(r, quantity);
        return out;
    }

    void everyTotalCountsBoxesInPieces();

    QString stockInNo, stockOutNo;
    std::unique_ptr<TFormxzck> entry;
};

} // namespace

// The stock moved in pieces; every total that adds the lines' quantities
// counts them so: 2,000 in, 850 out, 100 back, 750 sold net. The screws
// then come 40 to a box (the goods imported again): the saved documents
// still count the boxes as they were packed.
TEST_F(WholeBoxDay, EveryTotalCountsBoxesInPieces)
{
    for (const bool repacked : {false, true}) {
        SCOPED_TRACE(repacked ? "repacked" : "as packed");
        if (repacked)
            sqlExec("update dd_spmcb set zxs=40 where spbh='LS01'");
        everyTotalCountsBoxesInPieces();
    }
}

void WholeBoxDay::everyTotalCountsBoxesInPieces()
{
    EXPECT_EQ(kcsl("LS01"), 2000 - 850 + 100);
    EXPECT_EQ(rows("select sl,0 from dd_rkhzb union all select sl,thsl from dd_ckhzb union all select sl,0 from dd_ckhzbth"),
              QStringList({"2000/0", "850/100", "100/0"}));

    // The figure a window shows: a status-bar panel, a grid's footer under
    // the column titled so, or the first result row of a summary after 统计.
    enum Where { Panel, Footer, SummaryRow };
    struct Case {
        const char* item;
        const char* window;
        Where where;
        const char* title;  // the column, for a footer or a summary row
        const char* shown;
    };
    const Case cases[] = {
        {"N1", "Formrkgl", Panel, "", "2000"},
        {"s_ckdgl", "Formckgl", Panel, "", "850"},
        {"N17", "Formckthgl", Panel, "", "100"},
        {"N18", "Formrkqkcx", Panel, "", "2000"},
        {"N19", "Formckqkcx", Panel, "", "750"},
        {"N28", "Formrkmxcx", Footer, "数量", "2000"},
        {"N29", "Formckmxcx", Footer, "数量", "850"},
        {"N39", "Formrkqkmxcx", Footer, "实入库数量", "2000"},
        {"N38", "Formckqkmxcx", Footer, "出库数量", "850"},
        {"N38", "Formckqkmxcx", Footer, "退货数量", "100"},
        {"N38", "Formckqkmxcx", Footer, "实出库数量", "750"},
        {"N41", "Formckthmxcx", Footer, "退货数量", "100"},
        {"s_cgddgl", "Formcgddgl", Panel, "", "2000"},
        {"s_xsddgl", "Formckddgl", Panel, "", "850"},
        {"s_khhz", "Formckkhhzcx", SummaryRow, "数量", "750"},
        {"s_sphz", "Formsphzcx", SummaryRow, "数量", "750"},
        {"s_ywyhz", "Formywytj", SummaryRow, "数量", "750"},
        {"s_khjsphz", "Formkhsphz", SummaryRow, "数量", "750"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.title);
        QWidget* w = open(c.item, c.window);
        ASSERT_NE(w, nullptr);
        auto* grid = w->findChild<DbGrid*>(QStringLiteral("dbgrid3"));
        if (!grid)
            grid = w->findChild<DbGrid*>(QStringLiteral("DBGrid2"));
        switch (c.where) {
        case Panel: EXPECT_EQ(child<QLabel>(w, "sb1_panel1")->text(), c.shown); break;
        case Footer:
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->footerValue(columnTitled(grid, QString::fromUtf8(c.title))), c.shown);
            break;
        case SummaryRow:
            clickButton(w, "BitBtn1");
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->model()->rowCount(), 1);
            EXPECT_EQ(grid->cellText(0, columnTitled(grid, QString::fromUtf8(c.title))), c.shown);
            break;
        }
        w->close();
        processEvents();
    }

    // The single goods' movements: the lines in their own units, the totals in pieces.
    TFormspjxcmx* n20 = static_cast<TFormspjxcmx*>(open("N20", "Formspjxcmx"));
    ASSERT_NE(n20, nullptr);
    clickGridRow(n20->dbgrid3, "spbh", "LS01");
    EXPECT_EQ(unitsAndQuantities(n20->DBGrid2, "数量"), QStringList({"箱 20"}));
    EXPECT_EQ(unitsAndQuantities(n20->dbgrid5, "数量"), QStringList({"箱 5", "个 350"}));
    EXPECT_EQ(TFormspjxcmx::panelText(n20->sb1, 1), "2000");
    EXPECT_EQ(TFormspjxcmx::panelText(n20->sb2, 1), "850");
    n20->close();
    processEvents();
}

// A whole-box line shown as a line of its own reads in boxes with the unit
// 箱; a line of single pieces keeps the goods' unit.
TEST_F(WholeBoxDay, AWholeBoxLineReadsInBoxes)
{
    struct Case {
        const char* item;
        const char* window;
        const char* grid;
        const char* quantity;  // the title of its quantity column
        QStringList lines;
    };
    const Case cases[] = {
        {"N29", "Formckmxcx", "DBGrid2", "数量", {"箱 5", "个 350"}},
        {"N38", "Formckqkmxcx", "DBGrid2", "实出库数量", {"箱 4", "个 350"}},
        {"N41", "Formckthmxcx", "DBGrid2", "退货数量", {"箱 1"}},
        {"N28", "Formrkmxcx", "DBGrid2", "数量", {"箱 20"}},
        {"s_xsddgl", "Formckddgl", "DBGrid2", "数量", {"箱 5", "个 350"}},
        {"s_ckdgl", "Formckgl", "DBGrid2", "数量", {"箱 5", "个 350"}},
        {"N1", "Formrkgl", "DBGrid2", "数量", {"箱 20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QWidget* w = open(c.item, c.window);
        ASSERT_NE(w, nullptr);
        auto* grid = w->findChild<DbGrid*>(QLatin1String(c.grid));
        ASSERT_NE(grid, nullptr);
        if (auto* list = w->findChild<DbGrid*>(QStringLiteral("dbgrid3")); list && list != grid) {
            // The document's lines, below the list, come with a click on it.
            ASSERT_EQ(list->model()->rowCount(), 1);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        }
        EXPECT_EQ(unitsAndQuantities(grid, QString::fromUtf8(c.quantity)), c.lines);
        w->close();
        processEvents();
    }
}

// The stock-out opened again: its grid shows the box line in boxes, its
// total counts pieces, and its paper prints the box line with the unit 箱
// under a total of 850.
TEST_F(WholeBoxDay, TheStockOutShowsAndPrintsItsBoxes)
{
    entry = std::make_unique<TFormxzck>();
    Formxzck = entry.get();
    entry->openStoredDocument(stockOutNo);
    entry->show();
    processEvents();
    EXPECT_EQ(unitsAndQuantities(entry->DBGrid1, "数量"), QStringList({"箱 5", "个 350"}));
    EXPECT_EQ(entry->panelText(1), "850");

    const QString pdf = programDir() + "boxes.pdf";
    printTo(pdf);
    clickButton(entry.get(), "prt");
    ASSERT_TRUE(QFile::exists(pdf)) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(rows("select dw,ddsl from tb_mxb order by ixh"), QStringList({"箱/5", "个/350"}));
    EXPECT_EQ(column("select distinct ddsl from tb_khb"), QStringList({"850"}));
    const QString text = pdfText(pdf);
    for (const QString& s : {QStringLiteral("箱"), QStringLiteral("850")})
        EXPECT_TRUE(text.contains(s)) << "lacks " << s.toStdString() << "\n" << text.toStdString();
}

// The customer statement prints each line in its own unit and the
// customer's total in pieces.
TEST_F(WholeBoxDay, TheStatementPrintsBoxesAndTotalsPieces)
{
    QWidget* w = open("s_xsddgl", "Formckddgl");
    ASSERT_NE(w, nullptr);
    onDialog([](QDialog* d) { d->reject(); });
    clickButton(w, "spSkinButton1");
    EXPECT_EQ(rows("select dw,ddsl from tb_mxb order by iid"), QStringList({"箱/5", "个/350"}));
    EXPECT_EQ(column("select ddsl from tb_khb"), QStringList({"850"}));
}
