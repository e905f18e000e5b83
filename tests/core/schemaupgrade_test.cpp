#include "core/dbhouse.h"
#include "platform/db/query.h"
#include "support/data/dbtest.h"

// A database made before the period statements recorded their side, and
// before saved statements kept their credits, opens with the columns
// added, keeps its rows, and takes a second start.
class SchemaUpgradeTest : public DbTest {};

TEST_F(SchemaUpgradeTest, OldStatementTablesGainTheSideAndCreditColumns)
{
    const struct {
        const char* table;
        const char* added;  // columns given a value by the insert after the upgrade
        const char* values;
    } tables[] = {
        {"x_cwmxb", "dzlx", "'应收款'"},
        {"x_cwhzb", "dzlx", "'应收款'"},
        {"x_cwmxb_bak", "dzlx,ye", "'应收款',12.5"},
        {"x_cwhzb_bak", "dzlx,sqye,ye", "'应收款',200.5,160.25"},
    };
    for (const auto& t : tables) {
        sqlExec(QStringLiteral("drop table %1").arg(QLatin1String(t.table)));
        sqlExec(QStringLiteral("create table %1 (iid INTEGER PRIMARY KEY AUTOINCREMENT, khbh TEXT COLLATE NOCASE)")
                    .arg(QLatin1String(t.table)));
        sqlExec(QStringLiteral("insert into %1(khbh) values('K001')").arg(QLatin1String(t.table)));
    }
    EXPECT_FALSE(dbhouse->schemaUpToDate());
    dbhouse->bringSchemaUpToDate();
    dbhouse->bringSchemaUpToDate();  // a second start changes nothing
    EXPECT_TRUE(dbhouse->schemaUpToDate());
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        const QString table = QLatin1String(t.table), added = QLatin1String(t.added);
        EXPECT_EQ(sqlCount(table, QStringLiteral("khbh='K001' and dzlx is null")), 1);
        sqlExec(QStringLiteral("insert into %1(khbh,%2) values('k002',%3)").arg(table, added, QString::fromUtf8(t.values)));
        EXPECT_EQ(sqlValue(QStringLiteral("select %1 from %2 where khbh='K002'").arg(added.split(',').join("||'/'||"), table))
                      .toString(),
                  QString::fromUtf8(t.values).remove('\'').replace(',', '/'));
    }
}

// A database made with the goods-led line indexes, the stock report's work
// table index and the full sales-order index loses the first two and keeps
// the third for lines that name an order; the statements that used them
// still find their rows. A new database has none of the dropped ones.
TEST_F(SchemaUpgradeTest, OldLineIndexesGiveWayToTheNarrowerOnes)
{
    const QString dropped = QStringLiteral("name in ('ix_dd_rkmxb_spbh_drq','ix_dd_ckmxb_spbh_drq','ix_dd_jxcb_spbh_ckmc')");
    EXPECT_EQ(sqlCount(QStringLiteral("sqlite_master"), dropped), 0);
    EXPECT_TRUE(dbhouse->schemaUpToDate());
    sqlExec(QStringLiteral("drop index ix_dd_ckmxb_ddbh_spbh"));
    sqlExec(QStringLiteral("create index ix_dd_ckmxb_ddbh_spbh on dd_ckmxb (ddbh, spbh)"));
    sqlExec(QStringLiteral("create index ix_dd_rkmxb_spbh_drq on dd_rkmxb (spbh, drq)"));
    sqlExec(QStringLiteral("create index ix_dd_ckmxb_spbh_drq on dd_ckmxb (spbh, drq)"));
    sqlExec(QStringLiteral("create index ix_dd_jxcb_spbh_ckmc on dd_jxcb (spbh, ckmc)"));
    EXPECT_FALSE(dbhouse->schemaUpToDate());
    sqlExec(QStringLiteral("insert into dd_ckmxb(ddbh,xsdh,spbh,sl,drq) values('DD1','XS1','A01',2,'2026-03-01'),"
                           "('','XS2','A01',3,'2026-03-01'),(null,'XS3','A01',4,'2026-03-02')"));
    dbhouse->bringSchemaUpToDate();
    dbhouse->bringSchemaUpToDate();  // a second start changes nothing
    EXPECT_TRUE(dbhouse->schemaUpToDate());
    EXPECT_EQ(sqlCount(QStringLiteral("sqlite_master"), dropped), 0);
    EXPECT_EQ(sqlCount(QStringLiteral("sqlite_master"),
                       QStringLiteral("name='ix_dd_ckmxb_ddbh_spbh' and sql like '%where ddbh <> %'")),
              1);
    EXPECT_EQ(sqlValue(QStringLiteral("select sum(sl) from dd_ckmxb where ddbh= :ddbh and ddbh <> '' and spbh= :spbh"),
                       {{QStringLiteral("ddbh"), QStringLiteral("dd1")}, {QStringLiteral("spbh"), QStringLiteral("A01")}})
                  .toDouble(),
              2.0);
    EXPECT_EQ(sqlCount(QStringLiteral("dd_ckmxb"), QStringLiteral("spbh='A01' and drq>='2026-03-01'")), 3);
}

// A counterparty's period statement reads its lines of the period, not every
// line it ever had: on a new database and on one made before, the period's
// lines of one counterparty are found by counterparty and date.
TEST_F(SchemaUpgradeTest, StatementLinesAreFoundByCounterpartyAndDate)
{
    const char* tables[] = {"dd_ckmxb", "dd_ckmxbth", "dd_rkmxb", "dd_rkmxbth"};
    auto plan = [](const char* table) {
        Query q(QStringLiteral("plan"), &dbhouse->adoconn);
        q.reopen(QStringLiteral("explain query plan select * from %1 where khbh= :k and drq>= :a and drq<= :b")
                     .arg(QLatin1String(table)),
                 {{"k", "K1"}, {"a", "2026-01-01"}, {"b", "2026-01-31"}});
        QStringList steps;
        for (q.first(); !q.eof(); q.next())
            steps << q.field(QStringLiteral("detail")).asString();
        return steps.join(QLatin1Char('\n'));
    };
    for (const bool older : {false, true}) {
        if (older) {
            for (const char* t : tables) {
                const QString table = QLatin1String(t);
                sqlExec(QStringLiteral("drop index ix_%1_khbh_drq").arg(table));
                if (table.startsWith(QLatin1String("dd_ck")))
                    sqlExec(QStringLiteral("create index ix_%1_khbh on %1 (khbh)").arg(table));
            }
            EXPECT_FALSE(dbhouse->schemaUpToDate());
            dbhouse->bringSchemaUpToDate();
            dbhouse->bringSchemaUpToDate();  // a second start changes nothing
            EXPECT_TRUE(dbhouse->schemaUpToDate());
        }
        for (const char* t : tables) {
            SCOPED_TRACE(std::string(t) + (older ? ", made before" : ", new"));
            EXPECT_TRUE(plan(t).contains(QStringLiteral("(khbh=? AND drq>? AND drq<?)"))) << plan(t).toStdString();
            EXPECT_EQ(sqlCount(QStringLiteral("sqlite_master"), QStringLiteral("name= :n"),
                               {{"n", QStringLiteral("ix_%1_khbh").arg(QLatin1String(t))}}),
                      0);
        }
    }
}
