#include "stockin/rkthgl.h"
#include "core/dbhouse.h"
#include "platform/db/connection.h"
#include "platform/ui/dbgrid.h"
#include "stockin/stockinreturnsave.h"
#include "stockin/xzrkth.h"
#include "stockin/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

TFormrkthgl* Formrkthgl = nullptr;

namespace {

ListSpec returnList()
{
    ListSpec s;
    s.objectName = "Formrkthgl";
    s.caption = QStringLiteral("入库退货管理");
    s.list = &dbhouse->qrkhzcx;
    s.listSource = &dbhouse->qrkhzcx_s;
    s.listSql = QStringLiteral("select * from dd_rkhzbth where  (khbh like :khbh or khmc like :khmc or pyzjh like :pyzjh )");
    s.totalsSql = QStringLiteral("select sum(sl) as expr1001,sum(je) as expr1002 from dd_rkhzbth "
                                 "where (khbh like :khbh or khmc like :khmc or pyzjh like :pyzjh ) ");
    s.counterpartyParams = {{QStringLiteral("khbh"), FilterMatch::StartsWith},
                            {QStringLiteral("khmc"), FilterMatch::Contains},
                            {QStringLiteral("pyzjh"), FilterMatch::StartsWith}};
    s.order = QStringLiteral(" order by ddbh ");
    s.keyField = QStringLiteral("ddbh");
    s.listGroupCaption = QStringLiteral("入库退货汇总列表");
    s.lines = &dbhouse->qrkmxcx;
    s.linesSource = &dbhouse->qrkmxcx_s;
    s.linesSql = QStringLiteral("select * from dd_rkmxbth where ddbh= :ddbh order by iid ");
    s.linesGroupCaption = QStringLiteral("入库退货明细列表");
    s.linesTabCaption = QStringLiteral("入库退货明细");
    return s;
}

} // namespace

TFormrkthgl::TFormrkthgl(QWidget* parent) : TListForm(returnList(), parent)
{
    addCounterparty("供货商编号或名称", {CounterpartyLookup::Suppliers});
    addPeriod();
    Edit6 = addEdit("Edit6", "合同号");
    Edit1 = addEdit("Edit1", "退货单号");
    Edit5 = addEdit("Edit5", "备注");
    cbck = addChoice("cbck", "仓库名称", FillWarehouseChoices);
    addStandardButtons();
    focusAfterPeriod = Edit6;

    std::vector<ListCondition> conditions = periodConditions();
    conditions.insert(conditions.end(),
                      {{Edit5, QStringLiteral(" and bzsm like :bzsm "), QStringLiteral("bzsm"), FilterMatch::Contains},
                       {Edit6, QStringLiteral(" and htbh like :htbh "), QStringLiteral("htbh"), FilterMatch::Contains},
                       {Edit1, QStringLiteral(" and ddbh like :ddbh "), QStringLiteral("ddbh"), FilterMatch::Contains},
                       {cbck, QStringLiteral(" and ckmc= :ckmc "), QStringLiteral("ckmc"), FilterMatch::Text}});
    setConditions(std::move(conditions));

    AddQueryColumns(dbgrid3, {{"ddbh", "退货单号"},
                         {"khbh", "供货商编号"},
                         {"khmc", "供货商名称"},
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
                         {"cgdh", "原采购单号"},
                         {"ddzt", "单据状态"},
                         {"ckmc", "仓库名称"}});
    dbgrid3->column(dbgrid3->columnCountDefined() - 2).visible = false;  // 单据状态
    dbgrid3->columnsChanged();
    AddQueryColumns(DBGrid2, {{"ddbh", "退货单号"},
                         {"spbh", "商品编号"},
                         {"spmc", "商品名称"},
                         {"xhgg", "型号规格"},
                         {"dw", "单位"},
                         {"sl", "退货数量"},
                         {"dj", "单价"},
                         {"je", "退货金额"},
                         {"czy", "操作员"},
                         {"bzsm", "备注"},
                         {"ckmc", "仓库名称"}});
}

TFormrkthgl::~TFormrkthgl()
{
    if (Formrkthgl == this)
        Formrkthgl = nullptr;
}

void TFormrkthgl::openNew()
{
    runEntryWindow<TFormxzrkth>(Formxzrkth, [](TFormxzrkth& w) { w.ini->click(); }, false);
}

void TFormrkthgl::openCurrent()
{
    const QString ddbh = currentKey();
    runEntryWindow<TFormxzrkth>(Formxzrkth, [&](TFormxzrkth& w) { w.openStoredDocument(ddbh); }, true);
}

void TFormrkthgl::deleteCurrent()
{
    // The return, its stock and the returned quantities of its source go
    // together or not at all.
    Transaction unit(dbhouse->adoconn);
    DeleteStockInReturn(currentKey());
    unit.commit();
}
