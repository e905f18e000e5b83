#include "stockout/ckthgl.h"
#include "core/dbhouse.h"
#include "platform/db/connection.h"
#include "platform/ui/dbgrid.h"
#include "stockin/entrycore.h"
#include "stockout/returnsave.h"
#include "stockout/xzckth.h"
#include "stockin/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

TFormckthgl* Formckthgl = nullptr;

namespace {

ListSpec returnList()
{
    ListSpec s;
    s.objectName = "Formckthgl";
    s.caption = QStringLiteral("出库退货管理");
    s.list = &dbhouse->qckhzcx;
    s.listSource = &dbhouse->qckhzcx_s;
    s.listSql = QStringLiteral("select * from dd_ckhzbth where  (khbh like :khbh or khmc like :khmc or pyzjh like :pyzjh )");
    s.totalsSql = QStringLiteral("select sum(sl) as expr1001,sum(je) as expr1002 from dd_ckhzbth "
                                 "where (khbh like :khbh or khmc like :khmc or pyzjh like :pyzjh ) ");
    s.counterpartyParams = {{QStringLiteral("khbh"), FilterMatch::StartsWith},
                            {QStringLiteral("khmc"), FilterMatch::Contains},
                            {QStringLiteral("pyzjh"), FilterMatch::StartsWith}};
    s.order = QStringLiteral(" order by xsdh ");
    s.keyField = QStringLiteral("xsdh");
    s.listGroupCaption = QStringLiteral("出库退货汇总列表");
    s.lines = &dbhouse->qckmxcx;
    s.linesSource = &dbhouse->qckmxcx_s;
    s.linesSql = QStringLiteral("select * from dd_ckmxbth where xsdh= :xsdh order by iid ");
    s.linesGroupCaption = QStringLiteral("出库退货明细列表");
    s.linesTabCaption = QStringLiteral("退货单明细");
    return s;
}

} // namespace

TFormckthgl::TFormckthgl(QWidget* parent) : TListForm(returnList(), parent)
{
    CounterpartyLookup customers;
    customers.kind = CounterpartyLookup::Customers;
    addCounterparty("客户编号或名称", customers);
    addPeriod();
    Edit6 = addEdit("Edit6", "合同号");
    Edit1 = addEdit("Edit1", "出库单号");
    Edit5 = addEdit("Edit5", "备注");
    newBandRow();
    ComboBox3 = addChoice("ComboBox3", "业务员", FillSalespersonChoices);
    cbck = addChoice("cbck", "仓库名称", FillWarehouseChoices);
    cbck->setMaxVisibleItems(12);
    addStandardButtons();
    focusAfterPeriod = Edit6;

    std::vector<ListCondition> conditions = periodConditions();
    conditions.insert(conditions.end(),
                      {{Edit5, QStringLiteral(" and bzsm like :bzsm "), QStringLiteral("bzsm"), FilterMatch::Contains},
                       {Edit6, QStringLiteral(" and htbh like :htbh "), QStringLiteral("htbh"), FilterMatch::Contains},
                       {Edit1, QStringLiteral(" and ddbh like :ddbh "), QStringLiteral("ddbh"), FilterMatch::Contains},
                       {ComboBox3, QStringLiteral(" and ywy= :ywy "), QStringLiteral("ywy"), FilterMatch::Text},
                       {cbck, QStringLiteral(" and ckmc= :ckmc "), QStringLiteral("ckmc"), FilterMatch::Text}});
    setConditions(std::move(conditions));

    AddQueryColumns(dbgrid3, {{"xsdh", "退货单号"},
                         {"khbh", "客户编号"},
                         {"khmc", "客户名称"},
                         {"khdz", "地址"},
                         {"lxr", "联系人"},
                         {"lxdh", "电话"},
                         {"sl", "退货数量"},
                         {"je", "退货金额"},
                         {"drq", "日期"},
                         {"ywy", "业务员"},
                         {"czy", "操作员"},
                         {"htbh", "合同号"},
                         {"bzsm", "备注说明"},
                         {"ddbh", "原出库单号"},
                         {"skfs", "结算方式"},
                         {"ddzt", "单据状态"},
                         {"ckmc", "仓库名称"}});
    dbgrid3->column(dbgrid3->columnByField(QStringLiteral("ddzt"))).visible = false;
    // Room for whole document numbers.
    dbgrid3->column(dbgrid3->columnByField(QStringLiteral("xsdh"))).width = 130;
    dbgrid3->column(dbgrid3->columnByField(QStringLiteral("ddbh"))).width = 130;
    dbgrid3->columnsChanged();
    AddQueryColumns(DBGrid2, {{"xsdh", "出库单号"},
                         {"spbh", "商品编号"},
                         {"spmc", "商品名称"},
                         {"xhgg", "型号规格"},
                         {"dw", "单位"},
                         {"sl", "数量"},
                         {"dj", "单价"},
                         {"je", "金额"},
                         {"czy", "操作员"},
                         {"bzsm", "备注"},
                         {"ckmc", "仓库名称"}});
    DBGrid2->column(0).width = 130;
    DBGrid2->columnsChanged();
}

TFormckthgl::~TFormckthgl()
{
    if (Formckthgl == this)
        Formckthgl = nullptr;
}

void TFormckthgl::openNew()
{
    runEntryWindow<TFormxzckth>(Formxzckth, [](TFormxzckth& w) { w.ini->click(); }, false);
}

void TFormckthgl::openCurrent()
{
    const QString xsdh = currentKey();
    runEntryWindow<TFormxzckth>(Formxzckth, [&](TFormxzckth& w) { w.openStoredDocument(xsdh); }, true);
}

void TFormckthgl::deleteCurrent()
{
    // The return, its stock, the customer's points and its stock-out
    // document's figures go together or not at all.
    Transaction unit(dbhouse->adoconn);
    DeleteStockOutReturn(currentKey());
    unit.commit();
}
