/*
 * Reads and checks the warehouse rows of dd_ckmcb and adds or deletes them. The main warehouse is
 * the row whose sfzck is "是". NewWarehouseRefusal runs the empty and duplicate checks, and
 * AddWarehouse repeats those checks inside its own transaction before it inserts.
 */
#include "masterdata/data/warehouses.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <optional>

QString MainWarehouseName()
{
    Query q(QStringLiteral("mainwarehouse"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select ckmc from dd_ckmcb where sfzck= :sfzck "), {{QStringLiteral("sfzck"), QStringLiteral("是")}});
    // If more than one row is marked, the name comes from the first row the query returns.
    return q.isEmpty() ? QString() : q.field(0).asString();
}

bool HasMainWarehouse()
{
    Query q(QStringLiteral("mainwarehouse"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select count(*) as expr1001 from dd_ckmcb where  sfzck= :sfzck  "),
             {{QStringLiteral("sfzck"), QStringLiteral("是")}});
    // Counts the marked rows, so any number above 0 gives true.
    return q.field(0).asInteger() != 0;
}

namespace {

// The name of the warehouse whose `column` is `value` (blanks around either
// and letter case aside); none when no warehouse keeps it.
std::optional<QString> warehouseWith(const char* column, const QString& value)
{
    Query q(QStringLiteral("warehousetaken"), &dbhouse->adoconn);
    // Both sides are compared trimmed and ignoring case, and the oldest row by iid gives the name
    // when several match.
    q.reopen(QStringLiteral("select ckmc from dd_ckmcb where trim(%1)= :v collate nocase order by iid limit 1")
                 .arg(QLatin1String(column)),
             {{QStringLiteral("v"), value}});
    if (q.isEmpty())
        return std::nullopt;
    return q.field(0).asString();
}

} // namespace

QString NewWarehouseRefusal(const QString& ckmc, const QString& ckbh)
{
    const QString name = ckmc.trimmed(), number = ckbh.trimmed();
    // Kept without the blanks around it, a name or number of blanks alone is none.
    if (number.isEmpty())
        return QStringLiteral("分店编号，不能为空");
    if (name.isEmpty())
        return QStringLiteral("分店名称，不能为空");
    // The name clash is checked before the number clash, so when both clash only the name is
    // reported.
    if (const std::optional<QString> kept = warehouseWith("ckmc", name))
        return QStringLiteral("仓库名称“%1”已经有了，不能再保存！").arg(*kept);
    if (const std::optional<QString> kept = warehouseWith("ckbh", number))
        return QStringLiteral("仓库编号“%1”已经是仓库“%2”的编号，不能再保存！").arg(number, *kept);
    return QString();
}

void AddWarehouse(const QString& ckmc, const QString& ckbh, const QString& sfzck)
{
    // Trimmed here, so the stored values are the same ones the refusal checks ran on.
    const QString name = ckmc.trimmed(), number = ckbh.trimmed();
    Transaction t(dbhouse->adoconn);
    // The check runs inside the transaction; throwing here skips the insert and the commit.
    if (const QString refusal = NewWarehouseRefusal(name, number); !refusal.isEmpty())
        throw DbError(refusal);
    dbwrites->qin.run(QStringLiteral("insert into dd_ckmcb(ckmc,sfzck,ckbh) values(:ckmc,:sfzck,:ckbh)"),
                     {{QStringLiteral("ckmc"), name}, {QStringLiteral("sfzck"), sfzck}, {QStringLiteral("ckbh"), number}});
    t.commit();
}

void DeleteWarehouse(qint64 iid)
{
    dbwrites->qup.run(QStringLiteral("delete from dd_ckmcb where iid= :iid "), {{QStringLiteral("iid"), iid}});
}
