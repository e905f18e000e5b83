/*
 * Helpers the finance windows share. Click handlers show an error instead of letting it escape,
 * and date fields get a ">>>" button. Typed amounts and dates are read so that a failure sends the
 * focus back to the field. A voucher is built from a payment row and printed through a report kept
 * as a child of the form. ListWithTotal builds a list query and a sum query from the same
 * conditions, so the total always matches the rows listed.
 */
#include "finance/financekit.h"
#include "core/money.h"
#include "core/rounding.h"
#include "windowkit/datekeys.h"
#include "windowkit/brdateform.h"
#include "core/dbhouse.h"
#include "core/lookuplists.h"
#include "windowkit/documentprinter.h"
#include "core/sharedglobals.h"
#include "finance/dczyxx.h"
#include "masterdata/masterdata.h"
#include "platform/db/dberror.h"
#include "platform/report/report.h"
#include "platform/text/numbertext.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

void Guarded(const std::function<void()>& handler)
{
    // Only std::exception and types derived from it are caught and shown; anything else passes on
    // to the caller.
    try {
        handler();
    } catch (const std::exception& e) {
        Msg::showException(e);
    }
}

void OnClick(QPushButton* button, std::function<void()> handler)
{
    // The button is the context object, so the connection ends when the button is destroyed. The
    // handler is moved into the lambda, which runs it through Guarded on each click.
    QObject::connect(button, &QPushButton::clicked, button, [h = std::move(handler)] { Guarded(h); });
}

QPushButton* DateButton(QWidget* parent, const char* name, QLineEdit* field, QWidget* next)
{
    auto* button = named(new QPushButton(QStringLiteral(">>>"), parent), name);
    button->setFixedWidth(36);
    InstallDateKeys(field);
    ShowWhileFocused(field, button);
    QWidget::setTabOrder(field, button);  // Tab reaches it while it shows
    // The captured pointers are used only while the button lives. When no date is picked, the
    // focus stays where it is, but the button still hides.
    OnClick(button, [parent, button, field, next] {
        if (PickDate(parent, field) && next)
            next->setFocus();
        button->hide();
    });
    return button;
}

double AmountOf(const QString& text)
{
    // inf, nan and amounts no shop types are refused like any other text
    // that is no number.
    const std::optional<double> v = NumberText::read(text);
    // Text that cannot be read, such as "12-3", raises DbError carrying the conversion error.
    if (!v)
        throw DbError(ConversionError::notANumber(text));
    return *v;
}

double AmountOf(const QString& text, const QString& field)
{
    const std::optional<double> v = NumberText::read(text);
    if (!v)
        throw DbError(ConversionError::notANumber(field, text));
    return *v;
}

QDate DateOf(const QString& text, const QString& field)
{
    // Trimming first means text of only spaces gets the 不能为空 message, not the invalid-date one.
    const QString t = text.trimmed();
    if (t.isEmpty())
        throw DbError(field + QStringLiteral("不能为空！"));
    const QDate d = DateText::parseDate(t);
    if (!d.isValid())
        throw DbError(QStringLiteral("%1“%2”不是有效的日期").arg(field, t));
    return d;
}

void SendBack(QLineEdit* field)
{
    field->setFocus(Qt::OtherFocusReason);
    // The text is selected after the focus arrives, so the clerk's next keystroke replaces it.
    field->selectAll();
}

void Refuse(QLineEdit* field, const QString& message)
{
    // The field is sent back before the message is shown.
    SendBack(field);
    Msg::show(message);
}

double AmountIn(QLineEdit* field, const QString& what)
{
    try {
        // A DbError from reading the text or from MoneyToWrite sends the clerk back and is
        // rethrown unchanged. Other exceptions pass through without moving the focus.
        return MoneyToWrite(AmountOf(field->text(), what), what);
    } catch (const DbError&) {
        SendBack(field);
        throw;
    }
}

QDate DateIn(QLineEdit* field, const QString& what)
{
    try {
        return DateOf(field->text(), what);
    } catch (const DbError&) {
        SendBack(field);
        throw;
    }
}

QVariant PeriodBoundIn(QLineEdit* field, const QString& what)
{
    // Only a fully empty text means no bound. Text of spaces goes on to DateIn, where it is
    // refused as empty once trimmed.
    if (field->text().isEmpty())
        return QVariant();
    return DateIn(field, what);
}

QString AmountText(double v) { return formatFloatGeneral(v); }

// ---- vouchers

Voucher VoucherOfPayment(Query& p)
{
    Voucher v;
    v.drq = p.field(QStringLiteral("djrq")).asDate();
    v.dwmc = p.field(QStringLiteral("khmc")).asString();
    v.skfs = p.field(QStringLiteral("skfs")).asString();
    v.je = p.field(QStringLiteral("hkje")).asFloat();
    // The words come from the amount's shortest text, so an amount of 12.5 is spelled from "12.5".
    v.jedx = MoneyInWords(AmountText(v.je));
    v.zy = p.field(QStringLiteral("zy")).asString();
    v.djh = p.field(QStringLiteral("zddh")).asString();
    return v;
}

namespace {

Report& reportOf(QWidget* owner)
{
    // The report is looked up as a direct child named RMsdg, and created with the owner as parent
    // only when missing. Later calls for the same owner reuse it, and Qt frees it with the owner.
    auto* r = owner->findChild<Report*>(QStringLiteral("RMsdg"), Qt::FindDirectChildrenOnly);
    if (!r) {
        r = new Report(owner);
        r->setObjectName(QStringLiteral("RMsdg"));
    }
    return *r;
}

} // namespace

void PrintVoucher(QWidget* owner, const Voucher& v, const QString& templateName, bool preview)
{
    // The voucher is written before the report runs, because the template reads it. Its number is
    // passed as the report's last argument.
    WriteVoucher(v);
    RunReport(reportOf(owner), templateName, preview ? ReportAction::Preview : ReportAction::Print, false, v.djh);
}

void FillMethodBox(QComboBox* box)
{
    box->clear();
    box->addItems(LookupEntries(QStringLiteral("付款方式")));
    // Filling an empty editable box selects its first entry, so 现金 is set after the items are
    // added.
    box->setEditText(QStringLiteral("现金"));
}

void DesignVoucher(QWidget* owner, const QString& templateName)
{
    dbhouse->qkdst2.close();
    RunReport(reportOf(owner), templateName, ReportAction::Design);
}

// ---- descriptions

void ChooseDescription(QWidget* owner, QLineEdit* edit, bool anywhere)
{
    Query& q = dbhouse->qcwzy;
    const QString text = edit->text();
    q.reopen(QStringLiteral("select * from x_zyb where zymc like :zymc order by zymc "),
                {{QStringLiteral("zymc"), anywhere ? QLatin1Char('%') + text + QLatin1Char('%') : text + QLatin1Char('%')}});
    PickFromQuery<TFormdczyxx>(owner, Formdczyxx, q, {}, [edit](Query& chosen) {
        // The chosen row's zymc replaces the edit's text.
        edit->setText(chosen.field(QStringLiteral("zymc")).asString());
    });
}

void LastThirtyDays(QLineEdit* from, QLineEdit* to)
{
    const QDate today = QDate::currentDate();
    // Going back 30 days gives a period of 31 days, counting both ends.
    from->setText(DateText::date(today.addDays(-30)));
    to->setText(DateText::date(today));
}

ListWithTotal::ListWithTotal(Query& list, Query& sum, const QString& total, const QString& from)
    : list_(list), sum_(sum)
{
    // Both queries are closed before their SQL is cleared, so each statement is rebuilt from
    // nothing.
    list_.close();
    sum_.close();
    list_.sql().clear();
    sum_.sql().clear();
    list_.sql().add(QStringLiteral("select * ") + from);
    // The total is aliased expr1001, the name open() reads back. For example, "sum(je)" with "from
    // x_jzd where ..." gives "select sum(je) as expr1001 from x_jzd where ...".
    sum_.sql().add(QStringLiteral("select %1 as expr1001 ").arg(total) + from);
}

void ListWithTotal::bind(const QString& fragment, const QString& name, const QVariant& value)
{
    // An empty fragment only binds a parameter that the from text already names, such as :jkr.
    for (Query* q : {&list_, &sum_}) {
        if (!fragment.isEmpty())
            q->sql().add(fragment);
        q->param(name) = value;
    }
}

void ListWithTotal::period(const QString& field, QLineEdit* from, QLineEdit* to)
{
    if (!from->text().isEmpty())
        bind(QStringLiteral(" and %1>= :rq0 ").arg(field), QStringLiteral("rq0"), DateIn(from, QStringLiteral("开始日期")));
    if (!to->text().isEmpty())
        bind(QStringLiteral(" and %1<= :rq1 ").arg(field), QStringLiteral("rq1"), DateIn(to, QStringLiteral("结束日期")));
}

double ListWithTotal::open(const QString& order)
{
    // Only the list gets the order clause. The sum is read and closed at once, while the list
    // stays open for its grid.
    list_.sql().add(order);
    list_.open();
    sum_.open();
    const double total = sum_.field(QStringLiteral("expr1001")).asFloat();
    sum_.close();
    return total;
}
