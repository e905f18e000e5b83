/*
 * Draws a report template as a stack of sections on a sheet and turns mouse and key input into
 * edits of the shared design document. relayout turns the document's sections into bands, each a
 * fixed-height caption strip above a body whose height is the section's height at the current
 * zoom. Hit tests, painting and millimetre conversion all go through those bands, so relayout must
 * run after any change of zoom or template, and the constructor ties it to the document's changed
 * signal. A press picks the drag kind (create, resize, section height, move or rubber band); moves
 * apply live changes to the document, and the release commits them, transfers the elements or adds
 * a new one. Keys nudge, resize, select or delete the selection.
 */
#include "platform/report/reportdesigncanvas.h"
#include "platform/report/reportengine.h"
#include "platform/report/reportfieldbinding.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr double pad = 24;      // desk around the sheet, px
constexpr double stripH = 18;   // caption strip of a section, px
constexpr double handleR = 3.5; // half a handle, px
constexpr double edgeGrip = 3;  // how near a section's lower edge a press grabs it, px

const QColor deskColor(0xa9, 0xb1, 0xbb);
const QColor selColor(0x1e, 0x6f, 0xd9);

// Distance from p to the segment a–b. p is projected onto the line and the parameter is clamped to
// 0..1, so a point past either end measures to that end; a zero-length segment measures to a.
// Example: a (0,0), b (10,0), p (15,3) gives t 1.5, clamped to 1, so the distance to (10,0) is
// about 5.83.
double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    double t = len2 > 0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return QLineF(p, a + t * d).length();
}

Qt::CursorShape handleCursor(int h, bool line)
{
    if (line)
        return Qt::CrossCursor;
    // Indexed by handle number in the order handles() returns them: corners and edge midpoints
    // clockwise from the top left, so opposite corners share a diagonal cursor.
    static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                             Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    return shapes[h];
}

} // namespace

ReportDesignCanvas::ReportDesignCanvas(ReportDesignDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc)
{
    setObjectName(QStringLiteral("canvas"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(false);
    // Any document change may alter section heights or the page, so the bands are rebuilt before
    // the repaint.
    connect(&doc_, &ReportDesignDocument::changed, this, [this] {
        relayout();
        update();
    });
    // A selection change alters only what is drawn, not the layout, so a repaint is enough.
    connect(&doc_, &ReportDesignDocument::selectionChanged, this, qOverload<>(&QWidget::update));
    relayout();
}

// Screen pixels per millimetre. For example, zoom 100 at 96 dpi gives 96 / 25.4, about 3.78.
double ReportDesignCanvas::pxPerMm() const { return zoom_ / 100.0 * logicalDpiX() / 25.4; }

// The distance in millimetres that a drag must exceed before a coordinate changes: at least one
// grid step, and at least four screen pixels. At low zoom the pixel term wins: 25 % at 96 dpi is
// about 0.94 px/mm, so four pixels is about 4.2 mm.
double ReportDesignCanvas::dragTolerance() const
{
    constexpr double handDriftPx = 4;
    return std::max(gridStep(), handDriftPx / pxPerMm());
}

void ReportDesignCanvas::setZoom(int percent)
{
    // Clamped to 25–400 %; for example, 500 becomes 400.
    zoom_ = std::clamp(percent, 25, 400);
    relayout();
    update();
}

void ReportDesignCanvas::setTool(std::optional<ReportElementKind> k)
{
    tool_ = k;
    setCursor(k ? Qt::CrossCursor : Qt::ArrowCursor);
}

// ------------------------------------------------------------ geometry

void ReportDesignCanvas::relayout()
{
    // Bands are stacked from the top margin down. Each gets an 18 px strip, the same at every
    // zoom, then a body of its height in mm times px/mm, so the strips take screen space only.
    const double z = pxPerMm();
    const ReportPage& page = doc_.tpl().page;
    const double paperW = page.sheetSize().width() * z;
    double y = pad + page.marginTop * z;
    bands_.clear();
    for (const ReportSection& s : doc_.tpl().sections()) {
        Band b{s.kind, QRectF(pad, y, paperW, stripH), {}};
        y += stripH;
        b.body = QRectF(pad, y, paperW, s.height * z);
        y += s.height * z;
        bands_.push_back(b);
    }
    if (bands_.empty())
        y += 40;  // room for the hint
    y += page.marginBottom * z;
    // The sheet drawn is as tall as the stacked bands plus both margins, not the paper's own
    // height.
    paper_ = QSizeF(paperW, y - pad);
    // The desk pad is added on both sides and below. For example, a 210 mm sheet at about 3.78
    // px/mm is about 794 px wide, giving 842 px.
    const QSize need(int(std::ceil(pad * 2 + paperW)), int(std::ceil(y + pad)));
    // sizeHint returns this minimum, and layoutChanged tells listeners the size may have changed.
    setMinimumSize(need);
    updateGeometry();
    Q_EMIT layoutChanged();
}

QSize ReportDesignCanvas::sizeHint() const { return minimumSize(); }

// Left edge of the printable area in pixels; element x coordinates in mm are measured from here.
double ReportDesignCanvas::contentLeft() const { return pad + doc_.tpl().page.marginLeft * pxPerMm(); }

double ReportDesignCanvas::contentRight() const { return contentLeft() + doc_.tpl().page.contentWidth() * pxPerMm(); }

QRectF ReportDesignCanvas::paperRect() const { return QRectF(QPointF(pad, pad), paper_); }

const ReportDesignCanvas::Band* ReportDesignCanvas::band(ReportSectionKind k) const
{
    for (const Band& b : bands_)
        if (b.kind == k)
            return &b;
    return nullptr;
}

// A band covers its strip and its body, with the bottom edge excluded. A body under one pixel tall
// gets one extra pixel, so a section of height zero can still be hit.
const ReportDesignCanvas::Band* ReportDesignCanvas::bandAt(double y) const
{
    for (const Band& b : bands_)
        if (y >= b.strip.top() && y < b.body.bottom() + (b.body.height() < 1 ? 1 : 0))
            return &b;
    return nullptr;
}

// Returns a null point when the section has no band.
QPointF ReportDesignCanvas::toPixels(ReportSectionKind k, const QPointF& mm) const
{
    const Band* b = band(k);
    const double z = pxPerMm();
    return b ? QPointF(contentLeft() + mm.x() * z, b->body.top() + mm.y() * z) : QPointF();
}

QPointF ReportDesignCanvas::mmIn(const Band& b, const QPointF& px) const
{
    const double z = pxPerMm();
    return {(px.x() - contentLeft()) / z, (px.y() - b.body.top()) / z};
}

// A move may change section only when every dragged element comes from the pressed element's
// section and the mouse is over a different band.
const ReportDesignCanvas::Band* ReportDesignCanvas::dropTarget(const QPointF& px) const
{
    const Band* over = bandAt(px.y());
    const bool oneSection = std::all_of(dragOrigins_.begin(), dragOrigins_.end(),
                                        [&](const auto& o) { return o.first.section == dragSection_; });
    return over && over->kind != dragSection_ && oneSection ? over : nullptr;
}

std::pair<QPointF, QPointF> ReportDesignCanvas::createdCorners(const Band& b, const QPointF& fromPx, const QPointF& toPx,
                                                               bool line) const
{
    // Both corners are kept inside the section's area in mm. A line's far end is then passed
    // through straightened with the drag tolerance, and every coordinate is snapped last.
    const QRectF area = doc_.sectionArea(b.kind);
    auto inside = [&](const QPointF& mm) {
        return QPointF(std::clamp(mm.x(), area.left(), area.right()), std::clamp(mm.y(), area.top(), area.bottom()));
    };
    const QPointF from = inside(mmIn(b, fromPx));
    QPointF to = inside(mmIn(b, toPx));
    if (line)
        to = straightened(from, to, dragTolerance());
    return {QPointF(snapped(from.x()), snapped(from.y())), QPointF(snapped(to.x()), snapped(to.y()))};
}

QRectF ReportDesignCanvas::elementRect(const ReportElementRef& r) const
{
    const ReportElement* e = doc_.element(r);
    if (!e)
        return {};
    const double z = pxPerMm();
    const QPointF tl = toPixels(r.section, e->rect.topLeft());
    return QRectF(tl, QSizeF(e->rect.width() * z, e->rect.height() * z));
}

std::optional<ReportElementRef> ReportDesignCanvas::hitElement(const QPointF& px) const
{
    // Later sections and later elements are drawn on top: look at them first.
    for (auto b = bands_.rbegin(); b != bands_.rend(); ++b) {
        // Within a band, elements are tried from the last index down.
        const ReportSection* s = doc_.section(b->kind);
        for (int i = int(s->elements.size()) - 1; i >= 0; --i) {
            const ReportElementRef r{b->kind, i};
            const QRectF rect = elementRect(r);
            // A line is hit within 4 px of its segment. Other elements are hit within one pixel
            // around their normalized rectangle, so elements of zero width or height can still be
            // clicked.
            if (s->elements[size_t(i)].kind == ReportElementKind::Line) {
                if (distanceToSegment(px, rect.topLeft(), rect.bottomRight()) <= 4)
                    return r;
            } else if (rect.normalized().adjusted(-1, -1, 1, 1).contains(px)) {
                return r;
            }
        }
    }
    return std::nullopt;
}

std::vector<QPointF> ReportDesignCanvas::handles(const ReportElementRef& r) const
{
    const ReportElement* e = doc_.element(r);
    if (!e)
        return {};
    const QRectF rc = elementRect(r);
    // A line has only its two end handles: 0 at its start, 1 at its end. The eight handles of any
    // other element come from the normalized rectangle, because its rect may have a negative width
    // or height.
    if (e->kind == ReportElementKind::Line)
        return {rc.topLeft(), rc.bottomRight()};
    const QRectF n = rc.normalized();
    const double cx = n.center().x(), cy = n.center().y();
    return {n.topLeft(), {cx, n.top()}, n.topRight(), {n.right(), cy},
            n.bottomRight(), {cx, n.bottom()}, n.bottomLeft(), {n.left(), cy}};
}

int ReportDesignCanvas::hitHandle(const QPointF& px) const
{
    // Handles are offered only for a single selection; with several elements selected, a press on
    // them starts a move instead.
    if (doc_.selection().size() != 1)
        return -1;
    const auto hs = handles(doc_.selection().front());
    // A handle is hit within handleR + 1 px on both axes, a square slightly larger than the drawn
    // one.
    for (int i = 0; i < int(hs.size()); ++i)
        if (std::abs(px.x() - hs[size_t(i)].x()) <= handleR + 1 && std::abs(px.y() - hs[size_t(i)].y()) <= handleR + 1)
            return i;
    return -1;
}

std::optional<ReportSectionKind> ReportDesignCanvas::edgeAt(const QPointF& px) const
{
    // The grip zone runs from 2 px above a body's bottom edge to edgeGrip px below it, across the
    // body's width. The first band that matches wins.
    for (const Band& b : bands_)
        if (px.x() >= b.body.left() && px.x() <= b.body.right() && px.y() >= b.body.bottom() - 2
            && px.y() <= b.body.bottom() + edgeGrip)
            return b.kind;
    return std::nullopt;
}

// ------------------------------------------------------------ painting

QFont ReportDesignCanvas::screenFont(const ReportFont& rf) const
{
    // The face it prints in, at the size it has on paper at this zoom.
    QFont f = reportFont(rf);
    // Converts paper points to mm, then to screen pixels, then to screen points. Example: 10 pt at
    // 3.78 px/mm is about 13.3 px, which at 96 dpi is 10 pt again; at 200 % zoom it becomes 20 pt.
    // The result is never below 1 pt.
    const double px = rf.size * 25.4 / 72.0 * pxPerMm();
    f.setPointSizeF(std::max(1.0, px * 72.0 / logicalDpiY()));
    return f;
}

QString ReportDesignCanvas::shownText(const ReportElement& e) const
{
    // Labels show their text as it is. Fields and memos show designText of their expressions,
    // named by expressionName when the host set it; otherwise the expression text is shown with
    // its first and last characters dropped.
    if (e.kind == ReportElementKind::Label)
        return e.text;
    // A field or memo with no text shows a placeholder instead of an empty box.
    if (e.text.isEmpty())
        return QStringLiteral("[未绑定字段]");
    return designText(e.text, [this](const ReportExpr& x) {
        return expressionName ? expressionName(x) : expressionText(x).mid(1).chopped(1);
    });
}

void ReportDesignCanvas::paintBand(QPainter& p, const Band& b, const QRectF& visible)
{
    const ReportSection* s = doc_.section(b.kind);
    const bool current = doc_.currentSection() == b.kind;
    const double z = pxPerMm();

    // Caption strip.
    QLinearGradient g(b.strip.topLeft(), b.strip.bottomLeft());
    g.setColorAt(0, current ? QColor(0xd6, 0xe6, 0xfb) : QColor(0xee, 0xf1, 0xf5));
    g.setColorAt(1, current ? QColor(0xb9, 0xd3, 0xf6) : QColor(0xd9, 0xdf, 0xe7));
    p.fillRect(b.strip, g);
    p.setPen(QColor(0xa8, 0xb2, 0xbf));
    p.drawLine(b.strip.topLeft(), b.strip.topRight());
    QString caption = sectionCaption(b.kind);
    if (!s->dataset.isEmpty())
        caption += QStringLiteral("   数据：%1").arg(s->dataset);
    if (!s->groupColumn.isEmpty())
        caption += QStringLiteral("   分组：%1").arg(s->groupColumn);
    // The height is shown without decimals when it is whole: 12 mm as "12", 12.5 mm as "12.5".
    caption += QStringLiteral("   高 %1 mm").arg(QString::number(s->height, 'f', s->height == std::floor(s->height) ? 0 : 1));
    QFont uiFont = font();
    uiFont.setPointSizeF(9);
    uiFont.setBold(current);
    p.setFont(uiFont);
    p.setPen(current ? QColor(0x10, 0x3c, 0x7a) : QColor(0x44, 0x4c, 0x57));
    p.drawText(b.strip.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);

    // The section: white, with the millimetre grid inside the margins.
    p.fillRect(b.body, Qt::white);
    const ReportPage& page = doc_.tpl().page;
    const double left = contentLeft();
    const double right = left + page.contentWidth() * z;
    const double marginL = page.marginLeft * z, marginR = page.marginRight * z;
    p.fillRect(QRectF(b.body.left(), b.body.top(), marginL, b.body.height()), QColor(0xf4, 0xf5, 0xf7));
    p.fillRect(QRectF(b.body.right() - marginR, b.body.top(), marginR, b.body.height()), QColor(0xf4, 0xf5, 0xf7));
    // Grid dots only where the screen shows them: a whole sheet at a large
    // zoom has tens of thousands.
    const double step = z >= 6 ? 1 : z >= 2 ? 5 : 10;
    const QRectF seen = visible.intersected(b.body);
    // Dots are drawn only in the visible part of the body. The start is rounded down to a whole
    // step, so the dots keep the same grid when the view scrolls. The ends stop at the section
    // height and the content width.
    const double y0 = std::max(0.0, std::floor((seen.top() - b.body.top()) / z / step) * step);
    const double y1 = std::min(s->height, (seen.bottom() - b.body.top()) / z);
    const double x0 = std::max(0.0, std::floor((seen.left() - left) / z / step) * step);
    const double x1 = std::min(page.contentWidth(), (seen.right() - left) / z);
    for (double ymm = y0; !seen.isEmpty() && ymm <= y1 + 1e-6; ymm += step) {
        for (double xmm = x0; xmm <= x1 + 1e-6; xmm += step) {
            // A dot where both coordinates are multiples of 10 mm gets its own colour.
            const bool major = std::fmod(xmm, 10) < 1e-6 && std::fmod(ymm, 10) < 1e-6;
            p.setPen(major ? QColor(0xa0, 0xa8, 0xb4) : QColor(0xd2, 0xd7, 0xde));
            p.drawPoint(QPointF(left + xmm * z, b.body.top() + ymm * z));
        }
    }
    QPen dash(QColor(0xe0, 0x8a, 0x8a), 1, Qt::DashLine);
    p.setPen(dash);
    p.drawLine(QPointF(left, b.body.top()), QPointF(left, b.body.bottom()));
    p.drawLine(QPointF(right, b.body.top()), QPointF(right, b.body.bottom()));
    // The lower edge, which can be dragged.
    p.setPen(QPen(QColor(0x8c, 0x98, 0xa8), 1));
    p.drawLine(b.body.bottomLeft(), b.body.bottomRight());
}

void ReportDesignCanvas::paintElement(QPainter& p, const ReportElement& e, const QRectF& r)
{
    const double z = pxPerMm();
    // Line widths scale with the zoom but are never thinner than one pixel.
    const double pen = std::max(1.0, e.lineWidth * z);
    switch (e.kind) {
    case ReportElementKind::Line:
        p.setPen(QPen(Qt::black, pen, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(r.topLeft(), r.bottomRight());
        return;
    case ReportElementKind::Rect:
        p.setPen(QPen(Qt::black, pen));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.normalized());
        return;
    case ReportElementKind::Image: {
        // An image that is missing or does not decode is drawn as a dashed box with a cross.
        QImage img;
        if (!e.image.isEmpty())
            img.loadFromData(e.image);
        if (img.isNull()) {
            p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1, Qt::DashLine));
            p.drawRect(r);
            p.drawLine(r.topLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomLeft());
            return;
        }
        QSizeF s = img.size();
        // Scaled to fit the element, keeping proportions, and centred in it.
        s.scale(r.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s), img);
        return;
    }
    case ReportElementKind::Label:
    case ReportElementKind::Field:
    case ReportElementKind::Memo:
        break;
    }

    const QRectF n = r.normalized();
    if (e.kind != ReportElementKind::Label)
        p.fillRect(n, QColor(0xea, 0xf3, 0xff));  // values, as opposed to fixed texts
    // border is a set of side bits; each side present is drawn on its own.
    if (e.border != BorderNone) {
        p.setPen(QPen(Qt::black, pen, Qt::SolidLine, Qt::SquareCap));
        if (e.border & BorderLeft) p.drawLine(n.topLeft(), n.bottomLeft());
        if (e.border & BorderTop) p.drawLine(n.topLeft(), n.topRight());
        if (e.border & BorderRight) p.drawLine(n.topRight(), n.bottomRight());
        if (e.border & BorderBottom) p.drawLine(n.bottomLeft(), n.bottomRight());
    }
    if (e.border != BorderAll) {
        // The extent of a text without a full frame, faintly.
        p.setPen(QPen(QColor(0xb4, 0xbc, 0xc8), 1, Qt::DotLine));
        p.drawRect(n);
    }
    // Alignment flags come from the element; only memos wrap, and other texts stay on a single
    // line.
    int flags = e.align == ReportHAlign::Left ? Qt::AlignLeft : e.align == ReportHAlign::Center ? Qt::AlignHCenter : Qt::AlignRight;
    flags |= e.valign == ReportVAlign::Top ? Qt::AlignTop : e.valign == ReportVAlign::Middle ? Qt::AlignVCenter : Qt::AlignBottom;
    flags |= e.kind == ReportElementKind::Memo ? Qt::TextWordWrap : Qt::TextSingleLine;
    const QString text = shownText(e);
    bool bad = false;
    // A field or memo whose text does not parse, so that parseReportText throws, is drawn in red.
    if (e.kind != ReportElementKind::Label) {
        try {
            parseReportText(e.text);
        } catch (const ReportError&) {
            bad = true;
        }
    }
    p.save();
    // The text is clipped to the element, one pixel wider and taller, so a long text does not
    // spill over its neighbours.
    p.setClipRect(n.adjusted(0, 0, 1, 1));
    p.setFont(screenFont(e.font));
    p.setPen(bad ? QColor(Qt::red) : e.kind == ReportElementKind::Label ? QColor(Qt::black) : QColor(0x0b, 0x3d, 0x91));
    // The text is inset half a millimetre on each side, but never more than a quarter of the
    // width, so narrow elements keep room for text.
    const double inset = std::min(0.5 * z, n.width() / 4);
    p.drawText(n.adjusted(inset, 0, -inset, 0), flags, text);
    p.restore();
}

// What sticks out past the printable width is cut off in print: the part
// beyond the margin is shaded red and the element framed.
void ReportDesignCanvas::paintOutsidePage(QPainter& p)
{
    const QColor warn(0xc6, 0x28, 0x28);
    for (const auto& r : doc_.outsidePage()) {
        const QRectF rc = elementRect(r).normalized();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(warn.red(), warn.green(), warn.blue(), 130));
        // Only the parts left or right of the content area are shaded, each one pixel taller than
        // the element at top and bottom.
        if (rc.left() < contentLeft())
            p.drawRect(QRectF(QPointF(rc.left(), rc.top() - 1), QPointF(contentLeft(), rc.bottom() + 1)));
        if (rc.right() > contentRight())
            p.drawRect(QRectF(QPointF(contentRight(), rc.top() - 1), QPointF(rc.right(), rc.bottom() + 1)));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(warn, 1));
        p.drawRect(rc.adjusted(-1, -1, 1, 1));
    }
}

// Replaces both lists and repaints. The lists stay as given until the next call; template changes
// do not alter them.
void ReportDesignCanvas::setUnprintable(std::vector<ReportElementRef> elements, std::vector<ReportSectionKind> sections)
{
    unprintable_ = std::move(elements);
    unprintableSections_ = std::move(sections);
    update();
}

// A field whose data the print cannot find stops every print of the form:
// it is shaded red and framed, and so is the caption of a section whose
// dataset is wrong.
void ReportDesignCanvas::paintUnprintable(QPainter& p)
{
    const QColor warn(0xc6, 0x28, 0x28);
    for (const ReportElementRef& r : unprintable_) {
        // A reference kept from an earlier template may no longer name an element; such references
        // are skipped.
        if (!doc_.element(r))
            continue;
        const QRectF rc = elementRect(r).normalized();
        p.setPen(QPen(warn, 2));
        p.setBrush(QColor(warn.red(), warn.green(), warn.blue(), 150));
        p.drawRect(rc.adjusted(-1, -1, 1, 1));
    }
    for (ReportSectionKind k : unprintableSections_)
        if (const Band* b = band(k)) {
            p.setPen(QPen(warn, 2));
            p.setBrush(QColor(warn.red(), warn.green(), warn.blue(), 70));
            p.drawRect(b->strip.adjusted(1, 1, -1, -1));
        }
    p.setBrush(Qt::NoBrush);
}

void ReportDesignCanvas::paintSelection(QPainter& p)
{
    const bool single = doc_.selection().size() == 1;
    for (const auto& r : doc_.selection()) {
        const ReportElement* e = doc_.element(r);
        const QRectF rc = elementRect(r);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(selColor, 1, Qt::DashLine));
        // Every selected element gets a dashed outline: along the segment for a line, a box
        // otherwise.
        if (e->kind == ReportElementKind::Line)
            p.drawLine(rc.topLeft(), rc.bottomRight());
        else
            p.drawRect(rc.normalized().adjusted(-1, -1, 1, 1));
        p.setPen(QPen(selColor, 1));
        p.setBrush(single ? QBrush(Qt::white) : QBrush(selColor));
        const double hr = single ? handleR : 2;
        // A single selection shows all its handles at full size in white. With several selected,
        // small filled handles appear only at the top-left and bottom-right corners, or at both
        // ends of a line.
        for (const QPointF& h : handles(r))
            if (single || h == rc.normalized().topLeft() || h == rc.normalized().bottomRight() || e->kind == ReportElementKind::Line)
                p.drawRect(QRectF(h.x() - hr, h.y() - hr, hr * 2, hr * 2));
    }
}

void ReportDesignCanvas::paintEvent(QPaintEvent* ev)
{
    QPainter p(this);
    // Paint order is desk, shadowed sheet, bands, elements, warnings, selection and finally the
    // drag preview, so each layer covers the ones before.
    p.fillRect(rect(), deskColor);
    const QRectF paper = paperRect();
    p.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 50));
    p.fillRect(paper, QColor(0xf4, 0xf5, 0xf7));
    p.setPen(QColor(0x70, 0x78, 0x84));
    p.drawRect(paper);
    // With no sections only the hint is drawn; no drag preview or selection appears.
    if (bands_.empty()) {
        p.setPen(QColor(0x55, 0x5d, 0x68));
        p.drawText(paper, Qt::AlignCenter, QStringLiteral("模板中还没有节，请点工具栏上的“添加节”。"));
        return;
    }
    for (const Band& b : bands_)
        paintBand(p, b, ev->rect());

    // Antialiasing is on for the elements only; the overlays after them are drawn with it off.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Band& b : bands_) {
        const ReportSection* s = doc_.section(b.kind);
        for (int i = 0; i < int(s->elements.size()); ++i)
            paintElement(p, s->elements[size_t(i)], elementRect({b.kind, i}));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    paintOutsidePage(p);
    paintUnprintable(p);
    paintSelection(p);

    if (drag_ == Drag::Rubber || drag_ == Drag::Create) {
        p.setPen(QPen(selColor, 1, Qt::DashLine));
        p.setBrush(drag_ == Drag::Rubber ? QColor(0x1e, 0x6f, 0xd9, 30) : Qt::transparent);
        // While a line is being created, the preview is the line the release would create,
        // straightened and snapped. The rubber band and the other tools show the raw dragged
        // rectangle.
        if (drag_ == Drag::Create && tool_ == ReportElementKind::Line) {
            const auto [from, to] = createdCorners(*band(dragSection_), pressPx_, lastPx_, true);
            p.drawLine(toPixels(dragSection_, from), toPixels(dragSection_, to));
        } else {
            p.drawRect(QRectF(pressPx_, lastPx_).normalized());
        }
    }
}

// ------------------------------------------------------------ mouse

void ReportDesignCanvas::reportPointer(const QPointF& px)
{
    // The pointer position is reported in mm of the band under it; outside every band an empty
    // text clears the display.
    pointerPx_ = px;
    const Band* b = bandAt(px.y());
    if (!b) {
        pointerMm_.reset();
        Q_EMIT pointerMoved(QString());
        return;
    }
    const QPointF mm = mmIn(*b, px);
    pointerMm_ = mm;
    Q_EMIT pointerMoved(QStringLiteral("%1  X %2 mm  Y %3 mm")
                            .arg(sectionCaption(b->kind))
                            .arg(mm.x(), 0, 'f', 1)
                            .arg(mm.y(), 0, 'f', 1));
}

void ReportDesignCanvas::updateCursor(const QPointF& px)
{
    // With a tool armed, the cursor stays a cross everywhere.
    if (tool_) {
        setCursor(Qt::CrossCursor);
        return;
    }
    // The cursor follows the same priority as a press: a handle, then a section edge, then an
    // element.
    if (int h = hitHandle(px); h >= 0) {
        setCursor(handleCursor(h, doc_.element(doc_.selection().front())->kind == ReportElementKind::Line));
        return;
    }
    if (edgeAt(px)) {
        setCursor(Qt::SizeVerCursor);
        return;
    }
    setCursor(hitElement(px) ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void ReportDesignCanvas::mousePressEvent(QMouseEvent* ev)
{
    // Any press takes keyboard focus, so the arrow and Delete keys act on this canvas afterwards.
    setFocus(Qt::MouseFocusReason);
    if (ev->button() != Qt::LeftButton)
        return;
    const QPointF px = ev->position();
    pressPx_ = lastPx_ = px;
    const bool shift = ev->modifiers() & Qt::ShiftModifier;

    // With a tool armed, a press on a section body starts creating. A press on a caption strip or
    // off the sheet does nothing, and the tool stays armed.
    if (tool_) {
        const Band* b = bandAt(px.y());
        if (b && px.y() >= b->body.top()) {
            drag_ = Drag::Create;
            dragSection_ = b->kind;
            doc_.setCurrentSection(b->kind);
        }
        return;
    }
    // Press priority: a handle of the single selection, then a section edge, then an element, then
    // empty space.
    if (int h = hitHandle(px); h >= 0) {
        drag_ = Drag::Resize;
        dragHandle_ = h;
        dragElement_ = doc_.selection().front();
        // The starting rect is saved, so each move recomputes the element from it instead of
        // adding up small steps.
        dragOrigins_ = {{dragElement_, doc_.element(dragElement_)->rect}};
        return;
    }
    if (auto edge = edgeAt(px)) {
        drag_ = Drag::SectionHeight;
        dragSection_ = *edge;
        dragStartHeight_ = doc_.section(*edge)->height;
        doc_.setCurrentSection(*edge);
        return;
    }
    if (auto hit = hitElement(px)) {
        // Shift toggles the element; if that deselected it, no drag starts.
        if (shift) {
            doc_.toggleSelected(*hit);
            if (!doc_.isSelected(*hit))
                return;
        } else if (!doc_.isSelected(*hit)) {
            doc_.selectOnly(*hit);
        }
        // Pending: a move starts only once the mouse passes the platform's drag distance, so a
        // plain click never shifts anything.
        drag_ = Drag::Pending;
        dragElement_ = *hit;
        dragSection_ = hit->section;
        dragOrigins_.clear();
        // Every selected element's rect is saved as a move origin, not only the pressed one.
        for (const auto& r : doc_.selection())
            dragOrigins_.push_back({r, doc_.element(r)->rect});
        return;
    }
    const Band* b = bandAt(px.y());
    // On empty space the selection is cleared unless Shift is held, and the band under the press
    // becomes current (or none). A rubber band starts only over a section body.
    if (!shift)
        doc_.clearSelection();
    doc_.setCurrentSection(b ? std::optional(b->kind) : std::nullopt);
    if (b && px.y() >= b->body.top())
        drag_ = Drag::Rubber;
}

void ReportDesignCanvas::mouseMoveEvent(QMouseEvent* ev)
{
    const QPointF px = ev->position();
    reportPointer(px);
    if (drag_ == Drag::None) {
        updateCursor(px);
        return;
    }
    lastPx_ = px;
    const double z = pxPerMm();
    switch (drag_) {
    case Drag::Pending:
        // Below the start-drag distance the press stays pending and nothing changes.
        if ((px - pressPx_).manhattanLength() < QApplication::startDragDistance())
            return;
        drag_ = Drag::Move;
        [[fallthrough]];
    case Drag::Move: {
        // The element under the mouse snaps to the grid; the others keep
        // their distance to it. A coordinate changes only when the mouse
        // moved along it by more than a grid step and a hand's drift, so
        // that a sideways drag keeps a field on the row of its neighbours
        // at every zoom.
        QRectF lead;
        // The pressed element leads: its origin is the one snapped, and the others keep their
        // distance to it.
        for (const auto& [r, rc] : dragOrigins_)
            if (r == dragElement_)
                lead = rc;
        // The mouse offset in mm. An axis moved no more than the tolerance gives a delta of 0; for
        // example, 0.6 mm with a 1 mm tolerance leaves that coordinate unchanged.
        const QPointF moved = (px - pressPx_) / z;
        const double tolerance = dragTolerance();
        auto along = [&](double start, double by) {
            return std::abs(by) > tolerance ? snapped(start + by) - start : 0.0;
        };
        QPointF delta(along(lead.x(), moved.x()), along(lead.y(), moved.y()));
        // Inside the sections; on the way into another section (where the
        // release puts it), only sideways.
        delta = doc_.keptMove(dragOrigins_, delta, !dropTarget(px));
        // Each step rewrites every dragged rect from its saved origin, so the live change never
        // accumulates; the commit follows on release.
        doc_.changeLive([&](ReportTemplate& t) {
            for (const auto& [r, rc] : dragOrigins_)
                t.section(r.section)->elements[size_t(r.index)].rect = rc.translated(delta);
        });
        break;
    }
    case Drag::Resize: {
        const ReportElement* e = doc_.element(dragElement_);
        const Band* b = band(dragElement_.section);
        const QRectF area = doc_.sectionArea(dragElement_.section);
        const QPointF mm = mmIn(*b, px);
        // Snapped, inside the section, and only along what the mouse moved.
        const QPointF moved = (px - pressPx_) / z;
        const bool alongX = std::abs(moved.x()) > dragTolerance(), alongY = std::abs(moved.y()) > dragTolerance();
        const QPointF s(std::clamp(snapped(mm.x()), area.left(), area.right()),
                        std::clamp(snapped(mm.y()), area.top(), area.bottom()));
        // The resize also starts from the saved origin on every step.
        QRectF r = dragOrigins_.front().second;
        if (e->kind == ReportElementKind::Line) {
            // Handle 0 moves the line's start and handle 1 its end. An axis the mouse has not
            // moved past the tolerance keeps its old value.
            const QPointF end = dragHandle_ == 0 ? r.topLeft() : r.bottomRight();
            const QPointF other = dragHandle_ == 0 ? r.bottomRight() : r.topLeft();
            const QPointF to = straightened(other, QPointF(alongX ? s.x() : end.x(), alongY ? s.y() : end.y()), dragTolerance());
            if (dragHandle_ == 0)
                r.setTopLeft(to);
            else
                r.setBottomRight(to);
        } else {
            r = r.normalized();
            const int h = dragHandle_;
            // Handles 0, 6 and 7 are on the left, 2, 3 and 4 on the right, 0, 1 and 2 at the top,
            // and 4, 5 and 6 at the bottom. Each edge stops 1 mm short of the opposite one, so the
            // rectangle never turns inside out: with the right edge at 30 mm, the left handle
            // dragged to 35 mm leaves the left edge at 29 mm.
            if (alongX && (h == 0 || h == 6 || h == 7)) r.setLeft(std::min(s.x(), r.right() - 1));
            if (alongX && (h == 2 || h == 3 || h == 4)) r.setRight(std::max(s.x(), r.left() + 1));
            if (alongY && (h == 0 || h == 1 || h == 2)) r.setTop(std::min(s.y(), r.bottom() - 1));
            if (alongY && (h == 4 || h == 5 || h == 6)) r.setBottom(std::max(s.y(), r.top() + 1));
        }
        const ReportElementRef ref = dragElement_;
        doc_.changeLive([&](ReportTemplate& t) { t.section(ref.section)->elements[size_t(ref.index)].rect = r; });
        break;
    }
    case Drag::SectionHeight: {
        // As for elements: a press on the edge with a hand's jitter keeps
        // the height; only a pull past the threshold snaps it to the grid.
        const double moved = (px.y() - pressPx_.y()) / z;
        // Example with a 1 mm tolerance and a start of 20 mm: a pull of 0.5 mm keeps 20 mm, while
        // a pull of -30 mm gives max(0, snapped(-10)), so a height never goes below zero.
        const double h =
            std::abs(moved) > dragTolerance() ? std::max(0.0, snapped(dragStartHeight_ + moved)) : dragStartHeight_;
        const ReportSectionKind k = dragSection_;
        doc_.changeLive([&](ReportTemplate& t) { t.section(k)->height = h; });
        break;
    }
    // The rubber band and creation change nothing live; they only repaint the preview drawn from
    // pressPx_ and lastPx_.
    case Drag::Rubber:
    case Drag::Create:
        update();
        break;
    case Drag::None:
        break;
    }
}

void ReportDesignCanvas::mouseReleaseEvent(QMouseEvent* ev)
{
    if (ev->button() != Qt::LeftButton)
        return;
    // drag_ is cleared first, so the update at the end no longer draws a drag preview.
    const Drag d = drag_;
    drag_ = Drag::None;
    const QPointF px = ev->position();
    switch (d) {
    case Drag::Move: {
        // Dropped on another section: the elements go there.
        const Band* target = dropTarget(px);
        const Band* from = band(dragSection_);
        if (target && from) {
            // The offset passed is the distance between the two bodies' tops in mm, snapped, so
            // the elements keep the screen position where they were dropped; for example, a target
            // body 38 px below at 3.78 px/mm gives about -10 mm.
            const double dy = snapped((from->body.top() - target->body.top()) / pxPerMm());
            doc_.transferSelection(target->kind, 0, dy);
        } else {
            // Released over its own section, or after a drag that spans several sections: the live
            // move is committed as it stands.
            doc_.commit();
        }
        break;
    }
    case Drag::Resize:
    case Drag::SectionHeight:
        doc_.commit();
        break;
    case Drag::Rubber: {
        const QRectF band = QRectF(pressPx_, px).normalized();
        // Shift adds to the current selection. The band selects every element whose rectangle,
        // widened by 1 px, it touches, in any section.
        std::vector<ReportElementRef> hits = (ev->modifiers() & Qt::ShiftModifier) ? doc_.selection()
                                                                                   : std::vector<ReportElementRef>{};
        for (const Band& b : bands_) {
            const ReportSection* s = doc_.section(b.kind);
            for (int i = 0; i < int(s->elements.size()); ++i)
                if (band.intersects(elementRect({b.kind, i}).normalized().adjusted(-1, -1, 1, 1)))
                    hits.push_back({b.kind, i});
        }
        doc_.select(hits);
        break;
    }
    case Drag::Create: {
        const Band* b = band(dragSection_);
        if (!b || !tool_)
            break;
        const ReportElementKind kind = *tool_;
        const auto [p1, p2] = createdCorners(*b, pressPx_, px, kind == ReportElementKind::Line);
        // A click is a drag of less than 1 mm both ways after snapping; it gets a default size
        // instead.
        const bool click = std::abs(p2.x() - p1.x()) < 1 && std::abs(p2.y() - p1.y()) < 1;
        QRectF mm;
        if (kind == ReportElementKind::Line) {
            // A line placed by a click is 40 mm long and horizontal.
            mm = click ? QRectF(p1, QSizeF(40, 0)) : QRectF(p1, p2);
        } else if (click) {
            // Default click sizes in mm, indexed by the kind's numeric value.
            static const QSizeF sizes[] = {{25, 5}, {35, 5}, {50, 12}, {}, {40, 15}, {20, 20}};
            mm = QRectF(p1, sizes[int(kind)]);
        } else {
            mm = QRectF(p1, p2).normalized();
            // A dragged box is at least 1 mm on each side.
            mm.setWidth(std::max(1.0, mm.width()));
            mm.setHeight(std::max(1.0, mm.height()));
        }
        std::optional<ReportElement> e;
        // A host factory may build the element or return nothing to cancel; without a factory, a
        // bare element of that kind is made.
        if (newElement) {
            e = newElement(kind, dragSection_, mm);
        } else {
            ReportElement x;
            x.kind = kind;
            x.rect = mm;
            e = x;
        }
        if (e) {
            // Placed by a click near an edge, or in a low section, the
            // element's usual size is moved back in and cut to the section.
            e->rect = doc_.clippedInside(dragSection_, doc_.keptInside(dragSection_, e->rect));
            doc_.addElement(dragSection_, *e);
        }
        // The tool is disarmed after every creation attempt, even a cancelled one, and
        // toolFinished tells listeners so.
        setTool(std::nullopt);
        Q_EMIT toolFinished();
        break;
    }
    case Drag::Pending:
    case Drag::None:
        break;
    }
    update();
}

void ReportDesignCanvas::mouseDoubleClickEvent(QMouseEvent* ev)
{
    if (auto hit = hitElement(ev->position())) {
        doc_.selectOnly(*hit);
        // Only elements that have text ask for the text editor.
        if (doc_.element(*hit)->hasText())
            Q_EMIT editTextRequested();
    }
}

void ReportDesignCanvas::leaveEvent(QEvent*)
{
    // Leaving the widget forgets the pointer and clears the position display.
    pointerMm_.reset();
    pointerPx_.reset();
    Q_EMIT pointerMoved(QString());
}

// ------------------------------------------------------------ keys

void ReportDesignCanvas::keyPressEvent(QKeyEvent* ev)
{
    const auto mods = ev->modifiers();
    double dx = 0, dy = 0;
    switch (ev->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        doc_.deleteSelection();
        return;
    case Qt::Key_Escape:
        if (tool_) {
            setTool(std::nullopt);
            Q_EMIT toolFinished();
            return;
        }
        if (!doc_.selection().empty()) {
            doc_.clearSelection();
            return;
        }
        ev->ignore();  // the window's own Escape (close)
        return;
    case Qt::Key_A:
        if (mods & Qt::ControlModifier) {
            // Ctrl+A selects every element of every section.
            std::vector<ReportElementRef> all;
            for (const ReportSection& s : doc_.tpl().sections())
                for (int i = 0; i < int(s.elements.size()); ++i)
                    all.push_back({s.kind, i});
            doc_.select(all);
            return;
        }
        // Without Ctrl, A falls through to the default key handling.
        [[fallthrough]];
    default:
        QWidget::keyPressEvent(ev);
        return;
    }
    // Arrow keys with nothing selected do nothing.
    if (doc_.selection().empty())
        return;
    // Ctrl gives 0.1 mm steps, otherwise 1 mm; Shift resizes instead of moving.
    const double step = (mods & Qt::ControlModifier) ? 0.1 : 1.0;
    // Each call names its action with the prefix plus the document's selection key.
    if (mods & Qt::ShiftModifier)
        doc_.resizeSelection(dx * step, dy * step, QStringLiteral("key-size:") + doc_.selectionKey());
    else
        doc_.moveSelection(dx * step, dy * step, QStringLiteral("key-move:") + doc_.selectionKey());
}
