// A line in the line editors and not added is never dropped without a word,
// whether the clerk typed it or picked its goods with a lookup and typed
// nothing. Every way out of the line editors (TEntryWindow::lineExits: the
// save, 前一张, 后一张, 重填, 返回, the close box, Esc, the next goods item,
// a source document, an import) asks about it first: 是 adds it and goes
// on, 否 drops it and goes on, 取消 stays on the line. A way that then lets
// the document's lines go (重填, 前一张, 后一张, 返回, a source document
// whose lines replace them) asks about the lines not stored, the one just
// added among them, before it drops any: only 是 there lets them go. Every
// other button and menu command of the window leaves the line where it is.
#include "entrycases.h"
#include "platform/ui/msg.h"
#include "documents/sourcepicker.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <map>

namespace {

const QString kQuestion = QStringLiteral("输入的这一行（商品“SP001 可口可乐”，%1%2）还没有添加到明细中。\n"
                                         "要先添加这一行吗？点“否”放弃这一行，点“取消”回到这一行。");
const QString kUnsaved = QStringLiteral("当前单据的明细还没有保存，确定要放弃这些明细吗？");

// How the line in the line editors came there.
struct LineCase {
    const char* what;
    bool picked;  // SP001 picked with the lookup, nothing typed; else typed by hand
};
const LineCase kLines[] = {{"typed", false}, {"picked", true}};

class TypedLineExits : public EntryWindowsTest {
protected:
    void SetUp() override
    {
        EntryWindowsTest::SetUp();
        Global->s_kc = QStringLiteral("否");
    }

    static bool priced(const EntryCase& c) { return c.quantityColumn == QLatin1String("sl"); }

    // One line of 2 added, then a line in the line editors, not added: 7
    // typed (at 4 where the window has prices), or SP001 picked, which
    // fills in 1.
    void typeLines(const EntryCase& c, const LineCase& l)
    {
        open(c);
        const QString price = priced(c) ? QStringLiteral("4") : QString();
        typeGoodsLine(QStringLiteral("2"), price);
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        if (l.picked)
            pickGoods();
        else
            typeGoodsLine(QStringLiteral("7"), price);
        ASSERT_EQ(quantities(c, w->shape().kind->scratch), QStringList{"2"});
        ASSERT_TRUE(lineStillThere(l)) << w->Edit6->text().toStdString() << " " << w->Edit12->text().toStdString();
    }
    static QString quantity(const LineCase& l) { return l.picked ? QStringLiteral("1") : QStringLiteral("7"); }
    QString question(const LineCase& l) const { return kQuestion.arg(w->shape().quantityLabel, quantity(l)); }
    QStringList quantities(const EntryCase& c, const QString& table, const QString& where = QString(), const QVariantMap& params = {})
    {
        return column(QStringLiteral("select %1 from %2 %3 order by iid").arg(c.quantityColumn, table, where), params);
    }
    // The line is still in the line editors, as it was.
    bool lineStillThere(const LineCase& l)
    {
        return w->Edit6->text() == QLatin1String("SP001") && w->Edit7->text() == QStringLiteral("可口可乐")
               && w->Edit12->text() == quantity(l);
    }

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
    // Whether the way is one of the goods lookups, which fill the line
    // editors anew with what they find.
    bool looksUpGoods(const TEntryWindow::LineExit& exit) const { return exit.control == w->BitBtn11 || exit.control == w->BitBtn15; }
};

} // namespace

// Each way out of each window, with a typed and with a picked line,
// answered 是, 否 or 取消; any question after that is answered 是 by the
// save (a purchase asks about its payment) and 否 elsewhere (whether to let
// the document's unsaved lines go), and a picker or file dialog the way
// opens is closed. 是 puts the line into the document and never ends in a
// dropped line: the save stores it, every other way leaves it among the
// lines, 重填 and 后一张 too, which ask first. 否 drops it: the save stores
// the document without it. 取消 changes nothing and leaves the line in the
// editors. Either way the goods code goes with the line.
TEST_F(TypedLineExits, EveryWayOutAsksAboutTheLineFirst)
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
        for (const LineCase& l : kLines) {
            SCOPED_TRACE(l.what);
            for (size_t i = 0; i < ways; ++i) {
                for (const auto& a : answers) {
                    typeLines(c, l);
                    const TEntryWindow::LineExit exit = w->lineExits()[i];
                    SCOPED_TRACE(exit.name.toStdString() + " " + a.what);
                    const DocumentKind& k = *w->shape().kind;
                    const QString no = w->Edit2->text();
                    const bool save = exit.control == w->BitBtn6, lookup = looksUpGoods(exit);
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
                    EXPECT_EQ(msgs.texts().value(0), question(l));
                    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
                    const QString scratch = k.scratch;
                    const QStringList kept = a.added ? QStringList{"2", quantity(l)} : QStringList{"2"};
                    if (a.answer == Msg::Cancel) {
                        EXPECT_EQ(msgs.shown.size(), 1u) << msgs.texts().join('|').toStdString();
                        EXPECT_TRUE(lineStillThere(l));
                        EXPECT_TRUE(w->isVisible());
                        EXPECT_EQ(quantities(c, scratch), QStringList{"2"});
                        EXPECT_EQ(sqlCount(k.header), stored);
                    } else if (save) {
                        EXPECT_EQ(quantities(c, k.lines, QStringLiteral("where %1= :no").arg(k.key), {{"no", no}}), kept)
                            << msgs.texts().join('|').toStdString();
                        EXPECT_EQ(quantities(c, scratch), QStringList());  // a new document follows
                    } else {
                        // The lines stay, the one added among them: a way
                        // that would let them go asked, and was told no.
                        EXPECT_EQ(quantities(c, scratch), kept) << msgs.texts().join('|').toStdString();
                        EXPECT_EQ(w->Edit2->text(), no);
                        EXPECT_EQ(sqlCount(k.header), stored);
                        for (size_t m = 1; m < msgs.shown.size(); ++m)
                            if (msgs.shown[m].kind == Msg::Request::Box) {
                                const QString& more = msgs.shown[m].text;
                                EXPECT_TRUE(more == kUnsaved || more == QStringLiteral("已经是今天第一张了！")) << more.toStdString();
                            }
                        if (!lookup) {
                            EXPECT_EQ(w->Edit6->text(), QString());  // the code went with the line
                            EXPECT_EQ(w->Edit12->text(), QString());
                        }
                    }
                    w.reset();
                }
            }
        }
    }
}

// 是, then 是 to every question after it: a way that lets the document's
// lines go does so only after it asked whether to (当前单据的明细还没有保存
// …) and was told 是; every way that did not ask keeps the line it added,
// or stores it.
TEST_F(TypedLineExits, OnlyTheQuestionAboutTheUnsavedLinesLetsAnAddedLineGo)
{
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        const size_t ways = w->lineExits().size();
        w.reset();
        for (const LineCase& l : kLines) {
            SCOPED_TRACE(l.what);
            for (size_t i = 0; i < ways; ++i) {
                typeLines(c, l);
                const TEntryWindow::LineExit exit = w->lineExits()[i];
                SCOPED_TRACE(exit.name.toStdString());
                const DocumentKind& k = *w->shape().kind;
                const QString no = w->Edit2->text();
                msgs.clear();
                msgs.answers.clear();
                for (int answer = 0; answer < 5; ++answer)
                    msgs.answer(Msg::Yes);
                for (int more = 0; more < 4; ++more)
                    onDialog([](QDialog* d) { d->reject(); });
                take(*w, exit);
                forgetDialogHandlers();
                const QStringList texts = msgs.texts();
                EXPECT_EQ(texts.value(0), question(l));
                const QStringList stored = quantities(c, k.lines, QStringLiteral("where %1= :no").arg(k.key), {{"no", no}});
                const QStringList kept{"2", quantity(l)};
                if (texts.contains(kUnsaved)) {
                    // Let go: the window closed, or another document is open.
                    EXPECT_TRUE(!w->isVisible() || w->Edit2->text() != no || quantities(c, k.scratch).isEmpty());
                } else {
                    EXPECT_TRUE(stored == kept || quantities(c, k.scratch) == kept)
                        << texts.join('|').toStdString() << " / " << quantities(c, k.scratch).join(',').toStdString();
                }
                w.reset();
            }
        }
    }
}

// A source document picked into a window with lines of its own: 是 to the
// line in the editors adds it, and the source's lines replace the
// document's only after the question that says so (所选…的明细会替换当前
// 单据的明细。当前单据的明细还没有保存…); 否 there keeps every line and the
// document as it was, 是 takes the source. In every window with a source
// button, the hidden ones too.
TEST_F(TypedLineExits, ASourceDocumentReplacesTheLinesOnlyWhenTheClerkLetsThemGo)
{
    // A stored stock-in or stock-out of SP001 × 3, typed in its own window.
    auto storedThrough = [this](const char* kind) {
        return [this, kind] {
            for (const EntryCase& c : entryCases())
                if (c.name == std::string(kind)) {
                    open(c);
                    typeGoodsLine(QStringLiteral("3"), QStringLiteral("4"));
                    clickButton(w.get(), QStringLiteral("BitBtn1"));
                    clickButton(w.get(), QStringLiteral("BitBtn6"));
                    ASSERT_EQ(sqlCount(w->shape().kind->header), 1) << msgs.texts().join(' ').toStdString();
                    w.reset();
                }
        };
    };
    auto salesOrder = [this] {
        if (sqlCount("dd_hzb") != 0)
            return;  // stored for the window before
        sqlExec("insert into dd_hzb(ddbh,khbh,khmc,pyzjh,ddsl,ddje,drq,htbh,ckmc) values('DD1','K001','城东便利店','',5,15,:d,'','总仓')",
                {{"d", QDate::currentDate()}});
        sqlExec("insert into dd_mxb(ddbh,spbh,spmc,xhgg,dw,ddsl,dj,ddje,sfzx,khbh,khmc,drq) "
                "values('DD1','SP001','可口可乐','500ml','瓶',5,3,15,0,'K001','城东便利店',:d)",
                {{"d", QDate::currentDate()}});
    };
    auto request = [this] {
        sqlExec("insert into dd_cghzb(cgdh,djlx,khbh,khmc,drq,sl,je,ddzt,pyzjh,htbh) values('SQ1','申请单','2','东店',:d,5,0,'未打印','','')",
                {{"d", QDate::currentDate()}});
        sqlExec("insert into dd_cgmxb(cgdh,khmc,spbh,spmc,xhgg,dw,sl,drq,ddzt,sfzx) "
                "values('SQ1','东店','SP001','可口可乐','500ml','瓶',5,:d,'未打印',0)",
                {{"d", QDate::currentDate()}});
    };
    const struct {
        const char* window;
        std::function<void()> store;
        const char* source;  // what the question calls it
        const char* lines;   // the quantities the source brings
    } sources[] = {
        {"stock-in return", storedThrough("stock-in"), "入库单", "3"},
        {"stock-out return", storedThrough("stock-out"), "出库单", "3"},
        {"purchase", salesOrder, "订单", "5"},
        {"stock-out", salesOrder, "订单", "5"},
        {"transfer", request, "申请单", "5"},
    };
    // The source picker: every document of the period listed, the first
    // (the one stored) shown with its lines ticked, 选择.
    auto choose = [this] {
        onDialog([](QDialog* d) {
            auto* picker = qobject_cast<TSourcePicker*>(d);
            ASSERT_NE(picker, nullptr) << d->objectName().toStdString();
            clickButton(picker, QStringLiteral("BitBtn1"));
            ASSERT_FALSE(picker->loadedNumber().isEmpty());
            clickButton(picker, QStringLiteral("BitBtn4"));
        });
    };
    for (const auto& s : sources) {
        SCOPED_TRACE(s.window);
        s.store();
        const EntryCase* c = nullptr;
        for (const EntryCase& e : entryCases())
            if (e.name == std::string(s.window))
                c = &e;
        ASSERT_NE(c, nullptr);
        const QString replace =
            QStringLiteral("所选%1的明细会替换当前单据的明细。").arg(QString::fromUtf8(s.source)) + kUnsaved;
        for (const LineCase& l : kLines) {
            SCOPED_TRACE(l.what);
            typeLines(*c, l);
            auto* button = w->findChild<QPushButton*>(QStringLiteral("BitBtn14"));
            ASSERT_NE(button, nullptr);
            bool anExit = false;
            for (const TEntryWindow::LineExit& e : w->lineExits())
                anExit = anExit || e.control == button;
            EXPECT_TRUE(anExit);
            const QString no = w->Edit2->text();
            msgs.clear();
            msgs.answer(Msg::Yes);  // add the line
            msgs.answer(Msg::No);   // keep the lines
            choose();
            button->click();
            processEvents();
            EXPECT_EQ(msgs.texts(), (QStringList{question(l), replace}));
            EXPECT_EQ(quantities(*c, w->shape().kind->scratch), (QStringList{"2", quantity(l)}));
            EXPECT_EQ(w->Edit2->text(), no);
            EXPECT_TRUE(w->Edit9->text().isEmpty());
            // Again, now letting them go: the source's lines are the document's.
            msgs.clear();
            msgs.answer(Msg::Yes);
            choose();
            button->click();
            processEvents();
            EXPECT_EQ(msgs.texts(), QStringList{replace});
            EXPECT_EQ(quantities(*c, w->shape().kind->scratch), QStringList{QString::fromUtf8(s.lines)});
            EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
            w.reset();
        }
    }
}

// Every other button of the window and every command of the grid's menu,
// clicked with a line typed or picked and not added and whatever it opens
// closed, leaves the line in the editors as it was, on the document it was
// entered for, and asks nothing about it: a way out that is not among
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
        for (const LineCase& l : kLines) {
            SCOPED_TRACE(l.what);
            for (size_t i = 0; i < count; ++i) {
                // Each on a window of its own, with its line added and a line entered.
                typeLines(c, l);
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
                EXPECT_TRUE(lineStillThere(l)) << w->Edit6->text().toStdString() << " " << w->Edit12->text().toStdString();
                EXPECT_FALSE(msgs.texts().join('|').contains(QStringLiteral("还没有添加到明细中")));
                // Still the document the line was entered for.
                EXPECT_EQ(w->Edit2->text(), no);
                EXPECT_TRUE(w->isVisible());
                w.reset();
            }
        }
    }
}

// What the line editors held stays with the document it was entered for:
// 前一张 to a stored document leaves no goods code and no quantity typed
// before any goods was chosen in the line editors. The question about a
// line without a quantity names none.
TEST_F(TypedLineExits, TheLineEditorsStayWithTheirDocument)
{
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        typeGoodsLine(QStringLiteral("2"));
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        const QString stored = w->Edit2->text();
        msgs.clear();
        clickButton(w.get(), QStringLiteral("BitBtn6"));
        ASSERT_NE(w->Edit2->text(), stored) << msgs.texts().join('|').toStdString();
        fillHeader(c);
        typeText(w->Edit12, QStringLiteral("9"));  // no goods chosen: no line
        msgs.clear();
        clickButton(w.get(), QStringLiteral("BitBtn16"));
        EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('|').toStdString();
        EXPECT_EQ(w->Edit2->text(), stored);
        EXPECT_EQ(w->Edit12->text(), QString());
        EXPECT_EQ(w->Edit6->text(), QString());

        // A picked line whose quantity was emptied.
        clickButton(w.get(), QStringLiteral("BitBtn4"));
        fillHeader(c);
        pickGoods();
        typeText(w->Edit12, QString());
        msgs.clear();
        msgs.answer(Msg::Cancel);
        clickButton(w.get(), QStringLiteral("BitBtn6"));
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("输入的这一行（商品“SP001 可口可乐”）还没有添加到明细中。\n"
                                                           "要先添加这一行吗？点“否”放弃这一行，点“取消”回到这一行。")});
        w.reset();
    }
}

// The hint under the line editors names the window's own save button, and
// the design button the window's own kind of document.
TEST_F(TypedLineExits, TheWindowsNameTheirOwnButtons)
{
    const std::map<std::string, QString> designs = {
        {"stock-in", QStringLiteral("报表设计")},         {"stock-in return", QStringLiteral("报表设计")},
        {"stock-out", QStringLiteral("出库单报表设计")},  {"stock-out return", QStringLiteral("出库单报表设计")},
        {"purchase", QStringLiteral("报表设计")},         {"transfer", QStringLiteral("调拨单报表设计")},
        {"write-off", QStringLiteral("报损单报表设计")},
    };
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        open(c);
        QStringList hints;
        for (QLabel* l : w->GroupBox1->findChildren<QLabel*>())
            if (l->text().contains(QStringLiteral("整张单录入完后")))
                hints << l->text();
        EXPECT_EQ(hints, QStringList{QStringLiteral("按钮整张单录入完后点“%1”按钮！").arg(w->BitBtn6->text())});
        EXPECT_EQ(w->BitBtn8->text(), designs.at(c.name));
        w.reset();
    }
}
