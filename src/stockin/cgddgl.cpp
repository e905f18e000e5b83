/*
 * Sets up the supplier reconciliation statement: a layout naming the stock-in kind, the print
 * template and the column titles goes to the statement base. The constructor then adds the
 * supplier, period, number, operator, warehouse and salesperson filters.
 */
#include "stockin/cgddgl.h"
#include "core/dbhouse.h"
#include "documentcore/documentkind.h"
#include "platform/ui/formkit.h"

#include <QComboBox>
#include <QLineEdit>

TFormcgddgl* Formcgddgl = nullptr;

namespace {

StatementLayout supplierStatement()
{
    StatementLayout s;
    s.objectName = "Formcgddgl";
    s.caption = QStringLiteral("入库对帐管理");
    s.kind = &StockInKind();
    s.initials = FilterMatch::StartsWith;
    s.templateName = QStringLiteral("sdgdzr");
    s.partyTitle = "供货商";
    s.numberTitle = "入库单号";
    return s;
}

} // namespace

TFormcgddgl::TFormcgddgl(QWidget* parent) : TStatementForm(supplierStatement(), parent)
{
    addCounterparty("供货商号或名称", {CounterpartyLookup::Suppliers});
    addPeriod();
    Edit1 = addEdit("Edit1", "入库单号");
    ComboBox2 = addChoice("ComboBox2", "操作员", FillOperatorChoices);
    cbck = addChoice("cbck", "仓库名", FillWarehouseChoices);
    cbck->setMaxVisibleItems(12);
    ComboBox1 = addChoice("ComboBox1", "业务员", FillSalespersonChoices);
    ComboBox1->setMaxVisibleItems(22);
    addStatementButtons();

    // Each filter maps to a column: the salesperson, operator and warehouse must match exactly,
    // and the number uses a like match; all are appended after the period condition.
    setConditionsAfterPeriod({EqualCondition(ComboBox1, QStringLiteral("ywy")), LikeCondition(Edit1, QStringLiteral("ddbh")),
                              EqualCondition(ComboBox2, QStringLiteral("czy")), EqualCondition(cbck, QStringLiteral("ckmc"))});
}

// The global is cleared only when it still points at this window.
TFormcgddgl::~TFormcgddgl()
{
    if (Formcgddgl == this)
        Formcgddgl = nullptr;
}
