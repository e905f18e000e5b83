/*
 * The list window of purchase orders and branch requests. purchaseList gives it aggregates over
 * quantity, amount and tax and its captions, and the constructor builds the filter band, maps each
 * filter control to a column condition, and sets up the list columns, the line columns and the
 * files page. ComboBox3Change retitles the counterparty columns to suit the chosen kind. openNew
 * starts a new entry in Formxzcg, and the hidden opener builds a stock-in from the current
 * purchase's lines. Formcggl holds the instance; the destructor clears it only while it still
 * points at that instance.
 */
#include "purchase/cggl.h"
#include "core/figures.h"
#include "core/dbhouse.h"
#include "documents/documenttables.h"
#include "core/docnumbers.h"
#include "core/sharedglobals.h"
#include "platform/ui/dbgrid.h"
#include "documentcore/documentkind.h"
#include "documentcore/handovers.h"
#include "documentcore/purchasesave.h"
#include "purchase/xzcg.h"
#include "documentcore/entrycore.h"
#include "documents/querycolumns.h"
#include "stockin/stockin.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// The instance registered as work window N27; it is cleared only by the instance it points at.
TFormcggl* Formcggl = nullptr;

namespace {

ListLayout purchaseList()
{
    DocumentColumns columns;
    // Aggregates over the listed rows: quantity is summed plainly, while amount and tax go through
    // ShownAmountSum; each is given a fixed alias from expr1001 to expr1003.
    columns.sums = QStringLiteral("sum(sl) as expr1001,%1 as expr1002,%2 as expr1003").arg(ShownAmountSum(QStringLiteral("je")), ShownAmountSum(QStringLiteral("se")));
    columns.initials = FilterMatch::Contains;
    ListLayout s = DocumentList("Formcggl", QStringLiteral("采购管理"), DocumentTables(PurchaseKind()), columns);
    s.listGroupCaption = QStringLiteral("订单汇总列表");
    s.linesGroupCaption = QStringLiteral("订单明细列表");
    s.linesTabCaption = QStringLiteral("订单明细");
    s.taxPanelCaption = QStringLiteral("总税额");
    s.panelWidth = 110;
    s.wheelAsKeys = true;
    return s;
}

// Clears the box first so a second fill does not repeat the entries; 所有 is the starting choice.
void fillKinds(QComboBox* box)
{
    box->clear();
    box->addItems({QStringLiteral("所有"), QStringLiteral("采购单"), QStringLiteral("申请单")});
    box->setCurrentText(QStringLiteral("所有"));
}

} // namespace

TFormcggl::TFormcggl(QWidget* parent) : TFilesListForm(purchaseList(), parent)
{
    // The counterparty filter looks up suppliers only, even though requests name warehouses.
    addCounterparty("供货商编号或名称", {CounterpartyLookup::Suppliers});
    addPeriod();
    Edit6 = addEdit("Edit6", "合同号");
    Edit1 = addEdit("Edit1", "订单号");
    Edit5 = addEdit("Edit5", "备注");
    // The three choice filters go on a second band row.
    newBandRow();
    ComboBox1 = addChoice("ComboBox1", "单据状态", FillStateChoices);
    ComboBox3 = addChoice("ComboBox3", "单据类型", fillKinds);
    ComboBox2 = addChoice("ComboBox2", "操作员", FillOperatorChoices);
    addStandardButtons();
    // 采购单转入入库单 opens a stock-in: it takes the right of 进货入库管理.
    spSkinButton7 = addFunctionOpener("spSkinButton7", "采购单转入入库单", QStringLiteral("N1"), &TFormcggl::spSkinButton7Click);
    spSkinButton7->hide();
    // After the period, focus moves to the contract number.
    focusAfterPeriod = Edit6;
    // 删除: the document with its lines, payments and files.
    setEntryWindow(Formxzcg, DeletePurchaseDocument);

    // The three text filters match with LIKE on bzsm, htbh and ddbh; the three choices compare for
    // equality on ddzt, czy and djlx.
    setConditionsAfterPeriod({LikeCondition(Edit5, QStringLiteral("bzsm")), LikeCondition(Edit6, QStringLiteral("htbh")),
                              LikeCondition(Edit1, QStringLiteral("ddbh")), EqualCondition(ComboBox1, QStringLiteral("ddzt")),
                              EqualCondition(ComboBox2, QStringLiteral("czy")), EqualCondition(ComboBox3, QStringLiteral("djlx"))});

    // Columns 1 and 2 here are khbh and khmc, the ones widened below and retitled by
    // ComboBox3Change.
    AddQueryColumns(dbgrid3, {{"cgdh", "采购单号"},
                              {"khbh", "供货商编号(仓库编号)"},
                              {"khmc", "供货商名称(仓库名称)"},
                              {"khdz", "地址"},
                              {"lxr", "联系人"},
                              {"lxdh", "电话"},
                              {"sl", "数量"},
                              {"je", "金额"},
                              {"yfkje", "已付款金额"},
                              {"wfkje", "未付款金额"},
                              {"se", "税额"},
                              {"drq", "日期"},
                              {"ddbh", "来源订单编号"},
                              {"htbh", "合同号"},
                              {"bzsm", "备注说明"},
                              {"ddzt", "单据状态"},
                              {"ywy", "业务员"},
                              {"czy", "操作员"},
                              {"djlx", "单据类型"}});
    // Line columns keyed by cgdh; the extra columns passed here end with sfzx (整箱).
    AddDocumentLineColumns(DBGrid2, {"cgdh", "采购单号"},
                           {{"slz", "税率(%)"},
                            {"se", "税额"},
                            {"czy", "操作员"},
                            {"bzsm", "生产厂家"},
                            {"scrq", "生产日期"},
                            {"yxrq", "有效日期"},
                            {"ph", "批号"},
                            {"pzwh", "批准文号"},
                            {"sfzx", "整箱"}});
    // Indices 1 and 2 are khbh and khmc; columnsChanged applies the new widths.
    dbgrid3->column(1).width = 140;
    dbgrid3->column(2).width = 150;
    dbgrid3->columnsChanged();
    // The last defined line column is shown as a check box.
    DBGrid2->column(DBGrid2->columnCountDefined() - 1).checkbox = true;
    DBGrid2->columnsChanged();

    addFilesPage(PurchaseFiles);

    // textActivated fires only on a user's choice, so the setCurrentText in fillKinds does not
    // retitle the columns.
    connect(ComboBox3, &QComboBox::textActivated, this, &TFormcggl::ComboBox3Change);

    // Tab leaves each list, which is read by whole rows, for the next control.
    for (DbGrid* g : {dbgrid3, DBGrid2, DBGrid1})
        g->setTabKeyNavigation(false);
}

TFormcggl::~TFormcggl()
{
    // Another instance may have replaced the global since; clearing it then would lose that
    // instance.
    if (Formcggl == this)
        Formcggl = nullptr;
}

void TFormcggl::ComboBox3Change()
{
    // Any text other than 申请单, 所有 included, gives supplier titles; after the first change these
    // replace the combined titles set in the constructor.
    const bool requests = ComboBox3->currentText() == QStringLiteral("申请单");
    dbgrid3->column(1).title = requests ? QStringLiteral("分店编号") : QStringLiteral("供应商编号");
    dbgrid3->column(2).title = requests ? QStringLiteral("分店名称") : QStringLiteral("供应商名称");
    dbgrid3->columnsChanged();
}

void TFormcggl::openNew()
{
    // ini resets the entry window before the kind is set; setting edjlx also relabels that window
    // through its textChanged connection.
    runEntryWindow<TFormxzcg>(Formxzcg, [](TFormxzcg& w) {
        w.ini->click();
        w.edjlx->setText(PurchaseDocKind);
    }, false);
}

void TFormcggl::spSkinButton7Click(const RightHeld& held)
{
    // With no rows there is no purchase to convert.
    if (!hasRows())
        return;
    // The key is read before any dialog, so the stock-in is built for the row that was current at
    // the click.
    const QString cgdh = currentKey();
    // Returns nullopt when the user declines; otherwise it returns the new stock-in header, with
    // its lines already put in place.
    const auto make = [&]() -> std::optional<DocumentHeader> {
        // Turning one purchase into two stock-ins would receive its goods twice.
        const QString earlier = StockInOfPurchase(cgdh);
        // An empty earlier means no stock-in exists yet and gives the plain question; otherwise
        // the question names the earlier stock-in number.
        const QString question = earlier.isEmpty()
            ? QStringLiteral("您确定把采购单号为:") + cgdh + QStringLiteral(" 的记录生成入库单吗？")
            : QStringLiteral("采购单号为:") + cgdh + QStringLiteral(" 的记录已经生成了入库单") + earlier
                  + QStringLiteral("，再生成一张入库单，货物会重复入库。您确定要再生成入库单吗？");
        if (Msg::box(question, QStringLiteral("询问"), Msg::Yes | Msg::No, Msg::Question) != Msg::Yes)
            return std::nullopt;
        const HandOver h = LinesOfPurchaseForStockIn(cgdh, NewStockInNo());
        // Replace, not append: the stock-in scratch lines hold only this purchase's lines.
        ReplaceScratchLines(StockInKind(), h.lines);
        return h.header;
    };
    // held is passed on unchanged; the last callback routes the stock-in's show step through
    // queryAfter on this list.
    OpenStockInEntry(held, this, make, [this](const std::function<void()>& show) { queryAfter(show, false); });
}
