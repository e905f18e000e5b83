/*
 * Builds the shared frame of the stock and batch pickers: a 查询条件 band above the base picker's
 * grid, with the search edit first, then the fields each picker adds through addToBand or
 * addWarehouseBox, then the buttons that finishLayout places. filterWarehouse appends a warehouse
 * condition to a statement the picker is building, before that picker runs its search.
 */
#include "masterdata/stocklookup.h"
#include "windowkit/choicelists.h"
#include "platform/db/query.h"
#include "platform/ui/formkit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GridColumn PickerColumn(const char* field, const char* title, int width, const char* format)
{
    GridColumn c;
    c.fieldName = QLatin1String(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    // A null format leaves the column's display format at its default.
    if (format)
        c.displayFormat = QLatin1String(format);
    return c;
}

TStockLookup::TStockLookup(const PickerLayout& shape, const char* searchLabel, QWidget* owner)
    : TPickerDialog(shape, owner)
{
    dbgrid3->setWheelAsKeys(false);  // these pickers leave the wheel to the grid
    auto* group = named(new QGroupBox(QStringLiteral("查询条件"), this), "GroupBox1");
    band_ = new QHBoxLayout(group);
    Edit1 = named(new QLineEdit(group), "Edit1");
    Edit1->setMinimumWidth(160);
    addToBand(Edit1, searchLabel);
    searchButton = named(new QPushButton(QStringLiteral("查询"), group), "BitBtn3");
    connect(searchButton, &QPushButton::clicked, this, &TStockLookup::BitBtn3Click);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->addWidget(group);
    v->addWidget(dbgrid3, 1);
    resize(820, 520);
}

void TStockLookup::addToBand(QWidget* field, const char* label)
{
    // With no label only the field is added; either way the field is reparented to the group box.
    if (label)
        band_->addWidget(new QLabel(QString::fromUtf8(label), band_->parentWidget()));
    field->setParent(band_->parentWidget());
    band_->addWidget(field);
}

QComboBox* TStockLookup::addWarehouseBox(const char* name)
{
    auto* box = named(new QComboBox(this), name);
    box->setMinimumWidth(120);
    addToBand(box, "仓库名称");
    return box;
}

void TStockLookup::filterWarehouse(Query& q, const QComboBox* box)
{
    // The 所有 choice adds no condition, so every warehouse stays in the result.
    if (box->currentText() != AllChoice) {
        // The condition is appended with "and", so the statement must already end inside a where
        // clause.
        q.sql().add(QStringLiteral(" and ckmc= :ckmc "));
        q.param(QStringLiteral("ckmc")) = box->currentText();
    }
}

void TStockLookup::finishLayout(std::initializer_list<QPushButton*> extra)
{
    // The base's choose and cancel buttons move into the band here, after every field, so each
    // picker calls this as its last step.
    for (QPushButton* b : {chooseButton, cancelButton, searchButton})
        addToBand(b);
    for (QPushButton* b : extra)
        addToBand(b);
    band_->addStretch(1);
}

void TStockLookup::FormShow() { dbgrid3->setFocus(); }
