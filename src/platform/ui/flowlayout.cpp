/*
 * Lays items out in rows for any width. place() serves both setGeometry, which moves the items,
 * and heightForWidth, which only measures, so the height reported for a width is the height the
 * rows then take. sizeHint puts everything on one row, and minimumSize is the widest single item.
 * The layout owns the items in items_: the destructor deletes them, and takeAt hands one to the
 * caller.
 */
#include "platform/ui/flowlayout.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent) {}

FlowLayout::~FlowLayout()
{
    // takeAt(0) shortens the list each time and returns null once it is empty, which ends the
    // loop; deleting an item deletes the item wrapper, not the widget it holds.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

void FlowLayout::addLayout(QLayout* layout)
{
    // Registers the layout as a child of this one before it joins the items.
    addChildLayout(layout);
    addItem(layout);
}

void FlowLayout::insertWidget(int index, QWidget* widget)
{
    // Makes the widget a child of the layout's parent widget before it is placed.
    addChildWidget(widget);
    insertItem(index, new QWidgetItem(widget));
}

void FlowLayout::insertItem(int index, QLayoutItem* item)
{
    // An index out of range is clamped: below zero goes to the front, past the end appends (index
    // 99 among 3 items becomes 3).
    items_.insert(std::clamp(index, 0, int(items_.size())), item);
    // Drops the cached geometry so that the next layout pass places the items again.
    invalidate();
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    // Out of range gives null, which is how callers walking itemAt find the end.
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

namespace {
int styleSpacing(const QLayout* layout, QStyle::PixelMetric metric)
{
    const QWidget* w = layout->parentWidget();
    // Without a parent widget there is no style to ask, so 6 pixels are used.
    return w ? w->style()->pixelMetric(metric, nullptr, w) : 6;
}
} // namespace

int FlowLayout::hSpacing() const
{
    // A negative spacing() means none was set, so the style's metric decides.
    return spacing() >= 0 ? spacing() : styleSpacing(this, QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::vSpacing() const
{
    return spacing() >= 0 ? spacing() : styleSpacing(this, QStyle::PM_LayoutVerticalSpacing);
}

// Only the width matters here; place measures without moving anything.
int FlowLayout::heightForWidth(int width) const { return place(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const
{
    // The widest single item: anything narrower than that cuts it.
    QSize size;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    int width = 0, height = 0, shown = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += hint.width();
        height = std::max(height, hint.height());
        ++shown;
    }
    // Spacing goes only between shown items: hints of 50, 70 and 30 with spacing 6 give 162 plus
    // the margins.
    if (shown > 1)
        width += (shown - 1) * hSpacing();
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

// Places the items row by row inside rect (when apply) and returns the
// height they take. Items of a row share its height, centred in it.
int FlowLayout::place(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int right = area.x() + area.width();
    struct Placed {
        QLayoutItem* item;
        int x, width;
    };
    QList<Placed> row;
    int y = area.y();
    int rowHeight = 0;
    int x = area.x();
    auto finishRow = [&] {
        if (apply)
            for (const Placed& p : row)
                p.item->setGeometry(QRect(p.x, y, p.width, rowHeight));
        y += rowHeight + vSpacing();
        row.clear();
        rowHeight = 0;
        x = area.x();
    };
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // A row wraps only when it already holds an item, so an item wider than the area still
        // gets a row of its own instead of an endless run of empty rows.
        if (!row.isEmpty() && x + hint.width() > right)
            finishRow();
        // An item wider than the whole row gets the row, down to its minimum.
        const int width = std::max(std::min(hint.width(), right - x), item->minimumSize().width());
        row.append({item, x, width});
        rowHeight = std::max(rowHeight, hint.height());
        x += width + hSpacing();
    }
    if (!row.isEmpty())
        finishRow();
    // finishRow adds a spacing after every row, so the last one is taken off again: two rows of 20
    // with spacing 6 give 46. No rows give 0.
    const int used = y == area.y() ? 0 : y - vSpacing() - area.y();
    const QMargins m = contentsMargins();
    return used + m.top() + m.bottom();
}
