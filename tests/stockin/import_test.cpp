#include "stockintest.h"
#include "core/pinyin.h"
#include "platform/text/datetext.h"
#include "platform/xls/xlswriter.h"
#include "support/biffbook.h"

namespace {

// Saved by LibreOffice from the .fods beside it: a heading row, a piece
// line, a whole-box line ("true"), a row without goods code, a row whose
// quantity is the text 0.0 and whose shelf life is no whole number, a goods
// code typed as a number with a date cell,
// and a line whose boolean TRUE the saved workbook holds as the number 1.
const QString LibreOfficeBook = QStringLiteral(SB_SOURCE_DIR "/tests/fixtures/stockin_lines_libreoffice.xls");

class LineImport : public StockInTest {
protected:
    void SetUp() override
    {
        StockInTest::SetUp();
        // Goods the workbooks name besides the fixture's, on file without prices.
        sqlExec(QStringLiteral("insert into dd_spmcb(spbh,spmc) values('SP004','乌龙茶'),('1004','散装糖')"));
    }

    // Saves the workbook and imports it into emptied lines: with a refusal
    // (the text after the row's number) it must be told and nothing kept,
    // without one only the file dialog shows; true when imported.
    bool importsOrRefuses(BiffBook& book, const QString& name, const char* refusal)
    {
        const QString file = programDir() + name;
        EXPECT_TRUE(book.save(file));
        sqlExec(QStringLiteral("delete from dd_rkmxbls"));
        msgs.clear();
        importFile(file);
        if (*refusal) {
            EXPECT_EQ(msgs.last(), QStringLiteral("第3行导入失败：%1\n没有导入任何数据。").arg(QString::fromUtf8(refusal)));
            EXPECT_EQ(sqlCount("dd_rkmxbls"), 0);
            return false;
        }
        EXPECT_EQ(msgs.shown.size(), 1u) << msgs.texts().join(' ').toStdString();  // the file dialog only
        return true;
    }

    void importFile(const QString& file)
    {
        msgs.answerText(file);
        w->N1->trigger();
    }

    // One scratch line by goods code.
    QVariantMap line(const QString& spbh) { return row(QStringLiteral("select * from dd_rkmxbls where spbh= :b"), {{"b", spbh}}); }
};

} // namespace

TEST_F(LineImport, LibreOfficeWorkbookAddsItsLinesAndTheSaveMovesWholeBoxesInPieces)
{
    openNew();
    supplier("G001", QStringLiteral("华联供货商"));
    typeLine("SP002", QStringLiteral("雪碧"), "1", "2");  // a line already there stays
    importFile(LibreOfficeBook);
    ASSERT_EQ(msgs.shown.size(), 2u) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(msgs.shown[0].kind, Msg::Request::OpenFile);
    EXPECT_EQ(msgs.shown[0].dir, programDir());
    // The row without goods code is named.
    EXPECT_EQ(msgs.last(), QStringLiteral("导入了5行；有1行没有导入：第4行没有商品编号。"));

    EXPECT_EQ(column(QStringLiteral("select spbh from dd_rkmxbls order by iid")),
              QStringList({"SP002", "SP001", "SP002", "SP003", "1004", "SP005"}));
    const QVariantMap a = line("SP001");
    EXPECT_EQ(a["spmc"].toString(), QStringLiteral("可口可乐"));
    EXPECT_EQ(a["sppyzjh"].toString(), PinyinInitials(QStringLiteral("可口可乐")));
    EXPECT_EQ(a["xhgg"].toString(), "500ml");
    EXPECT_EQ(a["dw"].toString(), QStringLiteral("瓶"));
    EXPECT_EQ(a["sl"].toDouble(), 10);
    EXPECT_EQ(a["dj"].toDouble(), 2.5);
    EXPECT_EQ(a["je"].toDouble(), 25);
    EXPECT_EQ(a["scrq"].toString(), "2024-03-01");
    EXPECT_EQ(a["qx"].toInt(), 12);
    EXPECT_EQ(a["qxdw"].toString(), QStringLiteral("月"));
    EXPECT_FALSE(a["sfzx"].toBool());
    EXPECT_EQ(a["jhdj"].toDouble(), 2.1);  // the goods' purchase price
    EXPECT_EQ(a["czy"].toString(), QStringLiteral("张三"));
    EXPECT_EQ(a["drq"].toString(), DateText::today());
    EXPECT_EQ(a["ddbh"].toString(), today(1));
    EXPECT_EQ(a["bzsm"].toString(), QString());
    EXPECT_FALSE(a["yjrq"].isValid());

    // The whole-box line: trimmed code, per-box price, and the amount they
    // give, as the save stores it (the workbook's 100 does not follow from them).
    const QVariantMap b = row(QStringLiteral("select * from dd_rkmxbls where spbh='SP002' and sfzx=1"));
    EXPECT_EQ(b["sl"].toDouble(), 2);
    EXPECT_EQ(b["dj"].toDouble(), 30);
    EXPECT_EQ(b["je"].toDouble(), 60);
    EXPECT_EQ(b["jhdj"].toDouble(), 22);
    EXPECT_FALSE(b["scrq"].isValid());

    // A quantity written as text reads as the number; "1" is no whole box.
    // No date given.
    const QVariantMap c = line("SP003");
    EXPECT_EQ(c["sl"].toDouble(), 0);
    EXPECT_EQ(c["dj"].toDouble(), 1.2);
    EXPECT_EQ(c["je"].toDouble(), 0);
    EXPECT_FALSE(c["scrq"].isValid());
    EXPECT_EQ(c["qx"].toInt(), 2);
    EXPECT_FALSE(c["sfzx"].toBool());
    // A code typed as a number, a date cell, "是" is no whole box.
    const QVariantMap d = line("1004");
    EXPECT_EQ(d["scrq"].toString(), "2024-02-29");
    EXPECT_FALSE(d["sfzx"].toBool());
    EXPECT_EQ(d["jhdj"].toDouble(), 0);  // no purchase price on file
    // Saved as a number, not as a boolean record: no whole box.
    EXPECT_FALSE(line("SP005")["sfzx"].toBool());

    // Editors cleared, totals shown.
    EXPECT_EQ(w->Edit6->text(), QString());
    EXPECT_EQ(panel(1), "40");  // 1 + 10 + 2 boxes of 12 + 0 + 4 + 1
    EXPECT_EQ(panel(3), "146.00");  // 2 + 25 + 60 + 0 + 14 + 45

    // The save stores quantity × price and moves boxes in pieces.
    msgs.clear();
    save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(kcsl("SP002", QStringLiteral("总仓")), 1 + 2 * 12);
    EXPECT_EQ(kcsl("SP001", QStringLiteral("总仓")), 10);
    EXPECT_EQ(sqlValue(QStringLiteral("select je from dd_rkmxb where spbh='SP002' and sfzx=1")).toDouble(), 60);
}

// Column L as a spreadsheet program saves it: a boolean TRUE marks whole
// boxes like the text TRUE; FALSE, the number 1 and an empty cell do not.
TEST_F(LineImport, ABooleanTrueInColumnLMarksWholeBoxes)
{
    const struct {
        const char* spbh;
        std::function<void(BiffBook&, int row)> columnL;
        bool wholeBoxes;
    } cases[] = {
        {"SP001", [](BiffBook& b, int r) { b.boolean(r, 11, true); }, true},
        {"SP002", [](BiffBook& b, int r) { b.boolean(r, 11, false); }, false},
        {"SP003", [](BiffBook& b, int r) { b.number(r, 11, 1); }, false},
        {"SP004", [](BiffBook& b, int r) { b.text(r, 11, QStringLiteral("true")); }, true},
        {"SP005", [](BiffBook&, int) {}, false},
    };
    BiffBook book;
    book.sheet(QStringLiteral("入库明细")).text(0, 0, QStringLiteral("商品编号")).text(0, 11, QStringLiteral("整箱"));
    int r = 1;
    for (const auto& c : cases) {
        book.text(r, 0, QString::fromLatin1(c.spbh)).number(r, 4, 2).number(r, 5, 3);
        c.columnL(book, r);
        ++r;
    }
    const QString file = programDir() + QStringLiteral("booleans.xls");
    ASSERT_TRUE(book.save(file));

    openNew();
    importFile(file);
    EXPECT_EQ(msgs.shown.size(), 1u) << msgs.texts().join(' ').toStdString();  // the file dialog only
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spbh);
        const QVariantMap l = line(QString::fromLatin1(c.spbh));
        EXPECT_EQ(l["sl"].toDouble(), 2);
        EXPECT_EQ(l["sfzx"].toBool(), c.wholeBoxes);
    }
}

// A line counted in single pieces comes in under the goods' own unit (or
// none): one written 箱 without TRUE in column L would label pieces as
// boxes, so the file is refused, naming the row, the unit, the goods' unit
// and column L, and nothing comes in. Whole boxes may read 箱.
TEST_F(LineImport, ALineInAnotherUnitWithoutTheWholeBoxMarkRefusesTheFile)
{
    const struct {
        const char* what;
        const char* unit;
        bool wholeBoxes;
        const char* refusal;  // empty: imported
    } cases[] = {
        {"boxes without the mark", "箱", false,
         "单位“箱”不是商品“SP001”的单位“瓶”。按件导入请写商品的单位；整箱的行请在L列（整箱）写TRUE。"},
        {"another unit", "件", false, "单位“件”不是商品“SP001”的单位“瓶”。按件导入请写商品的单位；整箱的行请在L列（整箱）写TRUE。"},
        {"boxes with the mark", "箱", true, ""},
        {"the goods' own unit", "瓶", false, ""},
        {"no unit written", "", false, ""},
    };
    openNew();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BiffBook book;
        book.sheet(QStringLiteral("入库明细")).text(0, 0, QStringLiteral("商品编号"));
        book.text(1, 0, QStringLiteral("SP003")).text(1, 3, QStringLiteral("瓶")).number(1, 4, 1).number(1, 5, 1);
        book.text(2, 0, QStringLiteral("SP001")).text(2, 3, QString::fromUtf8(c.unit)).number(2, 4, 2).number(2, 5, 3);
        if (c.wholeBoxes)
            book.text(2, 11, QStringLiteral("TRUE"));
        if (importsOrRefuses(book, QStringLiteral("unit%1.xls").arg(++n), c.refusal)) {
            EXPECT_EQ(rows("select spbh,dw,sfzx from dd_rkmxbls order by iid"),
                      QStringList({"SP003/瓶/False", QStringLiteral("SP001/%1/%2").arg(QString::fromUtf8(c.unit),
                                                                                       c.wholeBoxes ? "True" : "False")}));
        }
    }
}

// A production date that is no date, a quantity, price or amount that is
// no number (a word, 7x5, inf, nan) or one beyond what the books keep
// (1e300, a magnitude of 1e12 or more), and a shelf life that is no whole
// number, refuse the file and name the row and the column. Thousands
// separators are read as such.
TEST_F(LineImport, ARowThatCannotStandRefusesTheFileAndIsNamed)
{
    using Cell = std::function<void(BiffBook&, int row)>;
    auto text = [](int col, const char* t) -> Cell { return [=](BiffBook& b, int r) { b.text(r, col, QString::fromUtf8(t)); }; };
    auto number = [](int col, double v) -> Cell { return [=](BiffBook& b, int r) { b.number(r, col, v); }; };
    const struct {
        const char* what;
        Cell cell;
        const char* refusal;  // empty: imported
    } cases[] = {
        {"30 February", text(8, "2026-02-30"), "生产日期“2026-02-30”不是有效的日期"},
        {"a zero date", text(8, "0000-00-00"), "生产日期“0000-00-00”不是有效的日期"},
        {"month 13", text(8, "2024-13-01"), "生产日期“2024-13-01”不是有效的日期"},
        {"a word", text(8, "三月"), "生产日期“三月”不是有效的日期"},
        {"quantity inf", text(4, "inf"), "数量“inf”不是有效的数字"},
        {"quantity nan", text(4, "nan"), "数量“nan”不是有效的数字"},
        {"a quantity that is a word", text(4, "abc"), "数量“abc”不是有效的数字"},
        {"a quantity with a letter inside", text(4, "7x5"), "数量“7x5”不是有效的数字"},
        {"a price with its currency", text(5, "2.5元"), "单价“2.5元”不是有效的数字"},
        {"an amount with a comma for a point", text(6, "1,5"), "金额“1,5”不是有效的数字"},
        {"quantity beyond a double", text(4, "1e400"), "数量“1e400”超出了账上能记的最大数量（须小于10亿）"},
        {"quantity at its bound", text(4, "1000000000"), "数量“1000000000”超出了账上能记的最大数量（须小于10亿）"},
        {"price -inf", text(5, "-inf"), "单价“-inf”不是有效的数字"},
        {"price 1e300 as a number cell", number(5, 1e300), "单价“1E300”超出了账上能记的最大数字（须小于1万亿）"},
        {"amount 1e12", text(6, "1e12"), "金额“1000000000000”超出了账上能记的最大数字（须小于1万亿）"},
        {"amount -1e12 as a number cell", number(6, -1e12), "金额“-1000000000000”超出了账上能记的最大数字（须小于1万亿）"},
        // The shelf life is a whole number: a word or a fraction refuses the
        // row as a figure that is no number does.
        {"a shelf life that is a word", text(9, "abc"), "保质期“abc”不是有效的整数"},
        {"a shelf life of a fraction", number(9, 1.5), "保质期“1.5”不是有效的整数"},
        {"a shelf life written 12.0", text(9, "12.0"), ""},
        {"a leap day", text(8, "2024-02-29"), ""},
        {"the largest amount", text(6, "999999999999.99"), ""},
        {"a quantity with thousands separators", text(4, "1,000"), ""},
    };
    openNew();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BiffBook book;
        book.sheet(QStringLiteral("入库明细")).text(0, 0, QStringLiteral("商品编号"));
        book.text(1, 0, QStringLiteral("SP001")).number(1, 4, 2).number(1, 5, 3).number(1, 6, 6);
        book.text(2, 0, QStringLiteral("SP002")).number(2, 4, 1).number(2, 5, 4).number(2, 6, 4);
        c.cell(book, 2);
        if (importsOrRefuses(book, QStringLiteral("row%1.xls").arg(++n), c.refusal)) {
            EXPECT_EQ(sqlCount("dd_rkmxbls"), 2);
        }
    }
    EXPECT_EQ(line("SP002")["sl"].toDouble(), 1000);  // "1,000"
}

// Figures, dates and the shelf life typed with a Chinese input method in
// full-width digits are read as those digits, not as text that is no number.
TEST_F(LineImport, FullWidthDigitsReadAsDigits)
{
    BiffBook book;
    book.sheet(QStringLiteral("入库明细")).text(0, 0, QStringLiteral("商品编号"));
    book.text(1, 0, QStringLiteral("SP001"))
        .text(1, 4, QStringLiteral("０１２"))
        .text(1, 5, QStringLiteral("２．５"))
        .text(1, 6, QStringLiteral("　３０　"))
        .text(1, 8, QStringLiteral("２０２４－０３－０１"))
        .text(1, 9, QStringLiteral("１８"));
    book.text(2, 0, QStringLiteral("SP002")).text(2, 4, QStringLiteral("－４"));
    const QString file = programDir() + QStringLiteral("fullwidth.xls");
    ASSERT_TRUE(book.save(file));
    openNew();
    importFile(file);
    EXPECT_EQ(msgs.shown.size(), 1u) << msgs.texts().join(' ').toStdString();  // the file dialog only
    const QVariantMap a = line("SP001");
    EXPECT_EQ(a["sl"].toDouble(), 12);
    EXPECT_EQ(a["dj"].toDouble(), 2.5);
    EXPECT_EQ(a["je"].toDouble(), 30);
    EXPECT_EQ(a["scrq"].toString(), "2024-03-01");
    EXPECT_EQ(a["qx"].toInt(), 18);
    EXPECT_EQ(line("SP002")["sl"].toDouble(), -4);
}

// An imported 金额 that quantity × price gives to the cent, by the decimal
// value of the product with a half cent to the even neighbour, is kept as
// imported, in the lines and by the save; an empty one is quantity × price.
TEST_F(LineImport, AnImportedAmountQuantityTimesPriceGivesIsKeptToTheCent)
{
    struct Case {
        const char* code;
        double sl, dj, je;  // je 0: the cell left empty
        double kept;
    };
    const Case cases[] = {
        {"SP001", 100.5, 1.37, 137.68, 137.68},  // 137.685: the even 8
        {"SP002", 100.5, 1.37, 0, 137.68},
        {"SP003", 7.5, 2.57, 19.28, 19.28},      // 19.275: the even 8
        {"SP004", 8.5, 2.15, 0, 18.28},          // 18.275
        {"1004", 10.5, 5.87, 61.64, 61.64},      // 61.635
    };
    BiffBook book;
    book.sheet(QStringLiteral("入库明细")).text(0, 0, QStringLiteral("商品编号"));
    for (int r = 0; r < int(std::size(cases)); ++r) {
        const Case& c = cases[r];
        book.text(r + 1, 0, QString::fromUtf8(c.code)).number(r + 1, 4, c.sl).number(r + 1, 5, c.dj);
        if (c.je != 0)
            book.number(r + 1, 6, c.je);
    }
    const QString file = programDir() + QStringLiteral("halfcents.xls");
    ASSERT_TRUE(book.save(file));
    openNew();
    supplier("G001", QStringLiteral("华联供货商"));
    importFile(file);
    EXPECT_EQ(msgs.shown.size(), 1u) << msgs.texts().join(' ').toStdString();  // the file dialog only
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(line(QString::fromUtf8(c.code))["je"].toDouble(), c.kept);
    }
    EXPECT_EQ(panel(3), "374.56");
    msgs.clear();
    const QString no = save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(sqlValue(QStringLiteral("select je from dd_rkmxb where spbh= :b"), {{"b", QString::fromUtf8(c.code)}}).toDouble(), c.kept);
    }
    EXPECT_EQ(sqlValue(QStringLiteral("select je from dd_rkhzb where ddbh= :d"), {{"d", no}}).toDouble(), 374.56);
}

TEST_F(LineImport, NothingIsImportedWithoutADateOrFromABadFile)
{
    openNew();
    // Cancelled: nothing at all.
    w->N1->trigger();
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 0);

    typeText(w->Edit1, QString());
    importFile(LibreOfficeBook);
    EXPECT_EQ(msgs.last(), QStringLiteral("日期“”不是有效的日期\n没有导入任何数据。"));
    typeText(w->Edit1, QStringLiteral("2024-02-30"));
    importFile(LibreOfficeBook);
    EXPECT_EQ(msgs.last(), QStringLiteral("日期“2024-02-30”不是有效的日期\n没有导入任何数据。"));
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 0);

    typeText(w->Edit1, DateText::today());
    const QString notABook = programDir() + QStringLiteral("lines.xls");
    QFile f(notABook);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    msgs.clear();
    importFile(notABook);
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_TRUE(msgs.last().endsWith(QStringLiteral("没有导入任何数据。")));
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 0);
}

TEST_F(LineImport, AHeadingOnlySheetImportsNothing)
{
    const QString file = programDir() + QStringLiteral("heading.xls");
    {
        XlsWriter x;
        x.create(file, FileWrite::Existing::Replace);
        x.writeLabel(0, 0, QStringLiteral("商品编号"));
        x.writeLabel(0, 1, QStringLiteral("商品名称"));
        x.close();
    }
    openNew();
    importFile(file);
    EXPECT_EQ(msgs.shown.size(), 1u);  // the file dialog only
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 0);
    EXPECT_TRUE(dbhouse->qrkbd.active());
    EXPECT_EQ(panel(1), "0");
}
