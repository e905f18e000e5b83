#include "platform/xls/xlsreader.h"
#include "platform/xls/xlswriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString LibreOfficeBook = QStringLiteral(SB_SOURCE_DIR "/tests/fixtures/suppliers_libreoffice.xls");
}

// A workbook saved by LibreOffice in the Excel 97 format: two sheets,
// Chinese text, whole numbers, blank rows inside the data, a date cell.
TEST(XlsReader, ReadsACompoundFileWorkbook)
{
    XlsReader x;
    x.open(LibreOfficeBook);
    ASSERT_EQ(x.sheetCount(), 2);
    EXPECT_EQ(x.sheetName(0), QStringLiteral("供应商"));
    EXPECT_EQ(x.sheetName(1), QStringLiteral("其它"));
    EXPECT_EQ(x.currentSheet(), 0);

    EXPECT_EQ(x.text(0, 1), QStringLiteral("供应商名称"));
    EXPECT_EQ(x.cell(1, 0).kind, XlsCell::Number);
    EXPECT_EQ(x.text(1, 0), QStringLiteral("1001"));          // a whole number as its digits
    EXPECT_EQ(x.text(1, 4), QStringLiteral("13800138000"));   // no exponent
    EXPECT_EQ(x.text(1, 1), QStringLiteral("上海华联商贸有限公司"));
    EXPECT_EQ(x.text(3, 1), QStringLiteral("  北京京东方电子  "));  // as stored; callers trim
    EXPECT_EQ(x.cell(2, 0).kind, XlsCell::Empty);
    EXPECT_EQ(x.text(2, 0), QString());
    EXPECT_EQ(x.text(6, 4), QStringLiteral("2088"));
    // Blank rows inside the data do not end it.
    EXPECT_EQ(x.lastUsedRow(), 10);
    EXPECT_EQ(x.text(10, 1), QStringLiteral("上海华联商贸(更新)"));
    // Outside the sheet every cell reads empty.
    EXPECT_EQ(x.cell(500, 3).kind, XlsCell::Empty);
    EXPECT_EQ(x.cell(1, 300).kind, XlsCell::Empty);

    x.selectSheet(1);
    EXPECT_EQ(x.cell(1, 0).kind, XlsCell::Date);
    EXPECT_EQ(x.text(1, 0), QStringLiteral("2024-03-09"));
    EXPECT_EQ(x.date(1, 0), QDate(2024, 3, 9));
    EXPECT_DOUBLE_EQ(x.number(1, 1), 12.5);
    EXPECT_EQ(x.lastUsedRow(), 1);
    EXPECT_THROW(x.selectSheet(2), XlsError);
}

// What our own writer produces (the grid exports, the shipped examples)
// reads back cell for cell.
TEST(XlsReader, ReadsOurOwnWorksheets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("导出.xls"));
    XlsWriter w;
    w.create(path);
    w.writeLabel(0, 0, QStringLiteral("客户编号"));
    w.writeLabel(0, 1, QStringLiteral("名称"));
    w.writeInteger(1, 0, 80001);
    w.writeLabel(1, 1, QStringLiteral("张家港鑫达五金"));
    w.writeNumber(1, 2, -5.25);
    w.writeNumber(4, 0, 70000);
    w.writeLabel(4, 3, QStringLiteral("x"));
    w.close();

    XlsReader x;
    x.open(path);
    EXPECT_EQ(x.sheetCount(), 1);
    EXPECT_EQ(x.text(0, 0), QStringLiteral("客户编号"));
    EXPECT_EQ(x.text(1, 0), QString::number(80001 & 0xFFFF));  // an INTEGER cell holds 16 bits
    EXPECT_EQ(x.text(1, 1), QStringLiteral("张家港鑫达五金"));
    EXPECT_EQ(x.cell(1, 2).kind, XlsCell::Number);
    EXPECT_DOUBLE_EQ(x.number(1, 2), -5.25);
    EXPECT_EQ(x.text(4, 0), QStringLiteral("70000"));
    EXPECT_EQ(x.cell(2, 0).kind, XlsCell::Empty);
    EXPECT_EQ(x.lastUsedRow(), 4);
    EXPECT_EQ(x.columnCount(), 4);
}

// Files that are not readable workbooks are refused with a message that
// names the file.
TEST(XlsReader, RefusesWhatItCannotRead)
{
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    QFile book(LibreOfficeBook);
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    const QByteArray whole = book.readAll();
    XlsWriter w;
    w.create(dir.filePath(QStringLiteral("ours.xls")));
    w.writeLabel(0, 0, QStringLiteral("abc"));
    w.close();
    QFile ours(dir.filePath(QStringLiteral("ours.xls")));
    ours.open(QIODevice::ReadOnly);
    const QByteArray oursBytes = ours.readAll();

    const struct {
        QString file;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing.xls"))},
        {write(QStringLiteral("text.xls"), "code,name\n1,a\n")},
        {write(QStringLiteral("zip.xls"), QByteArray("PK\x03\x04", 4) + QByteArray(200, 'x'))},
        {write(QStringLiteral("empty.xls"), QByteArray())},
        {write(QStringLiteral("cut-compound.xls"), whole.left(1000))},
        {write(QStringLiteral("cut-ours.xls"), oursBytes.left(oursBytes.size() - 6))},
    };
    for (const auto& c : cases) {
        XlsReader x;
        try {
            x.open(c.file);
            ADD_FAILURE() << "opened " << c.file.toStdString();
        } catch (const XlsError& e) {
            EXPECT_TRUE(e.message().contains(QFileInfo(c.file).fileName())) << e.message().toStdString();
        }
        EXPECT_FALSE(x.isOpen());
    }
}
