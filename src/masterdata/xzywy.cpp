/*
 * Salesperson editor with four edits. editRow records the row's iid in editedRow_, and a value of
 * 0 means a new salesperson. BitBtn1Click then does one of three things: renames that row, updates
 * the salesperson who already has the name after asking first, or adds a new one. After each it
 * reruns the shared qywycx list and moves to the saved name. The hidden ini button and iniClick
 * clear the edits.
 */
#include "masterdata/xzywy.h"
#include "core/dbhouse.h"
#include "masterdata/data/salespersons.h"
#include "windowkit/dialogkit.h"
#include "platform/ui/enterkey.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/ui/taborder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormxzywy::TFormxzywy(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formxzywy"));
    setWindowTitle(QStringLiteral("编辑业务员"));
    // A fixed dialog border: no resizing, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* v = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    auto addRow = [&](int row, const char* label, const char* labelName, const char* editName) {
        form->addWidget(named(new QLabel(QString::fromUtf8(label), this), labelName), row, 0);
        auto* edit = named(new QLineEdit(this), editName);
        edit->setMinimumWidth(300);
        form->addWidget(edit, row, 1);
        return edit;
    };
    edit1_ = addRow(0, "姓名", "Label1", "Edit1");
    edit2_ = addRow(1, "联系电话", "Label2", "Edit2");
    edit3_ = addRow(2, "身份证号", "Label3", "Edit3");
    edit4_ = addRow(3, "住址", "Label4", "Edit4");
    v->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* save = named(new QPushButton(QStringLiteral("保存"), this), "BitBtn1");
    auto* back = named(new QPushButton(QStringLiteral("返回"), this), "BitBtn2");
    auto* ini = named(new QPushButton(QStringLiteral("ini"), this), "ini");
    ini->hide();
    buttons->addWidget(save);
    buttons->addWidget(back);
    buttons->addStretch(1);
    v->addLayout(buttons);
    v->setSizeConstraint(QLayout::SetFixedSize);
    NoDefaultButtons(this);

    connect(save, &QPushButton::clicked, this, &TFormxzywy::BitBtn1Click);
    connect(back, &QPushButton::clicked, this, &TFormxzywy::BitBtn2Click);
    connect(ini, &QPushButton::clicked, this, &TFormxzywy::iniClick);
    TabInReadingOrder(this);
    EnterMovesOn(this, save);
}

void TFormxzywy::iniClick()
{
    for (QLineEdit* e : {edit1_, edit2_, edit3_, edit4_})
        e->clear();
}

void TFormxzywy::editRow(Query& list)
{
    // A nonzero iid switches 保存 from adding to changing this row.
    editedRow_ = list.field(QStringLiteral("iid")).asInteger();
    edit1_->setText(list.field(QStringLiteral("xm")).asString());
    edit2_->setText(list.field(QStringLiteral("lxdh")).asString());
    edit3_->setText(list.field(QStringLiteral("sfzh")).asString());
    edit4_->setText(list.field(QStringLiteral("addr")).asString());
}

void TFormxzywy::BitBtn2Click() { close(); }

void TFormxzywy::BitBtn1Click()
{
    // Blanks around a name would make a second salesperson of the same name.
    const QString name = edit1_->text().trimmed();
    if (name.isEmpty()) {
        Msg::info(QStringLiteral("姓名不能为空！"));
        edit1_->setFocus();
        return;
    }
    // Only the name is trimmed; the phone, ID number and address are saved as typed.
    const Salesperson typed{name, edit2_->text(), edit3_->text(), edit4_->text()};
    bool adding = false;
    // editedRow_ is passed to SalespersonNameTaken so the row being edited does not count as a
    // clash with its own name.
    if (editedRow_ != 0) {
        // A changed name renames this salesperson; it may not take the
        // name of another one, as the editor finds salespersons by name.
        if (SalespersonNameTaken(name, editedRow_)) {
            Msg::info(QStringLiteral("该业务员姓名已经存在，请重新输入！"));
            edit1_->setFocus();
            return;
        }
        ChangeSalesperson(editedRow_, typed);
    } else if (SalespersonNameTaken(name)) {
        // Declining leaves the dialog open with the edits unchanged. Accepting updates the
        // salesperson who has that name, and editedRow_ stays 0.
        if (!Msg::confirmDestructive(QStringLiteral("存在相同的业务员姓名，您确定要更新原来的记录吗？")))
            return;
        ChangeSalespersonByName(typed);
    } else {
        adding = true;
        AddSalesperson(typed);
    }
    // The list is rerun before the message, so it already shows the saved salesperson.
    reopenList(name);
    // After an add the dialog stays open and cleared, ready for the next entry, while an update
    // closes it. For example, saving "张三" twice as new leads the second time to the update
    // question.
    if (adding) {
        iniClick();  // ready for the next salesperson
        edit1_->setFocus();
        Msg::info(QStringLiteral("新增保存成功！"));
    } else {
        Msg::info(QStringLiteral("修改成功！"));
        close();
    }
}

// Reruns qywycx and moves to the row with the given name.
void TFormxzywy::reopenList(const QString& name)
{
    Query& list = dbhouse->qywycx;
    // A query with no SQL has never been searched, so there is no list to refresh.
    if (list.sql().isEmpty())
        return;
    list.close();
    // open() runs the query's stored statement again, and locate() then moves to the first row
    // whose xm equals the name.
    list.open();
    list.locate(QStringLiteral("xm"), name);
}
