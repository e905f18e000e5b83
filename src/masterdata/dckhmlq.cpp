/*
 * Defines the customer picker: a category picker over qkhcx_s with the customer columns. Its
 * search runs over dd_khmcb, and 新增/修改 open TFormxzddkh bound to qkhcx.
 */
#include "masterdata/dckhmlq.h"
#include "core/dbhouse.h"
#include "masterdata/counterpartycolumns.h"
#include "masterdata/xzddkh.h"

TFormdckhmlq* Formdckhmlq = nullptr;

namespace {
CategoryPickerLayout customerPicker()
{
    CategoryPickerLayout s;
    s.picker.objectName = "Formdckhmlq";
    s.picker.caption = QStringLiteral("客户资料查询");
    s.picker.source = &dbhouse->qkhcx_s;
    s.picker.columns = CounterpartyPickerColumns(CustomerMaster, "客户编号", "khdz");
    s.kind = &CustomerMaster;
    s.searchLabel = QStringLiteral("输入客户编号名称或助记符");
    // khbh is matched as a prefix of the text. khmc, pyzjh and lxdh match it anywhere, with rows
    // ordered by name.
    s.search = {QStringLiteral("select * from dd_khmcb where khbh like :khbh or khmc like :khmc or pyzjh like :pyzjh "
                               "or lxdh like :lxdh order by khmc "),
                {QStringLiteral("khbh")},
                {QStringLiteral("khmc"), QStringLiteral("pyzjh"), QStringLiteral("lxdh")}};
    s.noCategoryForNew = QStringLiteral("请先选择一个类别(到本窗体左边的树形列表中选择 )");
    return s;
}
} // namespace

TFormdckhmlq::TFormdckhmlq(QWidget* owner) : TCategoryPicker(customerPicker(), owner) {}

TMasterEditor* TFormdckhmlq::createEditor() { return new TFormxzddkh(this, &dbhouse->qkhcx); }
