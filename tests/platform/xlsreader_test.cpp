#include "platform/xls/biffrecords.h"
#include "platform/xls/biffworkbook.h"
#include "platform/xls/compoundfile.h"
#include "platform/xls/xlsreader.h"
#include "platform/xls/xlswriter.h"
#include "support/biffbook.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <variant>

namespace {
const QString LibreOfficeBook = QStringLiteral(SB_SOURCE_DIR "/tests/fixtures/suppliers_libreoffice.xls");
// Saved by LibreOffice from the .fods files beside them; the formulas
// there carry no results, so LibreOffice must recalculate them on loading
// (its setting for ODF files "always recalculate") before saving.
const QString FormulaBook = QStringLiteral(SB_SOURCE_DIR "/tests/fixtures/formulas_libreoffice.xls");
const QString LongCellBook = QStringLiteral(SB_SOURCE_DIR "/tests/fixtures/long_cells_libreoffice.xls");

// What a cell should read as.
struct Expected {
    int row;
    int col;
    XlsCell::Kind kind;
    QString text;
};

void expectCells(const XlsReader& x, std::initializer_list<Expected> cells)
{
    for (const Expected& e : cells) {
        SCOPED_TRACE(testing::Message() << "row " << e.row << " column " << e.col);
        EXPECT_EQ(x.cell(e.row, e.col).kind, e.kind);
        EXPECT_EQ(x.text(e.row, e.col), e.text);
    }
}
} // namespace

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
    w.create(path, FileWrite::Existing::Replace);
    w.writeLabel(0, 0, QStringLiteral("客户编号"));
    w.writeLabel(0, 1, QStringLiteral("名称"));
    w.writeInteger(1, 0, quint16(80001 & 0xFFFF));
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
    w.create(dir.filePath(QStringLiteral("ours.xls")), FileWrite::Existing::Replace);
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

// A boolean cell reads as TRUE or FALSE, not as the number 1 or 0, with
// the workbook in the mini stream, in regular sectors, and with the
// allocation table listed beyond the header.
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
        EXPECT_EQ(x.cell(1, 4).kind, XlsCell::Error);
        EXPECT_EQ(x.text(1, 4), QStringLiteral("#DIV/0!"));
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

// The boolean, error and formula records of a worksheet of the older bare
// formats (Excel 2.x and Excel 3.0/4.0) read as in the newer ones: TRUE or
// FALSE, an error value, a formula's number, text or error.
TEST(XlsReader, ReadsBooleanErrorAndFormulaCellsOfBareWorksheets)
{
    auto rec = [](quint16 type, const QByteArray& body) {
        QByteArray b;
        b.append(char(type & 0xFF)).append(char(type >> 8));
        b.append(char(body.size() & 0xFF)).append(char(body.size() >> 8));
        return b + body;
    };
    const QByteArray cellAt01 = QByteArray::fromHex("00000100");  // row 0, column 1
    const QByteArray cellAt10 = QByteArray::fromHex("01000000");
    const QByteArray cellAt11 = QByteArray::fromHex("01000100");
    const double number = 2.5;
    const QByteArray numberResult(reinterpret_cast<const char*>(&number), 8);
    // A result that is no number: its kind (0 text, 2 error) in the first
    // byte, its value in the third, FFFF in the last two.
    auto special = [](quint8 kind, quint8 value) {
        QByteArray r(8, '\0');
        r[0] = char(kind);
        r[2] = char(value);
        r[6] = r[7] = char(0xFF);
        return r;
    };
    // A formula's constant, after its result and its flags.
    const QByteArray constant = QByteArray::fromHex("03" "1e0100");
    QByteArray biff2 = rec(0x0009, QByteArray::fromHex("00001000"));
    biff2 += rec(0x0005, cellAt01 + QByteArray::fromHex("000000" "01" "00"));
    biff2 += rec(0x0005, cellAt10 + QByteArray::fromHex("000000" "00" "00"));
    biff2 += rec(0x0005, cellAt11 + QByteArray::fromHex("000000" "07" "01"));
    biff2 += rec(0x0006, QByteArray::fromHex("02000000" "000000") + numberResult + QByteArray::fromHex("00") + constant);
    biff2 += rec(0x0006, QByteArray::fromHex("02000100" "000000") + special(2, 0x2A) + QByteArray::fromHex("00") + constant);
    biff2 += rec(0x0006, QByteArray::fromHex("02000200" "000000") + special(0, 0) + QByteArray::fromHex("00") + constant);
    biff2 += rec(0x0007, QByteArray::fromHex("03") + "abc");
    biff2 += rec(0x000A, {});
    QByteArray biff3 = rec(0x0209, QByteArray::fromHex("000010000000"));
    biff3 += rec(0x0205, cellAt01 + QByteArray::fromHex("0f00" "01" "00"));
    biff3 += rec(0x0205, cellAt10 + QByteArray::fromHex("0f00" "00" "00"));
    biff3 += rec(0x0205, cellAt11 + QByteArray::fromHex("0f00" "07" "01"));
    biff3 += rec(0x0406, QByteArray::fromHex("02000000" "0f00") + numberResult + QByteArray::fromHex("0000") + constant);
    biff3 += rec(0x0206, QByteArray::fromHex("02000100" "0f00") + special(2, 0x2A) + QByteArray::fromHex("0000") + constant);
    biff3 += rec(0x0206, QByteArray::fromHex("02000200" "0f00") + special(0, 0) + QByteArray::fromHex("0000") + constant);
    biff3 += rec(0x0207, QByteArray::fromHex("0300") + "abc");
    biff3 += rec(0x000A, {});

    QTemporaryDir dir;
    for (const QByteArray& bytes : {biff2, biff3}) {
        XlsReader x;
        openBytes(x, dir, QStringLiteral("bare.xls"), bytes);
        expectCells(x, {
                           {0, 1, XlsCell::Boolean, QStringLiteral("TRUE")},
                           {1, 0, XlsCell::Boolean, QStringLiteral("FALSE")},
                           {1, 1, XlsCell::Error, QStringLiteral("#DIV/0!")},
                           {2, 0, XlsCell::Number, QStringLiteral("2.5")},
                           {2, 1, XlsCell::Error, QStringLiteral("#N/A")},
                           {2, 2, XlsCell::Text, QStringLiteral("abc")},
                       });
        EXPECT_EQ(x.number(0, 1), 1);
        EXPECT_EQ(x.lastUsedRow(), 2);
    }
}

// When our walk cannot find the workbook stream, FreeXL reads the cells as
// it can (a boolean as the number it gives); damaged bytes never bring the
// reader down.
TEST(XlsReader, DamagedWorkbooksFallBackToFreexl)
{
    const BiffBook book = booleanBook(0);
    const QByteArray good = book.file();
    const QByteArray stream = book.workbookStream();
    ASSERT_EQ(CompoundFile::rootStream(good, {QStringLiteral("Workbook")}), stream);
    EXPECT_EQ(CompoundFile::rootStream(good, {QStringLiteral("Book"), QStringLiteral("WORKBOOK")}), stream);
    EXPECT_FALSE(CompoundFile::rootStream(good, {QStringLiteral("Book")}));
    const BiffWorkbook walked(stream);
    ASSERT_EQ(walked.error(), QString());
    ASSERT_EQ(walked.sheetCount(), 2);
    EXPECT_EQ(walked.sheetName(1), QStringLiteral("其它"));
    const auto found = walked.sheet(0);
    ASSERT_TRUE(found);
    std::vector<BiffCell> booleans;
    std::copy_if(found->cells.begin(), found->cells.end(), std::back_inserter(booleans),
                 [](const BiffCell& c) { return c.value.kind == XlsCell::Boolean; });
    ASSERT_EQ(booleans.size(), 2u);
    EXPECT_EQ(booleans[0].row, 1);
    EXPECT_EQ(booleans[0].col, 0);
    EXPECT_EQ(booleans[0].value.text, QStringLiteral("TRUE"));
    EXPECT_EQ(booleans[1].value.text, QStringLiteral("FALSE"));
    EXPECT_FALSE(walked.sheet(2));
    EXPECT_FALSE(walked.sheet(-1));

    // The Workbook entry's sibling points past the directory: our walk has
    // no stream, FreeXL reads the cells.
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
        BiffWorkbook(spoilt).sheet(0);
        BiffWorkbook(stream.left(n)).sheet(1);
    }
}

// A formula cell reads as the result the workbook stores beside it: a
// number (with its date format), a text (also one continued over several
// records, and one after a shared formula), TRUE or FALSE, an error as its
// error value (never an empty cell, which an import would take as 0); an
// empty text reads as an empty cell.
TEST(XlsReader, ReadsTheStoredResultsOfFormulas)
{
    XlsReader x;
    x.open(FormulaBook);
    ASSERT_EQ(x.sheetCount(), 2);
    expectCells(x, {
                       {1, 0, XlsCell::Text, QStringLiteral("F001")},       // =CONCATENATE("F";"001")
                       {1, 1, XlsCell::Text, QStringLiteral("华联商贸")},
                       {1, 2, XlsCell::Text, QStringLiteral("上海市")},     // a plain cell beside them
                       {1, 4, XlsCell::Number, QStringLiteral("13800138000")},
                       {1, 9, XlsCell::Boolean, QStringLiteral("TRUE")},    // =1<2
                       {2, 0, XlsCell::Error, QStringLiteral("#DIV/0!")},   // =1/0
                       {3, 0, XlsCell::Number, QStringLiteral("1002")},
                       {3, 9, XlsCell::Empty, QString()},                   // =""
                   });
    EXPECT_EQ(x.lastUsedRow(), 3);

    x.selectSheet(1);
    expectCells(x, {
                       {1, 0, XlsCell::Number, QStringLiteral("3.3")},  // =1.1+2.2
                       {1, 1, XlsCell::Text, QStringLiteral("F001")},
                       {1, 2, XlsCell::Boolean, QStringLiteral("TRUE")},
                       {1, 3, XlsCell::Boolean, QStringLiteral("FALSE")},
                       {1, 4, XlsCell::Error, QStringLiteral("#DIV/0!")},  // =1/0
                       {1, 5, XlsCell::Empty, QString()},                   // =""
                       {1, 6, XlsCell::Date, QStringLiteral("2024-03-09")},  // =DATE(2024;3;9), a date format
                       {1, 7, XlsCell::Text, QStringLiteral("公式").repeated(3000)},
                       {2, 1, XlsCell::Text, QStringLiteral("10件")},  // one formula shared down the column
                       {3, 1, XlsCell::Text, QStringLiteral("20件")},
                       {4, 1, XlsCell::Text, QStringLiteral("30件")},
                       {4, 0, XlsCell::Number, QStringLiteral("30")},
                   });
    EXPECT_DOUBLE_EQ(x.number(1, 0), 1.1 + 2.2);
    EXPECT_EQ(x.number(1, 2), 1);
    EXPECT_EQ(x.date(1, 6), QDate(2024, 3, 9));
}

// LibreOffice keeps a cell of up to 32,767 characters; such a text runs
// over several records of the workbook's string table. The whole workbook
// reads: the long texts, the cells after them, numbers, dates and times
// in their formats, and formula results.
TEST(XlsReader, ReadsAWorkbookWithCellsOfThousandsOfCharacters)
{
    const QString digits = QStringLiteral("0123456789").repeated(3277).left(32767);
    const QString stems = QStringLiteral("甲乙丙丁戊己庚辛壬癸").repeated(1000);
    XlsReader x;
    x.open(LongCellBook);
    ASSERT_EQ(x.sheetCount(), 2);
    EXPECT_EQ(x.sheetName(0), QStringLiteral("供应商"));
    EXPECT_EQ(x.sheetName(1), QStringLiteral("其它"));
    EXPECT_EQ(x.text(1, 9).size(), 32767);
    expectCells(x, {
                       {0, 0, XlsCell::Text, QStringLiteral("供应商编号")},
                       {1, 0, XlsCell::Text, QStringLiteral("F001")},
                       {1, 9, XlsCell::Text, digits},
                       {2, 0, XlsCell::Number, QStringLiteral("1002")},
                       {2, 1, XlsCell::Text, QStringLiteral("天干商行")},
                       {2, 9, XlsCell::Text, stems},
                       {3, 1, XlsCell::Text, QStringLiteral("短名")},
                       {3, 4, XlsCell::Number, QStringLiteral("2088")},
                       {3, 5, XlsCell::Empty, QString()},
                   });
    EXPECT_EQ(x.lastUsedRow(), 3);
    EXPECT_EQ(x.columnCount(), 10);

    x.selectSheet(1);
    expectCells(x, {
                       {1, 0, XlsCell::Date, QStringLiteral("2024-03-09")},
                       {1, 1, XlsCell::DateTime, QStringLiteral("2024-03-09 14:30:05")},
                       {1, 2, XlsCell::Time, QStringLiteral("08:15:00")},
                       {1, 3, XlsCell::Number, QStringLiteral("12.5")},
                       {1, 4, XlsCell::Number, QStringLiteral("7")},
                       {1, 5, XlsCell::Empty, QString()},
                       {1, 6, XlsCell::Number, QStringLiteral("25")},
                       {1, 7, XlsCell::Text, QStringLiteral("日期!")},
                       {2, 0, XlsCell::Number, QStringLiteral("1")},
                       {2, 2, XlsCell::Number, QStringLiteral("-3")},
                       {2, 3, XlsCell::Number, QStringLiteral("40000")},
                       {2, 4, XlsCell::Number, QStringLiteral("0.25")},
                       {2, 5, XlsCell::Number, QStringLiteral("123456789.125")},
                   });
    EXPECT_EQ(x.date(1, 0), QDate(2024, 3, 9));
    EXPECT_EQ(x.lastUsedRow(), 2);
    EXPECT_THROW(x.selectSheet(2), XlsError);
}

namespace {

// The texts of a sheet as our own walk of the records finds them.
std::map<std::pair<int, int>, QString> walkedTexts(const QByteArray& stream, int sheet)
{
    std::map<std::pair<int, int>, QString> out;
    if (const auto found = BiffWorkbook(stream).sheet(sheet))
        for (const BiffCell& c : found->cells)
            out[{c.row, c.col}] = c.value.text;
    return out;
}

} // namespace

// A text in the string table may be split between records at any
// character, each part stored in one or two bytes a character, and its
// formatting runs split anywhere; the texts after it keep their places.
TEST(XlsReader, ReadsTextsSplitOverStringRecords)
{
    const QStringList texts = {
        QStringLiteral("abc甲乙丙def"),  // one byte, two bytes, one byte a character
        QStringLiteral("甲").repeated(30),
        QString(200, QLatin1Char('x')),
        QStringLiteral("café au lait"),  // é fits in one byte
        QStringLiteral("红色的字"),      // with formatting runs
        QStringLiteral("末尾"),
    };
    QTemporaryDir dir;
    for (const int recordBytes : {8224, 41, 8}) {
        SCOPED_TRACE(recordBytes);
        BiffBook book;
        book.sheet(QStringLiteral("文字")).stringRecordsOf(recordBytes);
        for (int i = 0; i < texts.size(); ++i) {
            if (i == 4)
                book.richText(i, 1, texts[i], 3);
            else
                book.text(i, 1, texts[i]);
        }
        const QByteArray stream = book.workbookStream();
        const auto walked = walkedTexts(stream, 0);
        XlsReader x;
        openBytes(x, dir, QStringLiteral("分段.xls"), book.file());
        for (int i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(x.text(i, 1), texts[i]);
            EXPECT_EQ(walked.count({i, 1}) ? walked.at({i, 1}) : QString(), texts[i]);
        }

        // Damaged bytes or a cut stream never bring the walk down.
        for (int n = 0; n < stream.size(); ++n) {
            QByteArray spoilt = stream;
            spoilt[n] = char(~quint8(spoilt[n]));
            walkedTexts(spoilt, 0);
            walkedTexts(stream.left(n), 0);
        }
    }
}

// A number, a cell's or a formula's result, reads as its cell's format
// shows it: a date, a time, both, or a number; in the 1900 or the 1904
// date system.
TEST(XlsReader, NumbersReadAsTheirFormatsShowThem)
{
    const struct {
        std::variant<int, QString> format;  // a built-in format's index or a format code
        double value;
        XlsCell::Kind kind;
        const char* text;
    } cases[] = {
        {14, 45360, XlsCell::Date, "2024-03-09"},
        {22, 45360.5, XlsCell::DateTime, "2024-03-09 12:00:00"},
        {20, 0.75, XlsCell::Time, "18:00:00"},
        {31, 45360, XlsCell::Date, "2024-03-09"},  // yyyy"年"m"月"d"日"
        {2, 45360, XlsCell::Number, "45360"},
        {QStringLiteral("yyyy\\-mm\\-dd"), 45360.99, XlsCell::Date, "2024-03-09"},
        {QStringLiteral("YYYY/MM/DD HH:MM:SS"), 45360.25, XlsCell::DateTime, "2024-03-09 06:00:00"},
        {QStringLiteral("hh:mm"), 0.5, XlsCell::Time, "12:00:00"},
        {QStringLiteral("mm:ss"), 0.001, XlsCell::Time, "00:01:26"},
        {QStringLiteral("[h]:mm"), 1.5, XlsCell::Time, "12:00:00"},
        {QStringLiteral("m/d"), 61, XlsCell::Date, "1900-03-01"},
        {QStringLiteral("[$-804]yyyy\"年\"m\"月\"d\"日\""), 1, XlsCell::Date, "1900-01-01"},
        {QStringLiteral("0.00\" days\""), 2.5, XlsCell::Number, "2.5"},
        {QStringLiteral("[Red]#,##0.00_);(#,##0.00)"), 12.25, XlsCell::Number, "12.25"},
        {QStringLiteral("0.00E+00"), 1234, XlsCell::Number, "1234"},
        {QStringLiteral("General"), 7, XlsCell::Number, "7"},
        {QStringLiteral("yyyy-mm-dd"), -1, XlsCell::Number, "-1"},  // no date has it
    };
    BiffBook book;
    book.sheet(QStringLiteral("格式"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const int xf = std::holds_alternative<int>(c.format) ? book.style(std::get<int>(c.format))
                                                             : book.style(std::get<QString>(c.format));
        if (i % 2)
            book.formula(int(i), 0, c.value, xf);
        else
            book.number(int(i), 0, c.value, xf);
    }
    BiffBook in1904;
    in1904.dates1904().sheet(QStringLiteral("1904"));
    in1904.formula(0, 0, 43898, in1904.style(14));

    QTemporaryDir dir;
    XlsReader x;
    openBytes(x, dir, QStringLiteral("格式.xls"), book.file());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(x.cell(int(i), 0).kind, cases[i].kind);
        EXPECT_EQ(x.text(int(i), 0), QString::fromUtf8(cases[i].text));
    }
    openBytes(x, dir, QStringLiteral("1904.xls"), in1904.file());
    EXPECT_EQ(x.text(0, 0), QStringLiteral("2024-03-09"));
}

// Where neither FreeXL nor our own walk can read a workbook, the message
// says what in it cannot be read.
TEST(XlsReader, SaysWhatCannotBeReadInAWorkbookFreexlRefuses)
{
    QFile book(LongCellBook);
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    const auto stream = CompoundFile::rootStream(book.readAll(), {QStringLiteral("Workbook")});
    ASSERT_TRUE(stream);
    // Where the first record of a type starts.
    auto offsetOf = [&](quint16 type) {
        Biff::Records records(*stream, 0);
        qint64 at = 0;
        for (Biff::Record r; records.next(r); at += 4 + r.len)
            if (r.type == type)
                return at;
        return qint64(-1);
    };
    const qint64 sst = offsetOf(0x00FC), firstText = offsetOf(0x00FD);
    ASSERT_GT(sst, 0);
    ASSERT_GT(firstText, sst);

    QByteArray lostText = *stream;
    lostText[firstText + 4 + 6] = char(0x70);  // string 112 of 29
    const QByteArray passwordRecord = QByteArray::fromHex("2f000600" "000001000100");
    const struct {
        QByteArray stream;
        const char* says;  // empty: the workbook reads
    } cases[] = {
        {*stream, ""},
        {lostText, "工作表“供应商”有1个单元格的文字在工作簿的字符串表中找不到"},
        {stream->left(sst + 20000), "文件不完整或已损坏"},
        {stream->left(firstText + 100), "工作表“供应商”已损坏"},
        {stream->left(20) + passwordRecord + stream->mid(20), "工作簿有密码保护"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        XlsReader x;
        try {
            openBytes(x, dir, QStringLiteral("长文字.xls"), BiffBook::compoundFile(c.stream));
            EXPECT_STREQ(c.says, "");
            EXPECT_EQ(x.text(1, 9).size(), 32767);
        } catch (const XlsError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("无法读取文件“长文字.xls”：%1").arg(QString::fromUtf8(c.says)));
            EXPECT_FALSE(x.isOpen());
        }
    }
}

// An Excel 5.0 workbook (texts in the workbook's code page, no string
// table) reads as the same cells as an Excel 97 one.
TEST(XlsReader, ReadsExcel5AsExcel97)
{
    const std::initializer_list<Expected> cells = {
        {0, 0, XlsCell::Text, QStringLiteral("商品编号")},
        {1, 0, XlsCell::Number, QStringLiteral("1001")},
        {1, 1, XlsCell::Boolean, QStringLiteral("TRUE")},
        {1, 2, XlsCell::Text, QStringLiteral("华联商贸")},  // a formula's text
        {1, 3, XlsCell::Number, QStringLiteral("3.3")},
        {1, 4, XlsCell::Boolean, QStringLiteral("FALSE")},
        {1, 5, XlsCell::Date, QStringLiteral("2024-03-09")},
        {1, 6, XlsCell::Error, QStringLiteral("#DIV/0!")},
    };
    QTemporaryDir dir;
    for (const bool excel5 : {true, false}) {
        SCOPED_TRACE(excel5);
        BiffBook book;
        if (excel5)
            book.excel5();
        const int date = book.style(QStringLiteral("yyyy-mm-dd"));
        book.sheet(QStringLiteral("商品"))
            .text(0, 0, QStringLiteral("商品编号"))
            .number(1, 0, 1001)
            .boolean(1, 1, true)
            .formula(1, 2, QStringLiteral("华联商贸"))
            .formula(1, 3, 1.1 + 2.2)
            .formulaOf(1, 4, 1, 0)
            .formula(1, 5, 45360, date)
            .formulaOf(1, 6, 2, 0x07);
        ASSERT_EQ(CompoundFile::rootStream(book.file(), {QStringLiteral("Book")}).has_value(), excel5);
        XlsReader x;
        openBytes(x, dir, QStringLiteral("五.xls"), book.file());
        EXPECT_EQ(x.sheetName(0), QStringLiteral("商品"));
        expectCells(x, cells);
    }
}
