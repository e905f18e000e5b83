#include "stockcontrol/dbxg.h"
#include "documentcore/documentkind.h"
#include "documentcore/entrycore.h"
#include "platform/db/dberror.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TFormdbxg* Formdbxg = nullptr;

TFormdbxg::TFormdbxg(QWidget* owner)
    : TLineEditDialog(owner, {"Formdbxg", "调拨修改", QSize(895, 282), "输入一行入库单", {}, true})
{
    connect(BitBtn1, &QPushButton::clicked, this, &TFormdbxg::BitBtn1Click);
}

void TFormdbxg::BitBtn1Click()
{
    // A quantity or date that is no number or date is said here, with the
    // dialog still open and nothing typed lost.
    closeIfRead([this] {
        Entry::number(Edit12->text(), QStringLiteral("数量"));
        Entry::date(Edit2->text(), QStringLiteral("生产日期"), true);
        Entry::date(eyxrq->text(), QStringLiteral("有效日期"), true);
        if (const QString refusal = Entry::lineUnitRefusal(TransferKind(), Edit6->text(), ComboBox1->currentText(), false, unitHint);
            !refusal.isEmpty())
            throw DbError(refusal);
    });
}
