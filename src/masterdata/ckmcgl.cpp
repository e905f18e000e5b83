/*
 * Runs the warehouse window: a form that adds a warehouse from a name, a number and a
 * main-warehouse choice, and a read-only grid of dd_ckmcb rows ordered by name. Showing the
 * window, and each save, refresh or delete, reopens dbhouse->qckcx with the same list statement,
 * and closing the window closes it. A save must pass NewWarehouseRefusal, a non-blank choice and
 * the single-main-warehouse check before AddWarehouse runs. A delete asks for confirmation, then
 * takes the iid of qckcx's current row.
 */
#include "masterdata/ckmcgl.h"
#include "core/dbhouse.h"
#include "masterdata/data/warehouses.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/enterkey.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The open window, if any. The destructor clears it only while it still points at this one, so a
// newer window's pointer stays.
TFormckmcgl* Formckmcgl = nullptr;

namespace {
const QString kListSql = QStringLiteral("select * from dd_ckmcb order by ckmc ");
}

TFormckmcgl::TFormckmcgl(QWidget* parent) : MdiForm(parent)
{
    setObjectName(QStringLiteral("Formckmcgl"));
    setWindowTitle(QStringLiteral("仓库名称设置"));
    auto* v = new QVBoxLayout(this);

    auto* group = named(new QGroupBox(QStringLiteral("名称设置"), this), "GroupBox1");
    auto* form = new QGridLayout(group);
    edit1_ = named(new QLineEdit(group), "Edit1");
    edit2_ = named(new QLineEdit(group), "Edit2");
    comboBox1_ = named(new QComboBox(group), "ComboBox1");
    // Editable, so its text can be blank; the save refuses a blank choice.
    comboBox1_->setEditable(true);
    comboBox1_->addItems({QStringLiteral("是"), QStringLiteral("否")});
    comboBox1_->setCurrentText(QStringLiteral("否"));
    auto* save = named(new QPushButton(QStringLiteral("保存"), group), "BitBtn1");
    form->addWidget(named(new QLabel(QStringLiteral("仓库名称"), group), "Label1"), 0, 0);
    form->addWidget(edit1_, 0, 1);
    form->addWidget(named(new QLabel(QStringLiteral("仓库编号"), group), "Label2"), 0, 2);
    form->addWidget(edit2_, 0, 3);
    form->addWidget(named(new QLabel(QStringLiteral("是否主仓库"), group), "Label3"), 0, 4);
    form->addWidget(comboBox1_, 0, 5);
    form->addWidget(save, 0, 6);
    form->setColumnStretch(1, 2);
    form->setColumnStretch(3, 1);
    form->setColumnStretch(5, 1);
    v->addWidget(group);

    auto* buttons = new QHBoxLayout;
    auto* refresh = named(new QPushButton(QStringLiteral("刷新所有记录"), this), "BitBtn3");
    auto* del = named(new QPushButton(QStringLiteral("删除"), this), "BitBtn4");
    auto* back = named(new QPushButton(QStringLiteral("返回"), this), "BitBtn5");
    buttons->addWidget(refresh);
    buttons->addWidget(del);
    buttons->addWidget(back);
    buttons->addStretch(1);
    v->addLayout(buttons);

    grid_ = named(new DbGrid(this), "DBGrid1");
    grid_->setDataSource(&dbhouse->qckcx_s);
    grid_->addColumn(QStringLiteral("ckbh"), QStringLiteral("仓库编号"), 140);
    grid_->addColumn(QStringLiteral("ckmc"), QStringLiteral("仓库名称"), 220);
    grid_->addColumn(QStringLiteral("sfzck"), QStringLiteral("是否主仓库"), 100);
    grid_->setGridReadOnly(true);
    grid_->setRowSelect(true);
    v->addWidget(grid_, 1);

    connect(save, &QPushButton::clicked, this, &TFormckmcgl::BitBtn1Click);
    connect(refresh, &QPushButton::clicked, this, &TFormckmcgl::BitBtn3Click);
    connect(del, &QPushButton::clicked, this, &TFormckmcgl::BitBtn4Click);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    EnterMovesOn(this, save);
}

TFormckmcgl::~TFormckmcgl()
{
    if (Formckmcgl == this)
        Formckmcgl = nullptr;
}

void TFormckmcgl::closeEvent(QCloseEvent* e)
{
    MdiForm::closeEvent(e);
    // The list query is closed after the base close handling; the next FormShow reopens it.
    dbhouse->qckcx.close();
}

void TFormckmcgl::openList()
{
    dbhouse->qckcx.reopen(kListSql);
}

void TFormckmcgl::FormShow()
{
    edit1_->clear();
    // Only the name is cleared here; the number and the choice keep what they held.
    openList();
}

void TFormckmcgl::BitBtn3Click() { openList(); }

void TFormckmcgl::BitBtn1Click()
{
    if (const QString refusal = NewWarehouseRefusal(edit1_->text(), edit2_->text()); !refusal.isEmpty()) {
        Msg::show(refusal);
        return;
    }
    const QString main = comboBox1_->currentText();
    if (main.isEmpty()) {
        Msg::show(QStringLiteral("是否主仓库，不能为空"));
        return;
    }
    // Only a 是 choice is checked against the existing main warehouse; any other non-blank text is
    // saved as given.
    if (main == QStringLiteral("是") && HasMainWarehouse()) {
        Msg::show(QStringLiteral("存在一个主仓库，不能再保存！"));
        return;
    }
    AddWarehouse(edit1_->text(), edit2_->text(), main);
    edit1_->clear();
    edit2_->clear();
    // The choice is left blank, so the next save is refused until 是 or 否 is chosen again.
    comboBox1_->setCurrentText(QString());
    openList();
    FocusField(edit1_);  // the next warehouse starts at its name
}

void TFormckmcgl::BitBtn4Click()
{
    Query& list = dbhouse->qckcx;
    // With the list closed or empty there is nothing to delete, and no confirmation is asked.
    if (!list.active() || list.isEmpty())
        return;
    if (!Msg::confirmDestructive(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    // Deletes by the row's iid, then reopens the list so the grid drops the row.
    DeleteWarehouse(list.field(QStringLiteral("iid")).asInteger());
    openList();
}
