/*
 * Checks XlsWriter by reading its output back through the BiffSheet reader. The checks cover the
 * record framing, the built-in format table, the code page, each cell's type, value and attribute
 * bytes, and how long labels are cut. They also cover what is left on disk when creating fails or
 * a writer is dropped unclosed. The file appears at its path only on close, so a write that never
 * reaches close leaves any earlier file as it was.
 */
#include "platform/xls/xlswriter.h"
#include "support/biffreader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(XlsWriter, FrameFormatsAndCells)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xls");
    XlsWriter x;
    x.create(path, FileWrite::Existing::Replace);
    x.writeLabel(0, 0, QStringLiteral("商品名称"));
    x.writeInteger(1, 0, 65535);
    x.writeNumber(1, 2, -5.25);
    // The protection, format and style settings are made after (1,2) is written and before (2,1),
    // so the checks below expect them only on the later cell, while (1,2) keeps three zero
    // attribute bytes.
    x.setCellProtection(true, true);
    x.setCellFormat(1, 2);
    x.setCellStyle(true, false, false, false, true, 2);
    x.writeLabel(2, 1, QStringLiteral("x"));
    EXPECT_FALSE(QFile::exists(path));  // nothing in place before close
    x.close();

    const BiffSheet s = BiffSheet::read(path);
    ASSERT_TRUE(s.ok);
    EXPECT_TRUE(s.bytes.startsWith(QByteArray::fromHex("0900040005001000" "1f0002001500")));
    EXPECT_TRUE(s.bytes.endsWith(QByteArray::fromHex("0a000000")));
    EXPECT_EQ(s.formats, XlsWriter::builtInFormats());
    EXPECT_EQ(s.formats.size(), 21);
    EXPECT_EQ(s.formats[5], QStringLiteral("/\"$/\"#,##0_);//(/\"$/\"#,##0//)"));
    EXPECT_EQ(s.codePage, 936);

    EXPECT_EQ(s.at(0, 0).type, BiffSheet::Label);
    EXPECT_EQ(s.at(0, 0).text, QStringLiteral("商品名称"));
    EXPECT_EQ(s.at(1, 0).type, BiffSheet::Integer);
    EXPECT_EQ(s.at(1, 0).value, 65535);
    EXPECT_EQ(s.at(1, 2).type, BiffSheet::Number);
    EXPECT_EQ(s.at(1, 2).value, -5.25);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.at(1, 2).attr[i], 0);
    const BiffSheet::Cell& styled = s.at(2, 1);
    EXPECT_EQ(styled.attr[0], 192);
    EXPECT_EQ(styled.attr[1], 66);
    EXPECT_EQ(styled.attr[2], 138);
}

// A label holds 255 bytes; a longer text is cut before a character that
// would not fit whole.
TEST(XlsWriter, LongLabelsAreCutOnCharacterBoundaries)
{
    const struct {
        QString text;
        int bytes;
        QString kept;
    } cases[] = {
        {QString(300, QLatin1Char('a')), 255, QString(255, QLatin1Char('a'))},
        {QString(200, QChar(0x7532)), 254, QString(127, QChar(0x7532))},            // 甲 x 200
        {QStringLiteral("a") + QString(200, QChar(0x7532)), 255, QStringLiteral("a") + QString(127, QChar(0x7532))},
        {QStringLiteral("短文本"), 6, QStringLiteral("短文本")},
    };
    for (const auto& c : cases) {
        // Each 甲 takes two GBK bytes, so 127 of them fill 254 bytes and a 128th would need 256.
        // After a one-byte "a" the same 127 reach exactly 255. A text that fits, like the
        // three-character sample at 6 bytes, is kept whole.
        const QByteArray b = XlsWriter::labelBytes(c.text);
        EXPECT_EQ(b.size(), c.bytes);
        EXPECT_EQ(Gbk::toUnicode(b), c.kept);
    }
}

TEST(XlsWriter, FailuresLeaveNoFileBehind)
{
    QTemporaryDir dir;
    XlsWriter bad;
    EXPECT_THROW(bad.create(dir.filePath("no/such/folder/a.xls"), FileWrite::Existing::Replace), FileWrite::Error);

    // An export abandoned half-way keeps the file that was there.
    const QString path = dir.filePath("keep.xls");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    {
        XlsWriter x;
        x.create(path, FileWrite::Existing::Replace);
        x.writeLabel(0, 0, QStringLiteral("new"));
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}
