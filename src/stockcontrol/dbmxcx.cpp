/*
 * Sets up a query over the transfer lines table alone, with no header join. Goods text, period,
 * transfer number and the two warehouse names narrow it. Rows are sorted by the transfer key and
 * then by iid, so each transfer's lines stay together in the order they were stored.
 */
#include "stockcontrol/dbmxcx.h"
#include "documentcore/documentkind.h"
#include "core/dbhouse.h"
#include "documents/querycolumns.h"

#include <QComboBox>
#include <QLineEdit>

TFormdbmxcx* Formdbmxcx = nullptr;

namespace {

ListLayout transferLines()
{
    ListLayout s;
    s.objectName = "Formdbmxcx";
    s.caption = QStringLiteral("调拨明细查询");
    s.list = &dbhouse->qdbmxcx;
    s.listSource = &dbhouse->qdbmxcx_s;
    const DocumentKind& k = TransferKind();
    // The "where 1=1" lets each condition, which starts with " and ", be appended as it is,
    // whichever conditions are filled.
    s.listSql = QStringLiteral("select * from %1 where 1=1 ").arg(k.lines);
    s.order = QStringLiteral(" order by %1,iid ").arg(k.key);
    s.keyField = k.key;
    s.listGridName = "DBGrid2";
    s.remembersClick = false;
    return s;
}

} // namespace

TFormdbmxcx::TFormdbmxcx(QWidget* parent) : TLineQueryForm(transferLines(), parent)
{
    Edit6 = addEdit("Edit6", "商品编号或名称或规格", 130);
    addPeriod();
    Edit1 = addEdit("Edit1", "调拨单号");
    cbrk = addChoice("cbrk", "调入仓库名", FillWarehouseChoices);
    cbck = addChoice("cbck", "调出仓库名", FillWarehouseChoices);
    addQueryButtons("spSkinButton2");
    // Once the period's fields are passed, focus goes to the transfer number rather than to the
    // warehouse boxes.
    focusAfterPeriod = Edit1;

    // The code from its start, the name or model anywhere.
    setConditions({{Edit6, QStringLiteral(" and (spbh like :spbh or spmc like '%'||:spbh or xhgg like '%'||:spbh ) "),
                    QStringLiteral("spbh"), FilterMatch::StartsWith},
                   periodConditions()[0],
                   periodConditions()[1],
                   LikeCondition(Edit1, QStringLiteral("djh")),
                   EqualCondition(cbck, QStringLiteral("dcckmc")),
                   EqualCondition(cbrk, QStringLiteral("drckmc"))});

    // The true in the quantity's entry marks it for a footer sum, and it is the only column here
    // marked that way. For example, typing A1 in the goods field binds spbh as A1%, so spmc and
    // xhgg are matched against %A1%.
    AddQueryColumns(dbgrid3, {{"djh", "调拨单号"},
                              {"drckmc", "调入仓库名称"},
                              {"dcckmc", "调出仓库名称"},
                              {"spbh", "商品编号"},
                              {"spmc", "商品名称"},
                              {"xhgg", "型号规格"},
                              {"dw", "单位"},
                              {"dbsl", "调拨数量", "", true},
                              {"drq", "日期"},
                              {"czy", "操作员"}});
}

TFormdbmxcx::~TFormdbmxcx()
{
    // The global is reset only if it still points here.
    if (Formdbmxcx == this)
        Formdbmxcx = nullptr;
}
