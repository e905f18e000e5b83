/*
 * Checks how points are counted from a sale amount and how points and last prices are recorded per
 * customer. PointsEarned reads the ratio strjf1 to strjf2 from Global and throws DbError for a
 * setting it cannot take. AddPoints and TakeBackPoints change jf in dd_fyb. RememberLastPrice
 * keeps the row that LastSalePrice reads.
 */
#include "documentcore/lastsaleprice.h"
#include "core/global.h"
#include "platform/db/dberror.h"
#include "documentcore/points.h"
#include "support/data/dbtest.h"

#include <cmath>
#include <limits>

namespace {

class PointsAndPrices : public DbTest {};

} // namespace

TEST_F(PointsAndPrices, PointsFollowTheRatioAndAFirstFigureBelowOneEarnsNothing)
{
    struct Case {
        const char* strjf1;
        const char* strjf2;
        double amount;
        double points;
    };
    // The amount is divided by strjf1 and truncated toward zero, then multiplied by strjf2. So
    // 99.90 at 10 and 0.5 is 9 times 0.5, giving 4.5, and -95.80 gives -9. A strjf1 below 1 earns
    // 0, and spaces around a figure are ignored.
    const Case cases[] = {
        {"10", "1", 99.90, 9},   {"10", "0.5", 99.90, 4.5}, {"10", "1", 9.99, 0},  {"10", "1", 100, 10},
        {"10.9", "1", 99, 9},    {"10", "1", -95.80, -9},   {"1", "2", 3.7, 6},    {"0.5", "1", 100, 0},
        {"0", "1", 100, 0},      {"-3", "1", 100, 0},       {" 10 ", "1", 50, 5},
    };
    for (const Case& c : cases) {
        Global->strjf1 = QString::fromUtf8(c.strjf1);
        Global->strjf2 = QString::fromUtf8(c.strjf2);
        EXPECT_EQ(PointsEarned(c.amount), c.points) << c.strjf1 << " " << c.strjf2 << " " << c.amount;
    }
    // An empty setting, a Chinese numeral or a letter O in place of a zero is refused rather than
    // read as 0.
    for (const char* bad : {"", "十", "1O"}) {
        Global->strjf1 = QString::fromUtf8(bad);
        Global->strjf2 = QStringLiteral("1");
        EXPECT_THROW(PointsEarned(50), DbError) << bad;
    }
}

// The largest line a shop can type (quantity and price just below 1e12)
// makes an amount beyond the range of whole numbers: its points are still
// counted, and an amount left as no number by an older program earns none.
// A setting that is no number a user may type is refused.
TEST_F(PointsAndPrices, NoAmountOrSettingOverflowsThePoints)
{
    Global->strjf1 = QStringLiteral("10");
    Global->strjf2 = QStringLiteral("1");
    // About 1e24, far past what a 64-bit integer holds.
    const double largest = 999999999999.99 * 999999999999.99;
    struct Case {
        const char* what;
        double amount;
        double points;
    };
    const Case cases[] = {
        {"the largest line", largest, std::trunc(largest / 10)},
        {"its return", -largest, -std::trunc(largest / 10)},
        {"just beyond whole numbers", 9.3e18, 9.3e17},
        {"the largest whole amount", 9e18, 9e17},
        {"infinite", std::numeric_limits<double>::infinity(), 0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(PointsEarned(c.amount), c.points);
    }
    // Each figure is tried as strjf1 and then as strjf2, with the other held at a valid value.
    // Even 1e12 is refused.
    for (const char* bad : {"inf", "-inf", "nan", "1e300", "1e12"}) {
        SCOPED_TRACE(bad);
        Global->strjf1 = QString::fromUtf8(bad);
        Global->strjf2 = QStringLiteral("1");
        EXPECT_THROW(PointsEarned(50), DbError);
        Global->strjf1 = QStringLiteral("10");
        Global->strjf2 = QString::fromUtf8(bad);
        EXPECT_THROW(PointsEarned(50), DbError);
    }
}

TEST_F(PointsAndPrices, PointsChangeOnlyTheMembersRow)
{
    // C02 starts at 5, so taking back 2.5 leaves 2.5. The final count shows AddPoints adds no row
    // for X99.
    sqlExec("insert into dd_fyb(khbh,khmc,jf) values('C01','华联超市',20),('C02','联华商行',5)");
    AddPoints("C01", 9);
    TakeBackPoints("C02", 2.5);
    AddPoints("X99", 100);  // no member: nothing, no error
    EXPECT_EQ(sqlValue("select jf from dd_fyb where khbh='C01'").toDouble(), 29);
    EXPECT_EQ(sqlValue("select jf from dd_fyb where khbh='C02'").toDouble(), 2.5);
    EXPECT_EQ(sqlCount("dd_fyb"), 2);
}

TEST_F(PointsAndPrices, ALastPriceReplacesTheCustomersRowForTheGoods)
{
    RememberLastPrice({"C01", "华联超市", "P1", "板蓝根", "10g", 12.5, false});
    EXPECT_EQ(LastSalePrice("C01", "P1", false), 12.5);
    EXPECT_EQ(LastSalePrice("C01", "P1", true), 0);
    // The per-box price replaces the per-piece row, so the per-piece price then reads 0.
    RememberLastPrice({"C01", "华联超市", "P1", "板蓝根", "10g", 240, true});
    EXPECT_EQ(LastSalePrice("C01", "P1", false), 0);
    EXPECT_EQ(LastSalePrice("C01", "P1", true), 240);
    RememberLastPrice({"C02", "联华商行", "P1", "板蓝根", "10g", 11, false});
    // C02 gets its own row and leaves C01's per-box price as it was.
    EXPECT_EQ(sqlCount("j_ckb"), 2);
    EXPECT_EQ(sqlValue("select khmc||'/'||spmc||'/'||xhgg from j_ckb where khbh='C02'").toString(), "联华商行/板蓝根/10g");
    EXPECT_EQ(LastSalePrice("C01", "P1", true), 240);
}
