/*
 * Fills its fields from the grid's last find, enables the find button only while there is text,
 * and on each click builds a GridFind from the fields and hands it to the grid. When the grid
 * finds nothing, a message names the text; either way the dialog stays open for the next search.
 */
#include "platform/ui/gridfinddialog.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GridFindDialog::GridFindDialog(DbGrid* grid) : QDialog(grid), grid_(grid)
{
    setObjectName(QStringLiteral("GridFindDialog"));
    setWindowTitle(QStringLiteral("查找"));
    // Seeding from the last find lets a reopened dialog repeat the previous search at once.
    const GridFind& last = grid->lastFind();

    text_ = new QLineEdit(last.text, this);
    text_->setObjectName(QStringLiteral("FindText"));
    scope_ = new QComboBox(this);
    scope_->setObjectName(QStringLiteral("FindIn"));
    scope_->addItems({QStringLiteral("所有列"), QStringLiteral("当前列")});
    scope_->setCurrentIndex(last.currentColumnOnly ? 1 : 0);
    match_ = new QComboBox(this);
    match_->setObjectName(QStringLiteral("Matching"));
    // Item order must match GridFind::Match, since the index is cast straight to and from it:
    // index 2 (字段开头) is Match(2).
    match_->addItems({QStringLiteral("字段任意部分"), QStringLiteral("整个字段"), QStringLiteral("字段开头")});
    match_->setCurrentIndex(int(last.match));
    direction_ = new QComboBox(this);
    direction_->setObjectName(QStringLiteral("Direction"));
    // Item order must match GridFind::Direction in the same way as the match box.
    direction_->addItems({QStringLiteral("全部"), QStringLiteral("向下"), QStringLiteral("向上")});
    direction_->setCurrentIndex(int(last.direction));
    case_ = new QCheckBox(QStringLiteral("区分大小写"), this);
    case_->setObjectName(QStringLiteral("CaseSensitive"));
    case_->setChecked(last.caseSensitive);

    next_ = new QPushButton(QStringLiteral("查找下一个"), this);
    next_->setObjectName(QStringLiteral("FindNext"));
    next_->setDefault(true);
    // The default button stays disabled while the text is empty, so Enter does nothing then.
    next_->setEnabled(!last.text.isEmpty());
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("查找内容："), text_);
    form->addRow(QStringLiteral("查找范围："), scope_);
    form->addRow(QStringLiteral("匹配："), match_);
    form->addRow(QStringLiteral("方向："), direction_);
    form->addRow(QString(), case_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(next_);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);

    connect(text_, &QLineEdit::textChanged, this, [this](const QString& t) { next_->setEnabled(!t.isEmpty()); });
    connect(next_, &QPushButton::clicked, this, &GridFindDialog::FindNextClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void GridFindDialog::FindNextClick()
{
    GridFind w;
    w.text = text_->text();
    // FindNextClick is public and may be called without the button, so empty text is checked again
    // here.
    if (w.text.isEmpty())
        return;
    // Index 1 is 当前列; any other index searches all columns.
    w.currentColumnOnly = scope_->currentIndex() == 1;
    w.match = GridFind::Match(match_->currentIndex());
    w.direction = GridFind::Direction(direction_->currentIndex());
    w.caseSensitive = case_->isChecked();
    // A false return from find means no match, and the message then quotes the searched text.
    if (!grid_->find(w))
        Msg::info(QStringLiteral("没有找到“%1”。").arg(w.text), QStringLiteral("查找"));
}
