/*
 * Configures the shared source picker as the request picker. It lists documents whose djlx column
 * equals PurchaseDocKind, with branches as the counterparty list, the contract number as the
 * number filter, and header and line columns fixed here. Showing it does not run a query, so the
 * opener must click 查询 itself before the first list appears.
 */
#include "stockcontrol/dccgxx.h"
#include "core/sharedglobals.h"
#include "documents/entrywindow.h"

TFormdccgxx* Formdccgxx = nullptr;

namespace {

SourcePickerLayout requestPicker()
{
    SourcePickerLayout s;
    s.objectName = "Formdccgxx";
    s.caption = QStringLiteral("采购记录查询");
    s.party = SourceParty::Branches;
    s.counterpartyLabel = "客户编号或名称";
    s.numberLabel = "合同号";
    s.kind = &PurchaseKind();
    s.numberCondition = QStringLiteral(" and htbh like :cgdh ");  // the contract number, found anywhere
    s.numberMatch = FilterMatch::Contains;
    s.headerGroupCaption = QStringLiteral("订单汇总列表");
    s.linesGroupCaption = QStringLiteral("订单明细列表");
    s.amountPanel = QStringLiteral("总金额");
    s.headerColumns = {EntryColumn("ddzt", "状态", 60, true),      EntryColumn("cgdh", "采购单号", 130, true),
                       EntryColumn("khbh", "客户编号", 80, true),  EntryColumn("khmc", "客户名称", 140, true),
                       EntryColumn("lxr", "联系人", 70, true),     EntryColumn("lxdh", "电话", 100, true),
                       EntryColumn("sl", "数量", 60, true),        EntryColumn("je", "金额", 80, true),
                       EntryColumn("drq", "日期", 85, true),       EntryColumn("ywy", "业务员", 70, true),
                       EntryColumn("czy", "操作员", 90, true),     EntryColumn("htbh", "合同号", 90, true),
                       EntryColumn("bzsm", "订单备注说明", 150, true)};
    // In the line grid the bzsm column is titled 生产厂家, while in the header grid the same field
    // name is titled 订单备注说明.
    s.lineColumns = {EntryColumn("cgdh", "采购单号", 130, true), EntryColumn("spbh", "商品编号", 90, true),
                     EntryColumn("spmc", "商品名称", 150, true), EntryColumn("xhgg", "型号规格", 100, true),
                     EntryColumn("dw", "单位", 50, true),        EntryColumn("sl", "数量", 60, true),
                     EntryColumn("dj", "单价", 70, true),        EntryColumn("je", "金额", 80, true),
                     EntryColumn("czy", "操作员", 90, true),     EntryColumn("bzsm", "生产厂家", 120, true)};
    // Leaving the end date moves focus to the contract number field.
    s.endDateFocusesNumber = true;
    s.queryOnShow = false;
    // The kind filter compares djlx against the value behind PurchaseDocKind, which is given by
    // address rather than copied into the layout.
    s.kindColumn = QStringLiteral("djlx");
    s.kindValue = &PurchaseDocKind;
    return s;
}

} // namespace

TFormdccgxx::TFormdccgxx(QWidget* owner) : TSourcePicker(requestPicker(), owner) {}
