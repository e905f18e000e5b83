/*
 * Sets up the payables list form. The shared settlement list form gets the stock-in kind with its
 * captions and prompts. This constructor then adds the filter fields for stock-in number, remark
 * and operator, and binds each to a column that narrows the list. It lays out the grid's columns
 * and keys the line columns by ddbh. Formyfkgl is cleared when the form it names is destroyed.
 */
#include "finance/yfkgl.h"
#include "documents/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

// The destructor clears this only while it names the form being destroyed, so a later form
// assigned here stays referenced.
TFormyfkgl* Formyfkgl = nullptr;

namespace {

// The payables kind covers stock-in documents and carries the texts the shared form shows for this
// side.
const SettlementListKind kPayables{
    "Formyfkgl", QStringLiteral("进货应付款管理"), SettledDocument::StockIn, false,
    "供货商编号或名称", "入库汇总列表", "入库单明细列表", "应付款管理", "入库单明细记录",
    "批量付款", "新增单个付款", "删除付款", "导出付款", "付款单打印", "付款单报表设计",
    "提示：先在入库汇总列表中选择一条要收款的记录，然后点下面的“新增单个付款”按钮！",
    "请先钩选要批量付款的记录！",
    "提示：先选择上面一条采购记录再点“新增付款”按钮！",
    "您确定要把钩选的记录批量付款吗(批量付款后，钩选记录不再欠款了)",
    "请先钩选要批量付款的记录！",
    "新增应付款管理", "供应商名称", "本次付款金额", "本张单据已付款", "付款摘要"};

} // namespace

TFormyfkgl::TFormyfkgl(QWidget* parent) : TSettlementListForm(kPayables, parent)
{
    Edit1 = addEdit("Edit1", "入库单号");
    Edit5 = addEdit("Edit5", "备注");
    ComboBox2 = addChoice("ComboBox2", "操作员", FillOperatorChoices);
    // Each filter pairs an input with the header column it narrows: the remark and stock-in number
    // by pattern, the operator by equality.
    setFilters({LikeCondition(Edit5, QStringLiteral("bzsm")), LikeCondition(Edit1, QStringLiteral("ddbh")),
                EqualCondition(ComboBox2, QStringLiteral("czy"))});
    AddQueryColumns(dbgrid3, {{"ddbh", "入库单号"},
                              {"khbh", "供货商编号"},
                              {"khmc", "供货商名称"},
                              {"khdz", "地址"},
                              {"lxr", "联系人"},
                              {"lxdh", "电话"},
                              {"sl", "数量"},
                              {"je", "金额"},
                              {"yfkje", "已付款金额"},
                              {"wfkje", "未付款金额"},
                              {"drq", "日期"},
                              {"skfs", "结算方式"},
                              {"ywy", "业务员"},
                              {"czy", "操作员"},
                              {"bzsm", "备注说明"}});
    lockColumns();
    addLineColumns("ddbh", "入库编号");
}

TFormyfkgl::~TFormyfkgl()
{
    // Destroying any other instance leaves the global alone.
    if (Formyfkgl == this)
        Formyfkgl = nullptr;
}
