// A clerk types a record with Enter alone in the windows that have no Enter
// chain of their own: each Enter takes the typing on to the next field, a
// code field's Enter runs its lookup, and Enter in the last field saves.
#include "support/admintest.h"
#include "support/dbreads.h"
#include "finance/finance.h"
#include "masterdata/masterdata.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/treeview.h"
#include "stockcontrol/kjts.h"
#include "stockcontrol/stockcontrol.h"
#include "stockout/stockout.h"
#include "stockout/dcckxx.h"
#include "stockin/dcrkxx.h"
#include "platform/text/datetext.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <functional>

namespace {

class EnterKeys : public AdminTest, protected DbReads {
protected:
    void installWindows() override
    {
        InstallMasterDataWindows();
        InstallStockOutWindows();
        InstallStockListWindows();
        InstallFinanceWindows();
    }

    void SetUp() override
    {
        AdminTest::SetUp();
        for (const char* table : {"jf_qyb", "jf_qybgys", "jf_qybsp"})
            sqlExec(QStringLiteral("insert into %1(ID,PID,Caption2,kmh,kmm) values(1,0,'华东','1','华东')").arg(QLatin1String(table)));
        sqlExec("insert into dd_khmcb(khbh,khmc,pyzjh,lxdh) values('C01','华联超市','hlcs','0571-1')");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj) values('A01','圆珠笔','0.5mm','支',2.5)");
        sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl) values('A01','总仓','圆珠笔',3)");
        sqlExec("insert into dd_fzb(bz,nr) values('商品单位','支'),('付款方式','现金')");
    }

    // From the window's first field: each text typed where the focus is,
    // then Enter. An empty text types nothing (the field keeps its value).
    // Where the focus is at the end goes into focusAfter.
    QString focusAfter;
    void typeWithEnter(QWidget* window, const char* first, const QStringList& texts)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        FocusField(child<QWidget>(window, QLatin1String(first)));
        for (const QString& text : texts) {
            QWidget* at = window->focusWidget();
            ASSERT_NE(at, nullptr);
            SCOPED_TRACE(at->objectName().toStdString() + " <- " + text.toStdString());
            typeInto(at, text);
            QTest::keyClick(window->focusWidget(), Qt::Key_Return);
        }
        focusAfter = window->focusWidget() ? window->focusWidget()->objectName() : QString();
    }

    // Opens a category window on 华东 and its 新增 (BitBtn9) into `type`.
    void newInCategory(const char* item, const std::function<void(QDialog*)>& type)
    {
        this->item(item)->trigger();
        processEvents();
        QWidget* window = openWindows().value(0);
        ASSERT_NE(window, nullptr);
        auto* tree = child<TreeView>(window, QStringLiteral("tree1"));
        const QList<QTreeWidgetItem*> found = tree->findItems(QStringLiteral("华东"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        for (QTreeWidgetItem* p = found.first()->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
        bool shown = false;
        onDialog([&](QDialog* d) {
            shown = true;
            type(d);
            d->reject();
        });
        press(window, "BitBtn9");
        EXPECT_TRUE(shown);
    }
};

} // namespace

// Every such window, a record typed with Enter alone: it lands in its
// columns, field by field, and the last Enter saves it.
TEST_F(EnterKeys, ARecordTypedWithEnterAloneIsSavedFieldByField)
{
    const QStringList counterparty{"华丰", "张三", "杭州", "0571-2", "0571-3", "工行", "6222", "91330", "按月结"};
    const struct Case {
        const char* window;
        std::function<void()> run;
        const char* saved;      // the message of the save
        const char* stored;     // the row written, its columns joined by '|'
        QStringList expected;
    } cases[] = {
        {"supplier editor",
         [&] {
             newInCategory("s_gysgl", [&](QDialog* d) { typeWithEnter(d, "Edit1", QStringList{"G01"} + counterparty); });
         },
         "新增成功！", "select gysbh,gysmc,lxr,gysdz,lxdh,czhm,khyh,gszh,gssh,bzsm,lb from dd_gysmcb",
         {"G01", "华丰", "张三", "杭州", "0571-2", "0571-3", "工行", "6222", "91330", "按月结", "华东"}},
        {"customer editor",
         [&] {
             newInCategory("s_khgl", [&](QDialog* d) { typeWithEnter(d, "Edit1", QStringList{"K01"} + counterparty); });
         },
         "新增成功！", "select khbh,khmc,lxr,khdz,lxdh,czhm,khyh,gszh,gssh,bzsm,lb from dd_khmcb where khbh='K01'",
         {"K01", "华丰", "张三", "杭州", "0571-2", "0571-3", "工行", "6222", "91330", "按月结", "华东"}},
        // The unit is chosen from its list; the initials follow the name
        // and are kept as they stand.
        {"goods editor",
         [&] {
             newInCategory("s_spsz", [&](QDialog* d) {
                 typeWithEnter(d, "Edit1", {"B01", "铅笔", "HB", "支", "1.5", "2", "", "木杆"});
             });
         },
         "新增成功！", "select spbh,spmc,xhgg,dw,jhdj,xsdj,pyzjh,bzsm from dd_spmcb where spbh='B01'",
         {"B01", "铅笔", "HB", "支", "1.5", "2", "qb", "木杆"}},
        {"salesperson editor",
         [&] {
             item("s_ywygl")->trigger();
             processEvents();
             onDialog([&](QDialog* d) {
                 typeWithEnter(d, "Edit1", {"王五", "13800", "3301", "杭州"});
                 d->reject();
             });
             press(openWindows().value(0), "BitBtn2");
         },
         "新增保存成功！", "select xm,lxdh,sfzh,addr from dd_ywyb", {"王五", "13800", "3301", "杭州"}},
        {"warehouse names",
         [&] {
             item("N24")->trigger();
             processEvents();
             typeWithEnter(openWindows().value(0), "Edit1", {"西店", "3", "否"});
         },
         nullptr, "select ckmc,ckbh,sfzck from dd_ckmcb where ckbh='3'", {"西店", "3", "否"}},
        // The code runs the stock search; the warehouse comes with the row picked.
        {"stock count entry",
         [&] {
             item("N3")->trigger();
             processEvents();
             onDialog([&](QDialog* counts) {
                 onDialog([&](QDialog* entry) {
                     onDialog([](QDialog* picker) {
                         EXPECT_EQ(picker->objectName(), "Formdcsp");
                         if (picker->objectName() == QLatin1String("Formdcsp"))
                             press(picker, "BitBtn1");
                         else
                             picker->reject();
                     });
                     typeWithEnter(entry, "Edit1", {"A01", "5", "", "复盘"});
                     entry->reject();
                 });
                 press(counts, "BitBtn2");
                 counts->reject();
             });
             press(openWindows().value(0), "BitBtn2");
         },
         "新增成功！", "select spbh,ckmc,kcsl,pdsl,bzsm from dd_ckpdb", {"A01", "总仓", "3", "5", "复盘"}},
        // The customer code runs its lookup; one customer found is taken.
        {"new income",
         [&] {
             item("N55")->trigger();
             processEvents();
             onDialog([&](QDialog* d) {
                 typeWithEnter(d, "Edit1", {"房租", "300", "", "", "S9", "C01", ""});
                 d->reject();
             });
             press(openWindows().value(0), "BitBtn2");
         },
         "数据保存成功！", "select zy,hkje,skfs,sgdh,khbh,khmc,lxdh from dd_hkb",
         {"房租", "300", "现金", "S9", "C01", "华联超市", "0571-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        msgs.clear();
        focusAfter.clear();
        CloseOtherForms();
        processEvents();
        c.run();
        if (c.saved) {
            EXPECT_TRUE(msgs.contains(QString::fromUtf8(c.saved))) << msgs.texts().join(' ').toStdString();
        }
        // The window stays open for the next record, which starts at the first field.
        EXPECT_EQ(focusAfter, "Edit1");
        const QVariantMap r = rowText(QString::fromUtf8(c.stored));
        QStringList stored;
        for (const QString& column : QString::fromUtf8(c.stored).section(QLatin1String(" from "), 0, 0).mid(7).split(','))
            stored << r.value(column).toString();
        EXPECT_EQ(stored, c.expected);
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(',').toStdString();
        unexpectedDialogs.clear();
    }
    CloseOtherForms();
}

// The limits prompt: Enter goes from the upper limit to the lower one, and
// from there confirms.
TEST_F(EnterKeys, TheLimitsPromptIsAnsweredWithEnter)
{
    TFormkjts prompt;
    prompt.show();
    typeWithEnter(&prompt, "Edit1", {"100", "10"});
    EXPECT_EQ(prompt.Edit1->text(), "100");
    EXPECT_EQ(prompt.Edit2->text(), "10");
    EXPECT_EQ(prompt.result(), 6);
    EXPECT_FALSE(prompt.isVisible());
}

// A note goes on with Enter as the other fields do; Ctrl+Enter starts a new
// line in it.
TEST_F(EnterKeys, ANoteTakesANewLineWithCtrlEnter)
{
    newInCategory("s_gysgl", [&](QDialog* d) {
        typeWithEnter(d, "Edit1", {"G02", "华丰"});
        auto* note = child<QPlainTextEdit>(d, "Memo1");
        FocusField(note);
        typeInto(note, "a");
        QTest::keyClick(note, Qt::Key_Return, Qt::ControlModifier);
        typeInto(note, "b");
        EXPECT_EQ(note->toPlainText(), "a\nb");
        EXPECT_EQ(d->focusWidget(), note);
        QTest::keyClick(note, Qt::Key_Return);
    });
    EXPECT_TRUE(msgs.contains("新增成功！")) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(rowText("select gysbh,gysmc,bzsm from dd_gysmcb"),
              (QVariantMap{{"gysbh", "G02"}, {"gysmc", "华丰"}, {"bzsm", "a\nb"}}));
}

// A return's source picker from the keys: Enter in a condition runs 查询
// and goes to the documents found, Down moves to the second, and one Enter
// takes it, with its lines ticked, as Enter on a row of any other picker
// does.
TEST_F(EnterKeys, OneEnterOnADocumentOfAReturnsPickerTakesIt)
{
    const QVariantMap today{{"d", DateText::today()}};
    sqlExec("insert into dd_rkhzb(ddbh,khbh,khmc,pyzjh,drq) values('RK1','G1','华联','hl',:d),('RK2','G1','华联','hl',:d)", today);
    sqlExec("insert into dd_rkmxb(ddbh,spbh,sl,drq) values('RK1','A01',1,:d),('RK2','A01',2,:d),('RK2','B01',3,:d)", today);
    sqlExec("insert into dd_ckhzb(xsdh,khbh,khmc,pyzjh,drq) values('CK1','C01','华联超市','hlcs',:d),"
            "('CK2','C01','华联超市','hlcs',:d)",
            today);
    sqlExec("insert into dd_ckmxb(xsdh,spbh,sl,drq) values('CK1','A01',1,:d),('CK2','A01',2,:d),('CK2','B01',3,:d)", today);
    struct Case {
        const char* picker;
        std::function<std::unique_ptr<TSourcePicker>()> make;
        const char* second;
        const char* linesTable;
        const char* key;
    };
    const Case cases[] = {
        {"入库信息查询", [] { return std::unique_ptr<TSourcePicker>(new TFormdcrkxx); }, "RK2", "dd_rkmxb", "ddbh"},
        {"出库信息查询", [] { return std::unique_ptr<TSourcePicker>(new TFormdcckxx); }, "CK2", "dd_ckmxb", "xsdh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picker);
        std::unique_ptr<TSourcePicker> picker = c.make();
        int result = -1;
        QObject::connect(picker.get(), &QDialog::finished, [&result](int r) { result = r; });
        picker->show();
        picker->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(picker.get()));
        FocusField(picker->Edit3);
        QTest::keyClick(picker->Edit3, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), picker->dbgrid3);
        QTest::keyClick(picker->dbgrid3, Qt::Key_Down);
        QTest::keyClick(picker->dbgrid3, Qt::Key_Return);
        EXPECT_EQ(result, 6);
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(picker->loadedNumber(), c.second);
        EXPECT_EQ(sqlCount(c.linesTable, QStringLiteral("%1='%2' and sfxz<>0").arg(c.key, c.second)), 2);
        picker->clearTicks();
    }
}
