/*
 * Builds the stock-out document list on TFilesListForm. A filter band covers customer, period,
 * warehouse, number, note, state, salesperson and operator. Below it are the document grid
 * dbgrid3, the line grid DBGrid2 and a page of attached files. Formxzck is set as the entry window
 * and DeleteStockOutDocument as the delete step, and deleteRefusal supplies the refusal text for
 * the current key. The four file buttons pass straight to files_.
 */
#include "stockout/ckgl.h"
#include "core/dbhouse.h"
#include "masterdata/masterdata.h"
#include "platform/apppaths.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formkit.h"
#include "documents/documenttables.h"
#include "documentcore/entrycore.h"
#include "documentcore/stockoutdelete.h"
#include "documents/querycolumns.h"
#include "stockout/xzck.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

TFormckgl* Formckgl = nullptr;

namespace {

ListLayout stockOutList()
{
    DocumentColumns columns;
    // Initials are matched anywhere in the text, not only from the start.
    columns.initials = FilterMatch::Contains;
    ListLayout s = DocumentList("Formckgl", QStringLiteral("出库单管理"),
                              DocumentTables(StockOutKind()), columns);
    s.listGroupCaption = QStringLiteral("出库单汇总列表");
    s.panelWidth = 120;
    s.linesGroupCaption = QStringLiteral("出库单明细列表");
    s.linesTabCaption = QStringLiteral("出库单明细");
    s.wheelAsKeys = true;
    return s;
}

} // namespace

TFormckgl::TFormckgl(QWidget* parent) : TFilesListForm(stockOutList(), parent)
{
    addCounterparty("客户编号或名称", {CounterpartyLookup::Customers});
    addPeriod();
    cbck = addChoice("cbck", "仓库名", FillWarehouseChoices);
    Edit1 = addEdit("Edit1", "出库单号");
    Edit5 = addEdit("Edit5", "备注");
    newBandRow();  // so that every box shows in the window
    ComboBox1 = addChoice("ComboBox1", "单据状态", FillStateChoices);
    ComboBox3 = addChoice("ComboBox3", "业务员", FillSalespersonChoices);
    ComboBox2 = addChoice("ComboBox2", "操作员", FillOperatorChoices);
    addStandardButtons();
    addHint("Label9", "提示：请先点击“新增”按钮");
    // 删除: stock, points, money, files, lines and header.
    setEntryWindow(Formxzck, DeleteStockOutDocument);

    // Edits give LIKE conditions and combo boxes equality; the number box filters xsdh and the
    // state box filters ddzt.
    setConditionsAfterPeriod({LikeCondition(Edit5, QStringLiteral("bzsm")), LikeCondition(Edit1, QStringLiteral("xsdh")),
                              EqualCondition(ComboBox1, QStringLiteral("ddzt")), EqualCondition(ComboBox2, QStringLiteral("czy")),
                              EqualCondition(ComboBox3, QStringLiteral("ywy")), EqualCondition(cbck, QStringLiteral("ckmc"))});

    AddQueryColumns(dbgrid3, {{"xsdh", "出库单号"},
                             {"khbh", "客户编号"},
                             {"khmc", "客户名称"},
                             {"khdz", "地址"},
                             {"lxr", "联系人"},
                             {"lxdh", "电话"},
                             {"sl", "数量"},
                             {"je", "金额"},
                             {"drq", "日期"},
                             {"htbh", "合同号"},
                             {"bzsm", "备注说明"},
                             {"ddzt", "单据状态"},
                             {"ckmc", "分店名称"},
                             {"ywy", "业务员"},
                             {"czy", "操作员"}});
    // The line grid is keyed on xsdh, titled 出库单号, with the operator and note columns added after
    // the standard line columns.
    AddDocumentLineColumns(DBGrid2, {"xsdh", "出库单号"}, {{"czy", "操作员"}, {"bzsm", "备注"}});

    // Column 0 is xsdh in both grids, as the column lists above place it first.
    for (DbGrid* grid : {dbgrid3, DBGrid2})
        grid->column(0).width = 130;  // a whole document number
    // Each grid is told of the width change only after the loop has set both widths.
    dbgrid3->columnsChanged();
    DBGrid2->columnsChanged();

    // 相关文件: the attached files of the current document.
    addFilesPage(StockOutFiles);
}

TFormckgl::~TFormckgl()
{
    // The global is cleared only if it still points to this window.
    if (Formckgl == this)
        Formckgl = nullptr;
}

// ---- the document

QString TFormckgl::deleteRefusal() { return StockOutDeleteRefusal(currentKey()); }

// ---- attached files

void TFormckgl::spSkinButton10Click() { files_->addFile(); }

void TFormckgl::spSkinButton11Click() { files_->deleteFile(); }

void TFormckgl::spSkinButton12Click() { files_->downloadFile(); }

void TFormckgl::spSkinButton13Click() { files_->openFolder(); }
