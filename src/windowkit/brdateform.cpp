/*
 * A modal date picker built from a Sunday-first month calendar with its navigation bar hidden,
 * three labels for the selected year, month and day, and buttons that step a year or a month.
 * Every step goes through setDate, which also turns the calendar's page to the new date. The
 * calendar's selectionChanged signal then refreshes the labels through showDate. PickDate runs the
 * dialog on the stack, points BrDateForm at it only while it runs, and writes into the edit only
 * when the dialog is accepted.
 */
#include "windowkit/brdateform.h"

#include "platform/text/datetext.h"
#include "platform/ui/msg.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TBrDateForm* BrDateForm = nullptr;

namespace {
QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Without auto default, a focused button does not take Enter over; 确定 stays the one default
    // button.
    b->setAutoDefault(false);
    return b;
}
}

TBrDateForm::TBrDateForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("BrDateForm"));
    setWindowTitle(QStringLiteral("选择日期"));

    auto* labels = new QHBoxLayout;
    auto addLabel = [&](const QString& name, const QString& caption) {
        auto* value = new QLabel(this);
        value->setObjectName(name);
        labels->addWidget(value);
        labels->addWidget(new QLabel(caption, this));
        return value;
    };
    nf = addLabel(QStringLiteral("nf"), QStringLiteral("年"));
    yf = addLabel(QStringLiteral("yf"), QStringLiteral("月"));
    rq = addLabel(QStringLiteral("rq"), QStringLiteral("日"));
    labels->addStretch();

    Calendar = new QCalendarWidget(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    // Day and month names in the program's language; the system's locale
    // stays as it is.
    Calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    Calendar->setFirstDayOfWeek(Qt::Sunday);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // With the navigation bar hidden, the step buttons are the only way to change the page, so
    // setDate has to turn the page itself.
    Calendar->setNavigationBarVisible(false);
    Calendar->setSelectedDate(QDate::currentDate());

    auto* prioryear = button(this, QStringLiteral("prioryear"), QStringLiteral("上年&P"));
    auto* nextyear = button(this, QStringLiteral("nextyear"), QStringLiteral("下年&N"));
    auto* prevMonth = button(this, QStringLiteral("PrevMonthBtn"), QStringLiteral("上月&S"));
    auto* nextMonth = button(this, QStringLiteral("NextMonthBtn"), QStringLiteral("下月&X"));
    OKBtn = button(this, QStringLiteral("OKBtn"), QStringLiteral("确定&Y"));
    OKBtn->setDefault(true);
    auto* cancelBtn = button(this, QStringLiteral("cancelBtn"), QStringLiteral("关闭&C "));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {prioryear, nextyear, prevMonth, nextMonth, OKBtn, cancelBtn})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addLayout(labels);
    left->addWidget(Calendar);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addLayout(buttons);
    // The dialog keeps its layout's size and cannot be resized.
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(prioryear, &QPushButton::clicked, this, &TBrDateForm::prioryearClick);
    connect(nextyear, &QPushButton::clicked, this, &TBrDateForm::nextyearClick);
    connect(prevMonth, &QPushButton::clicked, this, &TBrDateForm::PrevMonthBtnClick);
    connect(nextMonth, &QPushButton::clicked, this, &TBrDateForm::NextMonthBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Every change of the selection, by a click, a key or a step button, refreshes the labels.
    connect(Calendar, &QCalendarWidget::selectionChanged, this, &TBrDateForm::showDate);
    // A double click on a day, or Enter in the calendar, confirms.
    connect(Calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    // Shows today in the labels before any selection change has fired.
    showDate();
}

QDate TBrDateForm::GetDate() const { return Calendar->selectedDate(); }

void TBrDateForm::setDate(const QDate& d)
{
    if (d.isValid())
        Calendar->setSelectedDate(d);
    // An invalid date leaves the selection as it was, but the page still turns to the selected
    // date.
    Calendar->setCurrentPage(GetDate().year(), GetDate().month());
}

// Year and month steps keep the day, or take the month's last day (29
// February becomes 28 February in a common year).
void TBrDateForm::prioryearClick() { setDate(GetDate().addYears(-1)); }
void TBrDateForm::nextyearClick() { setDate(GetDate().addYears(1)); }
void TBrDateForm::PrevMonthBtnClick() { setDate(GetDate().addMonths(-1)); }
void TBrDateForm::NextMonthBtnClick() { setDate(GetDate().addMonths(1)); }

void TBrDateForm::showDate()
{
    const QDate d = GetDate();
    // The parts are shown without leading zeros, e.g. 2024-03-05 shows 2024 年 3 月 5 日.
    nf->setText(QString::number(d.year()));
    yf->setText(QString::number(d.month()));
    rq->setText(QString::number(d.day()));
}

void TBrDateForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    showDate();
    // The calendar gets the focus on each show, so arrow keys move the day and Enter confirms
    // through activated.
    Calendar->setFocus();
}

void TBrDateForm::keyPressEvent(QKeyEvent* e)
{
    // Enter on the dialog itself goes to 确定 first.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (focusWidget() == nullptr || focusWidget() == this)) {
        OKBtn->setFocus();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool PickDate(QWidget* owner, QLineEdit* edit)
{
    TBrDateForm form(owner);
    // The global points at this stack object only while the dialog runs; the Clear guard resets it
    // to nullptr on every way out, including an exception.
    BrDateForm = &form;
    struct Clear {
        ~Clear() { BrDateForm = nullptr; }
    } clear;
    // Any close other than accept, such as 关闭 or Escape, returns false and leaves the edit
    // untouched.
    if (Msg::exec(form) != QDialog::Accepted)
        return false;
    edit->setText(DateText::date(form.GetDate()));
    return true;
}
