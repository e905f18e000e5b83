/*
 * Builds the common frame of the reminder lists: a filter group whose horizontal band the
 * subclasses fill in order through addLabel, addEdit, addBranchBox and addButtons, over a
 * read-only grid bound to the caller's data source. FormShow fills the branch box, so addBranchBox
 * must have run by then, and closing the window closes the shared query.
 */
#include "masterdata/reminderlist.h"
#include "windowkit/choicelists.h"
#include "core/global.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formkit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kAll = QStringLiteral("所有");
}

ReminderListForm::ReminderListForm(const char* name, const char* caption, Query& query, DataSource& source, QWidget* parent)
    : MdiForm(parent), query_(query)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromUtf8(caption));
    auto* v = new QVBoxLayout(this);
    // The group's layout is kept in filter_, and the group box is the parent of every field added
    // to the band later.
    auto* group = named(new QGroupBox(QStringLiteral("查询条件(不输入条件则查询所有数据)"), this), "GroupBox1");
    filter_ = new QHBoxLayout(group);
    v->addWidget(group);
    grid_ = new DbGrid(this);
    grid_->setDataSource(&source);
    grid_->setGridReadOnly(true);
    v->addWidget(grid_, 1);
}

void ReminderListForm::addLabel(const char* text, const char* name)
{
    auto* label = new QLabel(QString::fromUtf8(text), filter_->parentWidget());
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    filter_->addWidget(label);
}

QLineEdit* ReminderListForm::addEdit(const char* name, int width)
{
    auto* edit = named(new QLineEdit(filter_->parentWidget()), name);
    edit->setFixedWidth(width);
    filter_->addWidget(edit);
    return edit;
}

void ReminderListForm::addBranchBox()
{
    addLabel("分店名称", nullptr);
    comboBox2_ = named(new QComboBox(filter_->parentWidget()), "ComboBox2");
    comboBox2_->setMinimumWidth(140);
    filter_->addWidget(comboBox2_);
}

void ReminderListForm::addButtons()
{
    // Each entry pairs a button's object name and caption with the member it triggers; 查询 and
    // 导出Excel dispatch to the subclass's overrides.
    const struct {
        const char* name;
        const char* caption;
        void (ReminderListForm::*handler)();
    } buttons[] = {
        {"BitBtn38", "查询", &ReminderListForm::BitBtn38Click},
        {"BitBtn1", "导出Excel", &ReminderListForm::BitBtn1Click},
        {"BitBtn2", "返回", &ReminderListForm::BitBtn2Click},
    };
    for (const auto& b : buttons) {
        auto* button = named(new QPushButton(QString::fromUtf8(b.caption), filter_->parentWidget()), b.name);
        filter_->addWidget(button);
        connect(button, &QPushButton::clicked, this, b.handler);
    }
    // The stretch after the buttons keeps the band packed to the left, so addButtons is the last
    // call on the band.
    filter_->addStretch(1);
}

void ReminderListForm::FormShow()
{
    // "所有" before the branches; the operator's branch chosen, or nothing
    // when it is not among them.
    FillBranchNames(comboBox2_);
    // 所有 is inserted at index 0 only after the branches are filled, so it always comes first.
    comboBox2_->insertItem(0, kAll);
    // findText returns -1 when the operator's branch is not listed, which leaves the box with no
    // current item.
    comboBox2_->setCurrentIndex(comboBox2_->findText(Global->str_ckmc, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

bool ReminderListForm::allBranches() const { return comboBox2_->currentText() == kAll; }

QString ReminderListForm::branch() const { return comboBox2_->currentText(); }

void ReminderListForm::BitBtn2Click() { close(); }

void ReminderListForm::closeEvent(QCloseEvent* e)
{
    MdiForm::closeEvent(e);
    // The base close handling runs first; then the shared query is closed so its rows are not kept
    // once the list is gone.
    query_.close();
}
