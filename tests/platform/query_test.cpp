#include "core/dbhouse.h"
#include "platform/db/dberror.h"
#include "support/apptest.h"

#include <QSignalSpy>

class QueryTest : public AppTest {};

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
    auto& q = dbhouse->qrkhzcx;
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
    auto& u = dbhouse->quserk;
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
    auto& u = dbhouse->quserk;
    u.open();
    u.append();
    u.field("dm") = "ADMIN";
    EXPECT_THROW(u.post(), DbError);
    u.cancel();
    EXPECT_EQ(sqlCount("userk"), 1);
}

// je := RoundDec(dj * sl, 2) on every post of a scratch line.
TEST_F(QueryTest, ScratchLineBeforePostRoundsTheAmount)
{
    struct Case { QVariant sl, dj; double je; };
    const Case cases[] = {
        {3, 0.125, 0.38},        // 0.375 is a tie: to even
        {2.5, 0.5, 1.25},
        {QVariant(), 4.5, 0},    // empty quantity
        {2, QVariant(), 0},      // empty price
        {1, 2.675, 2.67},        // 2.675 is stored below the tie
    };
    for (Query* q : {&dbhouse->qrkbd, &dbhouse->qckbd}) {
        const QString table = q == &dbhouse->qrkbd ? "dd_rkmxbls" : "dd_ckmxbls";
        q->close();
        q->sql().clear();
        q->sql().add("select * from " + table + " order by iid ");
        q->open();
        for (const Case& c : cases) {
            q->append();
            q->field("sl") = c.sl;
            q->field("dj") = c.dj;
            q->post();
            EXPECT_DOUBLE_EQ(q->field("je").asFloat(), c.je) << table.toStdString() << " sl=" << c.sl.toString().toStdString();
            EXPECT_DOUBLE_EQ(sqlValue("select je from " + table + " where iid= :i", {{"i", q->field("iid").value()}}).toDouble(), c.je);
        }
    }
    // An UPDATE statement fires no hook.
    sqlExec("update dd_rkmxbls set sl=10");
    EXPECT_DOUBLE_EQ(sqlValue("select je from dd_rkmxbls order by iid limit 1").toDouble(), 0.38);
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
    dbhouse->qdd.append();
    dbhouse->qdd.field("ixh") = 4;
    dbhouse->qdd.post();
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
    auto& q = dbhouse->qckhzcx;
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
