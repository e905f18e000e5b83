#include "stockcontrol/bsgl.h"
#include "core/dbhouse.h"
#include "documentcore/documentkind.h"
#include "documentcore/writeoffsave.h"
#include "stockcontrol/xzbs.h"
#include "documents/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

TFormbsgl* Formbsgl = nullptr;

namespace {

ListSpec writeOffList()
{
    ListSpec s;
    s.objectName = "Formbsgl";
    s.caption = QStringLiteral("报损管理");
    s.list = &dbhouse->qckhzcx;
    s.listSource = &dbhouse->qckhzcx_s;
    const DocumentKind& k = WriteOffKind();
    s.listSql = QStringLiteral("select * from %1 where 1=1 ").arg(k.header);
    s.totalsSql = QStringLiteral("select sum(sl) as expr1001,sum(je) as expr1002 from %1 where 1=1 ").arg(k.header);
    s.panelTexts = {QStringLiteral("总报损数量"), QString(), QStringLiteral("总报损金额"), QString()};
    s.order = QStringLiteral(" order by %1 ").arg(k.key);
    s.keyField = k.key;
    s.listGroupCaption = QStringLiteral("报损单汇总列表");
    s.lines = &dbhouse->qckmxcx;
    s.linesSource = &dbhouse->qckmxcx_s;
    s.linesSql = QStringLiteral("select * from %1 where %2= :%2 order by iid ").arg(k.lines, k.key);
    s.linesGroupCaption = QStringLiteral("报损单明细列表");
    s.linesTabCaption = QStringLiteral("报损单明细");
    return s;
}

} // namespace

TFormbsgl::TFormbsgl(QWidget* parent) : TListForm(writeOffList(), parent)
{
    Edit1 = addEdit("Edit1", "报损单号");
    addPeriod();
    cbck = addChoice("cbck", "仓库名", FillWarehouseChoices);
    Edit5 = addEdit("Edit5", "备注");
    ComboBox2 = addChoice("ComboBox2", "操作员", FillOperatorChoices);
    addStandardButtons();
    setEntryWindow(Formxzbs, DeleteWriteOff);

    ListCondition warehouse = EqualCondition(cbck, QStringLiteral("ckmc"));
    warehouse.blankIsAll = true;
    setConditions({LikeCondition(Edit1, QStringLiteral("xsdh")), periodConditions()[0], periodConditions()[1],
                   LikeCondition(Edit5, QStringLiteral("bzsm")), EqualCondition(ComboBox2, QStringLiteral("czy")), warehouse});

    AddQueryColumns(dbgrid3, {{"xsdh", "报损单号"},
                              {"sl", "报损数量"},
                              {"je", "报损金额"},
                              {"drq", "日期"},
                              {"bzsm", "备注说明"},
                              {"ckmc", "分店名称"},
                              {"czy", "操作员"}});
    AddQueryColumns(DBGrid2, {{"xsdh", "报损单号"},
                              {"spbh", "商品编号"},
                              {"spmc", "商品名称"},
                              {"xhgg", "型号规格"},
                              {"dw", "单位"},
                              {"ckmc", "分店名称"},
                              {"sl", "报损数量"},
                              {"dj", "单价"},
                              {"je", "报损金额"},
                              {"czy", "操作员"},
                              {"bzsm", "备注"}});
}

TFormbsgl::~TFormbsgl()
{
    if (Formbsgl == this)
        Formbsgl = nullptr;
}
