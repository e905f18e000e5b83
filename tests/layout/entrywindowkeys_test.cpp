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
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMap>
#include <QContextMenuEvent>
#include <QMenu>
#include <map>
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

// Unsaved lines are not lost to one key: 返回 asks as Esc does, and Enter
// on the question, whose default is 否, keeps the window and its lines.
// Only 是 leaves them.
TEST_F(EntryWindowKeys, ReturnAndEscapeAskBeforeUnsavedLinesGoAndEnterKeepsThem)
{
    const QString asked = QStringLiteral("当前单据的明细还没有保存，确定要放弃这些明细吗？");
    eachWindow([&](EntryCase&, TEntryWindow* w) {
        const QString scratch = w->shape().kind->scratch;
        sqlExec(QStringLiteral("insert into %1(spbh,spmc) values('SP9','铅笔')").arg(scratch));
        w->refreshLines();
        struct Way {
            const char* name;
            std::function<void()> leave;
        };
        const Way ways[] = {
            {"返回", [w] { QTest::mouseClick(w->BitBtn9, Qt::LeftButton); }},
            {"Esc", [w] { QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape); }},
        };
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            EXPECT_EQ(enterOnEveryBox(way.leave), QStringList{asked});
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(sqlCount(scratch), 1);
            EXPECT_EQ(w->DBGrid1->model()->rowCount(), 1);
        }
        msgs.clear();
        QTest::mouseClick(w->BitBtn9, Qt::LeftButton);  // answered 是
        EXPECT_EQ(msgs.texts(), QStringList{asked});
        EXPECT_FALSE(w->isVisible());
    });
}

// A click into a date or a figure selects it, as Tab and Enter do: what is
// typed next replaces it. A second click places the cursor where it falls.
// Each window's dates and figures are all clicked into: a field missing or
// hidden fails.
TEST_F(EntryWindowKeys, AClickIntoADateOrAFigureSelectsIt)
{
    struct Field {
        const char* name;
        const char* shown;
        const char* typed;
    };
    const Field date{"Edit1", "2026-12-12", "2026-11-02"}, made{"Edit11", "2026-01-05", "2026-02-06"},
        expires{"eyxrq", "2027-01-05", "2027-02-06"}, quantity{"Edit12", "12", "3"}, price{"Edit13", "4.5", "6"},
        amount{"Edit14", "54", "18"};
    // The purchase shows the batch dates; a transfer carries no price.
    const QMap<QString, std::vector<Field>> shownIn{
        {"purchase", {date, made, expires, quantity, price, amount}},
        {"transfer", {date, quantity}},
    };
    eachWindow([&](EntryCase& c, TEntryWindow* w) {
        const std::vector<Field> fields = shownIn.value(QLatin1String(c.window), {date, quantity, price, amount});
        for (const Field& f : fields) {
            SCOPED_TRACE(f.name);
            auto* edit = child<QLineEdit>(w, QLatin1String(f.name));
            ASSERT_NE(edit, nullptr);
            ASSERT_TRUE(edit->isVisible());
            edit->setText(QString::fromUtf8(f.shown));
            FocusField(w->Edit7);
            QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
            ASSERT_EQ(QApplication::focusWidget(), edit);
            EXPECT_EQ(edit->selectedText(), QString::fromUtf8(f.shown));
            QTest::keyClicks(edit, QString::fromUtf8(f.typed));
            EXPECT_EQ(edit->text(), QString::fromUtf8(f.typed));
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(1, edit->height() / 2));
            QTest::keyClicks(edit, "1");
            EXPECT_EQ(edit->text(), QStringLiteral("1") + QString::fromUtf8(f.typed));
        }
    });
}

// A control character pasted into a field goes as one typed does, in every
// field of every entry window: a text field (a note, a name, a code, a
// box's text) keeps the text around it, a date or a figure refuses the
// paste by its own rule; no field holds a NUL, a tab or a line break.
TEST_F(EntryWindowKeys, APastedControlCharacterIsDroppedInEveryField)
{
    const QString pasted = QStringLiteral("甲") + QChar(0) + QStringLiteral("乙\t丙\r\n");
    eachWindow([&](EntryCase&, TEntryWindow* w) {
        QStringList took;
        for (QLineEdit* edit : w->findChildren<QLineEdit*>()) {
            if (!edit->isVisible() || !edit->isEnabled() || edit->isReadOnly())
                continue;
            SCOPED_TRACE(edit->objectName().toStdString());
            const QString before = edit->text();
            FocusField(edit);
            edit->selectAll();
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            EXPECT_TRUE(edit->text() == before || edit->text() == QStringLiteral("甲乙丙")) << edit->text().toStdString();
            if (edit->text() == QStringLiteral("甲乙丙"))
                took << (qobject_cast<QComboBox*>(edit->parentWidget()) ? edit->parentWidget()->objectName() : edit->objectName());
            edit->setText(before);
        }
        // The note and the goods name are text fields of every kind.
        EXPECT_TRUE(took.contains(QStringLiteral("Edit20")) || took.contains(QStringLiteral("Edit4"))) << took.join(',').toStdString();
        EXPECT_TRUE(took.contains(QStringLiteral("Edit7"))) << took.join(',').toStdString();
        msgs.clear();
    });
}

// The focus shows on every drop-down box it reaches by the Enter chain, as
// on the buttons.
TEST_F(EntryWindowKeys, TheFocusShowsOnEveryDropDownBox)
{
    eachWindow([](EntryCase&, TEntryWindow* w) {
        int boxes = 0;
        for (QComboBox* box : w->findChildren<QComboBox*>()) {
            if (!box->isVisible() || !box->isEnabled())
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            ++boxes;
            FocusField(w->Edit7);
            const QImage unfocused = box->grab().toImage();
            FocusField(box);
            ASSERT_TRUE(box->hasFocus());
            EXPECT_NE(box->grab().toImage(), unfocused);
        }
        EXPECT_GT(boxes, 0);
    });
}

// 打印预览 of a document without lines says why nothing shows.
TEST_F(EntryWindowKeys, APreviewWithoutLinesSaysThereIsNothingToPrint)
{
    eachWindow([this](EntryCase&, TEntryWindow* w) {
        msgs.clear();
        QTest::mouseClick(w->BitBtn5, Qt::LeftButton);
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("当前单据还没有明细，没有可打印的内容！")});
        EXPECT_TRUE(unexpectedDialogs.isEmpty());
    });
}

// In the transfer and the write-off, Enter goes through a line field by
// field, as in the other entry windows, on to 输入完一行确定, whose Enter
// adds the line.
TEST_F(EntryWindowKeys, EnterGoesThroughALineOnToItsButton)
{
    const struct {
        const char* window;
        std::function<TEntryWindow*()> open;
        QStringList walk;
        const char* scratch;
    } cases[] = {
        {"transfer",
         [] {
             Formxzdb = new TFormxzdb;
             Formxzdb->ini->click();
             Formxzdb->ComboBox1->setCurrentIndex(Formxzdb->ComboBox1->findText(QStringLiteral("总仓")));
             Formxzdb->ComboBox2->setCurrentIndex(Formxzdb->ComboBox2->findText(QStringLiteral("东店")));
             return Formxzdb;
         },
         {"Edit7", "Edit8", "ComboBox3", "Edit12", "Edit15", "BitBtn1"}, "dd_dbbls"},
        {"write-off",
         [] {
             Formxzbs = new TFormxzbs;
             Formxzbs->ini->click();
             Formxzbs->ComboBox1->setCurrentIndex(Formxzbs->ComboBox1->findText(QStringLiteral("总仓")));
             return Formxzbs;
         },
         {"Edit7", "Edit8", "ComboBox3", "Edit12", "Edit13", "Edit14", "BitBtn1"}, "dd_bsmxbls"},
    };
    sqlExec("insert into dd_spmcb(spbh,spmc) values('A01','铅笔')");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<TEntryWindow> w(c.open());
        bringUp(w.get());
        typeText(w->Edit6, "A01");
        FocusField(w->Edit7);
        QStringList reached{focusName()};
        for (int i = 1; i < c.walk.size(); ++i) {
            if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()); edit && edit->text().isEmpty())
                typeInto(edit, focusName() == "Edit7" ? QStringLiteral("铅笔") : QStringLiteral("2"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            reached << focusName();
        }
        EXPECT_EQ(reached, c.walk);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(sqlCount(c.scratch), 1) << msgs.texts().join(' ').toStdString();
        w->close();
        w.reset();
        Formxzdb = nullptr;
        Formxzbs = nullptr;
    }
}

// In the returns too Enter goes through a line from its quantity: to the
// price and the amount, and in the stock-in return on to the note and
// 输入完一行确定 (the stock-out return adds the line from its amount).
TEST_F(EntryWindowKeys, EnterWalksAReturnLineFromItsQuantity)
{
    const struct {
        const char* window;
        std::function<TEntryWindow*()> open;
        QStringList walk;
    } cases[] = {
        {"stock-in return",
         [] {
             Formxzrkth = new TFormxzrkth;
             Formxzrkth->ini->click();
             return Formxzrkth;
         },
         {"Edit12", "Edit13", "Edit14", "Edit15", "BitBtn1"}},
        {"stock-out return",
         [] {
             Formxzckth = new TFormxzckth;
             Formxzckth->ini->click();
             return Formxzckth;
         },
         {"Edit12", "Edit13", "Edit14"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<TEntryWindow> w(c.open());
        bringUp(w.get());
        FocusField(w->Edit12);
        QStringList reached{focusName()};
        for (int i = 1; i < c.walk.size(); ++i) {
            if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()); edit && edit->text().isEmpty())
                typeInto(edit, QStringLiteral("2"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            reached << focusName();
        }
        EXPECT_EQ(reached, c.walk);
        w->close();
        w.reset();
        Formxzrkth = nullptr;
        Formxzckth = nullptr;
    }
}

// The lines grid's right-click menu offers what the window does: 导入 in
// the windows that import lines from a workbook, 导出Excel and 全部删除
// once there are lines. 入库退货管理, the transfer and the write-off have
// no such menu.
TEST_F(EntryWindowKeys, TheLinesMenuOffersOnlyWhatWorks)
{
    const QString import = QStringLiteral("导入(从Excel导入)");
    const std::map<std::string, bool> imports = {{"stock-in", true}, {"stock-out", true},
                                                 {"stock-out return", true}, {"purchase", true}};
    eachWindow([&](EntryCase& c, TEntryWindow* w) {
        auto rightClick = [w] {
            QWidget* at = w->DBGrid1->viewport();
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(10, 10), at->mapToGlobal(QPoint(10, 10)));
            QApplication::sendEvent(at, &e);
            QStringList items;
            if (w->PopupMenu1->isVisible())
                for (QAction* a : w->PopupMenu1->actions())
                    if (a->isVisible() && !a->isSeparator())
                        items << a->text() + (a->isEnabled() ? "" : "(不可用)");
            w->PopupMenu1->hide();
            return items;
        };
        const auto menu = imports.find(c.window);
        QStringList empty, filled;
        if (menu != imports.end()) {
            if (menu->second) {
                empty << import;
                filled << import;
            }
            empty << "导出Excel(不可用)" << "全部删除(不可用)";
            filled << "导出Excel" << "全部删除";
        }
        EXPECT_EQ(rightClick(), empty);
        sqlExec(QStringLiteral("insert into %1(spbh,spmc) values('SP9','铅笔')").arg(w->shape().kind->scratch));
        w->refreshLines();
        EXPECT_EQ(rightClick(), filled);
        sqlExec(QStringLiteral("delete from %1").arg(w->shape().kind->scratch));
        w->refreshLines();
    });
}
