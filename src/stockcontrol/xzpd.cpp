/*
 * Records one stock count at a time: the clerk names goods, picks a warehouse, types the quantity
 * found and saves, and the fields clear for the next count. Goods reach Edit1 to Edit4 in three
 * ways. A stock-row search (BitBtn3) also brings the warehouse and the book quantity. The
 * goods-master chooser (BitBtn4) clears the warehouse. Typing a code looks its names up on each
 * keystroke. Edit9, the book quantity, is worked out again whenever the warehouse changes or code
 * editing ends. The constructor leaves cbck empty and only iniClick fills it with warehouse names.
 */
#include "stockcontrol/xzpd.h"
#include "core/dbhouse.h"
#include "windowkit/dialogkit.h"
#include "windowkit/numkeyfilter.h"
#include "ledger/stock.h"
#include "masterdata/masterdata.h"
#include "platform/ui/enterkey.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/ui/taborder.h"
#include "stockcontrol/stockform.h"
#include "stockcontrol/warehousebox.h"
#include "documentcore/entrycore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormxzpd* Formxzpd = nullptr;

namespace {
// Reads a column of the current row of a picker query as a string, so the pick callback below
// stays one line per field.
QString text(Query& row, const char* column) { return row.field(QLatin1String(column)).asString(); }
}

TFormxzpd::TFormxzpd(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Formxzpd"));
    setWindowTitle(QStringLiteral("新增盘点管理"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // True is passed for the four fields the code fills (names, spec, unit, book quantity), false
    // for the three the clerk types.
    Edit1 = FormEdit(this, "Edit1", false);
    Edit2 = FormEdit(this, "Edit2", true);
    Edit3 = FormEdit(this, "Edit3", true);
    Edit4 = FormEdit(this, "Edit4", true);
    Edit9 = FormEdit(this, "Edit9", true);
    Edit10 = FormEdit(this, "Edit10", false);
    InstallNumKeyFilter(Edit10);
    Edit11 = FormEdit(this, "Edit11", false);
    Edit11->setMaxLength(255);
    cbck = named(new QComboBox(this), "cbck");
    BitBtn3 = named(new QPushButton(QStringLiteral("选择(库存里选择 )"), this), "BitBtn3");
    BitBtn4 = named(new QPushButton(QStringLiteral("选择(商品资料里选择 )"), this), "BitBtn4");

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(10);
    int r = 0;
    // One row per label and field: the label goes in column 0 and its field in column 1, rows 0 to
    // 7 in the order listed.
    for (const auto& [label, field] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"商品编号", Edit1}, {"商品名称", Edit2}, {"规格", Edit3}, {"单位", Edit4}, {"库存数量", Edit9},
             {"盘点库存后实数量", Edit10}, {"仓库名称", cbck}, {"备注说明", Edit11}}) {
        g->addWidget(new QLabel(QString::fromUtf8(label), this), r, 0);
        g->addWidget(field, r, 1);
        ++r;
    }
    auto* picks = new QVBoxLayout;
    picks->addWidget(BitBtn3);
    picks->addWidget(BitBtn4);
    picks->addStretch(1);
    // The two pick buttons span rows 0 to 2 in column 2, beside the code, name and spec they fill.
    g->addLayout(picks, 0, 2, 3, 1);

    auto* hint = named(new QLabel(QStringLiteral("提示：对于库存里没有的商品资料，请到商品资料里选择按钮里选择，选择好后，再选择好仓库名称！"),
                                  this),
                       "Label8");
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: red;"));

    // SaveReturnRow sets BitBtn1, BitBtn2 and ini through its reference arguments, so it must run
    // before the connects below use them.
    QHBoxLayout* buttons = SaveReturnRow(this, BitBtn1, BitBtn2, ini);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 16, 20, 16);
    v->addLayout(g);
    v->addWidget(hint);
    v->addLayout(buttons);
    hint->setFixedWidth(480);
    // The dialog takes its layout's size; the hint's fixed width of 480 gives its word wrap a
    // width to break at.
    v->setSizeConstraint(QLayout::SetFixedSize);
    NoDefaultButtons(this);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormxzpd::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormxzpd::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormxzpd::BitBtn4Click);
    connect(ini, &QPushButton::clicked, this, &TFormxzpd::iniClick);
    // Qt emits textEdited only for typing, not for setText, so codes put in by the pickers do not
    // trigger a name lookup; the book quantity is refreshed on a warehouse change or when code
    // editing ends.
    connect(cbck, &QComboBox::currentIndexChanged, this, &TFormxzpd::showBookQuantity);
    connect(Edit1, &QLineEdit::textEdited, this, &TFormxzpd::showTypedGoods);
    connect(Edit1, &QLineEdit::editingFinished, this, &TFormxzpd::showBookQuantity);
    TabInReadingOrder(this);
    // The code's Enter searches the stock, which brings the warehouse too.
    EnterMovesOn(this, BitBtn1, {{Edit1, BitBtn3}});
}

void TFormxzpd::clearFields()
{
    for (QLineEdit* e : {Edit1, Edit4, Edit2, Edit3, Edit9, Edit10, Edit11})
        e->clear();
    // With index -1 no warehouse is chosen, so the next save demands a fresh choice.
    cbck->setCurrentIndex(-1);
}

void TFormxzpd::reject()
{
    // What the clerk typed: the code, the quantity found, the note (the
    // names and the book quantity follow the code).
    const bool typed = !Edit1->text().isEmpty() || !Edit10->text().isEmpty() || !Edit11->text().isEmpty();
    // Enter (or a second Esc) keeps the count: only 是 throws it away.
    if (typed && !Msg::confirmDestructive(QStringLiteral("盘点数据还没有保存，确定要放弃吗？")))
        return;
    QDialog::reject();
}

void TFormxzpd::iniClick()
{
    clearFields();
    FillWarehouseNames(cbck);
}

void TFormxzpd::showTypedGoods()
{
    // A retyped code no longer shows the names of the goods picked before:
    // the names of the goods it is, or none, as the count will record them.
    const std::optional<GoodsItem> goods = FindGoodsItem(Edit1->text());
    // An unknown code gives an empty optional and clears all three name fields.
    Edit2->setText(goods ? goods->spmc : QString());
    Edit3->setText(goods ? goods->xhgg : QString());
    Edit4->setText(goods ? goods->dw : QString());
}

void TFormxzpd::showBookQuantity()
{
    // Both a code and a warehouse are needed; a code with no warehouse leaves Edit9 empty.
    if (Edit1->text().isEmpty() || cbck->currentIndex() < 0) {
        Edit9->clear();
        return;
    }
    Edit9->setText(formatFloatGeneral(StockOf(Edit1->text(), cbck->currentText())));
}

void TFormxzpd::BitBtn3Click()
{
    // The shared query object is reopened, so whatever it held before is replaced.
    Query& q = dbhouse->qdcsp;
    // Prefix match on code, name and spec: typing A1 searches A1%, and an empty Edit1 searches %
    // and so lists every stock row.
    const QString pattern = Edit1->text() + QLatin1Char('%');
    q.reopen(QStringLiteral("select * from dd_kcb where spbh like :spbh or spmc like :spmc or xhgg like :xhgg "
                               "order by spbh,spmc "),
                {{QStringLiteral("spbh"), pattern}, {QStringLiteral("spmc"), pattern}, {QStringLiteral("xhgg"), pattern}});
    PickOptions options;
    options.takeSingleRow = false;
    const PickOutcome outcome = PickFromQuery(this, Formdcsp, q, options, [this](Query& row) {
        Edit1->setText(text(row, "spbh"));
        Edit2->setText(text(row, "spmc"));
        Edit3->setText(text(row, "xhgg"));
        Edit4->setText(text(row, "dw"));
        ChooseWarehouse(cbck, text(row, "ckmc"));
        // Runs after the warehouse is chosen, so the row's own kcsl is what Edit9 ends up showing
        // even if the warehouse change refreshed it.
        Edit9->setText(formatFloatGeneral(row.field(QStringLiteral("kcsl")).asFloat()));
    });
    // On NoRow the focus goes back to the code; any other outcome that is not Picked leaves the
    // focus where it was.
    if (outcome == PickOutcome::NoRow)
        FocusField(Edit1);
    else if (outcome == PickOutcome::Picked)
        FocusField(Edit10);  // goods and warehouse are known: the quantity found is next
}

void TFormxzpd::BitBtn4Click()
{
    const PickOutcome outcome = ChooseGoods(
        this, Edit1->text(),
        [this](const GoodsItem& goods) {
            Edit1->setText(goods.spbh);
            Edit2->setText(goods.spmc);
            Edit3->setText(goods.xhgg);
            Edit4->setText(goods.dw);
            // If the index was already -1 no change signal fires, so the explicit showBookQuantity
            // below is what clears a stale Edit9.
            cbck->setCurrentIndex(-1);  // the warehouse is chosen afterwards
            showBookQuantity();
        },
        true);  // without the sale price
    if (outcome == PickOutcome::Picked)
        FocusField(cbck);  // the warehouse is chosen next
}

void TFormxzpd::BitBtn1Click()
{
    // Checked in this order; only the first empty field is reported and focused. If the code and
    // the warehouse are both empty, only the code message shows.
    const struct {
        bool empty;
        QWidget* field;
        const char* message;
    } required[] = {{Edit1->text().isEmpty(), Edit1, "编号名称不能为空！"},
                    {Edit10->text().isEmpty(), Edit10, "盘点库存数量不能为空！"},
                    {cbck->currentIndex() < 0, cbck, "仓库名称不能为空！"}};
    for (const auto& r : required)
        if (r.empty) {
            Msg::show(QString::fromUtf8(r.message));
            FocusField(r.field);
            return;
        }
    // The goods recorded come from the typed code, not from the names shown. When no goods are
    // found, nothing is saved.
    const std::optional<GoodsItem> goods = TypedGoods(Edit1);
    if (!goods)
        return;
    const double pdsl = TypedQuantity(Edit10->text(), QStringLiteral("盘点数量"));
    // What is found on the shelf is never less than nothing.
    if (pdsl < 0) {
        Msg::show(QStringLiteral("盘点数量不能为负数！"));
        FocusField(Edit10);
        return;
    }
    // Written only after every check above has passed.
    RecordStockCount(*goods, cbck->currentText(), pdsl, Edit11->text());
    Msg::show(QStringLiteral("新增成功！"));
    // Everything is cleared, the warehouse included, ready for the next count.
    clearFields();
    FocusField(Edit1);
}
