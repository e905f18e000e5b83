/*
 * Defines the stock-row picker over qdcsp, which reads dd_kcb alone. FormShow preselects the
 * operator's warehouse in the editable box. 查询 matches the text anywhere in the code, name or
 * model, narrows by that box and orders by code, name and model.
 */
#include "masterdata/dcsp.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "windowkit/choicelists.h"
#include "platform/ui/formkit.h"

#include <QComboBox>
#include <QLineEdit>

TFormdcsp* Formdcsp = nullptr;

namespace {
PickerLayout stockRowPicker()
{
    PickerLayout s;
    s.objectName = "Formdcsp";
    s.caption = QStringLiteral("商品信息");
    s.source = &dbhouse->qdcsp_s;
    s.gridName = "DBGrid1";
    s.chooseCaption = "确定";
    s.columns = {PickerColumn("spbh", "商品编号", 100), PickerColumn("spmc", "名称", 170),
                 PickerColumn("xhgg", "型号规格", 110), PickerColumn("ckmc", "仓库名称", 110),
                 PickerColumn("dw", "单位", 50),       PickerColumn("kcsl", "库存数量", 80)};
    return s;
}
} // namespace

TFormdcsp::TFormdcsp(QWidget* owner) : TStockLookup(stockRowPicker(), "请输入商品编号或名称", owner)
{
    ComboBox2 = addWarehouseBox("ComboBox2");
    ComboBox2->setEditable(true);
    finishLayout();
}

void TFormdcsp::FormShow()
{
    FillWarehouseChoices(ComboBox2);
    // The operator's branch, or nothing (an empty box) when it is not listed.
    const int at = ComboBox2->findText(Global->str_ckmc, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    ComboBox2->setCurrentIndex(at);
    if (at < 0)
        ComboBox2->setEditText(QString());
    TStockLookup::FormShow();
}

void TFormdcsp::BitBtn3Click()
{
    // All three columns share one pattern, so "12" also finds the code "A120", unlike the goods
    // pickers, which match the code as a prefix.
    const QString pattern = QLatin1Char('%') + Edit1->text() + QLatin1Char('%');
    Query& q = dbhouse->qdcsp;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from dd_kcb where (spbh like :spbh or spmc like :spmc or xhgg like :xhgg  ) "));
    for (const char* p : {"spbh", "spmc", "xhgg"})
        q.param(QLatin1String(p)) = pattern;
    // The warehouse condition goes in before the order clause so that the statement stays valid.
    filterWarehouse(q, ComboBox2);
    q.sql().add(QStringLiteral("  order by spbh,spmc,xhgg "));
    q.open();
}
