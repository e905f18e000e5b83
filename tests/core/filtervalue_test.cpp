#include "core/filtervalue.h"
#include "platform/db/dberror.h"

#include <gtest/gtest.h>

// A list filter binds its text as a pattern or as a moment; a date that is
// no date is refused with the message the clerk sees, before any statement runs.
TEST(FilterValue, BindsPatternsAndMoments)
{
    struct Case {
        QString text;
        FilterMatch match;
        QVariant bound;
    };
    const QDateTime midnight(QDate(2026, 3, 5), QTime(0, 0));
    const std::vector<Case> cases = {
        {"宏达", FilterMatch::Text, QString("宏达")},
        {"宏达", FilterMatch::StartsWith, QString("宏达%")},
        {"宏达", FilterMatch::Contains, QString("%宏达%")},
        {"", FilterMatch::Contains, QString("%%")},
        {"2026-03-05", FilterMatch::Date, midnight},
        {"2026-03-05 14:30:15", FilterMatch::Date, QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QVariant v = FilterValue(c.text, c.match);
        EXPECT_EQ(v.metaType(), c.bound.metaType());
        EXPECT_EQ(v, c.bound);
    }
}

TEST(FilterValue, TextThatIsNoDateIsRefused)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"2026-13-40", "“2026-13-40”不是有效的日期"},
        {"昨天", "“昨天”不是有效的日期"},
        {"  ", "日期不能为空！"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text.toStdString());
        try {
            FilterValue(text, FilterMatch::Date);
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}
