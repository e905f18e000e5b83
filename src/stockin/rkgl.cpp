/*
 * Builds the stock-in document list. A layout with footer sums goes to the list base, and the
 * constructor adds supplier, period, warehouse, number, note, state and operator filters. New and
 * edit open the stock-in entry window. Deletion first asks StockInDeleteRefusal for the current
 * key. The convert button fills the stock-out scratch lines from the selected stock-in document
 * and hands the stock-out window its header.
 */
#include "stockin/rkgl.h"
#include "core/figures.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "platform/ui/dbgrid.h"
#include "documents/documenttables.h"
#include "documentcore/entrycore.h"
#include "documentcore/stockindelete.h"
#include "stockout/stockout.h"
#include "documentcore/documentkind.h"
#include "documentcore/scratchlines.h"
#include "documentcore/handovers.h"
#include "stockin/xzrk.h"
#include "documents/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

TFormrkgl* Formrkgl = nullptr;

namespace {

ListLayout stockInList()
{
    DocumentColumns columns;
    // The footer sums: total quantity plus the shown sums of amount and tax, under aliases
    // expr1001 to expr1003.
    columns.sums = QStringLiteral("sum(sl) as expr1001,%1 as expr1002,%2 as expr1003").arg(ShownAmountSum(QStringLiteral("je")), ShownAmountSum(QStringLiteral("se")));
    columns.initials = FilterMatch::Contains;
    ListLayout s = DocumentList("Formrkgl", QStringLiteral("入库管理(采购单入库加库存)"),
                              DocumentTables(StockInKind()), columns);
    s.listGroupCaption = QStringLiteral("采购入库单汇总列表");
    s.linesGroupCaption = QStringLiteral("入库单明细列表");
    s.linesTabCaption = QStringLiteral("入库单明细");
    return s;
}

} // namespace

TFormrkgl::TFormrkgl(QWidget* parent) : TListForm(stockInList(), parent)
{
    addCounterparty("供货商编号或名称", {CounterpartyLookup::Suppliers});
    addPeriod();
    cbck = addChoice("cbck", "仓库名", FillWarehouseChoices);
    Edit1 = addEdit("Edit1", "入库单号");
    Edit5 = addEdit("Edit5", "备注");
    ComboBox1 = addChoice("ComboBox1", "单据状态", FillStateChoices);
    ComboBox2 = addChoice("ComboBox2", "操作员", FillOperatorChoices);
    addStandardButtons();
    // 转入出库单 opens a stock-out: it takes the right of 销售出库单管理.
    addFunctionOpener("spSkinButton7", "转入出库单", QStringLiteral("s_ckdgl"), &TFormrkgl::spSkinButton7Click);
    addHint("Label9", "提示：请先点击“新增”按钮");
    // 删除: the document, its lines, its stock and its money.
    setEntryWindow(Formxzrk, DeleteStockInDocument);

    // Note and number use like matches; state, operator and warehouse must match exactly.
    setConditionsAfterPeriod({LikeCondition(Edit5, QStringLiteral("bzsm")), LikeCondition(Edit1, QStringLiteral("ddbh")),
                              EqualCondition(ComboBox1, QStringLiteral("ddzt")), EqualCondition(ComboBox2, QStringLiteral("czy")),
                              EqualCondition(cbck, QStringLiteral("ckmc"))});

    AddQueryColumns(dbgrid3, {{"ddbh", "入库单号"},
                         {"khbh", "供货商编号"},
                         {"khmc", "供货商名称"},
                         {"khdz", "地址"},
                         {"lxr", "联系人"},
                         {"lxdh", "电话"},
                         {"sl", "数量"},
                         {"je", "金额"},
                         {"drq", "日期"},
                         {"bzsm", "备注说明"},
                         {"ddzt", "单据状态"},
                         {"ckmc", "仓库名称"},
                         {"skfs", "结算方式"},
                         {"ywy", "业务员"},
                         {"czy", "操作员"}});
    // The lines grid shows the document number first, then the standard line columns plus
    // warehouse, note and operator.
    AddDocumentLineColumns(DBGrid2, {"ddbh", "入库单号"}, {{"ckmc", "仓库名称"}, {"bzsm", "备注"}, {"czy", "操作员"}});
}

TFormrkgl::~TFormrkgl()
{
    if (Formrkgl == this)
        Formrkgl = nullptr;
}

// A non-empty text refuses the deletion of the selected document and gives the reason.
QString TFormrkgl::deleteRefusal() { return StockInDeleteRefusal(currentKey()); }

void TFormrkgl::spSkinButton7Click(const RightHeld& held)
{
    if (!hasRows())
        return;
    // The key is read before the stock-out window opens; the lambda captures it by reference and
    // runs within this call.
    const QString ddbh = currentKey();
    // The stock-in list is not queried again: the stock-in document is unchanged.
    OpenStockOutEntry(held, this, [&]() -> std::optional<DocumentHeader> {
        // Answering No returns no header, so no stock-out is started.
        if (Msg::box(QStringLiteral("您确定把入库单号为:") + ddbh + QStringLiteral(" 的记录转入出库单吗？"),
                     QStringLiteral("询问"), Msg::Yes | Msg::No, Msg::Question)
            != Msg::Yes)
            return std::nullopt;
        // The stock-in lines are turned into stock-out lines under a freshly drawn stock-out
        // number.
        const HandOver h = LinesOfStockInForStockOut(ddbh, NewStockOutNo());
        // The stock-out scratch lines are replaced before the header is returned, so the entry
        // window opens on these lines.
        ReplaceScratchLines(StockOutKind(), h.lines);
        return h.header;
    });
}
