/*
 * Sets up the payment method summary, which shows amounts per skfs from the stock-out header
 * table, net of returns. prepareConditions fills the method box with the all choice followed by
 * the 付款方式 lookup entries. buildStatement writes the select with or without a skfs condition and
 * adds the period. The layout's grouping and ordering by skfs then apply to that select.
 */
#include "stockout/skfstj.h"
#include "documentcore/documentkind.h"
#include "core/figures.h"
#include "core/linemath.h"
#include "core/dbhouse.h"
#include "core/lookuplists.h"
#include "platform/ui/formkit.h"
#include "windowkit/choicelists.h"

#include <QComboBox>

TFormskfstj* Formskfstj = nullptr;

namespace {
SummaryLayout byPaymentMethod()
{
    SummaryLayout s;
    s.objectName = "Formskfstj";
    s.caption = QStringLiteral("结算方式统计");
    s.groupSql = QStringLiteral(" group by skfs  order by skfs ");
    return s;
}
} // namespace

TFormskfstj::TFormskfstj(QWidget* parent)
    : TSummaryForm(byPaymentMethod(), {{"skfs", "结算方式"}, {"expr1001", "金额", kAmountFormat, true}}, parent)
{
    ComboBox1 = named(new QComboBox, "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setMinimumWidth(110);
    addField(ComboBox1, "结算方式");
}

TFormskfstj::~TFormskfstj() = default;

void TFormskfstj::prepareConditions()
{
    // Clearing first keeps the entries from piling up when the conditions are prepared again.
    ComboBox1->clear();
    ComboBox1->addItem(AllChoice);
    ComboBox1->addItems(LookupEntries(QStringLiteral("付款方式")));
    ComboBox1->setCurrentText(AllChoice);
}

void TFormskfstj::buildStatement(Query& q)
{
    // The amount net of returns, in cents as the other summaries add it.
    const QString amount = ShownAmountSum(LineMath::netAmountSql());
    // Any text other than AllChoice, whether picked or typed into the editable box, filters by
    // exact equality on skfs.
    if (ComboBox1->currentText() != AllChoice) {
        q.sql().add(QStringLiteral("select skfs ,%2 as expr1001 from %1 where skfs= :skfs  ").arg(StockOutKind().header, amount));
        q.param(QStringLiteral("skfs")) = ComboBox1->currentText();
        appendPeriod(q);
    } else {
        // Without a method the period, when given, makes the where clause.
        q.sql().add(QStringLiteral("select skfs ,%2 as expr1001 from %1   ").arg(StockOutKind().header, amount));
        appendPeriod(q, true);
    }
}
