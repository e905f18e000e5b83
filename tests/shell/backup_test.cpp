#include "shell/core.h"
#include "core/dbcopy.h"
#include "core/dbhouse.h"
#include "support/data/rawsql.h"
#include "shell/folderchooser.h"
#include "core/global.h"
#include "shell/mainform.h"
#include "shell/qdlj.h"
#include "shell/qdlj2.h"
#include "core/sharedglobals.h"
#include "shell/tsfm.h"
#include "shell/xtbf.h"
#include "platform/apppaths.h"
#include "platform/db/databaselock.h"
#include "platform/db/dberror.h"
#include "platform/db/sqliteerror.h"
#include "platform/text/inifile.h"
#include "support/apptest.h"
#include "support/data/filecuts.h"
#include "support/data/fulldisk.h"
#include "support/data/olderschema.h"
#include "support/databaseholder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>
#include <optional>
#include <sqlite3.h>

// The backup window on a real program folder, with the progress box.
class BackupTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        tsfm = new Ttsfm();
        LoginCode = "admin";
    }
    void TearDown() override
    {
        AppTest::TearDown();
        delete tsfm;
        tsfm = nullptr;
    }

    TFormxtbf* openWindow()
    {
        OpenBackupWindow();
        processEvents();
        return Formxtbf;
    }
    QString folder(const QString& name)
    {
        QDir().mkpath(programDir() + name);
        return programDir() + name;
    }
    // Two stock-in documents with their lines.
    void addDocuments()
    {
        for (const char* no : {"RK2401010010001", "RK2401010010002"}) {
            sqlExec("insert into dd_rkhzb(ddbh, khmc) values(:d, '供应商甲')", {{"d", no}});
            sqlExec("insert into dd_rkmxb(ddbh, spbh, sl) values(:d, 'A1', 3)", {{"d", no}});
            sqlExec("insert into dd_rkmxb(ddbh, spbh, sl) values(:d, 'B2', 5)", {{"d", no}});
        }
    }
    QStringList rows()
    {
        QStringList out;
        Query q("rows", &dbhouse->adoconn);
        q.sql().add("select h.ddbh, h.khmc, m.spbh, m.sl from dd_rkhzb h join dd_rkmxb m on m.ddbh=h.ddbh "
                    "order by h.ddbh, m.spbh");
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << QStringList{q.field(0).asString(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString()}.join('|');
        return out;
    }
    void backupInto(TFormxtbf* w, const QString& dir)
    {
        child<QRadioButton>(w, "RadioButton2")->click();
        child<QLineEdit>(w, "Edit1")->setText(dir);
        clickButton(w, "spb1");
        processEvents();
    }
    void restoreFrom(TFormxtbf* w, const QString& file)
    {
        child<QRadioButton>(w, "rb3")->click();
        child<QLineEdit>(w, "Edit2")->setText(file);
        clickButton(w, "spb2");
        processEvents();
    }
    // A copy of the database under another key.
    QString otherKeyCopy()
    {
        const QString f = programDir() + "otherkey.mdb";
        EXPECT_TRUE(QFile::copy(AppPaths::databaseFile(), f));
        Connection c("rekey");
        c.setDatabase(f, Global->dbPassword);
        c.open();
        RawExec(c, "PRAGMA rekey='another-key'");
        c.close();
        return f;
    }
    // A database made as before 4 KB pages: keyed, with SQLCipher's default
    // 1 KB pages, then the schema.
    static void makeOldDatabase(const QString& file)
    {
        QFile schema(QStringLiteral(SB_SOURCE_DIR "/db/schema.sql"));
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        const QByteArray key = Global->dbPassword.toUtf8();
        sqlite3_key(h, key.constData(), int(key.size()));
        EXPECT_EQ(sqlite3_exec(h, schema.readAll().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
    }
    static int pageSizeOf(const QString& file)
    {
        Connection c("pages");
        c.setDatabase(file, Global->dbPassword);
        c.open();
        Query q("pages", &c);
        q.sql().add("PRAGMA page_size");
        q.open();
        return q.field(0).asInteger();
    }
    void replaceDatabase(const QString& file)
    {
        dbhouse->closeAll();
        QFile::remove(AppPaths::databaseFile());
        ASSERT_TRUE(QFile::copy(file, AppPaths::databaseFile()));
        QFile::setPermissions(AppPaths::databaseFile(), QFile::ReadOwner | QFile::WriteOwner);
        dbhouse->adoconn.open();
        dbhouse->adobd.open();
    }
    static QByteArray fileBytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A backup of the database with eight pages in the middle of the file
    // overwritten, as a failing disk or a broken copy leaves one: it still
    // opens and lists every table.
    QString damagedCopy()
    {
        const QString copy = DbCopy::backupTo(AppPaths::databaseFile(), folder("damaged"), Global->dbPassword);
        QFile f(copy);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 page = Connection::NewPageSize;
        EXPECT_GT(f.size() / page, 32);
        QByteArray noise(8 * page, '\0');
        QRandomGenerator random(1234);
        random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        f.seek((f.size() / page / 2 - 4) * page);
        f.write(noise);
        return copy;
    }
    // The database made as an earlier version left it (no version mark,
    // lines without their pieces per box, an index missing), backed up into
    // the folder "older": the backup's path.
    QString backupAsAnEarlierVersion()
    {
        sqlExec("PRAGMA user_version=0");
        sqlExec("drop index ix_dd_rkmxb_khbh_drq");
        TakeOutColumns("dd_rkmxb", {"zxs"});
        EXPECT_FALSE(dbhouse->schemaUpToDate());
        return DbCopy::backupTo(AppPaths::databaseFile(), folder("older"), Global->dbPassword);
    }
    static QStringList leftovers(const QString& dir)
    {
        return QDir(dir).entryList({"*.part*", "*.restore", "*.old"}, QDir::Files | QDir::Hidden);
    }
};

TEST_F(BackupTest, BackupOfDocumentsRestoresToTheSameRows)
{
    addDocuments();
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 4);
    const QString dir = folder("copies");

    auto* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(child<QLineEdit>(w, "Edit1")->text(), programDir() + "backup");
    backupInto(w, dir);
    EXPECT_EQ(msgs.last(), "数据备份完毕");
    EXPECT_EQ(Formxtbf, nullptr);  // a successful backup closes the window
    EXPECT_FALSE(tsfm->isVisible());
    const QString copy = dir + "/djdb.mdb";
    EXPECT_TRUE(Connection::probe(copy, Global->dbPassword));
    EXPECT_FALSE(Connection::probe(copy, "another-key"));
    EXPECT_TRUE(leftovers(dir).isEmpty());
    // The database stays open throughout.
    EXPECT_TRUE(dbhouse->adoconn.connected());

    sqlExec("delete from dd_rkmxb where spbh='A1'");
    sqlExec("insert into dd_rkhzb(ddbh, khmc) values('RK2401020010001', '供应商乙')");
    sqlExec("insert into dd_rkmxb(ddbh, spbh, sl) values('RK2401020010001', 'C3', 1)");
    ASSERT_NE(rows(), before);
    const QStringList changed = rows();

    // Enter on the real question answers No: it opens on 否, and the
    // database stays as it is.
    w = openWindow();
    EXPECT_EQ(enterOnEveryBox([&] { restoreFrom(w, copy); }),
              QStringList{"您确定要恢复数据吗?数据如果被恢复,则原有的数据将被覆盖,且不可重新恢复!"});
    EXPECT_EQ(rows(), changed);
    ASSERT_EQ(Formxtbf, w);

    msgs.clear();
    restoreFrom(w, copy);
    EXPECT_EQ(msgs.texts(), QStringList({"您确定要恢复数据吗?数据如果被恢复,则原有的数据将被覆盖,且不可重新恢复!",
                                         "数据已经恢复!"}));
    EXPECT_EQ(Formxtbf, nullptr);
    EXPECT_TRUE(dbhouse->adoconn.connected());
    EXPECT_TRUE(dbhouse->adobd.connected());
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(sqlCount("dd_rkhzb"), 2);
    // The entry windows' connection sees the restored file too.
    Query bd("bd", &dbhouse->adobd);
    bd.sql().add("select count(*) from dd_rkmxb");
    bd.open();
    EXPECT_EQ(bd.field(0).asInteger(), 4);
    EXPECT_TRUE(leftovers(programDir() + "dat").isEmpty());
}

// A backup reads the database through a handle of its own, in steps, while
// the progress box keeps the windows' timers running: what they do through
// the windows' connection meanwhile (a read, a save, a save left open) waits
// for no copy and breaks none. The copy holds what was saved before it
// ended and nothing of a save still open.
TEST_F(BackupTest, WindowsReadAndSaveThroughTheirConnectionWhileABackupRuns)
{
    BusyWait::setMilliseconds(200);  // a wait for the copy would fail at once
    struct Restore {
        ~Restore() { BusyWait::setMilliseconds(BusyWait::DefaultMilliseconds); }
    } restore;
    addDocuments();
    // Some megabytes, so that the copy takes several steps.
    sqlExec("create table filler(b blob)");
    sqlExec("insert into filler with recursive n(i) as (select 1 union all select i+1 from n where i<2000) "
            "select randomblob(4000) from n");
    const QString dir = folder("copies");
    auto lineCount = [](Connection& c, const char* goods) {
        Query q("lines", &c);
        q.reopen("select count(*) from dd_rkmxb where spbh= :g", {{"g", goods}});
        return q.field(0).asInteger();
    };

    int steps = 0;
    QStringList windowsDid;
    std::optional<Transaction> leftOpen;
    // Between the copy's first two steps, on the windows' thread: a read, a
    // save, and a save begun and not yet ended.
    auto windowsMeanwhile = [&] {
        try {
            windowsDid << QString::number(lineCount(dbhouse->adoconn, "A1"));
            {
                Transaction save(dbhouse->adoconn);
                sqlExec("insert into dd_rkmxb(ddbh, spbh, sl) values('RK2401010010001', 'C3', 1)");
                save.commit();
            }
            windowsDid << "saved";
            leftOpen.emplace(dbhouse->adoconn);
            sqlExec("insert into dd_rkmxb(ddbh, spbh, sl) values('RK2401010010001', 'D4', 1)");
            windowsDid << "begun";
        } catch (const std::exception& e) {
            windowsDid << QString::fromUtf8(e.what());
        }
    };
    tsfm->runShown("系统正在进行数据备份,请稍候...", [&] {
        DbCopy::backupTo(AppPaths::databaseFile(), dir, Global->dbPassword, [&] {
            if (++steps == 1)
                QMetaObject::invokeMethod(tsfm, windowsMeanwhile, Qt::BlockingQueuedConnection);
        });
    });
    EXPECT_GT(steps, 1);
    EXPECT_EQ(windowsDid, QStringList({"2", "saved", "begun"}));
    leftOpen.reset();  // the open save is given up

    Connection copy("copy");
    copy.setDatabase(dir + "/djdb.mdb", Global->dbPassword);
    copy.open();
    Query check("check", &copy);
    check.reopen("PRAGMA integrity_check");
    EXPECT_EQ(check.field(0).asString(), "ok");
    EXPECT_EQ(lineCount(copy, "C3"), 1);
    EXPECT_EQ(lineCount(copy, "D4"), 0);
    EXPECT_EQ(lineCount(copy, "A1"), 2);
    EXPECT_EQ(lineCount(dbhouse->adoconn, "C3"), 1);
    EXPECT_EQ(lineCount(dbhouse->adoconn, "D4"), 0);
}

// New databases have 4 KB pages; one made before, with 1 KB pages, still
// opens and takes writes, its backup keeps its pages, and that backup
// restores over a new database.
TEST_F(BackupTest, OldDatabaseWithOneKilobytePagesOpensBacksUpAndRestores)
{
    EXPECT_EQ(pageSizeOf(AppPaths::databaseFile()), Connection::NewPageSize);
    const QString old = programDir() + "old.mdb";
    makeOldDatabase(old);
    replaceDatabase(old);
    EXPECT_EQ(pageSizeOf(AppPaths::databaseFile()), Connection::OldPageSize);
    addDocuments();
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 4);

    const QString dir = folder("copies");
    backupInto(openWindow(), dir);
    EXPECT_EQ(msgs.last(), "数据备份完毕");
    EXPECT_EQ(pageSizeOf(dir + "/djdb.mdb"), Connection::OldPageSize);

    replaceDatabase(QStringLiteral(SB_TEST_DB));
    EXPECT_TRUE(rows().isEmpty());
    restoreFrom(openWindow(), dir + "/djdb.mdb");
    EXPECT_EQ(msgs.last(), "数据已经恢复!");
    EXPECT_EQ(rows(), before);
    sqlExec("delete from dd_rkmxb where spbh='A1'");
    EXPECT_EQ(rows().size(), 2);
    EXPECT_FALSE(Connection::probe(dir + "/djdb.mdb", "another-key"));
}

// A backup made by an earlier version (no version mark, lines without their
// pieces per box, an index missing) is brought up to date while it is
// staged, on the worker under the progress box; the swap then finds
// nothing left to do and the restored rows are the backup's.
TEST_F(BackupTest, BackupOfAnEarlierVersionIsBroughtUpToDateWhileStaged)
{
    addDocuments();
    const QStringList before = rows();
    const QString copy = backupAsAnEarlierVersion();

    const QString staged = DbCopy::stageRestore(programDir() + "staged.mdb", copy, Global->dbPassword);
    {
        Connection c("staged");
        c.setDatabase(staged, Global->dbPassword);
        c.open();
        Query q("staged", &c);
        q.reopen("select count(*) from sqlite_master where name='ix_dd_rkmxb_khbh_drq'");
        EXPECT_EQ(q.field(0).asInteger(), 1);
        EXPECT_NO_THROW(q.reopen("select zxs from dd_rkmxb limit 1"));
        q.reopen("PRAGMA user_version");
        EXPECT_GT(q.field(0).asInteger(), 0);
    }
    QFile::remove(staged);

    replaceDatabase(QStringLiteral(SB_TEST_DB));
    restoreFrom(openWindow(), copy);
    EXPECT_EQ(msgs.last(), "数据已经恢复!");
    EXPECT_TRUE(dbhouse->schemaUpToDate());
    EXPECT_EQ(rows(), before);
}

// A restore of an earlier version's backup cut off at any step leaves
// nothing that stands in the way of the next one: the copy being written,
// its upgrade (the longest part, on a backup of years) after every change
// it makes to its files, the swap after each of its steps. The next start
// finishes or undoes it, says which, and clears every file it left; the
// next restore of the same backup then works.
TEST_F(BackupTest, ARestoreOfAnEarlierVersionsBackupCutAtAnyStepLeavesTheNextRestoreWorking)
{
    addDocuments();
    const QStringList restored = rows();
    const QString copy = backupAsAnEarlierVersion();
    const QString key = Global->dbPassword, db = AppPaths::databaseFile(), dat = QFileInfo(db).path();
    replaceDatabase(QStringLiteral(SB_TEST_DB));
    ASSERT_TRUE(rows().isEmpty());
    const QByteArray current = fileBytes(db);

    using Files = FileCuts::Files;
    struct Cut {
        QString step;
        Files files;  // beside the database as it was
        DbCopy::CutRestore found;
    };
    QList<Cut> cuts;
    const QByteArray backup = fileBytes(copy);
    const QString staged = "djdb.mdb.restore";
    // The writer's file beside the staged copy, as it leaves it when killed.
    const QString part = "." + staged + ".part-k3J9aQ";
    cuts << Cut{"the copy half written", {{part, backup.left(backup.size() / 2)}}, DbCopy::CutRestore::Undone}
         << Cut{"the copy written", {{part, backup}}, DbCopy::CutRestore::Undone}
         << Cut{"the copy in its place", {{staged, backup}}, DbCopy::CutRestore::Undone};
    QList<Files> upgrade;
    {
        FileCuts watch(dat, {staged, staged + "-journal"});
        DbCopy::stageRestore(db, copy, key);
        upgrade = watch.moments();
    }
    ASSERT_GT(upgrade.size(), 3);
    for (qsizetype i = 0; i < upgrade.size(); ++i)
        cuts << Cut{QStringLiteral("the upgrade after its change %1 of %2").arg(i + 1).arg(upgrade.size()), upgrade[i],
                    DbCopy::CutRestore::Undone};
    // The same with no database, the one before kept aside, as an earlier
    // version's swap left it between its two renames: the copy takes the
    // database's place only when its upgrade is not under way (no journal).
    for (qsizetype i = 0; i < upgrade.size(); ++i) {
        Files files = upgrade[i];
        files.insert("djdb.mdb.old", current);
        files.insert("djdb.mdb", {});  // none
        cuts << Cut{QStringLiteral("no database, the upgrade after its change %1 of %2").arg(i + 1).arg(upgrade.size()),
                    files, files.contains(staged + "-journal") ? DbCopy::CutRestore::Undone : DbCopy::CutRestore::Finished};
    }
    // The swap: the database kept aside, the restored copy in its place.
    const QString stagedCopy = DbCopy::stageRestore(db, copy, key);
    QList<Files> swap;
    const auto filesOf = [&] {
        Files files;
        for (const QString& name : QDir(dat).entryList(QDir::Files))
            files.insert(name, fileBytes(dat + "/" + name));
        return files;
    };
    DbCopy::swapIn(*dbhouse, stagedCopy, key, [&] { swap << filesOf(); });
    ASSERT_EQ(swap.size(), 3);
    cuts << Cut{"the database kept aside", swap[0], DbCopy::CutRestore::Undone}
         << Cut{"the restored copy in place", swap[1], DbCopy::CutRestore::Finished};

    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.step.toStdString());
        dbhouse->closeAll();
        for (const QString& name : QDir(dat).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dat + "/" + name);
        Files files = cut.files;
        if (!files.contains("djdb.mdb"))
            files.insert("djdb.mdb", current);
        else if (files.value("djdb.mdb").isEmpty())
            files.remove("djdb.mdb");
        for (auto it = files.begin(); it != files.end(); ++it) {
            QFile f(dat + "/" + it.key());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(it.value());
        }
        // The next start.
        EXPECT_EQ(DbCopy::finishInterruptedRestore(db, key), cut.found);
        EXPECT_EQ(QDir(dat).entryList(QDir::Files | QDir::Hidden), QStringList{"djdb.mdb"});
        dbhouse->adoconn.open();
        dbhouse->adobd.open();
        EXPECT_EQ(rows(), cut.found == DbCopy::CutRestore::Finished ? restored : QStringList());
        // The next restore.
        msgs.clear();
        restoreFrom(openWindow(), copy);
        EXPECT_EQ(msgs.last(), "数据已经恢复!");
        EXPECT_EQ(rows(), restored);
        EXPECT_EQ(QDir(dat).entryList(QDir::Files | QDir::Hidden), QStringList{"djdb.mdb"});
    }
}

// Backup, restore and the copy at exit work while the running program holds
// its database's lock, and the restored database is still kept from a
// second copy of the program.
TEST_F(BackupTest, RestoreKeepsTheRunningProgramsLock)
{
    const auto running = ClaimProgramDatabase(AppPaths::databaseFile());
    ASSERT_NE(running, nullptr);
    ASSERT_EQ(running->state(), DatabaseLock::Held);
    addDocuments();
    const QStringList before = rows();
    const QString dir = folder("copies");
    backupInto(openWindow(), dir);
    EXPECT_EQ(msgs.last(), "数据备份完毕");
    sqlExec("delete from dd_rkmxb");

    restoreFrom(openWindow(), dir + "/djdb.mdb");
    EXPECT_EQ(msgs.last(), "数据已经恢复!");
    EXPECT_EQ(rows(), before);
    msgs.clear();
    EXPECT_EQ(ClaimProgramDatabase(AppPaths::databaseFile()), nullptr);
    EXPECT_EQ(msgs.shown.size(), 1u);

    dbhouse->closeAll();
    const QString copy = TFormmain::makeExitBackup(AppPaths::databaseFile(), folder("auto"), QDateTime::currentDateTime());
    EXPECT_TRUE(Connection::probe(copy, Global->dbPassword));
}

TEST_F(BackupTest, SecondBackupReplacesTheFirstAndAFailedOneKeepsIt)
{
    const QString dir = folder("copies");
    auto* w = openWindow();
    backupInto(w, dir);
    addDocuments();
    w = openWindow();
    backupInto(w, dir);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"djdb.mdb"}));
    Connection c("check");
    c.setDatabase(dir + "/djdb.mdb", Global->dbPassword);
    c.open();
    Query q("q", &c);
    q.sql().add("select count(*) from dd_rkmxb");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 4);
    q.close();
    c.close();

    // Another program holding the database all the while: the copy fails
    // and the earlier backup stays as it was.
    const QByteArray earlier = [&] { QFile f(dir + "/djdb.mdb"); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    sqlExec("delete from dd_rkmxb");
    BusyWait::setMilliseconds(200);
    struct Restore {
        ~Restore() { BusyWait::setMilliseconds(BusyWait::DefaultMilliseconds); }
    } restore;
    w = openWindow();
    {
        DatabaseHolder held(AppPaths::databaseFile(), Global->dbPassword);
        ASSERT_TRUE(held.held());
        backupInto(w, dir);
    }
    EXPECT_EQ(msgs.last(), "数据备份出错，请确定退出了所有应用程序！\n" +
                               QStringLiteral("数据库正忙：另一个程序正在使用数据库文件“%1”，等了0.2秒仍没有让出来，请稍后再试。")
                                   .arg(QFileInfo(AppPaths::databaseFile()).canonicalFilePath()) +
                               "\n备份文件：" + dir + "/djdb.mdb\n数据库文件本身没有受影响；这个文件夹里以前的备份也还在。");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"djdb.mdb"});
    EXPECT_EQ(Formxtbf, w);  // stays open
    EXPECT_FALSE(tsfm->isVisible());
    QFile f(dir + "/djdb.mdb");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), earlier);
    EXPECT_TRUE(dbhouse->adoconn.connected());
}

// A backup whose disk has no room says so beneath the window's own line:
// why, the file it was to write, and that the database is unharmed; the
// folder keeps its earlier backup as it was and nothing of the new one.
// A restore whose copy does not fit beside the database, or whose copy of
// an earlier version's backup does not fit once brought up to date, says
// which copy did not fit, the backup and the folder it was to go in, and
// that the data are as they were; the database is, byte for byte.
TEST_F(BackupTest, BackupAndRestoreOnAFullDiskSayWhyAndLeaveTheFilesAsTheyWere)
{
    const QString dir = folder("copies");
    backupInto(openWindow(), dir);
    ASSERT_EQ(msgs.last(), "数据备份完毕");
    const QByteArray earlier = fileBytes(dir + "/djdb.mdb");
    addDocuments();
    const qint64 size = QFileInfo(AppPaths::databaseFile()).size();

    msgs.clear();
    auto* w = openWindow();
    {
        FullDisk full(rlim_t(size / 2 + 100));
        backupInto(w, dir);
    }
    // What did not fit is the backup copy, not the database.
    EXPECT_EQ(msgs.texts(), QStringList{"数据备份出错，请确定退出了所有应用程序！\n磁盘已满（或文件已到磁盘能存的最大大小），文件写不下。\n备份文件：" + dir +
                                        "/djdb.mdb\n数据库文件本身没有受影响；这个文件夹里以前的备份也还在。"});
    EXPECT_EQ(Formxtbf, w);
    EXPECT_FALSE(tsfm->isVisible());
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"djdb.mdb"});
    EXPECT_TRUE(fileBytes(dir + "/djdb.mdb") == earlier);
    EXPECT_EQ(rows().size(), 4);

    // The copy of a backup, and of an earlier version's backup, brought up
    // to date: room for the copy as it comes, none for what its upgrade adds.
    const QString older = backupAsAnEarlierVersion();
    {
        // Without free pages, so that what the upgrade adds makes it grow.
        Connection c("older");
        c.setDatabase(older, Global->dbPassword);
        c.open();
        RawExec(c, "VACUUM");
    }
    const QString dat = programDir() + "dat";
    const QString said = "\n磁盘已满（或文件已到磁盘能存的最大大小），文件写不下。\n备份文件：%1\n数据库文件夹：" + dat +
                         "\n现在的数据没有任何改动。请在数据库文件夹所在的磁盘上腾出空间后再恢复。";
    const struct {
        const char* what;
        QString backup;
        rlim_t room;
        QString told;
    } restores[] = {
        {"the copy", dir + "/djdb.mdb", rlim_t(size / 2 + 100),
         "数据恢复出错：备份文件在数据库文件夹里的副本没有写完。" + said.arg(dir + "/djdb.mdb")},
        {"the upgrade", older, rlim_t(QFileInfo(older).size() + 100),
         "数据恢复出错：备份文件是以前版本的，它在数据库文件夹里的副本升级到本版本时没有写完。" + said.arg(older)},
    };
    const QByteArray database = fileBytes(AppPaths::databaseFile());
    for (const auto& r : restores) {
        SCOPED_TRACE(r.what);
        msgs.clear();
        {
            FullDisk full(r.room);
            restoreFrom(w, r.backup);
        }
        EXPECT_EQ(msgs.last(), r.told);
        EXPECT_EQ(Formxtbf, w);
        EXPECT_FALSE(tsfm->isVisible());
        EXPECT_TRUE(dbhouse->adoconn.connected());
        EXPECT_TRUE(fileBytes(AppPaths::databaseFile()) == database);
        EXPECT_EQ(QDir(dat).entryList(QDir::Files | QDir::Hidden), QStringList{"djdb.mdb"});
    }
    EXPECT_EQ(rows().size(), 4);
}

// Another program in the middle of a write on the database (begun, not yet
// committed): a restore waits for it as a save does, and when it does not
// end in time refuses, saying the database is busy, before anything
// changed; that program's write then commits into the database, where it
// stays. Once the write has ended, the restore goes through.
TEST_F(BackupTest, ARestoreWaitsForAnotherProgramsWriteAndRefusesWhenItDoesNotEnd)
{
    BusyWait::setMilliseconds(200);
    struct Restore {
        ~Restore() { BusyWait::setMilliseconds(BusyWait::DefaultMilliseconds); }
    } restore;
    addDocuments();
    const QStringList backedUp = rows();
    const QString copy = DbCopy::backupTo(AppPaths::databaseFile(), folder("copies"), Global->dbPassword);
    const QString file = QFileInfo(AppPaths::databaseFile()).canonicalFilePath();
    auto other = DatabaseHolder::pendingWrite(AppPaths::databaseFile(), Global->dbPassword,
                                              "insert into dd_rkhzb(ddbh, khmc) values('RK2401030010001', '另一个程序')");
    ASSERT_TRUE(other.held());

    auto* w = openWindow();
    restoreFrom(w, copy);
    EXPECT_EQ(msgs.last(), QStringLiteral("数据库正忙：另一个程序正在使用数据库文件“%1”，等了0.2秒仍没有让出来，请稍后再试。\n"
                                          "数据没有恢复，现在的数据没有任何改动。")
                               .arg(file));
    ASSERT_EQ(Formxtbf, w);
    EXPECT_FALSE(tsfm->isVisible());
    EXPECT_TRUE(dbhouse->adoconn.connected());
    EXPECT_TRUE(leftovers(programDir() + "dat").isEmpty());

    EXPECT_EQ(other.commit(), "committed");
    processEvents();
    EXPECT_EQ(sqlCount("dd_rkhzb"), 3);
    EXPECT_EQ(rows(), backedUp);

    msgs.clear();
    restoreFrom(w, copy);
    EXPECT_EQ(msgs.last(), "数据已经恢复!");
    EXPECT_EQ(sqlCount("dd_rkhzb"), 2);
}

// A save that waits in vain for the file while the program's own backup
// runs names the backup, not another program, as the holder; once the
// backup has ended, a holder is another program again.
TEST_F(BackupTest, ASaveThatWaitsWhileTheProgramsOwnBackupRunsNamesIt)
{
    BusyWait::setMilliseconds(200);
    struct Restore {
        ~Restore() { BusyWait::setMilliseconds(BusyWait::DefaultMilliseconds); }
    } restore;
    // Some megabytes, so that the copy takes several steps.
    sqlExec("create table filler(b blob)");
    sqlExec("insert into filler with recursive n(i) as (select 1 union all select i+1 from n where i<2000) "
            "select randomblob(4000) from n");
    const QString db = AppPaths::databaseFile(), file = QFileInfo(db).canonicalFilePath();
    // A save on the windows' thread while the file is held (as the copy's
    // steps hold it): what it says.
    const auto saveWhileHeld = [&] {
        DatabaseHolder held(db, Global->dbPassword);
        EXPECT_TRUE(held.held());
        try {
            Transaction save(dbhouse->adoconn);
            sqlExec("insert into dd_rkhzb(ddbh) values('RK2401010010009')");
            save.commit();
        } catch (const DbBusyError& e) {
            return e.reason();
        }
        return QString();
    };
    QString during;
    int steps = 0;
    tsfm->runShown("系统正在进行数据备份,请稍候...", [&] {
        DbCopy::backupTo(db, folder("copies"), Global->dbPassword, [&] {
            if (++steps == 1)
                QMetaObject::invokeMethod(tsfm, [&] { during = saveWhileHeld(); }, Qt::BlockingQueuedConnection);
        });
    });
    EXPECT_EQ(during, QStringLiteral("数据库正忙：本程序正在备份数据，数据库文件“%1”等了0.2秒仍没有让出来，请等备份数据完成后再试。")
                          .arg(file));
    processEvents();  // a new piece of work waits again
    EXPECT_EQ(saveWhileHeld(),
              QStringLiteral("数据库正忙：另一个程序正在使用数据库文件“%1”，等了0.2秒仍没有让出来，请稍后再试。").arg(file));
    EXPECT_EQ(sqlCount("dd_rkhzb"), 0);
}

TEST_F(BackupTest, BackupRefusesTheDatabaseFolderAndAMissingFolder)
{
    const QString dat = programDir() + "dat";
    QFile::link(dat, programDir() + "datlink");
    const struct {
        QString folder;
        const char* message;
    } cases[] = {
        {dat, "备份路径不对，不能备份！"},
        {"  " + dat + " ", "备份路径不对，不能备份！"},
        {dat + "/", "备份路径不对，不能备份！"},
        {folder("backup") + "/../dat", "备份路径不对，不能备份！"},
        {programDir() + "datlink", "备份路径不对，不能备份！"},
        {programDir() + "nowhere", "路径不存在，不能备份！"},
    };
    const QByteArray db = [] { QFile f(AppPaths::databaseFile()); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    auto* w = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        backupInto(w, c.folder);
        ASSERT_FALSE(msgs.shown.empty());
        EXPECT_EQ(msgs.shown.back().text, c.message);
        EXPECT_EQ(msgs.shown.back().caption, "提示");
        EXPECT_EQ(Formxtbf, w);
        EXPECT_FALSE(tsfm->isVisible());
    }
    QFile f(AppPaths::databaseFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), db);
    EXPECT_EQ(QDir(dat).entryList(QDir::Files), QStringList({"djdb.mdb"}));

    // With the restore choice on, the backup asks for its folder first.
    child<QRadioButton>(w, "rb3")->click();
    clickButton(w, "spb1");
    EXPECT_EQ(msgs.last(), "请您先选择备份路径！");
}

TEST_F(BackupTest, RestoreRefusesFilesThatAreNotThisDatabase)
{
    addDocuments();
    const QStringList before = rows();
    QFile text(programDir() + "text.mdb");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'x'));
    text.close();
    // A database with the key but none of this program's tables.
    const QString foreign = programDir() + "foreign.mdb";
    {
        Connection c("foreign");
        QFile::copy(AppPaths::databaseFile(), foreign);
        c.setDatabase(foreign, Global->dbPassword);
        c.open();
        RawExec(c, "drop table dd_rkmxb");
        c.close();
    }
    const QString damaged = damagedCopy();
    // A backup cut short, as a copy that did not finish leaves it, and one
    // that wrote nothing.
    const QString truncated = folder("cut") + "/djdb.mdb";
    ASSERT_TRUE(QFile::copy(DbCopy::backupTo(AppPaths::databaseFile(), folder("whole"), Global->dbPassword), truncated));
    ASSERT_TRUE(QFile::resize(truncated, QFileInfo(truncated).size() / 2 + 100));
    const QString empty = programDir() + "empty.mdb";
    QFile(empty).open(QIODevice::WriteOnly);
    // Cut inside its first page: shorter than any database of the program.
    QStringList cutInFirstPage;
    for (const qint64 size : {1000, 2048}) {
        cutInFirstPage << folder("cut" + QString::number(size)) + "/djdb.mdb";
        ASSERT_TRUE(QFile::copy(truncated, cutInFirstPage.last()));
        ASSERT_TRUE(QFile::resize(cutInFirstPage.last(), size));
    }
    const QString incomplete = "所选文件已经损坏或不完整，不能恢复！\n";
    const struct {
        QString file;
        QString message;
    } cases[] = {
        {text.fileName(), "所选文件不是本系统的数据库，或数据库密码不同，不能恢复！"},
        {otherKeyCopy(), "所选文件不是本系统的数据库，或数据库密码不同，不能恢复！"},
        {foreign, "所选文件不是本系统的数据库，不能恢复！"},
        {programDir() + "gone.mdb", "以前备份的路径或文件找不到,不能恢复！"},
        {damaged, incomplete + damaged},
        {truncated, incomplete + truncated},
        {empty, incomplete + empty},
        {cutInFirstPage[0], incomplete + cutInFirstPage[0]},
        {cutInFirstPage[1], incomplete + cutInFirstPage[1]},
    };
    const QByteArray database = fileBytes(AppPaths::databaseFile());
    auto* w = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        restoreFrom(w, c.file);
        EXPECT_EQ(msgs.last(), c.message);
        EXPECT_EQ(Formxtbf, w);
        EXPECT_FALSE(tsfm->isVisible());
        EXPECT_TRUE(dbhouse->adoconn.connected());
        EXPECT_TRUE(dbhouse->adobd.connected());
        EXPECT_EQ(rows(), before);
        EXPECT_TRUE(fileBytes(AppPaths::databaseFile()) == database);
    }
    EXPECT_TRUE(Connection::probe(AppPaths::databaseFile(), Global->dbPassword));
    EXPECT_EQ(QDir(programDir() + "dat").entryList(QDir::Files), QStringList({"djdb.mdb"}));

    // No answer but yes, and no file chosen, stop before anything happens.
    msgs.clear();
    msgs.answer(Msg::No);
    restoreFrom(w, foreign);
    EXPECT_EQ(msgs.shown.size(), 1u);
    restoreFrom(w, "");
    EXPECT_EQ(msgs.last(), "请您先选择需恢复的源数据路径！");
    EXPECT_EQ(rows(), before);
}

// The restore's "..." stays at hand: after a file chosen through it was
// refused, the clerk chooses another through it and restores that.
TEST_F(BackupTest, RestoreSourceIsChosenAgainAfterARefusal)
{
    addDocuments();
    const QStringList before = rows();
    const QString copy = DbCopy::backupTo(AppPaths::databaseFile(), folder("copies"), Global->dbPassword);
    sqlExec("delete from dd_rkmxb");
    auto* w = openWindow();
    auto* chooser = child<QPushButton>(w, "BitBtn5");
    QTest::mouseClick(child<QRadioButton>(w, "rb3"), Qt::LeftButton);
    for (const QString& file : {otherKeyCopy(), copy}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(chooser->isVisible());
        msgs.answerText(file);
        QTest::mouseClick(chooser, Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(w, "Edit2")->text(), file);
        QTest::mouseClick(child<QPushButton>(w, "spb2"), Qt::LeftButton);
        processEvents();
    }
    EXPECT_EQ(msgs.texts().filter("不能恢复").size(), 1);
    EXPECT_EQ(msgs.last(), "数据已经恢复!");
    EXPECT_EQ(rows(), before);
}

// A backup kept read-only (copied from a disc, protected by its owner) is
// accepted as a source, and the database restored from it takes writes.
TEST_F(BackupTest, ReadOnlyCopyIsAcceptedAndRestoredWritable)
{
    addDocuments();
    const QString copy = DbCopy::backupTo(AppPaths::databaseFile(), folder("copies"), Global->dbPassword);
    makeReadOnly(copy);
    sqlExec("delete from dd_rkmxb");
    {
        OrdinaryUserFiles files(programDir());
        if (!files.active())
            GTEST_SKIP() << "file access cannot be checked as an ordinary user here";
        EXPECT_EQ(DbCopy::checkRestoreSource(copy, Global->dbPassword, DbCopy::tablesOf(dbhouse->adoconn)), DbCopy::SourceCheck::Ok);
    }
    DbCopy::restoreFrom(*dbhouse, copy, Global->dbPassword);
    EXPECT_TRUE(QFileInfo(AppPaths::databaseFile()).permissions() & QFile::WriteOwner);
    EXPECT_EQ(sqlCount("dd_rkmxb"), 4);
}

TEST_F(BackupTest, AFailedRestoreKeepsTheDatabaseConnected)
{
    addDocuments();
    const QString dir = folder("copies");
    DbCopy::backupTo(AppPaths::databaseFile(), dir, Global->dbPassword);
    sqlExec("delete from dd_rkmxb");
    // The restore's working name blocked: the copy cannot be made.
    ASSERT_TRUE(QDir().mkpath(AppPaths::databaseFile() + ".restore/x"));
    auto* w = openWindow();
    restoreFrom(w, dir + "/djdb.mdb");
    EXPECT_EQ(msgs.last(), "出错!系统恢复数据时,应关闭所有数据表,建议您先退出本系统,再登录进行恢复!\n临时文件不能删除: " +
                               AppPaths::databaseFile() + ".restore");
    EXPECT_EQ(Formxtbf, w);
    EXPECT_TRUE(dbhouse->adoconn.connected());
    EXPECT_EQ(sqlCount("dd_rkmxb"), 0);
    QDir(AppPaths::databaseFile() + ".restore").removeRecursively();

    // A swap that fails after the connections were closed reconnects to the
    // database as it was.
    ASSERT_TRUE(QDir().mkpath(AppPaths::databaseFile() + ".old/x"));
    EXPECT_THROW(DbCopy::restoreFrom(*dbhouse, dir + "/djdb.mdb", Global->dbPassword), DbCopy::Error);
    EXPECT_TRUE(dbhouse->adoconn.connected());
    EXPECT_TRUE(dbhouse->adobd.connected());
    EXPECT_EQ(sqlCount("dd_rkmxb"), 0);
    EXPECT_TRUE(QFileInfo(AppPaths::databaseFile() + ".old").isDir());
    EXPECT_FALSE(QFileInfo::exists(AppPaths::databaseFile() + ".restore"));
}

TEST_F(BackupTest, RestoreControlsOnlyForAdminInAnyLetterCase)
{
    const struct {
        const char* code;
        bool shown;
    } cases[] = {{"admin", true}, {"ADMIN", true}, {" Admin ", true}, {"aDmIn", true},
                 {"admin1", false}, {"user", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        LoginCode = c.code;
        auto* w = openWindow();
        for (const char* name : {"spb2", "rb3", "Edit2", "BitBtn5"})
            EXPECT_EQ(w->findChild<QWidget*>(name)->isVisible(), c.shown) << name;
        EXPECT_TRUE(child<QWidget>(w, "spb1")->isVisible());
        w->close();
        processEvents();
    }
}

TEST_F(BackupTest, AutomaticBackupFolderIsKeptWhenTheWindowCloses)
{
    Global->strautopath = "";
    auto* w = openWindow();
    auto* edit = child<QLineEdit>(w, "Edit213");
    EXPECT_EQ(edit->text(), programDir() + "backup");
    EXPECT_EQ(IniFile(AppPaths::iniFile()).readString("judge", "strautopath", ""), programDir() + "backup");
    edit->setText(programDir() + "elsewhere");
    clickButton(w, "spSkinButton3");
    processEvents();
    EXPECT_EQ(Formxtbf, nullptr);
    EXPECT_EQ(IniFile(AppPaths::iniFile()).readString("judge", "strautopath", ""), programDir() + "elsewhere");

    // An emptied edit keeps the folder it had.
    w = openWindow();
    child<QLineEdit>(w, "Edit213")->clear();
    w->close();
    processEvents();
    EXPECT_EQ(Global->strautopath, programDir() + "elsewhere");

    // The chooser's folder becomes the automatic backup folder.
    const QString dir = folder("auto");
    w = openWindow();
    onDialog([&](QDialog* d) {
        auto* chooser = qobject_cast<TFormqdlj2*>(d);
        ASSERT_NE(chooser, nullptr);
        chooser->openFolder(dir);
        chooser->BitBtn2Click();
    });
    clickButton(w, "BitBtn151");
    EXPECT_EQ(child<QLineEdit>(w, "Edit213")->text(), dir);
    EXPECT_EQ(IniFile(AppPaths::iniFile()).readString("judge", "strautopath", ""), dir);
}

TEST_F(BackupTest, BackupFolderEditTakesLettersAndDigitsOnly)
{
    auto* w = openWindow();
    child<QRadioButton>(w, "RadioButton2")->click();
    auto* edit = child<QLineEdit>(w, "Edit1");
    EXPECT_TRUE(edit->isEnabled());
    typeText(edit, "ab:\\/ 1.Z");
    EXPECT_EQ(edit->text(), "ab1Z");
    child<QRadioButton>(w, "RadioButton1")->click();
    EXPECT_EQ(edit->text(), programDir() + "backup");
    EXPECT_FALSE(edit->isEnabled());
}

TEST_F(BackupTest, FolderChooserListsDatabasesMakesFoldersAndRefusesUnwritableOnes)
{
    const QString dir = folder("pick");
    QFile(dir + "/a.mdb").open(QIODevice::WriteOnly);
    QFile(dir + "/b.txt").open(QIODevice::WriteOnly);
    auto* w = openWindow();
    onDialog([&](QDialog* d) {
        auto* chooser = qobject_cast<Tqdljfm*>(d);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->windowTitle(), "确定路径");
        chooser->openFolder(dir);
        EXPECT_EQ(chooser->listedFiles(), QStringList({"a.mdb"}));
        msgs.answerText("新的");
        chooser->BitBtn1Click();
        EXPECT_TRUE(QFileInfo(dir + "/新的").isDir());
        msgs.answerText("../escape");
        chooser->BitBtn1Click();
        EXPECT_FALSE(QFileInfo::exists(programDir() + "escape"));
        // A folder nobody can write to is refused and the chooser stays.
        chooser->openFolder("/proc");
        chooser->BitBtn2Click();
        EXPECT_EQ(msgs.shown.back().caption, "沐衡出入库仓库管理软件");
        EXPECT_EQ(msgs.shown.back().icon, Msg::Critical);
        EXPECT_TRUE(chooser->isVisible());
        chooser->openFolder(dir + "/新的");
        chooser->BitBtn2Click();
    });
    child<QRadioButton>(w, "RadioButton2")->click();
    clickButton(w, "BitBtn4");
    EXPECT_EQ(child<QLineEdit>(w, "Edit1")->text(), dir + "/新的");

    // The automatic backup's chooser refuses under the program's name too.
    TFormqdlj2 automatic(w);
    automatic.openFolder("/proc");
    automatic.BitBtn2Click();
    EXPECT_EQ(msgs.shown.back().caption, "沐衡出入库仓库管理软件");
}
