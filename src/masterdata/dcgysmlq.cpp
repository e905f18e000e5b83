/*
 * Sets up the supplier picker as a category picker over the supplier table. It supplies the
 * picker's caption, columns, search statement and the message shown when no category is chosen for
 * a new row. Its editor is the supplier editor, bound to the picker's own query.
 */
#include "masterdata/dcgysmlq.h"
#include "core/dbhouse.h"
#include "masterdata/counterpartycolumns.h"
#include "masterdata/xzddgys.h"

TFormdcgysmlq* Formdcgysmlq = nullptr;

namespace {
CategoryPickerLayout supplierPicker()
{
    CategoryPickerLayout s;
    s.picker.objectName = "Formdcgysmlq";
    s.picker.caption = QStringLiteral("供货商信息");
    s.picker.source = &dbhouse->qkhcx_s;
    // The grid's columns come from the shared counterparty layout for the supplier kind, with a
    // supplier-number caption and gysdz as the address column.
    s.picker.columns = CounterpartyPickerColumns(SupplierMaster, "供货商编号", "gysdz");
    s.kind = &SupplierMaster;
    s.searchLabel = QStringLiteral("输入供货商编号或名称或助记符");
    // The typed text goes to the three listed parameters, which match the code, the name or the
    // pinyin mnemonic; results are sorted by name.
    s.search = {QStringLiteral("select * from dd_gysmcb where gysbh like :gysbh or gysmc like :gysmc or pyzjh like :pyzjh "
                               "order by gysmc "),
                {QStringLiteral("gysbh"), QStringLiteral("gysmc"), QStringLiteral("pyzjh")},
                {}};
    // Shown when a new supplier is asked for before any category is chosen.
    s.noCategoryForNew = QStringLiteral("请先选择一个类别");
    return s;
}
} // namespace

// The whole layout is built before the base class is constructed, and the base class does all the
// setup.
TFormdcgysmlq::TFormdcgysmlq(QWidget* owner) : TCategoryPicker(supplierPicker(), owner) {}

// The editor reopens the picker's own query, so a supplier added or changed
// here shows at once.
TMasterEditor* TFormdcgysmlq::createEditor() { return new TFormxzddgys(this, &dbhouse->qkhcx); }
