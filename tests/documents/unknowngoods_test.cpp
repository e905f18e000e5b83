// Every document line names goods of the goods master: whatever way a line
// comes into an entry window, a goods code that no goods item has is
// refused with the one message, and nothing of it is stored.
#include "entrycases.h"
#include "support/data/documentannounced.h"
#include "support/biffbook.h"
#include "support/data/heardchanges.h"

#include <QTest>

namespace {

// Codes a clerk may type that no goods item has.
const QStringList& unknownCodes()
{
    static const QStringList codes = {QStringLiteral("abc"), QStringLiteral("x'; drop table dd_kcb; --"),
                                      QStringLiteral("\U0001F600"), QString(300, QLatin1Char('A'))};
    return codes;
}

QString refusal(const QString& spbh) { return QStringLiteral("商品编号“%1”在商品资料中不存在，请选择商品资料！").arg(spbh); }

class UnknownGoods : public EntryWindowsTest {};

} // namespace

// 输入完一行确定 with a code typed by hand: refused, nothing added, every
// field as the clerk typed it.
TEST_F(UnknownGoods, ATypedLineOfGoodsNotOnFileIsRefusedAndKeepsWhatWasTyped)
{
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        for (const QString& code : unknownCodes()) {
            SCOPED_TRACE(code.left(30).toStdString());
            msgs.clear();
            typeText(w->Edit6, code);
            typeText(w->Edit7, QStringLiteral("随便什么"));
            typeText(w->Edit12, QStringLiteral("3"));
            clickButton(w.get(), QStringLiteral("BitBtn1"));
            EXPECT_EQ(msgs.texts(), QStringList{refusal(code)});
            EXPECT_EQ(scratchLines(), 0);
            EXPECT_EQ(w->Edit6->text(), code);
            EXPECT_EQ(w->Edit7->text(), QStringLiteral("随便什么"));
            EXPECT_EQ(w->Edit12->text(), QStringLiteral("3"));
        }
        // Goods on file, in any letter case, still make a line.
        msgs.clear();
        typeText(w->Edit6, QStringLiteral("sp001"));
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        EXPECT_EQ(scratchLines(), 1) << msgs.texts().join(' ').toStdString();
        w.reset();
    }
}

// Lines that came in another way (a request, a source document, an order
// stored before the goods item was deleted) meet the save: it refuses the
// whole document, the books stay as they were and no change is announced.
TEST_F(UnknownGoods, TheSaveRefusesADocumentWithALineOfGoodsNotOnFile)
{
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        const QStringList before = books();
        const QString insert = QStringLiteral("insert into %1(%2,spbh,spmc,%3) values(:no,:spbh,'某商品',3)")
                                   .arg(w->shape().kind->scratch, w->shape().kind->key, c.quantityColumn);
        for (const QString& spbh : {QStringLiteral("SP001"), QStringLiteral("x'; drop table dd_kcb; --")})
            sqlExec(insert, {{"no", w->Edit2->text()}, {"spbh", spbh}});
        w->refreshLines();
        msgs.clear();
        HeardChanges heard;
        clickButton(w.get(), QStringLiteral("BitBtn6"));
        EXPECT_TRUE(msgs.last().startsWith(refusal(QStringLiteral("x'; drop table dd_kcb; --")))) << msgs.last().toStdString();
        EXPECT_EQ(books(), before);
        EXPECT_EQ(scratchLines(), 2);  // the lines stay to be corrected
        EXPECT_EQ(heard.said, QStringList());
        // Corrected, the document is stored and announced once it is.
        sqlExec(QStringLiteral("delete from %1 where spbh<>'SP001'").arg(w->shape().kind->scratch));
        w->refreshLines();
        const QString no = w->Edit2->text();
        clickButton(w.get(), QStringLiteral("BitBtn6"));
        EXPECT_EQ(heard.said, DocumentAnnounced(*w->shape().kind, no)) << msgs.texts().join(' ').toStdString();
        w.reset();
    }
}

// A workbook with a row of goods not on file imports nothing and names the row.
TEST_F(UnknownGoods, AnImportWithARowOfGoodsNotOnFileImportsNothing)
{
    BiffBook book;
    book.sheet(QStringLiteral("明细")).text(0, 0, QStringLiteral("商品编号"));
    book.text(1, 0, QStringLiteral("SP001")).text(1, 1, QStringLiteral("可口可乐")).number(1, 4, 2).number(1, 5, 3);
    book.text(2, 0, QStringLiteral("abc")).text(2, 1, QStringLiteral("随便什么")).number(2, 4, 1).number(2, 5, 4);
    const QString file = programDir() + QStringLiteral("lines.xls");
    ASSERT_TRUE(book.save(file));
    for (const EntryCase& c : entryCases()) {
        if (!c.imports)
            continue;
        SCOPED_TRACE(c.name);
        open(c);
        msgs.clear();
        msgs.answerText(file);
        w->N1->trigger();
        EXPECT_EQ(msgs.last(), QStringLiteral("第3行导入失败：%1\n没有导入任何数据。").arg(refusal(QStringLiteral("abc"))));
        EXPECT_EQ(scratchLines(), 0);
        w.reset();
    }
}
