#include "mdtest.h"
#include "support/biffbook.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>

namespace {

struct ImportSide : MasterImportPlace {
    const char* name;
    const char* address;
    const char* tree;
    const char* example;  // the shipped example workbook
    QStringList exampleCodes;
};
const ImportSide CustomerImport{kCustomerImportPlace, "khmc", "khdz", "jf_qyb", "客户资料导入格式.xls", {"2001", "K002"}};
const ImportSide SupplierImport{kSupplierImportPlace, "gysmc", "gysdz", "jf_qybgys", "供货商资料导入格式.xls", {"1001", "G002"}};

void PrintTo(const ImportSide& s, std::ostream* os) { *os << s.label; }

const QString LibreOfficeBook = QStringLiteral(SB_SOURCE_DIR "/tests/fixtures/suppliers_libreoffice.xls");

class ImportTest : public MasterDataTest, public ::testing::WithParamInterface<ImportSide> {
protected:
    const ImportSide& side() const { return GetParam(); }
    void SetUp() override
    {
        MasterDataTest::SetUp();
        category(side().tree, 1, 0, "华东");
        category(side().tree, 2, 1, "江苏");
        // A row the workbook names, filed elsewhere beforehand.
        sqlExec(QString("insert into %1(%2,%3,lb,jiid,fid) values('1003','旧名','华东',1,0)").arg(side().table, side().code, side().name));
        item(side().menuItem)->trigger();
        for (QWidget* each : openWindows())
            if (each->objectName() == side().window)
                window = each;
        ASSERT_NE(window, nullptr);
    }
    QString stored(const QString& code, const QString& column)
    {
        return sqlValue(QString("select %1 from %2 where %3=:c").arg(column, side().table, side().code), {{"c", code}}).toString();
    }
    // Opens the import with the node chosen and imports a file; the dialog
    // is handed to `after` once the import button was clicked.
    void import(const QString& file, std::function<void(QDialog*)> after = {})
    {
        importThrough(window, side().dialog, side().caption, file, after);
    }
    QWidget* window = nullptr;
};

} // namespace

// A workbook saved by LibreOffice: numeric codes, Chinese names, blank rows
// inside the data, blanks around values, rows without a code or a name, a
// code twice. New rows go into the chosen category, existing ones keep theirs.
TEST_P(ImportTest, LibreOfficeWorkbook)
{
    clickNode(window, "江苏");
    import(LibreOfficeBook, [&](QDialog* d) {
        EXPECT_FALSE(d->isVisible());  // closed after a completed import
        EXPECT_EQ(child<QLabel>(d, "lblNodeCaption")->text(), "江苏");
        EXPECT_EQ(child<QProgressBar>(d, "pg1")->value(), 0);
    });
    // The rows without a code or a name are named, and the row that
    // replaced the earlier one of its code.
    EXPECT_EQ(msgs.last(), "导入了4行；有2行没有导入：第8、9行没有编号或名称；"
                           "有1行的编号与前面的行相同，替换了前面那一行：第11行替换了第2行。");
    EXPECT_EQ(sqlCount(side().table), 3);
    // The later row of a code wins; the update writes every column.
    EXPECT_EQ(stored("1001", side().name), "上海华联商贸(更新)");
    EXPECT_EQ(stored("1001", "lxr"), "张三丰");
    EXPECT_EQ(stored("1001", "lxdh"), "");
    EXPECT_EQ(stored("1001", "bzsm"), "第二次出现");
    EXPECT_EQ(stored("1001", "lb"), "江苏");
    EXPECT_EQ(stored("1001", "jiid"), "2");
    EXPECT_EQ(stored("1001", "fid"), "1");
    EXPECT_EQ(stored("1001", "fid2"), "0");
    EXPECT_EQ(stored("G002", side().name), "北京京东方电子");
    EXPECT_EQ(stored("G002", side().address), "北京市朝阳区");
    EXPECT_EQ(stored("G002", "pyzjh"), "bjjdfdz");
    EXPECT_EQ(stored("G002", "lxdh"), "010-88886666");
    // The row that existed is changed but stays in its category.
    EXPECT_EQ(stored("1003", side().name), "广州白云批发市场");
    EXPECT_EQ(stored("1003", "lxdh"), "2088");
    EXPECT_EQ(stored("1003", "jiid"), "1");
    EXPECT_EQ(stored("1003", "lb"), "华东");
    // The window's grid was refreshed: 江苏 shows its two new rows.
    EXPECT_EQ(gridCodes(window, side().code), (QStringList{"1001", "G002"}));
}

// The shipped example workbook (our own writer's format) imports under the
// root; what the grid exports imports back.
TEST_P(ImportTest, ShippedExampleAndOwnExport)
{
    msgs.clear();
    clickButton(window, "BitBtn5");  // no category chosen: refused before the dialog
    EXPECT_EQ(msgs.texts(), QStringList{"请先点击窗体左边类别树型表，选择好类别"});
    EXPECT_TRUE(unexpectedDialogs.isEmpty());

    clickNode(window, "所有");
    import(QString(SB_SOURCE_DIR "/导入模板/") + side().example);
    EXPECT_EQ(msgs.last(), "导入成功");
    for (const QString& code : side().exampleCodes) {
        EXPECT_EQ(stored(code, "lb"), "所有") << code.toStdString();
        EXPECT_EQ(stored(code, "jiid"), "0");
        EXPECT_FALSE(stored(code, side().name).isEmpty());
    }
    EXPECT_EQ(sqlCount(side().table), 3);

    clickNode(window, "所有");
    const QString exported = programDir() + "rows.xls";
    msgs.answerText(exported);
    clickButton(window, "BitBtn3");
    sqlExec(QString("delete from %1").arg(side().table));
    import(exported);
    EXPECT_EQ(sqlCount(side().table), 3);
    EXPECT_EQ(stored(side().exampleCodes[0], "lxr"), side().exampleCodes[0] == "1001" ? "张三" : "王五");
}

// One transaction: a row that fails or a file that cannot be read changes
// nothing, and the message names the row; a cancelled file choice reads nothing.
TEST_P(ImportTest, FailuresChangeNothing)
{
    sqlExec(QString("create trigger refuse before insert on %1 when new.%2='G002' begin select raise(abort,'不允许的编号'); end")
                .arg(side().table, side().code));
    clickNode(window, "江苏");
    import(LibreOfficeBook, [&](QDialog* d) {
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(msgs.last().startsWith("第4行导入失败：")) << msgs.last().toStdString();
        EXPECT_TRUE(msgs.last().contains("不允许的编号"));
    });
    EXPECT_EQ(sqlCount(side().table), 1);
    EXPECT_EQ(stored("1003", side().name), "旧名");

    QFile bad(programDir() + "坏文件.xls");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a workbook");
    bad.close();
    msgs.clear();
    import(bad.fileName(), [&](QDialog* d) { EXPECT_TRUE(d->isVisible()); });
    EXPECT_TRUE(msgs.last().contains("坏文件.xls")) << msgs.last().toStdString();
    EXPECT_EQ(sqlCount(side().table), 1);

    msgs.clear();
    import(QString(), [&](QDialog* d) { EXPECT_TRUE(d->isVisible()); });
    EXPECT_EQ(msgs.shown.size(), 1u);  // the file dialog only
    EXPECT_EQ(msgs.shown[0].kind, Msg::Request::OpenFile);
}

// A workbook whose cells are formulas imports their results: a code built
// by CONCATENATE, a phone number computed, TRUE from a comparison, a number
// as a code, an empty text. The workbook LibreOffice saved with a third row
// whose code is =1/0 is refused, naming that cell, and nothing is stored;
// the same rows without it import.
TEST_P(ImportTest, FormulaResults)
{
    clickNode(window, "江苏");
    import(SB_SOURCE_DIR "/tests/fixtures/formulas_libreoffice.xls");
    EXPECT_EQ(msgs.last(), QStringLiteral("第3行导入失败：A列（供应商编号）是错误值“#DIV/0!”（公式出错或输入了错误值），"
                                          "请在表格中改正后再导入。\n没有导入任何数据。"));
    EXPECT_EQ(sqlCount(side().table), 1);

    BiffBook book;
    book.sheet(QStringLiteral("供应商")).text(0, 0, QStringLiteral("供应商编号")).text(0, 1, QStringLiteral("供应商名称"));
    book.formula(1, 0, QStringLiteral("F001")).formula(1, 1, QStringLiteral("华联商贸")).text(1, 2, QStringLiteral("上海市"));
    book.text(1, 3, QStringLiteral("张三")).formula(1, 4, 13800138000.0).formulaOf(1, 9, 1, 1);
    book.formula(2, 0, 1002.0).text(2, 1, QStringLiteral("京东方")).text(2, 2, QStringLiteral("北京市")).formulaOf(2, 9, 3, 0);
    const QString file = programDir() + "formulas.xls";
    ASSERT_TRUE(book.save(file));
    clickNode(window, "江苏");
    import(file);
    EXPECT_EQ(msgs.last(), "导入成功");
    EXPECT_EQ(sqlCount(side().table), 3);
    EXPECT_EQ(stored("F001", side().name), "华联商贸");
    EXPECT_EQ(stored("F001", side().address), "上海市");
    EXPECT_EQ(stored("F001", "lxdh"), "13800138000");
    EXPECT_EQ(stored("F001", "bzsm"), "TRUE");
    EXPECT_EQ(stored("F001", "pyzjh"), "hlsm");
    EXPECT_EQ(stored("1002", side().name), "京东方");
    EXPECT_EQ(stored("1002", "bzsm"), "");
}

// A workbook with remarks of 32,767 and of 10,000 characters imports whole.
TEST_P(ImportTest, CellsOfThousandsOfCharacters)
{
    clickNode(window, "江苏");
    import(SB_SOURCE_DIR "/tests/fixtures/long_cells_libreoffice.xls");
    EXPECT_EQ(msgs.last(), "导入成功");
    EXPECT_EQ(sqlCount(side().table), 4);
    EXPECT_EQ(stored("F001", "bzsm"), QString("0123456789").repeated(3277).left(32767));
    EXPECT_EQ(stored("1002", "bzsm"), QString("甲乙丙丁戊己庚辛壬癸").repeated(1000));
    EXPECT_EQ(stored("1002", side().name), "天干商行");
    EXPECT_EQ(stored("G003", "lxdh"), "2088");
}

INSTANTIATE_TEST_SUITE_P(Both, ImportTest, ::testing::Values(CustomerImport, SupplierImport),
                         [](const auto& info) { return std::string(info.param.label); });
