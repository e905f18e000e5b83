#include "purchasetest.h"

#include <QApplication>
#include <QTest>

namespace {

// The purchase window worked from the keyboard alone.
class PurchaseKeys : public PurchaseTest {
protected:
    // The controls Tab visits from `first` on, by key events, until it
    // reaches `last` (or walks too far).
    QStringList tabWalk(QWidget* first, QWidget* last)
    {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        first->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (QWidget* at = w->focusWidget(); at && visited.size() < 40; at = w->focusWidget()) {
            QWidget* named = qobject_cast<QComboBox*>(at->parentWidget()) ? at->parentWidget() : at;
            visited << named->objectName();
            if (at == last)
                break;
            QTest::keyClick(at, Qt::Key_Tab);
        }
        return visited;
    }
};

} // namespace

// Tab walks the header as it reads, row by row from the left: the order
// number and 直接选择订单 at the end of the first row, the deposit between
// the address and the contract, the kind beside the salesperson; then the
// line editors. A request has no 先添加供货商 to stop at.
TEST_F(PurchaseKeys, TabReadsTheHeaderRowByRow)
{
    const struct {
        const char* kind;
        QStringList order;
    } cases[] = {
        {"采购单", {"Edit1", "BitBtn12", "Edit2", "Edit21", "BitBtn10", "BitBtn7", "Edit9", "BitBtn14", "Edit3", "Edit4",
                    "Edit16", "Edit5", "Edit57", "Edit19", "ComboBox4", "edjlx", "Edit20", "Edit6"}},
        {"申请单", {"Edit1", "BitBtn12", "Edit2", "Edit21", "BitBtn10", "Edit9", "BitBtn14", "Edit3", "Edit4", "Edit16",
                    "Edit5", "Edit57", "Edit19", "ComboBox4", "edjlx", "Edit20", "Edit6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        openKind(QString::fromUtf8(c.kind));
        EXPECT_EQ(tabWalk(w->Edit1, w->Edit6), c.order);
    }
}

// Escape closes the window as 返回 does; a document whose typed lines are
// not stored asks first, and "否" keeps it open with everything typed.
TEST_F(PurchaseKeys, EscapeAsksBeforeDroppingTypedLines)
{
    const struct {
        const char* name;
        bool typeALine;
        int answer;  // to the question
        bool asked;
        bool closed;
    } cases[] = {
        {"nothing typed", false, Msg::Yes, false, true},
        {"a line typed, kept", true, Msg::No, true, false},
        {"a line typed, dropped", true, Msg::Yes, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openKind(QStringLiteral("采购单"));
        supplier();
        if (c.typeALine)
            typeLine("SP003", QStringLiteral("矿泉水"), "2", "1");
        msgs.clear();
        if (c.asked)
            msgs.answer(c.answer);
        w->Edit6->setFocus();
        QTest::keyClick(w->Edit6, Qt::Key_Escape);
        EXPECT_EQ(boxes(), c.asked ? QStringList{QStringLiteral("当前单据的明细还没有保存，确定要放弃这些明细吗？")} : QStringList());
        EXPECT_EQ(w->isVisible(), !c.closed);
        EXPECT_EQ(w->Edit21->text(), "G001");
        EXPECT_EQ(sqlCount("dd_cgmxbls"), c.typeALine ? 1 : 0);
        EXPECT_EQ(sqlCount("dd_cghzb"), 0);
    }
}

// A request's branch from the keyboard: Enter in the code opens the branch
// list, Tab goes round its list and buttons, Down and Enter take a branch
// and the focus goes on to the contact.
TEST_F(PurchaseKeys, ABranchIsChosenWithTheKeyboard)
{
    openKind(QStringLiteral("申请单"));
    onDialog([](QDialog* d) {
        const ClosesOnExit close{d};
        ASSERT_TRUE(bringToFront(d));
        auto* grid = child<DbGrid>(d, "DBGrid1");
        ASSERT_EQ(QApplication::focusWidget(), grid);
        QStringList tabbed;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabbed << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(tabbed, QStringList({"BitBtn1", "BitBtn2", "DBGrid1"}));
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    w->Edit21->setFocus();
    QTest::keyClick(w->Edit21, Qt::Key_Return);
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_EQ(w->Edit21->text(), "2");
    EXPECT_EQ(w->Edit3->text(), QStringLiteral("东店"));
    w->activateWindow();  // back from the picker, as the window manager does
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(QApplication::focusWidget(), w->Edit4);
}

// A cell of the lines typed over with text that is no number is refused in
// the clerk's words, naming the column and the text, and the line keeps its
// figures.
TEST_F(PurchaseKeys, AGridCellThatIsNoNumberIsRefusedInChinese)
{
    openKind(QStringLiteral("采购单"));
    supplier();
    typeLine("SP003", QStringLiteral("矿泉水"), "2", "1");
    const auto line = [this] {
        return sqlValue("select sl||'/'||dj||'/'||je from dd_cgmxbls").toString();
    };
    const QString before = line();
    const std::pair<const char*, const char*> columns[] = {{"sl", "数量"}, {"dj", "单价"}, {"je", "金额"}};
    for (const auto& [field, name] : columns) {
        // A quantity is held to its own bound.
        const bool quantity = QLatin1String(field) == QLatin1String("sl");
        const std::pair<const char*, const char*> refusals[] = {
            {"inf", "“inf”不是有效的数字"}, {"abc", "“abc”不是有效的数字"},
            {"1e300", quantity ? "“1e300”超出了账上能记的最大数量（须小于10亿）" : "“1e300”超出了账上能记的最大数字（须小于1万亿）"}};
        for (const auto& [text, refusal] : refusals) {
            SCOPED_TRACE(testing::Message() << field << " " << text);
            msgs.clear();
            editCell(0, field, QString::fromLatin1(text));
            EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(name) + QString::fromUtf8(refusal)});
            EXPECT_EQ(line(), before);
        }
    }
}
