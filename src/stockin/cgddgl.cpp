#include "stockin/cgddgl.h"
#include "core/dbhouse.h"
#include "platform/ui/formkit.h"
#include "stockin/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

TFormcgddgl* Formcgddgl = nullptr;

namespace {

ListSpec supplierLines()
{
    ListSpec s;
    s.objectName = "Formcgddgl";
    s.caption = QStringLiteral("入库对帐管理");
    s.list = &dbhouse->qckmxcx;
    s.listSource = &dbhouse->qckmxcx_s;
    s.listSql = QStringLiteral("select * from dd_rkmxb where  (khbh like :khbh or khmc like :khmc or khpyzjh like :khpyzjh )");
    s.totalsSql = QStringLiteral("select sum(sl) as expr1001,sum(je) as expr1002 from dd_rkmxb "
                                 "where (khbh like :khbh or khmc like :khmc or khpyzjh like :khpyzjh ) ");
    s.counterpartyParams = {{QStringLiteral("khbh"), FilterMatch::StartsWith},
                            {QStringLiteral("khmc"), FilterMatch::Contains},
                            {QStringLiteral("khpyzjh"), FilterMatch::StartsWith}};
    s.order = QStringLiteral(" order by ddbh ");
    s.keyField = QStringLiteral("ddbh");
    s.listGridName = "DBGrid2";
    s.panelWidth = 200;
    s.periodDays = 30;
    return s;
}

StatementSpec supplierStatement()
{
    return {QStringLiteral("dd_rkhzb"), QStringLiteral("ddbh"), QStringLiteral("sdgdzr")};
}

} // namespace

TFormcgddgl::TFormcgddgl(QWidget* parent) : TStatementForm(supplierLines(), supplierStatement(), parent)
{
    setFont(songFont(9));
    addCounterparty("供货商号或名称", {CounterpartyLookup::Suppliers});
    addPeriod();
    Edit1 = addEdit("Edit1", "入库单号");
    ComboBox2 = addChoice("ComboBox2", "操作员", FillOperatorChoices);
    cbck = addChoice("cbck", "仓库名", FillWarehouseChoices);
    cbck->setMaxVisibleItems(12);
    ComboBox1 = addChoice("ComboBox1", "业务员", FillSalespersonChoices);
    ComboBox1->setMaxVisibleItems(22);
    addStatementButtons();

    std::vector<ListCondition> conditions = periodConditions();
    conditions.insert(conditions.end(),
                      {{ComboBox1, QStringLiteral(" and ywy= :ywy "), QStringLiteral("ywy"), FilterMatch::Text},
                       {Edit1, QStringLiteral(" and ddbh like :ddbh "), QStringLiteral("ddbh"), FilterMatch::Contains},
                       {ComboBox2, QStringLiteral(" and czy= :czy "), QStringLiteral("czy"), FilterMatch::Text},
                       {cbck, QStringLiteral(" and ckmc= :ckmc "), QStringLiteral("ckmc"), FilterMatch::Text}});
    setConditions(std::move(conditions));

    AddQueryColumns(dbgrid3, {{"khbh", "供货商编号"},
                              {"khmc", "供货商名称"},
                              {"ddbh", "入库单号"},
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

TFormcgddgl::~TFormcgddgl()
{
    if (Formcgddgl == this)
        Formcgddgl = nullptr;
}
