/*
 * The summary-phrase picker: TPickerDialog gets a one-column layout showing zymc from qcwzy_s, and
 * this class adds a search band around the base's choose and cancel buttons. 查询 reopens qcwzy with
 * a contains filter on x_zyb. 删除 removes the current phrase by iid and reads the list again.
 */
#include "finance/dczyxx.h"
#include "core/dbhouse.h"
#include "finance/data/financerows.h"
#include "finance/financekit.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "documentcore/entrycore.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormdczyxx* Formdczyxx = nullptr;

namespace {

// The grid has one column, zymc titled 摘要名称 at width 500; the dialog's object name and grid name
// come from here too.
PickerLayout descriptions()
{
    PickerLayout s;
    s.objectName = "Formdczyxx";
    s.caption = QStringLiteral("摘要信息查询");
    s.source = &dbhouse->qcwzy_s;
    GridColumn name;
    name.fieldName = QStringLiteral("zymc");
    name.title = QStringLiteral("摘要名称");
    name.width = 500;
    s.columns = {name};
    s.gridName = "DBGrid1";
    return s;
}

} // namespace

TFormdczyxx::TFormdczyxx(QWidget* owner) : TPickerDialog(descriptions(), owner)
{
    auto* group = named(new QGroupBox(QStringLiteral("查询条件"), this), "GroupBox1");
    auto* h = new QHBoxLayout(group);
    h->addWidget(named(new QLabel(QStringLiteral("摘要名称"), group), "Label2"));
    Edit1 = named(new QLineEdit(group), "Edit1");
    Edit1->setMinimumWidth(160);
    h->addWidget(Edit1);
    h->addWidget(named(new QLabel(QStringLiteral("(支持模糊查询)"), group), "Label1"));
    spSkinButton1 = named(new QPushButton(QStringLiteral("查询"), group), "spSkinButton1");
    BitBtn3 = named(new QPushButton(QStringLiteral("删除"), group), "BitBtn3");
    // The base's cancel button is relabelled 返回 and, with chooseButton, moved into the search
    // band.
    cancelButton->setText(QStringLiteral("返回"));
    h->addWidget(spSkinButton1);
    h->addWidget(chooseButton);
    h->addWidget(cancelButton);
    h->addWidget(BitBtn3);
    h->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addWidget(dbgrid3, 1);
    resize(620, 420);
    OnClick(spSkinButton1, [this] { spSkinButton1Click(); });
    OnClick(BitBtn3, [this] { BitBtn3Click(); });
}

void TFormdczyxx::FormShow() { dbgrid3->setFocus(); }

void TFormdczyxx::spSkinButton1Click()
{
    // A contains match ordered by name, e.g. 运费 finds every phrase holding it; an empty box lists
    // all phrases.
    dbhouse->qcwzy.reopen(QStringLiteral("select * from x_zyb where zymc like :zymc order by zymc "),
                {{QStringLiteral("zymc"), QLatin1Char('%') + Edit1->text() + QLatin1Char('%')}});
}

void TFormdczyxx::BitBtn3Click()
{
    // The question comes before the row is read, so it is asked even on an empty list, which then
    // passes iid 0.
    if (!Msg::confirmDestructive(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    Query& q = dbhouse->qcwzy;
    const qint64 iid = q.active() && !q.isEmpty() ? q.field(QStringLiteral("iid")).asInteger() : 0;
    RemoveDescription(iid);
    // Closing and opening again reads the table anew, so the deleted phrase leaves the list.
    q.close();
    q.open();
}
