// Work the clerk waits for holds the input: what is typed or clicked while
// it runs is dropped, then and once it has ended.
#include "platform/ui/heldinput.h"
#include "platform/ui/progresspainter.h"
#include "support/apptest.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <optional>

namespace {

// A window with a field, a button and a shortcut, as the clerk finds them.
class HeldInputTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(window.get());
        edit = new QLineEdit(window.get());
        button = new QPushButton(QStringLiteral("统计"), window.get());
        l->addWidget(edit);
        l->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        auto* save = new QAction(window.get());
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        window->addAction(save);
        QObject::connect(save, &QAction::triggered, [this] { ++shortcuts; });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        edit->setFocus();
    }
    void TearDown() override
    {
        window.reset();
        AppTest::TearDown();
    }

    // The input as the window system hands it on: queued until the program
    // takes it.
    static void postKey(QWidget* w, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, mods, text));
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, mods, text));
    }
    static void postClick(QWidget* w)
    {
        const QPointF at = QRectF(w->rect()).center();
        const QPointF global = w->mapToGlobal(at);
        QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
    // What the clerk did shows: the field's text, the clicks and shortcuts.
    QString done() const { return QStringLiteral("%1/%2/%3").arg(edit->text()).arg(clicks).arg(shortcuts); }

    std::unique_ptr<QWidget> window;
    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;
    int clicks = 0;
    int shortcuts = 0;
};

} // namespace

// Keys, a click, a shortcut and the wheel that come while the work runs
// reach nothing, neither during the work (whose event loop may run, as a
// backup's does) nor once it has ended; what comes afterwards does. Holds
// nest: input stays held until the outermost ends.
TEST_F(HeldInputTest, InputThatComesWhileWorkRunsIsDropped)
{
    struct Case {
        const char* what;
        std::function<void()> input;
    };
    const Case cases[] = {
        {"keys into the field", [this] { postKey(edit, Qt::Key_A, "a"); }},
        {"a click on the button", [this] { postClick(button); }},
        {"a shortcut", [this] { postKey(edit, Qt::Key_S, QString(), Qt::ControlModifier); }},
        {"the wheel", [this] {
             QCoreApplication::postEvent(button, new QWheelEvent(QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), QPoint(),
                                                                 QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                                                 Qt::NoScrollPhase, false));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            const HeldInput work;
            EXPECT_TRUE(HeldInput::holding());
            c.input();
            {
                const HeldInput inner;
                c.input();
            }
            processEvents();  // the work's own event loop
            c.input();   // still queued when the work ends
        }
        EXPECT_FALSE(HeldInput::holding());
        processEvents();
        EXPECT_EQ(done(), "/0/0");
    }
    postKey(edit, Qt::Key_B, "b");
    postClick(button);
    postKey(edit, Qt::Key_S, QString(), Qt::ControlModifier);
    processEvents();
    EXPECT_EQ(done(), "b/1/1");
}

// A box that the work shows takes what the clerk does while it is up, not
// a key pressed before it came; the hold goes on when it closes.
TEST_F(HeldInputTest, ABoxTheWorkShowsTakesOnlyWhatComesWhileItIsUp)
{
    const HeldInput work;
    QDialog box(window.get());
    postKey(&box, Qt::Key_Escape, QString());  // pressed while the program was busy
    QString typed;
    onDialog([&](QDialog* d) {
        auto* field = new QLineEdit(d);
        field->show();
        d->activateWindow();
        QTest::keyClicks(field, "42");
        typed = field->text();
        d->accept();
    });
    EXPECT_EQ(Msg::exec(box), QDialog::Accepted);
    EXPECT_EQ(typed, "42");
    EXPECT_TRUE(HeldInput::holding());
    postKey(edit, Qt::Key_A, "a");
    processEvents();
    EXPECT_EQ(done(), "/0/0");
}

// Long work on the program's own thread shows a box saying what it does,
// whose bar follows the work, and takes it away when the work ends; work
// known to be short shows none but holds the input all the same.
TEST_F(HeldInputTest, LongWorkShowsItsProgressInABoxOfItsOwn)
{
    qint64 ms = 0;
    struct TestClock {
        explicit TestClock(qint64& ms) { ProgressPainter::setClock([&ms] { return ms += 100; }); }
        ~TestClock() { ProgressPainter::setClock({}); }
    } clock(ms);
    auto boxes = [] {
        QList<QWidget*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("LongWork") && w->isVisible())
                shown << w;
        return shown;
    };
    {
        LongWork work(QStringLiteral("正在生成打印页面，请稍候……"));
        ASSERT_EQ(boxes().size(), 1);
        QWidget* box = boxes().first();
        EXPECT_EQ(child<QLabel>(box, "Label1")->text(), "正在生成打印页面，请稍候……");
        work.progress(30, 120);
        auto* bar = child<QProgressBar>(box, "Animate1");
        EXPECT_EQ(QStringLiteral("%1/%2").arg(bar->value()).arg(bar->maximum()), "30/120");
        postClick(button);
    }
    processEvents();
    EXPECT_TRUE(boxes().isEmpty());
    {
        LongWork work(QStringLiteral("正在生成打印页面，请稍候……"), false);
        EXPECT_TRUE(boxes().isEmpty());
        EXPECT_TRUE(HeldInput::holding());
        postClick(button);
    }
    processEvents();
    EXPECT_EQ(clicks, 0);
}
