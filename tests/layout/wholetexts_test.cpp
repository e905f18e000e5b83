// Texts a clerk reads whole on screen: the operators of the document lists
// and queries, and the last columns of the purchase-sales-stock report on
// the smallest screen.
#include "support/admintest.h"
#include "support/dbreads.h"
#include "platform/ui/dbgrid.h"
#include "stockcontrol/jxcgl.h"
#include "stockcontrol/spjxcmx.h"
#include "stockcontrol/stockcontrol.h"
#include "stockout/dcckxx.h"
#include "stockout/stockout.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <memory>

namespace {

const QStringList kOperators{"系统管理员", "仓库主管王小明"};

class WholeTexts : public AdminTest, protected DbReads {
protected:
    void installWindows() override
    {
        InstallStockOutWindows();
        InstallStockReportWindows();
    }

    void SetUp() override
    {
        AdminTest::SetUp();
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj) values('A01','圆珠笔','0.5mm','支',2)");
        for (int i = 0; i < kOperators.size(); ++i) {
            const QVariantMap v{{"no", QStringLiteral("%1").arg(i + 1)}, {"czy", kOperators[i]}, {"d", daysAgo(i)}};
            sqlExec("insert into dd_ckhzb(xsdh,khbh,khmc,sl,je,drq,czy,xslx) values('CK'||:no,'C01','华联超市',1,3,:d,:czy,'批发')", v);
            sqlExec("insert into dd_ckmxb(xsdh,khbh,spbh,spmc,sl,dj,je,drq,czy,ckmc,xslx) "
                    "values('CK'||:no,'C01','A01','圆珠笔',1,3,3,:d,:czy,'总仓','批发')",
                    v);
            sqlExec("insert into dd_rkmxb(ddbh,spbh,spmc,sl,dj,je,drq,czy,ckmc) values('RK'||:no,'A01','圆珠笔',2,2,4,:d,:czy,'总仓')", v);
        }
    }

    // Each operator name the grid's 操作员 column shows, with the width it
    // needs and the width it has; empty when all show whole.
    static QStringList cutOperators(DbGrid* grid)
    {
        QStringList cut;
        const int col = grid->columnByField("czy");
        EXPECT_GE(col, 0);
        // The cell's text keeps a margin from each side.
        const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QString name = grid->cellText(r, col);
            const int needed = grid->fontMetrics().horizontalAdvance(name) + margin;
            if (grid->columnWidth(col) < needed)
                cut << QStringLiteral("%1 needs %2, has %3").arg(name).arg(needed).arg(grid->columnWidth(col));
        }
        return cut;
    }
};

} // namespace

// 出库信息查询 (the picker behind 直接选择出库单), both its grids, and the
// single-goods query's two tabs show every operator's name whole.
TEST_F(WholeTexts, OperatorColumnsShowWholeNames)
{
    TFormdcckxx picker;
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    ASSERT_EQ(picker.dbgrid3->model()->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        QTest::mouseClick(picker.dbgrid3->viewport(), Qt::LeftButton, {},
                          picker.dbgrid3->visualRect(picker.dbgrid3->model()->index(row, 1)).center());
        ASSERT_EQ(picker.DBGrid2->model()->rowCount(), 1);
        EXPECT_EQ(cutOperators(picker.DBGrid2), QStringList()) << "lines of row " << row;
    }
    EXPECT_EQ(cutOperators(picker.dbgrid3), QStringList()) << "headers";

    item("N20")->trigger();
    processEvents();
    ASSERT_NE(Formspjxcmx, nullptr);
    Formspjxcmx->Edit2->setText(daysAgo(5));
    DbGrid* goods = Formspjxcmx->dbgrid3;
    QTest::mouseClick(goods->viewport(), Qt::LeftButton, {}, goods->visualRect(goods->model()->index(0, 1)).center());
    for (DbGrid* tab : {Formspjxcmx->DBGrid2, Formspjxcmx->dbgrid5}) {
        SCOPED_TRACE(tab->objectName().toStdString());
        ASSERT_EQ(tab->model()->rowCount(), 2);
        EXPECT_EQ(cutOperators(tab), QStringList());
    }
}

// The report in a main window on a 1366×768 screen: each column is as wide
// as its title and its figures, and the last ones, 库存数量 and 库存金额,
// lie inside the grid without scrolling.
TEST_F(WholeTexts, TheReportShowsItsLastColumnsOnTheSmallestScreen)
{
    Formmain->resize(1366, 768 - 30);
    processEvents();
    // A goods item of a long name and model: the name gives up width, the
    // figures do not.
    sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj) values('B0000000001','维生素C咀嚼片儿童型草莓味一百片装',"
            "'100片/瓶*40瓶/箱（加大号）','瓶',12.5)");
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl,qcsl) values('A01','总仓','圆珠笔',0,123456),"
            "('B0000000001','总仓','维生素C咀嚼片儿童型草莓味一百片装',0,7)");
    item("N34")->trigger();
    processEvents();
    ASSERT_NE(Formjxcgl, nullptr);
    msgs.clear();
    press(Formjxcgl, "BitBtn1");
    ASSERT_TRUE(msgs.contains("统计完成！"));
    processEvents();
    DbGrid* grid = Formjxcgl->dbgrid3;
    ASSERT_EQ(grid->model()->rowCount(), 2);
    for (const char* field : {"kcsl", "kcje"}) {
        SCOPED_TRACE(field);
        const int col = grid->columnByField(QLatin1String(field));
        EXPECT_LE(grid->columnViewportPosition(col) + grid->columnWidth(col), grid->viewport()->width());
        EXPECT_GE(grid->columnWidth(col), grid->fontMetrics().horizontalAdvance(grid->footerValue(col)));
        for (int r = 0; r < 2; ++r)
            EXPECT_GE(grid->columnWidth(col), grid->fontMetrics().horizontalAdvance(grid->cellText(r, col)));
    }
    // The long name gives up width before the code does.
    const int code = grid->columnByField("spbh");
    EXPECT_GE(grid->columnWidth(code), grid->fontMetrics().horizontalAdvance("B0000000001"));
    // No title is cut.
    for (int col = 0; col < grid->columnCountDefined(); ++col)
        EXPECT_GE(grid->columnWidth(col), grid->horizontalHeader()->sectionSizeHint(col)) << col;
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
}
