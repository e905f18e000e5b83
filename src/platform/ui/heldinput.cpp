#include "platform/ui/heldinput.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <vector>

namespace {

// Whether the hold is taking what the window system still has for the
// program as it ends.
bool draining = false;

// What the clerk does: keys, clicks, the wheel, touch and pen, the input
// method, and a window's close box clicked while the program was busy. The
// close box comes as the window system's close, as a close the program
// asks for itself does (a dialog the work answers and closes): only one
// still waiting when the work ends is the clerk's.
bool isInput(const QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::NativeGesture:
        return true;
    case QEvent::Close:
        return draining && e->spontaneous();
    default:
        return false;
    }
}

class DropInput : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override { return isInput(e); }
};

// The holds alive, and for each lift alive the holds there were when it
// began: input is held while there are more holds than the innermost lift
// found (a hold begun while a box is up holds the box too).
int depth = 0;
std::vector<int> lifts;
bool held = false;
DropInput* dropper = nullptr;

bool shouldHold() { return depth > (lifts.empty() ? 0 : lifts.back()); }

// Takes what the window system has for the program now (and what is posted
// already) with the filter on: the input among it is dropped.
void drain()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::sync();
}

// Puts the filter on or takes it off as the holds and lifts now ask; input
// still on its way is dropped before it comes off.
void follow()
{
    if (!qApp || shouldHold() == held)
        return;
    if (!held) {
        if (!dropper)
            dropper = new DropInput;
        qApp->installEventFilter(dropper);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        held = true;
        return;
    }
    // What the drain runs may hold and let go again: the outermost drain
    // takes the filter off, once.
    if (draining)
        return;
    draining = true;
    drain();
    draining = false;
    if (!held || shouldHold())
        return;
    qApp->removeEventFilter(dropper);
    QApplication::restoreOverrideCursor();
    held = false;
}

// Ends a wait once the window watched is exposed, after the expose itself
// has been handled (the window draws itself then).
class ExposeWait : public QObject {
public:
    ExposeWait(QWindow* window, QEventLoop* loop) : loop_(loop) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QMetaObject::invokeMethod(loop_, &QEventLoop::quit, Qt::QueuedConnection);
        return false;
    }

private:
    QEventLoop* loop_;
};

} // namespace

HeldInput::HeldInput()
{
    ++depth;
    follow();
}

HeldInput::~HeldInput()
{
    --depth;
    follow();
}

bool HeldInput::holding() { return held; }

HeldInput::Lifted::Lifted()
{
    lifts.push_back(depth);
    follow();
}

HeldInput::Lifted::~Lifted()
{
    lifts.pop_back();
    follow();
}

void ShowDrawn(QWidget* w, int waitMs)
{
    w->show();
    w->raise();
    QWindow* window = w->windowHandle();
    if (window && !window->isExposed()) {
        QEventLoop loop;
        ExposeWait exposed(window, &loop);
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    w->repaint();
    QCoreApplication::processEvents();
}

LongWork::LongWork(const QString& text, bool shown)
{
    if (!shown)
        return;
    QWidget* over = QApplication::activeModalWidget();
    if (!over)
        over = QApplication::activeWindow();
    // Above whatever opens meanwhile: the preview opens over it as it lays out its first pages.
    auto* box = new QDialog(over, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    box->setObjectName(QStringLiteral("LongWork"));
    box->setWindowTitle(Application::title());
    auto* label = new QLabel(text, box);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    bar_ = new QProgressBar(box);
    bar_->setObjectName(QStringLiteral("Animate1"));
    bar_->setRange(0, 0);  // moving until the first step is told
    bar_->setTextVisible(false);
    auto* l = new QVBoxLayout(box);
    l->addWidget(label);
    l->addWidget(bar_);
    box->resize(qMax(320, label->sizeHint().width() + 40), 110);
    const QWidget* centre = over ? over->window() : nullptr;
    const QRect room = centre ? centre->frameGeometry()
                              : (box->screen() ? box->screen()->availableGeometry() : QRect(0, 0, 1024, 768));
    box->move(room.center() - box->rect().center());
    box_ = box;
    ShowDrawn(box);
    paint_ = ProgressPainter(bar_);
}

LongWork::~LongWork()
{
    delete box_.data();
}

void LongWork::progress(int done, int total) { paint_(0, qMax(total, 1), qBound(0, done, qMax(total, 1))); }
