// What the line imports of the entry windows store is what the sheet
// meant: a cell holding an error value, in whatever column, refuses the
// sheet naming its row and column, and rows left out for want of a goods
// code are named.
#include "entrycases.h"
#include "platform/apppaths.h"
#include "platform/db/sqliteerror.h"
#include "support/biffbook.h"
#include "support/data/fulldisk.h"
#include "support/databaseholder.h"

#include <QAction>
#include <memory>

namespace {

const QStringList kHeadings = {"商品编号", "商品名称", "型号规格", "单位", "数量", "单价",
                               "金额",     "备注",     "生产日期", "保质期", "保质期单位", "整箱"};

class LineImportErrors : public EntryWindowsTest {
protected:
    // A sheet of the line workbook's headings and the rows given.
    QString sheet(const QString& name, const std::function<void(BiffBook&)>& rows)
    {
        BiffBook book;
        book.sheet(QStringLiteral("明细"));
        for (int c = 0; c < kHeadings.size(); ++c)
            book.text(0, c, kHeadings[c]);
        rows(book);
        const QString file = programDir() + name + ".xls";
        EXPECT_TRUE(book.save(file));
        return file;
    }

    // A row of SP001 with every column filled: 2 瓶 at 3, made 2024-01-01,
    // kept 30 天, single pieces.
    static void fullRow(BiffBook& b, int row)
    {
        b.text(row, 0, QStringLiteral("SP001")).text(row, 1, QStringLiteral("可口可乐")).text(row, 2, QStringLiteral("500ml"));
        b.text(row, 3, QStringLiteral("瓶")).number(row, 4, 2).number(row, 5, 3).number(row, 6, 6);
        b.text(row, 7, QStringLiteral("备注")).text(row, 8, QStringLiteral("2024-01-01")).number(row, 9, 30);
        b.text(row, 10, QStringLiteral("天")).boolean(row, 11, false);
    }

    void import(const QString& file)
    {
        sqlExec(QStringLiteral("delete from %1").arg(w->shape().kind->scratch));
        msgs.clear();
        msgs.answerText(file);
        w->N1->trigger();
    }
};

} // namespace

// In every window that imports lines, the second data row carries an error
// value in one column after another, A to L, as a formula's result
// (#DIV/0!) and typed in (#N/A): the goods code and name, the model and
// unit, the figures, the note, the date, the shelf life and its unit, the
// whole-box mark. Each refuses the sheet naming row 3, the column's letter
// and its heading, and no line comes in, the good row above it neither.
TEST_F(LineImportErrors, AnErrorCellInAnyColumnRefusesTheSheet)
{
    Global->s_kc = QStringLiteral("否");
    forEachImportingWindow([&](const EntryCase&) {
        for (int column = 0; column < kHeadings.size(); ++column) {
            for (const bool formula : {true, false}) {
                SCOPED_TRACE(testing::Message() << char('A' + column) << (formula ? " =1/0" : " #N/A typed"));
                const QString file = sheet(QStringLiteral("错误%1%2").arg(column).arg(formula), [&](BiffBook& b) {
                    fullRow(b, 1);
                    fullRow(b, 2);
                    if (formula)
                        b.formulaOf(2, column, 2, 0x07);
                    else
                        b.boolean(2, column, false, true, 0x2A);
                });
                import(file);
                EXPECT_EQ(msgs.last(), QStringLiteral("第3行导入失败：%1列（%2）是错误值“%3”（公式出错或输入了错误值），请在表格中改正后再导入。\n没有导入任何数据。")
                                           .arg(QChar('A' + column))
                                           .arg(kHeadings[column], formula ? QStringLiteral("#DIV/0!") : QStringLiteral("#N/A")));
                EXPECT_EQ(scratchLines(), 0);
            }
        }
    });
}

// Rows with content but no goods code are left out and named with the
// count of lines imported; an empty row is no row of the sheet, and a sheet
// without such rows imports without a word.
TEST_F(LineImportErrors, RowsWithoutAGoodsCodeAreNamed)
{
    Global->s_kc = QStringLiteral("否");
    forEachImportingWindow([&](const EntryCase&) {
        import(sheet(QStringLiteral("缺编号"), [](BiffBook& b) {
            fullRow(b, 1);
            b.text(2, 1, QStringLiteral("没有编号的一行")).number(2, 4, 5);
            fullRow(b, 4);
            b.number(5, 4, 1);
        }));
        EXPECT_EQ(msgs.last(), QStringLiteral("导入了2行；有2行没有导入：第3、6行没有商品编号。"));
        EXPECT_EQ(scratchLines(), 2);

        import(sheet(QStringLiteral("完整"), [](BiffBook& b) {
            fullRow(b, 1);
            fullRow(b, 3);
        }));
        EXPECT_EQ(msgs.shown.size(), 1u) << msgs.texts().join(' ').toStdString();  // the file dialog only
        EXPECT_EQ(scratchLines(), 2);
    });
}

// A sheet that would import whole meets a database that refuses its write:
// another program holds the file (it can be neither read nor written),
// another program is in the middle of a write (read, but not written), the
// disk is full. In every window that imports lines the clerk is told once,
// in one box, what happened and that nothing was imported; the line added
// before stays, alone, in the grid and the table, and with the file free
// again the same sheet imports.
TEST_F(LineImportErrors, AWriteTheDatabaseRefusesIsToldInOneBox)
{
    Global->s_kc = QStringLiteral("否");
    BusyWait::setMilliseconds(200);
    struct Restore {
        ~Restore() { BusyWait::setMilliseconds(BusyWait::DefaultMilliseconds); }
    } restore;
    const QString file = sheet(QStringLiteral("两行"), [](BiffBook& b) {
        fullRow(b, 1);
        fullRow(b, 2);
    });
    struct Failure {
        const char* name;
        std::function<std::shared_ptr<void>()> make;  // the failure, lasting while it lives
        const char* says;
    };
    const QString db = AppPaths::databaseFile();
    const Failure failures[] = {
        {"file held", [&] { return std::make_shared<DatabaseHolder>(db, Global->dbPassword); }, "数据库正忙："},
        {"write pending",
         [&] {
             return std::shared_ptr<DatabaseHolder>(new DatabaseHolder(DatabaseHolder::pendingWrite(
                 db, Global->dbPassword, QStringLiteral("update dd_spmcb set spmc=spmc"))));
         },
         "数据库正忙："},
        {"disk full", [] { return std::make_shared<FullDisk>(0); }, "磁盘已满"},
    };
    forEachImportingWindow([&](const EntryCase&) {
        const auto lines = [&] { return column(QStringLiteral("select spbh||'/'||sl from %1 order by iid").arg(w->shape().kind->scratch)); };
        for (const Failure& f : failures) {
            SCOPED_TRACE(f.name);
            sqlExec(QStringLiteral("delete from %1").arg(w->shape().kind->scratch));
            typeGoodsLine(QStringLiteral("5"), QStringLiteral("3"));
            clickButton(w.get(), "BitBtn1");
            ASSERT_EQ(lines(), QStringList{QStringLiteral("SP001/5.0")}) << msgs.texts().join('\n').toStdString();
            msgs.clear();
            QStringList boxes;
            {
                const std::shared_ptr<void> failing = f.make();
                msgs.answerText(file);
                boxes = enterOnEveryBox([&] {
                    w->N1->trigger();
                    processEvents();
                });
            }
            processEvents();
            ASSERT_EQ(boxes.size(), 1) << boxes.join("\n----\n").toStdString();
            EXPECT_TRUE(boxes[0].contains(QString::fromUtf8(f.says))) << boxes[0].toStdString();
            EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("\n没有导入任何数据。"))) << boxes[0].toStdString();
            EXPECT_EQ(lines(), QStringList{QStringLiteral("SP001/5.0")});
            EXPECT_EQ(w->shape().lines->recordCount(), 1);
            EXPECT_EQ(sqlCount(w->shape().kind->header), 0);
        }
        msgs.clear();
        msgs.answerText(file);
        w->N1->trigger();
        EXPECT_EQ(lines(), (QStringList{QStringLiteral("SP001/5.0"), QStringLiteral("SP001/2.0"), QStringLiteral("SP001/2.0")}))
            << msgs.texts().join('\n').toStdString();
    });
}
