/*
 * Runs the loan-slip dialog. Save checks the required fields and the amount, then either changes
 * the slip in LoanSlipEdit mode and closes, or adds a slip and clears the form for the next one
 * with a fresh number in the hidden Edit6. Print writes the current fields into the slip print
 * buffer and previews the jzd template. Design opens that template, and both reuse one Report
 * child named RMsdg. Edit3 is filled from Edit2 whenever the amount text changes.
 */
#include "finance/xzjzd.h"
#include "core/money.h"
#include "core/rounding.h"
#include "windowkit/numkeyfilter.h"
#include "core/dbhouse.h"
#include "finance/data/financerows.h"
#include "core/docnumbers.h"
#include "windowkit/documentprinter.h"
#include "core/printbuffer.h"
#include "core/sharedglobals.h"
#include "finance/financekit.h"
#include "finance/loanslips.h"
#include "platform/report/report.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Global instance pointer; it starts null and nothing in this file assigns it.
TFormxzjzd* Formxzjzd = nullptr;

TFormxzjzd::TFormxzjzd(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Formxzjzd"));
    setWindowTitle(QStringLiteral("借支单管理"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto edit = [this](const char* name) {
        auto* e = named(new QLineEdit(this), name);
        e->setMinimumWidth(260);
        return e;
    };
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    InstallNumKeyFilter(Edit2);
    Edit3 = edit("Edit3");
    Edit3->setReadOnly(true);
    Edit3->setFocusPolicy(Qt::ClickFocus);  // the capitals follow the amount: Tab passes them by
    Edit4 = edit("Edit4");
    Edit5 = edit("Edit5");
    Edit6 = edit("Edit6");
    // Edit6 is hidden and carries the slip's number. It is filled by NewLoanSlipNo after an add,
    // or otherwise by the caller.
    Edit6->hide();
    form->addRow(QStringLiteral("单位名称"), Edit1);
    form->addRow(QStringLiteral("    金额"), Edit2);
    form->addRow(QStringLiteral("金额大写"), Edit3);
    form->addRow(QStringLiteral("经办人"), Edit4);
    form->addRow(QStringLiteral("借款人"), Edit5);
    v->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = named(new QPushButton(QString::fromUtf8(caption), this), name);
        // Without autoDefault, pressing Enter in an edit does not click one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch(1);
    BitBtn1 = button("BitBtn1", "保存");
    BitBtn3 = button("BitBtn3", "打印收支单");
    BitBtn4 = button("BitBtn4", "报表设计");
    BitBtn2 = button("BitBtn2", "返回");
    v->addLayout(buttons);
    v->setSizeConstraint(QLayout::SetFixedSize);

    // Empty text leaves Edit3 as it was; BitBtn1Click clears Edit3 itself after an add.
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty())
            Edit3->setText(MoneyInWords(t));
    });
    OnClick(BitBtn1, [this] { BitBtn1Click(); });
    OnClick(BitBtn2, [this] { reject(); });
    OnClick(BitBtn3, [this] { BitBtn3Click(); });
    OnClick(BitBtn4, [this] { BitBtn4Click(); });
}

// In edit mode with a valid stored date, the slip keeps its date; a new slip, or one with no valid
// date, gets today.
QDate TFormxzjzd::slipDate() const
{
    return LoanSlipEdit && slipDate_.isValid() ? slipDate_ : QDate::currentDate();
}

// Checks the required fields in form order, refuses the first empty one and stops there. It
// returns true only after AmountIn has accepted the amount.
bool TFormxzjzd::checked()
{
    const struct {
        QLineEdit* edit;
        const char* message;
    } required[] = {{Edit1, "单位名称不能为空！"}, {Edit2, "金额不能为空！"}, {Edit4, "经办人不能为空！"}, {Edit5, "借款人不能为空！"}};
    for (const auto& r : required)
        if (r.edit->text().isEmpty()) {
            Refuse(r.edit, QString::fromUtf8(r.message));
            return false;
        }
    AmountIn(Edit2, QStringLiteral("金额"));  // a malformed amount stops here, before anything changes
    return true;
}

void TFormxzjzd::BitBtn1Click()
{
    if (!checked())
        return;
    // The number comes from the hidden Edit6 and the amount is parsed from Edit2's text.
    const LoanSlip slip{Edit6->text(), Edit1->text(), Edit4->text(), Edit5->text(), AmountOf(Edit2->text(), QStringLiteral("金额"))};
    try {
        // In edit mode a successful change closes the dialog with accept().
        if (LoanSlipEdit) {
            ChangeLoanSlip(slip);
            Msg::show(QStringLiteral("修改成功！"));
            accept();
            return;
        }
        // In add mode the dialog stays open for the next slip.
        AddLoanSlip(slip);
    } catch (const EmptyAmount& e) {
        // 0.00 at the cent lends nothing, as an empty amount.
        Refuse(Edit2, e.message());
        return;
    }
    // Clearing all five edits, Edit3 included, and issuing a new number readies the form for
    // another slip.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        e->clear();
    Edit6->setText(NewLoanSlipNo());
    Edit1->setFocus();
    Msg::show(QStringLiteral("添加成功！"));
}

void TFormxzjzd::BitBtn3Click()
{
    if (!checked())
        return;
    // Prints the fields as they stand, saved or not; the capitals are recomputed from the trimmed
    // amount text.
    WriteLoanSlipPrint({Edit1->text(), Edit4->text(), Edit5->text(), slipDate(), MoneyInWords(Edit2->text().trimmed()),
                        Edit6->text()});
    // The report is created once, under the name RMsdg, and found again on later clicks.
    auto* report = findChild<Report*>(QStringLiteral("RMsdg"));
    if (!report) {
        report = new Report(this);
        report->setObjectName(QStringLiteral("RMsdg"));
    }
    RunReport(*report, QStringLiteral("jzd"), ReportAction::Preview, false, Edit6->text());
}

void TFormxzjzd::BitBtn4Click()
{
    // Design is refused when the jzd template file does not exist.
    if (!QFileInfo::exists(TemplatePath(QStringLiteral("jzd")))) {
        Msg::show(QStringLiteral("报表模板没有找到！"));
        return;
    }
    auto* report = findChild<Report*>(QStringLiteral("RMsdg"));
    if (!report) {
        report = new Report(this);
        report->setObjectName(QStringLiteral("RMsdg"));
    }
    RunReport(*report, QStringLiteral("jzd"), ReportAction::Design);
}
