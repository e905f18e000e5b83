// The document entry windows worked from the keyboard: the date typed over,
// Enter from field to field through the header on to the goods code, and
// Enter running the lookups of the codes.
#include "support/admintest.h"
#include "platform/ui/focusbutton.h"
#include "purchase/xzcg.h"
#include "stockcontrol/xzbs.h"
#include "stockcontrol/xzdb.h"
#include "stockin/xzrk.h"
#include "stockin/xzrkth.h"
#include "stockout/xzck.h"
#include "stockout/xzckth.h"

#include <QApplication>
#include <QComboBox>
#include <functional>
#include <memory>

namespace {

// A window as its list's 新增 opens it, held in the program's variable
// while it lives.
struct EntryCase {
    const char* window;
    std::function<TEntryWindow*()> open;
    std::function<void()> forget;  // clears the variable
    // Where Enter goes, field by field: each list from its first field.
    std::vector<QStringList> enterWalks;
    bool counterparty;  // has a code looked up by Enter
};

template <class W>
EntryCase entryCase(const char* name, W*& variable, std::vector<QStringList> walks, bool counterparty,
                    const std::function<void(W&)>& prepare = {})
{
    return {name,
            [&variable, prepare] {
                variable = new W;
                variable->ini->click();
                if (prepare)
                    prepare(*variable);
                return variable;
            },
            [&variable] { variable = nullptr; }, std::move(walks), counterparty};
}

class EntryWindowKeys : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        sqlExec("insert into dd_ywyb(xm) values('小王')");
        sqlExec("insert into dd_fzb(bz,nr) values('付款方式','现金'),('商品单位','瓶')");
    }

    // The window in front, as a clerk finds it once it opened.
    static void bringUp(QWidget* w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // The control a key goes to, a box rather than its edit.
    static QString focusName()
    {
        QWidget* at = QApplication::focusWidget();
        if (!at)
            return QString();
        if (auto* box = qobject_cast<QComboBox*>(at->parentWidget()))
            return box->objectName();
        return at->objectName();
    }

    static std::vector<EntryCase> cases()
    {
        // The counterparty's header as the stock-in and stock-out show it.
        const QStringList party{"Edit3", "Edit4", "Edit16", "Edit5", "ComboBox5", "Edit19", "ComboBox4", "ComboBox1", "Edit20", "Edit6"};
        // A return has no payment method.
        const QStringList returned{"Edit3", "Edit4", "Edit16", "Edit5", "Edit19", "ComboBox4", "ComboBox1", "Edit20", "Edit6"};
        return {
            entryCase<TFormxzrk>("stock-in", Formxzrk, {{"Edit1", "Edit21"}, party}, true),
            entryCase<TFormxzrkth>("stock-in return", Formxzrkth, {{"Edit1", "Edit21"}, returned}, true),
            entryCase<TFormxzck>("stock-out", Formxzck, {{"Edit1", "Edit21"}, party}, true),
            entryCase<TFormxzckth>("stock-out return", Formxzckth, {{"Edit1", "Edit21"}, returned}, true),
            // The deposit stands where a warehouse would; the kind is read only.
            entryCase<TFormxzcg>("purchase", Formxzcg,
                                 {{"Edit1", "Edit21"}, {"Edit3", "Edit4", "Edit16", "Edit5", "Edit57", "Edit19", "ComboBox4", "Edit20", "Edit6"}},
                                 true, [](TFormxzcg& w) { w.edjlx->setText(QStringLiteral("采购单")); }),
            entryCase<TFormxzdb>("transfer", Formxzdb, {{"Edit1", "ComboBox1", "ComboBox2", "Edit4", "Edit6"}}, false),
            entryCase<TFormxzbs>("write-off", Formxzbs, {{"Edit1", "ComboBox1", "Edit20", "Edit6"}}, false),
        };
    }

    // Runs `check` on each window, opened anew and freed after.
    void eachWindow(const std::function<void(EntryCase&, TEntryWindow*)>& check)
    {
        for (EntryCase& c : cases()) {
            SCOPED_TRACE(c.window);
            std::unique_ptr<TEntryWindow> w(c.open());
            bringUp(w.get());
            check(c, w.get());
            w->close();
            w.reset();
            c.forget();
        }
    }
};

} // namespace

// A window opens on its date with the date selected: a date typed goes
// over it, and only what a date is written with goes in.
TEST_F(EntryWindowKeys, TheDateIsTypedOverAndTakesOnlyTheKeysOfADate)
{
    eachWindow([](EntryCase&, TEntryWindow* w) {
        ASSERT_EQ(QApplication::focusWidget(), w->Edit1);
        EXPECT_EQ(w->Edit1->selectedText(), DateText::today());
        QTest::keyClicks(w->Edit1, "2026-11-30");
        EXPECT_EQ(w->Edit1->text(), "2026-11-30");
        // Back into the field by the keys: selected again, letters refused.
        QTest::keyClick(w->Edit1, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), w->Edit1);
        typeInto(w->Edit1, QStringLiteral("2026/1a1/x3年0 "));
        EXPECT_EQ(w->Edit1->text(), "2026/11/30");
    });
}

// Enter walks the header field by field, in the order Tab takes, and from
// its last field goes on to the goods code.
TEST_F(EntryWindowKeys, EnterWalksTheHeaderOnToTheGoodsCode)
{
    eachWindow([](EntryCase& c, TEntryWindow* w) {
        for (const QStringList& walk : c.enterWalks) {
            FocusField(w->findChild<QWidget*>(walk.first()));
            QStringList reached{focusName()};
            for (int i = 1; i < walk.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                reached << focusName();
            }
            EXPECT_EQ(reached, walk);
        }
    });
}

// Enter in a code runs its lookup: a code nothing matches leaves the
// keys on the name, to type one not on file.
TEST_F(EntryWindowKeys, EnterInACodeRunsItsLookup)
{
    eachWindow([this](EntryCase& c, TEntryWindow* w) {
        struct Code {
            QLineEdit* code;
            const char* then;
        };
        std::vector<Code> codes{{w->Edit6, "Edit7"}};
        if (c.counterparty)
            codes.insert(codes.begin(), {w->Edit21, "Edit3"});
        for (const Code& k : codes) {
            SCOPED_TRACE(k.code->objectName().toStdString());
            FocusField(k.code);
            QTest::keyClicks(k.code, "ZZ9");
            QTest::keyClick(k.code, Qt::Key_Return);
            EXPECT_EQ(focusName(), QLatin1String(k.then));
        }
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(',').toStdString();
        EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    });
}
