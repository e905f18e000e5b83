/*
 * Sets up the picker for the stock-out document a return gives back. stockOutSource fills a
 * SourcePickerLayout with a customer lookup, the stock-out number field and its condition, group
 * captions and the header and line column sets. TFormdcckxx passes that layout to TSourcePicker
 * unchanged, so all querying and ticking behaviour comes from the base.
 */
#include "stockout/dcckxx.h"
#include "masterdata/masterdata.h"

TFormdcckxx* Formdcckxx = nullptr;

namespace {

SourcePickerLayout stockOutSource()
{
    SourcePickerLayout s;
    s.objectName = "Formdcckxx";
    s.caption = QStringLiteral("出库信息查询");
    s.party = SourceParty::Customers;
    s.counterpartyLabel = "客户编号或名称";
    s.numberLabel = "出库单号";
    // The layout keeps the address of the object StockOutKind returns, not a copy.
    s.kind = &StockOutKind();
    // The typed number is bound to :xsdh and, per numberMatch, matched anywhere within the stored
    // stock-out number.
    s.numberCondition = QStringLiteral(" and xsdh like :xsdh ");
    s.numberMatch = FilterMatch::Contains;
    s.headerGroupCaption = QStringLiteral("订单汇总列表");
    s.linesGroupCaption = QStringLiteral("订单明细列表");
    s.amountPanel = QStringLiteral("总订单金额");
    s.headerColumns = {PickerColumn("xsdh", "出库单号", 130), PickerColumn("khbh", "客户编号", 80),
                       PickerColumn("khmc", "客户名称", 150), PickerColumn("lxr", "联系人", 70),
                       PickerColumn("lxdh", "电话", 90),      PickerColumn("sl", "数量", 70),
                       PickerColumn("je", "金额", 80),        PickerColumn("drq", "日期", 90),
                       PickerColumn("ywy", "业务员", 70),     PickerColumn("czy", "操作员", 70),
                       PickerColumn("htbh", "合同号", 90),    PickerColumn("bzsm", "订单备注说明", 150),
                       PickerColumn("xslx", "销售类型", 70)};
    // Each line repeats its stock-out number beside the goods columns.
    s.lineColumns = {PickerColumn("xsdh", "出库单号", 130), PickerColumn("spbh", "商品编号", 90),
                     PickerColumn("spmc", "商品名称", 150), PickerColumn("xhgg", "型号规格", 90),
                     PickerColumn("dw", "单位", 50),        PickerColumn("sl", "数量", 70),
                     PickerColumn("dj", "单价", 70),        PickerColumn("je", "金额", 80),
                     PickerColumn("czy", "操作员", 70),     PickerColumn("bzsm", "备注", 150)};
    s.singleTicks = true;
    s.endDateFocusesNumber = true;
    return s;
}

} // namespace

TFormdcckxx::TFormdcckxx(QWidget* owner) : TSourcePicker(stockOutSource(), owner) {}
