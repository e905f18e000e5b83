#include "stockout/ckddgl.h"
#include "core/dbhouse.h"

#include <QComboBox>
#include <QLineEdit>

TFormckddgl* Formckddgl = nullptr;

namespace {

StatementSpec customerStatement()
{
    StatementSpec s;
    s.objectName = "Formckddgl";
    s.caption = QStringLiteral("出库对帐单管理");
    s.lineTable = QStringLiteral("dd_ckmxb");
    s.headerTable = QStringLiteral("dd_ckhzb");
    s.numberColumn = QStringLiteral("xsdh");
    s.initials = FilterMatch::Contains;
    s.templateName = QStringLiteral("sdgdz");
    s.partyTitle = "客户";
    s.numberTitle = "出库单号";
    return s;
}

} // namespace

TFormckddgl::TFormckddgl(QWidget* parent) : TStatementForm(customerStatement(), parent)
{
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
    focusAfterPeriod = Edit6;

    std::vector<ListCondition> conditions = periodConditions();
    conditions.insert(conditions.end(),
                      {{ComboBox1, QStringLiteral(" and ywy= :ywy "), QStringLiteral("ywy"), FilterMatch::Text},
                       {Edit6, QStringLiteral(" and htbh like :htbh "), QStringLiteral("htbh"), FilterMatch::Contains},
                       {Edit1, QStringLiteral(" and xsdh like :xsdh "), QStringLiteral("xsdh"), FilterMatch::Contains},
                       {ComboBox2, QStringLiteral(" and czy= :czy "), QStringLiteral("czy"), FilterMatch::Text},
                       {cbck, QStringLiteral(" and ckmc= :ckmc "), QStringLiteral("ckmc"), FilterMatch::Text}});
    setConditions(std::move(conditions));
}

TFormckddgl::~TFormckddgl() = default;
