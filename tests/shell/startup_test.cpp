#include "shell/core.h"
#include "core/dbcopy.h"
#include "core/dbhouse.h"
#include "support/data/rawsql.h"
#include "core/global.h"
#include "shell/mainform.h"
#include "core/sharedglobals.h"
#include "shell/tsfm.h"
#include "platform/apppaths.h"
#include "platform/db/databaselock.h"
#include "platform/text/gbk.h"
#include "platform/ui/application.h"
#include "platform/db/sqliteerror.h"
#include "platform/filewrite.h"
#include "support/data/fulldisk.h"
#include "support/apptest.h"
#include "support/cutwrite.h"
#include "support/databaseholder.h"
#include "support/data/olderschema.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cerrno>
#include <functional>
#include <optional>

// Start-up opens the database itself.
class StartupTest : public AppTest {
protected:
    bool connectDatabase() const override { return false; }
    void TearDown() override
    {
        delete Formmain;
        Formmain = nullptr;
        AppTest::TearDown();
    }
};

TEST_F(StartupTest, SharedValuesBeforeLogin)
{
    EXPECT_EQ(CurrentUserId, "001");
    EXPECT_EQ(CurrentUserCode, "admin");
    EXPECT_EQ(PrintKind, 1);
    EXPECT_EQ(PurchaseDocKind, "采购单");
    EXPECT_FALSE(LoginSucceeded);
}

TEST_F(StartupTest, MainWindowOpensTheDatabaseAndSavesTheBackupFolder)
{
    Formmain = new TFormmain();
    EXPECT_EQ(Formmain->windowTitle(), "沐衡出入库仓库管理软件");
    EXPECT_TRUE(Formmain->Timer3()->isActive());
    EXPECT_EQ(Formmain->Timer3()->interval(), 1000);
    EXPECT_EQ(Formmain->panelText(0), "操作员名");
    EXPECT_EQ(Formmain->panelText(2), "日期");
    EXPECT_NE(Formmain->findChild<QMenuBar*>("MainMenu1"), nullptr);
    EXPECT_NE(Formmain->findChild<QFrame*>("ExPanel1"), nullptr);
    Formmain->show();
    EXPECT_TRUE(Formmain->databaseOpen());
    EXPECT_TRUE(dbhouse->adoconn.connected());
    EXPECT_TRUE(dbhouse->adobd.connected());
    EXPECT_EQ(Global->strautopath, programDir() + "backup");
    QFile f(AppPaths::iniFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString ini = Gbk::toUnicode(f.readAll());
    EXPECT_TRUE(ini.contains("strautopath=" + programDir() + "backup"));
    EXPECT_TRUE(msgs.shown.empty());
}

namespace {
// Notes each time the box is shown, first drawn after being shown, or
// hidden, with its label's text and what `state` says at that moment.
class ShowsAndHides : public QObject {
public:
    ShowsAndHides(Ttsfm* box, std::function<QString()> state) : box_(box), state_(std::move(state))
    {
        box->installEventFilter(this);
    }
    QStringList seen;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const char* what = e->type() == QEvent::Show ? "shown"
                           : e->type() == QEvent::Hide ? "hidden"
                           : e->type() == QEvent::Paint && !seen.isEmpty() && seen.last().startsWith("shown") ? "drawn"
                                                                                                               : nullptr;
        if (what)
            seen << QStringLiteral("%1 %2 %3").arg(QLatin1String(what), box_->Label1()->text(), state_());
        return QObject::eventFilter(o, e);
    }

private:
    Ttsfm* box_;
    std::function<QString()> state_;
};

// While one lives, the main window's login step runs `login` in place of
// the login dialog, which then succeeds.
struct LoginStep {
    explicit LoginStep(std::function<void()> login)
    {
        TFormmain::loginRunner() = [login](TFormmain*) {
            login();
            LoginSucceeded = true;
        };
    }
    ~LoginStep()
    {
        TFormmain::loginRunner() = nullptr;
        LoginSucceeded = false;
    }
    LoginStep(const LoginStep&) = delete;
    LoginStep& operator=(const LoginStep&) = delete;
};

QString exitCopies(const QString& folder)
{
    return QString::number(QDir(folder).entryList({"*djdb.mdb"}, QDir::Files).size());
}
} // namespace

// Closing the main window closes the connections and leaves the hour's copy;
// the progress box, drawn before the copy begins, says so while it is made.
TEST_F(StartupTest, ClosingMakesTheAutomaticBackup)
{
    tsfm = new Ttsfm();
    ShowsAndHides box(tsfm, [this] { return exitCopies(programDir() + "backup"); });
    Formmain = new TFormmain();
    Formmain->show();
    // The hour of the close lies between these two (an hour may turn meanwhile).
    const QString before = QDateTime::currentDateTime().toString("yyyyMMddHH");
    Formmain->close();
    const QString after = QDateTime::currentDateTime().toString("yyyyMMddHH");
    delete tsfm;
    tsfm = nullptr;
    EXPECT_EQ(box.seen, QStringList({"shown 系统正在退出，正在自动备份数据,请稍候... 0",
                                     "drawn 系统正在退出，正在自动备份数据,请稍候... 0",
                                     "hidden 系统正在退出，正在自动备份数据,请稍候... 1"}));
    EXPECT_FALSE(dbhouse->adoconn.connected());
    EXPECT_FALSE(dbhouse->adobd.connected());
    const QStringList copies = QDir(programDir() + "backup").entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1) << copies.join(' ').toStdString();
    const QString stamp = copies[0].chopped(QStringLiteral("djdb.mdb").size());
    EXPECT_TRUE(copies[0].endsWith("djdb.mdb"));
    EXPECT_TRUE(stamp == before || stamp == after) << copies[0].toStdString();
    const QString copy = programDir() + "backup/" + copies[0];
    EXPECT_TRUE(Connection::probe(copy, Global->dbPassword));
    EXPECT_EQ(QDir(programDir() + "backup").entryList(QDir::Files | QDir::Hidden), copies);
}

// A copy at exit that cannot be made (no room on the disk, a folder that
// cannot be made) says so once the progress box is gone: what failed, why,
// where, and that the database itself is unharmed. The program still ends,
// and the folder keeps its earlier copies and no part of the new one.
TEST_F(StartupTest, AFailedExitBackupIsToldAndTheProgramStillEnds)
{
    const QString db = AppPaths::databaseFile();
    const qint64 size = QFileInfo(db).size();
    const QString folder = programDir() + "backup";
    const struct {
        const char* what;
        QString folder;
        rlim_t room;
        QString reason;
        QString earlier;  // what is said of the earlier copies
    } cases[] = {
        {"no room on the disk", folder, rlim_t(size / 2 + 100), "磁盘已满（或文件已到磁盘能存的最大大小），文件写不下。",
         "；备份文件夹里以前的备份也都还在。"},
        {"a folder that cannot be made", programDir() + "no/such", RLIM_INFINITY,
         "备份文件夹不存在，也不能新建（只能新建最后一层文件夹）。", "。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        ASSERT_TRUE(QFile::copy(db, folder + "/2024050113djdb.mdb"));  // an earlier exit's copy
        const QByteArray database = [&] { QFile f(db); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        tsfm = new Ttsfm();
        Formmain = new TFormmain();
        Formmain->show();
        Formmain->Timer3()->stop();
        Global->strautopath = c.folder;
        msgs.clear();
        {
            FullDisk full(c.room);
            Formmain->close();
        }
        EXPECT_FALSE(Formmain->isVisible());
        EXPECT_FALSE(tsfm->isVisible());
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.shown[0].icon, Msg::Warning);
        EXPECT_EQ(msgs.last(), "退出时的自动备份没有做成！\n原因：" + c.reason + "\n备份文件夹：" + c.folder +
                                   "\n数据库文件本身没有受影响，数据都还在" + c.earlier);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"2024050113djdb.mdb"});
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == database);
        EXPECT_TRUE(Connection::probe(db, Global->dbPassword));
        delete Formmain;
        Formmain = nullptr;
        delete tsfm;
        tsfm = nullptr;
    }
}

// A start on a database made by an earlier version brings it up to date
// under the progress box, drawn before the work begins; the login waits
// until it is done. A start on an up-to-date database shows no box.
TEST_F(StartupTest, AnOlderDatabaseIsBroughtUpToDateUnderTheProgressBox)
{
    {
        Connection older("older");
        older.setDatabase(AppPaths::databaseFile(), Global->dbPassword);
        older.open();
        RawExec(older, "drop index ix_dd_rkmxb_khbh_drq");
    }
    tsfm = new Ttsfm();
    const QString text = "系统正在升级数据库,请稍候...";
    for (const bool older : {true, false}) {
        SCOPED_TRACE(older ? "older database" : "up to date");
        ShowsAndHides box(tsfm, [] { return QString(); });
        Formmain = new TFormmain();
        Formmain->show();
        EXPECT_TRUE(Formmain->databaseOpen());
        EXPECT_TRUE(Formmain->Timer3()->isActive());
        EXPECT_EQ(box.seen, older ? QStringList({"shown " + text + " ", "drawn " + text + " ", "hidden " + text + " "})
                                  : QStringList());
        EXPECT_TRUE(dbhouse->schemaUpToDate());
        EXPECT_EQ(sqlCount("sqlite_master", "name='ix_dd_rkmxb_khbh_drq'"), 1);
        Formmain->Timer3()->stop();
        delete Formmain;
        Formmain = nullptr;
    }
    delete tsfm;
    tsfm = nullptr;
    EXPECT_TRUE(msgs.shown.empty());
}

// Work under the progress box runs on a thread of its own, begun once the
// box is drawn, while the box's own thread keeps drawing it (its bar
// moves); what the work raises reaches the caller.
TEST_F(StartupTest, ProgressBoxStaysDrawnWhileItsWorkRuns)
{
    Ttsfm box;
    int barDrawn = 0;
    struct CountPaints : QObject {
        int* count;
        explicit CountPaints(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            *count += e->type() == QEvent::Paint;
            return false;
        }
    } counter(&barDrawn);
    box.Animate1()->installEventFilter(&counter);
    int drawnBefore = -1, drawnDuring = -1;
    bool handedOver = false;
    try {
        box.runShown("正在工作", [&] {
            drawnBefore = barDrawn;
            // The box's thread takes a request meanwhile and draws the bar.
            handedOver = QMetaObject::invokeMethod(box.Animate1(), [&] { box.Animate1()->repaint(); },
                                                   Qt::BlockingQueuedConnection);
            drawnDuring = barDrawn;
            throw std::runtime_error("失败");
        });
        ADD_FAILURE() << "the work's error was not raised";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "失败");
    }
    EXPECT_GT(drawnBefore, 0);
    EXPECT_TRUE(handedOver);
    EXPECT_GT(drawnDuring, drawnBefore);
    EXPECT_FALSE(box.working());
}

// The progress box belongs to the main window, as the program makes it, and
// holds it while it works: a click on the main window meanwhile does
// nothing, then or after the work, and neither Enter nor Esc takes the box
// away from its work.
TEST_F(StartupTest, ProgressBoxHoldsTheMainWindowWhileItWorks)
{
    Formmain = new TFormmain();
    Formmain->show();
    Formmain->Timer3()->stop();
    tsfm = new Ttsfm(Formmain);
    auto* roll = Formmain->findChild<QWidget*>("ExPanel1Roll");
    auto* panel = Formmain->findChild<QWidget*>("Pcssz");
    ASSERT_NE(roll, nullptr);
    ASSERT_NE(panel, nullptr);
    QWindow* main = Formmain->windowHandle();
    const QPoint onRoll = roll->mapTo(Formmain, roll->rect().center());
    QStringList during;
    tsfm->runShown("系统正在进行数据备份,请稍候...", [&] {
        QMetaObject::invokeMethod(
            tsfm,
            [&] {
                QTest::mouseClick(main, Qt::LeftButton, {}, onRoll);
                QTest::keyClick(tsfm->windowHandle(), Qt::Key_Return);
                QTest::keyClick(tsfm->windowHandle(), Qt::Key_Escape);
                during << (tsfm->isVisible() ? "box shown" : "box gone")
                       << (panel->isVisible() ? "panel out" : "panel rolled up");
            },
            Qt::BlockingQueuedConnection);
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(during, QStringList({"box shown", "panel out"}));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(tsfm->windowHandle()->transientParent(), main);
    delete tsfm;
    tsfm = nullptr;
}

// A restore cut off at any moment leaves a database that the next start
// opens, the one from before the restore or the restored one, and that
// start clears what the restore left beside it and says, before the login,
// whether it finished the restore or undid it, truly. The states are those
// a restore leaves after each of its steps: the copy being written, staged,
// in the middle of its upgrade, the database kept aside by a second link or
// by a copy (being made, made), the restored copy in place; and those an
// earlier version left: its writer's part, no database at all between its
// two renames, where the restored copy takes the database's place only
// when it is whole (a database of the program that passes the integrity
// check, not in the middle of its upgrade), and the database with a second
// link of itself, left when it cleared the staged copy first as it undid a
// restore; and the empty file the check of the staged copy's folder left.
// Each state is met again by a start whose own recovery was cut off after
// each of its steps (the steps listed for each state, so that a step added
// to the recovery needs its case here): that start says the same of the
// same data, and clears what is left. Some states are first met by a start
// on the data folder made read-only: it changes nothing and says, in one
// box with why it ends, where the data are (the file that the recovery puts
// in place, when the database is not there), what it could not do and what
// the clerk can do; the start once the folder takes writes again goes on
// as above.
TEST_F(StartupTest, ARestoreCutOffAtAnyMomentLeavesADatabaseForTheNextStart)
{
    const QString db = AppPaths::databaseFile(), dat = QFileInfo(db).path();
    const QString key = Global->dbPassword;
    dbhouse->setDatabase(db, key);
    dbhouse->adoconn.open();
    dbhouse->adobd.open();
    const auto documents = [] {
        Query q("documents", &dbhouse->adoconn);
        q.reopen("select group_concat(ddbh) from dd_rkhzb");
        return q.field(0).asString();
    };
    sqlExec("insert into dd_rkhzb(ddbh) values('RESTORED')");
    QDir().mkpath(programDir() + "backup");
    const QString backup = DbCopy::backupTo(db, programDir() + "backup", key);
    sqlExec("update dd_rkhzb set ddbh='BEFORE'");
    dbhouse->closeAll();
    const auto bytesOf = [](const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return f.readAll();
    };
    const QByteArray before = bytesOf(db), restored = bytesOf(backup);
    ASSERT_GT(restored.size(), 8 * Connection::NewPageSize);
    QByteArray cutShort = restored.left(3000), damaged = restored;
    for (qsizetype i = damaged.size() - Connection::NewPageSize / 2; i < damaged.size() - Connection::NewPageSize / 2 + 64; ++i)
        damaged[i] = char(~damaged[i]);
    QByteArray foreign;  // a database of another program under the key
    {
        const QString other = programDir() + "other.mdb";
        QFile(other).open(QIODevice::WriteOnly);
        Connection c("other");
        c.setDatabase(other, key);
        c.open();
        RawExec(c, "create table notes(a text); insert into notes values('x')");
        c.close();
        foreign = bytesOf(other);
    }

    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dat + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(bytes);
    };
    const auto link = [&](const QString& from, const QString& to) {
        ASSERT_EQ(::link(QFile::encodeName(dat + "/" + from).constData(), QFile::encodeName(dat + "/" + to).constData()), 0);
    };
    // The file the program's writer leaves beside name when it is killed
    // while writing it (a hidden file named after it).
    const auto partOf = [&](const QString& name, const QByteArray& bytes) { put("." + name + ".part-k3J9aQ", bytes); };
    const QString staged = "djdb.mdb.restore", kept = "djdb.mdb.old", journal = "djdb.mdb.restore-journal";
    const QString finished = "上次的数据恢复在最后一步被打断了（程序被关掉或电脑断了电），这次启动时已经把它做完：\n"
                             "现在的数据是恢复进来的备份里的数据。";
    const QString undone = "上次的数据恢复没有做完就被打断了（程序被关掉或电脑断了电），这次启动时已经把它撤销：\n"
                           "现在的数据仍是恢复以前的数据，备份里的数据没有恢复进来。要恢复请在“数据备份与恢复”里重新恢复一次。";
    // What a start on the data folder made read-only says of the restore,
    // in one box beneath why it ends: where the data are, what it could not
    // do and what the clerk can do; it changes nothing.
    const QString shownDat = QDir::toNativeSeparators(dat), noRight = FileWrite::reasonOf(EACCES);
    const QString cutOff = "上次的数据恢复没有做完就被打断了（程序被关掉或电脑断了电）";
    const auto dataIn = [&](const QString& file) {
        return cutOff + "，数据库文件不在原处：您的数据在“" + QDir::toNativeSeparators(dat + "/" + file)
             + "”里。\n程序没能把它放回原处：" + noRight + "\n请让数据文件夹“" + shownDat
             + "”可以写入以后再启动程序，程序会把它放回原处；也可以把这个文件复制一份，改名为 djdb.mdb 放在原处。";
    };
    const auto notRemoved = [&](const QString& files) {
        return cutOff + "：\n现在的数据仍是恢复以前的数据，备份里的数据没有恢复进来。\n恢复留下的文件没能删除（" + files
             + "）：" + noRight + "\n请让数据文件夹“" + shownDat
             + "”可以写入以后再启动程序，程序会删除它们；要恢复请在那以后到“数据备份与恢复”里重新恢复一次。";
    };
    const struct {
        const char* state;
        std::function<void()> make;
        const char* documents;
        QString said;
        QStringList steps;     // of the start's recovery
        QString readOnly = {};  // said by a start on the data folder made read-only first; empty: not tried
    } cases[] = {
        {"the copy being written", [&] { put("djdb.mdb", before); partOf(staged, restored.left(5 * Connection::NewPageSize)); },
         "BEFORE", undone, {"remove .djdb.mdb.restore.part-k3J9aQ"}},
        {"an earlier version's copy being written",
         [&] { put("djdb.mdb", before); put(staged + ".part", restored.left(5 * Connection::NewPageSize)); },
         "BEFORE", undone, {"remove djdb.mdb.restore.part"}},
        {"the restored copy staged", [&] { put("djdb.mdb", before); put(staged, restored); },
         "BEFORE", undone, {"remove djdb.mdb.restore"}, notRemoved("djdb.mdb.restore")},
        {"the same with the staged copy's folder check left",
         [&] { put("djdb.mdb", before); put(staged, restored); put("djdb.mdb.restore.writecheck-Ab12Cd", {}); },
         "BEFORE", undone, {"remove djdb.mdb.restore"}},
        {"the restored copy in the middle of its upgrade",
         [&] { put("djdb.mdb", before); put(staged, restored); put(journal, {}); },
         "BEFORE", undone, {"remove djdb.mdb.restore-journal", "remove djdb.mdb.restore"}},
        {"the database kept aside by a second link",
         [&] { put("djdb.mdb", before); link("djdb.mdb", kept); put(staged, restored); },
         "BEFORE", undone, {"remove djdb.mdb.old", "remove djdb.mdb.restore"}},
        {"the database being copied aside",
         [&] { put("djdb.mdb", before); put(staged, restored); partOf(kept, before.left(3 * Connection::NewPageSize)); },
         "BEFORE", undone, {"remove .djdb.mdb.old.part-k3J9aQ", "remove djdb.mdb.restore"}},
        {"the database copied aside", [&] { put("djdb.mdb", before); put(staged, restored); put(kept, before); },
         "BEFORE", undone, {"remove djdb.mdb.old", "remove djdb.mdb.restore"}},
        {"the restored copy in place", [&] { put("djdb.mdb", restored); put(kept, before); },
         "RESTORED", finished, {"remove djdb.mdb.old"}},
        {"the restore done", [&] { put("djdb.mdb", restored); }, "RESTORED", {}, {}},
        {"an earlier version's undo cut after the staged copy went",
         [&] { put("djdb.mdb", before); link("djdb.mdb", kept); }, "BEFORE", undone, {"remove djdb.mdb.old"}},
        {"the same where the database was kept aside by a copy", [&] { put("djdb.mdb", before); put(kept, before); },
         "BEFORE", undone, {"remove djdb.mdb.old"}},
        {"an earlier version between its renames", [&] { put(kept, before); put(staged, restored); },
         "RESTORED", finished, {"rename djdb.mdb.restore djdb.mdb", "remove djdb.mdb.old"}, dataIn(staged)},
        {"the same with a part of the copy left",
         [&] { put(kept, before); put(staged, restored); partOf(staged, restored.left(Connection::NewPageSize)); },
         "RESTORED", finished,
         {"remove .djdb.mdb.restore.part-k3J9aQ", "rename djdb.mdb.restore djdb.mdb", "remove djdb.mdb.old"}},
        {"an earlier version's undo cut after the staged copy went, before the database came back",
         [&] { put(kept, before); }, "BEFORE", undone, {"rename djdb.mdb.old djdb.mdb"}, dataIn(kept)},
        {"the same with the restored copy cut short", [&] { put(kept, before); put(staged, cutShort); },
         "BEFORE", undone, {"rename djdb.mdb.old djdb.mdb", "remove djdb.mdb.restore"}, dataIn(kept)},
        {"the same with the restored copy empty", [&] { put(kept, before); put(staged, {}); },
         "BEFORE", undone, {"rename djdb.mdb.old djdb.mdb", "remove djdb.mdb.restore"}},
        {"the same with a page of the restored copy spoilt", [&] { put(kept, before); put(staged, damaged); },
         "BEFORE", undone, {"rename djdb.mdb.old djdb.mdb", "remove djdb.mdb.restore"}},
        {"the same with another program's database restored", [&] { put(kept, before); put(staged, foreign); },
         "BEFORE", undone, {"rename djdb.mdb.old djdb.mdb", "remove djdb.mdb.restore"}},
        {"the same in the middle of the restored copy's upgrade",
         [&] { put(kept, before); put(staged, restored); put(journal, {}); },
         "BEFORE", undone, {"rename djdb.mdb.old djdb.mdb", "remove djdb.mdb.restore-journal", "remove djdb.mdb.restore"}},
    };
    const auto everything = [&] { return QDir(dat).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); };
    struct Killed {};
    QStringList toldAtLogin;
    const LoginStep login([&] { toldAtLogin = msgs.texts(); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // The recovery's steps, all of them; then the same cut off after
        // each but the last (0: the state as the restore left it).
        for (qsizetype cut = 0; cut < std::max<qsizetype>(c.steps.size(), 1); ++cut) {
            SCOPED_TRACE("the start before cut off after step " + std::to_string(cut));
            for (const QString& name : everything())
                QFile::remove(dat + "/" + name);
            c.make();
            QStringList steps;
            if (cut > 0) {
                try {
                    DbCopy::finishInterruptedRestore(db, key, [&](const QString& step) {
                        steps << step;
                        if (steps.size() == cut)
                            throw Killed{};
                    });
                    ADD_FAILURE() << "not cut";
                } catch (const Killed&) {
                }
                EXPECT_EQ(steps, c.steps.mid(0, cut));
            }
            if (cut == 0 && !c.readOnly.isEmpty()) {
                SCOPED_TRACE("a start on the data folder made read-only first");
                for (const QString& name : everything())
                    QFile::setPermissions(dat + "/" + name, QFile::permissions(dat + "/" + name) | QFile::WriteOther);
                const QStringList left = everything();
                msgs.clear();
                Formmain = new TFormmain();
                // The files themselves can be written by anyone, their
                // folder by nobody.
                QFile::setPermissions(dat, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                               | QFile::ReadOther | QFile::ExeOther);
                {
                    OrdinaryUserFiles files(programDir());
                    ASSERT_TRUE(files.active()) << "file access cannot be checked as an ordinary user here";
                    Formmain->show();
                }
                QFile::setPermissions(dat, QFile::permissions(dat) | QFile::WriteOwner);
                ASSERT_EQ(msgs.texts().size(), 1) << msgs.texts().join('\n').toStdString();
                EXPECT_TRUE(msgs.texts()[0].startsWith("bd_data error\n")) << msgs.texts()[0].toStdString();
                EXPECT_TRUE(msgs.texts()[0].endsWith("\n\n" + c.readOnly)) << msgs.texts()[0].toStdString();
                EXPECT_FALSE(Formmain->databaseOpen());
                EXPECT_EQ(everything(), left);
                delete Formmain;
                Formmain = nullptr;
                dbhouse->closeAll();
            }
            msgs.clear();
            toldAtLogin.clear();
            Formmain = new TFormmain();
            Formmain->show();
            // Nothing while the main window is being shown; the login step says it first.
            EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
            Formmain->Timer3Timer();
            EXPECT_EQ(toldAtLogin, c.said.isEmpty() ? QStringList() : QStringList{c.said});
            EXPECT_TRUE(Formmain->databaseOpen());
            if (Formmain->databaseOpen()) {
                EXPECT_EQ(documents(), QLatin1String(c.documents));
            }
            EXPECT_EQ(everything(), QStringList{"djdb.mdb"});
            delete Formmain;
            Formmain = nullptr;
            dbhouse->closeAll();
        }
        // The steps the whole recovery takes.
        for (const QString& name : everything())
            QFile::remove(dat + "/" + name);
        c.make();
        QStringList steps;
        DbCopy::finishInterruptedRestore(db, key, [&](const QString& step) { steps << step; });
        EXPECT_EQ(steps, c.steps);
    }
}

// A backup and an export killed while the program wrote them, where the
// disk has no unnamed files: the next start removes the files they left
// in the program's backup folder and in a folder of the clerk's, and
// leaves the clerk's own files there, named like the writer's or not.
TEST_F(StartupTest, TheStartClearsWhatWritesCutOffLeftInAnyFolder)
{
    const QString backup = programDir() + "backup", exports = programDir() + "clerk/exports";
    QDir().mkpath(backup);
    QDir().mkpath(exports);
    const QStringList clerks = {backup + "/.djdb.mdb.part-abc123", exports + "/.mx.xls.part-abc123", exports + "/mx.xls"};
    for (const QString& file : clerks) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the clerk's");
    }
    ASSERT_EQ(KilledAtItsMoment({programDir(), "copy", AppPaths::databaseFile(), Global->dbPassword,
                                 backup + "/djdb.mdb", "syncing", "no-unnamed-files"}),
              "stopped");
    ASSERT_EQ(KilledAtItsMoment({programDir(), "replace", exports + "/mx.xls", "syncing", "no-unnamed-files"}), "stopped");
    const auto files = [&] {
        QStringList all;
        for (const QString& folder : {backup, exports})
            for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
                all << f.absoluteFilePath();
        return all;
    };
    ASSERT_EQ(files().size(), clerks.size() + 2);  // the two writes' files are there
    Formmain = new TFormmain();
    Formmain->show();
    EXPECT_TRUE(Formmain->databaseOpen());
    QStringList expected;
    for (const QString& file : clerks)
        expected << QFileInfo(file).absoluteFilePath();
    expected.sort();
    QStringList now = files();
    now.sort();
    EXPECT_EQ(now, expected);
}

// The first start of this version on a database of the version before
// (version mark 1, lines without their pieces per box) whose upgrade does
// not finish, another program holding the file or the disk full: the start
// ends as one that cannot open the file does, naming the reason, with no
// login, and the file is as it was, for the next start to upgrade.
TEST_F(StartupTest, AStartWhoseUpgradeDoesNotFinishEnds)
{
    BusyWait::setMilliseconds(200);
    struct Restore {
        ~Restore() { BusyWait::setMilliseconds(BusyWait::DefaultMilliseconds); }
    } restore;
    const QString db = AppPaths::databaseFile(), key = Global->dbPassword;
    const auto columnsOf = [](const char* table) {
        Query q("columns", &dbhouse->adoconn);
        q.reopen(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table)));
        QStringList names;
        for (q.first(); !q.eof(); q.next())
            names << q.field("name").asString();
        return names;
    };
    dbhouse->setDatabase(db, key);
    dbhouse->adoconn.open();
    dbhouse->adobd.open();
    for (const char* lines : {"dd_rkmxb", "dd_rkmxbth", "dd_ckmxb", "dd_ckmxbth", "dd_cgmxb"})
        TakeOutColumns(QLatin1String(lines), {"zxs"});
    sqlExec("PRAGMA user_version=1");
    ASSERT_FALSE(dbhouse->schemaUpToDate());
    dbhouse->closeAll();

    const QString lead = "数据库升级没有完成。\n", end = "\n程序没有启动，数据库中的数据没有任何改动。";
    const struct {
        const char* what;
        bool held;
        rlim_t room;
        QString message;
    } cases[] = {
        {"another program holds the file", true, RLIM_INFINITY,
         lead + QStringLiteral("数据库正忙：另一个程序正在使用数据库文件“%1”，等了0.2秒仍没有让出来，请稍后再试。")
                    .arg(QFileInfo(db).canonicalFilePath()) + end},
        {"no room on the disk", false, rlim_t(QFileInfo(db).size() / 2 + 100),
         lead + "磁盘已满（或文件已到磁盘能存的最大大小），数据写不进数据库文件。\n数据库文件：" + QDir::toNativeSeparators(db) + end},
    };
    tsfm = new Ttsfm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Its change begun, not ended: the file is read, but not written.
        std::optional<DatabaseHolder> other;
        if (c.held) {
            other.emplace(db, key, "delete from dd_spmcb where 0");
            ASSERT_TRUE(other->held());
        }
        msgs.clear();
        Formmain = new TFormmain();
        {
            FullDisk full(c.room);
            Formmain->show();
        }
        EXPECT_EQ(msgs.texts(), QStringList{c.message});
        EXPECT_FALSE(Formmain->databaseOpen());
        EXPECT_FALSE(Formmain->Timer3()->isActive());
        EXPECT_FALSE(tsfm->isVisible());
        other.reset();
        delete Formmain;
        Formmain = nullptr;

        dbhouse->adoconn.open();
        EXPECT_EQ(sqlValue("PRAGMA user_version").toInt(), 1);
        EXPECT_FALSE(columnsOf("dd_rkmxb").contains("zxs"));
        EXPECT_EQ(sqlValue("PRAGMA integrity_check").toString(), "ok");
        dbhouse->closeAll();
    }
    delete tsfm;
    tsfm = nullptr;

    // With the file free and room on the disk, the next start upgrades it.
    msgs.clear();
    Formmain = new TFormmain();
    Formmain->show();
    Formmain->Timer3()->stop();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
    EXPECT_TRUE(Formmain->databaseOpen());
    EXPECT_TRUE(columnsOf("dd_rkmxb").contains("zxs"));
    EXPECT_EQ(sqlValue("PRAGMA user_version").toInt(), 2);
}

// Another program holding the database at the start is said in Chinese,
// naming the file; the start ends without login, and nothing was changed:
// neither the database nor the settings file, which the end of the program
// leaves as it was.
TEST_F(StartupTest, DatabaseHeldByAnotherProgramIsNamedAtStart)
{
    BusyWait::setMilliseconds(200);
    struct Restore {
        ~Restore() { BusyWait::setMilliseconds(BusyWait::DefaultMilliseconds); }
    } restore;
    const QString db = AppPaths::databaseFile();
    const QByteArray before = [&] { QFile f(db); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    DatabaseHolder other(db, Global->dbPassword);
    ASSERT_TRUE(other.held());
    Formmain = new TFormmain();
    Formmain->show();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("bd_data error\n数据库正忙：另一个程序正在使用数据库文件“%1”，等了0.2秒仍没有让出来，"
                                                       "请稍后再试。\n程序没有启动，数据库中的数据没有任何改动。")
                                            .arg(QFileInfo(db).canonicalFilePath())});
    EXPECT_FALSE(Formmain->databaseOpen());
    EXPECT_FALSE(Formmain->Timer3()->isActive());
    other.release();
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == before);

    // The program ends as its entry ends it: the settings go last.
    const QString ini = Global->fileName();
    QFile::remove(ini);
    delete Formmain;
    Formmain = nullptr;
    delete Global;
    Global = new TGlobal();  // for the fixture's end
    EXPECT_FALSE(QFile::exists(ini));
}

// A second copy on the database of a running one says so, naming the file,
// under the program's one name (the main window's title), and gets no lock,
// so the program entry ends before it reads its settings or opens the
// database. Once the running copy ends, the next start goes on.
TEST_F(StartupTest, SecondCopyOnOneDatabaseIsRefused)
{
    SetProgramTitleAndIcon();
    const QString db = AppPaths::databaseFile();
    auto running = ClaimProgramDatabase(db);
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->state(), DatabaseLock::Held);
    EXPECT_TRUE(msgs.shown.empty());

    EXPECT_EQ(ClaimProgramDatabase(db), nullptr);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].text, "本程序已经在运行，不能再次启动！\n数据库文件 " + QFileInfo(db).canonicalFilePath() +
                                      " 正在被已运行的程序使用。");
    EXPECT_EQ(msgs.shown[0].caption, "沐衡出入库仓库管理软件");  // as the main window reads
    EXPECT_EQ(msgs.shown[0].icon, Msg::Warning);

    // Where no lock can be taken the start goes on without a word.
    msgs.clear();
    const auto unlockable = ClaimProgramDatabase(programDir() + "none/dat/djdb.mdb");
    ASSERT_NE(unlockable, nullptr);
    EXPECT_EQ(unlockable->state(), DatabaseLock::Unavailable);

    running.reset();
    const auto next = ClaimProgramDatabase(db);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->state(), DatabaseLock::Held);
    EXPECT_TRUE(msgs.shown.empty());
}

TEST_F(StartupTest, MissingDatabaseEndsWithoutLoginOrBackup)
{
    QFile::remove(AppPaths::databaseFile());
    Formmain = new TFormmain();
    Formmain->show();
    EXPECT_EQ(msgs.texts(), QStringList{"bd_data error\n数据库文件不存在: " + AppPaths::databaseFile() +
                                        "\n程序没有启动，数据库中的数据没有任何改动。"});
    EXPECT_FALSE(Formmain->databaseOpen());
    EXPECT_FALSE(Formmain->Timer3()->isActive());
    Formmain->close();
    EXPECT_FALSE(QDir(programDir() + "backup").exists());
    // The end of the program is asked through the window: with the window
    // gone, the request goes with it and ends no later loop, such as a
    // dialog of whatever runs next in the same process.
    delete Formmain;
    Formmain = nullptr;
    QCoreApplication::processEvents();
    QEventLoop later;
    QTimer::singleShot(0, &later, [&later] { later.exit(0); });
    EXPECT_EQ(later.exec(), 0);
}

// A start that cannot open the database says "bd_data error" and, beneath
// it, why, in the words the program uses for the errors during work, and
// the file: a database under another key, a file that is no database, one
// cut short. It ends without login and changes nothing.
TEST_F(StartupTest, AStartThatCannotOpenTheDatabaseSaysWhy)
{
    const QString db = AppPaths::databaseFile(), shown = QDir::toNativeSeparators(db);
    const QByteArray original = [&] { QFile f(db); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    const QString notOurs = "这不是本程序的数据库文件，或者数据库密码不对。\n数据库文件：" + shown;
    const struct {
        const char* what;
        QByteArray file;
        const char* key;
        QString reason;
    } cases[] = {
        {"another key", original, "another", notOurs},
        {"no database", QByteArray("出入库清单\n").repeated(1000), nullptr, notOurs},
        {"cut short", original.left(2 * Connection::NewPageSize), nullptr,
         "数据库文件“" + shown + "”已经损坏或不完整。"},
    };
    const QString key = Global->dbPassword;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile f(db);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.file);
        }
        Global->dbPassword = c.key ? QString::fromUtf8(c.key) : key;
        msgs.clear();
        Formmain = new TFormmain();
        Formmain->show();
        EXPECT_EQ(msgs.texts(),
                  QStringList{"bd_data error\n" + c.reason + "\n程序没有启动，数据库中的数据没有任何改动。"});
        EXPECT_FALSE(Formmain->databaseOpen());
        EXPECT_FALSE(Formmain->Timer3()->isActive());
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == c.file);
        delete Formmain;
        Formmain = nullptr;
    }
}

// A database file that cannot be written stops the start like a missing
// one, instead of letting the operator work until the first save fails.
TEST_F(StartupTest, ReadOnlyDatabaseFailsAtStart)
{
    makeReadOnly(AppPaths::databaseFile());
    Formmain = new TFormmain();
    {
        OrdinaryUserFiles files(programDir());
        if (!files.active())
            GTEST_SKIP() << "file access cannot be checked as an ordinary user here";
        Formmain->show();
    }
    EXPECT_EQ(msgs.texts(), QStringList{"bd_data error\n数据库文件是只读的: " + AppPaths::databaseFile() +
                                        "\n程序没有启动，数据库中的数据没有任何改动。"});
    EXPECT_FALSE(Formmain->databaseOpen());
    EXPECT_FALSE(dbhouse->adoconn.connected());
    EXPECT_FALSE(Formmain->Timer3()->isActive());
}

// A start on a data folder that takes no new file (its permissions, a
// read-only disk) is refused as one that cannot open the database is, with
// the reason and the paths, instead of letting the clerk work until the
// first save fails; so is a folder standing where the database should be,
// said to be a folder. Such a start writes nothing into the data folder:
// not even the lock file it made.
TEST_F(StartupTest, AStartOnADataFolderThatTakesNoFileIsRefused)
{
    const QString db = AppPaths::databaseFile(), dat = QFileInfo(db).path();
    const QString end = "\n程序没有启动，数据库中的数据没有任何改动。";
    const struct {
        const char* what;
        std::function<void()> make;
        bool asOrdinaryUser;
        QString message;
    } cases[] = {
        {"a data folder that cannot be written",
         [&] {
             // The file itself can be written by anyone, its folder by nobody.
             QFile::setPermissions(db, QFile::permissions(db) | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                                           | QFile::WriteOther);
             QFile::setPermissions(dat, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                            | QFile::ReadOther | QFile::ExeOther);
         },
         true,
         "bd_data error\n数据库文件所在的文件夹不能写入：" + QDir::toNativeSeparators(dat) + "\n" + FileWrite::reasonOf(EACCES)
             + "\n数据库文件：" + QDir::toNativeSeparators(db) + end},
        {"a folder where the database should be",
         [&] {
             QFile::remove(db);
             QDir().mkpath(db);
         },
         false, "bd_data error\n数据库文件的位置上是一个文件夹，不是数据库文件: " + db + end},
        {"no database", [&] { QFile::remove(db); }, false, "bd_data error\n数据库文件不存在: " + db + end},
    };
    const QByteArray original = [&] { QFile f(db); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    const auto folderAsItIs = [&] {
        QStringList files;
        for (const QFileInfo& f : QDir(dat).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            files << f.fileName() + (f.isDir() ? "/" : " " + QString::number(f.size()));
        return files;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(db).removeRecursively();
        QFile::remove(db);
        {
            QFile f(db);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(original);
        }
        c.make();
        const QStringList before = folderAsItIs();
        msgs.clear();
        Formmain = new TFormmain();
        {
            std::optional<OrdinaryUserFiles> files;
            if (c.asOrdinaryUser) {
                files.emplace(programDir());
                if (!files->active()) {
                    ADD_FAILURE() << "file access cannot be checked as an ordinary user here";
                    break;
                }
            }
            // As the program entry does: the claim, the start, the end.
            auto claim = ClaimProgramDatabase(db);
            ASSERT_NE(claim, nullptr);
            Formmain->show();
            EndProgramDatabaseClaim(claim.get(), Formmain->databaseOpen());
        }
        EXPECT_EQ(msgs.texts(), QStringList{c.message});
        EXPECT_FALSE(Formmain->databaseOpen());
        EXPECT_FALSE(Formmain->Timer3()->isActive());
        EXPECT_EQ(folderAsItIs(), before);
        delete Formmain;
        Formmain = nullptr;
        dbhouse->closeAll();
        QFile::setPermissions(dat, QFile::permissions(dat) | QFile::WriteOwner);
    }
    // A start that opens the database keeps its lock file, as the lock wants;
    // the empty file a start killed while it checked the folder left goes.
    QDir(db).removeRecursively();
    {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    const QString checkLeft = db + ".writecheck-Ab12Cd";
    QFile(checkLeft).open(QIODevice::WriteOnly);
    msgs.clear();
    Formmain = new TFormmain();
    auto claim = ClaimProgramDatabase(db);
    Formmain->show();
    Formmain->Timer3()->stop();
    EXPECT_TRUE(Formmain->databaseOpen());
    EndProgramDatabaseClaim(claim.get(), Formmain->databaseOpen());
    EXPECT_EQ(claim->state(), DatabaseLock::Held);
    claim.reset();
    EXPECT_TRUE(QFileInfo::exists(db + ".lock"));
    EXPECT_FALSE(QFileInfo::exists(checkLeft));
}

// What the start has to tell, a restore it undid and a settings file it
// could not write, waits while the main window is being shown and comes
// once it is drawn, before the login: a box shown earlier would lie under
// the login, its first line hidden, its 确定 dead until the login ended.
TEST_F(StartupTest, WhatTheStartHasToTellComesOverTheDrawnMainWindowBeforeTheLogin)
{
    const QString db = AppPaths::databaseFile();
    QDir().mkpath(programDir() + "backup");
    const QString backup = DbCopy::backupTo(db, programDir() + "backup", Global->dbPassword);
    ASSERT_TRUE(QFile::copy(backup, db + ".restore"));  // a restore cut off before its swap
    // The settings file cannot be written: a folder stands on its name.
    QFile::remove(AppPaths::iniFile());
    ASSERT_TRUE(QDir().mkpath(AppPaths::iniFile() + "/x"));
    struct Unblock {
        ~Unblock() { QDir(AppPaths::iniFile()).removeRecursively(); }
    } unblock;

    QStringList toldAtLogin;
    bool mainWindowShown = false;
    const LoginStep login([&] {
        toldAtLogin = msgs.texts();
        mainWindowShown = Formmain->isVisible() && Formmain->windowHandle()->isExposed();
    });
    Formmain = new TFormmain();
    Formmain->show();
    EXPECT_TRUE(Formmain->databaseOpen());
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Formmain));
    Formmain->Timer3Timer();
    ASSERT_EQ(toldAtLogin.size(), 2) << toldAtLogin.join('\n').toStdString();
    EXPECT_TRUE(toldAtLogin[0].startsWith("上次的数据恢复没有做完就被打断了")) << toldAtLogin[0].toStdString();
    EXPECT_TRUE(toldAtLogin[1].startsWith("设置文件没有保存：")) << toldAtLogin[1].toStdString();
    EXPECT_TRUE(mainWindowShown);
    EXPECT_EQ(msgs.texts(), toldAtLogin);  // nothing more after the login
}

// Copy names, the hour's overwrite, folder creation one level deep.
TEST_F(StartupTest, ExitBackupNamesAndFolders)
{
    const QString db = AppPaths::databaseFile();
    const QString bak = programDir() + "bak";
    const QDateTime t1(QDate(2024, 5, 1), QTime(13, 5));
    EXPECT_EQ(TFormmain::makeExitBackup(db, bak, t1), bak + "/2024050113djdb.mdb");
    EXPECT_EQ(TFormmain::makeExitBackup(db, bak, QDateTime(QDate(2024, 5, 1), QTime(13, 59))), bak + "/2024050113djdb.mdb");
    EXPECT_EQ(TFormmain::makeExitBackup(db, bak, QDateTime(QDate(2024, 5, 1), QTime(14, 0))), bak + "/2024050114djdb.mdb");
    EXPECT_EQ(QDir(bak).entryList(QDir::Files).size(), 2);
    // A trailing separator doubles it, which the file system accepts.
    EXPECT_TRUE(QFileInfo::exists(TFormmain::makeExitBackup(db, bak + "/", t1)));
    // A missing parent: no copy, and the reason raised.
    EXPECT_THROW(TFormmain::makeExitBackup(db, programDir() + "no/such", t1), FileWrite::Error);
    EXPECT_FALSE(QDir(programDir() + "no").exists());
    // A missing source: no copy either.
    EXPECT_THROW(TFormmain::makeExitBackup(programDir() + "none.mdb", bak, t1.addDays(1)), FileWrite::Error);
    EXPECT_FALSE(QFileInfo::exists(bak + "/2024050213djdb.mdb"));
}

// The folder keeps the newest exit copies, the one just made always among
// them; an older one goes only once the new copy is in place, and no other
// file is touched: a manual backup, a half copy, a user's file, a name like a
// copy's of an hour that never was.
TEST_F(StartupTest, ExitCopiesKeepTheNewestAndLeaveOtherFiles)
{
    const QString db = AppPaths::databaseFile();
    const QString bak = programDir() + "bak";
    QDir().mkpath(bak);
    const QDateTime first(QDate(2024, 5, 1), QTime(8, 0));
    QStringList exitCopies;
    for (int i = 0; i < TFormmain::ExitBackupsKept + 5; ++i)
        exitCopies << first.addSecs(i * 3600 * 7).toString("yyyyMMddHH") + "djdb.mdb";
    const QStringList others = {"djdb.mdb", "2024050108djdb.mdb.part", "notes.txt", "202405011djdb.mdb",
                                "2024133108djdb.mdb", "x2024050108djdb.mdb", "2024050108DJDB.MDB"};
    for (const QString& name : exitCopies + others)
        ASSERT_TRUE(QFile::copy(db, bak + "/" + name)) << name.toStdString();
    QDir().mkpath(bak + "/2020010100djdb.mdb");  // a folder of that name
    QStringList untouched = others + QStringList{"2020010100djdb.mdb"};
    untouched.sort();
    auto exitCopiesIn = [&] {
        QStringList l = QDir(bak).entryList(QDir::Files, QDir::Name);
        l.removeIf([&](const QString& n) { return untouched.contains(n); });
        return l;
    };
    auto othersIn = [&] {
        QStringList l = QDir(bak).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        l.removeIf([&](const QString& n) { return !untouched.contains(n); });
        return l;
    };

    // A copy that cannot be made (no room on the disk) removes nothing.
    const QDateTime now(QDate(2026, 3, 2), QTime(9, 30));
    {
        FullDisk full(0);
        EXPECT_THROW(TFormmain::makeExitBackup(db, bak, now), FileWrite::Error);
    }
    EXPECT_EQ(exitCopiesIn(), exitCopies);

    const struct {
        QDateTime when;
        QStringList kept;
    } cases[] = {
        // The newest 29 and the new one.
        {now, exitCopies.mid(6) + QStringList{"2026030209djdb.mdb"}},
        // The same hour again replaces its copy and removes nothing more.
        {now.addSecs(600), exitCopies.mid(6) + QStringList{"2026030209djdb.mdb"}},
        // A clock set back: the new copy stays, the oldest of the rest goes.
        {first.addDays(-1), QStringList{"2024043008djdb.mdb"} + exitCopies.mid(7) + QStringList{"2026030209djdb.mdb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when.toString().toStdString());
        const QString written = TFormmain::makeExitBackup(db, bak, c.when);
        EXPECT_EQ(written, bak + "/" + c.when.toString("yyyyMMddHH") + "djdb.mdb");
        EXPECT_TRUE(Connection::probe(written, Global->dbPassword));
        QStringList kept = c.kept;
        kept.sort();
        EXPECT_EQ(exitCopiesIn(), kept);
        EXPECT_EQ(kept.size(), TFormmain::ExitBackupsKept);
        EXPECT_EQ(othersIn(), untouched);
    }
}

// The navigation panel's roll button folds it away to the button itself,
// the work area taking the column, and out again.
TEST_F(StartupTest, NavigationPanelRollsUpAndOut)
{
    Formmain = new TFormmain();
    Formmain->show();
    processEvents();
    auto* buttons = Formmain->findChild<QFrame*>("Pcssz");
    auto* panel = Formmain->ExPanel1();
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->isVisible());
    const int column = panel->width();
    const int work = Formmain->mdiArea()->width();
    clickButton(Formmain, "ExPanel1Roll");
    processEvents();
    EXPECT_FALSE(buttons->isVisible());
    EXPECT_LT(panel->width(), 40);
    EXPECT_EQ(Formmain->mdiArea()->width(), work + column - panel->width());
    EXPECT_TRUE(child<QWidget>(Formmain, "ExPanel1Roll")->isVisible());
    clickButton(Formmain, "ExPanel1Roll");
    processEvents();
    EXPECT_TRUE(buttons->isVisible());
    EXPECT_EQ(panel->width(), column);
    EXPECT_EQ(Formmain->mdiArea()->width(), work);
}

TEST_F(StartupTest, ProgressBoxClosesOnEnter)
{
    Ttsfm box;
    EXPECT_EQ(box.windowTitle(), "信息提示框");
    box.show();
    pressKey(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
}
