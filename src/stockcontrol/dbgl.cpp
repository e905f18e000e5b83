/*
 * Builds the transfer list on the shared list form: a period starting seven days back, an operator
 * choice, the standard buttons, and Formxzdb as the entry window with DeleteTransfer as its
 * delete. The upper grid shows transfers with a quantity total in the panel, and the lower grid
 * shows the goods lines of the transfer that is clicked.
 */
#include "stockcontrol/dbgl.h"
#include "core/dbhouse.h"
#include "documentcore/documentkind.h"
#include "documentcore/transfersave.h"
#include "stockcontrol/xzdb.h"
#include "documents/documenttables.h"
#include "documents/querycolumns.h"

#include <QComboBox>

TFormdbgl* Formdbgl = nullptr;

namespace {

ListLayout transferList()
{
    // The extra select gives the first panel the summed dbsl as expr1001 and a constant zero as
    // expr1002, so the second panel's title is left empty.
    ListLayout s = PartylessDocumentList("Formdbgl", QStringLiteral("调拨管理"), DocumentTables(TransferKind()),
                                       QStringLiteral("sum(dbsl) as expr1001,0 as expr1002"));
    s.panelTexts = {QStringLiteral("合计数量"), QString()};
    s.listGroupCaption = QStringLiteral("调拨单汇总列表");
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
    // The operator condition is added after the period's own conditions, so a query filters on
    // dates first and then on czy; an empty box adds nothing.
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
    // The global pointer is cleared only while it still names this window, so a newer window
    // stored there is kept.
    if (Formdbgl == this)
        Formdbgl = nullptr;
}
