/*
 * Checks that AmountOf returns the number for plain amounts, including a sign and surrounding
 * spaces, and throws DbError for empty text, letters, infinity, NaN and large figures such as
 * 1e12.
 */
#include "finance/financekit.h"
#include "platform/db/dberror.h"

#include <gtest/gtest.h>

// Amounts typed into the receipt, income, expense and loan-slip dialogs.
TEST(AmountOf, TakesShopAmountsAndRefusesTheRest)
{
    struct Case {
        const char* text;
        bool taken;
        double value;
    };
    const Case cases[] = {
        {"12.50", true, 12.5}, {" -5 ", true, -5}, {"0", true, 0},
        {"inf", false, 0},     {"nan", false, 0},  {"1e300", false, 0},
        {"1e12", false, 0},    {"abc", false, 0},  {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The value column is read only for taken texts; a refused text must throw rather than
        // return 0.
        if (c.taken)
            EXPECT_DOUBLE_EQ(AmountOf(QString::fromLatin1(c.text)), c.value);
        else
            EXPECT_THROW(AmountOf(QString::fromLatin1(c.text)), DbError);
    }
}
