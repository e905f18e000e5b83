#include "stocklisttest.h"
#include "masterdata/dcspmlq.h"
#include "stockcontrol/srqcsj.h"

#include <QApplication>

namespace {

class OpeningEntry : public StockListTest {
protected:
    // Runs `entries` in the opening-data dialog opened from the stock list.
    void inDialog(const std::function<void(TFormsrqcsj&)>& entries)
    {
        onDialog([&](QDialog* d) {
            auto* w = qobject_cast<TFormsrqcsj*>(d);
            ASSERT_NE(w, nullptr);
            entries(*w);
            press(w, "BitBtn2");
        });
        press(Formkccxr, "BitBtn7");
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(",").toStdString();
    }
    static void enter(TFormsrqcsj& w, const char* code, const char* warehouse, const char* quantity)
    {
        typeText(w.Edit1, QString::fromUtf8(code));
        w.cbck->setCurrentIndex(w.cbck->findText(QString::fromUtf8(warehouse)));
        typeText(w.Edit6, QString::fromUtf8(quantity));
        press(&w, "BitBtn1");
    }
    // Chooses goods in the goods picker that BitBtn3 opens.
    void pickGoods(TFormsrqcsj& w, const char* text, const char* spbh)
    {
        onDialog([=](QDialog* d) {
            ASSERT_NE(qobject_cast<TFormdcspmlq*>(d), nullptr);
            clickGridRow(child<DbGrid>(d, "dbgrid3"), "spbh", QString::fromUtf8(spbh), 2);
            press(d, "BitBtn5");
        });
        typeText(w.Edit1, QString::fromUtf8(text));
        press(&w, "BitBtn3");
    }
};

} // namespace

// An entry overwrites both quantities of an existing row (its limits stay,
// its state follows the new quantity) or creates the row with the goods'
// own names and no batch data; the dialog stays open
// for the next entry and the list behind follows each one with its totals.
TEST_F(OpeningEntry, EntriesSetOrCreateRowsOneAfterTheOther)
{
    stockRow("A01", "总仓", 37, {{"qcsl", 2}, {"sx", 40}, {"kczt", "正常"}});
    ASSERT_TRUE(openList());
    inDialog([&](TFormsrqcsj& w) {
        EXPECT_EQ(w.cbck->count(), 2);
        EXPECT_EQ(w.cbck->currentIndex(), -1);

        enter(w, "A01", "总仓", "50");
        EXPECT_EQ(msgs.last(), "修改成功！");
        EXPECT_EQ(rowText("select kcsl,qcsl,sx,kczt from dd_kcb where spbh='A01'"),
                  QVariantMap({{"kcsl", "50"}, {"qcsl", "50"}, {"sx", "40"}, {"kczt", "过量"}}));
        for (QLineEdit* e : {w.Edit1, w.Edit2, w.Edit3, w.Edit4, w.Edit6})
            EXPECT_TRUE(e->text().isEmpty());
        EXPECT_EQ(w.cbck->currentIndex(), -1);

        // Picked goods: the warehouse is chosen afresh after the pick.
        w.cbck->setCurrentIndex(0);
        pickGoods(w, "bj", "B01");
        EXPECT_EQ(QStringList({w.Edit1->text(), w.Edit2->text(), w.Edit3->text(), w.Edit4->text()}),
                  QStringList({"B01", "笔记本", "A5", "本"}));
        EXPECT_EQ(w.cbck->currentIndex(), -1);
        w.cbck->setCurrentText("东店");
        typeText(w.Edit6, "12");
        press(&w, "BitBtn1");
        EXPECT_EQ(msgs.last(), "新增成功！");
        EXPECT_EQ(listed(), QStringList({"A01/总仓", "B01/东店"}));
        EXPECT_EQ(totals(), QStringList({"62", "173.00"}));

        // A code typed without the picker takes its goods' names; negative
        // quantities are accepted.
        enter(w, "c01", "东店", "-5");
        EXPECT_EQ(msgs.last(), "新增成功！");
    });
    EXPECT_EQ(rowText("select spmc,xhgg,dw,sppyzjh,kcsl,qcsl,sx,xx,scrq,yxrq,ph,pzwh,cd from dd_kcb where spbh='B01'"),
              QVariantMap({{"spmc", "笔记本"}, {"xhgg", "A5"}, {"dw", "本"}, {"sppyzjh", "bjb"}, {"kcsl", "12"},
                           {"qcsl", "12"}, {"sx", "0"}, {"xx", "0"}, {"scrq", ""}, {"yxrq", ""}, {"ph", ""}, {"pzwh", ""},
                           {"cd", ""}}));
    EXPECT_EQ(sqlCount("dd_kcb", "scrq is null and yxrq is null and spbh='B01'"), 1);
    EXPECT_EQ(rowText("select spbh,spmc,dw,kcsl,qcsl from dd_kcb where spbh='C01'"),
              QVariantMap({{"spbh", "C01"}, {"spmc", "橡皮"}, {"dw", "块"}, {"kcsl", "-5"}, {"qcsl", "-5"}}));
}

// An entry typed with the keys alone: the code, Tab to 选择商品资料 and
// Enter, Enter on the goods; the keys go on in the warehouse, chosen with
// the arrow key, then the quantity, Tab to 保存 and Enter.
TEST_F(OpeningEntry, AnEntryIsTypedWithTheKeys)
{
    ASSERT_TRUE(openList());
    inDialog([&](TFormsrqcsj& w) {
        ASSERT_TRUE(activated(&w));
        ASSERT_EQ(QApplication::focusWidget(), w.Edit1);
        QTest::keyClicks(w.Edit1, "B01");
        QTest::keyClick(w.Edit1, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w.BitBtn3);
        onDialog([&](QDialog* p) {
            DialogCloser closer{p};
            ASSERT_TRUE(activated(p));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(w.BitBtn3, Qt::Key_Return);
        ASSERT_TRUE(activated(&w));
        EXPECT_EQ(w.Edit2->text(), "笔记本");
        ASSERT_EQ(QApplication::focusWidget(), w.cbck);
        QTest::keyClick(w.cbck, Qt::Key_Down);
        EXPECT_EQ(w.cbck->currentText(), "东店");  // the first in name order
        QTest::keyClick(w.cbck, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w.Edit6);
        QTest::keyClicks(w.Edit6, "12");
        QTest::keyClick(w.Edit6, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w.BitBtn1);
        QTest::keyClick(w.BitBtn1, Qt::Key_Return);
        EXPECT_EQ(msgs.last(), "新增成功！");
    });
    EXPECT_EQ(rowText("select ckmc,kcsl,qcsl from dd_kcb where spbh='B01'"),
              QVariantMap({{"ckmc", "东店"}, {"kcsl", "12"}, {"qcsl", "12"}}));
}

// Enter goes on from field to field up to 保存: in the code it runs the
// goods choice, in the warehouse and the quantity it moves on without
// opening the goods choice again or losing what was typed.
TEST_F(OpeningEntry, EnterGoesOnToSaveKeepingTheEntry)
{
    ASSERT_TRUE(openList());
    inDialog([&](TFormsrqcsj& w) {
        ASSERT_TRUE(activated(&w));
        ASSERT_EQ(QApplication::focusWidget(), w.Edit1);
        QTest::keyClicks(w.Edit1, "B01");
        onDialog([&](QDialog* p) {
            DialogCloser closer{p};
            ASSERT_NE(qobject_cast<TFormdcspmlq*>(p), nullptr);
            ASSERT_TRUE(activated(p));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(w.Edit1, Qt::Key_Return);
        // The dialog is active again once the goods choice has closed, so
        // that the keys find its focused field and, at the end, its button.
        ASSERT_TRUE(waitUntil([&w] { return QApplication::activeWindow() == &w; }, 500));
        EXPECT_EQ(w.Edit2->text(), "笔记本");
        ASSERT_EQ(QApplication::focusWidget(), w.cbck);
        QTest::keyClick(w.cbck, Qt::Key_Down);
        QTest::keyClick(w.cbck, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), w.Edit6);
        QTest::keyClicks(w.Edit6, "240");
        QTest::keyClick(w.Edit6, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), w.BitBtn1);
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(",").toStdString();
        EXPECT_EQ(QStringList({w.Edit1->text(), w.cbck->currentText(), w.Edit6->text()}),
                  QStringList({"B01", "东店", "240"}));
        QTest::keyClick(w.BitBtn1, Qt::Key_Return);
        EXPECT_EQ(msgs.last(), "新增成功！");
        EXPECT_EQ(QApplication::focusWidget(), w.Edit1);  // the next entry
    });
    EXPECT_EQ(rowText("select ckmc,kcsl,qcsl from dd_kcb where spbh='B01'"),
              QVariantMap({{"ckmc", "东店"}, {"kcsl", "240"}, {"qcsl", "240"}}));
}

// What an entry refuses; nothing is written and the fields stay.
TEST_F(OpeningEntry, RefusalsWriteNothing)
{
    ASSERT_TRUE(openList());
    struct Case {
        const char* code;
        const char* warehouse;
        const char* quantity;
        const char* message;
    };
    const Case cases[] = {
        {"", "总仓", "5", "商品编号不能为空！"},
        {"Z9", "总仓", "5", "商品编号“Z9”在商品资料中不存在，请选择商品资料！"},
        {"A01", "总仓", "", "当前数量不能为空！"},
        {"A01", "", "5", "仓库名称不能为空！"},
        {"A01", "总仓", "5..5", "期初库存数量“5..5”不是有效的数字"},
        // Too small for the stock, which keeps six decimals: not 0.
        {"A01", "总仓", "1e-7", "数量“0.0000001”太小：库存只记到小数点后六位，数量最小是0.000001！"},
        {"A01", "总仓", "0.0000005", "数量“0.0000005”太小：库存只记到小数点后六位，数量最小是0.000001！"},
    };
    inDialog([&](TFormsrqcsj& w) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message);
            enter(w, c.code, c.warehouse, c.quantity);
            EXPECT_EQ(msgs.last(), QString::fromUtf8(c.message));
            EXPECT_EQ(w.Edit1->text(), QString::fromUtf8(c.code));
            EXPECT_EQ(w.Edit6->text(), QString::fromUtf8(c.quantity));
        }
    });
    EXPECT_EQ(sqlCount("dd_kcb"), 0);
}

// The goods choice: no match opens no picker, one match still opens it,
// and a cancelled picker leaves the fields as they were.
TEST_F(OpeningEntry, TheGoodsChoice)
{
    ASSERT_TRUE(openList());
    inDialog([&](TFormsrqcsj& w) {
        typeText(w.Edit1, "无此货");
        press(&w, "BitBtn3");
        EXPECT_TRUE(unexpectedDialogs.isEmpty());
        EXPECT_EQ(w.Edit1->text(), "无此货");

        w.cbck->setCurrentText("总仓");
        int rows = 0;
        onDialog([&](QDialog* d) {
            rows = child<DbGrid>(d, "dbgrid3")->query()->recordCount();
            press(d, "BitBtn6");  // 取消
        });
        typeText(w.Edit1, "yz");
        press(&w, "BitBtn3");
        EXPECT_EQ(rows, 1);
        EXPECT_EQ(w.Edit1->text(), "yz");
        EXPECT_TRUE(w.Edit2->text().isEmpty());
        EXPECT_EQ(w.cbck->currentText(), "总仓");
    });
}
