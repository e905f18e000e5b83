#include "core/figures.h"
#include "platform/db/numberformat.h"

#include <gtest/gtest.h>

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
