#include "core/dbhouse.h"
#include "core/global.h"
#include "platform/db/editablequery.h"
#include "support/data/rawsql.h"
#include "platform/apppaths.h"
#include "platform/db/dberror.h"
#include "platform/db/sqliteerror.h"
#include "support/databaseholder.h"
#include "support/apptest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <functional>
#include <sqlite3.h>
#include <thread>

class ConnectionTest : public AppTest {};

// adoconn and adobd see each other's writes at once, and one unit of work
// covers writes through both.
TEST_F(ConnectionTest, BothConnectionsShareWritesAndTransactions)
{
    EditableQuery a("a", &dbhouse->adoconn), b("b", &dbhouse->adobd);
    a.sql().add("insert into dd_ckmcb(ckmc) values('甲库')");
    a.execSQL();
    b.sql().add("select count(*) as expr1001 from dd_ckmcb");
    b.open();
    EXPECT_EQ(b.field("expr1001").asInteger(), 1);

    {
        Transaction t(dbhouse->adoconn);
        EditableQuery c("c", &dbhouse->adobd);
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

// Work queued for after the commit runs, in its order, once the outermost
// unit has committed, and at once outside a unit; a unit or savepoint rolled
// back, or a commit the database refuses, drops what was queued inside it.
// Queued through either connection, it waits on the one unit both share.
TEST_F(ConnectionTest, WorkAfterTheCommitRunsOnlyForWhatWasCommitted)
{
    sqlExec("create table parent(id integer primary key)");
    sqlExec("create table child(pid integer references parent(id) deferrable initially deferred)");
    Connection& c = dbhouse->adoconn;
    QStringList ran;
    auto queue = [&](const char* name) {
        dbhouse->adobd.whenCommitted([&ran, &c, name] {
            ran << QString::fromLatin1(name) + (c.transactionDepth() == 0 ? "" : " before the commit");
        });
    };
    const struct {
        const char* name;
        std::function<void()> work;
        QStringList ran;
    } cases[] = {
        {"no unit", [&] { queue("a"); }, {"a"}},
        {"a unit committed",
         [&] {
             Transaction unit(c);
             queue("a");
             queue("b");
             EXPECT_TRUE(ran.isEmpty());
             unit.commit();
         },
         {"a", "b"}},
        {"a unit rolled back", [&] { Transaction unit(c); queue("a"); }, {}},
        {"a savepoint rolled back inside a committed unit",
         [&] {
             Transaction unit(c);
             queue("a");
             {
                 Transaction inner(c);
                 queue("b");
                 {
                     Transaction innermost(c);
                     queue("c");
                     innermost.commit();
                 }
             }
             queue("d");
             unit.commit();
         },
         {"a", "d"}},
        {"a savepoint released inside a unit rolled back",
         [&] {
             Transaction unit(c);
             Transaction inner(c);
             queue("a");
             inner.commit();
             EXPECT_TRUE(ran.isEmpty());
         },
         {}},
        {"a savepoint released, the next one rolled back",
         [&] {
             Transaction unit(c);
             {
                 Transaction inner(c);
                 queue("a");
                 inner.commit();
             }
             {
                 Transaction inner(c);
                 queue("b");
             }
             unit.commit();
         },
         {"a"}},
        {"a commit the database refuses",
         [&] {
             RawExec(c, "PRAGMA foreign_keys=ON");
             struct Off {
                 Connection& c;
                 ~Off() { RawExec(c, "PRAGMA foreign_keys=OFF"); }
             } off{c};
             try {
                 Transaction unit(c);
                 EditableQuery("q", &c).run("insert into child(pid) values(7)");
                 queue("a");
                 unit.commit();
                 ADD_FAILURE() << "the commit went through";
             } catch (const DbError&) {
             }
         },
         {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ran.clear();
        k.work();
        EXPECT_EQ(ran, k.ran);
        EXPECT_EQ(c.transactionDepth(), 0);
        // Nothing is left over for the next unit.
        Transaction next(c);
        next.commit();
        EXPECT_EQ(ran, k.ran);
    }
    EXPECT_EQ(sqlCount("child"), 0);
}

// Work after the commit has no caller left to take its error: the error
// box shows it, the rest still runs, and the unit stays committed.
TEST_F(ConnectionTest, AFailureAfterTheCommitIsShownAndTheRestRuns)
{
    Connection& c = dbhouse->adoconn;
    bool later = false;
    {
        Transaction unit(c);
        EditableQuery("q", &c).run("insert into dd_ckmcb(ckmc) values('甲库')");
        c.whenCommitted([] { Query("q", &dbhouse->adoconn).reopen("select * from nope"); });
        c.whenCommitted([&] { later = true; });
        unit.commit();
    }
    EXPECT_TRUE(later);
    EXPECT_EQ(msgs.texts(), QStringList{"数据库中没有表“nope”"});
    EXPECT_EQ(sqlCount("dd_ckmcb"), 1);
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

// Another program holding the file for a moment (a backup tool, a second
// copy of this one) delays the open instead of failing it.
TEST_F(ConnectionTest, OpenWaitsWhileAnotherHandleLocksTheFile)
{
    dbhouse->closeAll();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(AppPaths::databaseFile().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray key = Global->dbPassword.toUtf8();
    Connection::keyHandle(other, key, Connection::NewPageSize);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    EXPECT_NO_THROW(dbhouse->adoconn.open());
    release.join();
    sqlite3_close(other);
    EXPECT_TRUE(dbhouse->adoconn.connected());
    EXPECT_EQ(sqlCount("userk"), 1);
}

// A program killed in the middle of a large change to a database of 1 KB
// pages (an older program's, being brought up to date) leaves its journal
// behind. The next open rolls the change back with the database's own page
// size and finds the data as it was before.
TEST_F(ConnectionTest, AChangeCutOffByAKillIsRolledBackAtTheNextOpen)
{
    sqlExec("with recursive n(i) as (select 1 union all select i+1 from n where i<3000) "
            "insert into dd_ckmxb(xsdh, spbh, khbh, sl, drq) select 'XS'||i, 'A'||(i%50), 'K'||(i%7), i, '2026-03-01' from n");
    const QString key = Global->dbPassword;
    const QString db = AppPaths::databaseFile();
    const QString old = programDir() + "old.mdb";
    QFile(old).open(QIODevice::WriteOnly);  // the connection creates no file
    {
        Connection c("export");
        c.setDatabase(db, key);
        dbhouse->closeAll();
        c.open();
        RawExec(c, QStringLiteral("ATTACH DATABASE '%1' AS old KEY '%2'; PRAGMA old.cipher_page_size=%3; "
                              "SELECT sqlcipher_export('old'); DETACH DATABASE old")
                   .arg(old, key)
                   .arg(Connection::OldPageSize));
    }
    ASSERT_TRUE(QFile::remove(db));
    ASSERT_TRUE(QFile::rename(old, db));
    {
        DatabaseHolder killed(db, key, "update dd_ckmxb set sl = sl + 1, khbh = khbh || ' changed'");
        ASSERT_TRUE(killed.held());
    }
    ASSERT_GT(QFileInfo(db + "-journal").size(), 0);

    dbhouse->adoconn.open();
    EXPECT_EQ(sqlValue("PRAGMA page_size").toInt(), Connection::OldPageSize);
    EXPECT_EQ(sqlValue("select count(*)||'/'||cast(sum(sl) as integer)||'/'||sum(khbh like '% changed') from dd_ckmxb").toString(),
              "3000/4501500/0");
    EXPECT_EQ(sqlValue("PRAGMA integrity_check").toString(), "ok");
    EXPECT_FALSE(QFileInfo::exists(db + "-journal"));
}

// A database another program holds past the wait: a read and a change say
// so in Chinese, naming the file; a change says it was not saved and nothing
// was lost, and a save's transaction leaves no trace. The statements of one
// piece of work wait once; after the event loop has run, the next waits again.
TEST_F(ConnectionTest, ABusyDatabaseIsNamedAndWaitedForOncePerPieceOfWork)
{
    sqlExec("insert into dd_ckmcb(ckmc) values('甲库')");
    BusyWait::setMilliseconds(200);
    struct Restore {
        ~Restore() { BusyWait::setMilliseconds(BusyWait::DefaultMilliseconds); }
    } restore;
    const QString reason = QStringLiteral("数据库正忙：另一个程序正在使用数据库文件“%1”，等了0.2秒仍没有让出来，请稍后再试。")
                               .arg(QDir::toNativeSeparators(QFileInfo(AppPaths::databaseFile()).canonicalFilePath()));
    const QString unsaved = reason + QStringLiteral("\n这次的修改没有保存，已有的数据都没有丢失。");
    const struct {
        const char* name;
        std::function<void()> work;
        QString message;
    } cases[] = {
        {"a read", [] { Query("q", &dbhouse->adoconn).reopen("select * from dd_ckmcb"); }, reason},
        {"a change", [] { EditableQuery("q", &dbhouse->adoconn).run("update dd_ckmcb set ckbh='9'"); }, unsaved},
        {"a save", [] {
             Transaction unit(dbhouse->adoconn);
             EditableQuery("q", &dbhouse->adoconn).run("delete from dd_ckmcb");
             unit.commit();
         }, unsaved},
    };
    DatabaseHolder other(AppPaths::databaseFile(), Global->dbPassword);
    ASSERT_TRUE(other.held());
    for (bool sameWork : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (sameWork ? " in the same piece of work" : ""));
            if (!sameWork)
                processEvents();
            const int before = BusyWait::runOut();
            try {
                c.work();
                ADD_FAILURE() << "no error";
            } catch (const DbBusyError& e) {
                EXPECT_EQ(e.message(), c.message);
                EXPECT_EQ(e.reason(), reason);
            }
            EXPECT_EQ(BusyWait::runOut() - before, sameWork ? 0 : 1);
        }
    }
    other.release();
    processEvents();
    EXPECT_EQ(dbhouse->adoconn.transactionDepth(), 0);
    EXPECT_EQ(sqlValue("select group_concat(ckmc||ifnull(ckbh,'')) from dd_ckmcb").toString(), "甲库");
}

// What the database refuses is said in Chinese, naming what it refused; a
// trigger's own refusal keeps its words. What SQLite itself said (its words
// and code) is kept for the error box's details part, never in the message.
TEST_F(ConnectionTest, RefusalsOfTheDatabaseAreSaidInChinese)
{
    sqlExec("create table t(a text primary key, b text not null)");
    sqlExec("insert into t(a,b) values('x','y')");
    sqlExec("create trigger full before insert on t when new.a='z' begin select raise(abort,'磁盘已满'); end");
    sqlExec("create table r(id integer primary key)");
    const QString failed = QStringLiteral("数据库无法执行程序的这次操作，操作没有完成。");
    const struct {
        const char* sql;
        QString message;
        const char* details;  // part of SQLite's report
    } cases[] = {
        {"insert into t(a,b) values('x','y')", "数据重复：t.a 已有相同的值，不能保存。", "UNIQUE constraint failed: t.a"},
        {"insert into t(a) values('w')", "t.b 不能为空，不能保存。", "NOT NULL constraint failed: t.b"},
        {"insert into t(a,b) values('z','y')", "磁盘已满", "磁盘已满"},
        {"select * from nope", "数据库中没有表“nope”", "no such table: nope"},
        {"select nope from t", "数据库中没有字段“nope”", "no such column: nope"},
        {"select nope(a) from t", failed, "no such function: nope"},
        {"select * from t where", failed, "syntax error"},
        {"select rounddec(1)", failed, "wrong number of arguments"},
        {"insert into r values('x')", QStringLiteral("数据的类型不符合数据库的规定，不能保存。"), "datatype mismatch"},
        {"select zeroblob(2000000000)", QStringLiteral("要存的数据太大，数据库存不下。"), "string or blob too big"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            EditableQuery("q", &dbhouse->adoconn).run(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_TRUE(e.details().contains(QString::fromUtf8(c.details))) << e.details().toStdString();
            EXPECT_TRUE(e.details().contains(QFileInfo(AppPaths::databaseFile()).fileName())) << e.details().toStdString();
            // The error box: the message, and SQLite's report behind it.
            msgs.clear();
            Msg::showException(e);
            ASSERT_EQ(msgs.shown.size(), 1u);
            EXPECT_EQ(msgs.shown[0].text, c.message);
            EXPECT_EQ(msgs.shown[0].details, e.details());
        }
    }

    // A page that no longer reads (a copy damaged across its second half,
    // where the rows' pages are, among those of their index) is a damaged
    // file.
    sqlExec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
            "insert into t(a, b) select 'k' || i, hex(randomblob(50)) from n");
    const QString copy = programDir() + "copy.mdb";
    ASSERT_TRUE(QFile::copy(AppPaths::databaseFile(), copy));
    QFile damaged(copy);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    for (int eighth = 4; eighth < 8; ++eighth) {
        damaged.seek(damaged.size() / 8 * eighth);
        damaged.write(QByteArray(300, 'x'));
    }
    damaged.close();
    Connection c("damaged");
    c.setDatabase(copy, Global->dbPassword);
    c.open();
    try {
        Query("q", &c).reopen("select count(*), max(b) from t");
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "数据库文件已损坏。");
        EXPECT_TRUE(e.details().contains("malformed")) << e.details().toStdString();
    }
}

// A database file that cannot be written fails the open, rather than the
// first save; it can still be checked and read where only reading is meant
// (a restore's source).
TEST_F(ConnectionTest, ReadOnlyFileFailsTheOpenButCanBeRead)
{
    dbhouse->closeAll();
    const QString db = AppPaths::databaseFile();
    makeReadOnly(db);
    OrdinaryUserFiles files(programDir());
    if (!files.active())
        GTEST_SKIP() << "file access cannot be checked as an ordinary user here";
    Connection c("x");
    c.setDatabase(db, Global->dbPassword);
    try {
        c.open();
        ADD_FAILURE() << "a read-only database opened";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("只读")) << e.message().toStdString();
    }
    EXPECT_FALSE(c.connected());
    EXPECT_TRUE(Connection::probe(db, Global->dbPassword));

    Connection reader("reader");
    reader.setDatabase(db, Global->dbPassword);
    reader.setReadOnly(true);
    reader.open();
    EditableQuery q("q", &reader);
    q.sql().add("select dm from userk");
    q.open();
    EXPECT_EQ(q.field("dm").asString(), "admin");
}

// Closing the connections leaves the file open nowhere in the process,
// statements kept for reuse included.
TEST_F(ConnectionTest, ClosingReleasesTheFile)
{
    const QString db = QFileInfo(AppPaths::databaseFile()).canonicalFilePath();
    auto openCount = [&] {
        int n = 0;
        const QDir fds("/proc/self/fd");
        for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            n += fd.symLinkTarget() == db;
        return n;
    };
    for (int i = 0; i < 3; ++i) {
        EditableQuery q("q", &dbhouse->adobd);
        q.sql().add("select * from userk where dm= :dm");
        q.param("dm") = "admin";
        q.open();
        sqlExec("update userk set ckmc= :c", {{"c", QString::number(i)}});
    }
    EXPECT_GT(openCount(), 0);
    dbhouse->closeAll();
    EXPECT_EQ(openCount(), 0);
}

// A table of several megabytes (a month's lines of a busy shop, the index
// pages of ten years) read a second time comes from the page cache, not
// from the file decrypted again, through every handle the program opens:
// the windows' connections, a reading connection and a standalone handle.
TEST_F(ConnectionTest, PagesReadOnceAreKeptForTheNextRead)
{
    // About 8 MB of lines, four times SQLite's own default cache.
    sqlExec("insert into dd_rkmxb(ddbh,spbh,spmc,bzsm,sl,dj,je,drq) "
            "with recursive n(i) as (select 1 union all select i+1 from n where i<20000) "
            "select 'RK'||i, 'SP'||i, '商品'||i, printf('%.300c', 'x'), 1, 1, 1, '2024-05-01' from n");
    const QString db = AppPaths::databaseFile();
    dbhouse->closeAll();
    Connection reader("reader");
    reader.setDatabase(db, Global->dbPassword);
    reader.setReadOnly(true);
    Connection writer("writer");
    writer.setDatabase(db, Global->dbPassword);
    sqlite3* standalone = Connection::openStandalone(db, Global->dbPassword, false);
    auto scan = [](sqlite3* h) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "select sum(length(bzsm)) from dd_rkmxb", -1, &st, nullptr);
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int64(st, 0), 20000 * 300);
        sqlite3_finalize(st);
    };
    auto misses = [](sqlite3* h) {
        int now = 0, highest = 0;
        sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_MISS, &now, &highest, 1);
        return now;
    };
    const struct {
        const char* name;
        std::function<sqlite3*()> handle;
    } cases[] = {
        {"the windows' connection", [&] { writer.open(); return writer.handle(); }},
        {"a reading connection", [&] { reader.open(); return reader.handle(); }},
        {"a standalone handle", [&] { return standalone; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sqlite3* h = c.handle();
        scan(h);
        misses(h);
        scan(h);
        EXPECT_EQ(misses(h), 0);
    }
    sqlite3_close(standalone);
}
