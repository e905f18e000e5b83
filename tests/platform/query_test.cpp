#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "platform/db/editablequery.h"
#include "core/global.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/rowstore.h"
#include "platform/db/statement.h"
#include "platform/db/statementcache.h"
#include "support/apptest.h"
#include "support/dbreads.h"
#include "support/databaseholder.h"
#include "platform/apppaths.h"
#include "platform/db/sqliteerror.h"
#include "platform/ui/dbgrid.h"

#include <QSignalSpy>
#include <functional>
#include <limits>
#include <sqlite3.h>

class QueryTest : public AppTest, protected DbReads {};

// The pool convention: close, clear, add, parameters by name, open.
TEST_F(QueryTest, PoolConventionBindsNamedParameters)
{
    sqlExec("insert into dd_ckmcb(ckmc,sfzck) values('一号库','是'),('二号库','否'),('三号库','否')");
    auto& q = dbhouse->qcx;
    q.close();
    q.sql().clear();
    q.sql().add("select * from dd_ckmcb where sfzck= :sfzck ");
    q.sql().add(" order by ckmc ");
    q.param("sfzck") = QStringLiteral("否");
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.field("ckmc").asString();
    EXPECT_EQ(names, (QStringList{"三号库", "二号库"}));  // ordered by the database

    // A parameter the text does not name is an error, as is an unknown field.
    EXPECT_THROW(q.param("nosuch"), DbError);
    EXPECT_THROW(q.field("nosuch"), DbError);
    // Changing the text closes the query.
    q.sql().clear();
    EXPECT_FALSE(q.active());
}

// The same in one call: reopen for a select, run for other statements,
// insertRow from named values; each closes what the query held first.
TEST_F(QueryTest, OneCallStatements)
{
    EditableQuery q("q", &dbhouse->adoconn);
    EXPECT_EQ(q.insertRow(QStringLiteral("dd_ckmcb"), {{QStringLiteral("ckmc"), QStringLiteral("一号库")},
                                                       {QStringLiteral("sfzck"), QStringLiteral("是")}}),
              1);
    q.insertRow(QStringLiteral("dd_ckmcb"), {{QStringLiteral("ckmc"), QStringLiteral("二号库")},
                                             {QStringLiteral("sfzck"), QStringLiteral("否")}});
    q.reopen(QStringLiteral("select * from dd_ckmcb where sfzck= :sfzck"), {{QStringLiteral("sfzck"), QStringLiteral("是")}});
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("ckmc").asString(), QStringLiteral("一号库"));

    // run closes the open select and reports the rows changed.
    EXPECT_EQ(q.run(QStringLiteral("update dd_ckmcb set sfzck= :v"), {{QStringLiteral("v"), QStringLiteral("否")}}), 2);
    EXPECT_FALSE(q.active());
    EXPECT_EQ(q.reopen(QStringLiteral("select count(*) as n from dd_ckmcb where sfzck='否'")).field("n").asInteger(), 2);

    // setStatement binds what it is given and leaves the rest to param().
    q.setStatement(QStringLiteral("select * from dd_ckmcb where ckmc= :a or ckmc= :b"), {{QStringLiteral("a"), QStringLiteral("一号库")}});
    EXPECT_FALSE(q.active());
    q.param("b") = QStringLiteral("二号库");
    q.open();
    EXPECT_EQ(q.recordCount(), 2);

    // A value the text does not name is an error, as param() is.
    EXPECT_THROW(q.run(QStringLiteral("delete from dd_ckmcb where ckmc= :ckmc"), {{QStringLiteral("nosuch"), 1}}), DbError);
    EXPECT_THROW(q.insertRow(QStringLiteral("dd_ckmcb"), {{QStringLiteral("nosuch"), 1}}), DbError);
    EXPECT_EQ(q.reopen(QStringLiteral("select * from dd_ckmcb")).recordCount(), 2);
}

// A quoted colon (a time in a literal) is no parameter.
TEST_F(QueryTest, ColonInsideQuotesIsText)
{
    auto& q = dbhouse->qcx;
    q.sql().add("select '12:30:00' as t, :a as a");
    q.param("a") = 5;
    q.open();
    EXPECT_EQ(q.field("t").asString(), "12:30:00");
    EXPECT_EQ(q.field("a").asInteger(), 5);
    EXPECT_EQ(q.paramNames(), QStringList{"a"});
}

// Two windows using the same shared query: the grid source of the first
// shows the second's result.
TEST_F(QueryTest, SharedQueryShowsTheLastStatement)
{
    sqlExec("insert into dd_khmcb(khbh,khmc) values('K1','甲'),('K2','乙')");
    auto& q = dbhouse->qkhcx;
    QSignalSpy reset(&q, &Query::layoutReset);
    q.sql().add("select * from dd_khmcb where khbh= :k");
    q.param("k") = "K1";
    q.open();
    EXPECT_EQ(dbhouse->qkhcx_s.dataSet()->field("khmc").asString(), "甲");
    q.close();
    q.sql().clear();
    q.sql().add("select * from dd_khmcb order by khbh desc");
    q.open();
    EXPECT_EQ(dbhouse->qkhcx_s.dataSet()->recordCount(), 2);
    EXPECT_EQ(dbhouse->qkhcx_s.dataSet()->field("khbh").asString(), "K2");
    EXPECT_GE(reset.count(), 2);
}

// Text compares without regard to case, in SQL and in locate.
TEST_F(QueryTest, TextComparesWithoutCaseAndLocateFindsRows)
{
    sqlExec("insert into dd_gysmcb(gysbh,gysmc) values('ab01','供应商一'),('AB02','供应商二'),('c9','三')");
    auto& q = dbhouse->qcx;
    q.sql().add("select * from dd_gysmcb where gysbh= :b order by gysbh");
    q.param("b") = "AB01";
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    q.close();
    q.sql().clear();
    q.sql().add("select * from dd_gysmcb order by gysbh");
    q.open();
    EXPECT_TRUE(q.locate("gysbh", "ab02"));
    EXPECT_EQ(q.field("gysmc").asString(), "供应商二");
    LocateOptions partial;
    partial.partialKey = true;
    EXPECT_TRUE(q.locate("gysbh", "C", partial));
    EXPECT_EQ(q.field("gysbh").asString(), "c9");
    EXPECT_FALSE(q.locate("gysbh", "zz"));
    EXPECT_EQ(q.field("gysbh").asString(), "c9");  // a failed locate keeps the row
}

// Edit and post write to the table; append takes the column defaults;
// deleteRow removes the row. Tables with and without an autonumber key.
TEST_F(QueryTest, EditAppendDeleteWriteBackToTheTable)
{
    EditableQuery q("q", &dbhouse->adoconn);
    q.sql().add("select * from dd_rkhzb order by ddbh");
    q.open();
    q.append();
    q.field("ddbh") = "RK2401010010001";
    q.field("khmc") = "供货商";
    q.post();
    EXPECT_EQ(q.field("ddzt").asString(), "未打印");  // the column default came back
    EXPECT_GT(q.field("iid").asInteger(), 0);
    q.edit();
    q.field("khmc") = "新名字";
    q.post();
    EXPECT_EQ(sqlValue("select khmc from dd_rkhzb where ddbh='RK2401010010001'").toString(), "新名字");

    // userk has no autonumber: rows are found by all their values.
    EditableQuery u("u", &dbhouse->adoconn);
    u.sql().add("select * from userk");
    u.open();
    ASSERT_TRUE(u.locate("dm", "admin"));
    u.edit();
    u.field("loginuser") = "管理员";
    u.post();
    EXPECT_EQ(sqlValue("select loginuser from userk where dm='admin'").toString(), "管理员");
    u.append();
    u.field("dm") = "zs";
    u.field("userid") = "002";
    u.post();
    ASSERT_TRUE(u.locate("dm", "zs"));
    u.deleteRow();
    EXPECT_EQ(sqlCount("userk", "dm='zs'"), 0);
    EXPECT_EQ(sqlCount("userk"), 1);

    q.deleteRow();
    EXPECT_EQ(sqlCount("dd_rkhzb"), 0);
    EXPECT_TRUE(q.isEmpty());
}

TEST_F(QueryTest, DuplicateOperatorCodeIsRefusedByTheDatabase)
{
    EditableQuery u("u", &dbhouse->adoconn);
    u.sql().add("select * from userk");
    u.open();
    u.append();
    u.field("dm") = "ADMIN";
    EXPECT_THROW(u.post(), DbError);
    u.cancel();
    EXPECT_EQ(sqlCount("userk"), 1);
}

// Details follow their master's current row, ordered by the index fields.
TEST_F(QueryTest, MasterDetailFollowsTheMasterRow)
{
    sqlExec("insert into tb_khb(zdjh,khmc) values('A_1','甲'),('A_2','乙')");
    sqlExec("insert into tb_mxb(zdjh,ixh,spmc) values('A_2',2,'b2'),('A_1',2,'a2'),('A_1',1,'a1'),('A_2',1,'b1'),('A_2',3,'b3')");
    dbhouse->qkh.open();
    dbhouse->qdd.open();
    auto lines = [] {
        QStringList out;
        for (dbhouse->qdd.first(); !dbhouse->qdd.eof(); dbhouse->qdd.next())
            out << dbhouse->qdd.field("spmc").asString();
        return out;
    };
    ASSERT_TRUE(dbhouse->qkh.locate("zdjh", "A_1"));
    EXPECT_EQ(lines(), (QStringList{"a1", "a2"}));
    dbhouse->qkh.next();
    EXPECT_EQ(dbhouse->qkh.field("zdjh").asString(), "A_2");
    EXPECT_EQ(lines(), (QStringList{"b1", "b2", "b3"}));
    // A new detail row takes the link value from the master.
    EditableQuery added("added", &dbhouse->adoconn);
    added.sql().add("select * from tb_mxb");
    added.setMaster(&dbhouse->qkh_s, "zdjh", "zdjh");
    added.open();
    added.append();
    added.field("ixh") = 4;
    added.post();
    EXPECT_EQ(sqlCount("tb_mxb", "zdjh='A_2' and ixh=4"), 1);
    dbhouse->qkh.close();
    EXPECT_TRUE(dbhouse->qdd.isEmpty());
}

// Sorting the loaded rows on one or several columns keeps the current row.
TEST_F(QueryTest, SortsLoadedRowsAndKeepsTheCurrentRow)
{
    sqlExec("insert into dd_spmcb(spbh,spmc,jhdj) values('3','c',1.5),('1','a',10),('2','b',1.5),('10','d',null)");
    auto& q = dbhouse->qspcx;
    q.sql().add("select * from dd_spmcb");
    q.open();
    ASSERT_TRUE(q.locate("spbh", "2"));
    q.sortBy({{"jhdj", false}, {"spmc", true}});
    QStringList order;
    for (int r = 0; r < q.recordCount(); ++r)
        order << q.text(r, q.fieldIndex("spbh"));
    EXPECT_EQ(order, (QStringList{"10", "3", "2", "1"}));  // null first, numbers as numbers, ties by name descending
    EXPECT_EQ(q.field("spbh").asString(), "2");
}

// Text sorts without regard to case, ties keeping their order; a number
// among text sorts by its digits.
TEST_F(QueryTest, SortsTextWithoutCase)
{
    auto& q = dbhouse->qcx;
    q.sql().add("select 'b' as k, 1 as n union all select 'A', 2 union all select 'a', 3 union all select 10, 4 "
                "union all select 'B', 5 union all select 9, 6");
    q.open();
    q.sortBy({{"k", false}});
    QStringList order;
    for (int r = 0; r < q.recordCount(); ++r)
        order << q.text(r, q.fieldIndex("n"));
    EXPECT_EQ(order, (QStringList{"6", "4", "2", "3", "1", "5"}));
    q.sortBy({{"k", true}});
    EXPECT_EQ(q.text(0, q.fieldIndex("n")), "1");
}

// Values read as the old database showed them.
TEST_F(QueryTest, FieldTextForms)
{
    auto& q = dbhouse->qcx;
    q.sql().add("select 3.0 as a, 0.1 as b, 1234567.125 as c, 1 as d, null as e, '2024-05-01' as f");
    q.open();
    EXPECT_EQ(q.field("a").asString(), "3");
    EXPECT_EQ(q.field("b").asString(), "0.1");
    EXPECT_EQ(q.field("c").asString(), "1234567.125");
    EXPECT_EQ(q.field("e").asString(), "");
    EXPECT_EQ(q.field("e").asFloat(), 0);
    EXPECT_EQ(q.field("f").asDate(), QDate(2024, 5, 1));

    // Yes/no and date columns of a table.
    sqlExec("insert into dd_spmcb(spbh,sfxz) values('X',1)");
    q.close();
    q.sql().clear();
    q.sql().add("select sfxz from dd_spmcb");
    q.open();
    EXPECT_EQ(q.field("sfxz").asString(), "True");
    EXPECT_TRUE(q.field("sfxz").asBoolean());
}

// Dates are stored as text and compare as dates; a date-time at midnight
// equals the date, so a period's last day keeps its rows.
TEST_F(QueryTest, DatesCompareWithDateParameters)
{
    EditableQuery q("q", &dbhouse->adoconn);
    q.sql().add("select * from dd_ckhzb");
    q.open();
    for (const QVariant& d : {QVariant(QDate(2024, 1, 5)), QVariant(QDateTime(QDate(2024, 1, 6), QTime(10, 0))),
                              QVariant(QStringLiteral("2024-01-04"))}) {
        q.append();
        q.field("xsdh") = "CK" + d.toString();
        q.field("drq") = d;
        q.post();
    }
    q.close();
    q.sql().clear();
    q.sql().add("select * from dd_ckhzb where drq>= :d1 and drq<= :d2 order by drq");
    q.param("d1") = QDate(2024, 1, 5);
    q.param("d2") = QDate(2024, 1, 5);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("drq").asDate(), QDate(2024, 1, 5));
    EXPECT_EQ(q.field("drq").asString(), "2024-01-05");
    q.close();
    q.param("d2") = QDate(2024, 1, 6);
    q.open();
    EXPECT_EQ(q.recordCount(), 1);  // 10:00 on the 6th is after the 6th itself
    q.close();
    q.param("d2") = QDateTime(QDate(2024, 1, 6), QTime(23, 59, 59));
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    q.last();
    EXPECT_EQ(q.field("drq").asString(), "2024-01-06 10:00:00");
}

// A value held in a dataset's rows in memory is what the database stores
// for it bound as a parameter: a date-time at midnight is the date alone, a
// plain date its text, whatever the value.
TEST_F(QueryTest, ARowHeldInMemoryHoldsWhatTheDatabaseStores)
{
    sqlExec("create table tmp_v(v)");
    const struct {
        const char* what;
        QVariant value;
    } cases[] = {
        {"a date-time at midnight", QDateTime(QDate(2026, 4, 1), QTime(0, 0))},
        {"a date-time with its time", QDateTime(QDate(2026, 4, 1), QTime(10, 20, 30))},
        {"a plain date", QDate(2026, 4, 1)},
        {"a truth value", true},
        {"a whole number", 7},
        {"a figure", 2.5},
        {"text", QStringLiteral("中文")},
        {"bytes", QByteArray("\x01\x02", 2)},
        {"no value", QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec("delete from tmp_v");
        dbwrites->qup.run(QStringLiteral("insert into tmp_v(v) values(:v)"), {{QStringLiteral("v"), c.value}});
        Query stored("stored", &dbhouse->adoconn);
        stored.reopen(QStringLiteral("select v from tmp_v"));
        ASSERT_EQ(stored.recordCount(), 1);
        RowStore held;
        held.reset(1);
        held.append({c.value});
        EXPECT_EQ(held.value(0, 0).typeId(), stored.value(0, 0).typeId());
        EXPECT_EQ(held.value(0, 0), stored.value(0, 0));
    }
}

// An empty date is stored as NULL, bound as a parameter or set into a field,
// never as empty text that compares below every date.
TEST_F(QueryTest, EmptyDatesAreStoredAsNull)
{
    auto& q = dbwrites->qin;
    q.sql().add("insert into dd_kcb(spbh,scrq,yxrq) values(:spbh,:scrq,:yxrq)");
    q.param("spbh") = "A";
    q.param("scrq") = QDate();
    q.param("yxrq") = QDateTime();
    q.execSQL();
    EditableQuery e("e", &dbhouse->adoconn);
    e.sql().add("select * from dd_kcb where spbh='A'");
    e.open();
    e.edit();
    e.field("ph") = "P1";
    e.field("scrq") = QDate();
    e.post();
    EXPECT_EQ(sqlCount("dd_kcb", "spbh='A' and scrq is null and yxrq is null and ph='P1'"), 1);
}

// Bad values typed into number and date fields are errors with a message.
TEST_F(QueryTest, BadValuesAreRefused)
{
    auto& q = dbhouse->qrkbd;
    q.sql().add("select * from dd_rkmxbls");
    q.open();
    q.append();
    EXPECT_THROW(q.field("sl") = "abc", DbError);
    EXPECT_THROW(q.field("scrq") = "2024-13-45", DbError);
    q.field("sl") = " 2.5 ";
    EXPECT_DOUBLE_EQ(q.field("sl").asFloat(), 2.5);
    q.cancel();
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 0);
    EXPECT_THROW(q.field("sl") = 1, DbError);  // not in edit state
}

// Rows of tables without an integer key are written back to exactly the
// row read, also where other rows differ from it only in letter case or not
// at all, whatever shape the select has.
TEST_F(QueryTest, KeylessRowsAreWrittenBackToTheRowRead)
{
    const struct {
        const char* sql;
    } cases[] = {
        {"select * from yhqxb order by rowid"},
        {"select u.* from yhqxb u where u.funcename= :f order by u.rowid"},
        {"select funccname, loginuser from yhqxb order by 2, rowid"},  // by position: the rowid goes last
    };
    auto stored = [this] {
        QStringList out;
        Query r("r", &dbhouse->adoconn);
        r.sql().add("select rowid, loginuser, funccname from yhqxb order by rowid");
        r.open();
        for (r.first(); !r.eof(); r.next())
            out << r.field(0).asString() + r.field(1).asString() + r.field(2).asString();
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        sqlExec("delete from yhqxb");
        sqlExec("insert into yhqxb(rowid,loginuser,funcename,funccname) values(1,'zs','N1','甲'),(2,'ZS','N1','甲'),(3,'zs','N1','甲')");
        EditableQuery q("q", &dbhouse->adoconn);
        q.sql().add(c.sql);
        if (q.paramNames().contains("f"))
            q.param("f") = "n1";
        q.open();
        ASSERT_EQ(q.recordCount(), 3);
        EXPECT_FALSE(q.hasField("__rowid"));
        EXPECT_LE(q.fieldCount(), 3);
        q.setRow(2);
        q.edit();
        q.field("funccname") = "乙";
        q.post();
        EXPECT_EQ(stored(), (QStringList{"1zs甲", "2ZS甲", "3zs乙"}));
        q.setRow(1);
        q.deleteRow();
        EXPECT_EQ(stored(), (QStringList{"1zs甲", "3zs乙"}));
        // A row added through the query is addressed by its own rowid too.
        q.append();
        q.field("loginuser") = "zs";
        q.field("funccname") = "甲";
        q.post();
        q.edit();
        q.field("funccname") = "丙";
        q.post();
        EXPECT_EQ(stored(), (QStringList{"1zs甲", "3zs乙", "4zs丙"}));
    }

    // Identical pictures of one goods code.
    sqlExec("insert into dd_sptpb(spbh,tp) values('SP1', :b), ('SP1', :b)", {{"b", QByteArray("\xff\xd8\x00jpeg", 7)}});
    auto& p = dbwrites->qsave3;
    p.open();
    p.setRow(1);
    p.edit();
    p.field("tp") = QByteArray("new");
    p.post();
    EXPECT_EQ(sqlValue("select tp from dd_sptpb where rowid=2").toByteArray(), QByteArray("new"));
    EXPECT_EQ(sqlValue("select tp from dd_sptpb where rowid=1").toByteArray(), QByteArray("\xff\xd8\x00jpeg", 7));
    p.setRow(0);
    p.deleteRow();
    EXPECT_EQ(sqlValue("select group_concat(rowid) from dd_sptpb").toString(), "2");

    // A join that reads one table cannot carry the rowid; its rows are
    // still told apart by letter case.
    sqlExec("delete from yhqxb");
    sqlExec("insert into yhqxb(rowid,loginuser,funccname) values(1,'admin','甲'),(2,'ADMIN','甲')");
    EditableQuery j("j", &dbhouse->adoconn);
    j.sql().add("select a.* from yhqxb a join userk b on b.dm = a.loginuser order by a.rowid");
    j.open();
    ASSERT_EQ(j.recordCount(), 2);
    j.setRow(1);
    j.edit();
    j.field("funccname") = "乙";
    j.post();
    EXPECT_EQ(stored(), (QStringList{"1admin甲", "2ADMIN乙"}));
}

// Statements are kept per connection by their text: one text used twice at
// once gets two statements, a kept one carries no value of its last use,
// follows a change of the schema, and a text of several statements runs
// them all, each after the one before.
TEST_F(QueryTest, KeptStatementsRunAsWritten)
{
    StatementCache& cache = StatementsOf(dbhouse->adoconn);
    sqlExec("insert into dd_ckmcb(ckmc) values('A'),('B'),('C')");
    const QString text = "select ckmc from dd_ckmcb order by ckmc";
    sqlite3_stmt* first = nullptr;
    {
        StatementCache::Lease a = cache.acquire(text);
        StatementCache::Lease b = cache.acquire(text);
        ASSERT_NE(a.get(), b.get());
        first = a.get();
        ASSERT_EQ(sqlite3_step(a.get()), SQLITE_ROW);
        ASSERT_EQ(sqlite3_step(b.get()), SQLITE_ROW);
        ASSERT_EQ(sqlite3_step(b.get()), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(a.get(), 0)), "A");
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(b.get(), 0)), "B");
    }
    EXPECT_EQ(cache.acquire(text).get(), first);  // compiled once, kept

    EditableQuery q("q", &dbhouse->adoconn), other("other", &dbhouse->adoconn);
    const QString insert = "insert into dd_ckmcb(ckmc,sfzck) values(:c, :z)";
    q.sql().add(insert);
    q.param("c") = "D";
    q.param("z") = "是";
    q.execSQL();
    other.sql().add(insert);
    other.param("c") = "E";
    other.execSQL();
    EXPECT_TRUE(sqlValue("select sfzck from dd_ckmcb where ckmc='E'").isNull());

    q.close();
    q.sql().clear();
    q.sql().add("select * from dd_ckmcb");
    q.open();
    const int before = q.fieldCount();
    q.close();
    sqlExec("alter table dd_ckmcb add column bz2 text default 'x'");
    q.open();
    EXPECT_EQ(q.fieldCount(), before + 1);
    q.append();
    q.field("ckmc") = "F";
    q.post();
    EXPECT_EQ(q.field("bz2").asString(), "x");

    sqlExec("create table tmp_a(a integer primary key, b text)");
    q.close();
    q.sql().clear();
    q.sql().add("drop table tmp_a; create table tmp_a(b text, c text); insert into tmp_a(b,c) values(:v, :v); "
                "insert into tmp_a(c) values(:v)");
    q.param("v") = "w";
    EXPECT_EQ(q.execSQL(), 2);
    EXPECT_EQ(sqlValue("select count(*) from tmp_a where c='w'").toInt(), 2);
}

// A query kept across the database being closed and opened again (a
// restore, a change of shop) runs on the new connection's statements, not
// on what it was lent by the old one's.
TEST_F(QueryTest, QueriesRunAgainAfterTheDatabaseIsOpenedAgain)
{
    Query select("select", &dbhouse->adoconn);
    EditableQuery update("update", &dbhouse->adoconn);
    auto run = [&](const QString& name) {
        select.reopen("select ckmc from dd_ckmcb where ckmc= :c", {{"c", name}});
        update.run("update dd_ckmcb set sfzck=:z where ckmc= :c", {{"z", "否"}, {"c", name}});
        return select.recordCount();
    };
    sqlExec("insert into dd_ckmcb(ckmc) values('甲仓')");
    const QString file = dbhouse->adoconn.databasePath();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(run("甲仓"), 1);
        select.close();
        dbhouse->closeAll();
        dbhouse->setDatabase(file, Global->dbPassword);
        dbhouse->adoconn.open();
        dbhouse->adobd.open();
        // Statements of other texts take the memory the old ones had.
        for (int i = 0; i < 50; ++i)
            sqlValue(QStringLiteral("select %1, ckmc from dd_ckmcb").arg(i));
        EXPECT_EQ(run("甲仓"), 1);
        EXPECT_EQ(run("乙仓"), 0);
    }
}

// Cells keep their type and value whatever their size: integers at the
// edges of each width, reals, empty text apart from null, blobs with zero
// bytes, and rows too large for the short form.
TEST_F(QueryTest, CellsReadBackAsFetched)
{
    const QString big(5000, QChar(0x4e2d));  // 15,000 bytes of UTF-8
    const QByteArray blob = QByteArray(300000, '\0') + "end";
    const QVariant cases[] = {
        QVariant(), qlonglong(0), qlonglong(127), qlonglong(128), qlonglong(-128), qlonglong(-129),
        qlonglong(32767), qlonglong(32768), qlonglong(-32769), qlonglong(2147483647), qlonglong(2147483648LL),
        qlonglong(-2147483649LL), std::numeric_limits<qlonglong>::max(), std::numeric_limits<qlonglong>::min(),
        0.1, -2.5e300, QString(""), QString("中文 text"), QByteArray("a\0b", 3), big, blob,
    };
    Query q("q", &dbhouse->adoconn);
    QStringList parts;
    for (int i = 0; i < int(std::size(cases)); ++i)
        parts << QString(":p%1 as c%1").arg(i);
    // The same values in a short row before and after the long one.
    q.sql().add("select 1 as k, " + parts.join(',') + " union all select 2, " + parts.join(','));
    for (int i = 0; i < int(std::size(cases)); ++i)
        q.param(QString("p%1").arg(i)) = cases[i];
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < int(std::size(cases)); ++i) {
            SCOPED_TRACE(i);
            const QVariant v = q.value(r, i + 1);
            EXPECT_EQ(v.isNull(), cases[i].isNull());
            if (!cases[i].isNull()) {
                EXPECT_EQ(v.typeId(), cases[i].typeId() == QMetaType::QString ? QMetaType::QString : cases[i].typeId());
                EXPECT_EQ(v, cases[i]);
            }
        }
}

// A posted row reads as the table now holds it without reading it back:
// the defaults of the columns left out, numbers as the column's type keeps
// them, the key of the new row. Text that a numeric column may turn into a
// number, and defaults that are expressions, are read back.
TEST_F(QueryTest, PostedRowReadsAsStored)
{
    sqlExec("create table tmp_p(id integer primary key, r real default 0, n numeric, memo memo, d date, "
            "flag boolean not null default 0, t text default 'it''s', e text default (date('2024-01-01','+1 day')), "
            "i integer default 7)");
    const struct {
        const char* column;
        QVariant value;
    } cases[] = {
        {"r", 3}, {"r", QVariant()}, {"n", 2.0}, {"n", 2.5}, {"memo", "12"}, {"memo", " 1e3 "}, {"memo", "abc"},
        {"d", QDate(2024, 5, 1)}, {"d", "2024-5-2"}, {"flag", true}, {"t", QVariant()}, {"i", "8"},
    };
    EditableQuery q("q", &dbhouse->adoconn);
    q.sql().add("select * from tmp_p");
    q.open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        q.append();
        if (c.value.isValid())
            q.field(c.column) = c.value;
        q.post();
        Query fresh("fresh", &dbhouse->adoconn);
        fresh.sql().add("select * from tmp_p where id= :id");
        fresh.param("id") = q.field("id").value();
        fresh.open();
        ASSERT_EQ(fresh.recordCount(), 1);
        for (int f = 0; f < q.fieldCount(); ++f) {
            SCOPED_TRACE(q.fieldName(f).toStdString());
            EXPECT_EQ(q.value(q.row(), f).typeId(), fresh.value(0, f).typeId());
            EXPECT_EQ(q.value(q.row(), f), fresh.value(0, f));
        }
    }
}

// A field reads the same from a fetched row as from the row being edited
// (where its value is a QVariant): every conversion, every declared kind,
// every stored type.
TEST_F(QueryTest, FieldsReadTheSameFetchedAndWhileEdited)
{
    sqlExec("create table tmp_k(t text, f real, i integer, b boolean, d date, dt datetime, x blob, n)");
    const char* const values[] = {"null", "0", "-7", "2.5", "-0.5", "1e300", "''", "' 12 '", "'abc'", "'2024-05-01'",
                                  "'2024-02-30'", "'2024-5-1'", "'2024-05-01 10:20:30'", "'true'", "'是'",
                                  "'中文'", "x'41'"};
    const QString columns[] = {"t", "f", "i", "b", "d", "dt", "x", "n"};
    for (const char* v : values)
        sqlExec(QStringLiteral("insert into tmp_k values(%1,%1,%1,%1,%1,%1,%1,%1)").arg(QString::fromUtf8(v)));
    auto read = [](const Field& f) {
        QStringList out;
        auto one = [&out](const std::function<QString()>& get) {
            try {
                out << get();
            } catch (const DbError&) {
                out << QStringLiteral("<error>");
            }
        };
        one([&] { return f.asString(); });
        one([&] { return QString::number(f.asFloat(), 'g', 17); });
        one([&] { return QString::number(f.asInteger()); });
        one([&] { return QString::number(f.asBoolean()); });
        one([&] { return f.asDate().toString(Qt::ISODate); });
        return out.join(QLatin1Char('|'));
    };
    Query q("q", &dbhouse->adoconn);
    q.sql().add("select * from tmp_k");
    q.open();
    ASSERT_EQ(q.recordCount(), int(std::size(values)));
    for (q.first(); !q.eof(); q.next()) {
        for (const QString& c : columns) {
            SCOPED_TRACE((QString::fromUtf8(values[q.row()]) + " in " + c).toStdString());
            const QString fetched = read(q.field(c));
            q.edit();
            EXPECT_EQ(fetched, read(q.field(c)));
            q.cancel();
        }
    }
    // A sample of what they read.
    q.setRow(9);  // '2024-05-01'
    EXPECT_EQ(q.field("t").asDate(), QDate(2024, 5, 1));
    EXPECT_EQ(q.field("dt").asString(), "2024-05-01");
    q.setRow(3);  // 2.5
    EXPECT_EQ(q.field("i").asInteger(), 3);
    EXPECT_EQ(q.field("t").asString(), "2.5");
}

// A statement run row by row binds and reads as a query does, runs again
// and again, and is usable after a failure.
TEST_F(QueryTest, StatementsBindByPositionAsQueriesBind)
{
    sqlExec("create table tmp_s(id integer primary key, t text, r real, i integer, d date)");
    {
        Statement ins(&dbhouse->adoconn, "insert into tmp_s(t,r,i,d) values(?1,?2,?3,?4)");
        EXPECT_EQ(ins.bind(1, QString()).bind(2, 1.5).bind(3, 7).bind(4, QDate()).exec(), 1);
        EXPECT_EQ(ins.bind(1, QStringLiteral("中文")).bind(2, 0.0).bindNull(3).bind(4, QDate(2024, 5, 1)).exec(), 1);
        EXPECT_EQ(ins.bind(1, QVariant(QStringLiteral("v"))).bind(2, QVariant(2)).bind(3, QVariant(true))
                      .bind(4, QVariant(QDate(2024, 5, 2))).exec(),
                  1);
        EXPECT_THROW(ins.bind(5, QStringLiteral("x")), DbError);
    }
    // What a named query binds for the same values.
    auto& q = dbwrites->qin;
    q.sql().add("insert into tmp_s(t,r,i,d) values(:t,:r,:i,:d)");
    q.param("t") = QString();
    q.param("r") = 1.5;
    q.param("i") = 7;
    q.param("d") = QDate();
    q.execSQL();
    EXPECT_EQ(sqlValue("select group_concat(v,';') from (select quote(t)||'|'||quote(r)||'|'||quote(i)||'|'||quote(d) as v "
                       "from tmp_s order by id)").toString(),
              "''|1.5|7|NULL;'中文'|0.0|NULL|'2024-05-01';'v'|2.0|1|'2024-05-02';''|1.5|7|NULL");

    Statement sel(&dbhouse->adoconn, "select t,r,i,d from tmp_s where id<=?1 order by id");
    for (int round = 0; round < 2; ++round) {
        sel.bind(1, 2);
        QStringList rows;
        while (sel.next())
            rows << sel.value(0).toString() + "|" + QString::number(sel.asFloat(1)) + "|" + QString::number(sel.asInteger(2))
                        + "|" + QString::number(sel.isNull(3));
        EXPECT_EQ(rows, QStringList({"|1.5|7|1", "中文|0|0|0"}));
    }
    Statement upd(&dbhouse->adoconn, "update tmp_s set i=i+?1 where t=?2");
    EXPECT_EQ(upd.bind(1, 1).bind(2, QStringLiteral("v")).exec(), 1);
    EXPECT_EQ(upd.bind(1, 1).bind(2, QStringLiteral("none")).exec(), 0);

    // A failure leaves it ready for the next row.
    sqlExec("create unique index tmp_s_t on tmp_s(t) where t<>''");
    Statement dup(&dbhouse->adoconn, "insert into tmp_s(t) values(?1)");
    EXPECT_THROW(dup.bind(1, QStringLiteral("中文")).exec(), DbError);
    EXPECT_EQ(dup.bind(1, QStringLiteral("新")).exec(), 1);
    // Two of the same text at once each have their own statement.
    Statement a(&dbhouse->adoconn, "select t from tmp_s where id=?1"), b(&dbhouse->adoconn, "select t from tmp_s where id=?1");
    a.bind(1, 2);
    b.bind(1, 3);
    ASSERT_TRUE(a.next());
    ASSERT_TRUE(b.next());
    EXPECT_EQ(a.value(0).toString(), QStringLiteral("中文"));
    EXPECT_EQ(b.value(0).toString(), "v");
}

// Text read and bound as UTF-8 bytes, as the stock report copies the names
// of many rows: NULL stays apart from empty text, numbers read as their text.
TEST_F(QueryTest, StatementsCopyTextAsBytes)
{
    sqlExec("create table tmp_from(id integer primary key, t)");
    sqlExec("create table tmp_to(id integer primary key, t text)");
    sqlExec("insert into tmp_from(t) values(null), (''), ('中文'), (12), (2.5)");
    Statement sel(&dbhouse->adoconn, "select t from tmp_from order by id");
    Statement ins(&dbhouse->adoconn, "insert into tmp_to(t) values(?1)");
    QStringList read;
    while (sel.next()) {
        const QByteArrayView t = sel.utf8(0);
        read << (t.isNull() ? QStringLiteral("null") : QString::fromUtf8(t));
        ins.bindUtf8(1, t).exec();
    }
    EXPECT_EQ(read, QStringList({"null", "", "中文", "12", "2.5"}));
    EXPECT_EQ(sqlValue("select group_concat(quote(t), ';') from (select t from tmp_to order by id)").toString(),
              "NULL;'';'中文';'12';'2.5'");
}

// A dataset that reads has no statement that changes rows and no write-back
// (the compiler refuses them), nor does a connection run a text of its
// own; the editable dataset of the data functions has them.
template <class Q>
concept RunsStatements = requires(Q& q) { q.execSQL(); } || requires(Q& q) { q.run(QString()); }
                         || requires(Q& q) { q.insertRow(QString(), QVariantMap()); };
template <class Q>
concept WritesItsRows = requires(Q& q) { q.post(); } || requires(Q& q) { q.deleteRow(); };
template <class C>
concept RunsText = requires(C& c) { c.exec(QString()); };

TEST(QueryTypes, OnlyTheEditableDatasetWrites)
{
    static_assert(!RunsStatements<Query> && !WritesItsRows<Query>, "a Query reads only");
    static_assert(RunsStatements<EditableQuery> && WritesItsRows<EditableQuery>, "an EditableQuery writes");
    static_assert(!RunsText<Connection>, "a connection runs no text for its caller");
    SUCCEED();
}

// Opens sql on q, which refuses it as no read and stays closed.
static void ExpectRefusedAsNoRead(Query& q, const QString& sql)
{
    try {
        q.reopen(sql);
        ADD_FAILURE() << "opened";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("查询只能读取数据"))) << e.message().toStdString();
    }
    EXPECT_FALSE(q.active());
}

// Whatever a statement looks like, SQLite says whether it writes: a
// dataset opened on one that would change the database refuses it and runs
// none of it, the editable one as well (it writes through run and execSQL
// only). SQLite's authorizer refuses most while they compile; VACUUM, which
// it never sees, is refused by SQLite's verdict on the compiled statement.
// A text's further statements are never run by an open.
TEST_F(QueryTest, ADatasetRefusesEveryStatementThatWrites)
{
    const QString spellings[] = {
        "update userk set loginuser='x'",
        "update userk "
        "set loginuser='x'",
        QStringLiteral("update userk set") + " loginuser='x'",
        "insert or ignore into userk(dm,userid) values('zz','099')",
        "update or replace userk set loginuser='x'",
        "update main.userk set loginuser='x'",
        "update \"userk\" set loginuser='x'",
        "update userk\nset loginuser='x'",
        R"(UPDATE  userk  SET loginuser = 'x')",
        QStringLiteral("%1 userk set loginuser='x'").arg("update"),
        "replace into userk(dm,userid) values('zz','099')",
        "DeLeTe FROM userk",
        "insert into userk(dm,userid) select 'zz','099'",
        "with u as (select 1) update userk set loginuser='x'",
        "create table t_new(a)",
        "drop table dd_fzb",
        "alter table userk add column zz text",
        "create index ix_zz on userk(loginuser)",
        "pragma user_version=9",
        // Compiled without a word to the authorizer: refused once compiled.
        "vacuum",
        "VACUUM main",
    };
    auto database = [this] {
        return rows("select * from userk order by rowid") + column("select name from sqlite_master order by name")
               + column("pragma user_version");
    };
    const QStringList before = database();
    Query windows("windows", &dbhouse->adoconn);
    EditableQuery data("data", &dbhouse->adoconn);
    for (Query* q : {&windows, static_cast<Query*>(&data), &dbhouse->qcx}) {
        for (const QString& sql : spellings) {
            SCOPED_TRACE(q->objectName().toStdString() + ": " + sql.toStdString());
            ExpectRefusedAsNoRead(*q, sql);
            EXPECT_EQ(database(), before);
        }
        q->reopen("select count(*) as n from userk; delete from userk");
        EXPECT_EQ(q->field("n").asInteger(), 1);
        EXPECT_EQ(database(), before);
    }
}

// Some statements act while SQLite compiles them or change the connection
// rather than rows: a new key (SQLCipher rekeys the file while it compiles
// the pragma), a transaction or savepoint left open on the shared handle,
// a setting of the connection, an attached file. A dataset refuses each
// before any of it runs, also a text the data functions compiled before;
// afterwards the key still opens the file, no transaction is open, the
// connection is as it was and a save still commits. Pragmas that only tell
// still read.
TEST_F(QueryTest, ADatasetRefusesWhatChangesTheFileOrTheConnection)
{
    const QStringList statements = {
        "pragma rekey='other'",
        "PRAGMA main.rekey = 'other'",
        "pragma key='other'",
        "pragma cipher_page_size=1024",
        "begin",
        "begin immediate",
        "savepoint a",
        "pragma synchronous=off",
        "pragma locking_mode=exclusive",
        "pragma writable_schema=1",
        "pragma foreign_keys=on",
        "attach database ':memory:' as spare",
        "select sqlcipher_export('main')",
        "savepoint cached",
    };
    sqlite3* h = dbhouse->adoconn.handle();
    auto setting = [h](const char* pragma) {
        sqlite3_stmt* st = nullptr;
        QString value;
        if (sqlite3_prepare_v2(h, pragma, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return value;
    };
    auto connection = [&] {
        return QStringList{setting("pragma synchronous"), setting("pragma locking_mode"), setting("pragma writable_schema"),
                           setting("pragma foreign_keys"), setting("pragma cipher_page_size"),
                           QString::number(sqlite3_get_autocommit(h))}
               + column("pragma database_list");
    };
    auto database = [this] {
        return rows("select * from userk order by rowid") + column("select name from sqlite_master order by name")
               + column("pragma user_version");
    };
    const QStringList settings = connection();
    const QStringList before = database();
    ASSERT_EQ(settings.at(5), "1");  // no transaction open

    Query windows("windows", &dbhouse->adoconn);
    EditableQuery data("data", &dbhouse->adoconn);
    // A savepoint the data functions ran is compiled already: a dataset
    // does not take it for a read.
    data.run("savepoint cached");
    data.run("release cached");
    for (Query* q : {&windows, static_cast<Query*>(&data), &dbhouse->qcx}) {
        for (const QString& sql : statements) {
            SCOPED_TRACE(q->objectName().toStdString() + ": " + sql.toStdString());
            ExpectRefusedAsNoRead(*q, sql);
            EXPECT_EQ(connection(), settings);
            EXPECT_EQ(database(), before);
        }
    }

    for (const char* tells : {"pragma table_info(userk)", "pragma main.user_version", "pragma integrity_check"}) {
        SCOPED_TRACE(tells);
        EXPECT_GT(windows.reopen(tells).recordCount(), 0);
    }
    {
        Transaction t(dbhouse->adoconn);
        data.run("update userk set loginuser='saved' where rowid=(select min(rowid) from userk)");
        t.commit();
    }
    EXPECT_EQ(column("select loginuser from userk order by rowid").value(0), "saved");
    EXPECT_TRUE(Connection::probe(dbhouse->adoconn.databasePath(), Global->dbPassword));
}

// A row typed into (edit, append) is stored by nothing but an explicit
// post of the editable dataset: no move, sort, new row or master's move
// writes it, so a window's dataset holds a typed row harmlessly.
TEST_F(QueryTest, ARowTypedIntoIsNeverStoredByAMove)
{
    sqlExec("insert into dd_ckmcb(ckmc,sfzck) values('一号库','是'),('二号库','否'),('三号库','否')");
    const QStringList stored = rows("select ckmc,sfzck from dd_ckmcb order by iid");
    Query windows("windows", &dbhouse->adoconn);
    EditableQuery data("data", &dbhouse->adoconn);
    const std::pair<const char*, std::function<void(Query&)>> moves[] = {
        {"setRow", [](Query& q) { q.setRow(0); }},
        {"next past the last", [](Query& q) { q.last(); q.next(); }},
        {"prior before the first", [](Query& q) { q.first(); q.prior(); }},
        {"sort", [](Query& q) { q.sortBy({{"ckmc", true}}); }},
        {"a new row", [](Query& q) { q.append(); }},
        {"refresh", [](Query& q) { q.refresh(); }},
    };
    for (Query* q : {&windows, static_cast<Query*>(&data)}) {
        for (const auto& [name, move] : moves) {
            SCOPED_TRACE(q->objectName().toStdString() + ": " + name);
            q->reopen("select * from dd_ckmcb order by iid");
            q->setRow(2);
            q->edit();
            q->field("sfzck") = "是";
            move(*q);
            q->cancel();
            q->append();
            q->field("ckmc") = "四号库";
            move(*q);
            q->cancel();
            EXPECT_EQ(rows("select ckmc,sfzck from dd_ckmcb order by iid"), stored);
        }
    }
    data.reopen("select * from dd_ckmcb order by iid");
    data.setRow(2);
    data.edit();
    data.field("sfzck") = "是";
    data.post();
    EXPECT_EQ(sqlCount("dd_ckmcb", "sfzck='是'"), 2);
}

// A row a data function has just changed reads again from its table where
// it stands, with the figures the select works out from it; the other rows
// and the place stay. A select of no one table, or a row gone, reads whole.
TEST_F(QueryTest, AReloadedRowShowsWhatItsTableNowHolds)
{
    sqlExec("insert into dd_rkmxbls(spbh,sl,dj) values('A',1,2),('B',3,4),('C',5,6)");
    sqlExec("insert into userk(dm,userid,loginuser) values('zs','002','张三'),('ls','003','李四')");
    const struct {
        const char* sql;
        const char* change;
        int row;
        QStringList after;
    } cases[] = {
        {"select spbh, sl*dj as worth, iid from dd_rkmxbls order by iid", "update dd_rkmxbls set sl=10 where spbh='B'",
         1, {"A/2/1", "B/40/2", "C/30/3"}},
        {"select dm, loginuser from userk where dm<> :skip order by rowid", "update userk set loginuser='张3' where dm='zs'",
         1, {"admin/系统管理员", "zs/张3", "ls/李四"}},
        {"select r.spbh, u.dm from dd_rkmxbls r join userk u on u.rowid=r.iid order by r.iid",
         "update dd_rkmxbls set spbh='BB' where spbh='B'", 1, {"A/admin", "BB/zs", "C/ls"}},
        {"select spbh, iid from dd_rkmxbls order by iid", "delete from dd_rkmxbls where iid=2", 1, {"A/1", "C/3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        Query q("q", &dbhouse->adoconn);
        q.sql().add(c.sql);
        if (q.paramNames().contains("skip"))
            q.param("skip") = "nobody";
        q.open();
        q.setRow(c.row);
        QSignalSpy changed(&q, &Query::rowChanged), reset(&q, &Query::layoutReset);
        sqlExec(c.change);
        q.reloadRow(c.row);
        QStringList shown;
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < q.fieldCount(); ++f)
                cells << q.text(r, f);
            shown << cells.join('/');
        }
        EXPECT_EQ(shown, c.after);
        EXPECT_EQ(q.row(), std::min(c.row, q.recordCount() - 1));
        const bool inPlace = changed.count() == 1 && reset.count() == 0;
        EXPECT_EQ(inPlace, QString(c.sql).contains("join") || QString(c.change).startsWith("delete") ? false : true);
    }
}

// A query a grid shows, read again while another program holds the file,
// keeps the rows the grid shows, on the row it stood on, whichever way it
// is read again (refresh, reopen, the lists' close-text-open), and its
// refusal says they may not be current. A query no grid shows is left
// closed, with the plain refusal; so is a shown one that was closed and
// not read again before the event loop ran. Once the file is free the
// same read brings the rows written meanwhile.
TEST_F(QueryTest, AShownQueryReadAgainWhileTheFileIsHeldKeepsItsRows)
{
    sqlExec("insert into dd_ckmcb(ckmc,sfzck) values('一号库','是'),('二号库','否'),('三号库','否')");
    const QString sql = QStringLiteral("select ckmc from dd_ckmcb order by iid");
    Query shown(QStringLiteral("shown"), &dbhouse->adoconn);
    DataSource source(QStringLiteral("shown_s"), &shown);
    DbGrid grid;
    grid.setDataSource(&source);
    grid.addColumn("ckmc", "仓库名称");
    grid.columnsChanged();
    Query unseen(QStringLiteral("unseen"), &dbhouse->adoconn);
    auto names = [](Query& q) {
        QStringList out;
        for (int r = 0; q.active() && r < q.recordCount(); ++r)
            out << q.text(r, 0);
        return out;
    };
    shown.reopen(sql);
    shown.setRow(1);
    unseen.reopen(sql);
    const QStringList rows{"一号库", "二号库", "三号库"};
    ASSERT_EQ(names(shown), rows);
    sqlExec("insert into dd_ckmcb(ckmc,sfzck) values('四号库','否')");

    const QString notCurrent = QStringLiteral("列表没有刷新，显示的还是刷新以前的数据，可能不是最新的。");
    auto refusal = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const DbBusyError& e) {
            return e.message();
        }
        return QStringLiteral("not refused");
    };
    BusyWait::setMilliseconds(100);
    struct Restore {
        ~Restore() { BusyWait::setMilliseconds(BusyWait::DefaultMilliseconds); }
    } restore;
    {
        DatabaseHolder other(AppPaths::databaseFile(), Global->dbPassword);
        ASSERT_TRUE(other.held());
        struct Read {
            const char* how;
            std::function<void()> read;
        };
        const Read reads[] = {
            {"refresh", [&] { shown.refresh(); }},
            {"reopen", [&] { shown.reopen(sql); }},
            {"close, text, open", [&] {
                 shown.close();
                 shown.sql().clear();
                 shown.sql().add(sql);
                 shown.open();
             }},
        };
        for (const Read& r : reads) {
            SCOPED_TRACE(r.how);
            EXPECT_TRUE(refusal(r.read).endsWith(notCurrent));
            EXPECT_EQ(names(shown), rows);
            EXPECT_EQ(shown.row(), 1);
            EXPECT_EQ(grid.model()->rowCount(), 3);
            EXPECT_EQ(grid.currentIndex().row(), 1);
        }
        const QString plain = refusal([&] { unseen.reopen(sql); });
        EXPECT_TRUE(plain.startsWith(QStringLiteral("数据库正忙")) && !plain.contains(notCurrent)) << plain.toStdString();
        EXPECT_FALSE(unseen.active());

        shown.close();
        processEvents();
        EXPECT_FALSE(refusal([&] { shown.open(); }).contains(notCurrent));
        EXPECT_FALSE(shown.active());
        EXPECT_EQ(grid.model()->rowCount(), 0);
    }
    processEvents();
    shown.reopen(sql);
    EXPECT_EQ(names(shown), QStringList({"一号库", "二号库", "三号库", "四号库"}));
}
