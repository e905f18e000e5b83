#include "core/dbhouse.h"
#include "core/global.h"
#include "platform/apppaths.h"
#include "platform/db/dberror.h"
#include "support/apptest.h"

#include <QFile>

class ConnectionTest : public AppTest {};

// adoconn and adobd see each other's writes at once, and one unit of work
// covers writes through both.
TEST_F(ConnectionTest, BothConnectionsShareWritesAndTransactions)
{
    Query a("a", &dbhouse->adoconn), b("b", &dbhouse->adobd);
    a.sql().add("insert into dd_ckmcb(ckmc) values('甲库')");
    a.execSQL();
    b.sql().add("select count(*) as expr1001 from dd_ckmcb");
    b.open();
    EXPECT_EQ(b.field("expr1001").asInteger(), 1);

    {
        Transaction t(dbhouse->adoconn);
        Query c("c", &dbhouse->adobd);
        c.sql().add("insert into dd_ckmcb(ckmc) values('乙库')");
        c.execSQL();
        {
            Transaction inner(dbhouse->adobd);
            a.sql().clear();
            a.sql().add("insert into dd_ckmcb(ckmc) values('丙库')");
            a.execSQL();
            inner.commit();
        }
        // Left without commit: everything since the start is undone.
    }
    EXPECT_EQ(sqlCount("dd_ckmcb"), 1);

    {
        Transaction t(dbhouse->adobd);
        a.sql().clear();
        a.sql().add("insert into dd_ckmcb(ckmc) values('丁库')");
        a.execSQL();
        t.commit();
    }
    EXPECT_EQ(sqlCount("dd_ckmcb"), 2);
}

TEST_F(ConnectionTest, OpenFailsOnMissingFileWrongKeyOrNoDatabase)
{
    const QString db = AppPaths::databaseFile();
    EXPECT_TRUE(Connection::probe(db, Global->dbPassword));
    EXPECT_FALSE(Connection::probe(db, "wrong-key"));
    EXPECT_FALSE(Connection::probe(programDir() + "none.mdb", Global->dbPassword));
    QFile f(programDir() + "text.mdb");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database, just some text that is long enough to fill a header");
    f.close();
    QString why;
    EXPECT_FALSE(Connection::probe(f.fileName(), Global->dbPassword, &why));
    EXPECT_FALSE(why.isEmpty());

    Connection c("x");
    c.setDatabase(programDir() + "none.mdb", Global->dbPassword);
    EXPECT_THROW(c.open(), DbError);
    EXPECT_FALSE(c.connected());
    EXPECT_FALSE(QFile::exists(programDir() + "none.mdb"));  // nothing was created
}
