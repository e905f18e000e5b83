#include "platform/ui/screenfit.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QSizeGrip>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace {

// A window manager's frame as the smallest screens meet it: borders of a
// few pixels and a title bar of up to 34.
constexpr QMargins kFrameAllowance(6, 34, 6, 6);

const char kScrolls[] = "screenFitScrolls";

QMargins widest(QMargins a, const QMargins& b)
{
    return QMargins(std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
                    std::max(a.bottom(), b.bottom()));
}

// What the window's layout cannot give up, at the width it will have: a
// band that wraps onto more rows asks for their height.
QSize need(const QWidget* window, int width)
{
    QSize n = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (const QLayout* l = window->layout(); l && l->hasHeightForWidth())
        n.setHeight(std::max(n.height(), l->totalHeightForWidth(std::max(width, n.width()))));
    return n;
}

// Boxes and file dialogs lay themselves out anew as they change: they are
// only kept within the room.
bool laysItselfOut(const QWidget* window)
{
    return qobject_cast<const QMessageBox*>(window) || qobject_cast<const QFileDialog*>(window)
           || qobject_cast<const QInputDialog*>(window);
}

// The window's contents go into a scroll area that fills it; a fixed size
// of the window goes along to the contents.
bool scrollContents(QWidget* window)
{
    if (window->property(kScrolls).toBool())
        return true;
    QLayout* layout = window->layout();
    if (!layout || laysItselfOut(window))
        return false;
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("ScreenFitContents"));
    inner->setMinimumSize(window->minimumSize());
    inner->setMaximumSize(window->maximumSize());
    inner->setLayout(layout);  // takes it from the window, with the widgets it lays out
    // What the window places by hand goes along where it was.
    for (QWidget* c : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->isWindow() || c == inner || qobject_cast<QSizeGrip*>(c))
            continue;
        const bool hidden = c->isHidden();
        const QRect at = c->geometry();
        c->setParent(inner);
        c->setGeometry(at);
        c->setVisible(!hidden);
    }
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("ScreenFitScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(inner);
    auto* v = new QVBoxLayout(window);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(area);
    window->setProperty(kScrolls, true);
    return true;
}

int areaOf(const QWidget* w) { return w->width() * w->height(); }

// The window a window opens over: its parent's window, else the modal
// window in front, else the active window, else the largest window shown.
const QWidget* windowOver(const QWidget* window)
{
    const auto usable = [window](const QWidget* w) { return w && w != window && w->isVisible() && !w->isMinimized(); };
    if (const QWidget* p = window->parentWidget() ? window->parentWidget()->window() : nullptr; usable(p))
        return p;
    if (const QWidget* m = QApplication::activeModalWidget(); usable(m))
        return m;
    if (const QWidget* a = QApplication::activeWindow(); usable(a))
        return a;
    const QWidget* largest = nullptr;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (usable(w) && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)
            && (!largest || areaOf(w) > areaOf(largest)))
            largest = w;
    return largest;
}

// A point kept inside a room by a rectangle of `size` placed there.
QPoint inside(const QPoint& at, const QSize& size, const QRect& room)
{
    return QPoint(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())),
                  std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
}

} // namespace

namespace ScreenFit {

QMargins frameAllowance()
{
    QMargins m = kFrameAllowance;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowHandle() && !(w->windowFlags() & Qt::FramelessWindowHint))
            m = widest(m, w->windowHandle()->frameMargins());
    return m;
}

QScreen* screenOf(const QWidget* window)
{
    if (window->isVisible() && window->screen())
        return window->screen();
    if (const QWidget* over = windowOver(window))
        return over->screen();
    return QGuiApplication::primaryScreen();
}

QRect roomFor(const QWidget* window)
{
    const QScreen* screen = screenOf(window);
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return free.marginsRemoved(frameAllowance());
}

QSize intendedSize(const QWidget* window)
{
    if (window->testAttribute(Qt::WA_Resized) || window->isVisible())
        return window->size();
    return window->sizeHint().expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
}

bool fitInto(QWidget* window, const QSize& roomGiven)
{
    const QSize room = roomGiven.expandedTo(QSize(200, 150));
    const QSize intended = intendedSize(window);
    const QSize needed = need(window, std::min(intended.width(), room.width()));
    const bool scrolls = (needed.width() > room.width() || needed.height() > room.height()) && scrollContents(window);
    if (intended.width() > room.width() || intended.height() > room.height() || scrolls)
        window->resize(intended.boundedTo(room));
    return scrolls;
}

void fit(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    const bool shown = window->isVisible();
    if (QScreen* screen = screenOf(window); !shown && screen && window->screen() != screen)
        window->setScreen(screen);
    // The size it shows at, settled now, so that it is placed at that size.
    if (!shown && !window->testAttribute(Qt::WA_Resized) && !laysItselfOut(window))
        window->adjustSize();
    const QRect room = roomFor(window);
    fitInto(window, room.size());
    const QRect at = window->geometry();
    if (shown || window->testAttribute(Qt::WA_Moved)) {
        // Where it stands, or was put, as far as its frame stays on the screen.
        if (const QPoint in = inside(at.topLeft(), at.size(), room); in != at.topLeft())
            window->setGeometry(QRect(in, at.size()));
        return;
    }
    // A box centres itself over its window when it shows, within the screen.
    if (laysItselfOut(window))
        return;
    // Centred over the window it opens over, its frame on the screen.
    const QWidget* over = windowOver(window);
    QRect placed(QPoint(), at.size());
    placed.moveCenter(over ? over->frameGeometry().center() : room.center());
    window->setGeometry(QRect(inside(placed.topLeft(), placed.size(), room), placed.size()));
}

} // namespace ScreenFit
