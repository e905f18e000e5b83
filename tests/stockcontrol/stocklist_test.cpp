#include "stocklisttest.h"
#include "core/sharedglobals.h"
#include "documentcore/stockindelete.h"
#include "documentcore/stockinsave.h"
#include "documentcore/writeoffsave.h"
#include "windowkit/gridexport.h"
#include "masterdata/dcspmlq.h"
#include "stockcontrol/ckpdgl.h"
#include "stockcontrol/kjxx.h"
#include "stockcontrol/qckcgl.h"
#include "stockcontrol/stockrowdialog.h"
#include "stockcontrol/xgkcsl.h"
#include "stockcontrol/xzpd.h"
#include "support/biffreader.h"

#include <QAction>
#include <QApplication>
#include <QFile>

namespace {

class StockListWindow : public StockListTest {
protected:
    void SetUp() override
    {
        StockListTest::SetUp();
        stockRow("A01", "总仓", 3, {{"ph", "P77"}});
        stockRow("A01", "东店", 10);
        stockRow("A02", "总仓", 4.5);
        stockRow("B01", "东店", -2);
        stockRow("X99", "总仓", 100);  // goods no longer on file
    }
};

} // namespace

// The list holds the stock rows of goods on file, filtered from the start
// of code, name, model or batch and by warehouse, with their totals; an
// empty warehouse box, as "所有", finds the rows of every warehouse.
TEST_F(StockListWindow, FiltersAndTotals)
{
    ASSERT_TRUE(openList());
    struct Case {
        const char* text;
        const char* warehouse;
        QStringList rows;
        QStringList totals;  // quantity, value
    };
    const Case cases[] = {
        {"", "所有", {"A01/东店", "A01/总仓", "A02/总仓", "B01/东店"}, {"15.5", "29.00"}},
        {"A0", "所有", {"A01/东店", "A01/总仓", "A02/总仓"}, {"17.5", "37.00"}},
        {"圆珠", "所有", {"A01/东店", "A01/总仓"}, {"13", "32.50"}},
        {"珠笔", "所有", {}, {"0", "0.00"}},  // names match from their start only
        {"HB", "所有", {"A02/总仓"}, {"4.5", "4.50"}},
        {"P7", "所有", {"A01/总仓"}, {"3", "7.50"}},
        {"", "东店", {"A01/东店", "B01/东店"}, {"8", "17.00"}},
        {"", "", {"A01/东店", "A01/总仓", "A02/总仓", "B01/东店"}, {"15.5", "29.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.warehouse);
        Formkccxr->Edit1->setText(QString::fromUtf8(c.text));
        Formkccxr->ComboBox2->setCurrentText(QString::fromUtf8(c.warehouse));
        query();
        EXPECT_EQ(listed(), c.rows);
        EXPECT_EQ(totals(), c.totals);
    }
    // 3 pieces at 2.5: the quantity as it is held, the value in cents.
    Formkccxr->Edit1->setText("P77");
    Formkccxr->ComboBox2->setCurrentText("所有");
    query();
    const int quantity = Formkccxr->dbgrid3->columnByField("kcsl"), value = Formkccxr->dbgrid3->columnByField("expr1001");
    EXPECT_EQ(Formkccxr->dbgrid3->cellText(0, quantity), "3");
    EXPECT_EQ(Formkccxr->dbgrid3->cellText(0, value), "7.50");
}

// The total value is what the values as the rows show them add up to: three
// rows of 1.25 rubbers at 0.5 each show 0.62 (0.625 to the even cent) and
// add up to 1.86, not the 1.875 their quantities are worth.
TEST_F(StockListWindow, TheTotalValueIsTheSumOfTheValuesShown)
{
    sqlExec("delete from dd_kcb");
    for (const char* ckmc : {"总仓", "东店", "西店"})
        stockRow("C01", ckmc, 1.25);
    ASSERT_TRUE(openList());
    const int value = Formkccxr->dbgrid3->columnByField("expr1001");
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Formkccxr->dbgrid3->cellText(r, value), "0.62");
    EXPECT_EQ(totals(), QStringList({"3.75", "1.86"}));
}

// The list opens on the operator's branch; a branch that is no warehouse
// leaves the box empty, and the list shows every warehouse.
TEST_F(StockListWindow, OpensOnTheOperatorsBranch)
{
    for (const char* branch : {"东店", "分店"}) {
        SCOPED_TRACE(branch);
        Global->str_ckmc = QString::fromUtf8(branch);
        item("N3")->trigger();
        ASSERT_NE(Formkccxr, nullptr);
        const bool known = QString::fromUtf8(branch) == "东店";
        EXPECT_EQ(Formkccxr->ComboBox2->currentText(), known ? QString::fromUtf8(branch) : QString());
        EXPECT_EQ(listed(), known ? QStringList({"A01/东店", "B01/东店"})
                                  : QStringList({"A01/东店", "A01/总仓", "A02/总仓", "B01/东店"}));
        EXPECT_EQ(Formkccxr->ComboBox2->itemText(0), "所有");
        Formkccxr->close();
        processEvents();
    }
}

// Every row is drawn in the colour of its stored state.
TEST_F(StockListWindow, RowsAreColouredByTheirState)
{
    sqlExec("update dd_kcb set kczt='过量' where spbh='A01' and ckmc='东店'");
    sqlExec("update dd_kcb set kczt='不足' where spbh='A02'");
    sqlExec("update dd_kcb set kczt='正常' where spbh='B01'");
    ASSERT_TRUE(openList());
    const QStringList rows = listed();
    auto colour = [&](const char* row) {
        const int r = int(rows.indexOf(QString::fromUtf8(row)));
        return Formkccxr->dbgrid3->model()->index(r, 1).data(Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(colour("A01/东店"), QColor(0, 128, 0));
    EXPECT_EQ(colour("A02/总仓"), QColor(255, 0, 0));
    EXPECT_FALSE(colour("B01/东店").isValid());  // normal: the grid's own colour
    EXPECT_FALSE(colour("A01/总仓").isValid());  // no state yet
}

// 删除一条记录 asks first; the row goes and the totals follow at once.
TEST_F(StockListWindow, DeletingARowAsksAndTheTotalsFollow)
{
    ASSERT_TRUE(openList());
    clickRow("A02", "总仓");
    msgs.answer(Msg::No);
    Formkccxr->N1->trigger();
    EXPECT_EQ(msgs.last(), "您确定要删除你选择的这条记录吗？");
    EXPECT_EQ(listed().size(), 4);
    clickRow("A02", "总仓");
    EXPECT_EQ(enterOnEveryBox([] { Formkccxr->N1->trigger(); }), QStringList{"您确定要删除你选择的这条记录吗？"});
    EXPECT_EQ(sqlCount("dd_kcb", "spbh='A02'"), 1);

    clickRow("A02", "总仓");
    Formkccxr->N1->trigger();
    EXPECT_EQ(sqlCount("dd_kcb", "spbh='A02'"), 0);
    EXPECT_EQ(listed(), QStringList({"A01/东店", "A01/总仓", "B01/东店"}));
    EXPECT_EQ(totals(), QStringList({"11", "24.50"}));

    // An empty list has nothing to delete and asks nothing.
    Formkccxr->Edit1->setText("无此货");
    query();
    msgs.clear();
    Formkccxr->N1->trigger();
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(sqlCount("dd_kcb"), 4);
}

// 导出到Excel writes the rows as the grid shows them; an empty list
// exports nothing and asks for no file.
TEST_F(StockListWindow, ExportsTheList)
{
    ASSERT_TRUE(openList());
    const QString file = programDir() + "stock.xls";
    msgs.answerText(file);
    press(Formkccxr, "spSkinButton3");
    ASSERT_TRUE(QFile::exists(file)) << msgs.texts().join(" / ").toStdString();
    const BiffSheet sheet = BiffSheet::read(file);
    ASSERT_TRUE(sheet.ok);
    QStringList cells;
    for (const auto& [at, cell] : sheet.cells)
        cells << (cell.type == BiffSheet::Label ? cell.text : QString::number(cell.value));
    for (const char* text : {"商品编号", "库存金额", "圆珠笔", "东店", "笔记本", "-8"})
        EXPECT_TRUE(cells.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(cells.contains("X99"));

    Formkccxr->Edit1->setText("无此货");
    query();
    msgs.clear();
    press(Formkccxr, "spSkinButton3");
    EXPECT_TRUE(msgs.shown.empty());
}

// The two row dialogs open on the current row and change only their own
// quantity; the list comes back on the same row with fresh totals, also
// when that row is not the first of its goods.
TEST_F(StockListWindow, RowDialogsChangeTheirQuantityAndTheListFollows)
{
    sqlExec("update dd_kcb set qcsl=1.5 where spbh='A01' and ckmc='总仓'");
    struct Case {
        const char* button;
        const char* shown;    // the quantity the dialog opens with
        const char* typed;
        double kcsl, qcsl;    // of A01 in 总仓 afterwards
        QStringList totals;
    };
    const Case cases[] = {
        {"BitBtn8", "3", "7", 7, 1.5, {"19.5", "39.00"}},
        {"BitBtn9", "1.5", "-5", 7, -5, {"19.5", "39.00"}},
    };
    ASSERT_TRUE(openList());
    ASSERT_EQ(listed().indexOf("A01/总仓"), 1);  // after A01 in 东店
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        clickRow("A01", "总仓");
        onDialog([&](QDialog* d) {
            auto* w = qobject_cast<TStockRowDialog*>(d);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->Edit1->text(), "A01");
            EXPECT_EQ(w->Edit2->text(), "圆珠笔");
            EXPECT_EQ(w->Edit3->text(), "0.5mm");
            EXPECT_EQ(w->Edit4->text(), "支");
            EXPECT_EQ(w->Edit5->text(), "总仓");
            EXPECT_EQ(w->Edit6->text(), QString::fromUtf8(c.shown));
            typeText(w->Edit6, QString::fromUtf8(c.typed));
            press(w, "BitBtn1");
            EXPECT_EQ(msgs.last(), "保存成功");
        });
        press(Formkccxr, c.button);
        EXPECT_TRUE(unexpectedDialogs.isEmpty());
        EXPECT_EQ(kcsl("A01"), c.kcsl);
        EXPECT_EQ(qcsl("A01"), c.qcsl);
        EXPECT_EQ(kcsl("A01", "东店"), 10);
        EXPECT_EQ(totals(), c.totals);
        EXPECT_EQ(currentRow(), "A01/总仓");
    }
}

// A row dialog whose goods code was retyped to goods without a row in the
// warehouse, or to no goods at all, says so, writes nothing and stays open.
TEST_F(StockListWindow, RowDialogsRefuseAPairWithoutAStockRow)
{
    ASSERT_TRUE(openList());
    for (const char* button : {"BitBtn8", "BitBtn9"}) {
        for (const char* code : {"B01", "Z00"}) {
            SCOPED_TRACE(std::string(button) + " " + code);
            clickRow("A01", "总仓");
            msgs.clear();
            onDialog([&](QDialog* d) {
                auto* w = qobject_cast<TStockRowDialog*>(d);
                ASSERT_NE(w, nullptr);
                typeText(w->Edit1, QString::fromUtf8(code));
                typeText(w->Edit6, "8");
                press(w, "BitBtn1");
                EXPECT_TRUE(w->isVisible());
                press(w, "BitBtn2");
            });
            press(Formkccxr, button);
            const QString expected = QString::fromUtf8(code) == "B01"
                ? QStringLiteral("仓库“总仓”中没有商品编号“B01”的库存记录，不能修改！")
                : QStringLiteral("商品编号“Z00”在商品资料中不存在，请选择商品资料！");
            EXPECT_EQ(msgs.texts(), QStringList({expected}));
            EXPECT_EQ(sqlCount("dd_kcb", "kcsl=8 or qcsl=8"), 0);
        }
    }
}

// The row dialogs' own refusals, before anything is written.
TEST_F(StockListWindow, RowDialogsCheckTheirFields)
{
    ASSERT_TRUE(openList());
    struct Case {
        const char* button;
        const char* code;
        const char* quantity;
        const char* message;
    };
    const Case cases[] = {
        {"BitBtn8", "", "5", "商品编号不能为空！"},
        {"BitBtn8", "A01", "", "库存数量不能为空！"},
        {"BitBtn8", "A01", "5..", "库存数量“5..”不是有效的数字"},
        {"BitBtn9", "", "5", "商品编号不能为空！"},
        {"BitBtn9", "A01", "", "期初库存数量不能为空！"},
        {"BitBtn9", "A01", "1.2.3", "期初数量“1.2.3”不是有效的数字"},
        // Too small for the stock, which keeps six decimals: not 0.
        {"BitBtn8", "A01", "1e-7", "数量“0.0000001”太小：库存只记到小数点后六位，数量最小是0.000001！"},
        {"BitBtn9", "A01", "0.0000005", "数量“0.0000005”太小：库存只记到小数点后六位，数量最小是0.000001！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.message);
        clickRow("A01", "总仓");
        msgs.clear();
        onDialog([&](QDialog* d) {
            auto* w = qobject_cast<TStockRowDialog*>(d);
            ASSERT_NE(w, nullptr);
            w->Edit1->setText(QString::fromUtf8(c.code));
            w->Edit6->setText(QString::fromUtf8(c.quantity));
            press(w, "BitBtn1");
            EXPECT_TRUE(w->isVisible());
            press(w, "BitBtn2");
        });
        press(Formkccxr, c.button);
        EXPECT_EQ(msgs.last(), QString::fromUtf8(c.message));
        EXPECT_EQ(kcsl("A01"), 3);
        EXPECT_EQ(qcsl("A01"), 0);
    }
}

// The row dialogs open in their quantity with it selected: the clerk types
// the new quantity over it, Tab goes to 保存 and Enter saves; the goods
// code stays as the list filled it.
TEST_F(StockListWindow, RowDialogsAreTypedFromTheirQuantity)
{
    sqlExec("update dd_kcb set qcsl=1.5 where spbh='A01' and ckmc='总仓'");
    struct Case {
        const char* button;
        double kcsl, qcsl;  // of A01 in 总仓 afterwards
    };
    const Case cases[] = {{"BitBtn8", 12, 1.5}, {"BitBtn9", 12, 12}};
    ASSERT_TRUE(openList());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        clickRow("A01", "总仓");
        onDialog([&](QDialog* d) {
            DialogCloser closer{d};
            auto* w = qobject_cast<TStockRowDialog*>(d);
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(activated(d));
            ASSERT_EQ(QApplication::focusWidget(), w->Edit6);
            QTest::keyClicks(w->Edit6, "12");
            QTest::keyClick(w->Edit6, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), w->BitBtn1);
            QTest::keyClick(w->BitBtn1, Qt::Key_Return);
            EXPECT_EQ(w->Edit1->text(), "A01");
            EXPECT_EQ(msgs.last(), "保存成功");
        });
        press(Formkccxr, c.button);
        EXPECT_TRUE(unexpectedDialogs.isEmpty());
        EXPECT_EQ(kcsl("A01"), c.kcsl);
        EXPECT_EQ(qcsl("A01"), c.qcsl);
    }
}

// The opening quantity takes only the keys of a number as they are typed.
TEST_F(StockListWindow, TheOpeningQuantityTakesOnlyTheKeysOfANumber)
{
    ASSERT_TRUE(openList());
    onDialog([](QDialog* d) {
        auto* w = qobject_cast<TFormqckcgl*>(d);
        ASSERT_NE(w, nullptr);
        w->Edit6->clear();
        QTest::keyClicks(w->Edit6, "-1a2.b5");
        EXPECT_EQ(w->Edit6->text(), "-12.5");
        press(w, "BitBtn2");
    });
    press(Formkccxr, "BitBtn9");
}

// >>> fills the search edit from the goods picker without querying: one
// match is already in the edit when the picker opens, no match opens none.
TEST_F(StockListWindow, TheGoodsSearchFillsTheSearchText)
{
    ASSERT_TRUE(openList());
    const QStringList before = listed();
    auto search = [](const char* text) {
        Formkccxr->Edit1->setText(QString::fromUtf8(text));
        Formkccxr->BitBtn5->click();
    };
    search("无");
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_EQ(Formkccxr->Edit1->text(), "无");

    onDialog([](QDialog* d) {
        ASSERT_NE(qobject_cast<TFormdcspmlq*>(d), nullptr);
        EXPECT_EQ(Formkccxr->Edit1->text(), "B01");
        press(d, "BitBtn6");  // 取消
    });
    search("bj");  // the initials of 笔记本
    EXPECT_EQ(Formkccxr->Edit1->text(), "B01");

    onDialog([](QDialog* d) {
        clickGridRow(child<DbGrid>(d, "dbgrid3"), "spbh", "A02", 2);
        press(d, "BitBtn5");
    });
    search("A");
    EXPECT_EQ(Formkccxr->Edit1->text(), "A02");
    EXPECT_FALSE(Formkccxr->BitBtn5->isVisible());
    EXPECT_EQ(listed(), before);
}

// The limits dialog shows its own rows in the list's query; when it closes
// the list queries again and shows its rows and totals.
TEST_F(StockListWindow, TheListComesBackAfterItsDialogs)
{
    ASSERT_TRUE(openList());
    Formkccxr->Edit1->setText("A0");
    query();
    sqlExec("update dd_kcb set kcsl=kcsl+1");  // changed behind the list
    onDialog([](QDialog* d) {
        ASSERT_NE(qobject_cast<TFormkjxx*>(d), nullptr);
        EXPECT_EQ(dbhouse->qkcr.recordCount(), 5);  // every stock row, goods on file or not
        press(d, "BitBtn4");
    });
    press(Formkccxr, "BitBtn6");
    EXPECT_EQ(listed(), QStringList({"A01/东店", "A01/总仓", "A02/总仓"}));
    EXPECT_EQ(totals(), QStringList({"20.5", "43.00"}));
}

// The band reads as two rows: the search, the warehouse and the list's own
// buttons on the first, the four buttons that open the stock dialogs below.
TEST_F(StockListWindow, TheButtonsStandInTwoRows)
{
    Formmain->resize(1366, 738);
    ASSERT_TRUE(openList());
    processEvents();
    auto rowOf = [](const char* name) {
        QWidget* w = Formkccxr->findChild<QWidget*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w ? w->mapTo(Formkccxr, w->rect().center()).y() : -1;
    };
    const int first = rowOf("Edit1");
    for (const char* name : {"ComboBox2", "spSkinButton5", "spSkinButton3", "BitBtn6"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(rowOf(name), first);
    }
    const int second = rowOf("BitBtn2");
    EXPECT_GT(second, first);
    for (const char* name : {"BitBtn7", "BitBtn8", "BitBtn9"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(rowOf(name), second);
    }
}

// A count saved or deleted in front of the stock list shows at once in the
// count list and in the stock list behind it, while the dialogs are still
// open.
TEST_F(StockListWindow, CountsInFrontShowInTheListsBehindAtOnce)
{
    Global->str_ckmc = QStringLiteral("总仓");  // the counts of the operator's branch
    ASSERT_TRUE(openList());
    auto shown = [] {
        Query& q = dbhouse->qkcr;
        return q.locate("spbh;ckmc", {"A01", "总仓"}) ? q.field("kcsl").asString() : QString();
    };
    auto counted = [] {
        Query& q = dbhouse->qpdcx;
        return q.active() ? q.recordCount() : -1;
    };
    ASSERT_EQ(shown(), "3");
    onDialog([&](QDialog* d) {
        auto* counts = qobject_cast<TFormckpdgl*>(d);
        ASSERT_NE(counts, nullptr);
        EXPECT_EQ(counted(), 0);
        onDialog([&](QDialog* e) {
            auto* entry = qobject_cast<TFormxzpd*>(e);
            ASSERT_NE(entry, nullptr);
            typeText(entry->Edit1, "A01");
            entry->cbck->setCurrentText("总仓");
            typeText(entry->Edit10, "8");
            press(entry, "BitBtn1");
            EXPECT_EQ(msgs.last(), "新增成功！");
            EXPECT_EQ(counted(), 1);
            EXPECT_EQ(shown(), "8");
            press(entry, "BitBtn2");
        });
        press(counts, "BitBtn2");
        msgs.answer(Msg::Yes);
        press(counts, "BitBtn3");
        EXPECT_EQ(counted(), 0);
        EXPECT_EQ(shown(), "3");
        counts->reject();
    });
    press(Formkccxr, "BitBtn2");
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(",").toStdString();
    EXPECT_EQ(kcsl("A01"), 3);
}

// A document saved or deleted while the stock list is open (the entry
// windows are modal in front of it or in other work windows) shows in the
// list at once; a save that is refused leaves it as it was.
TEST_F(StockListWindow, DocumentsSavedElsewhereShowInTheOpenList)
{
    ASSERT_TRUE(openList());
    auto shown = [] {
        Query& q = dbhouse->qkcr;
        return q.locate("spbh;ckmc", {"A02", "总仓"}) ? q.field("kcsl").asString() : QString();
    };
    auto lines = [this](const char* table, const char* key, double sl) {
        sqlExec(QStringLiteral("insert into %1(%2,spbh,spmc,dw,sl,dj,je,ckmc) values('X','A02','铅笔','支',:sl,1,:sl,'总仓')")
                    .arg(table, key),
                {{"sl", sl}});
    };
    auto header = [](const char* number) {
        DocumentHeader h;
        h.number = number;
        h.ckmc = "总仓";
        h.drq = QDate::currentDate();
        return h;
    };
    ASSERT_EQ(shown(), "4.5");
    QString stockIn, writeOff;
    const struct {
        const char* what;
        std::function<void()> work;
        const char* expected;
    } steps[] = {
        {"a stock-in of 10",
         [&] {
             lines("dd_rkmxbls", "ddbh", 10);
             stockIn = SaveStockIn(header("RK2601010010001"), QString()).number;
         },
         "14.5"},
        {"a write-off of 2",
         [&] {
             lines("dd_bsmxbls", "xsdh", 2);
             writeOff = SaveWriteOff(header("BS2601010010001"), QString()).number;
         },
         "12.5"},
        {"a refused write-off (a line beyond what the books hold)",
         [&] {
             lines("dd_bsmxbls", "xsdh", 2e12);
             EXPECT_ANY_THROW(SaveWriteOff(header("BS2601010010002"), QString()));
         },
         "12.5"},
        {"the stock-in deleted", [&] { DeleteStockInDocument(stockIn); }, "2.5"},
        {"the write-off deleted", [&] { DeleteWriteOff(writeOff); }, "4.5"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.work();
        QCoreApplication::processEvents();
        EXPECT_EQ(shown(), s.expected);
        EXPECT_EQ(kcsl("A02"), QString::fromUtf8(s.expected).toDouble());
    }
}
