#include "shell/core.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "shell/mainform.h"
#include "core/sharedglobals.h"
#include "shell/tsfm.h"
#include "platform/apppaths.h"
#include "platform/db/databaselock.h"
#include "platform/text/gbk.h"
#include "platform/ui/application.h"
#include "support/apptest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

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

// Closing the main window closes the connections and leaves the hour's copy.
TEST_F(StartupTest, ClosingMakesTheAutomaticBackup)
{
    Formmain = new TFormmain();
    Formmain->show();
    // The hour of the close lies between these two (an hour may turn meanwhile).
    const QString before = QDateTime::currentDateTime().toString("yyyyMMddHH");
    Formmain->close();
    const QString after = QDateTime::currentDateTime().toString("yyyyMMddHH");
    EXPECT_FALSE(dbhouse->adoconn.connected());
    EXPECT_FALSE(dbhouse->adobd.connected());
    const QStringList copies = QDir(programDir() + "backup").entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1) << copies.join(' ').toStdString();
    const QString stamp = copies[0].chopped(QStringLiteral("djdb.mdb").size());
    EXPECT_TRUE(copies[0].endsWith("djdb.mdb"));
    EXPECT_TRUE(stamp == before || stamp == after) << copies[0].toStdString();
    const QString copy = programDir() + "backup/" + copies[0];
    EXPECT_TRUE(Connection::probe(copy, Global->dbPassword));
    EXPECT_TRUE(QDir(programDir() + "backup").entryList({"*.part"}, QDir::Files).isEmpty());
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
    EXPECT_EQ(msgs.texts(), QStringList{"bd_data error"});
    EXPECT_FALSE(Formmain->databaseOpen());
    EXPECT_FALSE(Formmain->Timer3()->isActive());
    Formmain->close();
    EXPECT_FALSE(QDir(programDir() + "backup").exists());
}

TEST_F(StartupTest, DatabaseWithAnotherKeyFailsLikeAMissingFile)
{
    Global->dbPassword = "another";
    Formmain = new TFormmain();
    Formmain->show();
    EXPECT_EQ(msgs.texts(), QStringList{"bd_data error"});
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
    EXPECT_EQ(msgs.texts(), QStringList{"bd_data error"});
    EXPECT_FALSE(Formmain->databaseOpen());
    EXPECT_FALSE(dbhouse->adoconn.connected());
    EXPECT_FALSE(Formmain->Timer3()->isActive());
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
    // A missing parent: no copy and no error.
    EXPECT_EQ(TFormmain::makeExitBackup(db, programDir() + "no/such", t1), QString());
    EXPECT_FALSE(QDir(programDir() + "no").exists());
    // A missing source: nothing.
    EXPECT_EQ(TFormmain::makeExitBackup(programDir() + "none.mdb", bak, t1.addDays(1)), QString());
}

// The navigation panel's roll button folds it up to its caption and back.
TEST_F(StartupTest, NavigationPanelRollsUpAndOut)
{
    Formmain = new TFormmain();
    Formmain->show();
    auto* buttons = Formmain->findChild<QFrame*>("Pcssz");
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->isVisible());
    clickButton(Formmain, "ExPanel1Roll");
    EXPECT_FALSE(buttons->isVisible());
    clickButton(Formmain, "ExPanel1Roll");
    EXPECT_TRUE(buttons->isVisible());
}

TEST_F(StartupTest, ProgressBoxClosesOnEnter)
{
    Ttsfm box;
    EXPECT_EQ(box.windowTitle(), "信息提示框");
    box.show();
    pressKey(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
}
