/*
 * Exports a DbGrid's rows to files and to print, using a fixture table with three awkward rows and
 * a column set with one hidden column and two footer sums. Save-file answers are queued with
 * answerSave, button answers with msgs.answer, and msgs.shown records every box and dialog in
 * order, so each test asserts the exact sequence of questions. ExportGridEhXls, ExportGridEhDialog
 * and ExportGridOle are checked for written content, extensions, overwrite questions, failures and
 * empty data. PrintGridEh is checked by rendering its preview to PDF and reading the result with
 * the poppler tools.
 */
#include "core/dbhouse.h"
#include "windowkit/gridexport.h"
#include "platform/text/gbk.h"
#include "platform/ui/dbgrid.h"
#include "support/apptest.h"
#include "support/biffreader.h"

#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>

class GridExportTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Row B002 puts a comma and quotes in the name to exercise quoting, and row C003 leaves
        // the name and date null. The qx values 42, 70000 and -5 come out as different cell types
        // in the xls sheet.
        sqlExec("insert into dd_rkmxbls(spbh,spmc,sl,dj,je,qx,drq,sfzx,bzsm) values"
                "('A001','甲商品',2,1.5,3,42,'2024-03-09',1,null),"
                "('B002','乙,\"引号\"',1,10,10,70000,'2024-03-10',0,'备注'),"
                "('C003',null,4,0.25,1,-5,null,0,'x')");
        // Ordering by iid keeps the rows in insertion order: A001, B002, C003.
        q().sql().add("select * from dd_rkmxbls order by iid");
        q().open();
        grid.setDataSource(&dbhouse->qrkbd_s);
        grid.addColumn("spbh", "商品编号").footerText = "合计：";
        grid.addColumn("spmc", "商品名称");
        // The hidden unit price must be left out of every export; only ExportGridEhXls keeps an
        // empty sheet column for it.
        grid.addColumn("dj", "单价").visible = false;
        // Footer sums over the three rows: sl is 2+1+4=7, and je is 3+10+1=14, shown as 14.00
        // through the 0.00 display format.
        grid.addColumn("sl", "数量").footerSum = true;
        auto& je = grid.addColumn("je", "金额");
        je.displayFormat = "0.00";
        je.footerSum = true;
        grid.addColumn("qx", "保质期");
        grid.addColumn("drq", "日期");
        grid.addColumn("sfzx", "整箱");
        grid.columnsChanged();
    }
    Query& q() { return dbhouse->qrkbd; }
    QString file(const QString& name) const { return programDir() + name; }
    void answerSave(const QString& path, const QString& filter = QString())
    {
        Msg::Answer a;
        a.text = path;
        a.filter = filter;
        msgs.answers.push_back(a);
    }
    // Fills the grid's table with n numbered rows.
    void loadRows(int n)
    {
        // The recursive query yields i from 1 to n, inserting spbh P1…Pn with sl equal to i; for
        // example, n=3 gives P1, P2, P3.
        sqlExec("delete from dd_rkmxbls");
        sqlExec("insert into dd_rkmxbls(spbh,sl) with recursive n(i) as (select 1 union all select i+1 from n "
                "where i< :n) select 'P'||i, i from n",
                {{"n", n}});
        q().refresh();
    }
    DbGrid grid;
};

TEST_F(GridExportTest, XlsHoldsVisibleColumnsAndCellsByFieldType)
{
    q().setRow(2);
    // A name without an extension is given .xls, the dialog's default.
    answerSave(file("list"));  // no extension: the dialog's default one
    ExportGridEhXls(&q(), &grid);
    EXPECT_EQ(msgs.last(), "数据导出完毕！\n" + file("list.xls"));
    EXPECT_EQ(msgs.shown.back().buttons, Msg::Ok | Msg::CopyPath | Msg::OpenFolder);
    ASSERT_EQ(msgs.shown.front().kind, Msg::Request::SaveFile);
    EXPECT_EQ(msgs.shown.front().filter, "Excel文件(*.xls)");
    EXPECT_EQ(q().row(), 0);  // left on the first record

    const BiffSheet s = BiffSheet::read(file("list.xls"));
    ASSERT_TRUE(s.ok);
    EXPECT_TRUE(s.bytes.startsWith(QByteArray::fromHex("09000400050010001f0002001500")));
    EXPECT_EQ(s.formats.size(), 22);
    EXPECT_EQ(s.formats.last(), "yyyy-mm-dd hh:mm:ss");
    const QStringList titles = {"商品编号", "商品名称", "", "数量", "金额", "保质期", "日期", "整箱"};
    for (int c = 0; c < titles.size(); ++c) {
        // Column 2 is the hidden dj: it keeps its sheet position but holds no title and no cells.
        EXPECT_EQ(s.has(0, c), c != 2) << c;  // the hidden column leaves its sheet column empty
        EXPECT_EQ(s.at(0, c).text, titles[c]);
    }
    // Row 0 holds the titles and rows 1 to 3 the records; the footer is not written to the sheet.
    EXPECT_EQ(s.maxRow(), 3);
    EXPECT_FALSE(s.has(1, 2));
    using C = BiffSheet;
    const struct {
        int row, col, type;
        const char* text;
        double value;
    } cells[] = {
        {1, 0, C::Label, "A001", 0},       {1, 1, C::Label, "甲商品", 0},     {1, 3, C::Number, "", 2},
        {1, 4, C::Number, "", 3},          {1, 5, C::Integer, "", 42},         {1, 6, C::Label, "2024-03-09", 0},
        {1, 7, C::Label, "True", 0},       {2, 1, C::Label, "乙,\"引号\"", 0}, {2, 5, C::Number, "", 70000},
        {3, 5, C::Number, "", -5},         {3, 1, C::Label, "", 0},            {3, 6, C::Label, "", 0},
        {3, 7, C::Label, "False", 0},
    };
    for (const auto& c : cells) {
        const BiffSheet::Cell& got = s.at(c.row, c.col);
        EXPECT_EQ(got.type, c.type) << c.row << "," << c.col;
        EXPECT_EQ(got.text, QString::fromUtf8(c.text)) << c.row << "," << c.col;
        EXPECT_EQ(got.value, c.value) << c.row << "," << c.col;
    }
}

TEST_F(GridExportTest, XlsExportWritesNothingWhenCancelledEmptyOrUnwritable)
{
    // No save answer is queued: only the dialog is recorded and no .xls appears.
    ExportGridEhXls(&q(), &grid);  // the dialog cancelled
    EXPECT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(QDir(programDir()).entryList({"*.xls"}).isEmpty());

    // A file that cannot be created is reported, not announced as exported.
    msgs.clear();
    // A missing folder gives a critical box stating the reason and the path, and no success
    // message.
    answerSave(file("no/such/folder/list.xls"));
    ExportGridEhXls(&q(), &grid);
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.shown[1].icon, Msg::Critical);
    // Why, in Chinese, and which file.
    EXPECT_EQ(msgs.shown[1].text, "数据导出失败！\n文件或文件夹不存在。\n文件：" + file("no/such/folder/list.xls"));
    EXPECT_FALSE(msgs.contains("数据导出完毕！"));

    msgs.clear();
    sqlExec("delete from dd_rkmxbls");
    q().refresh();
    // With no rows, or with the query closed, nothing is shown at all, not even the save dialog.
    ExportGridEhXls(&q(), &grid);  // no rows: no dialog at all
    q().close();
    ExportGridEhXls(&q(), &grid);
    EXPECT_TRUE(msgs.shown.empty());
}

// The chosen type gives the extension unless the name already ends in it;
// every text file holds the titles, the rows as shown and the footer, in GBK.
TEST_F(GridExportTest, DialogWritesEachFormatInGbk)
{
    // A row as the text file writes it: tab-separated, dj left out, je formatted as 3.00.
    const QString rowA = "A001\t甲商品\t2\t3.00\t42\t2024-03-09\tTrue";
    const struct {
        const char* filter;
        const char* name;
        const char* written;
        QStringList expected;  // lines or fragments of the decoded file
    } cases[] = {
        {"逗号分隔文件 (*.csv)", "report", "report.csv",
         {"商品编号,商品名称,数量,金额,保质期,日期,整箱\r\n", "A001,甲商品,2,3.00,42,2024-03-09,True\r\n",
          "B002,\"乙,\"\"引号\"\"\",1,10.00,70000,2024-03-10,False\r\n", "合计：,,7,14.00,,,\r\n"}},
        {"逗号分隔文件 (*.csv)", "report.CSV", "report.CSV", {"A001,甲商品"}},
        {"逗号分隔文件 (*.csv)", "summarycsv", "summarycsv", {"A001,甲商品"}},
        {"文本文件 (*.txt)", "lines", "lines.txt", {"商品编号\t商品名称\t数量", rowA, "合计：\t\t7\t14.00"}},
        {"网页文件 (*.htm)", "page", "page.htm",
         {"charset=gbk", "<th>商品名称</th>", "<td>甲商品</td>", "<td align=\"right\">14.00</td>",
          "<td>乙,&quot;引号&quot;</td>"}},
        {"Excel 文档 (*.xls)", "book", "book.xls", {}},
    };
    for (const auto& c : cases) {
        msgs.clear();
        answerSave(file(c.name), c.filter);
        ExportGridEhDialog(&grid);
        EXPECT_EQ(msgs.last(), "数据导出成功！\n" + file(c.written)) << c.name;
        QFile f(file(c.written));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.written;
        const QByteArray bytes = f.readAll();
        // The raw bytes must contain the GBK encoding of the name, not UTF-8.
        EXPECT_TRUE(bytes.contains(Gbk::fromUnicode("甲商品"))) << c.written;
        const QString text = Gbk::toUnicode(bytes);
        for (const QString& e : c.expected)
            EXPECT_TRUE(text.contains(e)) << c.written << ": " << e.toStdString();
    }
    // The xls case has no text fragments; its cell is read back here instead.
    EXPECT_EQ(BiffSheet::read(file("book.xls")).at(1, 1).text, "甲商品");

    // RTF is 7-bit: the Chinese text goes in as escaped GBK bytes.
    answerSave(file("doc"), "Word 文档 (*.rtf)");
    ExportGridEhDialog(&grid);
    QFile rtf(file("doc.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray r = rtf.readAll();
    QByteArray escaped;
    // Builds the expected RTF escape, \'xx for each GBK byte. Bytes of a Chinese character in GBK
    // are all at least 0x40, so number(…,16) always gives two hex digits.
    for (char b : Gbk::fromUnicode("甲商品"))
        escaped += "\\'" + QByteArray::number(quint8(b), 16);
    // The header declares code page 936, so the escaped bytes are read as GBK.
    EXPECT_TRUE(r.startsWith("{\\rtf1\\ansi\\ansicpg936"));
    EXPECT_TRUE(r.contains(escaped));
    EXPECT_TRUE(r.contains("\\intbl\\ql A001\\cell"));
}

TEST_F(GridExportTest, DialogAsksBeforeOverwritingAndReportsErrors)
{
    {
        QFile f(file("old.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const QString csv = "逗号分隔文件 (*.csv)";
    answerSave(file("old.csv"), csv);
    // Cancel on the overwrite question must leave the old three bytes untouched.
    msgs.answer(Msg::Cancel);
    ExportGridEhDialog(&grid);
    // Asked about the file that would be written, named beneath.
    EXPECT_EQ(msgs.last(), "文件名已存在，是否覆盖   \n" + file("old.csv"));
    QFile f(file("old.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    f.close();
    // Enter on the real question answers 取消: it opens on it.
    answerSave(file("old.csv"), csv);
    // enterOnEveryBox presses Enter on each box and returns their texts. Only the overwrite
    // question appears, and its default button keeps the file.
    EXPECT_EQ(enterOnEveryBox([&] { ExportGridEhDialog(&grid); }), QStringList{"文件名已存在，是否覆盖   \n" + file("old.csv")});
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    f.close();

    answerSave(file("old.csv"), csv);
    msgs.answer(Msg::Ok);
    ExportGridEhDialog(&grid);
    EXPECT_EQ(msgs.last(), "数据导出成功！\n" + file("old.csv"));
    // Ok overwrites: the file grows past the three bytes of old.
    EXPECT_GT(QFileInfo(file("old.csv")).size(), 3);

    msgs.clear();
    answerSave(file("no/such/folder/x.csv"), csv);
    ExportGridEhDialog(&grid);
    ASSERT_EQ(msgs.shown.size(), 2u);
    // An unwritable path gives a box captioned 错误 with a critical icon, after the save dialog.
    EXPECT_EQ(msgs.shown[1].caption, "错误");
    EXPECT_EQ(msgs.shown[1].icon, Msg::Critical);

    msgs.clear();
    ExportGridEhDialog(&grid);  // the dialog cancelled: nothing
    EXPECT_EQ(msgs.shown.size(), 1u);

    msgs.clear();
    sqlExec("delete from dd_rkmxbls");
    q().refresh();
    // Unlike ExportGridEhXls, this dialog export reports an empty table with a single box
    // captioned 提示, before any save dialog.
    ExportGridEhDialog(&grid);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last(), "没有可导出的数据");
    EXPECT_EQ(msgs.shown[0].caption, "提示");
}

TEST_F(GridExportTest, OleWorkbookHoldsAtMost65535RecordsAfterAQuestion)
{
    grid.clearColumns();
    grid.addColumn("spbh", "商品编号");
    grid.addColumn("spmc", "商品名称").visible = false;
    grid.addColumn("sl", "数量");
    // 65535 records is the most that goes in without a question.
    loadRows(65535);
    q().setRow(7);
    // The extension check here does not ignore case: list.XLS gets .xls appended, giving
    // list.XLS.xls.
    answerSave(file("list.XLS"));
    msgs.desktopOpens = true;
    EXPECT_TRUE(ExportGridOle(&grid));
    msgs.desktopOpens = false;
    // No question; the workbook handed to the opener, and its path said.
    ASSERT_EQ(msgs.shown.size(), 3u);
    EXPECT_EQ(msgs.shown[1].kind, Msg::Request::Desktop);
    EXPECT_EQ(msgs.shown[1].text, file("list.XLS.xls"));
    EXPECT_EQ(msgs.last(), "数据导出完毕！\n" + file("list.XLS.xls"));
    // Unlike ExportGridEhXls, the cursor returns to the record it was on.
    EXPECT_EQ(q().row(), 7);           // back on the remembered record
    BiffSheet s = BiffSheet::read(file("list.XLS.xls"));
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.at(0, 1).text, "数量");  // visible columns numbered without gaps
    // The title row is row 0, so the 65535th record lands on row 65535.
    EXPECT_EQ(s.at(65535, 0).text, "P65535");
    EXPECT_EQ(s.at(65535, 1).type, BiffSheet::Number);

    sqlExec("insert into dd_rkmxbls(spbh,sl) values('P65536',65536)");
    q().refresh();
    msgs.clear();
    // One record more brings the size question; No returns false before any save dialog.
    msgs.answer(Msg::No);
    EXPECT_FALSE(ExportGridOle(&grid));
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last(), "需要导出的数据过大，Excel最大只能容纳65536行,是否还要继续？");
    EXPECT_EQ(msgs.shown[0].caption, "询问");

    // Going on over an existing file asks again; Yes writes the first 65,535.
    msgs.clear();
    // Answers are consumed in order: Yes to the size question, the path for the save dialog (its
    // text is empty), then Yes to the overwrite.
    msgs.answer(Msg::Yes);
    answerSave(file("list.XLS"));
    msgs.answer(Msg::Yes);
    EXPECT_TRUE(ExportGridOle(&grid));
    // Where nothing opens the workbook, the box says so beside its path.
    EXPECT_EQ(msgs.texts(), (QStringList{"需要导出的数据过大，Excel最大只能容纳65536行,是否还要继续？", "",
                                         "该文件已经存在，要覆盖吗？\n" + file("list.XLS.xls"), file("list.XLS.xls"),
                                         "数据导出完毕！没有程序打开这个工作簿（这台电脑上可能没有电子表格程序）。\n" +
                                             file("list.XLS.xls")}));
    s = BiffSheet::read(file("list.XLS.xls"));
    // Only the first 65535 records are written; the 65536th is dropped.
    EXPECT_EQ(s.maxRow(), 65535);
}

TEST_F(GridExportTest, OleWorkbookLeavesNullsEmpty)
{
    answerSave(file("a.xls"));
    EXPECT_TRUE(ExportGridOle(&grid));
    const BiffSheet s = BiffSheet::read(file("a.xls"));
    // Here the hidden dj takes no column: spbh, spmc, then sl at column 2.
    EXPECT_EQ(s.at(0, 2).text, "数量");   // after the hidden column, no gap
    // A null name writes no cell at all, whereas ExportGridEhXls writes an empty label.
    EXPECT_EQ(s.at(3, 1).type, 0);        // null 商品名称: no cell
    EXPECT_EQ(s.at(3, 4).value, -5);      // 保质期 as a number
    EXPECT_EQ(s.at(1, 5).text, "2024-03-09");

    answerSave(file("a.xls"));
    // No to the overwrite question returns false and leaves the file as it was.
    msgs.answer(Msg::No);
    EXPECT_FALSE(ExportGridOle(&grid));  // no overwrite: nothing written
    const qint64 size = QFileInfo(file("a.xls")).size();
    answerSave(file("a.xls"));
    // Enter on the overwrite question also declines, so the size stays the same.
    EXPECT_EQ(enterOnEveryBox([&] { EXPECT_FALSE(ExportGridOle(&grid)); }),
              QStringList{"该文件已经存在，要覆盖吗？\n" + file("a.xls")});
    EXPECT_EQ(QFileInfo(file("a.xls")).size(), size);
    answerSave(file("none/a.xls"));
    EXPECT_FALSE(ExportGridOle(&grid));
    EXPECT_TRUE(msgs.last().startsWith("数据导出失败！"));
}

namespace {
// Returns only standard output, waiting up to 30 seconds for the tool.
QString runTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

// The preview's printer renders to a PDF: heading, titles, rows and footer,
// every font embedded; "s" alone prints portrait.
TEST_F(GridExportTest, PrintGridThroughThePreviewToPdf)
{
    const struct {
        const char* orientation;
        bool portrait;
    } cases[] = {{"s", true}, {"S", false}, {"h", false}};
    for (const auto& c : cases) {
        const QString pdf = file(QStringLiteral("grid_%1.pdf").arg(c.portrait ? "p" : c.orientation));
        onDialog([&](QDialog* d) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(d);
            ASSERT_NE(preview, nullptr);
            QPrinter* printer = preview->printer();
            // The handler plays the user: it points the preview's printer at a PDF and emits
            // paintRequested so the grid renders, then closes the preview.
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            Q_EMIT preview->paintRequested(printer);
            d->reject();
        });
        PrintGridEh(&grid, nullptr, "商品进销存报表\r\n\r\n时间段：2024-01-01 到 2024-01-31", 0, c.orientation);
        ASSERT_TRUE(QFile::exists(pdf)) << c.orientation;
        const QString info = runTool("pdfinfo", {pdf});
        // pdfinfo reports page size in points; 595 by 841 or 842 is A4 upright.
        const bool portrait = info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)?"));
        EXPECT_EQ(portrait, c.portrait) << c.orientation << info.toStdString();
    }
    const QString text = runTool("pdftotext", {"-layout", file("grid_p.pdf"), "-"});
    for (const char* s : {"商品进销存报表", "时间段：2024-01-01 到 2024-01-31", "商品编号", "商品名称", "A001", "甲商品",
                          "70000", "2024-03-10", "14.00", "合计："})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("单价"));  // hidden column
    const QString fonts = runTool("pdffonts", {file("grid_p.pdf")});
    // In pdffonts output the emb column comes before sub, uni and the object number, so a no in
    // that position marks a font that is not embedded.
    EXPECT_FALSE(fonts.contains(QRegularExpression("\\bno\\s+(yes|no)\\s+(yes|no)\\s+\\d+"))) << fonts.toStdString();

    sqlExec("delete from dd_rkmxbls");
    q().refresh();
    // On an empty table no preview opens; no onDialog handler is set, so any dialog would fail the
    // test.
    PrintGridEh(&grid, nullptr, "x", 0, "s");  // empty: no preview (an unexpected dialog fails the test)
}
