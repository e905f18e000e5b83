#include "platform/apppaths.h"
#include "platform/db/databaselock.h"
#include "support/apptest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <sys/types.h>

class DatabaseLockTest : public AppTest {
protected:
    bool connectDatabase() const override { return false; }
};

// A held lock refuses every other lock on the same file, however its path is
// spelt, and leaves the databases of other program folders alone.
TEST_F(DatabaseLockTest, OneLockPerDatabaseFile)
{
    const QString db = AppPaths::databaseFile();
    const QString other = programDir() + "other/dat/";
    const QString linked = programDir() + "linked/dat/";
    const QString fresh = programDir() + "fresh/dat/";
    for (const QString& d : {other, linked, fresh})
        QDir().mkpath(d);
    ASSERT_TRUE(QFile::copy(db, other + "djdb.mdb"));
    ASSERT_TRUE(QFile::link(db, linked + "djdb.mdb"));

    auto first = std::make_unique<DatabaseLock>(db);
    ASSERT_EQ(first->state(), DatabaseLock::Held);
    struct Case {
        const char* what;
        QString path;
        DatabaseLock::State expected;
    };
    const Case cases[] = {
        {"the same path", db, DatabaseLock::HeldElsewhere},
        {"a roundabout path", programDir() + "dat/../dat/./djdb.mdb", DatabaseLock::HeldElsewhere},
        {"a relative path", QDir::current().relativeFilePath(db), DatabaseLock::HeldElsewhere},
        {"a link in another folder", linked + "djdb.mdb", DatabaseLock::HeldElsewhere},
        {"another folder's copy", other + "djdb.mdb", DatabaseLock::Held},
        {"another folder's database not made yet", fresh + "djdb.mdb", DatabaseLock::Held},
        {"a folder that does not exist", programDir() + "none/dat/djdb.mdb", DatabaseLock::Unavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DatabaseLock second(c.path);
        EXPECT_EQ(second.state(), c.expected);
        if (c.expected == DatabaseLock::HeldElsewhere) {
            EXPECT_EQ(second.databaseFile(), first->databaseFile());
        }
    }
    // A lock another folder took is dropped with its object.
    EXPECT_EQ(DatabaseLock(other + "djdb.mdb").state(), DatabaseLock::Held);

    first.reset();
    EXPECT_EQ(DatabaseLock(linked + "djdb.mdb").state(), DatabaseLock::Held);
    // The lock file stays beside the database; the database is untouched.
    EXPECT_TRUE(QFileInfo::exists(db + ".lock"));
    EXPECT_EQ(QDir(programDir() + "dat").entryList(QDir::Files), QStringList({"djdb.mdb", "djdb.mdb.lock"}));
}

// A program killed while it holds the lock leaves none behind, though a
// program it started lives on.
TEST_F(DatabaseLockTest, KilledHolderLeavesNoLock)
{
    const QString db = AppPaths::databaseFile();
    QProcess holder;
    holder.start(QStringLiteral(SB_LOCKHOLDER), {db});
    ASSERT_TRUE(holder.waitForStarted());
    while (!holder.canReadLine() && holder.waitForReadyRead(10000)) {
    }
    const QString line = QString::fromLocal8Bit(holder.readLine()).trimmed();
    ASSERT_TRUE(line.startsWith("locked ")) << line.toStdString();
    const pid_t viewer = line.mid(7).toInt();
    ASSERT_GT(viewer, 0);
    struct EndViewer {
        pid_t pid;
        ~EndViewer() { ::kill(pid, SIGKILL); }
    } endViewer{viewer};

    EXPECT_EQ(DatabaseLock(db).state(), DatabaseLock::HeldElsewhere);
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(holder.exitStatus(), QProcess::CrashExit);
    ASSERT_EQ(::kill(viewer, 0), 0) << "the holder's child should still run";
    EXPECT_EQ(DatabaseLock(db).state(), DatabaseLock::Held);
}

// A lock let go by a program that did not start takes its lock file along
// only when it made it; a lock file that was there stays, and the next lock
// is taken as before either way.
TEST_F(DatabaseLockTest, AnAbandonedLockRemovesOnlyTheFileItMade)
{
    const QString db = AppPaths::databaseFile(), lockFile = db + ".lock";
    for (const bool thereBefore : {false, true}) {
        SCOPED_TRACE(thereBefore ? "a lock file there before" : "no lock file before");
        if (thereBefore) {
            QFile f(lockFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        DatabaseLock lock(db);
        ASSERT_EQ(lock.state(), DatabaseLock::Held);
        EXPECT_EQ(DatabaseLock(db).state(), DatabaseLock::HeldElsewhere);
        lock.abandon();
        EXPECT_EQ(QFileInfo::exists(lockFile), thereBefore);
        EXPECT_EQ(DatabaseLock(db).state(), DatabaseLock::Held);
        QFile::remove(lockFile);
    }
}
