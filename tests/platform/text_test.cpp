#include "platform/text/datetext.h"
#include "platform/text/gbk.h"
#include "platform/text/inifile.h"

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

TEST(IniFile, FailedWriteNamesTheFileAndKeepsTheOldOne)
{
    QTemporaryDir d;
    IniFile ini(d.filePath("nodir/sub/x.ini"));
    ini.writeString("Judge", "k", "v");
    try {
        ini.save();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Unable to write to " + d.filePath("nodir/sub/x.ini"));
    }
}

TEST(DateText, ShowsAndParsesFixedForms)
{
    EXPECT_EQ(DateText::date(QDate(2024, 5, 1)), "2024-05-01");
    EXPECT_EQ(DateText::time(QTime(9, 5, 0)), "9:05:00");
    EXPECT_EQ(DateText::dateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0))), "2024-05-01");
    EXPECT_EQ(DateText::dateTime(QDateTime(QDate(2024, 5, 1), QTime(13, 5, 9))), "2024-05-01 13:05:09");
    EXPECT_EQ(DateText::parseDate("2024-2-29"), QDate(2024, 2, 29));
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
