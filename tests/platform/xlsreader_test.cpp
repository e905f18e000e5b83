#include "platform/xls/biffbooleans.h"
#include "platform/xls/compoundfile.h"
#include "platform/xls/xlsreader.h"
#include "platform/xls/xlswriter.h"
#include "support/biffbook.h"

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

namespace {

// A workbook of two sheets whose boolean cells sit where the other sheet
// holds numbers; with filler the workbook stream outgrows the mini stream.
BiffBook booleanBook(int fillerRows)
{
    BiffBook b;
    b.sheet(QStringLiteral("明细"))
        .text(0, 0, QStringLiteral("整箱"))
        .boolean(1, 0, true)
        .boolean(1, 1, false)
        .number(1, 2, 1)
        .number(1, 3, 0)
        .boolean(1, 4, false, true)  // #DIV/0!
        .text(1, 5, QStringLiteral("TRUE"))
        .number(2, 0, 1);
    for (int r = 0; r < fillerRows; ++r)
        b.number(3 + r, 0, r + 0.5);
    b.sheet(QStringLiteral("其它")).boolean(2, 0, true).number(1, 0, 1).boolean(1, 1, true);
    return b;
}

// Writes the bytes to a file in the folder and opens it.
void openBytes(XlsReader& x, const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    ASSERT_TRUE(BiffBook::write(path, bytes));
    x.open(path);
}

} // namespace

// FreeXL hands a boolean cell over as the number 1 or 0; the reader finds
// the boolean records itself: in the mini stream, in regular sectors, and
// with the allocation table listed beyond the header.
TEST(XlsReader, ReadsBooleanCellsAsTrueAndFalse)
{
    const struct {
        int filler;
        quint32 fatSectors;
    } cases[] = {{0, 1}, {400, 1}, {400, 240}};
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const int filler = c.filler;
        SCOPED_TRACE(c.fatSectors);
        SCOPED_TRACE(filler);
        const BiffBook book = booleanBook(filler);
        ASSERT_EQ(book.workbookStream().size() >= 4096, filler > 0);

        XlsReader x;
        openBytes(x, dir, QStringLiteral("布尔.xls"), book.file(c.fatSectors));
        ASSERT_EQ(x.sheetCount(), 2);
        EXPECT_EQ(x.text(0, 0), QStringLiteral("整箱"));
        EXPECT_EQ(x.cell(1, 0).kind, XlsCell::Boolean);
        EXPECT_EQ(x.text(1, 0), QStringLiteral("TRUE"));
        EXPECT_EQ(x.number(1, 0), 1);
        EXPECT_EQ(x.cell(1, 1).kind, XlsCell::Boolean);
        EXPECT_EQ(x.text(1, 1), QStringLiteral("FALSE"));
        EXPECT_EQ(x.number(1, 1), 0);
        // Numbers stay numbers, an error value is no boolean, text stays text.
        EXPECT_EQ(x.cell(1, 2).kind, XlsCell::Number);
        EXPECT_EQ(x.text(1, 2), QStringLiteral("1"));
        EXPECT_EQ(x.text(1, 3), QStringLiteral("0"));
        EXPECT_EQ(x.text(2, 0), QStringLiteral("1"));
        EXPECT_NE(x.cell(1, 4).kind, XlsCell::Boolean);
        EXPECT_EQ(x.cell(1, 5).kind, XlsCell::Text);
        EXPECT_EQ(x.text(1, 5), QStringLiteral("TRUE"));
        if (filler) {
            EXPECT_EQ(x.text(3 + filler - 1, 0), QString::number(filler - 0.5));
        }

        // Each sheet has its own booleans.
        x.selectSheet(1);
        EXPECT_EQ(x.text(2, 0), QStringLiteral("TRUE"));
        EXPECT_EQ(x.text(1, 0), QStringLiteral("1"));
        EXPECT_EQ(x.text(1, 1), QStringLiteral("TRUE"));
        EXPECT_EQ(x.text(1, 2), QString());
        x.selectSheet(0);
        EXPECT_EQ(x.text(1, 0), QStringLiteral("TRUE"));
        EXPECT_EQ(x.text(2, 0), QStringLiteral("1"));
    }
}

// A boolean record in a worksheet of the older bare formats (Excel 2.x
// and Excel 3.0/4.0) reads as TRUE or FALSE too.
TEST(XlsReader, ReadsBooleanCellsOfBareWorksheets)
{
    auto rec = [](quint16 type, const QByteArray& body) {
        QByteArray b;
        b.append(char(type & 0xFF)).append(char(type >> 8));
        b.append(char(body.size() & 0xFF)).append(char(body.size() >> 8));
        return b + body;
    };
    const QByteArray cellAt01 = QByteArray::fromHex("00000100");  // row 0, column 1
    const QByteArray cellAt10 = QByteArray::fromHex("01000000");
    QByteArray biff2 = rec(0x0009, QByteArray::fromHex("00001000"));
    biff2 += rec(0x0005, cellAt01 + QByteArray::fromHex("000000" "01" "00"));
    biff2 += rec(0x0005, cellAt10 + QByteArray::fromHex("000000" "00" "00"));
    biff2 += rec(0x0005, QByteArray::fromHex("01000100") + QByteArray::fromHex("000000" "07" "01"));
    biff2 += rec(0x000A, {});
    QByteArray biff3 = rec(0x0209, QByteArray::fromHex("000010000000"));
    biff3 += rec(0x0205, cellAt01 + QByteArray::fromHex("0f00" "01" "00"));
    biff3 += rec(0x0205, cellAt10 + QByteArray::fromHex("0f00" "00" "00"));
    biff3 += rec(0x0205, QByteArray::fromHex("01000100") + QByteArray::fromHex("0f00" "07" "01"));
    biff3 += rec(0x000A, {});

    QTemporaryDir dir;
    for (const QByteArray& bytes : {biff2, biff3}) {
        XlsReader x;
        openBytes(x, dir, QStringLiteral("bare.xls"), bytes);
        EXPECT_EQ(x.cell(0, 1).kind, XlsCell::Boolean);
        EXPECT_EQ(x.text(0, 1), QStringLiteral("TRUE"));
        EXPECT_EQ(x.text(1, 0), QStringLiteral("FALSE"));
        EXPECT_EQ(x.number(0, 1), 1);
        EXPECT_NE(x.cell(1, 1).kind, XlsCell::Boolean);
        EXPECT_EQ(x.lastUsedRow(), 1);
    }
}

// When the boolean records cannot be found safely the cells read as
// FreeXL gives them, and damaged bytes never bring the reader down.
TEST(XlsReader, DamagedBooleanRecordsFallBackToTheCellsAsRead)
{
    const BiffBook book = booleanBook(0);
    const QByteArray good = book.file();
    const QByteArray stream = book.workbookStream();
    ASSERT_EQ(CompoundFile::rootStream(good, {QStringLiteral("Workbook")}), stream);
    EXPECT_EQ(CompoundFile::rootStream(good, {QStringLiteral("Book"), QStringLiteral("WORKBOOK")}), stream);
    EXPECT_FALSE(CompoundFile::rootStream(good, {QStringLiteral("Book")}));
    const auto found = worksheetBooleans(stream, 0, QStringLiteral("明细"));
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 2u);
    EXPECT_EQ((*found)[0].row, 1);
    EXPECT_EQ((*found)[0].col, 0);
    EXPECT_TRUE((*found)[0].value);
    EXPECT_FALSE((*found)[1].value);
    EXPECT_FALSE(worksheetBooleans(stream, 0, QStringLiteral("其它"))->empty());  // found by name
    EXPECT_FALSE(worksheetBooleans(stream, 0, QStringLiteral("无此表")));

    // The Workbook entry's sibling points past the directory: FreeXL reads
    // the cells, the booleans are not looked for.
    QByteArray badDirectory = good;
    const int dirAt = 512 * 2;  // header, one FAT sector
    ASSERT_EQ(badDirectory.mid(dirAt + 128, 2), QByteArray("W\0", 2));
    badDirectory[dirAt + 128 + 68] = char(40);
    EXPECT_FALSE(CompoundFile::rootStream(badDirectory, {QStringLiteral("Workbook")}));
    QTemporaryDir dir;
    XlsReader x;
    openBytes(x, dir, QStringLiteral("damaged.xls"), badDirectory);
    EXPECT_EQ(x.cell(1, 0).kind, XlsCell::Number);
    EXPECT_EQ(x.text(1, 0), QStringLiteral("1"));
    EXPECT_EQ(x.text(0, 0), QStringLiteral("整箱"));

    // Every cut and every byte spoilt in turn, with the stream in the mini
    // stream and in regular sectors: no crash, no stream beyond its bytes.
    for (const int filler : {0, 400}) {
        const BiffBook b = booleanBook(filler);
        const QByteArray file = b.file(), bytes = b.workbookStream();
        for (int n = 0; n < file.size(); n += 7) {
            const auto cut = CompoundFile::rootStream(file.left(n), {QStringLiteral("Workbook")});
            EXPECT_TRUE(!cut || *cut == bytes) << n;
            QByteArray spoilt = file;
            spoilt[n] = char(~quint8(spoilt[n]));
            const auto s = CompoundFile::rootStream(spoilt, {QStringLiteral("Workbook")});
            EXPECT_TRUE(!s || s->size() <= spoilt.size()) << n;
        }
    }
    for (int n = 0; n < stream.size(); ++n) {
        QByteArray spoilt = stream;
        spoilt[n] = char(0xFF);
        worksheetBooleans(spoilt, 0, QStringLiteral("明细"));
        worksheetBooleans(stream.left(n), 1, QStringLiteral("其它"));
    }
}
