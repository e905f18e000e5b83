#include "stockcontrol/dbgl.h"
#include "core/dbhouse.h"
#include "documentcore/documentkind.h"
#include "documentcore/transfersave.h"
#include "stockcontrol/xzdb.h"
#include "documents/querycolumns.h"

#include <QComboBox>

TFormdbgl* Formdbgl = nullptr;

namespace {

ListSpec transferList()
{
    ListSpec s;
    s.objectName = "Formdbgl";
    s.caption = QStringLiteral("调拨管理");
    s.list = &dbhouse->qdbhzcx;
    s.listSource = &dbhouse->qdbhzcx_s;
    const DocumentKind& k = TransferKind();
    s.listSql = QStringLiteral("select * from %1 where 1=1 ").arg(k.header);
    s.totalsSql = QStringLiteral("select sum(dbsl) as expr1001,0 as expr1002 from %1 where 1=1 ").arg(k.header);
    s.panelTexts = {QStringLiteral("合计数量"), QString()};
    s.order = QStringLiteral(" order by %1 ").arg(k.key);
    s.keyField = k.key;
    s.listGroupCaption = QStringLiteral("调拨单汇总列表");
    s.lines = &dbhouse->qdbmxcx;
    s.linesSource = &dbhouse->qdbmxcx_s;
    s.linesSql = QStringLiteral("select * from %1 where %2= :%2 order by iid ").arg(k.lines, k.key);
    s.linesGroupCaption = QStringLiteral("调拨明细表");
    s.linesTabCaption = QStringLiteral("调拨明细");
    s.periodDays = 7;
    return s;
}

} // namespace

TFormdbgl::TFormdbgl(QWidget* parent) : TListForm(transferList(), parent)
{
    addPeriod();
    ComboBox2 = addChoice("ComboBox2", "操作员", FillOperatorChoices);
    addStandardButtons();
    setEntryWindow(Formxzdb, DeleteTransfer);
    setConditionsAfterPeriod({EqualCondition(ComboBox2, QStringLiteral("czy"))});

    AddQueryColumns(dbgrid3, {{"djh", "调拨单号"},
                              {"drckmc", "调入仓库名称"},
                              {"dcckmc", "调出仓库名称"},
                              {"dbsl", "数量"},
                              {"drq", "日期"},
                              {"czy", "操作员"},
                              {"bzsm", "备注说明"}});
    AddQueryColumns(DBGrid2, {{"djh", "调拨单号"},
                              {"drckmc", "调入分店名称"},
                              {"dcckmc", "调出分店名称"},
                              {"spbh", "商品编号"},
                              {"spmc", "商品名称"},
                              {"xhgg", "型号规格"},
                              {"dw", "单位"},
                              {"dbsl", "调拨数量"},
                              {"drq", "日期"},
                              {"czy", "操作员"}});
}

TFormdbgl::~TFormdbgl()
{
    if (Formdbgl == this)
        Formdbgl = nullptr;
}
