#include "platform/text/datetext.h"
#include "platform/text/gbk.h"
#include "platform/text/inifile.h"
#include "platform/text/naturalorder.h"
#include "platform/filewrite.h"
#include "support/data/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Gbk, RoundTripsChineseAndMarksWhatGbkLacks)
{
    const QString s = QStringLiteral("进货入库 ABC123 ①");
    const QByteArray b = Gbk::fromUnicode(s);
    EXPECT_EQ(b.left(2), QByteArray("\xBD\xF8"));  // 进
    EXPECT_EQ(Gbk::toUnicode(b), s);
    EXPECT_EQ(Gbk::fromUnicode(QStringLiteral("a😀b")), QByteArray("a?b"));
}

TEST(IniFile, SectionsAndKeysIgnoreCaseAndOtherLinesSurvive)
{
    QTemporaryDir d;
    const QString path = d.filePath("x.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Gbk::fromUnicode("; comment\r\n[other]\r\na=1\r\n[judge]\r\nSTRXM3=别的费用\r\nunknown=keep\r\n"));
    f.close();
    IniFile ini(path);
    EXPECT_EQ(ini.readString("JUDGE", "strxm3", "x"), "别的费用");
    EXPECT_EQ(ini.readString("judge", "missing", "def"), "def");
    ini.writeString("Judge", "strxm3", "新值");
    ini.writeString("Judge", "added", "加");
    ini.save();
    IniFile again(path);
    EXPECT_EQ(again.readString("judge", "strxm3", ""), "新值");
    EXPECT_EQ(again.readString("judge", "unknown", ""), "keep");
    EXPECT_EQ(again.readString("other", "a", ""), "1");
    EXPECT_EQ(again.readString("judge", "added", ""), "加");
    QFile r(path);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    const QString text = Gbk::toUnicode(r.readAll());
    EXPECT_EQ(text.count("[judge]", Qt::CaseInsensitive), 1);
    EXPECT_TRUE(text.startsWith("; comment"));
}

// A write that cannot be made names the file and why, and leaves the old
// file as it was, byte for byte, with nothing beside it: a missing folder,
// an old file whose name leaves no room for the name of the new file
// written beside it first (for any user, the superuser too), a disk with
// no room left.
TEST(IniFile, FailedWriteNamesTheFileAndKeepsTheOldOne)
{
    QTemporaryDir d;
    const QByteArray old = Gbk::fromUnicode("; 旧文件\r\n[Judge]\r\nstrxm3=别的费用\r\nk=old\r\n");
    const struct {
        const char* what;
        QString file;
        bool oldFile;
        rlim_t room;
        QString reason;
    } cases[] = {
        {"missing folder", d.filePath("nodir/sub/x.ini"), false, RLIM_INFINITY, "文件或文件夹不存在。"},
        {"a name longer than a folder takes", d.filePath(QString(252, QLatin1Char('x')) + ".ini"), false, RLIM_INFINITY,
         "文件名太长。"},
        {"full disk", d.filePath("full.ini"), true, 0, "磁盘已满（或文件已到磁盘能存的最大大小），文件写不下。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.oldFile) {
            QFile f(c.file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        IniFile ini(c.file);
        ini.writeString("Judge", "k", "new");
        ini.writeString("Judge", "added", "加");
        try {
            FullDisk full(c.room);
            ini.save();
            ADD_FAILURE() << "no error";
        } catch (const FileWrite::Error& e) {
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(e.file(), c.file);
        }
        if (c.oldFile) {
            QFile f(c.file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), old);
            QFile::remove(c.file);
        }
        EXPECT_TRUE(QDir(d.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());  // nothing left behind
    }
}

TEST(NaturalOrder, NumbersInsideTextCompareAsNumbers)
{
    const struct {
        const char *a, *b;
        int order;
    } cases[] = {
        {"RK2405010010001_2", "RK2405010010001_10", -1},
        {"RK2405010010001_12", "RK2405010010001_9", 1},
        {"RK2405010010001_3", "RK2405010010002_1", -1},
        {"K9", "K10", -1},
        {"k2", "K10", -1},   // letters without regard to case
        {"K2", "k2", -1},    // equal but for the case: plain text order
        {"A_07", "A_7", -1}, // equal but for leading zeros: plain text order
        {"A_7", "A_007x", -1},
        {"A", "A_1", -1},
        {"", "0", -1},
        {"10", "10", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(naturalCompare(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.order) << c.a << " " << c.b;
        EXPECT_EQ(naturalCompare(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), -c.order) << c.b << " " << c.a;
    }
}

TEST(DateText, ShowsAndParsesFixedForms)
{
    EXPECT_EQ(DateText::date(QDate(2024, 5, 1)), "2024-05-01");
    EXPECT_EQ(DateText::time(QTime(9, 5, 0)), "9:05:00");
    EXPECT_EQ(DateText::dateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0))), "2024-05-01");
    EXPECT_EQ(DateText::dateTime(QDateTime(QDate(2024, 5, 1), QTime(13, 5, 9))), "2024-05-01 13:05:09");
    EXPECT_EQ(DateText::parseDate("2024-2-29"), QDate(2024, 2, 29));
    EXPECT_EQ(DateText::parseDate("2024.2.29"), QDate(2024, 2, 29));  // as a Chinese input method's ．and 。 type it
    EXPECT_EQ(DateText::parseDate("2024.12.01"), QDate(2024, 12, 1));
    EXPECT_FALSE(DateText::parseDate("2023-02-29").isValid());
    EXPECT_FALSE(DateText::parseDate("abc").isValid());
    EXPECT_EQ(DateText::parseDateTime("2024-05-01 9:05:00"), QDateTime(QDate(2024, 5, 1), QTime(9, 5)));
}

#include "support/apptest.h"
#include <QSignalSpy>

// Tests type Chinese as a user would: each character reaches the edit as typed text.
TEST(TypeText, TypesChineseAndLatinAsEdits)
{
    QLineEdit e;
    e.setText("old");
    QSignalSpy edited(&e, &QLineEdit::textEdited);
    typeText(&e, QStringLiteral("供应商A1"));
    EXPECT_EQ(e.text(), QStringLiteral("供应商A1"));
    EXPECT_GE(edited.count(), 5);
}
