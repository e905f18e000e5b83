#include "platform/ui/taborder.h"

#include <QEvent>
#include <QLayout>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>
#include <vector>

namespace {

// A control Tab stops at: it takes Tab itself, its inner parts going with
// it; a tab widget is read through, its tabs and then its pages.
bool isStop(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !qobject_cast<const QTabWidget*>(w);
}

// Hidden controls keep out of the order; a tab page that is not the
// current one is only hidden until its tab is chosen.
bool takesPart(const QWidget* w)
{
    return !w->isWindow() && (!w->isHidden() || qobject_cast<const QStackedWidget*>(w->parentWidget()));
}

struct Placed {
    QWidget* widget;
    QRect rect;
};
using Placements = std::vector<Placed>;

// Splits the controls where a line runs between them, across (`across`
// true: into rows, by their heights) or down (into columns, by their
// widths); one part when no such line exists.
std::vector<Placements> split(Placements items, bool across)
{
    auto from = [across](const Placed& p) { return across ? p.rect.top() : p.rect.left(); };
    auto to = [across](const Placed& p) { return across ? p.rect.top() + p.rect.height() : p.rect.left() + p.rect.width(); };
    std::stable_sort(items.begin(), items.end(), [&](const Placed& a, const Placed& b) { return from(a) < from(b); });
    std::vector<Placements> parts;
    int reach = 0;
    for (const Placed& p : items) {
        if (parts.empty() || from(p) >= reach) {
            parts.emplace_back();
            reach = to(p);
        }
        parts.back().push_back(p);
        reach = std::max(reach, to(p));
    }
    return parts;
}

// Reading order: the rows from the top, each read on its own; a part that
// no line across divides is read by its columns from the left (a tall box
// beside a column of fields after those fields), and each column again by
// its rows. Controls that overlap are read by their centres.
void readInOrder(Placements items, Placements& out)
{
    if (items.size() <= 1) {
        out.insert(out.end(), items.begin(), items.end());
        return;
    }
    for (bool across : {true, false}) {
        std::vector<Placements> parts = split(items, across);
        if (parts.size() > 1) {
            for (Placements& part : parts)
                readInOrder(std::move(part), out);
            return;
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) {
        const QPoint ca = a.rect.center(), cb = b.rect.center();
        return ca.y() != cb.y() ? ca.y() < cb.y() : ca.x() < cb.x();
    });
    out.insert(out.end(), items.begin(), items.end());
}

// The children of a container in reading order.
Placements readingOrder(QWidget* container)
{
    if (QLayout* layout = container->layout())
        layout->activate();
    Placements children;
    for (QObject* o : container->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && takesPart(w))
            children.push_back({w, w->geometry()});
    Placements ordered;
    readInOrder(std::move(children), ordered);
    return ordered;
}

void collectStops(QWidget* container, std::vector<QWidget*>& stops)
{
    for (const Placed& child : readingOrder(container)) {
        if (isStop(child.widget))
            stops.push_back(child.widget);
        else
            collectStops(child.widget, stops);
    }
}

// Tab from each control to the next in reading order.
void applyReadingOrder(QWidget* window)
{
    std::vector<QWidget*> stops;
    collectStops(window, stops);
    for (size_t i = 0; i < stops.size(); ++i) {
        if (auto* note = qobject_cast<QPlainTextEdit*>(stops[i]))
            note->setTabChangesFocus(true);
        else if (auto* text = qobject_cast<QTextEdit*>(stops[i]))
            text->setTabChangesFocus(true);
        if (i > 0)
            QWidget::setTabOrder(stops[i - 1], stops[i]);
    }
}

class ReadingOrder : public QObject {
public:
    explicit ReadingOrder(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched == parent())
            applyReadingOrder(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void TabInReadingOrder(QWidget* window) { new ReadingOrder(window); }
