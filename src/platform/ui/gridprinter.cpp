#include "platform/ui/gridprinter.h"
#include "platform/ui/dbgrid.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPagedPaintDevice>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
// Layout units are screen pixels at 96 per inch; fonts are sized in them so
// that the painter's scale applies to text and lines alike.
constexpr double LayoutDpi = 96.0;
constexpr double CellPad = 3.0;
// A column of text is not narrowed below this many characters.
const QString NarrowestText = QStringLiteral("国国国国国国");

QFont layoutFont(QFont f)
{
    if (f.pointSizeF() > 0)
        f.setPixelSize(qMax(1, qRound(f.pointSizeF() * LayoutDpi / 72.0)));
    return f;
}

struct Cell {
    QString text;
    int align = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color;
};

// A printed line of the grid: the column titles, a record or the footer.
struct Line {
    std::vector<Cell> cells;
    bool bold = false;
    bool shaded = false;
    double height = 0;
};

// Text wraps at word boundaries, and anywhere in a word wider than the cell.
int wrapFlags(const QFontMetricsF& fm, double width, const QString& text)
{
    const QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text);
    return r.width() <= width + 0.01 ? Qt::TextWordWrap : Qt::TextWrapAnywhere;
}

double wrappedHeight(const QFontMetricsF& fm, double width, const QString& text)
{
    if (text.isEmpty())
        return fm.height();
    return fm.boundingRect(QRectF(0, 0, width, 1e6), wrapFlags(fm, width, text), text).height();
}

// The widths of the columns on a page `pageW` wide, and the scale the grid
// prints at: each column as wide as its widest text on one line, the whole
// narrowed to the page width while the type stays at least `minScale` of
// its size; beyond that the columns of text give up room down to `least`
// and wrap, and only then is the type made smaller still.
std::vector<double> fitColumns(const std::vector<double>& natural, const std::vector<double>& least, double pageW,
                               double& scale)
{
    constexpr double minScale = 0.8;
    const double total = std::accumulate(natural.begin(), natural.end(), 0.0);
    scale = std::min(1.0, pageW / total);
    if (scale >= minScale)
        return natural;
    const double room = pageW / minScale;  // in unscaled units
    double give = 0;
    for (size_t i = 0; i < natural.size(); ++i)
        give += natural[i] - least[i];
    const double excess = total - room;
    if (give >= excess) {
        std::vector<double> widths = natural;
        for (size_t i = 0; i < natural.size(); ++i)
            widths[i] = natural[i] - (natural[i] - least[i]) * excess / give;
        scale = minScale;
        return widths;
    }
    scale = pageW / std::accumulate(least.begin(), least.end(), 0.0);
    return least;
}
} // namespace

QFont printFont(const QString& family, double pointSize, bool bold)
{
    QFont f;
    if (family == QStringLiteral("宋体"))
        f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei")});
    else
        f.setFamilies({family, QStringLiteral("WenQuanYi Micro Hei")});
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

void printGrid(const DbGrid& grid, const GridPrintHeading& heading, QPagedPaintDevice* printer,
               const std::function<void(int done, int total)>& progress)
{
    QPainter p(printer);
    if (!p.isActive())
        return;
    const DbGridModel* m = grid.gridModel();
    const std::vector<int> cols = grid.visibleColumns();
    if (cols.empty())
        return;

    const QFont bodyFont = layoutFont(printFont(grid.font().family(), grid.font().pointSizeF() > 0 ? grid.font().pointSizeF() : 9));
    QFont titleRowFont = bodyFont;
    titleRowFont.setBold(true);
    const QFont headFont = layoutFont(heading.font);
    const QFontMetricsF bodyFm(bodyFont), titleFm(titleRowFont), headFm(headFont);

    // Every line with its texts, as the grid shows them.
    std::vector<Line> lines;
    Line titles{std::vector<Cell>(cols.size()), true, true, 0};
    for (size_t i = 0; i < cols.size(); ++i)
        titles.cells[i] = {grid.column(cols[i]).title.trimmed(), Qt::AlignCenter, QColor()};
    lines.push_back(titles);
    const int rows = m->rowCount();
    // The rows are read, then the pages drawn: each half of the way.
    auto tell = [&](int done, int total) {
        if (progress)
            progress(done, total);
    };
    for (int row = 0; row < rows; ++row) {
        tell(row, 2 * rows);
        Line l{std::vector<Cell>(cols.size()), false, false, 0};
        for (size_t i = 0; i < cols.size(); ++i) {
            const QModelIndex idx = m->index(row, cols[i]);
            QString text = m->data(idx, Qt::DisplayRole).toString();
            const QVariant check = m->data(idx, Qt::CheckStateRole);
            int align = m->data(idx, Qt::TextAlignmentRole).toInt();
            if (check.isValid()) {
                text = check.toInt() == Qt::Checked ? QStringLiteral("√") : QString();
                align = Qt::AlignCenter;
            }
            l.cells[i] = {text, align, m->data(idx, Qt::ForegroundRole).value<QColor>()};
        }
        lines.push_back(std::move(l));
    }
    if (grid.footerVisible()) {
        Line f{std::vector<Cell>(cols.size()), false, true, 0};
        for (size_t i = 0; i < cols.size(); ++i) {
            const int c = cols[i];
            f.cells[i] = {grid.footerValue(c), int(Qt::AlignVCenter | (grid.column(c).footerSum ? Qt::AlignRight : Qt::AlignLeft)),
                          QColor()};
        }
        lines.push_back(std::move(f));
    }

    // Column widths: titles and numbers stay on one line, whole; texts wrap
    // when the page is too narrow for them.
    std::vector<double> natural(cols.size()), least(cols.size());
    for (size_t i = 0; i < cols.size(); ++i) {
        const double title = titleFm.horizontalAdvance(lines.front().cells[i].text) + 2 * CellPad;
        double widest = 0;
        bool text = false;
        for (size_t l = 1; l < lines.size(); ++l) {
            const Cell& c = lines[l].cells[i];
            widest = std::max(widest, bodyFm.horizontalAdvance(c.text) + 2 * CellPad);
            text = text || (!c.text.isEmpty() && !(c.align & Qt::AlignRight));
        }
        natural[i] = std::max({title, widest, 20.0});
        least[i] = text ? std::min(natural[i], std::max(title, bodyFm.horizontalAdvance(NarrowestText) + 2 * CellPad))
                        : natural[i];
    }
    const int resolution = printer->logicalDpiX();
    const QRectF paper = printer->pageLayout().paintRectPixels(resolution);
    const double deviceScale = resolution / LayoutDpi;
    double fit = 1;
    const std::vector<double> widths = fitColumns(natural, least, paper.width() / deviceScale, fit);
    const double scale = deviceScale * fit;
    p.scale(scale, scale);
    const double pageW = paper.width() / scale;
    const double pageH = paper.height() / scale;

    for (Line& l : lines) {
        const QFontMetricsF& fm = l.bold ? titleFm : bodyFm;
        double h = fm.height();
        for (size_t i = 0; i < cols.size(); ++i)
            h = std::max(h, wrappedHeight(fm, widths[i] - 2 * CellPad, l.cells[i].text));
        l.height = std::ceil(h) + 2 * CellPad;
    }

    const QStringList headLines = heading.title.split(QLatin1Char('\n'));
    const double headLineH = headFm.lineSpacing();
    const double headH = heading.title.isEmpty() ? 0 : headLines.size() * headLineH + 12;
    const double footH = bodyFm.lineSpacing() + 8;  // the page number

    // Pages: the heading and the column titles on each, then as many lines
    // as fit above the page number (at least one).
    std::vector<std::pair<size_t, size_t>> pages;  // [first, last) of the lines after the titles
    for (size_t at = 1; at < lines.size() || pages.empty();) {
        double y = headH + lines.front().height;
        size_t end = at;
        while (end < lines.size() && (end == at || y + lines[end].height <= pageH - footH)) {
            y += lines[end].height;
            ++end;
        }
        pages.emplace_back(at, end);
        at = end;
    }

    auto drawLine = [&](double y, const Line& l) {
        p.setFont(l.bold ? titleRowFont : bodyFont);
        const QFontMetricsF& fm = l.bold ? titleFm : bodyFm;
        double x = 0;
        for (size_t i = 0; i < l.cells.size(); ++i) {
            const QRectF r(x, y, widths[i], l.height);
            if (l.shaded)
                p.fillRect(r, QColor(235, 235, 235));
            p.setPen(QPen(Qt::black, 0));
            p.drawRect(r);
            const QRectF t = r.adjusted(CellPad, 0, -CellPad, 0);
            p.setPen(l.cells[i].color.isValid() ? l.cells[i].color : QColor(Qt::black));
            p.drawText(t, l.cells[i].align | wrapFlags(fm, t.width(), l.cells[i].text), l.cells[i].text);
            x += widths[i];
        }
    };

    for (size_t page = 0; page < pages.size(); ++page) {
        tell(rows + int(qint64(page) * rows / qint64(pages.size())), 2 * rows);
        if (page > 0)
            printer->newPage();
        double y = 0;
        if (!heading.title.isEmpty()) {
            p.setFont(headFont);
            p.setPen(Qt::black);
            for (const QString& l : headLines) {
                p.drawText(QRectF(0, y, pageW, headLineH), Qt::AlignHCenter | Qt::AlignVCenter, l);
                y += headLineH;
            }
            if (heading.lineType != 0)
                p.drawLine(QPointF(0, y + 4), QPointF(pageW, y + 4));
            y += 12;
        }
        drawLine(y, lines.front());
        y += lines.front().height;
        for (size_t l = pages[page].first; l < pages[page].second; ++l) {
            drawLine(y, lines[l]);
            y += lines[l].height;
        }
        // Numbered as every printed form is.
        p.setFont(bodyFont);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, pageH - footH, pageW, footH), Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("第 %1 页 / 共 %2 页").arg(page + 1).arg(pages.size()));
    }
}
