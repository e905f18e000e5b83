#include "core/dbhouse.h"
#include "support/data/dbtest.h"

// A database made before the period statements recorded their side opens
// with the side column added, keeps its rows, and takes a second start.
class SchemaUpgradeTest : public DbTest {};

TEST_F(SchemaUpgradeTest, OldStatementTablesGainTheSideColumn)
{
    const char* tables[] = {"x_cwmxb", "x_cwhzb", "x_cwmxb_bak", "x_cwhzb_bak"};
    for (const char* t : tables) {
        sqlExec(QStringLiteral("drop table %1").arg(QLatin1String(t)));
        sqlExec(QStringLiteral("create table %1 (iid INTEGER PRIMARY KEY AUTOINCREMENT, khbh TEXT COLLATE NOCASE)")
                    .arg(QLatin1String(t)));
        sqlExec(QStringLiteral("insert into %1(khbh) values('K001')").arg(QLatin1String(t)));
    }
    dbhouse->bringSchemaUpToDate();
    dbhouse->bringSchemaUpToDate();  // a second start changes nothing
    for (const char* t : tables) {
        SCOPED_TRACE(t);
        const QString table = QLatin1String(t);
        EXPECT_EQ(sqlCount(table, QStringLiteral("khbh='K001' and dzlx is null")), 1);
        sqlExec(QStringLiteral("insert into %1(khbh,dzlx) values('k002','应收款')").arg(table));
        EXPECT_EQ(sqlCount(table, QStringLiteral("khbh='K002' and dzlx='应收款'")), 1);
    }
}
