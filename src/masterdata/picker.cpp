/*
 * Builds the picker dialog from a PickerLayout: a grid over the caller's data source, an optional
 * tick column first, the caller's columns made read-only unless they are checkboxes, and the 选择/取消
 * buttons with an optional 全选 box. Ticks are stored through the layout's storeTicks callback,
 * after which the changed row is reloaded or the whole query refreshed. Enter and a double click
 * both go through the choose button, so each way of choosing runs ChooseClick and ends the dialog
 * with 6.
 */
#include "masterdata/picker.h"
#include "windowkit/dialogkit.h"
#include "platform/ui/formkit.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <numeric>

TPickerDialog::TPickerDialog(const PickerLayout& shape, QWidget* owner) : QDialog(owner), shape_(shape)
{
    setObjectName(QLatin1String(shape.objectName));
    setWindowTitle(shape.caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    dbgrid3 = named(new DbGrid(this), shape.gridName);
    dbgrid3->setDataSource(shape.source);
    if (hasTicks()) {
        // The tick column is added before the layout's own columns, so it is always the first
        // column of the grid.
        GridColumn& tick = dbgrid3->addColumn(shape.tickField, QStringLiteral("选择 "), 46);
        tick.checkbox = true;
        tick.titleSort = false;
    }
    for (const GridColumn& c : shape.columns) {
        GridColumn& added = dbgrid3->addColumn(c.fieldName, c.title, c.width);
        // Every attribute of the layout's column replaces the one addColumn made; afterwards only
        // the read-only flag is forced, and only for non-checkbox columns.
        added = c;
        if (!c.checkbox)
            added.readOnly = true;  // only ticks can be changed
    }
    dbgrid3->columnsChanged();
    // The grid is writable only when a tick field is set.
    dbgrid3->setGridReadOnly(!hasTicks());
    dbgrid3->setCellChange([this](int row, const QString& field, const QVariant& on) { setTicks({row}, field, on.toBool()); });
    dbgrid3->setRowSelect(true);
    dbgrid3->setShowSerialNo(true);
    dbgrid3->setTitleSort(true);
    dbgrid3->setWheelAsKeys(true);
    connect(dbgrid3, &DbGrid::keyPress, this, &TPickerDialog::dbgrid3KeyPress);
    connect(dbgrid3, &DbGrid::cellDoubleClick, this, &TPickerDialog::dbgrid3DblClick);

    chooseButton = named(new QPushButton(QString::fromUtf8(shape.chooseCaption), this), shape.chooseName);
    cancelButton = named(new QPushButton(QStringLiteral("取消"), this), shape.cancelName);
    connect(chooseButton, &QPushButton::clicked, this, &TPickerDialog::ChooseClick);
    connect(cancelButton, &QPushButton::clicked, this, &TPickerDialog::CancelClick);
    if (hasTicks() && shape.selectAllName) {
        selectAll = named(new QCheckBox(QStringLiteral("全选"), this), shape.selectAllName);
        connect(selectAll, &QCheckBox::clicked, this, &TPickerDialog::SelectAllClick);
    }
}

Query* TPickerDialog::query() const { return shape_.source ? shape_.source->dataSet() : nullptr; }

void TPickerDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // shown_ makes NoDefaultButtons and FormShow run on the first show only, not each time the
    // dialog is shown again.
    if (!shown_) {
        shown_ = true;
        NoDefaultButtons(this);
        FormShow();
    }
}

void TPickerDialog::ChooseClick() { done(6); }

void TPickerDialog::CancelClick() { done(7); }

void TPickerDialog::setTicks(const std::vector<int>& rows, const QString& field, bool on)
{
    Query* q = query();
    if (!q || !q->active() || q->isEmpty() || rows.empty() || !shape_.storeTicks)
        return;
    shape_.storeTicks(*q, rows, field, on);
    // A single changed row is reloaded on its own; several rows, as from 全选, refresh the whole
    // query.
    if (rows.size() == 1)
        q->reloadRow(rows.front());
    else
        q->refresh();
}

void TPickerDialog::SelectAllClick()
{
    Query* q = query();
    if (!selectAll || !q || !q->active() || q->isEmpty())
        return;
    // Builds the row numbers 0 to recordCount-1 (3 loaded rows give {0, 1, 2}) and stores them all
    // with the box's state.
    std::vector<int> rows(size_t(q->recordCount()));
    std::iota(rows.begin(), rows.end(), 0);
    setTicks(rows, shape_.tickField, selectAll->isChecked());
    // The cursor is put back on the first row after the update.
    q->first();
}

void TPickerDialog::dbgrid3KeyPress(QKeyEvent* e, bool* handled)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        return;
    *handled = true;
    // Enter takes the rows ticked; with none, the row under the cursor.
    if (hasTicks() && !anyTicked() && query() && query()->row() >= 0)
        setTicks({query()->row()}, shape_.tickField, true);
    // Clicking the button instead of calling done lets a subclass's overriding ChooseClick run.
    chooseButton->click();
}

bool TPickerDialog::anyTicked() const
{
    Query* q = query();
    if (!q || !q->active())
        return false;
    const int tick = q->fieldIndex(shape_.tickField);
    if (tick < 0)
        return false;
    // Only the rows the query has loaded are scanned.
    for (int r = 0; r < q->recordCount(); ++r)
        if (q->value(r, tick).toBool())
            return true;
    return false;
}

void TPickerDialog::dbgrid3DblClick() { chooseButton->click(); }
