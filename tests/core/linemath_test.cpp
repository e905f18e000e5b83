#include "core/linemath.h"
#include "support/data/dbtest.h"

#include <QVariant>

namespace {

// A line as the scratch table holds it (a null quantity, price or amount is
// a blank cell) and what the one rule makes of it: its amount from
// quantity and price, the amount a save keeps of the amount it holds, and
// the tax of that amount.
struct LineCase {
    const char* what;
    QVariant sl, dj, je;
    double slz;
    double amount, kept, tax;
};

const LineCase kLines[] = {
    // ties at half a cent, decided on the decimal value of the product
    {"half a cent goes to the even 0", 1, 0.005, 0, 13, 0, 0, 0},
    {"1.005 goes to the even 1.00", 1, 1.005, 1.005, 17, 1, 1, 0.17},
    {"2.675 goes to the even 2.68, its double below the half", 1, 2.675, 0, 13, 2.68, 2.68, 0.35},
    {"0.375 is a tie: to even, up", 3, 0.125, 0.375, 17, 0.38, 0.38, 0.06},
    {"0.125 is a tie: to even, down", 1, 0.125, 0, 13, 0.12, 0.12, 0.02},
    {"12.5 × 4.05 is 50.625: to even, down", 12.5, 4.05, 50.625, 13, 50.62, 50.62, 6.58},
    {"7.5 × 2.57 is 19.275: to even, up", 7.5, 2.57, 0, 13, 19.28, 19.28, 2.51},
    {"10.5 × 1.37 is 14.385: to even, down", 10.5, 1.37, 0, 13, 14.38, 14.38, 1.87},
    {"100.5 × 1.37 imported as 137.68 stays", 100.5, 1.37, 137.68, 0, 137.68, 137.68, 0},
    {"100.5 × 1.37 imported as 137.69 follows the product", 100.5, 1.37, 137.69, 0, 137.68, 137.68, 0},
    {"a tax of half a cent: 2.5 at 13%", 1, 2.5, 2.5, 13, 2.5, 2.5, 0.32},
    // the stock-out a shop found a cent apart from its receivable
    {"7.5 × 4.35", 7.5, 4.35, 32.625, 13, 32.62, 32.62, 4.24},
    {"30 × 1.3", 30, 1.3, 0, 13, 39, 39, 5.07},
    {"25.5 × 3.85 goes to the even 98.18, its double below the half", 25.5, 3.85, 0, 13, 98.18, 98.18, 12.76},
    // negatives round as their size does
    {"negative quantity, a tie", -3, 0.125, 0, 13, -0.38, -0.38, -0.05},
    {"negative price", 4, -2.675, 0, 13, -10.7, -10.7, -1.39},
    // an amount typed, its price worked out to six decimals, is kept
    {"10 typed on 3", 3, 3.333333, 10, 13, 10, 10, 1.3},
    {"100 typed on 7", 7, 14.285714, 100, 0, 100, 100, 0},
    {"1000 typed on 9999", 9999, 0.10001, 1000, 0, 1000, 1000, 0},
    {"7.5 typed on 3 × 2.5", 3, 2.5, 7.5, 0, 7.5, 7.5, 0},
    // an amount quantity × price does not give back follows them
    {"a stale amount, its tax of 0.975 to the even 0.98", 3, 2.5, 10, 13, 7.5, 7.5, 0.98},
    {"a cent off", 3, 2.5, 7.51, 0, 7.5, 7.5, 0},
    {"a price of many decimals", 7, 1.23456789, 0, 17, 8.64, 8.64, 1.47},
    {"an amount with its fraction of a cent", 3, 0.335, 1.005, 0, 1, 1, 0},
    // nothing
    {"no quantity", 0, 12.5, 0, 13, 0, 0, 0},
    {"an amount on no quantity", 0, 12.5, 5, 13, 0, 0, 0},
    {"blank quantity", QVariant(), 4.5, QVariant(), 13, 0, 0, 0},
    {"blank price", 6, QVariant(), 8, 17, 0, 0, 0},
    {"a large amount", 1e11, 9, 0, 17, 9e11, 9e11, 1.53e11},
    {"no tax rate", 12, 10.5, 126, 0, 126, 126, 0},
};

class LineMathTest : public DbTest {};

} // namespace

TEST(LineMath, AmountKeptAmountAndTax)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.what);
        const double sl = c.sl.toDouble(), dj = c.dj.toDouble(), je = c.je.toDouble();
        EXPECT_EQ(LineMath::amount(sl, dj), c.amount);
        EXPECT_EQ(LineMath::keptAmount(sl, dj, je), c.kept);
        EXPECT_EQ(LineMath::tax(c.kept, c.slz), c.tax);
    }
}

// Over a table of lines, as a save and a print update their scratch lines,
// the SQL forms store exactly what the functions give for the same line.
TEST_F(LineMathTest, TheSqlFormsStoreWhatTheFunctionsGive)
{
    for (const LineCase& c : kLines)
        sqlExec("insert into dd_cgmxbls(spbh,sl,dj,je,slz) values(:spbh,:sl,:dj,:je,:slz)",
                {{"spbh", QString::fromUtf8(c.what)}, {"sl", c.sl}, {"dj", c.dj}, {"je", c.je}, {"slz", c.slz}});
    // The amount from quantity and price goes into jhdj, which no rule reads.
    sqlExec(QStringLiteral("update dd_cgmxbls set jhdj=%1 ").arg(LineMath::amountSql()));
    sqlExec(QStringLiteral("update dd_cgmxbls set je=%1 ").arg(LineMath::keptAmountSql()));
    sqlExec(QStringLiteral("update dd_cgmxbls set se=%1 ").arg(LineMath::taxSql()));
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.what);
        const QVariantMap line{{"spbh", QString::fromUtf8(c.what)}};
        EXPECT_EQ(sqlValue("select jhdj from dd_cgmxbls where spbh= :spbh", line).toDouble(), c.amount);
        EXPECT_EQ(sqlValue("select je from dd_cgmxbls where spbh= :spbh", line).toDouble(), c.kept);
        EXPECT_EQ(sqlValue("select se from dd_cgmxbls where spbh= :spbh", line).toDouble(), c.tax);
    }
}

// What the clerk typed into a line: an amount that quantity × price gives
// leaves the price as typed; another amount sets the price, to six
// decimals, and is kept in cents, so that the save keeps it; an amount on
// no quantity is refused.
TEST(LineMath, AnAmountTypedOverSetsThePrice)
{
    struct Case {
        const char* what;
        double sl, dj, je;
        bool refused;
        double price, amount;
    };
    const Case cases[] = {
        {"the amount quantity × price gives", 3, 2.5, 7.5, false, 2.5, 7.5},
        {"that amount with its half cent", 12.5, 4.05, 50.625, false, 4.05, 50.62},
        {"137.68 typed over 100.5 × 1.37", 100.5, 1.37, 137.68, false, 1.37, 137.68},
        {"19.275 typed over 7.5 × 2.57", 7.5, 2.57, 19.275, false, 2.57, 19.28},
        {"10 typed over 3 × 2.5", 3, 2.5, 10, false, 3.333333, 10},
        {"an amount typed without a price", 3, 0, 10, false, 3.333333, 10},
        {"a price to fewer decimals", 4, 2.5, 9, false, 2.25, 9},
        {"an amount typed to a fraction of a cent", 3, 2.5, 10.004, false, 3.333333, 10},
        {"an amount of 0 on a quantity", 3, 2.5, 0, false, 0, 0},
        {"a negative quantity", -2, 1.5, -5, false, 2.5, -5},
        {"a large quantity", 30000, 0.5, 10000, false, 0.333333, 10000},
        {"no quantity, no amount", 0, 2.5, 0, false, 2.5, 0},
        {"an amount on no quantity", 0, 2.5, 10, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto line = LineMath::typedLine(c.sl, c.dj, c.je);
        ASSERT_EQ(!line, c.refused);
        if (c.refused)
            continue;
        EXPECT_EQ(line->dj, c.price);
        EXPECT_EQ(line->je, c.amount);
        EXPECT_EQ(LineMath::keptAmount(c.sl, line->dj, line->je), c.amount);
    }
    EXPECT_EQ(LineMath::zeroQuantityRefusal(), QStringLiteral("数量为0时不能输入金额，请先输入数量！"));
}

namespace {

// A sold line, what came back on it (a blank is no return), and what the
// one rule makes of it: its cost (quantity × its cost price, in cents), its
// amount and profit net of the return, and the profit the return took back.
struct ProfitCase {
    const char* what;
    double je;
    QVariant thje;
    double sl;
    QVariant thsl, jhdj;
    double cost, net, profit, returned;
};

const ProfitCase kProfits[] = {
    {"25.12 sold at a cost of 3 × 6.125 = 18.375, a tie: to even, up", 25.12, QVariant(), 3, QVariant(), 6.125, 18.38, 25.12,
     6.74, 0},
    {"6.88 sold at 1.5 × 3.8125 = 5.71875", 6.88, QVariant(), 1.5, QVariant(), 3.8125, 5.72, 6.88, 1.16, 0},
    {"a cost of 0.125, a tie: to even, down", 0.5, 0, 1, 0, 0.125, 0.12, 0.5, 0.38, 0},
    {"a loss", 5, 0, 2, 0, 2.675, 5.35, 5, -0.35, 0},
    {"one of four returned: the cost of the three kept", 10, 2.5, 4, 1, 0.125, 0.5, 7.5, 7.12, 2.38},
    {"returned whole: nothing kept", 10, 10, 4, 4, 0.125, 0.5, 0, 0, 9.5},
    {"quantities with binary noise", 1, 0.5, 0.3, 0.1, 2.5, 0.75, 0.5, 0, 0.25},
    {"an amount stored unrounded, and its return", 1.135, 0.125, 1, 0, 1, 1, 1.02, 0.02, 0.12},
    {"no cost price on file", 7.5, 0, 3, 0, QVariant(), 0, 7.5, 7.5, 0},
};

} // namespace

TEST(LineMath, ALinesProfitIsItsAmountLessItsCostInCents)
{
    for (const ProfitCase& c : kProfits) {
        SCOPED_TRACE(c.what);
        const double thje = c.thje.toDouble(), thsl = c.thsl.toDouble(), jhdj = c.jhdj.toDouble();
        EXPECT_EQ(LineMath::cost(c.sl, jhdj), c.cost);
        EXPECT_EQ(LineMath::netAmount(c.je, thje), c.net);
        EXPECT_EQ(LineMath::profit(c.je, thje, c.sl, thsl, jhdj), c.profit);
        EXPECT_DOUBLE_EQ(LineMath::profit(c.je, 0, c.sl, 0, jhdj) - LineMath::profit(c.je, thje, c.sl, thsl, jhdj), c.returned);
    }
}

// The SQL forms give for a stored line what the functions give.
TEST_F(LineMathTest, TheProfitsSqlFormsGiveWhatTheFunctionsGive)
{
    for (const ProfitCase& c : kProfits)
        sqlExec("insert into dd_ckmxb(xsdh,je,thje,sl,thsl,jhdj) values(:x,:je,:thje,:sl,:thsl,:jhdj)",
                {{"x", QString::fromUtf8(c.what)}, {"je", c.je}, {"thje", c.thje}, {"sl", c.sl}, {"thsl", c.thsl}, {"jhdj", c.jhdj}});
    for (const ProfitCase& c : kProfits) {
        SCOPED_TRACE(c.what);
        const QVariantMap line{{"x", QString::fromUtf8(c.what)}};
        const auto value = [&](const QString& sql) {
            return sqlValue(QStringLiteral("select %1 from dd_ckmxb where xsdh= :x").arg(sql), line).toDouble();
        };
        EXPECT_EQ(value(LineMath::netAmountSql()), c.net);
        EXPECT_EQ(value(LineMath::profitSql()), c.profit);
        EXPECT_EQ(value(LineMath::soldProfitSql()), LineMath::profit(c.je, 0, c.sl, 0, c.jhdj.toDouble()));
        EXPECT_DOUBLE_EQ(value(LineMath::returnedProfitSql()), c.returned);
    }
}
