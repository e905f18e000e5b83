/*
 * The dialog for income or expense that belongs to no document. IncomeExpenseKind supplies its
 * labels and messages, and whether rows belong to a customer or a supplier. Pressing the hidden
 * ini empties the fields, dates the form today and takes a new payment number into the hidden
 * edjh. Saving checks the required fields, reads the amount and date, and writes the row through
 * RecordFreeEntry. It then learns the description and resets the form for the next entry; a
 * failure sends the focus back to the field at fault. The counterparty and description buttons
 * fill fields from picker queries.
 */
#include "finance/incomeexpense.h"
#include "core/money.h"
#include "core/rounding.h"
#include "platform/ui/focusbutton.h"
#include "windowkit/datekeys.h"
#include "windowkit/numkeyfilter.h"
#include "windowkit/brdateform.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/sharedglobals.h"
#include "finance/financekit.h"
#include "finance/freeentries.h"
#include "ledger/ledgererror.h"
#include "ledger/settlement.h"
#include "masterdata/masterdata.h"
#include "platform/text/datetext.h"
#include "platform/ui/enterkey.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TIncomeExpenseDialog::TIncomeExpenseDialog(const IncomeExpenseKind& kind, QWidget* owner) : QDialog(owner), kind_(kind)
{
    // The object name comes from the kind, so the income and expense dialogs differ by name.
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(kind.caption);
    auto label = [](QWidget* parent, const char* name, const char* text) {
        return named(new QLabel(QString::fromUtf8(text), parent), name);
    };
    auto edit = [](QWidget* parent, const char* name) {
        auto* e = named(new QLineEdit(parent), name);
        e->setMinimumWidth(200);
        return e;
    };
    auto button = [](QWidget* parent, const char* name, const char* text) {
        auto* b = named(new QPushButton(QString::fromUtf8(text), parent), name);
        // With auto-default off, no button becomes the dialog's default when focused, and Enter is
        // left to EnterMovesOn.
        b->setAutoDefault(false);
        return b;
    };
    auto withButton = [](QWidget* w, QPushButton* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(w, 1);
        h->addWidget(b);
        return h;
    };
    auto* grid = new QGridLayout(this);
    Edit1 = edit(this, "Edit1");
    BitBtn4 = button(this, "BitBtn4", "选择");
    Edit2 = edit(this, "Edit2");
    InstallNumKeyFilter(Edit2);
    ComboBox5 = named(new QComboBox(this), "ComboBox5");
    ComboBox5->setEditable(true);
    roomyDropDown(ComboBox5);
    Edit3 = edit(this, "Edit3");
    // Edit3 is given date keys, but its ">>>" is a plain button that always shows, not a
    // DateButton, and picking a date does not move the focus.
    InstallDateKeys(Edit3);
    BitBtn3 = button(this, "BitBtn3", ">>>");
    BitBtn3->setFixedWidth(36);
    Edit6 = edit(this, "Edit6");
    grid->addWidget(label(this, "Label1", "摘要"), 0, 0, Qt::AlignRight);
    grid->addLayout(withButton(Edit1, BitBtn4), 0, 1);
    grid->addWidget(label(this, "Label2", kind.amountLabel), 1, 0, Qt::AlignRight);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(label(this, "Label28", "结算方式"), 2, 0, Qt::AlignRight);
    grid->addWidget(ComboBox5, 2, 1);
    grid->addWidget(label(this, "Label3", kind.dateLabel), 3, 0, Qt::AlignRight);
    grid->addLayout(withButton(Edit3, BitBtn3), 3, 1);
    grid->addWidget(label(this, "Label6", "手工单据号"), 4, 0, Qt::AlignRight);
    grid->addWidget(Edit6, 4, 1);

    GroupBox1 = named(new QGroupBox(QString::fromUtf8(kind.groupCaption), this), "GroupBox1");
    auto* g = new QGridLayout(GroupBox1);
    Edit4 = edit(GroupBox1, "Edit4");
    BitBtn5 = button(GroupBox1, "BitBtn5", ">>>");
    BitBtn5->setFixedWidth(36);
    Edit5 = edit(GroupBox1, "Edit5");
    Edit7 = edit(GroupBox1, "Edit7");
    g->addWidget(label(GroupBox1, "Label4", kind.codeLabel), 0, 0, Qt::AlignRight);
    g->addLayout(withButton(Edit4, BitBtn5), 0, 1);
    g->addWidget(label(GroupBox1, "Label5", kind.nameLabel), 1, 0, Qt::AlignRight);
    g->addWidget(Edit5, 1, 1);
    g->addWidget(label(GroupBox1, "Label7", "联系电话"), 2, 0, Qt::AlignRight);
    g->addWidget(Edit7, 2, 1);
    // The counterparty group spans both columns of row 5.
    grid->addWidget(GroupBox1, 5, 0, 1, 2);

    BitBtn1 = button(this, "BitBtn1", "保存");
    BitBtn2 = button(this, "BitBtn2", "返回");
    ini = button(this, "ini", "ini");
    // ini, BitBtn6 and edjh are hidden. ini is pressed from outside to reset the form, and edjh
    // holds the number the save writes.
    ini->hide();
    BitBtn6 = button(this, "BitBtn6", "打印预览");
    BitBtn6->hide();
    edjh = named(new QLineEdit(this), "edjh");
    edjh->setReadOnly(true);
    edjh->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 6, 0, 1, 2);
    // SetFixedSize keeps the dialog at its layout's size, so it cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    OnClick(ini, [this] { iniClick(); });
    OnClick(BitBtn1, [this] { BitBtn1Click(); });
    // 返回 only rejects; entries already saved stay written.
    OnClick(BitBtn2, [this] { reject(); });
    OnClick(BitBtn3, [this] { PickDate(this, Edit3); });
    OnClick(BitBtn4, [this] { BitBtn4Click(); });
    OnClick(BitBtn5, [this] { BitBtn5Click(); });
    OnClick(BitBtn6, [this] { BitBtn6Click(); });
    EnterMovesOn(this, BitBtn1, {{Edit4, BitBtn5}});
}

void TIncomeExpenseDialog::iniClick()
{
    // The fields first: a database that cannot be read now still leaves a
    // form to fill in, dated today; its number is then taken on saving.
    edjh->clear();
    // Edit3 is left out of the list because it is set to today on the next line.
    for (QLineEdit* e : {Edit1, Edit2, Edit4, Edit5, Edit6, Edit7})
        e->clear();
    Edit3->setText(DateText::today());
    // 现金 is set here and again by FillMethodBox. Setting it first keeps 现金 showing if NewFinanceNo
    // throws before the box is refilled.
    ComboBox5->setEditText(QStringLiteral("现金"));
    edjh->setText(NewFinanceNo());
    FillMethodBox(ComboBox5);
}

void TIncomeExpenseDialog::BitBtn4Click() { ChooseDescription(this, Edit1, true); }

void TIncomeExpenseDialog::BitBtn5Click()
{
    const QString text = Edit4->text();
    // Income searches the customers' table and expense the suppliers'. The column names also serve
    // as the parameter names, :khbh or :gysbh.
    const QString code = kind_.income ? QStringLiteral("khbh") : QStringLiteral("gysbh");
    const QString name = kind_.income ? QStringLiteral("khmc") : QStringLiteral("gysmc");
    const QString table = kind_.income ? QStringLiteral("dd_khmcb") : QStringLiteral("dd_gysmcb");
    const QString anywhere = QLatin1Char('%') + text + QLatin1Char('%');
    // The code matches as a prefix, while the name and pyzjh match anywhere. Typing "01" finds
    // code "0123", as well as any name or pyzjh containing "01".
    Query& q = dbhouse->qkhcx.reopen(
        QStringLiteral("select * from %1 where %2 like :%2 or %3 like :%3 or pyzjh like :pyzjh order by %3 ").arg(table, code, name),
        {{code, text + QLatin1Char('%')}, {name, anywhere}, {QStringLiteral("pyzjh"), anywhere}});
    // take captures by reference and is used only during this call.
    auto take = [&](Query& row) {
        Edit4->setText(row.field(code).asString());
        Edit5->setText(row.field(name).asString());
        Edit7->setText(row.field(QStringLiteral("lxdh")).asString());
        FocusField(Edit7);
    };
    const PickOutcome outcome = kind_.income ? PickFromQuery<TFormdckhmlq>(this, Formdckhmlq, q, {}, take)
                                             : PickFromQuery<TFormdcgysmlq>(this, Formdcgysmlq, q, {}, take);
    // Only when no row matches does the focus move, to the name field. Otherwise it stays where
    // take or the picker left it.
    if (outcome == PickOutcome::NoRow)
        Edit5->setFocus();
}

void TIncomeExpenseDialog::BitBtn1Click()
{
    // Each field is named as its label names it: 登记日期 of an income, 日期
    // of an expense.
    const struct {
        QLineEdit* edit;
        QString message;
    } required[] = {{Edit1, QStringLiteral("摘要不能为空！")},
                    {Edit3, QString::fromUtf8(kind_.dateLabel) + QStringLiteral("不能为空！")},
                    {Edit4, QString::fromUtf8(kind_.codeMessage)},
                    {Edit2, QString::fromUtf8(kind_.amountMessage)}};
    // The checks run in this order, so with several fields empty the description is named first,
    // and the amount is checked last. isEmpty does not trim: a space passes here but fails later
    // in AmountIn or DateIn.
    for (const auto& r : required)
        if (r.edit->text().isEmpty()) {
            Refuse(r.edit, r.message);
            return;
        }
    PaymentRow row;
    // The amount is read before the date, so a bad amount is reported first. Either DbError sends
    // the clerk back and escapes to OnClick's guard, which shows it.
    row.hkje = AmountIn(Edit2, QString::fromUtf8(kind_.amountLabel));
    row.djrq = DateIn(Edit3, QString::fromUtf8(kind_.dateLabel));
    if (edjh->text().isEmpty())
        edjh->setText(NewFinanceNo());
    row.zddh = edjh->text();
    row.sgdh = Edit6->text();
    row.zy = Edit1->text();
    row.czy = CurrentUserCode;
    row.lxdh = Edit7->text();
    // The typed name is kept here, but RecordFreeEntry replaces it with the name on file.
    row.khmc = Edit5->text();
    row.khbh = Edit4->text();
    // This decides whether RecordFreeEntry looks the code up among customers or suppliers.
    row.bz = kind_.income ? kReceivable : kPayable;
    row.skfs = ComboBox5->currentText();
    try {
        RecordFreeEntry(row);
    } catch (const LedgerError& e) {
        // A code on no file: nothing is written and what was typed stays.
        Refuse(Edit4, e.message());
        return;
    } catch (const EmptyAmount&) {
        // 0.00 at the cent records nothing, as an empty amount; the figure
        // typed is said as typed.
        const QString label = QString::fromUtf8(kind_.amountLabel);
        // The typed text is read again, so "0.001" is reported as 0.001, even though at the cent
        // it comes to 0.00.
        Refuse(Edit2, EmptyAmountRefusal(label, AmountOf(Edit2->text(), label)));
        return;
    }
    // This runs only after a successful save: the description is learned, then the form is reset
    // with a new number.
    LearnDescription(Edit1->text());
    iniClick();
    Edit1->setFocus();  // the next entry starts at its description
    Msg::show(QStringLiteral("数据保存成功！"));
}

void TIncomeExpenseDialog::BitBtn6Click()
{
    if (Edit2->text().isEmpty()) {
        Msg::show(QString::fromUtf8(kind_.amountMessage));
        return;
    }
    Voucher v;
    const QDate d = DateText::parseDate(Edit3->text());
    // A date that cannot be read goes into the voucher as the text typed.
    v.drq = d.isValid() ? QVariant(d) : QVariant(Edit3->text());
    v.dwmc = Edit5->text();
    v.skfs = ComboBox5->currentText();
    // An amount that cannot be read throws here, before anything is written or shown.
    v.je = AmountOf(Edit2->text(), QString::fromUtf8(kind_.amountLabel));
    // The words come from the amount text as typed, not from the parsed amount as VoucherOfPayment
    // does.
    v.jedx = MoneyInWords(Edit2->text());
    v.zy = Edit1->text();
    v.djh = edjh->text();
    // The voucher is previewed, not printed.
    PrintVoucher(this, v, kind_.income ? kReceiptVoucher : kPaymentVoucher, true);
}
