// Every document line names goods of the goods master: whatever way a line
// comes into an entry window, a goods code that no goods item has is
// refused with the one message, and nothing of it is stored.
#include "core/global.h"
#include "core/sharedglobals.h"
#include "purchase/xzcg.h"
#include "stockcontrol/xzbs.h"
#include "stockcontrol/xzdb.h"
#include "stockin/xzrk.h"
#include "stockin/xzrkth.h"
#include "stockout/xzck.h"
#include "stockout/xzckth.h"
#include "support/apptest.h"
#include "support/data/heardchanges.h"
#include "support/biffbook.h"
#include "support/dbreads.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// One entry window as its list opens it, with what its save needs in the
// header besides its lines.
struct EntryCase {
    const char* name;
    std::function<std::unique_ptr<TEntryWindow>()> open;
    bool counterparty;  // its lines need a supplier or customer first
    bool imports;       // its grid menu imports lines from a workbook
    QString quantityColumn = QStringLiteral("sl");
    std::function<void(TEntryWindow&)> header = {};  // beyond date, party and warehouse
};

template <class W>
std::function<std::unique_ptr<TEntryWindow>()> opener(W*& global)
{
    return [&global] {
        auto w = std::make_unique<W>();
        global = w.get();
        w->ini->click();
        return std::unique_ptr<TEntryWindow>(std::move(w));
    };
}

const std::vector<EntryCase>& entryCases()
{
    static const std::vector<EntryCase> cases = {
        {"stock-in", opener(Formxzrk), true, true},
        {"stock-in return", opener(Formxzrkth), true, false},
        {"stock-out", opener(Formxzck), true, true},
        {"stock-out return", opener(Formxzckth), true, true},
        {"purchase", opener(Formxzcg), true, true},
        {"transfer", opener(Formxzdb), false, false, QStringLiteral("dbsl"),
         [](TEntryWindow& w) {
             auto* in = static_cast<TFormxzdb&>(w).ComboBox2;
             in->setCurrentIndex(in->findText(QStringLiteral("东店")));
         }},
        {"write-off", opener(Formxzbs), false, false},
    };
    return cases;
}

// Codes a clerk may type that no goods item has.
const QStringList& unknownCodes()
{
    static const QStringList codes = {QStringLiteral("abc"), QStringLiteral("x'; drop table dd_kcb; --"),
                                      QStringLiteral("\U0001F600"), QString(300, QLatin1Char('A'))};
    return codes;
}

QString refusal(const QString& spbh) { return QStringLiteral("商品编号“%1”在商品资料中不存在，请选择商品资料！").arg(spbh); }

class UnknownGoods : public AppTest, public DbReads {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        OperatorName = QStringLiteral("张三");
        CurrentUserName = QStringLiteral("张三");
        CurrentUserId = QStringLiteral("001");
        MainWarehouse = QStringLiteral("总仓");
        PurchaseDocKind = QStringLiteral("采购单");
        Global->str_savedy = QStringLiteral("否");
        Global->str_ckmc = QStringLiteral("总仓");
        sqlExec("insert into dd_ckmcb(ckbh,ckmc,sfzck) values('1','总仓','是'),('2','东店','否')");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,zxs) values('SP001','可口可乐','500ml','瓶',2.1,24)");
        sqlExec("insert into dd_kcb(spbh,spmc,ckmc,kcsl) values('SP001','可口可乐','总仓',50),('SP001','可口可乐','东店',5)");
    }
    void TearDown() override
    {
        w.reset();
        AppTest::TearDown();
    }

    void open(const EntryCase& c)
    {
        w = c.open();
        w->show();
        if (c.counterparty) {
            typeText(w->Edit21, QStringLiteral("K001"));
            typeText(w->Edit3, QStringLiteral("城东便利店"));
        }
        if (c.header)
            c.header(*w);
    }
    int scratchLines() { return sqlCount(w->spec().kind->scratch); }
    // What the stock table and the documents hold, to see that a refusal changed nothing.
    QStringList books()
    {
        return column("select spbh||'/'||ckmc||'/'||kcsl from dd_kcb order by iid")
               << QString::number(sqlCount(w->spec().kind->header)) << QString::number(sqlCount(w->spec().kind->lines));
    }

    std::unique_ptr<TEntryWindow> w;
};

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
                                   .arg(w->spec().kind->scratch, w->spec().kind->key, c.quantityColumn);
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
        sqlExec(QStringLiteral("delete from %1 where spbh<>'SP001'").arg(w->spec().kind->scratch));
        w->refreshLines();
        const QString no = w->Edit2->text();
        clickButton(w.get(), QStringLiteral("BitBtn6"));
        EXPECT_EQ(heard.said, QStringList{w->spec().kind->header + QLatin1Char(' ') + no}) << msgs.texts().join(' ').toStdString();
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
