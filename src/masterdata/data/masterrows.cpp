/*
 * Writes and checks the rows of the customer, supplier and goods tables. A value's column name is
 * mapped to the schema's stored name and bound through a generated parameter v0, v1 and so on.
 * Inserts and updates run inside a Transaction together with an optional extra callback, and
 * imports share one transaction across all their rows. Deletion is guarded by a fixed list of
 * referencing tables for each kind, and the same list drives the bulk removal of unused goods. The
 * goods helpers also replace pictures and set or clear the picker's marks.
 */
#include "masterdata/data/masterrows.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "ledger/stock.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"

namespace {

// `commit` is reached only when both `write` and `also` return, so an exception from either skips
// it.
void runInUnit(const std::function<void()>& write, const std::function<void()>& also)
{
    Transaction t(dbhouse->adoconn);
    write();
    if (also)
        also();
    t.commit();
}

// The values' columns by the schema's names and a parameter of its own for
// each (v0, v1 ...): nothing of the values' names goes into a statement.
struct NamedValues {
    QStringList columns, parameters;
};
// `bindValues` walks `values` in the same key order as this loop, so the i-th column lines up with
// parameter v<i>.
NamedValues named(const MasterKind& k, const QVariantMap& values)
{
    NamedValues out;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        out.columns << StoredColumn(dbhouse->adoconn, k.table, it.key());
        out.parameters << QStringLiteral("v%1").arg(out.parameters.size());
    }
    return out;
}

QString setList(const NamedValues& n)
{
    QStringList sets;
    for (qsizetype i = 0; i < n.columns.size(); ++i)
        sets << QStringLiteral("%1= :%2").arg(n.columns[i], n.parameters[i]);
    return sets.join(QLatin1Char(','));
}

void bindValues(EditableQuery& q, const NamedValues& n, const QVariantMap& values)
{
    qsizetype i = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i)
        q.param(n.parameters[i]) = it.value();
}

void insertRow(const MasterKind& k, const QString& code, const QVariantMap& values, const CategoryFiling& filing)
{
    const NamedValues n = named(k, values);
    EditableQuery& q = dbwrites->qin;
    // For example, dd_khmcb with values {khmc} gives "insert into
    // dd_khmcb(khbh,khmc,lb,jiid,fid,...) values(:khbh,:v0,:lb,:jiid,:fid,...)". An empty map
    // leaves out the comma and the value columns.
    q.setStatement(QStringLiteral("insert into %1(%2%3%4) values(:%2%5%6)")
                       .arg(k.table, k.codeField, n.columns.isEmpty() ? QString() : QLatin1Char(',') + n.columns.join(QLatin1Char(',')),
                            QLatin1Char(',') + CategoryFiling::columns(),
                            n.parameters.isEmpty() ? QString() : QStringLiteral(",:") + n.parameters.join(QStringLiteral(",:")),
                            QLatin1Char(',') + CategoryFiling::parameters()));
    // The code's parameter is named after the code column, matching the ":%2" placeholder above.
    q.param(k.codeField) = code;
    bindValues(q, n, values);
    filing.bind(q);
    q.execSQL();
}

void updateRow(const MasterKind& k, const QString& code, const QVariantMap& values)
{
    // With nothing to change no statement runs, since an update needs at least one column in its
    // set list.
    if (values.isEmpty())
        return;
    const NamedValues n = named(k, values);
    EditableQuery& q = dbwrites->qin;
    q.setStatement(QStringLiteral("update %1 set %2 where %3= :%3 ").arg(k.table, setList(n), k.codeField));
    q.param(k.codeField) = code;
    bindValues(q, n, values);
    q.execSQL();
}

MasterReference ref(const char* table, const char* column, const char* what, const char* where = "")
{
    return {QLatin1String(table), QLatin1String(column), QString::fromUtf8(what), QString::fromUtf8(where)};
}

// The condition that a row of the kind's table is named by a reference.
QString referencedCondition(const MasterKind& k, const std::vector<MasterReference>& references)
{
    QStringList any;
    for (const MasterReference& r : references)
        any << QStringLiteral("exists (select 1 from %1 where %1.%2=%3.%4%5)")
                   .arg(r.table, r.column, k.table, k.codeField,
                        r.where.isEmpty() ? QString() : QStringLiteral(" and ") + r.where);
    // With no references the condition is "0", so no row counts as referenced.
    return any.isEmpty() ? QStringLiteral("0") : QStringLiteral("(") + any.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

int countOf(const QString& sql)
{
    Query q(QStringLiteral("mastercount"), &dbhouse->adoconn);
    q.reopen(sql);
    // Reads the first column of the first row, which for a count statement is the count itself.
    return int(q.field(0).asInteger());
}

void deletePictures(const QString& spbh)
{
    dbwrites->qdel.run(QStringLiteral("delete from dd_sptpb where spbh= :spbh "), {{QStringLiteral("spbh"), spbh}});
}

} // namespace

bool MasterRowExists(const MasterKind& k, const QString& code)
{
    Query q(QStringLiteral("masterexists"), &dbhouse->adoconn);
    // Takes the code parameter name from the code column, so it matches the ":%2" in the
    // statement.
    q.reopen(QStringLiteral("select count(*) as expr1001 from %1 where %2= :%2 ").arg(k.table, k.codeField), {{k.codeField, code}});
    return q.field(0).asInteger() != 0;
}

void InsertMasterRow(const MasterKind& k, const QString& code, const QVariantMap& values, const CategoryFiling& filing,
                     const std::function<void()>& alsoInTheUnit)
{
    runInUnit([&] { insertRow(k, code, values, filing); }, alsoInTheUnit);
}

void UpdateMasterRow(const MasterKind& k, const QString& code, const QVariantMap& values, const std::function<void()>& alsoInTheUnit)
{
    runInUnit([&] { updateRow(k, code, values); }, alsoInTheUnit);
}

void ImportMasterRows(const MasterKind& k, const CategoryChoice& chosen, const std::function<std::optional<ImportedRow>()>& next)
{
    Transaction t(dbhouse->adoconn);
    std::optional<CategoryFiling> filing;
    // Rows are pulled until `next` returns no value; an exception anywhere leaves the loop before
    // the commit.
    while (const std::optional<ImportedRow> row = next()) {
        // The check runs on the same connection inside the open transaction, so a code inserted
        // earlier in this import is then updated rather than inserted again.
        if (MasterRowExists(k, row->code)) {
            updateRow(k, row->code, row->values);
        } else {
            // Read once per import: every new row goes into the same category.
            if (!filing)
                filing = CategoryFiling::of(chosen, k.treeTable);
            insertRow(k, row->code, row->values, *filing);
        }
    }
    t.commit();
}

const std::vector<MasterReference>& ReferencesOf(const MasterKind& k)
{
    static const std::vector<MasterReference> customers{
        ref("dd_ckhzb", "khbh", "出库单"),          ref("dd_ckmxb", "khbh", "出库单"),
        ref("dd_ckhzbth", "khbh", "出库退货单"),    ref("dd_ckmxbth", "khbh", "出库退货单"),
        ref("dd_hzb", "khbh", "销售订单"),          ref("dd_mxb", "khbh", "销售订单"),
        ref("dd_hkb", "khbh", "收款记录", "bz='应收款'"), ref("x_cwhzb_bak", "khbh", "保存的对账单")};
    static const std::vector<MasterReference> suppliers{
        ref("dd_rkhzb", "khbh", "入库单"),          ref("dd_rkmxb", "khbh", "入库单"),
        ref("dd_rkhzbth", "khbh", "入库退货单"),    ref("dd_rkmxbth", "khbh", "入库退货单"),
        ref("dd_cghzb", "khbh", "采购单"),          ref("dd_cgmxb", "khbh", "采购单"),
        ref("dd_hkb", "khbh", "付款记录", "bz='应付款'"), ref("x_cwhzb_bak", "khbh", "保存的对账单")};
    static const std::vector<MasterReference> goods{
        ref("dd_rkmxb", "spbh", "入库单"),   ref("dd_rkmxbth", "spbh", "入库退货单"), ref("dd_ckmxb", "spbh", "出库单"),
        ref("dd_ckmxbth", "spbh", "出库退货单"), ref("dd_mxb", "spbh", "销售订单"),   ref("dd_cgmxb", "spbh", "采购单"),
        ref("dd_dbmxb", "spbh", "调拨单"),   ref("dd_bsmxb", "spbh", "报损单"),       ref("dd_ckpdb", "spbh", "盘点记录"),
        ref("dd_kcb", "spbh", "库存", "coalesce(kcsl,0)<>0")};
    // Picks the list by object identity, which works because kinds are never copied. A kind that
    // is neither customer nor supplier gets the goods list.
    return &k == &CustomerMaster ? customers : &k == &SupplierMaster ? suppliers : goods;
}

std::optional<MasterReference> ReferenceTo(const MasterKind& k, const QString& code)
{
    Query q(QStringLiteral("masterreference"), &dbhouse->adoconn);
    for (const MasterReference& r : ReferencesOf(k)) {
        // Runs one count per reference in list order and stops at the first with a match; for
        // goods, stock rows count only where coalesce(kcsl,0) is not 0.
        q.reopen(QStringLiteral("select count(*) as expr1001 from %1 where %2= :code %3")
                     .arg(r.table, r.column, r.where.isEmpty() ? QString() : QStringLiteral("and ") + r.where),
                 {{QStringLiteral("code"), code}});
        if (q.field(0).asInteger() > 0)
            return r;
    }
    return std::nullopt;
}

void DeleteMasterRow(const MasterKind& k, const QString& code)
{
    Transaction t(dbhouse->adoconn);
    dbwrites->qdel.run(QStringLiteral("delete from %1 where %2= :code ").arg(k.table, k.codeField), {{QStringLiteral("code"), code}});
    // Only goods have pictures and stock rows, so those go with the row inside the same unit.
    if (&k == &GoodsMaster) {
        deletePictures(code);
        DeleteEmptyStockRows(code);
    }
    t.commit();
}

GoodsDeleted DeleteUnusedGoods()
{
    const QString used = referencedCondition(GoodsMaster, ReferencesOf(GoodsMaster));
    const QString unused = QStringLiteral("select spbh from dd_spmcb where not %1").arg(used);
    GoodsDeleted out;
    Transaction t(dbhouse->adoconn);
    // Both counts are taken before anything is deleted, so kept plus deleted is the number of
    // goods rows there were.
    out.kept = countOf(QStringLiteral("select count(*) as expr1001 from dd_spmcb where %1").arg(used));
    out.deleted = countOf(QStringLiteral("select count(*) as expr1001 from dd_spmcb where not %1").arg(used));
    QStringList codes;
    {
        // The codes are collected first because DeleteEmptyStockRows works one code at a time, and
        // their rows are about to go.
        Query q(QStringLiteral("unusedgoods"), &dbhouse->adoconn);
        q.reopen(unused);
        for (q.first(); !q.eof(); q.next())
            codes << q.field(0).asString();
    }
    // Pictures go before the goods rows because the subquery `unused` reads dd_spmcb; run
    // afterwards, it would find nothing.
    dbwrites->qdel.run(QStringLiteral("delete from dd_sptpb where spbh in (%1)").arg(unused));
    for (const QString& code : codes)
        DeleteEmptyStockRows(code);
    dbwrites->qdel.run(QStringLiteral("delete from dd_spmcb where not %1").arg(used));
    t.commit();
    return out;
}

void StoreGoodsPicture(const QString& spbh, const QByteArray& jpeg)
{
    Transaction t(dbhouse->adoconn);
    // Any earlier pictures are removed first, so the item is left with this one picture.
    deletePictures(spbh);
    dbwrites->qsave3.insertRow(QStringLiteral("dd_sptpb"), {{QStringLiteral("spbh"), spbh}, {QStringLiteral("tp"), jpeg}});
    t.commit();
}

void ClearGoodsTicks()
{
    // Clears both marks on every goods row, since the statement has no where clause.
    dbwrites->qup.run(QStringLiteral("update dd_spmcb set sfxz= :t0,sfzx= :sfzx "),
                     {{QStringLiteral("t0"), false}, {QStringLiteral("sfzx"), false}});
}

void SetGoodsMarks(const std::vector<qint64>& iids, const QString& mark, bool on)
{
    // The mark is spliced into the statement as a column name, so only these two names are let
    // through.
    if (mark != QLatin1String("sfxz") && mark != QLatin1String("sfzx"))
        throw DbError(QStringLiteral("商品资料没有可以钩选的“%1”").arg(mark));
    Transaction unit(dbhouse->adoconn);
    for (const qint64 iid : iids)
        dbwrites->qup.run(QStringLiteral("update dd_spmcb set %1= :on where iid= :iid ").arg(mark),
                          {{QStringLiteral("on"), on}, {QStringLiteral("iid"), iid}});
    unit.commit();
}

void ClearNegativePoints()
{
    // Only negative points are touched; 0 and above stay as they are.
    dbwrites->qup.run(QStringLiteral("update dd_khmcb set jf= :t0 where jf< :t1  "), {{QStringLiteral("t0"), 0}, {QStringLiteral("t1"), 0}});
}
