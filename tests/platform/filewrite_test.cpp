#include "platform/apppaths.h"
#include "platform/db/connection.h"
#include "platform/filewrite.h"
#include "support/cutwrite.h"
#include "support/data/fulldisk.h"
#include "support/data/rawsql.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A disk that lets the program down in one way while one lives, for the
// regular files of one folder: its syncs fail (the data never reach the
// disk for sure), or its writes keep half of what they are given and say
// they wrote it all (a file system that loses data without a word). The
// calls of this test program go through the two functions defined below,
// which pass everything else on to the system.
class FailingDisk {
public:
    enum Fault { SyncFails, WritesShort };
    FailingDisk(Fault fault, const QString& folder) { armed() = {true, fault, QFile::encodeName(QDir(folder).canonicalPath() + "/")}; }
    ~FailingDisk() { armed().on = false; }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // Whether fault strikes fd.
    static bool strikes(Fault fault, int fd)
    {
        const Armed& a = armed();
        if (!a.on || a.fault != fault)
            return false;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        char link[64], target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = ::readlink(link, target, sizeof target - 1);
        return n > 0 && std::strncmp(target, a.folder.constData(), size_t(a.folder.size())) == 0;
    }

private:
    struct Armed {
        bool on = false;
        Fault fault = SyncFails;
        QByteArray folder;
    };
    static Armed& armed()
    {
        static Armed a;
        return a;
    }
};

} // namespace

extern "C" int fsync(int fd)
{
    if (FailingDisk::strikes(FailingDisk::SyncFails, fd)) {
        errno = EIO;
        return -1;
    }
    return int(::syscall(SYS_fsync, fd));
}

extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    if (size > 1 && FailingDisk::strikes(FailingDisk::WritesShort, fd)) {
        const long n = ::syscall(SYS_write, fd, data, size / 2);
        return n < 0 ? -1 : ssize_t(size);
    }
    return ssize_t(::syscall(SYS_write, fd, data, size));
}

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

using FileWrite::Existing;

// Each way into the writer, writing `bytes` (a few hundred kilobytes, more
// than it holds before writing) to path.
struct Entry {
    const char* name;
    std::function<void(const QString& path, const QByteArray& bytes, Existing)> write;
};

const std::vector<Entry>& entries()
{
    static const std::vector<Entry> e = {
        {"write", [](const QString& p, const QByteArray& b, Existing x) { FileWrite::write(p, b, x); }},
        {"Writer in pieces",
         [](const QString& p, const QByteArray& b, Existing x) {
             FileWrite::Writer w(p, x);
             for (qsizetype at = 0; at < b.size(); at += 1000)
                 w.write(b.mid(at, 1000));
             w.commit();
         }},
        {"Device",
         [](const QString& p, const QByteArray& b, Existing x) {
             FileWrite::Device d(p, x);
             d.write(b);  // a failure is kept, not said here
             d.commit();
         }},
        {"make",
         [](const QString& p, const QByteArray& b, Existing x) {
             // The file beside it written by other means, which say their
             // failure as the target's.
             FileWrite::make(p, x, [&](const QString& part) {
                 try {
                     FileWrite::write(part, b, Existing::Replace);
                 } catch (const FileWrite::Error& e) {
                     throw FileWrite::Error(e.reason(), p);
                 }
             });
         }},
    };
    return e;
}

} // namespace

// Whatever stops a write, the file that was there stays byte for byte,
// nothing is left beside it, and the error says why in Chinese and which
// file.
TEST(FileWrite, AWriteThatFailsLeavesTheFileAsItWasAndSaysWhy)
{
    QTemporaryDir d;
    const QByteArray old = "the file as it was";
    QByteArray bytes(300 * 1024, 'x');
    const struct {
        const char* what;
        QString file;
        rlim_t room;
        QString reason;
    } failures[] = {
        {"a full disk at the first write", d.filePath("a.txt"), 0, "磁盘已满（或文件已到磁盘能存的最大大小），文件写不下。"},
        {"a full disk half way", d.filePath("a.txt"), 100 * 1024, "磁盘已满（或文件已到磁盘能存的最大大小），文件写不下。"},
        {"a missing folder", d.filePath("none/a.txt"), RLIM_INFINITY, "文件或文件夹不存在。"},
        {"a folder at the target", d.filePath("folder"), RLIM_INFINITY, "那里已有一个同名的文件夹。"},
    };
    QDir().mkpath(d.filePath("folder"));
    for (const Entry& e : entries()) {
        for (const auto& f : failures) {
            SCOPED_TRACE(std::string(e.name) + ": " + f.what);
            const bool file = QFileInfo(f.file).dir().exists() && !QFileInfo(f.file).isDir();
            if (file)
                put(f.file, old);
            try {
                FullDisk full(f.room);
                e.write(f.file, bytes, Existing::Replace);
                ADD_FAILURE() << "no error";
            } catch (const FileWrite::Error& error) {
                EXPECT_EQ(error.reason(), f.reason);
                EXPECT_EQ(error.file(), f.file);
                EXPECT_EQ(error.message(), f.reason + "\n文件：" + QDir::toNativeSeparators(f.file));
            }
            if (file)
                EXPECT_EQ(bytesOf(f.file), old);
            EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), file ? QStringList{"a.txt"} : QStringList{});
            QFile::remove(d.filePath("a.txt"));
        }
    }
}

// The disk lets the writer down without a failed write: the data cannot be
// synced to it, or it kept less than it said it wrote. The file written is
// checked (its size against what was written) and synced before it takes
// the target's place, so the file that was there stays byte for byte, and
// the clerk is told.
TEST(FileWrite, AWriteTheDiskDidNotKeepWholeNeverTakesTheFilesPlace)
{
    QTemporaryDir d;
    const QString path = d.filePath("a.txt");
    const QByteArray old = "the file as it was";
    const QByteArray bytes(300 * 1024, 'x');
    const struct {
        const char* what;
        FailingDisk::Fault fault;
        QString reason;
    } faults[] = {
        {"a sync that fails", FailingDisk::SyncFails, "读写磁盘时出错，请检查磁盘（或 U 盘是否已拔出）。"},
        {"writes kept in half", FailingDisk::WritesShort, "文件没有完整写进磁盘，请检查磁盘。"},
    };
    for (const Entry& e : entries()) {
        for (const auto& f : faults) {
            SCOPED_TRACE(std::string(e.name) + ": " + f.what);
            put(path, old);
            try {
                FailingDisk disk(f.fault, d.path());
                e.write(path, bytes, Existing::Replace);
                ADD_FAILURE() << "no error";
            } catch (const FileWrite::Error& error) {
                EXPECT_EQ(error.reason(), f.reason);
                EXPECT_EQ(error.file(), path);
            }
            EXPECT_TRUE(bytesOf(path) == old);
            EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
        }
    }
    // A file make is given filled by other means, which sync nothing (as
    // SQLite's copy of a database leaves it): make syncs it itself, and a
    // sync that fails keeps it from the target's place.
    SCOPED_TRACE("make, the file filled by other means: a sync that fails");
    put(path, old);
    try {
        FailingDisk disk(FailingDisk::SyncFails, d.path());
        FileWrite::make(path, Existing::Replace, [&](const QString& part) {
            QFile f(part);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(bytes), bytes.size());
        });
        ADD_FAILURE() << "no error";
    } catch (const FileWrite::Error& error) {
        EXPECT_EQ(error.reason(), "读写磁盘时出错，请检查磁盘（或 U 盘是否已拔出）。");
        EXPECT_EQ(error.file(), path);
    }
    EXPECT_TRUE(bytesOf(path) == old);
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
}

// The writer's file beside the target is one it makes, under a name no
// file had: a clerk's files with names like it (the name and ".part", the
// writer's own form of name, a folder) stay as they were, whether the
// write works or fails, and a write cut off leaves its file to be found by
// partsLeft. Its name fits the folder whatever the target's length: a name
// of up to 255 bytes, in letters or in Chinese, is written; a longer one
// is refused as too long.
TEST(FileWrite, TheFileBesideTheTargetIsANewOneOfAFittingName)
{
    QTemporaryDir d;
    const QString path = d.filePath("报价.xls");
    const QStringList clerks = {"报价.xls.part", ".报价.xls.part-abc123", ".报价.xls.part-abc123-journal", "报价.xls.tmp"};
    QDir().mkpath(d.filePath(".报价.xls.part-folder"));
    for (const Entry& e : entries()) {
        SCOPED_TRACE(e.name);
        for (const QString& name : clerks)
            put(d.filePath(name), "the clerk's " + name.toUtf8());
        e.write(path, "written", Existing::Replace);
        {
            FullDisk full(0);
            EXPECT_THROW(e.write(path, QByteArray(1000, 'x'), Existing::Replace), FileWrite::Error);
        }
        EXPECT_EQ(bytesOf(path), "written");
        for (const QString& name : clerks)
            EXPECT_EQ(bytesOf(d.filePath(name)), "the clerk's " + name.toUtf8()) << name.toStdString();
        EXPECT_EQ(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), clerks.size() + 2);
        QFile::remove(path);
    }
    // The file make hands to its filler has the writer's form of name:
    // partsLeft finds it while it is filled, with those of the clerk's that
    // have that form of name.
    const QStringList clerksLikeParts = FileWrite::partsLeft(path);
    EXPECT_EQ(clerksLikeParts, QStringList({d.filePath(".报价.xls.part-abc123"), d.filePath(".报价.xls.part-abc123-journal")}));
    EXPECT_THROW(FileWrite::make(path, Existing::Replace, [&](const QString& part) {
        FileWrite::write(part, "half", Existing::Replace);
        QStringList left = FileWrite::partsLeft(path);
        for (const QString& clerks : clerksLikeParts)
            left.removeOne(clerks);
        EXPECT_EQ(left, QStringList{part});
        throw FileWrite::Error("cut off", path);
    }), FileWrite::Error);
    EXPECT_EQ(FileWrite::partsLeft(path), clerksLikeParts);

    const QString wide = QStringLiteral("报");  // three bytes
    const struct {
        QString name;
        bool written;
    } names[] = {
        {QString(251, 'a'), true},
        {QString(255, 'a'), true},
        {QString(85, wide.front()), true},                   // 255 bytes
        {QString(84, wide.front()) + QString(3, 'a'), true},  // 255 bytes
        {QString(256, 'a'), false},
        {QString(86, wide.front()), false},  // 258 bytes
    };
    for (const Entry& e : entries()) {
        for (const auto& n : names) {
            SCOPED_TRACE(std::string(e.name) + ", " + std::to_string(QFile::encodeName(n.name).size()) + " bytes");
            const QString file = d.filePath(n.name);
            try {
                e.write(file, "long", Existing::Keep);
                EXPECT_TRUE(n.written);
                EXPECT_EQ(bytesOf(file), "long");
            } catch (const FileWrite::Error& error) {
                EXPECT_FALSE(n.written) << error.message().toStdString();
                EXPECT_EQ(error.reason(), "文件名太长。");
            }
            QFile::remove(file);
            EXPECT_EQ(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), clerks.size() + 1);
        }
    }
}

// Replace puts the new contents in place of a file there, which keeps its
// mode; Keep writes where nothing is and refuses a file there, also one
// made while it was writing, leaving that file.
TEST(FileWrite, ReplaceTakesTheFilesPlaceAndKeepLeavesAFileThere)
{
    QTemporaryDir d;
    const QString path = d.filePath("list.xls");
    for (const Entry& e : entries()) {
        SCOPED_TRACE(e.name);
        e.write(path, "first", Existing::Keep);
        EXPECT_EQ(bytesOf(path), "first");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        e.write(path, "second", Existing::Replace);
        EXPECT_EQ(bytesOf(path), "second");
        EXPECT_EQ(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                                | QFile::ReadGroup);
        try {
            e.write(path, "third", Existing::Keep);
            ADD_FAILURE() << "no error";
        } catch (const FileWrite::Error& error) {
            EXPECT_EQ(error.reason(), "那里已有一个同名的文件，没有替换它。");
        }
        EXPECT_EQ(bytesOf(path), "second");
        QFile::remove(path);
    }
    // A file made at the target while the new one was written.
    {
        FileWrite::Writer w(path, Existing::Keep);
        w.write("mine");
        put(path, "made meanwhile");
        EXPECT_THROW(w.commit(), FileWrite::Error);
    }
    EXPECT_EQ(bytesOf(path), "made meanwhile");
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.xls"});
    // Written and left without commit: nothing.
    {
        FileWrite::Writer w(d.filePath("never.txt"), Existing::Keep);
        w.write("x");
    }
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.xls"});
}

// A file read whole, or the reason it cannot be, with the file.
TEST(FileWrite, AFileThatCannotBeReadIsToldWhy)
{
    QTemporaryDir d;
    put(d.filePath("a.doc"), "contents");
    EXPECT_EQ(FileWrite::readWhole(d.filePath("a.doc")), "contents");
    const struct {
        QString file;
        QString reason;
    } cases[] = {
        {d.filePath("gone.doc"), "文件或文件夹不存在。"},
        {d.path(), "这是一个文件夹，不是文件。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        try {
            FileWrite::readWhole(c.file);
            ADD_FAILURE() << "no error";
        } catch (const FileWrite::Error& e) {
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(e.file(), c.file);
        }
    }
}

namespace {

// A program folder of the test's own, where the writer keeps its notes
// (beside the database), while one lives.
class ProgramFolder {
public:
    ProgramFolder() : before_(AppPaths::programDir())
    {
        QDir().mkpath(dir_.filePath("dat"));
        AppPaths::setProgramDir(dir_.path());
    }
    ~ProgramFolder() { AppPaths::setProgramDir(before_); }
    QString path() const { return dir_.path(); }
    // The notes of writes not yet cleared.
    QStringList notes() const
    {
        return QDir(dir_.filePath("dat/.filewrites")).entryList(QDir::Files | QDir::Hidden);
    }

private:
    QTemporaryDir dir_;
    QString before_;
};

// The files of folder, each with its bytes.
QMap<QString, QByteArray> filesOf(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        files.insert(name, bytesOf(QDir(folder).filePath(name)));
    return files;
}

} // namespace

// The program killed at any moment of a large write (a replace, a new
// file, SQLite's copy of a database as a backup makes it; where the file
// system has unnamed files and where it has none): the folder holds the
// old file or the new one, whole, and the clerk's files; once the next
// write into the folder has run (or the start has cleared what writes left,
// FileWrite::clearLeftovers), nothing else, not even a journal. The
// clerk's files with the writer's own form of name stay as they were, an
// empty one too.
TEST(FileWrite, AWriteKilledAtAnyMomentLeavesNothingOnceTheNextWriteHasRun)
{
    ProgramFolder program;
    QTemporaryDir d;
    const QString folder = d.filePath("导出");
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath("mx.xls");
    const QMap<QString, QByteArray> clerks = {
        {".mx.xls.part-abc123", "the clerk's"},
        {".mx.xls.part-abc123-journal", "the clerk's journal"},
        {".mx.xls.part-Zz9Zz9", {}},
        {"mx.xls.part", "the clerk's own copy"},
        {".djdb.mdb.part-Qq1Qq1", "the clerk's"},
    };
    // A database to copy, of several steps of SQLite's copy.
    const QString key = "cut-key";
    const QString database = program.path() + "/dat/source.mdb";
    {
        put(database, {});
        Connection c("cut_source_made");
        c.setDatabase(database, key);
        c.open();
        RawExec(c, "create table t(a blob); with recursive n(i) as (select 1 union all select i+1 from n where i<1500) "
               "insert into t select randomblob(4000) from n");
        c.close();
    }
    const QByteArray old = "the old file";
    const QByteArray written(8 * 1024 * 1024, 'n');
    const struct {
        const char* how;
        QStringList args;  // before the target
        bool there;        // a file at the target before
    } hows[] = {
        {"a file replaced", {"replace"}, true},
        {"a new file", {"new"}, false},
        {"a database copied", {"copy", database, key}, true},
    };
    const char* const moments[] = {"writing", "syncing", "placing", "placed"};
    for (const auto& h : hows) {
        for (const bool unnamedFiles : {true, false}) {
            for (const char* moment : moments) {
                for (const bool start : {false, true}) {
                    SCOPED_TRACE(std::string(h.how) + (unnamedFiles ? "" : ", no unnamed files") + ", killed "
                                 + moment + (start ? ", then the start" : ", then the next write"));
                    QDir(folder).removeRecursively();
                    QDir().mkpath(folder);
                    for (auto c = clerks.begin(); c != clerks.end(); ++c)
                        put(QDir(folder).filePath(c.key()), c.value());
                    const QString target = QDir(folder).filePath(QStringLiteral("copy") == h.args[0] ? "djdb.mdb" : "mx.xls");
                    if (h.there)
                        put(target, old);
                    QStringList args = QStringList{program.path()} + h.args + QStringList{target, moment};
                    if (!unnamedFiles)
                        args << "no-unnamed-files";
                    ASSERT_EQ(KilledAtItsMoment(args), "stopped");
                    // The old file or the new one, whole.
                    const QByteArray now = bytesOf(target);
                    const bool placed = QLatin1String(moment) == QLatin1String("placed");
                    if (QStringLiteral("copy") == h.args[0])
                        EXPECT_EQ(Connection::probe(target, key), placed);
                    else if (placed)
                        EXPECT_TRUE(now == written);
                    if (!placed)
                        EXPECT_EQ(now, h.there ? old : QByteArray());
                    if (start) {
                        FileWrite::clearLeftovers();
                    } else {
                        FileWrite::write(QDir(folder).filePath("next.xls"), "the next", Existing::Keep);
                    }
                    QMap<QString, QByteArray> expected = clerks;
                    if (!start)
                        expected.insert("next.xls", "the next");
                    if (h.there || placed)
                        expected.insert(QFileInfo(target).fileName(), bytesOf(target));
                    EXPECT_EQ(filesOf(folder).keys(), expected.keys());
                    EXPECT_EQ(filesOf(folder), expected);
                    EXPECT_EQ(program.notes(), QStringList());
                }
            }
        }
    }
}

// A target that is a symbolic link, or a chain of them, is the file the
// link stands for: that file is written, keeping its mode, and the link
// stays as it was; a link to no file makes the file it names. A link to a
// folder, to a folder not there or round in a circle is refused with the
// reason, and nothing changes.
TEST(FileWrite, AWriteToASymbolicLinkWritesTheFileTheLinkStandsFor)
{
    QTemporaryDir d;
    const QString here = d.filePath("here"), other = d.filePath("other");
    const auto link = [&](const QString& name, const QString& to) {
        ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(QDir(here).filePath(name)).constData()), 0);
    };
    const auto linkOf = [&](const QString& name) { return QFile::symLinkTarget(QDir(here).filePath(name)); };
    const struct {
        const char* what;
        std::function<void()> make;
        Existing existing;
        QString writes;  // the file written, from the top folder; empty: refused
        QString reason;
    } cases[] = {
        {"a link to a file", [&] { link("link.xls", "../other/real.xls"); }, Existing::Replace, "other/real.xls", {}},
        {"an absolute link", [&] { link("link.xls", QDir(other).filePath("real.xls")); }, Existing::Replace,
         "other/real.xls", {}},
        {"a chain of links",
         [&] {
             link("link.xls", "chain.xls");
             link("chain.xls", "../other/real.xls");
         },
         Existing::Replace, "other/real.xls", {}},
        {"a link to no file, a new file", [&] { link("link.xls", "../other/new.xls"); }, Existing::Keep, "other/new.xls", {}},
        {"a link to a file, a new file wanted", [&] { link("link.xls", "../other/real.xls"); }, Existing::Keep, {},
         "那里已有一个同名的文件，没有替换它。"},
        {"a link into a folder not there", [&] { link("link.xls", "../gone/real.xls"); }, Existing::Replace, {},
         "文件或文件夹不存在。"},
        {"a link to a folder", [&] { link("link.xls", "../other"); }, Existing::Replace, {}, "那里已有一个同名的文件夹。"},
        {"links round in a circle",
         [&] {
             link("link.xls", "round.xls");
             link("round.xls", "link.xls");
         },
         Existing::Replace, {}, "这个名字是一个链接（快捷方式），它一层层指下去又指回了自己，找不到它代表的文件。"},
    };
    for (const Entry& e : entries()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(e.name) + ": " + c.what);
            QDir(here).removeRecursively();
            QDir(other).removeRecursively();
            QDir().mkpath(here);
            QDir().mkpath(other);
            put(QDir(other).filePath("real.xls"), "the real file");
            ASSERT_EQ(::chmod(QFile::encodeName(QDir(other).filePath("real.xls")).constData(), 0640), 0);
            c.make();
            QMap<QString, QString> links;
            for (const QString& name : QDir(here).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                links.insert(name, linkOf(name));
            try {
                e.write(QDir(here).filePath("link.xls"), "written", c.existing);
                EXPECT_FALSE(c.writes.isEmpty()) << "not refused";
            } catch (const FileWrite::Error& error) {
                EXPECT_EQ(error.reason(), c.reason);
                EXPECT_EQ(error.file(), QDir(here).filePath("link.xls"));
            }
            // The links as they were, nothing beside them.
            QMap<QString, QString> now;
            for (const QString& name : QDir(here).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                now.insert(name, linkOf(name));
            EXPECT_EQ(now, links);
            QStringList otherFiles{"real.xls"};
            if (!c.writes.isEmpty() && !otherFiles.contains(QFileInfo(c.writes).fileName()))
                otherFiles << QFileInfo(c.writes).fileName();
            otherFiles.sort();
            EXPECT_EQ(QDir(other).entryList(QDir::Files | QDir::Hidden, QDir::Name), otherFiles);
            EXPECT_EQ(bytesOf(QDir(other).filePath("real.xls")), c.writes == "other/real.xls" ? "written" : "the real file");
            if (!c.writes.isEmpty())
                EXPECT_EQ(bytesOf(d.filePath(c.writes)), "written");
            EXPECT_EQ(QFile::permissions(QDir(other).filePath("real.xls")),
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
        }
    }
}
