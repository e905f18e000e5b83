#pragma once
// What a clerk waits for ends when the window shows the result: these time
// a click to the end of the paint that follows it, and give the bare side a
// paint of its own, so that both sides of a window's benchmark end on the
// screen.
#include "barefigures.h"
#include "sidesagree.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tothepaint {
// Counts the paints of the objects it filters (of every widget, installed
// on the application).
class Paints : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};
} // namespace tothepaint

// The milliseconds from the start of `work` (a click) to the end of the
// paint that shows its result in `shown` (the grid the clerk watches).
// Some of the work's paints happen within it (a progress bar repaints the
// window at once, and whatever else is due with it); the rest follow from
// the updates it left: those are delivered, pass after pass, until a pass
// paints nothing more. `shown` must have been painted by then, within the
// work or after it, or the benchmark fails loudly (a window that is not
// painted within ten seconds gives no time worth a ratio).
inline double msToThePaint(QWidget* shown, const std::function<void()>& work)
{
    tothepaint::Paints ofShown, ofAny;
    shown->installEventFilter(&ofShown);
    QCoreApplication::instance()->installEventFilter(&ofAny);
    QElapsedTimer t;
    t.start();
    work();
    const QDeadlineTimer giveUp(10000);
    for (;;) {
        const int before = ofAny.count;
        if (ofShown.count == 0 && !giveUp.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        else
            QCoreApplication::processEvents();
        if (ofAny.count == before && (ofShown.count > 0 || giveUp.hasExpired()))
            break;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    QCoreApplication::instance()->removeEventFilter(&ofAny);
    shown->removeEventFilter(&ofShown);
    if (ofShown.count == 0) {
        const QWidget* named = shown->objectName().startsWith(QLatin1String("qt_")) ? shown->parentWidget() : shown;
        const QByteArray line = QStringLiteral("NOT PAINTED: %1 of %2 was not painted after the work (%3)\n")
                                    .arg(named ? named->objectName() : QString(), shown->window()->objectName(),
                                         shown->isVisible() ? QStringLiteral("visible") : QStringLiteral("hidden"))
                                    .toUtf8();
        std::fputs(line.constData(), stderr);
        std::fputs(line.constData(), stdout);
        std::fflush(stdout);
        throw std::runtime_error("the window was not painted");
    }
    return ms;
}

// The bare side's window: the rows it read drawn as plain text in cells,
// as many as fit, the way a program on the bare API would show them
// (figures in the format their column shows). Sized and shown beside the
// program's window, it is painted once per round through msToThePaint.
class BareTable : public QWidget {
public:
    explicit BareTable(QSize size)
    {
        setObjectName(QStringLiteral("bare table"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(size);
    }

    int rowsShown() const { return qMax(1, height() / rowHeight()); }

    // The cells of the rows shown, replacing those before.
    void setRows(std::vector<QStringList> rows)
    {
        rows_ = std::move(rows);
        update();
    }
    const std::vector<QStringList>& rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().base());
        const int h = rowHeight();
        int y = 0;
        for (const QStringList& row : rows_) {
            if (y >= height())
                break;
            const int w = row.isEmpty() ? width() : width() / int(row.size());
            for (int c = 0; c < row.size(); ++c) {
                const QRect cell(c * w, y, w, h);
                p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, row[c]);
                p.drawRect(cell);
            }
            y += h;
        }
    }

private:
    int rowHeight() const { return fontMetrics().height() + 8; }
    std::vector<QStringList> rows_;
};

// Shows a window and waits until it is drawn, as a clerk sees it (under a
// window manager it is mapped and drawn a moment after it is shown), so
// that the rounds time it on the screen.
inline void showDrawn(QWidget* w)
{
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        std::fprintf(stderr, "%s was not drawn within the wait; the rounds time it undrawn\n", qPrintable(w->objectName()));
    QCoreApplication::processEvents();
}

// The bare side's window, shown beside the program's, as large as its grid.
inline std::unique_ptr<BareTable> bareWindowFor(const DbGrid* grid)
{
    auto bare = std::make_unique<BareTable>(grid->viewport()->size());
    showDrawn(bare.get());
    return bare;
}

// A cell as a grid shows it, from what the bare side read (its type, its
// number or its text): a yes/no field as True or False, a figure in its
// column's format (the empty one: as stored, a whole number as such), a
// stored date and time ("yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss") as the date
// alone at midnight, else with the hour without a leading zero.
inline QString shownCell(FieldKind kind, const BareFormat& format, int type, double number, QByteArrayView text)
{
    if (type == SQLITE_NULL)
        return QString();
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        if (kind == FieldKind::Boolean)
            return number != 0 ? QStringLiteral("True") : QStringLiteral("False");
        if (format.asStored && type == SQLITE_INTEGER)
            return QString::number(qint64(number));
        return format.show(number);
    }
    const QString stored = QString::fromUtf8(text);
    if (kind != FieldKind::DateTime)
        return stored;
    const auto digits = [&text](qsizetype at, qsizetype count) {
        for (qsizetype i = at; i < at + count; ++i)
            if (text[i] < '0' || text[i] > '9')
                return false;
        return true;
    };
    const bool day = (text.size() == 10 || text.size() == 19) && digits(0, 4) && text[4] == '-' && digits(5, 2) &&
                     text[7] == '-' && digits(8, 2);
    if (!day || (text.size() == 19 && !(text[10] == ' ' && digits(11, 2) && text[13] == ':' && digits(14, 2) &&
                                        text[16] == ':' && digits(17, 2))))
        return stored;
    if (text.size() == 10 || stored.mid(11) == QLatin1String("00:00:00"))
        return stored.left(10);
    return stored.left(11) + (text[11] == '0' ? stored.mid(12) : stored.mid(11));
}

// What a grid shows of a result, read on the bare API as a program written
// on it would: a select of the grid's visible columns in its order (the
// grid's own query may read more), prepared once, every row kept as
// bench_querylayer's floor keeps a result, the footer's sums added up as the
// rows show them, each figure rounded to its column's last place and added
// as a whole number of units of that place (exact: the footer of a column is
// the sum of its figures shown, whatever their number), and the texts of the
// first rows and of the sums in the formats the grid shows. The grid names
// the columns, formats and sums: it must have shown the result once.
class BareGridRows {
public:
    struct Shown {
        size_t rows = 0;
        std::vector<QStringList> first;  // the texts of the first rows
        std::vector<__int128> sums;      // per visible column, in units of its last place; 0 where the footer sums none
        std::vector<__int128> addedUp;   // per column of `addedUp`, in its order, in units of its format's last place
    };
    // A column that is added up over every row besides what the grid shows
    // (the totals a window shows elsewhere), each value as its format shows it.
    struct AddedUp {
        QString column;
        QString format;
    };

    // `fromWhereOrder` follows the select list: "from t where ... order by ...".
    BareGridRows(sqlite3* h, const DbGrid& grid, const QString& fromWhereOrder, std::vector<AddedUp> addedUp = {})
        : h_(h)
    {
        QStringList fields;
        for (const int col : grid.visibleColumns()) {
            const GridColumn& shown = grid.column(col);
            if (shown.footerSum && !shown.footerWeightField.isEmpty())
                throw std::logic_error("the bare side adds no weighted footer");
            const BareFormat format(grid.gridModel()->numberFormat(col));
            const int field = grid.gridModel()->fieldIndexOf(col);
            const FieldKind kind = field >= 0 ? grid.query()->fieldKind(field) : FieldKind::Text;
            columns_.push_back({col, format, format.asStored ? 15 : format.most, shown.footerSum, kind});
            fields << shown.fieldName;
        }
        for (const AddedUp& a : addedUp) {
            addedUp_.emplace_back(a.format);
            fields << a.column;
        }
        const QByteArray sql = (QStringLiteral("select ") + fields.join(QLatin1Char(',')) + QLatin1Char(' ') + fromWhereOrder).toUtf8();
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h));
    }
    ~BareGridRows() { sqlite3_finalize(st_); }
    BareGridRows(const BareGridRows&) = delete;
    BareGridRows& operator=(const BareGridRows&) = delete;

    sqlite3_stmt* statement() const { return st_; }

    Shown read(int firstRows)
    {
        Shown out;
        out.sums.assign(columns_.size(), 0);
        out.addedUp.assign(addedUp_.size(), 0);
        kept_.clear();
        int rc;
        while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
            const bool texts = int(out.rows) < firstRows;
            QStringList cells;
            for (size_t c = 0; c < columns_.size(); ++c) {
                const Column& col = columns_[c];
                const int i = int(c);
                const int type = sqlite3_column_type(st_, i);
                kept_.push_back(char(type));
                if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                    const double v = sqlite3_column_double(st_, i);
                    kept_.append(reinterpret_cast<const char*>(&v), 8);
                    if (col.summed)
                        out.sums[c] += bareUnits(v, col.places);
                    if (texts)
                        cells << shownCell(col.kind, col.format, type, v, {});
                } else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
                    const int n = sqlite3_column_bytes(st_, i);
                    const char* p = static_cast<const char*>(sqlite3_column_blob(st_, i));
                    kept_.append(reinterpret_cast<const char*>(&n), 4);
                    kept_.append(p, size_t(n));
                    if (texts)
                        cells << shownCell(col.kind, col.format, type, 0, QByteArrayView(p, n));
                } else if (texts) {
                    cells << QString();
                }
            }
            for (size_t a = 0; a < addedUp_.size(); ++a)
                out.addedUp[a] += bareUnits(sqlite3_column_double(st_, int(columns_.size() + a)), addedUp_[a].most);
            if (texts)
                out.first.push_back(cells);
            ++out.rows;
        }
        sqlite3_reset(st_);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(h_));
        return out;
    }

    // The footer of visible column c (in the select's order) as the sum shows.
    QString sumText(const Shown& shown, size_t c) const
    {
        const Column& col = columns_[c];
        if (!col.format.asStored)
            return col.format.showUnits(shown.sums[c]);
        return col.format.show(std::strtod(bareDecimalText(shown.sums[c], col.places).c_str(), nullptr));
    }
    // A column added up, as its format shows the sum.
    QString addedUpText(const Shown& shown, size_t a) const { return addedUp_[a].showUnits(shown.addedUp[a]); }

    // Where the grid shows something else than `shown`: its rows, the texts
    // of the first rows or a footer sum; empty when they agree.
    std::string differenceFrom(const DbGrid& grid, const Shown& shown) const
    {
        std::ostringstream d;
        const int rows = grid.query() ? grid.query()->recordCount() : 0;
        if (size_t(rows) != shown.rows) {
            d << "the grid shows " << rows << " rows, the bare side read " << shown.rows;
            return d.str();
        }
        for (size_t r = 0; r < shown.first.size(); ++r)
            for (size_t c = 0; c < columns_.size(); ++c)
                if (grid.cellText(int(r), columns_[c].col) != shown.first[r][int(c)]) {
                    d << "row " << r << ", column " << qPrintable(grid.column(columns_[c].col).fieldName) << ": the grid shows "
                      << qPrintable(grid.cellText(int(r), columns_[c].col)) << ", the bare side "
                      << qPrintable(shown.first[r][int(c)]);
                    return d.str();
                }
        for (size_t c = 0; c < columns_.size(); ++c)
            if (columns_[c].summed && grid.footerValue(columns_[c].col) != sumText(shown, c)) {
                d << "the footer of " << qPrintable(grid.column(columns_[c].col).fieldName) << ": the grid shows "
                  << qPrintable(grid.footerValue(columns_[c].col)) << ", its figures shown add up to "
                  << qPrintable(sumText(shown, c));
                return d.str();
            }
        return {};
    }

private:
    struct Column {
        int col;
        BareFormat format;
        int places;  // of the units its figures are added in
        bool summed;
        FieldKind kind;
    };
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
    std::vector<Column> columns_;
    std::vector<BareFormat> addedUp_;
    std::string kept_;
};
