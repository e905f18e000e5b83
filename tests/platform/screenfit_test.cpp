// Every window opens whole on the screen it opens on (platform/ui/screenfit.h):
// a dialog shown through Msg::exec over a window on the 1024×768 screen of
// the tests (tests/support/screens.json) keeps room there for a window
// manager's frame and title bar; one larger than that is made as large as
// the room, one whose layout cannot shrink that far scrolls inside, and one
// placed past the screen's edge comes back onto it.
#include "platform/ui/screenfit.h"
#include "support/apptest.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {

// A frame as a window manager draws one on a small screen.
constexpr QMargins kFrame(4, 30, 4, 4);

class ScreenFitTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        small = smallestTestScreen();
        ASSERT_NE(small, nullptr);
        owner = std::make_unique<QWidget>();
        owner->setScreen(small);
        owner->setGeometry(small->availableGeometry().adjusted(8, 40, -8, -8));
        owner->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get()));
    }
    void TearDown() override
    {
        owner.reset();
        AppTest::TearDown();
    }
    QScreen* small = nullptr;
    std::unique_ptr<QWidget> owner;
};

// A dialog with a label standing for its contents (its least size) and 返回
// at the bottom.
struct Shape {
    const char* name;
    QSize contents;       // what the layout cannot give up
    QSize given;          // the size the dialog gives itself
    bool fixed;           // setFixedSize: the layout cannot shrink it
    QPoint placed;        // moved there by hand (relative to the screen), or none
    bool scrolls;         // what the fit does: its contents scroll
};

TEST_F(ScreenFitTest, DialogsKeepToTheScreenTheyOpenOn)
{
    const Shape shapes[] = {
        {"small enough", {300, 200}, {400, 300}, false, {}, false},
        {"wider and taller than the screen", {300, 200}, {1180, 900}, false, {}, false},
        {"a fixed size larger than the screen", {300, 200}, {1100, 760}, true, {}, true},
        {"contents wider than the screen", {1300, 200}, {1300, 400}, false, {}, true},
        {"placed past the right and top edges", {300, 200}, {500, 300}, false, {900, -60}, false},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        QDialog d(owner.get());
        auto* v = new QVBoxLayout(&d);
        auto* contents = new QLabel(QStringLiteral("内容"), &d);
        contents->setMinimumSize(shape.contents);
        v->addWidget(contents, 1);
        auto* back = new QPushButton(QStringLiteral("返回"), &d);
        v->addWidget(back, 0, Qt::AlignRight);
        if (shape.fixed)
            d.setFixedSize(shape.given);
        else
            d.resize(shape.given);
        if (!shape.placed.isNull())
            d.move(small->geometry().topLeft() + shape.placed);
        bool shown = false;
        onDialog([&](QDialog* dialog) {
            shown = true;
            const QRect free = small->availableGeometry();
            EXPECT_EQ(dialog->screen(), small);
            EXPECT_TRUE(free.contains(dialog->frameGeometry()))
                << dialog->frameGeometry().x() << "," << dialog->frameGeometry().y() << " " << dialog->width() << "x"
                << dialog->height();
            EXPECT_LE(dialog->width() + kFrame.left() + kFrame.right(), free.width());
            EXPECT_LE(dialog->height() + kFrame.top() + kFrame.bottom(), free.height());
            auto* area = dialog->findChild<QScrollArea*>();
            EXPECT_EQ(area != nullptr, shape.scrolls);
            if (!shape.scrolls) {
                // As large as it asked where the room allows.
                const QSize room = free.size() - QSize(kFrame.left() + kFrame.right(), kFrame.top() + kFrame.bottom());
                EXPECT_GE(dialog->width(), std::min(shape.given.width(), room.width()) - 16);
                EXPECT_GE(dialog->height(), std::min(shape.given.height(), room.height()) - 16);
            } else if (area) {
                // Whatever it holds is reached by scrolling, 返回 too.
                EXPECT_EQ(contents->minimumSize(), shape.contents);
                area->ensureWidgetVisible(back);
                processEvents();
                const QRect view(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
                EXPECT_TRUE(view.contains(QRect(back->mapToGlobal(QPoint(0, 0)), back->size())));
            }
            dialog->reject();
        });
        Msg::exec(d);
        EXPECT_TRUE(shown);
    }
}

// A window that fits is left as it asked: no scroll area, the size it gave
// itself, its placement left to the window system.
TEST_F(ScreenFitTest, AWindowThatFitsIsLeftAlone)
{
    QWidget w;
    auto* v = new QVBoxLayout(&w);
    v->addWidget(new QLabel(QStringLiteral("内容"), &w));
    w.resize(640, 480);
    EXPECT_FALSE(ScreenFit::fitInto(&w, QSize(1000, 700)));
    EXPECT_EQ(w.size(), QSize(640, 480));
    EXPECT_EQ(w.findChild<QScrollArea*>(), nullptr);
    EXPECT_FALSE(w.testAttribute(Qt::WA_Moved));
}

} // namespace
