/*
 * Sets up the receivables list form. The shared settlement list form gets the stock-out kind with
 * its captions and prompts. This constructor then adds filter fields for contract number,
 * stock-out number, salesperson, remark and operator, and binds each to the column it narrows. It
 * lays out the grid's columns and keys the line columns by xsdh. Formyskgl is cleared when the
 * form it names is destroyed.
 */
#include "finance/yskgl.h"
#include "documents/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

// The destructor clears this only while it names the form being destroyed, so a later form
// assigned here stays referenced.
TFormyskgl* Formyskgl = nullptr;

namespace {

// The receivables kind covers stock-out documents and carries the texts the shared form shows for
// this side.
const SettlementListKind kReceivables{
    "Formyskgl", QStringLiteral("应收款管理"), SettledDocument::StockOut, true,
    "客户编号或名称", "汇总列表", "应收款列表", "应收款管理", "出库明细记录",
    "批量收款", "新增单个收款", "删除收款", "导出收款", "收款单打印", "收款单报表设计",
    "提示：先在汇总列表中选择一条要收款的记录，然后点下面的“新增单个收款”按钮！",
    "请先钩选要批量收款的记录！",
    "提示：先选择上面一条订单记录再点“新增收款”按钮！",
    "您确定要把钩选的记录批量收款吗(批量收款后，钩选记录不再欠款了)",
    "请先钩选要批量收款的记录！",
    "新增应收款管理", "客户名称", "本次收款金额", "本张单据已收款", "收款摘要"};

} // namespace

TFormyskgl::TFormyskgl(QWidget* parent) : TSettlementListForm(kReceivables, parent)
{
    Edit6 = addEdit("Edit6", "合同号");
    Edit1 = addEdit("Edit1", "出库单号");
    ComboBox1 = addChoice("ComboBox1", "业务员", FillSalespersonChoices);
    Edit5 = addEdit("Edit5", "备注");
    ComboBox2 = addChoice("ComboBox2", "操作员", FillOperatorChoices);
    focusAfterPeriod = Edit6;
    // Remark, contract and stock-out number match by pattern on bzsm, htbh and xsdh. Salesperson
    // and operator match by equality on ywy and czy.
    setFilters({LikeCondition(Edit5, QStringLiteral("bzsm")), LikeCondition(Edit6, QStringLiteral("htbh")),
                LikeCondition(Edit1, QStringLiteral("xsdh")), EqualCondition(ComboBox1, QStringLiteral("ywy")),
                EqualCondition(ComboBox2, QStringLiteral("czy"))});
    AddQueryColumns(dbgrid3, {{"xsdh", "出库单号"},
                              {"khbh", "客户编号"},
                              {"khmc", "客户名称"},
                              {"lxdh", "电话"},
                              {"sl", "数量"},
                              {"je", "金额"},
                              {"yfkje", "已收款金额"},
                              {"wfkje", "未收款金额"},
                              {"drq", "日期"},
                              {"ywy", "业务员"},
                              {"czy", "操作员"},
                              {"htbh", "合同号"},
                              {"bzsm", "订单备注说明"}});
    lockColumns();
    addLineColumns("xsdh", "出库单号");
}

TFormyskgl::~TFormyskgl()
{
    // Destroying any other instance leaves the global alone.
    if (Formyskgl == this)
        Formyskgl = nullptr;
}
