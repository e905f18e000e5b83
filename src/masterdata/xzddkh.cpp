/*
 * Configures the shared counterparty editor for customers and adds a points balance in Edit10,
 * bound to column jf. beforeSave puts 0 into an empty balance, and the flags given to addField are
 * interpreted by the base editor.
 */
#include "masterdata/xzddkh.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "windowkit/heldmodal.h"
#include "platform/ui/formkit.h"

#include <QLabel>
#include <QLineEdit>

TFormxzddkh* Formxzddkh = nullptr;

namespace {
MasterEditorTable customerEditor(Query* refresh)
{
    MasterEditorTable s;
    s.kind = &CustomerMaster;
    // Without a given query the data module's qkhcx is refreshed.
    s.refresh = refresh ? refresh : &dbhouse->qkhcx;
    s.codeEmpty = QStringLiteral("客户编号不能为空！");
    s.nameEmpty = QStringLiteral("客户名称不能为空！");
    s.sameCodeQuestion = QStringLiteral("存在相同的客户编号，您确定要更新原来的记录吗？");
    s.newCode = NewCustomerCode;
    return s;
}
} // namespace

TFormxzddkh::TFormxzddkh(QWidget* parent, Query* refresh)
    : TCounterpartyEditor(customerEditor(refresh),
                          {"Formxzddkh", QStringLiteral("编辑客户资料"), QStringLiteral("客户编号"), QStringLiteral("客户名称"),
                           QStringLiteral("客户地址"), QStringLiteral("khdz")},
                          parent)
{
    Label11 = named(new QLabel(QStringLiteral("当前积分"), this), "Label11");
    Edit10 = named(new QLineEdit(this), "Edit10");
    // Label and edit stay hidden, so the balance is carried by the form without being shown or
    // typed.
    Label11->hide();
    Edit10->hide();
    addField(Edit10, QStringLiteral("jf"), true, false);
}

void TFormxzddkh::beforeSave()
{
    if (Edit10->text().isEmpty())
        Edit10->setText(QStringLiteral("0"));
}

int TFormxzddkh::execModal() { return ExecHeld(Formxzddkh, *this); }
