// A line typed into the line editors and not added is never dropped without
// a word. Every way out of the line editors (TEntryWindow::lineExits: the
// save, 前一张, 后一张, 重填, 返回, the close box, Esc, the next goods item,
// a source document, an import) asks about it first: 是 adds it and goes
// on, 否 drops it and goes on, 取消 stays on the line. Every other button and
// menu command of the window leaves the typed line where it is.
#include "entrycases.h"
#include "platform/ui/msg.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

const QString kQuestion = QStringLiteral("输入的这一行（商品“SP001 可口可乐”，%1%2）还没有添加到明细中。\n"
                                         "要先添加这一行吗？点“否”放弃这一行，点“取消”回到这一行。");

class TypedLineExits : public EntryWindowsTest {
protected:
    void SetUp() override
    {
        EntryWindowsTest::SetUp();
        Global->s_kc = QStringLiteral("否");
    }

    static bool priced(const EntryCase& c) { return c.quantityColumn == QLatin1String("sl"); }

    // One line of 2 added, then a line of 7 (at 4 where the window has
    // prices) typed and not added.
    void typeLines(const EntryCase& c)
    {
        open(c);
        for (const char* qty : {"2", "7"}) {
            typeText(w->Edit6, QStringLiteral("SP001"));
            typeText(w->Edit7, QStringLiteral("可口可乐"));
            typeText(w->Edit12, QString::fromLatin1(qty));
            if (priced(c))
                typeText(w->Edit13, QStringLiteral("4"));
            if (*qty == '2')
                clickButton(w.get(), QStringLiteral("BitBtn1"));
        }
        ASSERT_EQ(quantities(c, w->shape().kind->scratch), QStringList{"2"});
    }
    QStringList quantities(const EntryCase& c, const QString& table, const QString& where = QString(), const QVariantMap& params = {})
    {
        return column(QStringLiteral("select %1 from %2 %3 order by iid").arg(c.quantityColumn, table, where), params);
    }
    // The typed line is still in the line editors, as typed.
    bool lineStillTyped() { return w->Edit6->text() == QLatin1String("SP001") && w->Edit12->text() == QLatin1String("7"); }

    static void take(TEntryWindow& window, const TEntryWindow::LineExit& exit)
    {
        switch (exit.way) {
        case TEntryWindow::LineExit::Click:
            qobject_cast<QAbstractButton*>(exit.control)->click();
            break;
        case TEntryWindow::LineExit::Trigger:
            qobject_cast<QAction*>(exit.control)->trigger();
            break;
        case TEntryWindow::LineExit::CloseBox:
            window.close();
            break;
        case TEntryWindow::LineExit::Escape:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        }
        processEvents();
    }
};

} // namespace

// Each way out of each window, answered 是, 否 or 取消; any question after
// that is answered 是 by the save (a purchase asks about its payment) and
// 否 elsewhere (whether to drop the document's unsaved lines), and a picker
// or file dialog the way opens is closed. 是 puts the typed line
// into the document: the save stores it, 重填 then starts a new document
// without either line, every other way leaves it among the lines. 否 drops
// it: the save stores the document without it. 取消 changes nothing and
// leaves the line in the editors.
TEST_F(TypedLineExits, EveryWayOutAsksAboutTheTypedLineFirst)
{
    const struct {
        const char* what;
        int answer;
        bool added;
    } answers[] = {{"是", Msg::Yes, true}, {"否", Msg::No, false}, {"取消", Msg::Cancel, false}};
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        const size_t ways = w->lineExits().size();
        ASSERT_GE(ways, 9u);  // save, 重填, 前一张, 后一张, 返回, close box, Esc, goods lookup, import
        w.reset();
        for (size_t i = 0; i < ways; ++i) {
            for (const auto& a : answers) {
                typeLines(c);
                const TEntryWindow::LineExit exit = w->lineExits()[i];
                SCOPED_TRACE(exit.name.toStdString() + " " + a.what);
                const DocumentKind& k = *w->shape().kind;
                const QString no = w->Edit2->text();
                const bool save = exit.control == w->BitBtn6, fresh = exit.control == w->BitBtn4;
                const int stored = sqlCount(k.header);
                msgs.clear();
                msgs.answers.clear();
                msgs.answer(a.answer);
                for (int more = 0; more < 4; ++more)
                    msgs.answer(save ? Msg::Yes : Msg::No);
                for (int more = 0; more < 4; ++more)
                    onDialog([](QDialog* d) { d->reject(); });
                take(*w, exit);
                forgetDialogHandlers();
                EXPECT_EQ(msgs.texts().value(0), kQuestion.arg(w->shape().quantityLabel, QStringLiteral("7")));
                EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
                const QString scratch = k.scratch;
                if (a.answer == Msg::Cancel) {
                    EXPECT_EQ(msgs.shown.size(), 1u) << msgs.texts().join('|').toStdString();
                    EXPECT_TRUE(lineStillTyped());
                    EXPECT_TRUE(w->isVisible());
                    EXPECT_EQ(quantities(c, scratch), QStringList{"2"});
                    EXPECT_EQ(sqlCount(k.header), stored);
                } else if (save) {
                    const QStringList lines = a.added ? QStringList{"2", "7"} : QStringList{"2"};
                    EXPECT_EQ(quantities(c, k.lines, QStringLiteral("where %1= :no").arg(k.key), {{"no", no}}), lines)
                        << msgs.texts().join('|').toStdString();
                    EXPECT_EQ(quantities(c, scratch), QStringList());  // a new document follows
                } else if (fresh) {
                    EXPECT_EQ(quantities(c, scratch), QStringList());
                    EXPECT_EQ(sqlCount(k.header), stored);
                } else {
                    const QStringList lines = a.added ? QStringList{"2", "7"} : QStringList{"2"};
                    EXPECT_EQ(quantities(c, scratch), lines)
                        << msgs.texts().join('|').toStdString();
                    EXPECT_FALSE(lineStillTyped());
                    EXPECT_EQ(sqlCount(k.header), stored);
                }
                w.reset();
            }
        }
    }
}

// Every other button of the window and every command of the grid's menu,
// clicked with a line typed and not added and whatever it opens closed,
// leaves the line in the editors as it was typed, on the document it was
// typed for, and asks nothing about it: a way out that is not among
// lineExits, and so does not ask, fails here.
TEST_F(TypedLineExits, NoOtherButtonOrCommandDropsTheTypedLine)
{
    // The line's own buttons (输入完一行确定 adds it, 重填一行 empties it) and
    // the hidden buttons the program clicks itself.
    const QStringList own = {"BitBtn1", "BitBtn2", "ini", "ini2", "btnfh", "prt", "comje"};
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        // The window's other controls, by their place among its children.
        auto others = [&own](TEntryWindow& window) {
            QSet<QObject*> exits;
            for (const TEntryWindow::LineExit& e : window.lineExits())
                exits.insert(e.control);
            std::vector<QObject*> out;
            for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
                if (!exits.contains(b) && !own.contains(b->objectName()) && b->window() == &window)
                    out.push_back(b);
            for (QAction* a : window.PopupMenu1->actions())
                if (!a->isSeparator() && !exits.contains(a))
                    out.push_back(a);
            return out;
        };
        open(c);
        const size_t count = others(*w).size();
        ASSERT_GE(count, 6u);
        for (size_t i = 0; i < count; ++i) {
            // Each on a window of its own, with its line added and a line typed.
            typeLines(c);
            QObject* control = others(*w).at(i);
            SCOPED_TRACE(control->objectName().toStdString());
            const QString no = w->Edit2->text();
            msgs.clear();
            for (int more = 0; more < 4; ++more)
                onDialog([](QDialog* d) { d->reject(); });
            if (auto* b = qobject_cast<QAbstractButton*>(control))
                b->click();
            else
                qobject_cast<QAction*>(control)->trigger();
            processEvents();
            forgetDialogHandlers();
            EXPECT_TRUE(lineStillTyped()) << w->Edit6->text().toStdString() << " " << w->Edit12->text().toStdString();
            EXPECT_FALSE(msgs.texts().join('|').contains(QStringLiteral("还没有添加到明细中")));
            // Still the document the line was typed for.
            EXPECT_EQ(w->Edit2->text(), no);
            EXPECT_TRUE(w->isVisible());
            w.reset();
        }
    }
}
