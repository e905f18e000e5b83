#include "core/figures.h"
#include "platform/db/figuretotal.h"
#include "platform/db/numberformat.h"
#include "support/data/dbtest.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

// How a field of the books shows a value: quantities with the decimals
// they hold (up to six, no trailing zeros), amounts with two decimals
// rounded half to even on the decimal value, prices and everything
// else as stored.
TEST(Figures, AFieldShowsByWhatItHolds)
{
    const struct {
        const char* field;
        double value;
        const char* shown;
    } cases[] = {
        {"sl", 285.495, "285.495"},
        {"sl", 35.255, "35.255"},
        {"SL", 12, "12"},
        {"kcsl", 7449.5, "7449.5"},
        {"jhthsl", 0.1 + 0.2, "0.3"},
        {"srsl", 179.25500000000002, "179.255"},
        {"xx", 2.125, "2.125"},
        {"je", 299.6675, "299.67"},
        {"je", 0.125, "0.12"},
        {"kcje", 7449.5 * 0.45, "3352.28"},
        {"yfkje", 731.6675, "731.67"},
        {"thllje", 5, "5.00"},
        {"ye", -1.005, "-1.00"},
        {"je", 7.5 * 2.57, "19.28"},
        {"se", 12.345, "12.34"},
        {"dj", 8.5, "8.5"},
        {"jhdj", 0.125, "0.125"},
        {"jf", 12.5, "12.5"},
        {"expr1001", 2.675, "2.675"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.value);
        EXPECT_EQ(formatNumber(c.value, FieldFormat(QString::fromLatin1(c.field))), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(ShownQuantity(35.255), QStringLiteral("35.255"));
    EXPECT_EQ(ShownAmount(15633.4775), QStringLiteral("15633.48"));
}

namespace {

// Figures of a column and what they add up to as they show. Added in
// binary one by one they gather a tail no figure has; the total adds each
// figure as it shows, in units of its last place.
struct TotalCase {
    const char* what;
    std::vector<double> figures;
    int places;
    const char* format;
    const char* total;
};

std::vector<double> repeated(std::initializer_list<std::pair<int, double>> runs)
{
    std::vector<double> out;
    for (const auto& [n, v] : runs)
        out.insert(out.end(), size_t(n), v);
    return out;
}

const TotalCase kTotals[] = {
    {"eight figures near the limit and twenty-six cents", repeated({{8, 999999999999.99}, {26, 0.01}}), 2, "0.00",
     "8000000000000.18"},
    {"beyond the fifteen digits a double shows", repeated({{11, 999999999999.99}}), 2, "0.00", "10999999999999.89"},
    {"each figure as it shows, halves to even", {0.125, 0.135, 2.675, 1.005}, 2, "0.00", "3.94"},
    {"the noise of a binary figure", {0.1 + 0.2, 0.7 - 0.4, 1.1 * 3}, 2, "0.00", "3.90"},
    {"negative, grouped", {-1234567.891, 0.005, -0.004}, 2, "#,##0.00", "-1,234,567.89"},
    {"a total that shows as zero has no sign", {-0.004, -0.001}, 2, "0.00", "0.00"},
    {"quantities to six places", {0.1, 0.2, 0.0000001, 285.495}, 6, "0.######", "285.795"},
    {"shown at fewer places than it keeps: a half to even", {1.005, 0.01}, 3, "0.00", "1.02"},
    {"and the half below", {1.005}, 3, "0.00", "1.00"},
    {"no finite figure adds nothing", {2.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()},
     2, "0.00", "2.50"},
};

class FiguresSql : public DbTest {};

} // namespace

TEST(FigureTotal, IsTheSumOfTheFiguresAsTheyShow)
{
    for (const TotalCase& c : kTotals) {
        SCOPED_TRACE(c.what);
        FigureTotal t(c.places);
        for (const double v : c.figures)
            t.add(v);
        EXPECT_EQ(t.text(QLatin1String(c.format)), QLatin1String(c.total));
        // The double nearest the total shows the same where a double can.
        if (std::fabs(t.value()) < 1e13) {
            EXPECT_EQ(formatNumber(t.value(), QLatin1String(c.format)), QLatin1String(c.total));
        }
        // Added in another order, or as two totals, it is the same.
        FigureTotal reversed(c.places), half(c.places);
        for (size_t i = c.figures.size(); i-- > 0;)
            (i % 2 ? reversed : half).add(c.figures[i]);
        reversed.add(half);
        EXPECT_EQ(reversed.text(QLatin1String(c.format)), QLatin1String(c.total));
    }
    // Boxes times the pieces in a box, to six places each.
    FigureTotal pieces(12);
    pieces.addTimes(1.5, 6, 12);
    pieces.addTimes(0.333333, 6, 3);
    EXPECT_EQ(pieces.text(QLatin1String(kQuantityFormat)), QLatin1String("18.999999"));
}

// The SQL aggregate a statement totals amounts by adds as the total does;
// a null adds nothing, and no figure at all gives null, as sum().
TEST_F(FiguresSql, ShownAmountSumAddsAsTheTotal)
{
    sqlExec("create temp table figures(grp integer, v real)");
    int group = 0;
    for (const TotalCase& c : kTotals) {
        if (c.places != 2)
            continue;
        ++group;
        for (const double v : c.figures)
            sqlExec("insert into figures(grp, v) values(:g, :v)", {{"g", group}, {"v", std::isfinite(v) ? QVariant(v) : QVariant()}});
    }
    group = 0;
    for (const TotalCase& c : kTotals) {
        if (c.places != 2)
            continue;
        SCOPED_TRACE(c.what);
        ++group;
        FigureTotal t;
        for (const double v : c.figures)
            t.add(v);
        EXPECT_EQ(sqlValue(QStringLiteral("select %1 from figures where grp= :g").arg(ShownAmountSum("v")), {{"g", group}}).toDouble(),
                  t.value());
    }
    EXPECT_TRUE(sqlValue(QStringLiteral("select %1 from figures where grp=0").arg(ShownAmountSum("v"))).isNull());
    EXPECT_EQ(sqlValue(QStringLiteral("select %1 from (select null as v union all select 2.675)").arg(ShownAmountSum("v"))).toDouble(),
              2.68);
}
