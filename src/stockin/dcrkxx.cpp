/*
 * Configures the picker that finds the stock-in document a return is made against. It passes a
 * layout with the supplier party, the number filter, the captions and the header and line columns
 * to the source-picker base, and adds nothing of its own.
 */
#include "stockin/dcrkxx.h"
#include "masterdata/masterdata.h"

TFormdcrkxx* Formdcrkxx = nullptr;

namespace {

SourcePickerLayout stockInSource()
{
    SourcePickerLayout s;
    s.objectName = "Formdcrkxx";
    s.caption = QStringLiteral("入库信息查询");
    s.party = SourceParty::Suppliers;
    s.counterpartyLabel = "供货商编号或名称";
    s.numberLabel = "入库单号";
    s.kind = &StockInKind();
    // The number filter is an exact equality on ddbh, bound through the :ddbh parameter.
    s.numberCondition = QStringLiteral(" and ddbh= :ddbh ");
    s.numberMatch = FilterMatch::Text;
    s.headerGroupCaption = QStringLiteral("汇总列表");
    s.linesGroupCaption = QStringLiteral("明细列表");
    s.amountPanel = QStringLiteral("总金额");
    // Header grid columns: each entry gives the field, its title and its width, in display order.
    s.headerColumns = {PickerColumn("ddbh", "入库单号", 130), PickerColumn("khbh", "供货商编号", 90),
                       PickerColumn("khmc", "供货商名称", 150), PickerColumn("lxr", "联系人", 90),
                       PickerColumn("lxdh", "电话", 90),        PickerColumn("sl", "数量", 70),
                       PickerColumn("je", "金额", 80),          PickerColumn("drq", "日期", 90),
                       PickerColumn("czy", "操作员", 90),       PickerColumn("htbh", "合同号", 90),
                       PickerColumn("bzsm", "订单备注说明", 150)};
    // The columns of the chosen document's lines, in the same field, title and width form.
    s.lineColumns = {PickerColumn("spbh", "商品编号", 90), PickerColumn("spmc", "商品名称", 150),
                     PickerColumn("xhgg", "型号规格", 90), PickerColumn("dw", "单位", 50),
                     PickerColumn("sl", "数量", 70),       PickerColumn("dj", "单价", 70),
                     PickerColumn("je", "金额", 80),       PickerColumn("czy", "操作员", 90),
                     PickerColumn("bzsm", "备注", 150)};
    return s;
}

} // namespace

TFormdcrkxx::TFormdcrkxx(QWidget* owner) : TSourcePicker(stockInSource(), owner) {}
