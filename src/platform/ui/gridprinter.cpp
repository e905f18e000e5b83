#include "platform/ui/gridprinter.h"
#include "platform/ui/dbgrid.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace {
// Layout units are screen pixels at 96 per inch; fonts are sized in them so
// that the painter's scale applies to text and lines alike.
constexpr double LayoutDpi = 96.0;
constexpr double CellPad = 3.0;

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

void printGrid(const DbGrid& grid, const GridPrintHeading& heading, QPrinter* printer)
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
    // A column prints as wide as on screen; one that shows its values whole
    // there prints its title, values and footer whole in the print's faces.
    const int rows = m->rowCount();
    std::vector<double> widths;
    double totalWidth = 0;
    for (int c : cols) {
        double w = qMax(20, grid.columnWidth(c));
        if (grid.column(c).wholeValues) {
            const QFontMetricsF body(bodyFont);
            double text = QFontMetricsF(titleRowFont).horizontalAdvance(grid.column(c).title);
            text = std::max(text, body.horizontalAdvance(grid.footerValue(c)));
            for (int r = 0; r < rows; ++r)
                text = std::max(text, body.horizontalAdvance(m->cellText(r, c)));
            w = std::max(w, std::ceil(text) + 2 * CellPad + 1);
        }
        widths.push_back(w);
        totalWidth += w;
    }

    const QRectF paper = printer->pageLayout().paintRectPixels(printer->resolution());
    double scale = printer->resolution() / LayoutDpi;
    if (totalWidth > paper.width() / scale)
        scale = paper.width() / totalWidth;  // fit the grid to the page width
    p.scale(scale, scale);
    const double pageW = paper.width() / scale;
    const double pageH = paper.height() / scale;

    const QFont headFont = layoutFont(heading.font);
    const double rowH = std::ceil(QFontMetricsF(bodyFont).height()) + 2 * CellPad;
    const QStringList headLines = heading.title.split(QLatin1Char('\n'));
    const double headLineH = QFontMetricsF(headFont).lineSpacing();
    const double headH = heading.title.isEmpty() ? 0 : headLines.size() * headLineH + 12;

    const int totalLines = rows + (grid.footerVisible() ? 1 : 0);
    const int perPage = qMax(1, int((pageH - headH - rowH) / rowH));

    auto drawRow = [&](double y, const std::vector<Cell>& cells, bool shaded) {
        double x = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            const QRectF r(x, y, widths[i], rowH);
            if (shaded)
                p.fillRect(r, QColor(235, 235, 235));
            p.setPen(QPen(Qt::black, 0));
            p.drawRect(r);
            const QRectF t = r.adjusted(CellPad, 0, -CellPad, 0);
            p.setPen(cells[i].color.isValid() ? cells[i].color : QColor(Qt::black));
            const QString s = QFontMetricsF(p.font()).elidedText(cells[i].text, Qt::ElideRight, t.width());
            p.drawText(t, cells[i].align, s);
            x += widths[i];
        }
    };

    std::vector<Cell> cells(cols.size());
    for (int line = 0, page = 0; line < totalLines || page == 0; ++page) {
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
        p.setFont(titleRowFont);
        for (size_t i = 0; i < cols.size(); ++i)
            cells[i] = {grid.column(cols[i]).title, Qt::AlignCenter, QColor()};
        drawRow(y, cells, true);
        y += rowH;
        p.setFont(bodyFont);
        for (int k = 0; k < perPage && line < totalLines; ++k, ++line) {
            const bool footer = line >= rows;
            for (size_t i = 0; i < cols.size(); ++i) {
                const int c = cols[i];
                if (footer) {
                    const int align = Qt::AlignVCenter | (grid.column(c).footerSum ? Qt::AlignRight : Qt::AlignLeft);
                    cells[i] = {grid.footerValue(c), align, QColor()};
                    continue;
                }
                const QModelIndex idx = m->index(line, c);
                QString text = m->data(idx, Qt::DisplayRole).toString();
                const QVariant check = m->data(idx, Qt::CheckStateRole);
                int align = m->data(idx, Qt::TextAlignmentRole).toInt();
                if (check.isValid()) {
                    text = check.toInt() == Qt::Checked ? QStringLiteral("√") : QString();
                    align = Qt::AlignCenter;
                }
                cells[i] = {text, align, m->data(idx, Qt::ForegroundRole).value<QColor>()};
            }
            drawRow(y, cells, footer);
            y += rowH;
        }
    }
}
