/*
 * Shows a picture in a scroll area, either at a zoom or fitted to the window, with fixed channel
 * offsets added for display, and lets the user drag a selection. picture_ is the source, and
 * shown_ is its offset copy, which is what gets painted. The selection is kept in picture pixels;
 * origin and scale map between view and picture. A selection given before there is a picture waits
 * in pendingSelection_ until one arrives. layoutPicture fits the scroll ranges to the scaled size.
 * selectionChanged is emitted on release, not while dragging.
 */
#include "platform/image/pictureview.h"
#include "platform/image/pictureops.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

// The dark background fills whatever the picture leaves free; the cross cursor marks where a
// selection can start.
PictureView::PictureView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::StyledPanel);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(false);
    viewport()->setCursor(Qt::CrossCursor);
}

void PictureView::setPicture(const QImage& picture)
{
    // A new frame of the same size (live view) keeps the selection and a
    // drag in progress; another picture starts without one.
    if (picture.size() != picture_.size()) {
        selection_ = QRect();
        dragging_ = false;
    }
    picture_ = picture;
    // The offsets are applied again to each new picture, live frames included.
    shown_ = PictureOps::offsetChannels(picture_, offsets_[0], offsets_[1], offsets_[2]);
    layoutPicture();
    // The pending corners are view points, so they are converted only after layoutPicture, when
    // the origin is current. They are cleared first so that select does not store them again.
    if (!pendingSelection_.isNull() && hasPicture()) {
        const QRect r = pendingSelection_;
        pendingSelection_ = QRect();
        select(r.left(), r.top(), r.right(), r.bottom());
    }
    viewport()->update();
}

void PictureView::clear()
{
    // clearSelection also emits selectionChanged.
    setPicture(QImage());
    clearSelection();
}

void PictureView::setZoom(double percent)
{
    // Never below 1 percent.
    zoom_ = std::max(1.0, percent);
    layoutPicture();
    viewport()->update();
}

double PictureView::zoom() const
{
    // Fitting takes the smaller ratio: a 1600x900 picture in an 800x600 window gives 50.
    if (!autoFit_ || !hasPicture())
        return zoom_;
    const QSize vp = viewport()->size();
    return std::max(1.0, 100.0 * std::min(double(vp.width()) / picture_.width(), double(vp.height()) / picture_.height()));
}

void PictureView::setAutoFit(bool on)
{
    // zoom_ stays as it was, so turning auto-fit off returns to the earlier zoom.
    autoFit_ = on;
    layoutPicture();
    viewport()->update();
}

void PictureView::setOffsets(int red, int green, int blue)
{
    offsets_[0] = std::clamp(red, -255, 255);
    offsets_[1] = std::clamp(green, -255, 255);
    offsets_[2] = std::clamp(blue, -255, 255);
    // Only the displayed copy carries the offsets.
    shown_ = PictureOps::offsetChannels(picture_, offsets_[0], offsets_[1], offsets_[2]);
    viewport()->update();
}

QImage PictureView::displayed() const { return shown_; }

void PictureView::select(int x1, int y1, int x2, int y2)
{
    // Without a picture, the corners are kept until setPicture.
    if (!hasPicture()) {
        pendingSelection_ = QRect(QPoint(x1, y1), QPoint(x2, y2));
        return;
    }
    // The arguments are view coordinates, turned into the picture pixels they span.
    setSelection(pictureRectBetween(toPicture(QPoint(x1, y1)), toPicture(QPoint(x2, y2))));
}

void PictureView::setSelection(const QRect& pictureRect)
{
    // May be empty when the rectangle misses the picture.
    selection_ = pictureRect.normalized().intersected(picture_.rect());
    viewport()->update();
    Q_EMIT selectionChanged();
}

void PictureView::clearSelection()
{
    pendingSelection_ = QRect();
    selection_ = QRect();
    viewport()->update();
    Q_EMIT selectionChanged();
}

QImage PictureView::selectedRegion() const
{
    // Crops the source picture, so the offsets are not part of the result.
    return hasSelection() ? PictureOps::crop(picture_, selection_) : QImage();
}

QPointF PictureView::origin() const
{
    const QSize vp = viewport()->size();
    const double w = picture_.width() * scale();
    const double h = picture_.height() * scale();
    // Centred while it fits the window, scrolled otherwise.
    const double x = w < vp.width() ? (vp.width() - w) / 2.0 : -horizontalScrollBar()->value();
    const double y = h < vp.height() ? (vp.height() - h) / 2.0 : -verticalScrollBar()->value();
    return {std::floor(x), std::floor(y)};
}

QPointF PictureView::toPicture(const QPoint& viewPoint) const
{
    // Gives fractional picture coordinates; pictureRectBetween rounds them outward.
    return (QPointF(viewPoint) - origin()) / scale();
}

QRect PictureView::toView(const QRect& pictureRect) const
{
    const QPointF o = origin();
    const double s = scale();
    const QPointF tl = o + QPointF(pictureRect.left(), pictureRect.top()) * s;
    // QRect's right edge is inclusive, so +1 reaches the pixel's far side: one pixel at 2x covers
    // two view pixels.
    const QPointF br = o + QPointF(pictureRect.right() + 1, pictureRect.bottom() + 1) * s;
    return QRectF(tl, br).toAlignedRect();
}

QRect PictureView::pictureRectBetween(const QPointF& a, const QPointF& b) const
{
    // Every pixel the rectangle between the two points touches.
    const int left = int(std::floor(std::min(a.x(), b.x())));
    const int top = int(std::floor(std::min(a.y(), b.y())));
    const int right = int(std::ceil(std::max(a.x(), b.x())));
    const int bottom = int(std::ceil(std::max(a.y(), b.y())));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(picture_.rect());
}

void PictureView::layoutPicture()
{
    const QSize vp = viewport()->size();
    // Rounding up keeps the last partial pixel reachable; the range is 0 when the picture fits.
    const int w = int(std::ceil(picture_.width() * scale()));
    const int h = int(std::ceil(picture_.height() * scale()));
    horizontalScrollBar()->setRange(0, std::max(0, w - vp.width()));
    verticalScrollBar()->setRange(0, std::max(0, h - vp.height()));
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setPageStep(vp.height());
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    if (!hasPicture())
        return;
    const QPointF o = origin();
    const QRectF target(o, QSizeF(picture_.width() * scale(), picture_.height() * scale()));
    // Smoothing only when shrinking, so enlarged pixels stay sharp blocks.
    p.setRenderHint(QPainter::SmoothPixmapTransform, scale() < 1.0);
    p.drawImage(target, shown_);
    if (hasSelection()) {
        // The outline is pulled inside the selected pixels. White beneath black dashes stays
        // visible on any picture.
        const QRect r = toView(selection_).adjusted(0, 0, -1, -1);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(r);
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(r);
    }
}

void PictureView::resizeEvent(QResizeEvent* e)
{
    // The scroll ranges, and a fitted zoom, depend on the viewport size.
    QAbstractScrollArea::resizeEvent(e);
    layoutPicture();
}

// origin() reads the scroll bars, so a repaint is all that scrolling needs.
void PictureView::scrollContentsBy(int, int) { viewport()->update(); }

void PictureView::mousePressEvent(QMouseEvent* e)
{
    // Other buttons, and presses made when there is no picture or selection is off, go to the base
    // class.
    if (!selectable_ || !hasPicture() || e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    dragging_ = true;
    // Kept in picture coordinates, so the start stays put if the view scrolls.
    dragStart_ = toPicture(e->position().toPoint());
    // The old selection disappears at once; the signal waits for the release.
    selection_ = QRect();
    viewport()->update();
}

void PictureView::mouseMoveEvent(QMouseEvent* e)
{
    if (!dragging_)
        return;
    // Repaints only; no signal while dragging.
    selection_ = pictureRectBetween(dragStart_, toPicture(e->position().toPoint()));
    viewport()->update();
}

void PictureView::mouseReleaseEvent(QMouseEvent* e)
{
    // The release of another button does not end the drag.
    if (!dragging_ || e->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    selection_ = pictureRectBetween(dragStart_, toPicture(e->position().toPoint()));
    viewport()->update();
    Q_EMIT selectionChanged();  // a click without a drag leaves no selection
}
