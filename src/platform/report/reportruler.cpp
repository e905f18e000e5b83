/*
 * Paints a millimetre ruler along one side of the report design canvas. The canvas gives the scale
 * in pixels per millimetre, the paper and printable edges, the band strips and the pointer
 * position. The scroll area gives the offset that is subtracted from every canvas pixel. Either
 * scroll bar, a layout change or a pointer move triggers a repaint. paintScale draws the ticks and
 * labels for both orientations.
 */
#include "platform/report/reportruler.h"
#include "platform/report/reportdesigncanvas.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

ReportRuler::ReportRuler(Qt::Orientation o, ReportDesignCanvas* canvas, QScrollArea* scroll, QWidget* parent)
    : QWidget(parent), o_(o), canvas_(canvas), scroll_(scroll)
{
    setObjectName(o == Qt::Horizontal ? QStringLiteral("rulerH") : QStringLiteral("rulerV"));
    if (o == Qt::Horizontal)
        setFixedHeight(thickness);
    else
        setFixedWidth(thickness);
    // A repaint is enough, because paintEvent reads every position fresh from the canvas.
    auto repaint = [this] { update(); };
    connect(scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(canvas, &ReportDesignCanvas::layoutChanged, this, repaint);
    connect(canvas, &ReportDesignCanvas::pointerMoved, this, repaint);
}

QSize ReportRuler::sizeHint() const { return {thickness, thickness}; }

// Ticks from `from` to `to` mm, 0 at `originPx` on the canvas.
void ReportRuler::paintScale(QPainter& p, double from, double to, double originPx, double z, double offset)
{
    const bool h = o_ == Qt::Horizontal;
    // Labels thin out as the scale shrinks; at 2 px per mm, for example, only every 20 mm gets a
    // number.
    const int labelEvery = z >= 3 ? 10 : z >= 1.5 ? 20 : 50;
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    // Only whole millimetres inside from..to get a tick.
    for (int mm = int(std::ceil(from)); mm <= int(std::floor(to)); ++mm) {
        const double pos = originPx + mm * z - offset;
        int len = 0;
        // Ticks are 9 px long every 10 mm and 6 px every 5 mm. Single millimetres get a 3 px tick
        // only from 3 px per mm upward, and are skipped below that.
        if (mm % 10 == 0)
            len = 9;
        else if (mm % 5 == 0)
            len = 6;
        else if (z >= 3)
            len = 3;
        if (!len)
            continue;
        p.setPen(QColor(0x55, 0x5d, 0x68));
        if (h)
            p.drawLine(QPointF(pos, thickness - len), QPointF(pos, thickness));
        else
            p.drawLine(QPointF(thickness - len, pos), QPointF(thickness, pos));
        if (mm % labelEvery == 0) {
            // Millimetres before the origin are negative but are labelled without a sign.
            const QString t = QString::number(std::abs(mm));
            if (h) {
                p.drawText(QRectF(pos + 2, 1, 30, 11), Qt::AlignLeft | Qt::AlignTop, t);
            } else {
                p.save();
                // Vertical labels are turned a quarter turn to fit the narrow ruler.
                p.translate(2, pos + 2);
                p.rotate(90);
                p.drawText(QRectF(0, -11, 30, 11), Qt::AlignLeft | Qt::AlignBottom, t);
                p.restore();
            }
        }
    }
}

void ReportRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xe4, 0xe7, 0xeb));
    const double z = canvas_->pxPerMm();
    const bool h = o_ == Qt::Horizontal;
    // Canvas pixels become ruler pixels by subtracting the scroll position along the ruler's
    // direction.
    const double offset = h ? scroll_->horizontalScrollBar()->value() : scroll_->verticalScrollBar()->value();
    const auto pointer = canvas_->pointerPx();
    if (h) {
        // The printable width white, the margins grey.
        const double left = canvas_->contentLeft();
        const QRectF paper = canvas_->paperRect();
        p.fillRect(QRectF(paper.left() - offset, 0, paper.width(), thickness), QColor(0xf4, 0xf5, 0xf7));
        p.fillRect(QRectF(left - offset, 0, canvas_->contentRight() - left, thickness), Qt::white);
        // Measured from the printable left edge: with a 20 mm left margin, the scale runs from -20
        // at the paper's edge to 0 at the margin.
        paintScale(p, (paper.left() - left) / z, (paper.right() - left) / z, left, z, offset);
        if (pointer) {
            p.setPen(QColor(0xd9, 0x30, 0x30));
            p.drawLine(QPointF(pointer->x() - offset, 0), QPointF(pointer->x() - offset, thickness));
        }
    } else {
        for (const auto& b : canvas_->bands()) {
            // Each band's strip is drawn dark and its body white, and each body gets its own scale
            // that starts at 0.
            p.fillRect(QRectF(0, b.strip.top() - offset, thickness, b.strip.height()), QColor(0xc9, 0xcf, 0xd8));
            p.fillRect(QRectF(0, b.body.top() - offset, thickness, b.body.height()), Qt::white);
            p.save();
            // Clipped to the body so ticks do not run into the next strip; the extra pixel keeps
            // the tick on the body's bottom edge visible.
            p.setClipRect(QRectF(0, b.body.top() - offset, thickness, b.body.height() + 1));
            paintScale(p, 0, b.body.height() / z, b.body.top(), z, offset);
            p.restore();
        }
        if (pointer) {
            p.setPen(QColor(0xd9, 0x30, 0x30));
            p.drawLine(QPointF(0, pointer->y() - offset), QPointF(thickness, pointer->y() - offset));
        }
    }
    p.setPen(QColor(0xa8, 0xb0, 0xbb));
    if (h)
        p.drawLine(0, height() - 1, width(), height() - 1);
    else
        p.drawLine(width() - 1, 0, width() - 1, height());
}
