/*
 * Lays out the stock list's quantity dialogs as a grid: goods code, then the read-only name, model
 * and unit, then the quantity, above the save and return row. Subclasses supply the save through
 * BitBtn1Click. They may fill the warehouse row and the cell beside the code later, so the grid is
 * kept as a member. The hidden ini clears the edits, and showSaved and refuseEmpty serve the
 * subclass's save.
 */
#include "stockcontrol/stockquantitydialog.h"
#include "windowkit/dialogkit.h"
#include "windowkit/numkeyfilter.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/ui/taborder.h"
#include "stockcontrol/stockform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The warehouse row stays empty until setWarehouseField fills it, so the quantity stays in the
// last row either way.
enum Row { CodeRow, NameRow, ModelRow, UnitRow, WarehouseRow, QuantityRow };
}

TStockQuantityDialog::TStockQuantityDialog(const char* objectName, const char* caption, const char* quantityLabel,
                                           QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(QString::fromUtf8(caption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Edit1 = FormEdit(this, "Edit1", false);
    Edit2 = FormEdit(this, "Edit2", true);
    Edit3 = FormEdit(this, "Edit3", true);
    Edit4 = FormEdit(this, "Edit4", true);
    Edit6 = FormEdit(this, "Edit6", false);
    // Only the quantity edit gets the number key filter; the code edit takes any text.
    InstallNumKeyFilter(Edit6);

    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(10);
    auto row = [this](int r, const char* label, QWidget* field) {
        grid_->addWidget(new QLabel(QString::fromUtf8(label), this), r, 0);
        grid_->addWidget(field, r, 1);
    };
    row(CodeRow, "商品编号", Edit1);
    row(NameRow, "商品名称", Edit2);
    row(ModelRow, "规格", Edit3);
    row(UnitRow, "单位", Edit4);
    row(QuantityRow, quantityLabel, Edit6);

    QHBoxLayout* buttons = SaveReturnRow(this, BitBtn1, BitBtn2, ini);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 16, 20, 16);
    v->addLayout(grid_);
    v->addSpacing(10);
    v->addLayout(buttons);
    v->setSizeConstraint(QLayout::SetFixedSize);
    NoDefaultButtons(this);

    // The virtual save runs only when the button is clicked, after the subclass's constructor has
    // finished.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ini, &QPushButton::clicked, this, [this] { iniClick(); });
    TabInReadingOrder(this);
}

void TStockQuantityDialog::setWarehouseField(QWidget* field)
{
    grid_->addWidget(new QLabel(QStringLiteral("仓库名称"), this), WarehouseRow, 0);
    grid_->addWidget(field, WarehouseRow, 1);
}

void TStockQuantityDialog::addBesideCode(QWidget* w) { grid_->addWidget(w, CodeRow, 2); }

void TStockQuantityDialog::iniClick()
{
    // Only these five edits are cleared; a field placed by setWarehouseField keeps its value
    // unless a subclass overrides iniClick.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit6})
        e->clear();
}

void TStockQuantityDialog::showGoods(const GoodsItem& goods)
{
    Edit1->setText(goods.spbh);
    Edit2->setText(goods.spmc);
    Edit3->setText(goods.xhgg);
    Edit4->setText(goods.dw);
}

void TStockQuantityDialog::showSaved()
{
    // The change is stored; a list that fails to show it says so when it
    // runs its query after the dialog.
    try {
        // An empty afterSave does nothing.
        if (afterSave)
            afterSave();
    } catch (const std::exception&) {
    }
}

bool TStockQuantityDialog::refuseEmpty(QLineEdit* field, const char* message)
{
    // Returns true when the caller must stop. Text of only spaces counts as filled, since only
    // empty text is refused.
    if (!field->text().isEmpty())
        return false;
    Msg::show(QString::fromUtf8(message));
    FocusField(field);
    return true;
}
