#include "stockin/dcrkxx.h"

TFormdcrkxx* Formdcrkxx = nullptr;

namespace {

GridColumn column(const char* field, const char* title, int width = 90)
{
    GridColumn c;
    c.fieldName = QLatin1String(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    return c;
}

SourcePickerSpec stockInSource()
{
    SourcePickerSpec s;
    s.objectName = "Formdcrkxx";
    s.caption = QStringLiteral("入库信息查询");
    s.suppliers = true;
    s.counterpartyLabel = "供货商编号或名称";
    s.numberLabel = "入库单号";
    s.headerTable = QStringLiteral("dd_rkhzb");
    s.linesTable = QStringLiteral("dd_rkmxb");
    s.key = QStringLiteral("ddbh");
    s.numberCondition = QStringLiteral(" and ddbh= :ddbh ");
    s.numberMatch = FilterMatch::Text;
    s.headerGroupCaption = QStringLiteral("汇总列表");
    s.linesGroupCaption = QStringLiteral("明细列表");
    s.amountPanel = QStringLiteral("总金额");
    s.headerColumns = {column("ddbh", "入库单号", 130), column("khbh", "供货商编号"), column("khmc", "供货商名称", 150),
                       column("lxr", "联系人"),         column("lxdh", "电话"),       column("sl", "数量", 70),
                       column("je", "金额", 80),        column("drq", "日期"),        column("czy", "操作员"),
                       column("htbh", "合同号"),        column("bzsm", "订单备注说明", 150)};
    s.lineColumns = {column("spbh", "商品编号"), column("spmc", "商品名称", 150), column("xhgg", "型号规格"),
                     column("dw", "单位", 50),   column("sl", "数量", 70),         column("dj", "单价", 70),
                     column("je", "金额", 80),   column("czy", "操作员"),          column("bzsm", "备注", 150)};
    return s;
}

} // namespace

TFormdcrkxx::TFormdcrkxx(QWidget* owner) : TSourcePicker(stockInSource(), owner) {}
