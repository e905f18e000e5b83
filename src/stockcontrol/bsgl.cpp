/*
 * Sets up the shared list window for write-offs. writeOffList describes the tables, the totals and
 * the captions; the constructor then adds the filter fields and buttons, ties entry and deletion
 * to the write-off functions, sets the query conditions in filter order and names the columns of
 * the summary and line grids.
 */
#include "stockcontrol/bsgl.h"
#include "core/figures.h"
#include "core/dbhouse.h"
#include "documentcore/documentkind.h"
#include "documentcore/writeoffsave.h"
#include "stockcontrol/xzbs.h"
#include "documents/documenttables.h"
#include "documents/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

TFormbsgl* Formbsgl = nullptr;

namespace {

ListLayout writeOffList()
{
    // The totals query sums the quantity (sl) as expr1001 and the shown amount over je as
    // expr1002, with no party column.
    ListLayout s = PartylessDocumentList("Formbsgl", QStringLiteral("报损管理"), DocumentTables(WriteOffKind()),
                                       QStringLiteral("sum(sl) as expr1001,%1 as expr1002").arg(ShownAmountSum(QStringLiteral("je"))));
    // Four panel texts: the two total captions, each followed by an empty text.
    s.panelTexts = {QStringLiteral("总报损数量"), QString(), QStringLiteral("总报损金额"), QString()};
    s.listGroupCaption = QStringLiteral("报损单汇总列表");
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
    // New and edit open Formxzbs; delete runs DeleteWriteOff.
    setEntryWindow(Formxzbs, DeleteWriteOff);

    ListCondition warehouse = EqualCondition(cbck, QStringLiteral("ckmc"));
    // With blankIsAll set, an empty warehouse box adds no warehouse condition, so every warehouse
    // is listed.
    warehouse.blankIsAll = true;
    // The conditions follow the filter fields: a like match on number (xsdh), the two period
    // bounds, a like match on note (bzsm), an exact operator (czy), then the warehouse (ckmc).
    setConditions({LikeCondition(Edit1, QStringLiteral("xsdh")), periodConditions()[0], periodConditions()[1],
                   LikeCondition(Edit5, QStringLiteral("bzsm")), EqualCondition(ComboBox2, QStringLiteral("czy")), warehouse});

    // Columns of the summary grid, one row per write-off.
    AddQueryColumns(dbgrid3, {{"xsdh", "报损单号"},
                              {"sl", "报损数量"},
                              {"je", "报损金额"},
                              {"drq", "日期"},
                              {"bzsm", "备注说明"},
                              {"ckmc", "分店名称"},
                              {"czy", "操作员"}});
    // Columns of the line grid, showing the lines of the chosen write-off.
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
    // Clears the global pointer only while it still points at this window.
    if (Formbsgl == this)
        Formbsgl = nullptr;
}
