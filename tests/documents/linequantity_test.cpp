// What a clerk types or pastes into a line's quantity is the quantity the
// line gets, in every entry window: digits and points typed in full-width
// forms read as their ASCII keys, a paste brings in a number as a whole or
// nothing, and 输入完一行确定 refuses a line without a quantity, or with
// one too small for the stock (kept to six decimals), while a typed 0 is
// one.
#include "entrycases.h"
#include "support/biffbook.h"
#include "support/entrydriver.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

class LineQuantity : public EntryWindowsTest {
protected:
    // The quantities of the window's scratch lines in their order.
    std::vector<double> quantities(const EntryCase& c)
    {
        std::vector<double> out;
        for (const QString& q : column(QStringLiteral("select %1 from %2 order by iid").arg(c.quantityColumn, w->shape().kind->scratch)))
            out.push_back(q.toDouble());
        return out;
    }
};

} // namespace

TEST_F(LineQuantity, WhatIsTypedOrPastedIsTheQuantityAndNoneIsRefused)
{
    Global->s_kc = QStringLiteral("否");
    enum How { Typed, Pasted };
    const struct {
        const char* what;
        How how;
        const char* text;
        const char* shown;  // in 数量 before 输入完一行确定
        double stored;      // the line's quantity; NAN: no line, and
        const char* refusal = "数量不能为空！";
    } cases[] = {
        {"full-width digits and point", Typed, "２．５", "2.5", 2.5},
        {"the ideographic full stop for a point", Typed, "３。５", "3.5", 3.5},
        {"a typed 0", Typed, "0", "0", 0},
        {"nothing typed", Typed, "", "", NAN},
        {"pasted full-width digits", Pasted, "１２", "12", 12},
        {"a pasted exponent", Pasted, "1e1", "10", 10},
        {"a typed exponent", Typed, "１ｅ３", "1e3", 1000},
        {"a pasted text that is no number", Pasted, "7x5", "", NAN},
        {"the least quantity the stock keeps", Typed, "0.000001", "0.000001", 0.000001},
        {"a quantity too small for the stock", Typed, "0.0000001", "0.0000001", NAN,
         "数量“0.0000001”太小：库存只记到小数点后六位，数量最小是0.000001！"},
        // Said in plain decimals, as the stock windows say it.
        {"a typed exponent too small", Typed, "1e-7", "1e-7", NAN, "数量“0.0000001”太小：库存只记到小数点后六位，数量最小是0.000001！"},
        {"a pasted exponent too small", Pasted, "-1E-7", "-0.0000001", NAN,
         "数量“-0.0000001”太小：库存只记到小数点后六位，数量最小是0.000001！"},
    };
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        std::vector<double> stored;
        for (const auto& k : cases) {
            SCOPED_TRACE(k.what);
            typeText(w->Edit6, QStringLiteral("SP001"));
            typeText(w->Edit7, QStringLiteral("可口可乐"));
            typeText(w->Edit12, QString());
            const QString text = QString::fromUtf8(k.text);
            if (k.how == Typed) {
                typeKeys(w->Edit12, text);
            } else {
                QGuiApplication::clipboard()->setText(text);
                QTest::keyClick(w->Edit12, Qt::Key_V, Qt::ControlModifier);
            }
            EXPECT_EQ(w->Edit12->text(), QString::fromUtf8(k.shown));
            msgs.clear();
            clickButton(w.get(), QStringLiteral("BitBtn1"));
            if (std::isnan(k.stored)) {
                EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(k.refusal)});
                EXPECT_EQ(w->Edit6->text(), QStringLiteral("SP001"));  // nothing lost
                EXPECT_EQ(QApplication::focusWidget(), w->Edit12);
            } else {
                EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
                stored.push_back(k.stored);
            }
            EXPECT_EQ(quantities(c), stored);
        }
        w.reset();
    }
}

// A workbook row whose quantity, price or amount is no number refuses the
// whole sheet in every window that imports lines, naming the row and the
// column: text, and a formula whose result is an error (=1/0, =NA(),
// =SQRT(-1)) or an error typed in, which no reading turns into 0 (the
// error named by the column's letter); so does a quantity too small for
// the stock. An empty cell counts 0 and thousands
// separators are read.
TEST_F(LineQuantity, AnImportedFigureThatIsNoNumberRefusesTheSheet)
{
    Global->s_kc = QStringLiteral("否");
    const struct {
        int column;
        const char* cell;
        const char* refusal;  // empty: imported
        int error = -1;       // a formula's error result of this code; or with
        bool typed = false;   // typed, an error cell without a formula
        double number = NAN;  // a number cell
    } cases[] = {
        {4, "abc", "数量“abc”不是有效的数字"},
        {5, "7x5", "单价“7x5”不是有效的数字"},
        {6, "12元", "金额“12元”不是有效的数字"},
        {4, "=1/0", "E列是错误值“#DIV/0!”（公式出错或输入了错误值），请在表格中改正后再导入。", 0x07},
        {4, "=NA()", "E列是错误值“#N/A”（公式出错或输入了错误值），请在表格中改正后再导入。", 0x2A},
        {4, "=SQRT(-1)", "E列是错误值“#NUM!”（公式出错或输入了错误值），请在表格中改正后再导入。", 0x24},
        {5, "=1/0", "F列是错误值“#DIV/0!”（公式出错或输入了错误值），请在表格中改正后再导入。", 0x07},
        {5, "=NA()", "F列是错误值“#N/A”（公式出错或输入了错误值），请在表格中改正后再导入。", 0x2A},
        {5, "=SQRT(-1)", "F列是错误值“#NUM!”（公式出错或输入了错误值），请在表格中改正后再导入。", 0x24},
        {5, "#VALUE!", "F列是错误值“#VALUE!”（公式出错或输入了错误值），请在表格中改正后再导入。", 0x0F, true},
        {4, "1e-7", "数量“0.0000001”太小：库存只记到小数点后六位，数量最小是0.000001！", -1, false, 1e-7},
        {4, "1,000", ""},
        {5, "", ""},
    };
    for (const EntryCase& c : entryCases()) {
        if (!c.imports)
            continue;
        SCOPED_TRACE(c.name);
        open(c);
        int n = 0;
        for (const auto& k : cases) {
            SCOPED_TRACE(testing::Message() << k.column << " " << k.cell);
            BiffBook book;
            book.sheet(QStringLiteral("明细")).text(0, 0, QStringLiteral("商品编号"));
            for (int r : {1, 2})
                book.text(r, 0, QStringLiteral("SP001")).text(r, 3, QStringLiteral("瓶"));
            book.number(1, 4, 2).number(1, 5, 3).number(1, 6, 6);
            // The second row: 1 × 4 = 4, the case's cell in its column.
            const double figures[] = {1, 4, 4};
            for (int col = 4; col <= 6; ++col) {
                if (col != k.column)
                    book.number(2, col, figures[col - 4]);
                else if (k.error >= 0 && k.typed)
                    book.boolean(2, col, false, true, quint8(k.error));
                else if (k.error >= 0)
                    book.formulaOf(2, col, 2, quint8(k.error));
                else if (!std::isnan(k.number))
                    book.number(2, col, k.number);
                else if (*k.cell)
                    book.text(2, col, QString::fromUtf8(k.cell));
            }
            const QString file = programDir() + QStringLiteral("figures%1.xls").arg(++n);
            ASSERT_TRUE(book.save(file));
            sqlExec(QStringLiteral("delete from %1").arg(w->shape().kind->scratch));
            msgs.clear();
            msgs.answerText(file);
            w->N1->trigger();
            if (*k.refusal) {
                EXPECT_EQ(msgs.last(), QStringLiteral("第3行导入失败：%1\n没有导入任何数据。").arg(QString::fromUtf8(k.refusal)));
                EXPECT_EQ(scratchLines(), 0);
            } else {
                EXPECT_EQ(msgs.shown.size(), 1u) << msgs.texts().join(' ').toStdString();  // the file dialog only
                EXPECT_EQ(quantities(c), (std::vector<double>{2, k.column == 4 ? 1000.0 : 1.0}));
            }
        }
        w.reset();
    }
}

// A quantity the stock cannot keep (below 0.000001) is refused wherever it
// comes in: typed over in a grid cell, and by the save itself when a line
// came in another way; the books stay as they were and the line stays to be
// corrected.
TEST_F(LineQuantity, AQuantityTooSmallForTheStockIsRefusedInTheGridAndByTheSave)
{
    Global->s_kc = QStringLiteral("否");
    const QString refusal = QStringLiteral("数量“%1”太小：库存只记到小数点后六位，数量最小是0.000001！");
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        typeGoodsLine(QStringLiteral("2"));
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        ASSERT_EQ(quantities(c), std::vector<double>{2});
        const QStringList before = books();
        if (c.editsGrid) {
            msgs.clear();
            editGridCell(w->DBGrid1, 0, c.quantityColumn.toLatin1().constData(), QStringLiteral("0.0000001"));
            EXPECT_EQ(msgs.texts(), QStringList{refusal.arg(QStringLiteral("0.0000001"))});
            EXPECT_EQ(quantities(c), std::vector<double>{2});
        }
        sqlExec(QStringLiteral("update %1 set %2=0.0000001").arg(w->shape().kind->scratch, c.quantityColumn));
        w->refreshLines();
        msgs.clear();
        clickButton(w.get(), QStringLiteral("BitBtn6"));
        EXPECT_TRUE(msgs.last().startsWith(refusal.arg(QStringLiteral("0.0000001")))) << msgs.texts().join(' ').toStdString();
        EXPECT_EQ(books(), before);
        EXPECT_EQ(quantities(c), std::vector<double>{1e-7});
        w.reset();
    }
}
