#include "stockcontrol/srqcsj.h"
#include "core/dbhouse.h"
#include "windowkit/dialogkit.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "stockcontrol/stockform.h"
#include "stockcontrol/warehousebox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TFormsrqcsj* Formsrqcsj = nullptr;

TFormsrqcsj::TFormsrqcsj(QWidget* owner) : TStockQuantityDialog("Formsrqcsj", "期初数据输入", "期初库存数量", owner)
{
    cbck = named(new QComboBox(this), "cbck");
    cbck->setMaxVisibleItems(22);
    setWarehouseField(cbck);
    BitBtn3 = named(new QPushButton(QStringLiteral("选择商品资料"), this), "BitBtn3");
    BitBtn3->setAutoDefault(false);  // Enter elsewhere never opens the goods choice
    addBesideCode(BitBtn3);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormsrqcsj::BitBtn3Click);

    // Enter goes on through the entry to 保存: the code looks its goods up,
    // the warehouse and the quantity move on, and nothing typed is lost.
    OnEnter(Edit1, [this] { BitBtn3->click(); });
    OnKeyPress(cbck, [this](QKeyEvent* e) {
        if (!IsEnterKey(e))
            return false;
        FocusField(Edit6);
        return true;
    });
    OnEnter(Edit6, [this] { BitBtn1->setFocus(Qt::TabFocusReason); });
}

void TFormsrqcsj::iniClick()
{
    TStockQuantityDialog::iniClick();
    FillWarehouseNames(cbck);
}

void TFormsrqcsj::clearEntry()
{
    TStockQuantityDialog::iniClick();
    cbck->setCurrentIndex(-1);
    FocusField(Edit1);
}

void TFormsrqcsj::BitBtn3Click()
{
    const PickOutcome outcome = ChooseGoods(this, Edit1->text(), [this](const GoodsItem& goods) {
        showGoods(goods);
        cbck->setCurrentIndex(-1);  // the warehouse is chosen afresh for the goods
    });
    // The keys go on to the warehouse that is still to be chosen.
    if (outcome == PickOutcome::Picked)
        FocusField(cbck);
}

void TFormsrqcsj::BitBtn1Click()
{
    if (refuseEmpty(Edit1, "商品编号不能为空！"))
        return;
    // The row takes the goods' own names, whatever the fields show.
    const std::optional<GoodsItem> goods = TypedGoods(Edit1);
    if (!goods)
        return;
    if (refuseEmpty(Edit6, "当前数量不能为空！"))
        return;
    if (cbck->currentIndex() < 0) {
        Msg::show(QStringLiteral("仓库名称不能为空！"));
        FocusField(cbck);
        return;
    }
    const double n = TypedQuantity(Edit6->text(), QStringLiteral("期初库存数量"));
    const bool created = EnterOpeningStock(*goods, cbck->currentText(), n);
    showSaved();
    Msg::show(created ? QStringLiteral("新增成功！") : QStringLiteral("修改成功！"));
    clearEntry();
}
