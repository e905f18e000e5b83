/*
 * Edits one line of a transfer in the shared line dialog, and lets 确定 close it only when the line
 * passes the transfer kind's checks.
 */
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

Entry::CheckedLine TFormdbxg::checkedLine() const
{
    // Reading the quantity first means a bad quantity is refused before either date is looked at.
    const double dbsl = Entry::quantity(Edit12->text());
    // Both date reads are made only for the refusal they may raise; their values are not kept.
    Entry::date(Edit2->text(), QStringLiteral("生产日期"), true);
    Entry::date(eyxrq->text(), QStringLiteral("有效日期"), true);
    return Entry::checkedLine(TransferKind(), {Edit6->text(), ComboBox1->currentText(), false, dbsl, 0, 0, std::nullopt, unitHint});
}

void TFormdbxg::BitBtn1Click()
{
    // What the add would refuse is said here, with the dialog still open
    // and nothing typed lost.
    closeIfRead([this] { checkedLine(); });
}
