// Tab walks every editor's controls as a person reads them: top to bottom,
// each row from the left.
#include "shell/cssz.h"
#include "shell/dialogfm.h"
#include "shell/mmlr1_fm.h"
#include "shell/userfm.h"
#include "shell/xgxm.h"
#include "masterdata/mdtest.h"
#include "masterdata/xgt.h"
#include "masterdata/xzddgys.h"
#include "masterdata/xzddkh.h"
#include "masterdata/xzddwj.h"
#include "masterdata/xzqy.h"
#include "masterdata/xzsp.h"
#include "masterdata/xzywy.h"
#include "documents/rkxg.h"

#include <QTabWidget>
#include <functional>
#include <memory>

namespace {

class TabOrderTest : public MasterDataTest {
protected:
    // The controls the key visits, by key events, from `first` on until
    // the walk comes back to it, or stays in a control that keeps the key
    // for itself (a grid moves from cell to cell).
    static QStringList walk(QWidget* window, QWidget* first, Qt::Key key = Qt::Key_Tab)
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        first->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (QWidget* at = window->focusWidget(); at && visited.size() < 60;) {
            visited << at->objectName();
            QTest::keyClick(at, key);
            QWidget* next = window->focusWidget();
            if (next == first || next == at)
                break;
            at = next;
        }
        return visited;
    }
};

} // namespace

// 新增 in the supplier window: Tab from 供应商编号 goes on to 自动生成编号,
// 供应商名称, then contact, address, phone and the rest row by row, the
// note, 保存 and 返回, and back; Shift+Tab walks the same way back. Tab
// in the note moves on and types nothing.
TEST_F(TabOrderTest, TheSupplierEditorTabsThroughItsFieldsInReadingOrder)
{
    category("jf_qybgys", 1, 0, "华东");
    item("s_gysgl")->trigger();
    processEvents();
    QWidget* window = openWindows().value(0);
    ASSERT_NE(window, nullptr);
    clickNode(window, "华东");
    const QStringList order{"Edit1", "SpeedButton1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6",
                            "Edit7", "Edit8", "Edit9", "Memo1", "BitBtn1", "BitBtn2"};
    bool shown = false;
    onDialog([&](QDialog* d) {
        shown = true;
        EXPECT_EQ(d->objectName(), "Formxzddgys");
        EXPECT_EQ(walk(d, child<QLineEdit>(d, "Edit1")), order);
        EXPECT_EQ(child<QPlainTextEdit>(d, "Memo1")->toPlainText(), "");
        QStringList back = order;
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(walk(d, child<QPushButton>(d, "BitBtn2"), Qt::Key_Backtab), back);
        d->reject();
    });
    clickButton(window, "BitBtn9");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
}

// Every editor, from its first control: the order a person reads it in.
TEST_F(TabOrderTest, EveryEditorTabsInReadingOrder)
{
    const QStringList counterparty{"Edit1", "SpeedButton1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6",
                                   "Edit7", "Edit8", "Edit9", "Memo1", "BitBtn1", "BitBtn2"};
    const struct {
        const char* editor;
        std::function<QWidget*()> create;
        QStringList order;
        int page = 0;  // the tab chosen once the window shows
    } cases[] = {
        {"supplier", [] { return new TFormxzddgys; }, counterparty},
        {"customer", [] { return new TFormxzddkh; }, counterparty},
        // The picture's buttons stand level with the initials, beside them.
        {"goods", [] { return new TFormxzsp; },
         {"Edit1", "SpeedButton1", "Edit2", "Edit3", "ComboBox1", "Edit4", "Edit5", "Edit14", "BitBtn8", "BitBtn4",
          "Memo1", "BitBtn1", "BitBtn2"}},
        {"salesperson", [] { return new TFormxzywy; }, {"Edit1", "Edit2", "Edit3", "Edit4", "BitBtn1", "BitBtn2"}},
        {"category name", [] { return new TFormxzqy; }, {"Edit1", "BitBtn1", "BitBtn2"}},
        {"text", [] { return new TFormxgt; }, {"Edit1", "BitBtn1", "BitBtn2"}},
        {"attachment", [] { return new TFormxzddwj; }, {"Edit1", "Edit2", "BitBtn1", "Memo1", "BitBtn2", "BitBtn3"}},
        {"stock-in line", [] { return new TFormrkxg; },
         {"Edit6", "Edit7", "Edit8", "ComboBox1", "Edit12", "Edit13", "Edit14", "BitBtn1", "BitBtn2"}},
        {"operator name", [] { return new TFormxgxm; }, {"Edit1", "Edit2", "BitBtn1", "BitBtn2"}},
        {"password change", [] { return new Tmmlr1_fm; }, {"Edit1", "Edit2", "Edit3", "BitBtn1"}},
        {"new password", [] { return new TDialogfm; }, {"Edit1", "BitBtn1", "BitBtn2"}},
        // The grid keeps Tab for its cells (the settings' empty one passes it on).
        {"operators", [] { return new Tuserfm; },
         {"spSkinButton4", "spSkinButton5", "spSkinButton6", "spSkinButton7", "DBEdit1", "DBEdit2", "spSkinButton11",
          "DBEdit3", "ComboBox1", "spSkinButton8", "ComboBox2", "spSkinButton9", "DBGrid1"}},
        // The first page's lists on the left, then its switches on the right.
        {"settings", [] { return new TFormcssz; },
         {"qt_tabwidget_tabbar", "ComboBox1", "Edit23", "BitBtn17", "BitBtn18", "BitBtn19", "BitBtn23", "DBGrid5",
          "cbjg", "cbsavedy", "cbkc", "cbws"}},
        // The other pages, in order once their tab is chosen.
        {"settings, company", [] { return new TFormcssz; },
         {"qt_tabwidget_tabbar", "Edit24", "Edit25", "Edit26", "Edit27", "Edit28", "Edit29", "Edit30", "Edit31",
          "BitBtn20", "BitBtn21"},
         1},
        {"settings, paper", [] { return new TFormcssz; }, {"qt_tabwidget_tabbar", "rrbb1", "ccbb1", "ccbb2", "BitBtn22"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        std::unique_ptr<QWidget> editor(c.create());
        editor->show();
        if (auto* pages = editor->findChild<QTabWidget*>())
            pages->setCurrentIndex(c.page);
        QWidget* first = editor->findChild<QWidget*>(c.order.first());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(walk(editor.get(), first), c.order);
    }
}
