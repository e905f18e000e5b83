/*
 * Records one payment against a document. The caller fills the read-only document fields, and the
 * clerk enters the amount, date, settlement method and description. Saving validates, builds a
 * PaymentRow and calls RecordPayment, then shows the new paid and owing figures. It prints the
 * voucher and closes. receivable() reads Label2's caption to choose kReceivable or kPayable, and
 * voucher() reads the window title to choose the voucher kind, so the caller sets both for the
 * payable case. saved_ keeps one dialog from recording twice.
 */
#include "finance/xzysk.h"
#include "core/figures.h"
#include "core/money.h"
#include "core/rounding.h"
#include "windowkit/datekeys.h"
#include "windowkit/numkeyfilter.h"
#include "windowkit/brdateform.h"
#include "core/dbhouse.h"
#include "core/sharedglobals.h"
#include "finance/financekit.h"
#include "ledger/settlement.h"
#include "platform/text/datetext.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/ui/taborder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormxzysk::TFormxzysk(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Formxzysk"));
    setWindowTitle(QStringLiteral("新增应收款"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    auto label = [this](const char* name, const char* text) { return named(new QLabel(QString::fromUtf8(text), this), name); };
    // Read-only fields also drop out of Tab focus, so Tab moves only between the fields the clerk
    // fills.
    auto edit = [this](const char* name, bool readOnly) {
        auto* e = named(new QLineEdit(this), name);
        e->setReadOnly(readOnly);
        // What the caller filled in is read, not typed: Tab passes it by.
        if (readOnly)
            e->setFocusPolicy(Qt::ClickFocus);
        e->setMinimumWidth(170);
        return e;
    };
    // Each pair of columns takes three grid columns: the label at col*3, the field at col*3+1, and
    // col*3+2 as a gap. For example, col 1 puts the label in column 3 and the field in column 4,
    // and an optional extra button shares the field's cell.
    auto pair = [grid](int row, int col, QLabel* l, QWidget* w, QWidget* extra = nullptr) {
        grid->addWidget(l, row, col * 3, Qt::AlignRight);
        if (extra) {
            auto* h = new QHBoxLayout;
            h->addWidget(w, 1);
            h->addWidget(extra);
            grid->addLayout(h, row, col * 3 + 1);
        } else {
            grid->addWidget(w, row, col * 3 + 1);
        }
    };
    Label1 = label("Label1", "订单编号");
    Edit1 = edit("Edit1", true);
    Edit12 = edit("Edit12", true);
    Edit4 = edit("Edit4", true);
    Label5 = label("Label5", "本张单据已还款");
    Edit5 = edit("Edit5", true);
    Edit3 = edit("Edit3", true);
    Label2 = label("Label2", "客户名称");
    Edit2 = edit("Edit2", true);
    Edit11 = edit("Edit11", true);
    Edit6 = edit("Edit6", true);
    Edit7 = edit("Edit7", false);
    // Editable, so a method not in the list can be typed in. Its items are loaded on first show.
    ComboBox5 = named(new QComboBox(this), "ComboBox5");
    ComboBox5->setEditable(true);
    roomyDropDown(ComboBox5);
    Label9 = label("Label9", "本次还款金额");
    Edit9 = edit("Edit9", false);
    InstallNumKeyFilter(Edit9);
    BitBtn2 = named(new QPushButton(QStringLiteral("结清"), this), "BitBtn2");
    Label8 = label("Label8", "还款摘要");
    Edit8 = edit("Edit8", false);
    Edit8->setMaxLength(255);
    BitBtn4 = named(new QPushButton(QStringLiteral("选择"), this), "BitBtn4");
    Edit10 = edit("Edit10", false);
    InstallDateKeys(Edit10);
    BitBtn1 = named(new QPushButton(QStringLiteral(">>>"), this), "BitBtn1");
    BitBtn1->setFixedWidth(36);

    pair(0, 0, Label1, Edit1);
    pair(0, 1, label("Label12", "本张单总额"), Edit12);
    pair(1, 0, label("Label4", "本张单据总欠"), Edit4);
    pair(1, 1, Label5, Edit5);
    pair(2, 0, label("Label3", "客户编号"), Edit3);
    pair(2, 1, Label2, Edit2);
    pair(3, 0, label("Label11", "联系电话"), Edit11);
    pair(3, 1, label("Label6", "自动单号"), Edit6);
    pair(4, 0, label("Label7", "合同编号"), Edit7);
    pair(4, 1, label("Label28", "结算方式"), ComboBox5);
    pair(5, 0, Label9, Edit9, BitBtn2);
    pair(5, 1, label("Label10", "登记日期"), Edit10, BitBtn1);
    grid->addWidget(Label8, 6, 0, Qt::AlignRight);
    auto* desc = new QHBoxLayout;
    desc->addWidget(Edit8, 1);
    desc->addWidget(BitBtn4);
    // The description row spans grid columns 1 to 4 so that it is as wide as both halves.
    grid->addLayout(desc, 6, 1, 1, 4);
    // Column 2 is the gap between the two halves; it is kept at least 16 pixels wide.
    grid->setColumnMinimumWidth(2, 16);

    spSkinButton3 = named(new QPushButton(QStringLiteral("打印预览"), this), "spSkinButton3");
    spSkinButton1 = named(new QPushButton(QStringLiteral("保存"), this), "spSkinButton1");
    spSkinButton2 = named(new QPushButton(QStringLiteral("返回"), this), "spSkinButton2");
    BitBtn3 = named(new QPushButton(QStringLiteral("打印"), this), "BitBtn3");
    // BitBtn3 is hidden but still connected; clicking it prints without a preview.
    BitBtn3->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {spSkinButton3, spSkinButton1, spSkinButton2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 7, 0, 1, 5);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn4})
        b->setAutoDefault(false);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    TabInReadingOrder(this);

    OnClick(BitBtn2, [this] { BitBtn2Click(); });
    OnClick(BitBtn4, [this] { BitBtn4Click(); });
    OnClick(BitBtn1, [this] { PickDate(this, Edit10); });
    OnClick(spSkinButton1, [this] { spSkinButton1Click(); });
    OnClick(spSkinButton2, [this] { reject(); });
    OnClick(spSkinButton3, [this] { spSkinButton3Click(); });
    OnClick(BitBtn3, [this] { BitBtn3Click(); });
}

// Any caption other than 客户名称 makes the dialog treat the document as payable.
bool TFormxzysk::receivable() const { return Label2->text() == QStringLiteral("客户名称"); }

void TFormxzysk::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show loads the methods and moves focus, so a later show keeps the clerk's
    // choice.
    if (shown_)
        return;
    shown_ = true;
    Guarded([this] { FillMethodBox(ComboBox5); });
    // The clerk comes to type the amount.
    Edit9->setFocus();
}

void TFormxzysk::BitBtn2Click()
{
    // What settles the document in full, which after a half-cent receipt is
    // not quite the rounded amount the header shows as owing.
    const auto kind = SettledHeaderOf(receivable() ? kReceivable : kPayable, Edit1->text());
    // When no settled header kind is found, the field takes the owing text shown in Edit4.
    Edit9->setText(kind ? AmountText(FullSettlementAmount(*kind, Edit1->text())) : Edit4->text());
}

void TFormxzysk::BitBtn4Click() { ChooseDescription(this, Edit8, false); }

void TFormxzysk::spSkinButton1Click()
{
    if (saved_)
        return;  // this receipt is stored already
    const struct {
        QLineEdit* edit;
        const char* message;
    } required[] = {{Edit1, "单据号不能为空！"}, {Edit2, "名称不能为空！"}, {Edit3, "编号不能为空！"}, {Edit9, "还款金额不能为空！"}};
    // The first empty required field, in this order, is refused and the save stops.
    for (const auto& r : required)
        if (r.edit->text().isEmpty()) {
            Refuse(r.edit, QString::fromUtf8(r.message));
            return;
        }
    // Empty document totals are shown as 0 before saving.
    for (QLineEdit* e : {Edit4, Edit5})
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));

    PaymentRow row;
    // The amount and date are parsed before RecordPayment is called, so a malformed one stops the
    // save before anything is recorded.
    row.hkje = AmountIn(Edit9, Label9->text());
    row.djrq = DateIn(Edit10, QStringLiteral("登记日期"));
    row.zddh = Edit6->text();
    row.sgdh = Edit7->text();
    row.qkdh = Edit1->text();
    row.zy = Edit8->text();
    row.czy = CurrentUserCode;
    row.lxdh = Edit11->text();
    row.khmc = Edit2->text();
    row.khbh = Edit3->text();
    // The row's kind follows receivable(), the same test BitBtn2Click uses.
    row.bz = receivable() ? kReceivable : kPayable;
    row.skfs = ComboBox5->currentText();
    DocumentAmounts after;
    try {
        after = RecordPayment(row);
    } catch (const EmptyAmount&) {
        // 0.00 at the cent records nothing, as an empty amount; the figure
        // typed is said as typed.
        Refuse(Edit9, EmptyAmountRefusal(QStringLiteral("还款金额"), AmountOf(Edit9->text(), Label9->text())));
        return;
    }
    // The flag is set and the button disabled right after recording, before printing, so a failure
    // in the steps below cannot lead to a second record.
    saved_ = true;
    spSkinButton1->setEnabled(false);
    // The shown totals are only updated when RecordPayment found the document.
    if (after.found) {
        Edit5->setText(ShownAmount(after.paid));
        Edit4->setText(ShownAmount(after.outstanding));
    }
    LearnDescription(Edit8->text());
    voucher(false);  // an error here leaves the dialog open, its receipt stored once
    Msg::show(QStringLiteral("数据保存成功！"));
    accept();
}

void TFormxzysk::voucher(bool preview)
{
    // Checks the amount here too, since preview and print can be clicked before saving.
    if (Edit9->text().isEmpty()) {
        Msg::show(QStringLiteral("还款金额不能为空！"));
        return;
    }
    Voucher v;
    const QDate d = DateText::parseDate(Edit10->text());
    // A date that parses is passed as a date; otherwise the raw text goes through unchanged.
    v.drq = d.isValid() ? QVariant(d) : QVariant(Edit10->text());
    v.dwmc = Edit2->text();
    v.skfs = ComboBox5->currentText();
    v.je = AmountOf(Edit9->text(), Label9->text());
    v.jedx = MoneyInWords(Edit9->text());
    v.zy = Edit8->text();
    v.djh = Edit6->text();
    // The voucher kind is chosen by window title, not by receivable(): only the title 新增应付款管理
    // gives kPaymentVoucher, and any other title gives kReceiptVoucher.
    const bool payment = windowTitle() == QStringLiteral("新增应付款管理");
    PrintVoucher(this, v, payment ? kPaymentVoucher : kReceiptVoucher, preview);
}

// Preview shows the voucher without saving the payment.
void TFormxzysk::spSkinButton3Click() { voucher(true); }

void TFormxzysk::BitBtn3Click() { voucher(false); }
