/*
 * Drives the date picker through PickDate and through a TBrDateForm built directly. For each
 * dialog that PickDate opens, an onDialog handler registered beforehand stands in for the user.
 * The tests check four things: confirming writes the chosen date as yyyy-MM-dd, cancelling leaves
 * the field untouched, and the month and year buttons move the date while keeping the day or
 * taking the month's last day. They also check that Enter in the day grid confirms, and that the
 * calendar names days and months in Chinese without changing the program's default locale.
 */
#include "windowkit/brdateform.h"
#include "support/apptest.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTest>

using DatePickerTest = AppTest;

TEST_F(DatePickerTest, ConfirmingAtOnceGivesToday)
{
    QWidget owner;
    QLineEdit edit(&owner);
    // The field's own date is not where the picker opens: confirming at once yields today, not
    // 2000-01-01.
    edit.setText("2000-01-01");
    onDialog([&](QDialog* d) {
        EXPECT_EQ(BrDateForm, d);
        EXPECT_EQ(d->parentWidget(), &owner);
        EXPECT_EQ(d->windowTitle(), "选择日期");
        EXPECT_EQ(child<QPushButton>(d, "cancelBtn")->text(), "关闭&C ");
        EXPECT_TRUE(child<QPushButton>(d, "OKBtn")->isDefault());
        // The year label nf shows the selected date's year, so on opening it shows the current
        // year.
        EXPECT_EQ(child<QLabel>(d, "nf")->text(), QString::number(QDate::currentDate().year()));
        clickButton(d, "OKBtn");
    });
    EXPECT_TRUE(PickDate(&owner, &edit));
    EXPECT_EQ(edit.text(), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(BrDateForm, nullptr);
}

TEST_F(DatePickerTest, CancelLeavesTheFieldAlone)
{
    QLineEdit edit;
    edit.setText("2024-03-09");
    onDialog([](QDialog* d) {
        // A different date is selected before cancelling, to show that cancel discards the
        // selection as well as keeping the text.
        child<QCalendarWidget>(d, "Calendar")->setSelectedDate(QDate(2020, 5, 5));
        clickButton(d, "cancelBtn");
    });
    // A null owner is accepted; the result is false because the dialog was cancelled.
    EXPECT_FALSE(PickDate(nullptr, &edit));
    EXPECT_EQ(edit.text(), "2024-03-09");
}

TEST_F(DatePickerTest, YearAndMonthStepsKeepTheDayOrTakeTheLastDay)
{
    struct Case {
        QDate from;
        const char* button;
        QDate expected;
    };
    // For example, 2024-01-31 plus one month lands in a 29-day February, giving 2024-02-29, while
    // 2023 gives the 28th. The leap day 2024-02-29 moved by a year becomes the 28th.
    const std::vector<Case> cases = {
        {QDate(2024, 1, 31), "NextMonthBtn", QDate(2024, 2, 29)},
        {QDate(2023, 1, 31), "NextMonthBtn", QDate(2023, 2, 28)},
        {QDate(2024, 3, 31), "PrevMonthBtn", QDate(2024, 2, 29)},
        {QDate(2024, 12, 15), "NextMonthBtn", QDate(2025, 1, 15)},
        {QDate(2024, 1, 15), "PrevMonthBtn", QDate(2023, 12, 15)},
        {QDate(2024, 2, 29), "nextyear", QDate(2025, 2, 28)},
        {QDate(2024, 2, 29), "prioryear", QDate(2023, 2, 28)},
        {QDate(2024, 3, 9), "prioryear", QDate(2023, 3, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + c.from.toString(Qt::ISODate).toStdString());
        // Each case gets a fresh form, so no earlier step carries over.
        TBrDateForm form;
        child<QCalendarWidget>(&form, "Calendar")->setSelectedDate(c.from);
        clickButton(&form, c.button);
        EXPECT_EQ(form.GetDate(), c.expected);
        // The labels nf, yf and rq must follow the new date's year, month and day.
        EXPECT_EQ(child<QLabel>(&form, "nf")->text(), QString::number(c.expected.year()));
        EXPECT_EQ(child<QLabel>(&form, "yf")->text(), QString::number(c.expected.month()));
        EXPECT_EQ(child<QLabel>(&form, "rq")->text(), QString::number(c.expected.day()));
    }
}

TEST_F(DatePickerTest, EnterInTheCalendarConfirms)
{
    QLineEdit edit;
    onDialog([](QDialog* d) {
        auto* cal = child<QCalendarWidget>(d, "Calendar");
        cal->setSelectedDate(QDate(2024, 2, 29));
        // Return is sent to the calendar's inner day table, not to the dialog, to show that Enter
        // pressed there still confirms the pick.
        QWidget* days = cal->findChild<QTableView*>();
        ASSERT_NE(days, nullptr);
        QTest::keyClick(days, Qt::Key_Return);
    });
    EXPECT_TRUE(PickDate(nullptr, &edit));
    EXPECT_EQ(edit.text(), "2024-02-29");
}

// The calendar speaks the program's language whatever the system's locale:
// its weekday heads and month names are Chinese, and the locale of the rest
// of the program is left as it was.
TEST_F(DatePickerTest, TheCalendarNamesDaysAndMonthsInChinese)
{
    const QLocale before;
    TBrDateForm form;
    auto* cal = child<QCalendarWidget>(&form, "Calendar");
    cal->setSelectedDate(QDate(2026, 12, 13));
    auto* days = cal->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    QStringList heads;
    for (int column = 0; column < 7; ++column)
        heads << days->model()->index(0, column).data().toString();
    EXPECT_EQ(heads, QStringList({"周日", "周一", "周二", "周三", "周四", "周五", "周六"}));
    auto* month = cal->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    // With December selected, the month button must read 十二月.
    EXPECT_EQ(month->text(), "十二月");
    EXPECT_EQ(QLocale(), before);
}
