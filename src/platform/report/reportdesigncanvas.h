#pragma once
#include "platform/report/reportdesigndocument.h"
#include "platform/report/reportexpr.h"

#include <QWidget>
#include <functional>
#include <optional>

// The design view: the sheet with its sections stacked from top to bottom,
// each under a caption strip, and the elements drawn as they print. The
// mouse selects (click, Shift+click, rubber band), moves, resizes by the
// handles, places new elements and drags a section's lower edge; the arrow
// keys move (Shift: resize, Ctrl: by 0.1 mm), Delete deletes.
class ReportDesignCanvas : public QWidget {
    Q_OBJECT
public:
    // Where a section is drawn, in pixels.
    struct Band {
        ReportSectionKind kind;
        QRectF strip;  // the caption strip above the section
        QRectF body;   // the section itself
    };

    explicit ReportDesignCanvas(ReportDesignDocument& doc, QWidget* parent = nullptr);

    // 100 = actual size on the screen.
    void setZoom(int percent);
    int zoom() const { return zoom_; }
    double pxPerMm() const;

    // The kind of element that the next press places; nullopt = selecting.
    void setTool(std::optional<ReportElementKind> k);
    std::optional<ReportElementKind> tool() const { return tool_; }

    // Positions snap to whole millimetres unless switched off.
    void setSnap(bool on) { snap_ = on; }
    bool snap() const { return snap_; }
    double gridStep() const { return snap_ ? 1.0 : 0.0; }

    // Builds the element that a press with a tool places (the designer binds
    // fields and asks for pictures); nullopt cancels.
    std::function<std::optional<ReportElement>(ReportElementKind, ReportSectionKind, const QRectF& mm)> newElement;
    // The name an expression shows under on the design view.
    std::function<QString(const ReportExpr&)> expressionName;

    // Geometry, for the rulers and for tests.
    const std::vector<Band>& bands() const { return bands_; }
    const Band* band(ReportSectionKind k) const;
    double contentLeft() const;   // x of the left margin, px
    double contentRight() const;  // x of the right margin, px
    QRectF paperRect() const;     // the sheet as drawn, px
    QRectF elementRect(const ReportElementRef& r) const;  // px
    QPointF toPixels(ReportSectionKind k, const QPointF& mm) const;
    std::optional<QPointF> pointerMm() const { return pointerMm_; }  // under the mouse
    std::optional<QPointF> pointerPx() const { return pointerPx_; }

    // The elements and sections that name data their form's prints cannot
    // find: marked red until they are mended.
    void setUnprintable(std::vector<ReportElementRef> elements, std::vector<ReportSectionKind> sections);

    QSize sizeHint() const override;

Q_SIGNALS:
    void toolFinished();             // an element was placed: back to selecting
    void pointerMoved(const QString& where);
    void editTextRequested();        // double click on a text
    void layoutChanged();            // zoom or section sizes changed

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    enum class Drag { None, Pending, Move, Resize, Rubber, SectionHeight, Create };

    void relayout();
    const Band* bandAt(double y) const;            // body or strip
    // The other section a move dropped here would put the selection into.
    const Band* dropTarget(const QPointF& px) const;
    std::optional<ReportElementRef> hitElement(const QPointF& px) const;
    int hitHandle(const QPointF& px) const;        // of the one selected element
    std::vector<QPointF> handles(const ReportElementRef& r) const;
    std::optional<ReportSectionKind> edgeAt(const QPointF& px) const;
    QPointF mmIn(const Band& b, const QPointF& px) const;
    // The corners, in mm, of what a drag with a tool places: inside the
    // section, on the grid, a line level or upright when drawn nearly so.
    std::pair<QPointF, QPointF> createdCorners(const Band& b, const QPointF& fromPx, const QPointF& toPx, bool line) const;
    double snapped(double mm) const { return snapToGrid(mm, gridStep()); }
    // How far (mm) the mouse must go along a coordinate before a drag
    // changes it: a grid step, and never less than a hand drifts on the way
    // (a few pixels, which at a small zoom are more than a step).
    double dragTolerance() const;
    void updateCursor(const QPointF& px);
    void reportPointer(const QPointF& px);
    void paintBand(QPainter& p, const Band& b, const QRectF& visible);
    void paintElement(QPainter& p, const ReportElement& e, const QRectF& r);
    void paintOutsidePage(QPainter& p);
    void paintUnprintable(QPainter& p);
    void paintSelection(QPainter& p);
    QFont screenFont(const ReportFont& f) const;
    QString shownText(const ReportElement& e) const;

    ReportDesignDocument& doc_;
    int zoom_ = 100;
    bool snap_ = true;
    std::optional<ReportElementKind> tool_;
    std::vector<Band> bands_;
    QSizeF paper_;  // px, the sheet as drawn

    Drag drag_ = Drag::None;
    QPointF pressPx_;
    QPointF lastPx_;
    ReportSectionKind dragSection_ = ReportSectionKind::Detail;
    ReportElementRef dragElement_;
    int dragHandle_ = -1;
    std::vector<std::pair<ReportElementRef, QRectF>> dragOrigins_;
    double dragStartHeight_ = 0;
    std::optional<QPointF> pointerMm_, pointerPx_;
    std::vector<ReportElementRef> unprintable_;
    std::vector<ReportSectionKind> unprintableSections_;
};
