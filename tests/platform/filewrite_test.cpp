#include "platform/filewrite.h"
#include "support/data/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
                     FileWrite::write(part, b, Existing::Keep);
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
