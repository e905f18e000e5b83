/*
 * MDI window for managing salespersons. The six buttons of the search row are built from a table
 * of object name, caption and handler. The grid reads from dbhouse->qywycx_s, while the search,
 * change, delete and export use dbhouse->qywycx. The editor's reopenList reruns that same query,
 * and closeEvent closes it. FormShow runs the search once when the window is shown.
 */
#include "masterdata/ywygl.h"
#include "core/dbhouse.h"
#include "masterdata/data/salespersons.h"
#include "windowkit/gridexport.h"
#include "masterdata/xzywy.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormywygl* Formywygl = nullptr;

TFormywygl::TFormywygl(QWidget* parent) : MdiForm(parent)
{
    setObjectName(QStringLiteral("Formywygl"));
    setWindowTitle(QStringLiteral("业务员管理"));
    auto* v = new QVBoxLayout(this);

    auto* group = named(new QGroupBox(QStringLiteral("查询条件"), this), "GroupBox1");
    auto* row = new QHBoxLayout(group);
    row->addWidget(named(new QLabel(QStringLiteral("姓名或电话"), group), "Label1"));
    edit1_ = named(new QLineEdit(group), "Edit1");
    edit1_->setFixedWidth(180);
    row->addWidget(edit1_);
    // Each entry gives a button's object name, its UTF-8 caption and the member function its click
    // calls.
    const struct {
        const char* name;
        const char* caption;
        void (TFormywygl::*handler)();
    } buttons[] = {
        {"BitBtn1", "查询", &TFormywygl::BitBtn1Click},   {"BitBtn2", "新增", &TFormywygl::BitBtn2Click},
        {"BitBtn3", "修改", &TFormywygl::BitBtn3Click},   {"BitBtn4", "删除", &TFormywygl::BitBtn4Click},
        {"BitBtn5", "导出Excel", &TFormywygl::BitBtn5Click}, {"BitBtn6", "返回", &TFormywygl::BitBtn6Click},
    };
    for (const auto& b : buttons) {
        auto* button = named(new QPushButton(QString::fromUtf8(b.caption), group), b.name);
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this, b.handler);
    }
    row->addStretch(1);
    v->addWidget(group);

    grid_ = named(new DbGrid(this), "dbgrid3");
    grid_->setDataSource(&dbhouse->qywycx_s);
    grid_->addColumn(QStringLiteral("xm"), QStringLiteral("姓名"), 120);
    grid_->addColumn(QStringLiteral("lxdh"), QStringLiteral("联系电话"), 140);
    grid_->addColumn(QStringLiteral("sfzh"), QStringLiteral("身份证号"), 180);
    grid_->addColumn(QStringLiteral("addr"), QStringLiteral("住址"), 320);
    grid_->setGridReadOnly(true);
    grid_->setRowSelect(true);
    grid_->setShowSerialNo(true);
    v->addWidget(grid_, 1);
}

// Formywygl is reset only when it still points to this window, so a newer window held in that
// variable is not lost.
TFormywygl::~TFormywygl()
{
    if (Formywygl == this)
        Formywygl = nullptr;
}

void TFormywygl::closeEvent(QCloseEvent* e)
{
    // The list query is closed when the window closes, and FormShow runs the search again the next
    // time it opens.
    MdiForm::closeEvent(e);
    dbhouse->qywycx.close();
}

void TFormywygl::FormShow() { BitBtn1Click(); }

void TFormywygl::BitBtn1Click()
{
    // Matches the start of the name or the phone: "13" finds "13800…" and also names that begin
    // with "13". An empty box gives "%", which lists everyone, and % or _ typed by the operator
    // act as wildcards.
    const QString pattern = edit1_->text() + QLatin1Char('%');
    dbhouse->qywycx.reopen(QStringLiteral("select * from dd_ywyb where xm like :xm or lxdh like :lxdh order by xm "),
                           {{QStringLiteral("xm"), pattern}, {QStringLiteral("lxdh"), pattern}});
}

void TFormywygl::BitBtn2Click()
{
    // The editor is a local modal dialog and is destroyed when Msg::exec returns.
    TFormxzywy editor(this);
    editor.iniClick();
    Msg::exec(editor);
}

void TFormywygl::BitBtn3Click()
{
    Query& q = dbhouse->qywycx;
    // Nothing happens before the first search or when the search found nobody.
    if (!q.active() || q.isEmpty())
        return;
    TFormxzywy editor(this);
    editor.iniClick();
    // editRow reads the current row, so the editor changes the salesperson selected in the grid.
    editor.editRow(q);
    Msg::exec(editor);
}

void TFormywygl::BitBtn4Click()
{
    Query& q = dbhouse->qywycx;
    if (!q.active() || q.isEmpty())
        return;
    if (!Msg::confirmDestructive(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    // The row is deleted by its iid, and then the search is run again with the current text.
    DeleteSalesperson(q.field(QStringLiteral("iid")).asInteger());
    BitBtn1Click();
}

// Exports the rows of qywycx using the grid's columns.
void TFormywygl::BitBtn5Click() { ExportGridEhXls(&dbhouse->qywycx, grid_); }

void TFormywygl::BitBtn6Click() { close(); }
