#include "stockcontrol/dbxg.h"
#include "shell/dialogkit.h"
#include "platform/db/dberror.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "documents/entrycore.h"
#include "platform/ui/taborder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormdbxg* Formdbxg = nullptr;

TFormdbxg::TFormdbxg(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Formdbxg"));
    setWindowTitle(QStringLiteral("调拨修改"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(895, 282);

    GroupBox1 = named(new QGroupBox(QStringLiteral("输入一行入库单"), this), "GroupBox1");
    Edit6 = named(new QLineEdit(GroupBox1), "Edit6");
    Edit7 = named(new QLineEdit(GroupBox1), "Edit7");
    Edit8 = named(new QLineEdit(GroupBox1), "Edit8");
    // The goods of a line stay as they are: a wrong item is deleted and
    // entered again, so its code, name and model are shown, not edited.
    for (QLineEdit* e : {Edit6, Edit7, Edit8}) {
        e->setReadOnly(true);
        e->setFrame(false);
    }
    ComboBox1 = named(new QComboBox(GroupBox1), "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setMaxVisibleItems(20);
    ComboBox1->setMinimumWidth(100);
    Edit12 = named(new QLineEdit(GroupBox1), "Edit12");
    Edit15 = named(new QLineEdit(GroupBox1), "Edit15");
    Edit2 = named(new QLineEdit(GroupBox1), "Edit2");
    BitBtn14 = named(new QPushButton(QStringLiteral(">>>"), GroupBox1), "BitBtn14");
    eyxrq = named(new QLineEdit(GroupBox1), "eyxrq");
    eph = named(new QLineEdit(GroupBox1), "eph");
    Edit1 = named(new QLineEdit(GroupBox1), "Edit1");
    BitBtn3 = named(new QPushButton(QStringLiteral(">>>"), GroupBox1), "BitBtn3");
    for (QWidget* w : std::initializer_list<QWidget*>{Edit15, Edit2, BitBtn14, eyxrq, eph, Edit1, BitBtn3})
        w->hide();

    auto* g = new QGridLayout(GroupBox1);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(14);
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), GroupBox1); };
    g->addWidget(label("商品编号"), 0, 0);
    g->addWidget(Edit6, 0, 1);
    g->addWidget(label("商品名称"), 0, 2);
    g->addWidget(Edit7, 0, 3);
    g->addWidget(label("型号规格"), 0, 4);
    g->addWidget(Edit8, 0, 5);
    g->addWidget(label("单位"), 0, 6);
    g->addWidget(ComboBox1, 0, 7);
    g->addWidget(label("数量"), 1, 0);
    g->addWidget(Edit12, 1, 1);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 3);
    g->setColumnStretch(5, 2);
    g->setColumnStretch(7, 1);

    BitBtn1 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addSpacing(40);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->addWidget(GroupBox1);
    v->addStretch();
    v->addLayout(buttons);
    v->addStretch();
    NoDefaultButtons(this);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormdbxg::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(7); });
    TabInReadingOrder(this);
}

void TFormdbxg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FocusField(Edit12);  // what a clerk opens the dialog to change
}

void TFormdbxg::BitBtn1Click()
{
    // A quantity or date that is no number or date is said here, with the
    // dialog still open and nothing typed lost.
    try {
        Entry::number(Edit12->text(), QStringLiteral("数量"));
        Entry::date(Edit2->text(), QStringLiteral("生产日期"), true);
        Entry::date(eyxrq->text(), QStringLiteral("有效日期"), true);
    } catch (const DbError& e) {
        Msg::warning(e.message());
        FocusField(Edit12);
        return;
    }
    done(6);
}
