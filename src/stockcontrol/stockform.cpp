/*
 * Builds the parts the stock-control dialogs share: named form edits, the save and return button
 * row, a query band whose labelled fields wrap onto new rows, and goods lookup either by a typed
 * code or through the goods picker. The picker reads the shared query dbhouse->qspcx and fills a
 * GoodsItem from its spbh, spmc, xhgg and dw columns.
 */
#include "stockcontrol/stockform.h"
#include "core/dbhouse.h"
#include "documentcore/entrycore.h"
#include "masterdata/masterdata.h"
#include "platform/ui/flowlayout.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QLineEdit* FormEdit(QWidget* dialog, const char* name, bool readOnly)
{
    auto* e = named(new QLineEdit(dialog), name);
    e->setReadOnly(readOnly);
    e->setMinimumWidth(220);
    return e;
}

QHBoxLayout* SaveReturnRow(QDialog* dialog, QPushButton*& save, QPushButton*& back, QPushButton*& ini)
{
    // ini belongs to the dialog but stays out of the returned row, so it never shows; callers
    // reach it only through the reference.
    save = named(new QPushButton(QStringLiteral("保存"), dialog), "BitBtn1");
    back = named(new QPushButton(QStringLiteral("返回"), dialog), "BitBtn2");
    ini = named(new QPushButton(QStringLiteral("ini"), dialog), "ini");
    ini->hide();
    QObject::connect(back, &QPushButton::clicked, dialog, &QDialog::close);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(save);
    row->addSpacing(30);
    row->addWidget(back);
    row->addStretch();
    return row;
}

SearchBand::SearchBand(QWidget* owner)
    : group_(named(new QGroupBox(QStringLiteral("查询条件"), owner), "GroupBox1")), row_(new FlowLayout(group_))
{
}

void SearchBand::add(QWidget* field, const char* label)
{
    field->setParent(group_);
    // With no label, the field goes straight into the wrapping row on its own.
    if (!label) {
        row_->addWidget(field);
        return;
    }
    // A label stays with its field when the band wraps.
    auto* pair = new QHBoxLayout;
    pair->addWidget(FieldLabelFor(field, QString::fromUtf8(label), group_));
    pair->addWidget(field);
    row_->addLayout(pair);
}

QLineEdit* SearchBand::edit(const char* name, const char* label, int width)
{
    auto* e = named(new QLineEdit(group_), name);
    e->setFixedWidth(width);
    add(e, label);
    return e;
}

QPushButton* SearchBand::button(const char* name, const char* caption)
{
    // Buttons take no label and go straight into the wrapping row.
    auto* b = named(new QPushButton(QString::fromUtf8(caption), group_), name);
    row_->addWidget(b);
    return b;
}

void SearchBand::finish() {}

std::optional<GoodsItem> TypedGoods(QLineEdit* code)
{
    std::optional<GoodsItem> goods = FindGoodsItem(code->text());
    if (!goods) {
        Msg::show(Entry::unknownGoodsMessage(code->text()));
        FocusField(code);
    }
    return goods;
}

PickOutcome ChooseGoods(QWidget* owner, const QString& text, const std::function<void(const GoodsItem&)>& take,
                        bool hideSalePrice)
{
    ClearGoodsTicks();
    // The goods query is shared through dbhouse, so each call reopens it with this text before the
    // picker reads it.
    Query& q = dbhouse->qspcx;
    OpenGoodsSearch(q, text);
    PickOptions options;
    options.takeSingleRow = false;  // the picker shows one match too
    // With hideSalePrice set, column 7 of the picker is hidden before it shows.
    if (hideSalePrice)
        options.prepare = [](QDialog& picker) { static_cast<TFormdcspmlq&>(picker).setColumnVisible(7, false); };
    return PickFromQuery(owner, Formdcspmlq, q, options, [&](Query& row) {
        auto text = [&row](const char* column) { return row.field(QLatin1String(column)).asString(); };
        take(GoodsItem{text("spbh"), text("spmc"), text("xhgg"), text("dw")});
    });
}

void TabChain(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        // Each control is linked to the one before it: for {a, b, c}, a goes to b and b goes to c.
        // Fewer than two controls set nothing.
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}
