/*
 * Sets up the sales order picker and runs it for an entry window. salesOrders builds a layout with
 * no counterparty lookup, the contract number matched anywhere, and quantity and shown-amount sums
 * over ddsl and ddje. PickSalesOrder builds a picker on the stack, runs its query once, shows it
 * held, and passes the loaded order number to the caller only on result 6 with a number present.
 * The picker's ticks are cleared on every way out.
 */
#include "stockout/dcddxx.h"
#include "core/figures.h"
#include "stockout/stockout.h"
#include "windowkit/heldmodal.h"
#include "masterdata/masterdata.h"
#include "documentcore/entrycore.h"

TFormdcddxx* Formdcddxx = nullptr;

namespace {

SourcePickerLayout salesOrders()
{
    SourcePickerLayout s;
    s.objectName = "Formdcddxx";
    s.caption = QStringLiteral("查询订单信息");
    s.party = SourceParty::Customers;
    s.counterpartyLookup = false;
    s.counterpartyLabel = "客户编号或名称";
    s.numberLabel = "合同号";
    s.kind = &SalesOrderKind();
    s.numberCondition = QStringLiteral(" and htbh like :ddbh ");  // the contract text, bound under the key's name
    s.numberMatch = FilterMatch::Contains;
    // The sums come back as expr1001 for quantity and expr1002 for amount.
    s.sums = QStringLiteral("sum(ddsl) as expr1001,%1 as expr1002").arg(ShownAmountSum(QStringLiteral("ddje")));
    s.headerGroupCaption = QStringLiteral("订单汇总列表");
    s.linesGroupCaption = QStringLiteral("订单明细列表");
    s.amountPanel = QStringLiteral("总订单金额");
    s.headerColumns = {PickerColumn("ddbh", "订单编号", 130),   PickerColumn("khbh", "客户编号", 80),
                       PickerColumn("khmc", "客户名称", 150),   PickerColumn("lxr", "联系人", 70),
                       PickerColumn("lxdh", "电话", 90),        PickerColumn("ddsl", "订单数量", 70),
                       PickerColumn("ddje", "订单金额", 80),    PickerColumn("yfkje", "已付款金额", 80),
                       PickerColumn("wfkje", "未付款金额", 80), PickerColumn("drq", "日期", 90),
                       PickerColumn("ywy", "业务员", 70),       PickerColumn("czy", "操作员", 70),
                       PickerColumn("htbh", "合同号", 90),      PickerColumn("bzsm", "订单备注说明", 150)};
    s.lineColumns = {PickerColumn("ddbh", "订单编号", 130), PickerColumn("spbh", "商品编号", 90),
                     PickerColumn("spmc", "商品名称", 150), PickerColumn("xhgg", "型号规格", 90),
                     PickerColumn("dw", "单位", 50),        PickerColumn("ddsl", "订单数量", 70),
                     PickerColumn("dj", "单价", 70),        PickerColumn("ddje", "金额", 80),
                     PickerColumn("yjrq", "预交日期", 90),  PickerColumn("yjsl", "已交数量", 70),
                     PickerColumn("czy", "操作员", 70),     PickerColumn("bzsm", "备注", 150)};
    s.singleTicks = true;
    s.endDateFocusesNumber = true;
    return s;
}

} // namespace

TFormdcddxx::TFormdcddxx(QWidget* owner) : TSourcePicker(salesOrders(), owner) {}

bool PickSalesOrder(QWidget* owner, const std::function<void(const QString& ddbh)>& take)
{
    TFormdcddxx picker(owner);
    // The guard clears the ticks when the function leaves: after take, on an early return, or
    // during an exception. An exception from clearTicks is swallowed so it cannot leave a
    // destructor during unwinding.
    struct ClearTicks {
        TFormdcddxx& p;
        ~ClearTicks()
        {
            try {
                p.clearTicks();
            } catch (const std::exception&) {
            }
        }
    } clear{picker};
    // The list is filled before the window shows.
    picker.BitBtn1->click();
    const int result = ExecHeld(Formdcddxx, picker);
    const QString ddbh = picker.loadedNumber();
    // Result 6 is 选择. Any other result, or 6 with an empty loadedNumber, returns false without
    // calling take.
    if (result != 6 || ddbh.isEmpty())
        return false;
    // take runs while the picker still holds its ticked lines. The guard clears them only after
    // take returns.
    take(ddbh);
    return true;
}
