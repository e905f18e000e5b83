// A date field takes a date as a clerk writes it: typed in ASCII or in the
// full-width forms of a Chinese input method, by keys or committed, and
// pasted by keys or by the menu only as one date as a whole.
#include "windowkit/datekeys.h"
#include "platform/text/datetext.h"
#include "support/apptest.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// Full-width digits, －, ／, ．and 。 go in as their ASCII keys, and the
// date reads; what a date is not written with is refused, a committed text
// that holds any of it as a whole.
TEST(DateKeys, FullWidthDatesTypeTheirAsciiKeys)
{
    const struct {
        const char* typed;
        const char* byKeys;
        const char* committed;
        QDate reads;
    } cases[] = {
        {"２０２６－１１－３０", "2026-11-30", "2026-11-30", QDate(2026, 11, 30)},
        {"２０２６／１１／３０", "2026/11/30", "2026/11/30", QDate(2026, 11, 30)},
        {"２０２６．１１．３０", "2026.11.30", "2026.11.30", QDate(2026, 11, 30)},
        {"２０２６。１。５", "2026.1.5", "2026.1.5", QDate(2026, 1, 5)},
        {"2026-1１-30", "2026-11-30", "2026-11-30", QDate(2026, 11, 30)},
        {"２０２６年１１月３０日", "20261130", "", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        for (const bool committed : {false, true}) {
            SCOPED_TRACE(committed ? "committed" : "by keys");
            QLineEdit edit;
            InstallDateKeys(&edit);
            edit.show();
            if (committed)
                commitText(&edit, QString::fromUtf8(c.typed));
            else
                typeKeys(&edit, QString::fromUtf8(c.typed));
            EXPECT_EQ(edit.text(), QString::fromUtf8(committed ? c.committed : c.byKeys));
            if (!committed) {
                EXPECT_EQ(DateText::parseDate(edit.text()), c.reads);
            }
        }
    }
}

using DatePaste = AppTest;

// A paste by Ctrl+V, Shift+Insert or the menu's 粘贴 brings in the date
// the text holds as a whole, written yyyy-MM-dd; anything else leaves the
// field as it was and says so.
TEST_F(DatePaste, EveryPasteTakesADateAsAWholeOrNothing)
{
    QLineEdit edit;
    InstallDateKeys(&edit);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    expectPastes(msgs, &edit, QStringLiteral("2026-12-12"),
                 {
                     {"2026-11-30", "2026-11-30"},
                     {" ２０２６／１１／３０ ", "2026-11-30"},
                     {"2026.1.5", "2026-01-05"},
                     {"2026-11-30 9:05:00", "2026-11-30"},
                     {"2026年11月30日", ""},
                     {"2026-13-01", ""},
                     {"30", ""},
                     {"2026-11-30 abc", ""},
                     {"明天", ""},
                 },
                 QStringLiteral("粘贴的“%1”不是日期，没有粘贴。"));
}
