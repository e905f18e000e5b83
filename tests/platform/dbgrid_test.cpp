#include "core/dbhouse.h"
#include "platform/ui/dbgrid.h"
#include "support/apptest.h"

class DbGridTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        sqlExec("insert into dd_rkmxbls(spbh,spmc,sl,dj,je) values('A','甲',2,1.5,3),('C','丙',1,10,10),('B','乙',4,0.25,1)");
        q().sql().add("select * from dd_rkmxbls order by iid");
        q().open();
        grid.setDataSource(&dbhouse->qrkbd_s);
        grid.addColumn("spbh", "商品编号");
        grid.addColumn("spmc", "商品名称");
        auto& sl = grid.addColumn("sl", "数量");
        sl.footerSum = true;
        auto& je = grid.addColumn("je", "金额");
        je.footerSum = true;
        je.displayFormat = "0.00";
        grid.column(0).footerText = "合计：";
        grid.columnsChanged();
        grid.resize(500, 300);
        grid.show();
    }
    Query& q() { return dbhouse->qrkbd; }
    DbGrid grid;
};

TEST_F(DbGridTest, CurrentRowFollowsTheQueryBothWays)
{
    EXPECT_EQ(grid.model()->rowCount(), 3);
    q().setRow(2);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.setCurrentIndex(grid.model()->index(1, 1));
    EXPECT_EQ(q().field("spbh").asString(), "C");
    EXPECT_EQ(grid.cellText(1, 3), "10.00");
}

TEST_F(DbGridTest, TitleSortOnOneAndSeveralColumnsKeepsTheRow)
{
    q().setRow(1);  // C
    grid.sortByColumn(0);
    EXPECT_EQ(grid.cellText(0, 0), "A");
    EXPECT_EQ(grid.cellText(2, 0), "C");
    EXPECT_EQ(q().field("spbh").asString(), "C");
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.sortByColumn(0);  // again: descending
    EXPECT_EQ(grid.cellText(0, 0), "C");
    EXPECT_TRUE(grid.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().endsWith("▼"));
    grid.sortByColumn(2, true);  // add a second key
    EXPECT_EQ(q().sortKeys().size(), 2u);
}

TEST_F(DbGridTest, FooterSumsFollowTheRowsAndCanBeSwitchedOff)
{
    EXPECT_EQ(grid.footerValue(0), "合计：");
    EXPECT_EQ(grid.footerValue(2), "7");
    EXPECT_EQ(grid.footerValue(3), "14.00");
    grid.setFooterSums(false);
    EXPECT_EQ(grid.footerValue(2), "");
    grid.setFooterSums(true);
    // An in-place edit posts through the query: BeforePost recomputes je.
    const QModelIndex slCell = grid.model()->index(0, 2);
    ASSERT_TRUE(grid.model()->flags(slCell) & Qt::ItemIsEditable);
    grid.model()->setData(slCell, "3", Qt::EditRole);
    EXPECT_DOUBLE_EQ(sqlValue("select je from dd_rkmxbls where spbh='A'").toDouble(), 4.5);
    EXPECT_EQ(grid.footerValue(2), "8");
    EXPECT_EQ(grid.footerValue(3), "15.50");
}

TEST_F(DbGridTest, TickColumnPostsTheYesNoField)
{
    auto& tick = grid.addColumn("sfzx", "整箱");
    tick.checkbox = true;
    grid.columnsChanged();
    const QModelIndex cell = grid.model()->index(1, 4);
    EXPECT_EQ(grid.model()->data(cell, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    grid.model()->setData(cell, Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(sqlValue("select sfzx from dd_rkmxbls where spbh='C'").toInt(), 1);
    grid.setGridReadOnly(true);
    EXPECT_FALSE(grid.model()->flags(cell) & Qt::ItemIsUserCheckable);
}

TEST(FormatNumber, DisplayFormats)
{
    const struct { double v; const char* f; const char* out; } cases[] = {
        {3, "0.00", "3.00"}, {1234567.5, "#,##0.00", "1,234,567.50"}, {0.125, "0.00", "0.13"}, {2.675, "0.00", "2.67"},
        {-2.5, "0", "-3"}, {1.5, "0.###", "1.5"}, {-0.001, "0.00", "0.00"}, {12, "", "12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.v, c.f), QString(c.out)) << c.v << " " << c.f;
}
