/*
 * Sets up the per-customer stock-out statement. The layout names the stock-out tables and the
 * sdgdz template, and the constructor lays out the filter boxes in two band rows. It then maps
 * each box to a column condition applied after the period.
 */
#include "stockout/ckddgl.h"
#include "core/dbhouse.h"
#include "documentcore/documentkind.h"

#include <QComboBox>
#include <QLineEdit>

TFormckddgl* Formckddgl = nullptr;

namespace {

StatementLayout customerStatement()
{
    StatementLayout s;
    s.objectName = "Formckddgl";
    s.caption = QStringLiteral("出库对帐单管理");
    s.kind = &StockOutKind();
    s.initials = FilterMatch::Contains;
    s.templateName = QStringLiteral("sdgdz");
    s.partyTitle = "客户";
    s.numberTitle = "出库单号";
    return s;
}

} // namespace

TFormckddgl::TFormckddgl(QWidget* parent) : TStatementForm(customerStatement(), parent)
{
    // takesCode is set on this lookup, unlike the plain customer lookups of the list windows.
    CounterpartyLookup customers{CounterpartyLookup::Customers};
    customers.takesCode = true;
    addCounterparty("客户编号或名称", customers);
    addPeriod();
    Edit6 = addEdit("Edit6", "合同号");
    Edit1 = addEdit("Edit1", "出库单号");
    newBandRow();
    ComboBox1 = addChoice("ComboBox1", "业务员", FillSalespersonChoices);
    ComboBox2 = addChoice("ComboBox2", "操作员", FillOperatorChoices);
    cbck = addChoice("cbck", "仓库名", FillWarehouseChoices);
    addStatementButtons();
    // Once the period is entered, focus moves on to the contract box.
    focusAfterPeriod = Edit6;

    // Combo boxes give equality conditions and edits give LIKE conditions; the number box filters
    // xsdh and the contract box filters htbh.
    setConditionsAfterPeriod({EqualCondition(ComboBox1, QStringLiteral("ywy")), LikeCondition(Edit6, QStringLiteral("htbh")),
                              LikeCondition(Edit1, QStringLiteral("xsdh")), EqualCondition(ComboBox2, QStringLiteral("czy")),
                              EqualCondition(cbck, QStringLiteral("ckmc"))});
}

TFormckddgl::~TFormckddgl() = default;
