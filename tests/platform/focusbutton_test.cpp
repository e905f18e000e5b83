#include "stockout/dcckxx.h"
#include "stockout/ckgl.h"
#include "stockout/khsphz.h"
#include "stockout/stockouttest.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

namespace {

class LookupButtonTest : public StockOutTest {};

} // namespace

// A ">>>" that hides when its field loses the focus keeps its place: the
// buttons and fields beside it stay where the mouse is aimed at them.
TEST_F(LookupButtonTest, AHiddenLookupButtonKeepsItsPlace)
{
    std::unique_ptr<TFormdcckxx> picker;
    struct Case {
        const char* window;
        std::function<QWidget*()> open;
        const char* field;   // an edit with a ">>>"
        const char* lookup;  // its ">>>"
        const char* other;   // an edit without one
        const char* beside;  // a control right of the ">>>"
    };
    const Case cases[] = {
        {"Formkhsphz",
         [] {
             item("s_khjsphz")->trigger();
             return Formkhsphz;
         },
         "Edit2", "BitBtn4", "Edit1", "BitBtn1"},  // 统计
        {"Formckgl",
         [] {
             item("s_ckdgl")->trigger();
             return Formckgl;
         },
         "Edit2", "BitBtn2", "Edit1", "spSkinButton5"},  // 查询
        {"Formdcckxx",
         [&picker]() -> QWidget* {
             picker = std::make_unique<TFormdcckxx>();
             picker->show();
             picker->activateWindow();
             return picker.get();
         },
         "Edit4", "BitBtn6", "Edit6", "BitBtn4"},  // 选择
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
        auto* field = child<QLineEdit>(w, c.field);
        auto* other = child<QLineEdit>(w, c.other);
        auto* lookup = child<QWidget>(w, c.lookup);
        auto* beside = child<QWidget>(w, c.beside);
        auto placeOf = [beside] {
            processEvents();  // the layout follows a shown or hidden button
            return beside->mapTo(beside->window(), QPoint(0, 0));
        };

        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), field);
        ASSERT_TRUE(lookup->isVisible());
        const QPoint shown = placeOf();
        QTest::mouseClick(other, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), other);
        ASSERT_FALSE(lookup->isVisible());
        EXPECT_EQ(placeOf(), shown);
    }
}
