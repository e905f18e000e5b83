// What the imports of goods, customers and suppliers store is what the
// sheet meant: a cell holding an error value, in whatever column, refuses
// the sheet naming its row and column, and an import that leaves rows out
// says how many and which.
#include "mdtest.h"
#include "support/biffbook.h"
#include "support/dbreads.h"

namespace {

struct MasterImport : MasterImportPlace {
    QStringList headings;  // the sheet's columns from A on
    // A cell of the column a row may hold: the figures of goods take numbers.
    std::function<QString(int column)> valid = [](int) { return QStringLiteral("x"); };
};

void PrintTo(const MasterImport& m, std::ostream* os) { *os << m.label; }

const QStringList kCounterpartyHeadings = {"编号", "名称", "地址", "联系人", "电话", "传真", "开户银行", "银行账号", "税号", "备注"};

const MasterImport kImports[] = {
    {kGoodsImportPlace,
     {"商品编号", "商品名称", "型号规格", "单位", "进货价", "销售价", "每箱数量", "每箱批发价", "每箱进货价", "生产厂家", "批准文号", "备注"},
     [](int column) { return column >= 4 && column <= 8 ? QStringLiteral("2") : QStringLiteral("x"); }},
    {kCustomerImportPlace, kCounterpartyHeadings},
    {kSupplierImportPlace, kCounterpartyHeadings},
};

class MasterImportErrors : public MasterDataTest, public DbReads, public ::testing::WithParamInterface<MasterImport> {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        item(GetParam().menuItem)->trigger();
        processEvents();
        for (QWidget* each : openWindows())
            if (each->objectName() == GetParam().window)
                window = each;
        ASSERT_NE(window, nullptr);
        clickNode(window, QStringLiteral("所有"));
    }

    // A sheet of the import's headings and the rows given, cell by cell; a
    // row's cells beyond those given stay empty.
    QString sheet(const QString& name, const std::function<void(BiffBook&)>& rows)
    {
        BiffBook book;
        book.sheet(QStringLiteral("Sheet1"));
        for (int c = 0; c < GetParam().headings.size(); ++c)
            book.text(0, c, GetParam().headings[c]);
        rows(book);
        const QString file = programDir() + name + ".xls";
        EXPECT_TRUE(book.save(file));
        return file;
    }

    // A whole row of valid cells under the code.
    void fullRow(BiffBook& book, int row, const QString& code)
    {
        book.text(row, 0, code).text(row, 1, QStringLiteral("名称") + code);
        for (int c = 2; c < GetParam().headings.size(); ++c)
            book.text(row, c, GetParam().valid(c));
    }

    void import(const QString& file)
    {
        msgs.clear();
        importThrough(window, GetParam().dialog, GetParam().caption, file);
    }

    QStringList codes() { return column(QStringLiteral("select %1 from %2 order by %1").arg(GetParam().code, GetParam().table)); }

    QWidget* window = nullptr;
};

QString letter(int column) { return QString(QChar('A' + column)); }

} // namespace

// The second data row carries an error value in one column after another,
// as a formula's result (#DIV/0!) and typed in (#N/A): the code, the name,
// a text column (单位, 联系电话 ...) and a figure (a price, pieces per box)
// alike. Each refuses the sheet naming row 3, the column's letter and its
// heading, and nothing is stored, the good row above it neither.
TEST_P(MasterImportErrors, AnErrorCellInAnyColumnRefusesTheSheet)
{
    const MasterImport& m = GetParam();
    for (int column = 0; column < m.headings.size(); ++column) {
        for (const bool formula : {true, false}) {
            SCOPED_TRACE(testing::Message() << letter(column).toStdString() << (formula ? " =1/0" : " #N/A typed"));
            const QString file = sheet(QStringLiteral("错误%1%2").arg(column).arg(formula), [&](BiffBook& b) {
                fullRow(b, 1, QStringLiteral("E1"));
                fullRow(b, 2, QStringLiteral("E2"));
                if (formula)
                    b.formulaOf(2, column, 2, 0x07);
                else
                    b.boolean(2, column, false, true, 0x2A);
            });
            import(file);
            EXPECT_EQ(msgs.last(), QStringLiteral("第3行导入失败：%1列（%2）是错误值“%3”（公式出错或输入了错误值），请在表格中改正后再导入。\n没有导入任何数据。")
                                       .arg(letter(column), m.headings[column], formula ? QStringLiteral("#DIV/0!") : QStringLiteral("#N/A")));
            EXPECT_EQ(codes(), QStringList());
        }
    }
}

// Rows without a code or a name are left out, and the import says how many
// rows it wrote and which it left out; an empty row is no row of the sheet,
// and a sheet without left-out rows says "导入成功".
TEST_P(MasterImportErrors, AnImportThatLeavesRowsOutSaysWhich)
{
    const QString file = sheet(QStringLiteral("缺编号"), [&](BiffBook& b) {
        fullRow(b, 1, QStringLiteral("A1"));
        b.text(2, 1, QStringLiteral("没有编号")).text(2, 2, QStringLiteral("x"));
        b.text(3, 0, QStringLiteral("A3")).text(3, 2, QStringLiteral("x"));
        // row 5 empty
        fullRow(b, 5, QStringLiteral("A5"));
    });
    import(file);
    EXPECT_EQ(msgs.last(), QStringLiteral("导入了2行；有2行没有导入：第3、4行没有编号或名称。"));
    EXPECT_EQ(codes(), (QStringList{"A1", "A5"}));

    const QString whole = sheet(QStringLiteral("完整"), [&](BiffBook& b) {
        fullRow(b, 1, QStringLiteral("B1"));
        fullRow(b, 3, QStringLiteral("B3"));
    });
    import(whole);
    EXPECT_EQ(msgs.last(), QStringLiteral("导入成功"));
    EXPECT_EQ(codes(), (QStringList{"A1", "A5", "B1", "B3"}));
}

// A code the sheet names on more than one row is stored once, with its last
// row's values (codes compared as the database compares them: a1 is A1),
// and the import says which row replaced which, beside the rows it left
// out; a code already on file is no repeat of the sheet.
TEST_P(MasterImportErrors, ACodeOnTwoRowsSaysWhichRowReplacedWhich)
{
    const QString file = sheet(QStringLiteral("重复编号"), [&](BiffBook& b) {
        fullRow(b, 1, QStringLiteral("D1"));
        fullRow(b, 2, QStringLiteral("D2"));
        fullRow(b, 3, QStringLiteral("D1"));
        b.text(3, 1, QStringLiteral("第二个D1"));
        b.text(4, 1, QStringLiteral("没有编号"));
        fullRow(b, 5, QStringLiteral("d1"));
        b.text(5, 1, QStringLiteral("第三个D1"));
    });
    import(file);
    EXPECT_EQ(msgs.last(), QStringLiteral("导入了4行；有1行没有导入：第5行没有编号或名称；"
                                          "有2行的编号与前面的行相同，替换了前面那一行：第4行替换了第2行、第6行替换了第4行。"));
    EXPECT_EQ(codes(), (QStringList{"D1", "D2"}));
    const QString code = QLatin1String(GetParam().code);
    const QString name = code == "spbh" ? QStringLiteral("spmc") : code == "khbh" ? QStringLiteral("khmc") : QStringLiteral("gysmc");
    EXPECT_EQ(column(QStringLiteral("select %1 from %2 where %3='D1'").arg(name, QLatin1String(GetParam().table), code)),
              QStringList{"第三个D1"});

    // Imported again, every code is on file: no row of the sheet repeats another.
    const QString again = sheet(QStringLiteral("已有编号"), [&](BiffBook& b) {
        fullRow(b, 1, QStringLiteral("D1"));
        fullRow(b, 2, QStringLiteral("D2"));
    });
    import(again);
    EXPECT_EQ(msgs.last(), QStringLiteral("导入成功"));
}

INSTANTIATE_TEST_SUITE_P(Imports, MasterImportErrors, ::testing::ValuesIn(kImports),
                         [](const auto& info) { return std::string(info.param.label); });
