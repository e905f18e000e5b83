#include "core/linemath.h"
#include "support/data/dbtest.h"

#include <QVariant>

namespace {

// A line as the scratch table holds it (a null quantity or price is a blank
// cell) and what the program has always made of it: the stored amount, the
// amount a grid edit posts, and the tax of the stored amount.
struct LineCase {
    const char* what;
    QVariant sl, dj;
    double slz;
    double amount, posted, tax;
};

const LineCase kLines[] = {
    // ties at half a cent, decided on the binary value of the product
    {"0.005 lies above the tie", 1, 0.005, 13, 0.005, 0.01, 0.00064999999999999997},
    {"1.005 lies below the tie", 1, 1.005, 17, 1.005, 1, 0.17084999999999997},
    {"2.675 lies below the tie", 1, 2.675, 13, 2.675, 2.67, 0.34775},
    {"0.375 is a tie: to even, up", 3, 0.125, 17, 0.375, 0.38, 0.063750000000000001},
    {"0.125 is a tie: to even, down", 1, 0.125, 13, 0.125, 0.12, 0.01625},
    {"a tie from quantity and price", 2.5, 0.002, 13, 0.005, 0.01, 0.00064999999999999997},
    // negatives round as their size does
    {"negative quantity, a tie", -3, 0.125, 13, -0.375, -0.38, -0.048750000000000002},
    {"negative quantity", -2, 1.005, 17, -2.0099999999999998, -2.01, -0.34169999999999995},
    {"negative price", 4, -2.675, 13, -10.699999999999999, -10.7, -1.391},
    // nothing
    {"no quantity", 0, 12.5, 13, 0, 0, 0},
    {"blank quantity", QVariant(), 4.5, 13, 0, 0, 0},
    {"blank price", 6, QVariant(), 17, 0, 0, 0},
    // the stored amount and the tax keep every digit of the product
    {"three tenths", 3, 0.1, 13, 0.30000000000000004, 0.3, 0.039000000000000007},
    {"a price of many decimals", 7, 1.23456789, 17, 8.6419752299999999, 8.64, 1.4691357891000001},
    {"quantity and price of many decimals", 0.333, 3.0303, 13, 1.0090899, 1.01, 0.13118168699999999},
    {"a large amount", 1e11, 9, 17, 9e11, 9e11, 1.53e11},
    {"no tax rate", 12, 10.5, 0, 126, 126, 0},
};

class LineMathTest : public DbTest {};

} // namespace

// The functions give, bit for bit, what the entry windows and the saves
// have always computed: nothing rounded but the posted amount.
TEST(LineMath, AmountPostedAmountAndTax)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.what);
        const double sl = c.sl.toDouble(), dj = c.dj.toDouble();
        EXPECT_EQ(LineMath::amount(sl, dj), c.amount);
        EXPECT_EQ(LineMath::postedAmount(sl, dj), c.posted);
        EXPECT_EQ(LineMath::tax(LineMath::amount(sl, dj), c.slz), c.tax);
    }
}

// Over a table of lines, as a save and a print update their scratch lines,
// the SQL forms store exactly what the functions give for the same line.
TEST_F(LineMathTest, TheSqlFormsStoreWhatTheFunctionsGive)
{
    for (const LineCase& c : kLines)
        sqlExec("insert into dd_cgmxbls(spbh,sl,dj,slz) values(:spbh,:sl,:dj,:slz)",
                {{"spbh", QString::fromUtf8(c.what)}, {"sl", c.sl}, {"dj", c.dj}, {"slz", c.slz}});
    sqlExec(QStringLiteral("update dd_cgmxbls set je=%1 ").arg(LineMath::amountSql()));
    sqlExec(QStringLiteral("update dd_cgmxbls set se=%1 ").arg(LineMath::taxSql()));
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.what);
        const QVariantMap line{{"spbh", QString::fromUtf8(c.what)}};
        EXPECT_EQ(sqlValue("select je from dd_cgmxbls where spbh= :spbh", line).toDouble(), c.amount);
        EXPECT_EQ(sqlValue("select se from dd_cgmxbls where spbh= :spbh", line).toDouble(), c.tax);
    }
}
