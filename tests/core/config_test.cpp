#include "core/global.h"
#include "platform/apppaths.h"
#include "platform/text/gbk.h"
#include "platform/text/inifile.h"
#include "platform/errorreport.h"
#include "support/data/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString readFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return Gbk::toUnicode(f.readAll());
}
void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(Gbk::fromUnicode(text));
}
} // namespace

// The INI file is the program's path with its whole extension replaced.
TEST(Config, IniPathFollowsTheProgramFile)
{
    const struct { const char* exe; const char* ini; } cases[] = {
        {"/app/stock.exe", "/app/stock.ini"},
        {"/app/进销存.v2.exe", "/app/进销存.v2.ini"},
        {"/app/stockbook", "/app/stockbook.ini"},
    };
    for (const auto& c : cases) {
        AppPaths::setProgramFile(QString::fromUtf8(c.exe));
        EXPECT_EQ(AppPaths::iniFile(), QString::fromUtf8(c.ini));
    }
    AppPaths::setProgramFile(QString());
}

TEST(Config, NewFileGetsAll53KeysWithDefaultsInSectionJudge)
{
    QTemporaryDir d;
    const QString path = d.filePath("stockbook.ini");
    {
        TGlobal g(path);
        EXPECT_EQ(g.str_jczy, "admin");
        EXPECT_EQ(g.strdyxz, "3");
        EXPECT_EQ(g.strdyhs, "5");
        EXPECT_EQ(g.strgsmc, "沐衡软件");
        EXPECT_EQ(g.str_server, "127.0.0.1");
        EXPECT_EQ(g.strxm10, "预抵押、预告、转抵押登记费");
        EXPECT_EQ(g.dbPassword, "q8w3e6r1t5y2");
    }  // freeing saves
    const QString text = readFile(path);
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 54);
    EXPECT_EQ(lines[0], "[Judge]");
    EXPECT_EQ(lines[1], "str_zg=");
    EXPECT_EQ(lines[39], "strgsmc=沐衡软件");
    EXPECT_EQ(lines[40], "strgsdh=");  // phone before address
    EXPECT_EQ(lines[41], "strgsdz=");
    EXPECT_EQ(lines[53], "ss_ws=2");
    EXPECT_FALSE(text.contains("q8w3e6r1t5y2"));  // the database key is never written
}

// A lower-case "judge" section is read and updated in place; keys that no
// window uses survive any number of saves.
TEST(Config, LegacyFileIsUpdatedInPlace)
{
    QTemporaryDir d;
    const QString path = d.filePath("stockbook.ini");
    writeFile(path, "[judge]\r\nstrxm3=别的费用\r\nstrdyxz=2\r\nstr_ckmc=总店\r\n");
    for (int i = 0; i < 3; ++i) {
        TGlobal g(path);
        EXPECT_EQ(g.strxm3, "别的费用");
        EXPECT_EQ(g.strdyxz, "2");
        EXPECT_EQ(g.strdyhs, "5");
        g.str_ckmc = QString("分店%1").arg(i);
        g.SaveSettings();
    }
    const QString text = readFile(path);
    EXPECT_EQ(text.count("judge]", Qt::CaseInsensitive), 1);
    EXPECT_TRUE(text.startsWith("[judge]"));
    EXPECT_TRUE(text.contains("strxm3=别的费用"));
    EXPECT_TRUE(text.contains("str_ckmc=分店2"));
    IniFile ini(path);
    EXPECT_EQ(ini.readString("judge", "strts", ""), "30");
}

TEST(Config, DatabaseKeyIsASetting)
{
    QTemporaryDir d;
    const QString path = d.filePath("stockbook.ini");
    writeFile(path, "[Database]\r\nPassword=other\r\n");
    TGlobal g(path);
    EXPECT_EQ(g.dbPassword, "other");
}

// A settings write on a disk with no room leaves the file as it was, byte
// for byte, with nothing beside it, and says so once in the run, naming the
// file and why: the program writes its settings at every login, window and
// exit. With room again, the settings are written.
TEST(Config, AFullDiskLeavesTheSettingsFileWholeAndIsToldOnce)
{
    QTemporaryDir d;
    const QString path = d.filePath("stockbook.ini");
    {
        TGlobal before(path);
        before.strautopath = "/店/备份";
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray old = f.readAll();
    f.close();
    ASSERT_TRUE(Gbk::toUnicode(old).contains("strautopath=/店/备份"));

    QStringList told;
    ErrorReport::setSink([&told](const std::exception& e) { told << QString::fromUtf8(e.what()); });
    {
        TGlobal g(path);
        g.strautopath = "/别处";
        {
            FullDisk full(0);
            g.SaveSettings();  // a window's write
            g.SaveSettings();  // the next
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old);
        f.close();
        EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"stockbook.ini"});
        EXPECT_EQ(told, QStringList{"设置文件没有保存：磁盘已满（或文件已到磁盘能存的最大大小），文件写不下。\n文件：" + path +
                                    "\n原来的设置文件没有改动，这次改动的设置没有写进去。"});
    }  // the exit's write, with room
    ErrorReport::setSink(nullptr);
    EXPECT_EQ(told.size(), 1);
    EXPECT_TRUE(readFile(path).contains("strautopath=/别处"));
}
