// A function opens one way whichever door is used, its menu item or its
// navigation button; and a work window another one opened over comes back
// as it was when that one closes: maximised, its list in sight.
#include "coretest.h"
#include "platform/ui/dbgrid.h"
#include "subsystemwindows.h"

#include <QPushButton>
#include <functional>

namespace {

class Doors : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InstallSubsystemWindows();
        Formmain->showMaximized();
        processEvents();
        ASSERT_TRUE(login("admin", "1"));
    }
    static QMdiSubWindow* subOf(QWidget* w) { return qobject_cast<MdiForm*>(w)->subWindow(); }
};

// 财务收支管理 closes no window, by its item and by its button: 库存管理 stays
// open beside it, a second opening keeps the book, and when the book closes
// by its 返回, 库存管理 fills the work area again with its list.
TEST_F(Doors, TheIncomeAndExpenseBookOpensOneWayByEitherDoor)
{
    const struct {
        const char* name;
        std::function<void()> open;
    } doors[] = {
        {"the menu item", [] { item("N55")->trigger(); }},
        {"the navigation button", [] { clickButton(Formmain, "spSkinButton9"); }},
    };
    for (const auto& door : doors) {
        SCOPED_TRACE(door.name);
        CloseOtherForms();
        processEvents();
        item("N3")->trigger();
        processEvents();
        ASSERT_EQ(openWindows().size(), 1);
        QWidget* stock = openWindows().front();
        ASSERT_TRUE(subOf(stock)->isMaximized());

        door.open();
        processEvents();
        ASSERT_EQ(openWindows().size(), 2);
        EXPECT_TRUE(openWindows().contains(stock));
        QWidget* book = openWindows().front() == stock ? openWindows().back() : openWindows().front();
        door.open();
        processEvents();
        EXPECT_EQ(openWindows().size(), 2);
        EXPECT_TRUE(openWindows().contains(book)) << "opened anew";

        QPushButton* back = nullptr;
        for (QPushButton* b : book->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("返回") && b->isVisibleTo(book))
                back = b;
        ASSERT_NE(back, nullptr);
        QTest::mouseClick(back, Qt::LeftButton);
        processEvents();
        ASSERT_EQ(openWindows(), QList<QWidget*>{stock});
        QMdiSubWindow* sub = subOf(stock);
        EXPECT_TRUE(sub->isMaximized());
        EXPECT_EQ(sub->geometry(), Formmain->mdiArea()->viewport()->rect());
        auto* list = stock->findChild<DbGrid*>();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisible());
        EXPECT_GT(list->viewport()->height(), stock->height() / 2) << "the list is squashed";
    }
}

} // namespace
