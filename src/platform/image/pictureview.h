#pragma once
#include <QAbstractScrollArea>
#include <QImage>
#include <QRect>

// A picture view with zoom, fit to the window, per-channel display offsets
// and a selection rectangle that the mouse draws (press, drag, release) or
// the program sets. The selection is kept in picture pixels, so it stays on
// the same part of the picture when the zoom changes.
class PictureView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    // Keeps the selection when the size stays (the next frame of a camera).
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    bool hasPicture() const { return !picture_.isNull(); }
    void clear();

    // Zoom in percent (at least 1). Ignored while the view fits the picture.
    void setZoom(double percent);
    double zoom() const;  // the zoom in use, the fitted one included
    // Fit: the whole picture fills the window, keeping its proportions.
    void setAutoFit(bool on);
    bool autoFit() const { return autoFit_; }

    // Offsets added to red, green and blue when the picture is drawn; the
    // stored pixels stay as they are.
    void setOffsets(int red, int green, int blue);
    // The picture as it is displayed, at 100 %: the offsets drawn in.
    QImage displayed() const;

    // Whether the mouse may draw a selection.
    void setSelectable(bool on) { selectable_ = on; }
    // Selects the rectangle between two corners given in window
    // coordinates, replacing the previous selection. Without a picture the
    // rectangle waits for the next one.
    void select(int x1, int y1, int x2, int y2);
    void setSelection(const QRect& pictureRect);  // in picture pixels
    void clearSelection();
    bool hasSelection() const { return !selection_.isEmpty(); }
    QRect selection() const { return selection_; }
    // The stored pixels inside the selection; null without one.
    QImage selectedRegion() const;

    // Window and picture coordinates.
    QPointF toPicture(const QPoint& viewPoint) const;
    QRect toView(const QRect& pictureRect) const;

Q_SIGNALS:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double scale() const { return zoom() / 100.0; }
    QPointF origin() const;  // where picture pixel (0,0) lies in the window
    void layoutPicture();    // scroll ranges after a change of size or zoom
    QRect pictureRectBetween(const QPointF& a, const QPointF& b) const;

    QImage picture_;
    QImage shown_;  // picture_ with the offsets, made when they change
    int offsets_[3] = {0, 0, 0};
    double zoom_ = 100.0;
    bool autoFit_ = false;
    bool selectable_ = true;
    QRect selection_;
    QRect pendingSelection_;  // window coordinates, waiting for a picture
    bool dragging_ = false;
    QPointF dragStart_;
};
