/*
 * Sets up the per-customer, per-goods sales summary. byCustomerAndGoods groups stock-out lines by
 * customer and goods, with the goods condition. The constructor adds a goods edit, a customer edit
 * and a ">>>" search button. Both edits then become filters, the customer one binding the same
 * text to khbh and khmc. BitBtn6Click puts a picked customer code into the customer edit, which
 * narrows the next run.
 */
#include "stockout/khsphz.h"
#include "documentcore/documentkind.h"
#include "core/figures.h"
#include "documents/listform.h"
#include "platform/ui/formkit.h"

#include <QLineEdit>
#include <QPushButton>

TFormkhsphz* Formkhsphz = nullptr;

namespace {
SummaryLayout byCustomerAndGoods()
{
    return SalesSummary("Formkhsphz", QStringLiteral("客户及商品销售汇总"), StockOutKind(), SummaryRows::Lines,
                        QStringLiteral("khbh,khmc,spbh,spmc,xhgg"), GoodsCondition(), QStringLiteral("spbh,spmc"));
}
} // namespace

TFormkhsphz::TFormkhsphz(QWidget* parent)
    : TSummaryForm(byCustomerAndGoods(),
                   {{"khbh", "客户编号"},
                    {"khmc", "客户名称"},
                    {"spbh", "商品编号"},
                    {"spmc", "商品名称"},
                    {"xhgg", "型号规格"},
                    {"expr1001", "数量", kQuantityFormat, true},
                    {"expr1002", "销售金额", kAmountFormat, true},
                    {"expr1003", "利润金额", kAmountFormat, true}},
                   parent)
{
    Edit1 = addEdit("Edit1", "商品编号名称规格");
    Edit4 = addEdit("Edit4", "客户编号名称");
    BitBtn6 = named(new QPushButton(QStringLiteral(">>>")), "BitBtn6");
    BitBtn6->setFixedWidth(36);
    addField(BitBtn6);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormkhsphz::BitBtn6Click);
    // One customer text fills both :khbh and :khmc, so either a code or a name matches.
    setFilters({GoodsFilter(Edit1),
                {Edit4, QStringLiteral(" and (khbh like :khbh or khmc like :khmc ) "),
                 {QStringLiteral("khbh"), QStringLiteral("khmc")}, false}});
}

TFormkhsphz::~TFormkhsphz() = default;

void TFormkhsphz::BitBtn6Click()
{
    // Code, name and initials from their start; the code goes into the
    // filter, and the statistics wait for 统计.
    CounterpartyLookup customers{CounterpartyLookup::Customers};
    customers.takesCode = true;
    // The edit's current text starts the search. Only the callback writes back, replacing the
    // edit's text with the picked code.
    PickCounterparty(this, customers, Edit4->text(), [this](const QString& code) { Edit4->setText(code); });
}
