#include "platform/xls/importrows.h"
#include "platform/xls/xlsreader.h"
#include "support/biffbook.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The book saved and opened.
void openBook(XlsReader& x, const BiffBook& book, const QTemporaryDir& dir)
{
    const QString file = dir.filePath(QStringLiteral("book.xls"));
    ASSERT_TRUE(book.save(file));
    x.open(file);
}

QString rowsOf(const std::vector<ImportRow>& rows)
{
    QStringList out;
    for (const ImportRow& r : rows)
        out << QString::number(r.sheetRow) + QLatin1Char(':') + r.cells.join(QLatin1Char('|'));
    return out.join(QLatin1Char(' '));
}

} // namespace

// The rows below the heading row up to the last used one, each cell trimmed
// text of the columns asked for; a row empty in them is no row, whatever
// stands beyond them.
TEST(ImportRows, RowsBelowTheHeadingAsTrimmedText)
{
    QTemporaryDir dir;
    BiffBook book;
    book.sheet(QStringLiteral("表")).text(0, 0, QStringLiteral("编号")).text(0, 1, QStringLiteral("名称"));
    book.text(1, 0, QStringLiteral(" A1 ")).number(1, 1, 2.5).text(1, 2, QStringLiteral("不读"));
    book.text(3, 2, QStringLiteral("只在不读的列"));
    book.boolean(4, 1, true).text(4, 0, QStringLiteral("A4"));
    XlsReader x;
    openBook(x, book, dir);
    EXPECT_EQ(rowsOf(ReadImportRows(x, 2)), QStringLiteral("1:A1|2.5 4:A4|TRUE"));
}

// A cell holding an error value, of any code, refuses the sheet when it
// lies in a column the import reads, as a formula's result or typed in:
// the message names the row, the column's letters and its heading (none
// when the heading cell is empty). Beyond those columns it is not read.
TEST(ImportRows, AnErrorCellRefusesTheSheetNamingItsRowAndColumn)
{
    const struct {
        quint8 code;
        const char* shown;
    } codes[] = {{0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"}, {0x17, "#REF!"},
                 {0x1D, "#NAME?"}, {0x24, "#NUM!"},  {0x2A, "#N/A"}};
    const struct {
        int column;
        const char* letters;
        const char* heading;  // what the refusal says after the letters
    } columns[] = {{0, "A", "（编号）"}, {1, "B", ""}, {26, "AA", "（备注）"}, {27, "AB", ""}};
    QTemporaryDir dir;
    for (const auto& code : codes) {
        for (const auto& col : columns) {
            for (const bool formula : {true, false}) {
                SCOPED_TRACE(testing::Message() << code.shown << " " << col.letters << (formula ? " formula" : " typed"));
                BiffBook book;
                book.sheet(QStringLiteral("表")).text(0, 0, QStringLiteral("编号")).text(0, 26, QStringLiteral("备注"));
                book.text(1, 0, QStringLiteral("A1"));
                book.text(2, 0, QStringLiteral("A2")).text(2, 1, QStringLiteral("x"));
                if (col.column != 0)
                    book.text(3, 0, QStringLiteral("A3"));
                if (formula)
                    book.formulaOf(3, col.column, 2, code.code);
                else
                    book.boolean(3, col.column, false, true, code.code);
                XlsReader x;
                openBook(x, book, dir);
                try {
                    ReadImportRows(x, 28);
                    ADD_FAILURE() << "not refused";
                } catch (const XlsError& e) {
                    EXPECT_EQ(e.message(), QStringLiteral("第4行导入失败：%1列%2是错误值“%3”（公式出错或输入了错误值），请在表格中改正后再导入。")
                                               .arg(QLatin1String(col.letters), QString::fromUtf8(col.heading),
                                                    QString::fromUtf8(code.shown)));
                }
                EXPECT_EQ(ReadImportRows(x, col.column).size(), col.column == 0 ? 0u : 3u);
            }
        }
    }
}

// What an import says: "导入成功" alone only when no row was left out;
// otherwise the rows written, how many were left out and which (a long
// list named by its first thirty), and why.
TEST(ImportRows, AnImportThatLeavesRowsOutSaysHowManyAndWhich)
{
    std::vector<int> many;
    for (int r = 1; r <= 31; ++r)
        many.push_back(r);
    QStringList first30;
    for (int r = 2; r <= 31; ++r)
        first30 << QString::number(r);
    const struct {
        int written;
        std::vector<int> left;
        QString said;
    } cases[] = {
        {0, {}, QStringLiteral("导入成功")},
        {5, {}, QStringLiteral("导入成功")},
        {3, {2}, QStringLiteral("导入了3行；有1行没有导入：第3行没有商品编号。")},
        {0, {1, 4}, QStringLiteral("导入了0行；有2行没有导入：第2、5行没有商品编号。")},
        {1, many, QStringLiteral("导入了1行；有31行没有导入：第%1等行没有商品编号。").arg(first30.join(QStringLiteral("、")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        EXPECT_EQ(ImportOutcome(c.written, c.left, QStringLiteral("没有商品编号")), c.said);
    }
}

// A cell's control characters (a tab, line breaks, escape, delete, a C1
// control) are not read, as a field's keys never type them: the text
// around them is; a row of nothing else is no row. (The reader ends a
// cell's text at a NUL.)
TEST(ImportRows, ControlCharactersInACellAreNotRead)
{
    const struct {
        QString code, name;
        QString read;  // empty: no row
    } cases[] = {
        {QStringLiteral("A1\x01"), QStringLiteral("甲\x02乙"), QStringLiteral("A1|甲乙")},
        {QStringLiteral("A2\t"), QStringLiteral("\r\n丙\x1b丁\x7f"), QStringLiteral("A2|丙丁")},
        // A line separator is no control character.
        {QStringLiteral("A") + QChar(0x85) + QStringLiteral("3"), QStringLiteral("戊") + QChar(0x2028) + QStringLiteral("己"),
         QStringLiteral("A3|戊") + QChar(0x2028) + QStringLiteral("己")},
        {QStringLiteral("\x1f"), QStringLiteral("\t\n"), QString()},
    };
    QTemporaryDir dir;
    BiffBook book;
    book.sheet(QStringLiteral("表")).text(0, 0, QStringLiteral("编号")).text(0, 1, QStringLiteral("名称"));
    QStringList expected;
    for (int r = 1; r <= int(std::size(cases)); ++r) {
        const auto& c = cases[r - 1];
        book.text(r, 0, c.code).text(r, 1, c.name);
        if (!c.read.isEmpty())
            expected << QString::number(r) + QLatin1Char(':') + c.read;
    }
    XlsReader x;
    openBook(x, book, dir);
    EXPECT_EQ(rowsOf(ReadImportRows(x, 2)), expected.join(QLatin1Char(' ')));
}
