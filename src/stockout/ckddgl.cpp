#include "stockout/ckddgl.h"
#include "core/dbhouse.h"
#include "stockin/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

TFormckddgl* Formckddgl = nullptr;

namespace {

ListSpec customerLines()
{
    ListSpec l;
    l.objectName = "Formckddgl";
    l.caption = QStringLiteral("出库对帐单管理");
    l.list = &dbhouse->qckmxcx;
    l.listSource = &dbhouse->qckmxcx_s;
    l.listSql = QStringLiteral("select * from dd_ckmxb where  (khbh like :khbh or khmc like :khmc or khpyzjh like :khpyzjh )");
    l.totalsSql = QStringLiteral("select sum(sl) as expr1001,sum(je) as expr1002 from dd_ckmxb "
                                 "where (khbh like :khbh or khmc like :khmc or khpyzjh like :khpyzjh ) ");
    l.counterpartyParams = {{QStringLiteral("khbh"), FilterMatch::StartsWith},
                            {QStringLiteral("khmc"), FilterMatch::Contains},
                            {QStringLiteral("khpyzjh"), FilterMatch::Contains}};
    l.order = QStringLiteral(" order by xsdh ");
    l.keyField = QStringLiteral("xsdh");
    l.listGridName = "DBGrid2";
    l.periodDays = 30;
    return l;
}

StatementSpec customerStatement()
{
    return {QStringLiteral("dd_ckhzb"), QStringLiteral("xsdh"), QStringLiteral("sdgdz")};
}

} // namespace

TFormckddgl::TFormckddgl(QWidget* parent) : TStatementForm(customerLines(), customerStatement(), parent)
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

    AddQueryColumns(dbgrid3, {{"khbh", "客户编号"},
                              {"khmc", "客户名称"},
                              {"xsdh", "出库单号"},
                              {"spbh", "商品编号"},
                              {"spmc", "商品名称"},
                              {"xhgg", "型号规格"},
                              {"dw", "单位"},
                              {"ckmc", "仓库名称"},
                              {"sl", "数量"},
                              {"dj", "单价"},
                              {"je", "金额"},
                              {"drq", "日期"},
                              {"czy", "操作员"},
                              {"bzsm", "备注"}});
}

TFormckddgl::~TFormckddgl() = default;
