/*
 * Builds the batch lookup over dd_jyphb, where a goods item's batches are searched by batch-number
 * prefix and can be deleted one at a time or all shown at once. PickBatch opens the item's batches
 * in qdcjy, puts its code in the hidden Edit2 and shows the shared dialog. BitBtn3Click then reads
 * Edit2 so that later searches stay on the same item.
 */
#include "masterdata/dcjyxx.h"
#include "core/dbhouse.h"
#include "ledger/stock.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QLineEdit>
#include <QPushButton>

TFormdcjyxx* Formdcjyxx = nullptr;

namespace {
PickerLayout batchPicker()
{
    PickerLayout s;
    s.objectName = "Formdcjyxx";
    s.caption = QStringLiteral("生产日期有效期批号查询");
    s.source = &dbhouse->qdcjy_s;
    s.chooseCaption = "确定";
    s.columns = {PickerColumn("spbh", "商品编号", 100), PickerColumn("spmc", "商品名称", 160),
                 PickerColumn("xhgg", "型号规格 ", 110), PickerColumn("scrq", "生产日期", 90),
                 PickerColumn("yxrq", "有效日期", 90),   PickerColumn("ph", "批号", 100)};
    return s;
}

// A closed query or one with no rows means there is nothing to delete.
bool listed(Query& q) { return q.active() && !q.isEmpty(); }

// The same statement and parameters read again.
void reopen(Query& q)
{
    // Closing and then opening runs the held statement again with the parameters it still holds.
    q.close();
    q.open();
}
} // namespace

TFormdcjyxx::TFormdcjyxx(QWidget* owner) : TStockLookup(batchPicker(), "请输入批号", owner)
{
    Edit2 = named(new QLineEdit(this), "Edit2");
    // Hidden, because it only carries the goods code that PickBatch's prepare step writes into it.
    Edit2->hide();
    deleteOneButton = named(new QPushButton(QStringLiteral("删除一条"), this), "BitBtn4");
    deleteShownButton = named(new QPushButton(QStringLiteral("批量删除"), this), "BitBtn5");
    connect(deleteOneButton, &QPushButton::clicked, this, &TFormdcjyxx::BitBtn4Click);
    connect(deleteShownButton, &QPushButton::clicked, this, &TFormdcjyxx::BitBtn5Click);
    finishLayout({deleteOneButton, deleteShownButton});
}

void TFormdcjyxx::BitBtn3Click()
{
    // Prefix match: typing "A1" searches ph like "A1%", only within the item held in Edit2.
    dbhouse->qdcjy.reopen(QStringLiteral("select * from dd_jyphb where spbh= :spbh and  ph like :ph   order by scrq ,ph "),
                          {{QStringLiteral("spbh"), Edit2->text()}, {QStringLiteral("ph"), Edit1->text() + QLatin1Char('%')}});
}

void TFormdcjyxx::BitBtn4Click()
{
    Query& q = dbhouse->qdcjy;
    if (!listed(q) || !Msg::confirmDestructive(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    // Deletes the row under the cursor, read by its iid.
    DeleteBatch(q.field(QStringLiteral("iid")).asInteger());
    reopen(q);
}

void TFormdcjyxx::BitBtn5Click()
{
    Query& q = dbhouse->qdcjy;
    if (!listed(q) || !Msg::confirmDestructive(QStringLiteral("您确定批量删除当前显示的这些记录吗？")))
        return;
    // All the rows shown go, or none.
    std::vector<qint64> iids;
    // Reads every row by index instead of moving the cursor, so the whole set is collected in one
    // pass.
    const int col = q.fieldIndex(QStringLiteral("iid"));
    for (int r = 0; r < q.recordCount(); ++r)
        iids.push_back(q.value(r, col).toLongLong());
    DeleteBatches(iids);
    reopen(q);
    // After the refill, the cursor is put back on the first row.
    q.first();
}

PickOutcome PickBatch(QWidget* owner, const QString& spbh, bool ordered, const std::function<void(Query&)>& take)
{
    // `ordered` sorts by production date and then batch number; otherwise the rows come in the
    // order the database returns them.
    Query& q = dbhouse->qdcjy.reopen(ordered ? QStringLiteral("select * from dd_jyphb where spbh= :spbh   order by scrq ,ph ")
                                             : QStringLiteral("select * from dd_jyphb where spbh= :spbh "),
                                     {{QStringLiteral("spbh"), spbh}});
    PickOptions options;
    // Even a single batch is shown for the clerk to confirm rather than taken straight away.
    options.takeSingleRow = false;
    // The cast holds because the dialog passed in is Formdcjyxx. The item's code goes into Edit2
    // so the dialog's own searches keep to that item.
    options.prepare = [spbh](QDialog& d) { static_cast<TFormdcjyxx&>(d).Edit2->setText(spbh); };
    return PickFromQuery(owner, Formdcjyxx, q, options, take);
}
