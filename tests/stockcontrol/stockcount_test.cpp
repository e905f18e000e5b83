#include "stocklisttest.h"
#include "core/docnumbers.h"
#include "core/sharedglobals.h"
#include "documentcore/stockinsave.h"
#include "masterdata/dcsp.h"
#include "masterdata/dcspmlq.h"
#include "stockcontrol/ckpdgl.h"
#include "stockcontrol/xzpd.h"
#include "platform/apppaths.h"
#include "support/busysteps.h"
#include "support/databaseholder.h"

#include <QApplication>
#include <QFile>

namespace {

class StockCount : public StockListTest {
protected:
    void SetUp() override
    {
        StockListTest::SetUp();
        Global->str_ckmc = QStringLiteral("总仓");
    }
    void TearDown() override
    {
        counts.reset();
        StockListTest::TearDown();
    }

    // The count list as the stock list shows it, on today's counts.
    TFormckpdgl& open()
    {
        counts = std::make_unique<TFormckpdgl>();
        counts->show();
        return *counts;
    }
    // Runs `entries` in the count entry opened from the list.
    void inEntry(const std::function<void(TFormxzpd&)>& entries)
    {
        onDialog([&](QDialog* d) {
            auto* w = qobject_cast<TFormxzpd*>(d);
            ASSERT_NE(w, nullptr);
            entries(*w);
            press(w, "BitBtn2");
        });
        press(counts.get(), "BitBtn2");
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(",").toStdString();
    }
    // Picks the stock row of the goods in the warehouse (选择(库存里选择 )).
    void pickStockRow(TFormxzpd& w, const char* text, const char* spbh, const char* ckmc)
    {
        onDialog([=](QDialog* d) {
            auto* picker = qobject_cast<TFormdcsp*>(d);
            ASSERT_NE(picker, nullptr);
            Query* q = picker->dbgrid3->query();
            for (q->first(); !q->eof(); q->next())
                if (q->field("spbh").asString() == QString::fromUtf8(spbh)
                    && q->field("ckmc").asString() == QString::fromUtf8(ckmc))
                    break;
            ASSERT_FALSE(q->eof());
            press(picker, "BitBtn1");
        });
        typeText(w.Edit1, QString::fromUtf8(text));
        press(&w, "BitBtn3");
    }
    // Picks goods from the goods master (选择(商品资料里选择 )).
    void pickGoods(TFormxzpd& w, const char* text, const char* spbh)
    {
        onDialog([=](QDialog* d) {
            auto* picker = qobject_cast<TFormdcspmlq*>(d);
            ASSERT_NE(picker, nullptr);
            EXPECT_FALSE(picker->dbgrid3->column(7).visible);  // 单个销售价
            clickGridRow(picker->dbgrid3, "spbh", QString::fromUtf8(spbh), 2);
            press(picker, "BitBtn5");
        });
        typeText(w.Edit1, QString::fromUtf8(text));
        press(&w, "BitBtn4");
    }
    static void save(TFormxzpd& w, const char* found, const char* note = "")
    {
        typeText(w.Edit10, QString::fromUtf8(found));
        typeText(w.Edit11, QString::fromUtf8(note));
        press(&w, "BitBtn1");
    }
    // The count list's rows as "code/warehouse/book/found/difference".
    static QStringList listedCounts()
    {
        QStringList out;
        Query& q = dbhouse->qpdcx;
        for (int r = 0; q.active() && r < q.recordCount(); ++r)
            out << QStringList({q.text(r, q.fieldIndex("spbh")), q.text(r, q.fieldIndex("ckmc")),
                                q.text(r, q.fieldIndex("kcsl")), q.text(r, q.fieldIndex("pdsl")),
                                q.text(r, q.fieldIndex("yksl"))})
                       .join("/");
        return out;
    }
    // Deletes the count the list shows in row r, answering the question.
    void deleteCount(int r, int answer = Msg::Yes)
    {
        dbhouse->qpdcx.setRow(r);
        msgs.answer(answer);
        press(counts.get(), "BitBtn3");
    }

    std::unique_ptr<TFormckpdgl> counts;
};

} // namespace

// A count of a stocked item records the book quantity, the quantity found
// and the difference, sets the stock to what was found and shows in the
// list; deleting it gives the difference back.
TEST_F(StockCount, ACountSetsTheStockAndItsDeleteGivesTheDifferenceBack)
{
    stockRow("A01", "总仓", 50);
    stockRow("A01", "东店", 10);
    OperatorName = QStringLiteral("王会计");
    open();
    inEntry([&](TFormxzpd& w) {
        pickStockRow(w, "A0", "A01", "总仓");
        EXPECT_EQ(QStringList({w.Edit1->text(), w.Edit2->text(), w.Edit3->text(), w.Edit4->text(), w.Edit9->text(),
                               w.cbck->currentText()}),
                  QStringList({"A01", "圆珠笔", "0.5mm", "支", "50", "总仓"}));
        save(w, "45", "两支坏了");
        EXPECT_EQ(msgs.last(), "新增成功！");
        EXPECT_EQ(listedCounts(), QStringList({"A01/总仓/50/45/-5"}));
        for (QLineEdit* e : {w.Edit1, w.Edit2, w.Edit3, w.Edit4, w.Edit9, w.Edit10, w.Edit11})
            EXPECT_TRUE(e->text().isEmpty());
        EXPECT_EQ(w.cbck->currentIndex(), -1);
    });
    EXPECT_EQ(kcsl("A01"), 45);
    EXPECT_EQ(kcsl("A01", "东店"), 10);
    EXPECT_EQ(rowText("select spbh,spmc,xhgg,dw,kcsl,pdsl,yksl,drq,czy,bzsm,ckmc from dd_ckpdb"),
              QVariantMap({{"spbh", "A01"}, {"spmc", "圆珠笔"}, {"xhgg", "0.5mm"}, {"dw", "支"}, {"kcsl", "50"},
                           {"pdsl", "45"}, {"yksl", "-5"}, {"drq", DateText::today()}, {"czy", "王会计"},
                           {"bzsm", "两支坏了"}, {"ckmc", "总仓"}}));

    deleteCount(0, Msg::No);
    EXPECT_EQ(msgs.last(), "您确定删除此条盘点记录吗？");
    EXPECT_EQ(sqlCount("dd_ckpdb"), 1);
    EXPECT_EQ(enterOnEveryBox([&] { deleteCount(0); }), QStringList{"您确定删除此条盘点记录吗？"});
    msgs.answers.clear();  // the box, not the log, was answered
    EXPECT_EQ(sqlCount("dd_ckpdb"), 1);
    deleteCount(0);
    EXPECT_EQ(sqlCount("dd_ckpdb"), 0);
    EXPECT_EQ(kcsl("A01"), 50);
    EXPECT_TRUE(listedCounts().isEmpty());
}

// A count typed with the keys alone: the code, Tab to 选择(库存里选择 ) and
// Enter, Enter on the picked row; the keys go on in the quantity found,
// Tab to 保存 and Enter. Picked from the goods master instead, they go on
// in the warehouse, which is still to be chosen.
TEST_F(StockCount, ACountIsTypedWithTheKeys)
{
    stockRow("A02", "总仓", 4.5);
    open();
    auto takeWithEnter = [&](const char* picker) {
        onDialog([=](QDialog* p) {
            DialogCloser closer{p};
            EXPECT_EQ(p->objectName(), QLatin1String(picker));
            ASSERT_TRUE(activated(p));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(p->isVisible());
        });
    };
    inEntry([&](TFormxzpd& w) {
        ASSERT_TRUE(activated(&w));
        QTest::keyClicks(w.Edit1, "A02");
        QTest::keyClick(w.Edit1, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w.BitBtn3);
        takeWithEnter("Formdcsp");
        QTest::keyClick(w.BitBtn3, Qt::Key_Return);
        ASSERT_TRUE(activated(&w));
        ASSERT_EQ(QApplication::focusWidget(), w.Edit10);
        EXPECT_EQ(w.cbck->currentText(), "总仓");
        EXPECT_EQ(w.Edit9->text(), "4.5");
        QTest::keyClicks(w.Edit10, "7");
        for (QWidget* next : {static_cast<QWidget*>(w.cbck), static_cast<QWidget*>(w.Edit11),
                              static_cast<QWidget*>(w.BitBtn1)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next);
        }
        QTest::keyClick(w.BitBtn1, Qt::Key_Return);
        EXPECT_EQ(msgs.last(), "新增成功！");

        // A retyped code shows its own goods' names, not the picked ones.
        QTest::keyClicks(w.Edit1, "A02");
        takeWithEnter("Formdcsp");
        press(&w, "BitBtn3");
        ASSERT_TRUE(activated(&w));
        EXPECT_EQ(w.Edit2->text(), "铅笔");
        w.Edit1->selectAll();
        QTest::keyClicks(w.Edit1, "B01");
        EXPECT_EQ(QStringList({w.Edit2->text(), w.Edit3->text(), w.Edit4->text()}), QStringList({"笔记本", "A5", "本"}));
        QTest::keyClicks(w.Edit1, "9");
        EXPECT_EQ(QStringList({w.Edit2->text(), w.Edit3->text(), w.Edit4->text()}), QStringList({"", "", ""}));

        typeText(w.Edit1, "C01");
        takeWithEnter("Formdcspmlq");
        press(&w, "BitBtn4");
        ASSERT_TRUE(activated(&w));
        EXPECT_EQ(w.Edit2->text(), "橡皮");
        EXPECT_EQ(QApplication::focusWidget(), w.cbck);
    });
    EXPECT_EQ(listedCounts(), QStringList({"A02/总仓/4.5/7/2.5"}));
    EXPECT_EQ(kcsl("A02"), 7);
}

// Goods the warehouse does not stock, picked from the goods master: the
// count records a book quantity of 0 and creates the row with what was
// found, the goods' names and no batch data.
TEST_F(StockCount, ACountCreatesTheRowOfGoodsTheWarehouseDoesNotStock)
{
    stockRow("B01", "总仓", 3);
    open();
    inEntry([&](TFormxzpd& w) {
        w.cbck->setCurrentText("总仓");
        pickGoods(w, "笔记", "B01");
        EXPECT_EQ(w.cbck->currentIndex(), -1);  // the warehouse is chosen after the goods
        w.cbck->setCurrentText("东店");
        EXPECT_EQ(w.Edit9->text(), "0");
        save(w, "8");
    });
    EXPECT_EQ(rowText("select spmc,xhgg,dw,kcsl,qcsl,scrq,ph,cd from dd_kcb where spbh='B01' and ckmc='东店'"),
              QVariantMap({{"spmc", "笔记本"}, {"xhgg", "A5"}, {"dw", "本"}, {"kcsl", "8"}, {"qcsl", "0"},
                           {"scrq", ""}, {"ph", ""}, {"cd", ""}}));
    EXPECT_EQ(kcsl("B01"), 3);
    counts->ComboBox2->setCurrentText("所有");
    press(counts.get(), "BitBtn1");
    EXPECT_EQ(listedCounts(), QStringList({"B01/东店/0/8/8"}));
    deleteCount(0);
    EXPECT_EQ(kcsl("B01", "东店"), 0);
    EXPECT_EQ(sqlCount("dd_kcb", "spbh='B01'"), 2);  // the row stays
}

// A row that whole boxes made (10 boxes of 12 into 东店, which had none)
// holds pieces, and the count's picker and the count show them in the
// goods' own unit.
TEST_F(StockCount, ARowMadeByWholeBoxesIsPickedInTheGoodsUnit)
{
    sqlExec("update dd_spmcb set zxs=12 where spbh='A01'");
    sqlExec("insert into dd_gysmcb(gysbh,gysmc) values('G01','华联批发')");
    sqlExec("insert into dd_rkmxbls(spbh,spmc,xhgg,dw,sl,dj,je,sfzx) values('A01','圆珠笔','0.5mm','箱',10,24,240,1)");
    DocumentHeader h;
    h.number = NextDocumentNo(DocNumbers::StockIn, QDate::currentDate(), CurrentUserId);
    h.khbh = QStringLiteral("G01");
    h.khmc = QStringLiteral("华联批发");
    h.ckmc = QStringLiteral("东店");
    h.drq = QDate::currentDate();
    SaveStockIn(h, QString());
    open();
    inEntry([&](TFormxzpd& w) {
        onDialog([](QDialog* d) {
            auto* picker = qobject_cast<TFormdcsp*>(d);
            ASSERT_NE(picker, nullptr);
            Query* q = picker->dbgrid3->query();
            QStringList offered;
            for (q->first(); !q->eof(); q->next())
                offered << q->field("spbh").asString() + "/" + q->field("ckmc").asString() + "/" + q->field("dw").asString()
                               + "/" + q->field("kcsl").asString();
            EXPECT_EQ(offered, QStringList({"A01/东店/支/120"}));
            q->first();
            press(picker, "BitBtn1");
        });
        typeText(w.Edit1, "A01");
        press(&w, "BitBtn3");
        EXPECT_EQ(QStringList({w.Edit2->text(), w.Edit4->text(), w.Edit9->text()}), QStringList({"圆珠笔", "支", "120"}));
    });
}

// The book quantity recorded is the stock of the goods in the warehouse at
// the moment of saving, whatever was picked before or changed since.
TEST_F(StockCount, TheBookQuantityIsTheStockWhenTheCountIsSaved)
{
    stockRow("A01", "总仓", 50);
    stockRow("A01", "东店", 10);
    open();
    inEntry([&](TFormxzpd& w) {
        pickStockRow(w, "A01", "A01", "总仓");
        pickGoods(w, "A01", "A01");
        w.cbck->setCurrentText("东店");
        EXPECT_EQ(w.Edit9->text(), "10");
        save(w, "12");

        pickStockRow(w, "A01", "A01", "总仓");
        sqlExec("update dd_kcb set kcsl=60 where spbh='A01' and ckmc='总仓'");  // a sale meanwhile
        save(w, "58");
    });
    EXPECT_EQ(rows("select kcsl,pdsl,yksl from dd_ckpdb order by iid"), QStringList({"10/12/2", "60/58/-2"}));
    EXPECT_EQ(kcsl("A01", "东店"), 12);
    EXPECT_EQ(kcsl("A01"), 58);
}

// The book quantity, the quantity found and their difference are stored
// as stock quantities, free of binary noise, and a delete gives back
// exactly what the count took.
TEST_F(StockCount, DifferencesAreStockQuantities)
{
    stockRow("A01", "总仓", 0.3);
    open();
    inEntry([&](TFormxzpd& w) {
        typeText(w.Edit1, "A01");
        w.cbck->setCurrentText("总仓");
        save(w, "0.1");
    });
    EXPECT_EQ(sqlCount("dd_ckpdb", "kcsl=0.3 and pdsl=0.1 and yksl=-0.2"), 1);
    deleteCount(0);
    EXPECT_EQ(sqlCount("dd_kcb", "kcsl=0.3"), 1);
}

// What the count entry refuses; nothing is written and the fields stay. A
// count whose difference from a stock below 0 reaches the bound of the
// books is refused as that stock would be.
TEST_F(StockCount, RefusalsWriteNothing)
{
    stockRow("A01", "总仓", 50);
    stockRow("A02", "总仓", -38);
    struct Case {
        const char* code;
        const char* warehouse;
        const char* found;
        const char* message;
        bool pasted = false;  // letters no key types into the quantity
    };
    const Case cases[] = {
        {"", "总仓", "5", "编号名称不能为空！"},
        {"A01", "总仓", "", "盘点库存数量不能为空！"},
        {"A01", "", "5", "仓库名称不能为空！"},
        {"Z9", "总仓", "5", "商品编号“Z9”在商品资料中不存在，请选择商品资料！"},
        {"A01", "总仓", "四十", "盘点数量“四十”不是有效的数字", true},
        {"A01", "总仓", "inf", "盘点数量“inf”不是有效的数字", true},
        {"A01", "总仓", "1..5", "盘点数量“1..5”不是有效的数字"},
        {"A01", "总仓", "-5", "盘点数量不能为负数！"},
        // Too small for the stock, which keeps six decimals: not a count of 0.
        {"A01", "总仓", "１ｅ－７", "数量“0.0000001”太小：库存只记到小数点后六位，数量最小是0.000001！"},
        {"A02", "总仓", "999999999999.995", "盘点数量“999999999999.995”超出了账上能记的最大数量（须小于10亿）"},
        {"A02", "总仓", "999999999.99", "盈亏数量“1000000037.99”超出了账上能记的最大数量（须小于10亿）"},
    };
    open();
    inEntry([&](TFormxzpd& w) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message);
            typeText(w.Edit1, QString::fromUtf8(c.code));
            w.cbck->setCurrentIndex(w.cbck->findText(QString::fromUtf8(c.warehouse)));
            if (c.pasted) {
                pasteText(w.Edit10, QString::fromUtf8(c.found));
                press(&w, "BitBtn1");
            } else {
                save(w, c.found);
            }
            EXPECT_EQ(msgs.last(), QString::fromUtf8(c.message));
            EXPECT_EQ(w.Edit1->text(), QString::fromUtf8(c.code));
        }
    });
    EXPECT_EQ(sqlCount("dd_ckpdb"), 0);
    EXPECT_EQ(kcsl("A01"), 50);
    EXPECT_EQ(kcsl("A02"), -38);
    EXPECT_EQ(sqlCount("dd_kcb"), 2);
}

// Each delete gives back its own difference, whatever moved since; a count
// that found the book quantity changes nothing when deleted.
TEST_F(StockCount, DeletesGiveBackTheirOwnDifference)
{
    stockRow("A01", "总仓", 50);
    open();
    inEntry([&](TFormxzpd& w) {
        for (const char* found : {"45", "40", "40"}) {
            typeText(w.Edit1, "A01");
            w.cbck->setCurrentText("总仓");
            save(w, found);
        }
    });
    EXPECT_EQ(listedCounts(), QStringList({"A01/总仓/50/45/-5", "A01/总仓/45/40/-5", "A01/总仓/40/40/0"}));
    deleteCount(2);
    EXPECT_EQ(kcsl("A01"), 40);
    deleteCount(1);
    EXPECT_EQ(kcsl("A01"), 45);
    sqlExec("update dd_kcb set kcsl=30");  // sold meanwhile
    deleteCount(0);
    EXPECT_EQ(kcsl("A01"), 35);
    EXPECT_EQ(sqlCount("dd_ckpdb"), 0);
}

// A count and its stock change are one: when the stock cannot be set, no
// count is recorded; when a delete cannot give the stock back, the count
// stays.
TEST_F(StockCount, ACountIsRecordedWithItsStockOrNotAtAll)
{
    stockRow("A01", "总仓", 50);
    stockRow("A02", "总仓", 5);
    sqlExec("insert into dd_ckpdb(spbh,spmc,kcsl,pdsl,yksl,drq,ckmc) values('A02','铅笔',6,5,-1,date('now','localtime'),'总仓')");
    sqlExec("create trigger locked before update of kcsl on dd_kcb begin select raise(abort, 'stock is locked'); end");
    open();
    inEntry([&](TFormxzpd& w) {
        typeText(w.Edit1, "A01");
        w.cbck->setCurrentText("总仓");
        save(w, "45");
        EXPECT_TRUE(msgs.last().contains("stock is locked")) << msgs.last().toStdString();
    });
    EXPECT_EQ(sqlCount("dd_ckpdb", "spbh='A01'"), 0);
    EXPECT_EQ(kcsl("A01"), 50);
    deleteCount(0);
    EXPECT_TRUE(msgs.last().contains("stock is locked")) << msgs.last().toStdString();
    EXPECT_EQ(sqlCount("dd_ckpdb", "spbh='A02'"), 1);
}

// The list opens on today's counts in the operator's branch; the goods
// text matches code, name or model from the start, the dates bound the
// day, "所有" shows every warehouse; it exports what it shows.
TEST_F(StockCount, TheCountList)
{
    const QString today = DateText::today(), earlier = daysAgo(3);
    sqlExec("insert into dd_ckpdb(spbh,spmc,xhgg,kcsl,pdsl,yksl,drq,ckmc) values"
            "('A01','圆珠笔','0.5mm',1,2,1,:t,'总仓'),('A02','铅笔','HB',1,1,0,:t,'东店'),"
            "('B01','笔记本','A5',4,3,-1,:e,'总仓')",
            {{"t", today}, {"e", earlier}});
    open();
    EXPECT_EQ(counts->Edit2->text(), today);
    EXPECT_EQ(counts->Edit3->text(), today);
    EXPECT_EQ(counts->ComboBox2->currentText(), "总仓");
    EXPECT_EQ(listedCounts(), QStringList({"A01/总仓/1/2/1"}));
    struct Case {
        const char* text;
        const char* from;
        const char* warehouse;
        QStringList rows;  // codes
    };
    const Case cases[] = {
        {"", "", "所有", {"A01", "A02", "B01"}},
        {"", "", "总仓", {"A01", "B01"}},
        {"笔", "", "所有", {"B01"}},  // 圆珠笔 and 铅笔 only contain it
        {"HB", "", "所有", {"A02"}},
        {"", "today", "所有", {"A01", "A02"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + "/" + c.from + "/" + c.warehouse);
        counts->Edit1->setText(QString::fromUtf8(c.text));
        counts->Edit2->setText(QString::fromUtf8(c.from) == "today" ? today : QString());
        counts->ComboBox2->setCurrentText(QString::fromUtf8(c.warehouse));
        press(counts.get(), "BitBtn1");
        QStringList codes;
        for (const QString& r : listedCounts())
            codes << r.section('/', 0, 0);
        EXPECT_EQ(codes, c.rows);
    }
    counts->Edit2->setText("2024-02-30");
    press(counts.get(), "BitBtn1");
    EXPECT_EQ(msgs.last(), "“2024-02-30”不是有效的日期");

    counts->Edit2->clear();
    press(counts.get(), "BitBtn1");
    const QString file = programDir() + "counts.xls";
    msgs.answerText(file);
    press(counts.get(), "BitBtn7");
    EXPECT_TRUE(QFile::exists(file));

    counts->close();
    EXPECT_FALSE(dbhouse->qpdcx.active());
}

// An operator whose branch is no warehouse finds the box empty and the
// counts of every warehouse listed, as with "所有".
TEST_F(StockCount, ABranchThatIsNoWarehouseShowsEveryWarehouse)
{
    Global->str_ckmc = QStringLiteral("分店");
    sqlExec("insert into dd_ckpdb(spbh,kcsl,pdsl,yksl,drq,ckmc) values('A01',1,2,1,date('now','localtime'),'总仓'),"
            "('A02',1,1,0,date('now','localtime'),'东店')");
    open();
    EXPECT_TRUE(counts->ComboBox2->currentText().isEmpty());
    EXPECT_EQ(listedCounts().size(), 2);
    counts->ComboBox2->setCurrentText("所有");
    press(counts.get(), "BitBtn1");
    EXPECT_EQ(listedCounts().size(), 2);
}

// Another program holding the database: each step of a count waits for the
// file once and says so once, what was typed stays, and once the file is
// free the same count saves.
TEST_F(StockCount, ABusyDatabaseIsToldOnceForEachStepAndTheTypedCountStays)
{
    stockRow("A01", "总仓", 5);
    TFormkccxr* list = openList();
    BusySteps busy(msgs);
    busy.hold();
    onDialog([&](QDialog* d) {
        auto* counts = qobject_cast<TFormckpdgl*>(d);
        ASSERT_NE(counts, nullptr);
        busy.toldOnce("仓库盘点");
        EXPECT_EQ(counts->Edit2->text(), daysAgo(0));
        busy.free();
        onDialog([&](QDialog* e) {
            auto* entry = qobject_cast<TFormxzpd*>(e);
            ASSERT_NE(entry, nullptr);
            typeText(entry->Edit1, "A01");
            entry->cbck->setCurrentIndex(entry->cbck->findText("总仓"));
            typeText(entry->Edit10, "3");
            busy.hold();
            busy.start();
            press(entry, "BitBtn1");
            busy.toldOnce("保存");
            EXPECT_EQ((QStringList{entry->Edit1->text(), entry->Edit10->text(), entry->cbck->currentText()}),
                      (QStringList{"A01", "3", "总仓"}));
            busy.free();
            busy.start();
            press(entry, "BitBtn1");
            EXPECT_EQ(msgs.last(), "新增成功！");
            press(entry, "BitBtn2");
        });
        press(counts, "BitBtn2");
        busy.hold();
        busy.start();
        press(counts, "BitBtn4");  // 返回: the stock list reads its rows again
    });
    press(list, "BitBtn2");
    busy.toldOnce("返回");
    busy.free();
    EXPECT_EQ(sqlCount("dd_ckpdb"), 1) << msgs.texts().join('\n').toStdString();
}

// Another program holding the database while a list is read again: the
// count list's 查询, then the stock list read again as the count list
// closes, each keep the rows (and the stock list its totals) they showed,
// and the one box about the busy file says they may not be current. Once
// the file is free, reading again shows what changed meanwhile.
TEST_F(StockCount, AListReadAgainWhileTheFileIsHeldKeepsWhatItShowed)
{
    stockRow("A01", "总仓", 5);
    stockRow("A02", "东店", 3);
    sqlExec("insert into dd_ckpdb(spbh,spmc,kcsl,pdsl,yksl,drq,ckmc) values('A01','圆珠笔',6,5,-1,date('now','localtime'),'总仓')");
    TFormkccxr* list = openList();
    const QStringList stock = listed(), stockTotals = totals();
    ASSERT_EQ(stock, QStringList({"A01/总仓", "A02/东店"}));
    const QString notCurrent = QStringLiteral("列表没有刷新，显示的还是刷新以前的数据，可能不是最新的。");
    BusySteps busy(msgs);
    onDialog([&](QDialog* d) {
        auto* counts = qobject_cast<TFormckpdgl*>(d);
        ASSERT_NE(counts, nullptr);
        counts->ComboBox2->setCurrentText("所有");
        const QStringList shown = listedCounts();
        ASSERT_EQ(shown, QStringList({"A01/总仓/6/5/-1"}));
        sqlExec("insert into dd_ckpdb(spbh,kcsl,pdsl,yksl,drq,ckmc) values('A02',3,3,0,date('now','localtime'),'东店')");
        sqlExec("update dd_kcb set kcsl=9 where spbh='A02'");
        busy.hold();
        busy.start();
        press(counts, "BitBtn1");
        busy.toldOnce("查询");
        EXPECT_TRUE(msgs.last().endsWith(notCurrent)) << msgs.last().toStdString();
        EXPECT_EQ(listedCounts(), shown);
        EXPECT_EQ(counts->DBGrid2->model()->rowCount(), 1);
        busy.start();
        press(counts, "BitBtn4");  // 返回: the stock list is read again
    });
    press(list, "BitBtn2");
    busy.toldOnce("返回");
    EXPECT_TRUE(msgs.last().endsWith(notCurrent)) << msgs.last().toStdString();
    EXPECT_EQ(listed(), stock);
    EXPECT_EQ(list->dbgrid3->model()->rowCount(), 2);
    EXPECT_EQ(totals(), stockTotals);
    busy.free();
    busy.start();
    query();
    EXPECT_EQ(totals().first(), "14");
}

// 返回, Esc and the close box ask before a typed count goes, and the
// question opens on 否: Enter keeps the window with what was typed, 是
// closes it. An entry with nothing typed, or whose count was saved,
// closes without a word.
TEST_F(StockCount, ATypedCountGoesOnlyWhenTheClerkSaysSo)
{
    stockRow("A01", "总仓", 5);
    open();
    const QString asked = QStringLiteral("盘点数据还没有保存，确定要放弃吗？");
    struct Way {
        const char* name;
        std::function<void(TFormxzpd&)> leave;
    };
    const Way ways[] = {
        {"返回", [](TFormxzpd& w) { QTest::mouseClick(w.BitBtn2, Qt::LeftButton); }},
        {"Esc", [](TFormxzpd& w) { QTest::keyClick(w.Edit10, Qt::Key_Escape); }},
        {"the close box", [](TFormxzpd& w) { w.close(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        bool closed = false;
        onDialog([&](QDialog* d) {
            auto& w = *qobject_cast<TFormxzpd*>(d);
            typeText(w.Edit1, "A01");
            typeText(w.Edit10, "7");
            EXPECT_EQ(enterOnEveryBox([&] { way.leave(w); }), QStringList{asked});
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(QStringList({w.Edit1->text(), w.Edit10->text()}), QStringList({"A01", "7"}));
            msgs.clear();
            way.leave(w);  // answered 是
            EXPECT_EQ(msgs.texts(), QStringList{asked});
            closed = !w.isVisible();
            if (!closed)
                w.done(QDialog::Rejected);
        });
        press(counts.get(), "BitBtn2");
        EXPECT_TRUE(closed);
    }
    msgs.clear();
    inEntry([&](TFormxzpd& w) {
        typeText(w.Edit1, "A01");
        w.cbck->setCurrentText("总仓");
        save(w, "4");
    });
    inEntry([](TFormxzpd&) {});
    EXPECT_EQ(msgs.texts(), QStringList{"新增成功！"});
    EXPECT_EQ(sqlCount("dd_ckpdb"), 1);
}
