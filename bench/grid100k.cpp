// A data grid over 100,000 rows, beside the same work done bare: a program
// on the SQLite C API that keeps the rows in one buffer (as
// bench_querylayer's floor keeps a result) and paints the rows that fit as
// plain text in a window of the grid's size. Each step is timed to the
// paint that shows its result, where it shows one:
// - the rows loaded, with the footer's sums, to the first paint (bare: the
//   select stepped and kept, the sums added as the rows show them, in whole
//   units of each column's last place);
// - a title-click sort on a text column and on a number column (bare: the
//   row numbers sorted by the same keys, read once per row, nulls first,
//   text without case, stable);
// - a find of a text that is nowhere, every shown cell read (bare: every
//   cell formatted as the grid shows it and searched, without case);
// - the tab-separated text export (bare: the same cells and the footer of
//   its own sums written to a file in GBK through the C library's iconv),
//   whose two files must be the same, byte for byte.
// Before the rounds the sides must agree (the rows and first texts shown,
// the footer sums, the rows in sorted order, the exported files); a
// disagreement ends the benchmark with a line saying what differs. Sides
// alternate round by round in rotating order; ratios are medians of
// per-round ratios. The other exports, scrolling and moving the current row
// have no bare side and are printed as times. Not a test: run
// build/bench_grid100k by hand; on a desktop with a window manager:
// DISPLAY=:N build/bench_grid100k -platform xcb.
#include "core/dbhouse.h"
#include "pairedrounds.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/gridexporter.h"
#include "support/apptest.h"
#include "tothepaint.h"
#include "windowkit/gridexport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <iconv.h>
#include <numeric>

namespace {
constexpr int Rows = 100000;
constexpr int Rounds = 7;

struct Stopwatch {
    QElapsedTimer t;
    Stopwatch() { t.start(); }
    void lap(const char* what, const QString& extra = QString())
    {
        std::printf("  %-50s %8.1f ms  %s\n", what, t.nsecsElapsed() / 1e6, qPrintable(extra));
        std::fflush(stdout);
        t.restart();
    }
};

QString sizeOf(const QString& path) { return QStringLiteral("%1 KB").arg(QFileInfo(path).size() / 1024); }

QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The bare program's rows: every cell of the select kept in one buffer, a
// row's cells found through its start.
class BareRows {
public:
    struct Cell {
        int type = SQLITE_NULL;
        double d = 0;
        const char* text = nullptr;
        int size = 0;
    };

    void read(sqlite3_stmt* st)
    {
        data_.clear();
        start_.clear();
        columns_ = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            start_.push_back(data_.size());
            for (int c = 0; c < columns_; ++c)
                keep(st, c);
        }
        sqlite3_reset(st);
    }
    size_t size() const { return start_.size(); }
    Cell cell(size_t row, int col) const
    {
        const char* p = data_.data() + start_[row];
        for (int c = 0;; ++c) {
            Cell cell;
            cell.type = *p++;
            if (cell.type == SQLITE_INTEGER || cell.type == SQLITE_FLOAT) {
                std::memcpy(&cell.d, p, 8);
                p += 8;
            } else if (cell.type == SQLITE_TEXT) {
                std::memcpy(&cell.size, p, 4);
                cell.text = p + 4;
                p += 4 + cell.size;
            }
            if (c == col)
                return cell;
        }
    }

private:
    void keep(sqlite3_stmt* st, int c)
    {
        const int t = sqlite3_column_type(st, c);
        data_.push_back(char(t));
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
            const double v = sqlite3_column_double(st, c);
            data_.append(reinterpret_cast<const char*>(&v), 8);
        } else if (t == SQLITE_TEXT) {
            const int n = sqlite3_column_bytes(st, c);
            data_.append(reinterpret_cast<const char*>(&n), 4);
            data_.append(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), size_t(n));
        }
    }
    int columns_ = 0;
    std::string data_;
    std::vector<size_t> start_;
};

// Text in the GBK encoding, as a program on the bare API would write it:
// through the C library's iconv.
class GbkText {
public:
    GbkText() : cd_(iconv_open("GBK", "UTF-8"))
    {
        if (cd_ == iconv_t(-1))
            throw std::runtime_error("no GBK in iconv");
    }
    ~GbkText() { iconv_close(cd_); }
    GbkText(const GbkText&) = delete;
    GbkText& operator=(const GbkText&) = delete;
    QByteArray of(const QString& text)
    {
        QByteArray in = text.toUtf8();
        QByteArray out(in.size() + 16, Qt::Uninitialized);  // GBK takes no more bytes than UTF-8
        char* from = in.data();
        char* to = out.data();
        size_t left = size_t(in.size()), room = size_t(out.size());
        if (iconv(cd_, &from, &left, &to, &room) == size_t(-1))
            throw std::runtime_error("a text without a GBK form");
        out.truncate(int(out.size() - qsizetype(room)));
        return out;
    }

private:
    iconv_t cd_;
};

} // namespace

class GridBench : public AppTest {};

TEST_F(GridBench, HundredThousandRows)
{
    sqlExec("insert into dd_rkmxbls(spbh,spmc,xhgg,dw,sl,dj,je,drq,bzsm,sfzx,qx) "
            "with recursive n(i) as (select 1 union all select i+1 from n where i< :n) "
            "select 'SP'||substr('00000'||i,-6), '商品名称'||(i % 997), '规格'||(i % 13), '个', i % 97, "
            "(i % 1000) / 10.0, (i % 97) * ((i % 1000) / 10.0), date('2024-01-01', '+'||(i % 365)||' days'), "
            "'备注说明文字'||i, i % 2, i % 400 from n",
            {{"n", Rows}});

    DbGrid grid;
    Query& q = dbhouse->qrkbd;
    grid.setDataSource(&dbhouse->qrkbd_s);
    grid.setRowSelect(true);
    grid.setShowSerialNo(true);
    const char* cols[][2] = {{"spbh", "商品编号"}, {"spmc", "商品名称"}, {"xhgg", "型号规格"}, {"dw", "单位"},
                             {"sl", "数量"},       {"dj", "单价"},       {"je", "金额"},       {"drq", "日期"},
                             {"bzsm", "备注"},     {"sfzx", "整箱"},     {"qx", "保质期"}};
    for (auto& c : cols)
        grid.addColumn(c[0], QString::fromUtf8(c[1]));
    grid.column(0).footerText = QStringLiteral("合计：");
    grid.column(4).footerSum = true;
    grid.column(6).footerSum = true;
    grid.column(6).displayFormat = QStringLiteral("0.00");
    grid.columnsChanged();
    grid.resize(1200, 700);
    showDrawn(&grid);
    auto load = [&] {
        grid.setFooterSums(false);
        q.close();
        q.sql().clear();
        q.sql().add("select iid,spbh,spmc,xhgg,dw,sl,dj,je,drq,bzsm,sfzx,qx from dd_rkmxbls order by iid");
        q.open();
        grid.setFooterSums(true);
    };
    load();
    processEvents();

    // The bare program: the grid's columns read and kept, its sums, its
    // first rows painted.
    sqlite3* h = dbhouse->adobd.handle();
    std::unique_ptr<BareTable> bareView = bareWindowFor(&grid);
    BareGridRows shown(h, grid, QStringLiteral("from dd_rkmxbls order by iid"));
    {
        const BareGridRows::Shown first = shown.read(bareView->rowsShown());
        ASSERT_TRUE(sidesAgree("the rows loaded", shown.differenceFrom(grid, first)));
    }
    const std::vector<int> visible = grid.visibleColumns();
    std::vector<BareFormat> formats;
    std::vector<FieldKind> kinds;
    for (const int c : visible) {
        formats.emplace_back(grid.gridModel()->numberFormat(c));
        kinds.push_back(q.fieldKind(grid.gridModel()->fieldIndexOf(c)));
    }
    BareRows rows;
    rows.read(shown.statement());
    // A cell's text as the grid shows it.
    auto textOf = [&](size_t r, size_t c) {
        const BareRows::Cell cell = rows.cell(r, int(c));
        return shownCell(kinds[c], formats[c], cell.type, cell.d, QByteArrayView(cell.text, cell.size));
    };
    // The row numbers in the order of a column, as a title click sorts.
    std::vector<int> order(rows.size());
    auto bareSort = [&](size_t c) {
        struct Key {
            bool null;
            bool number;
            double d;
            QString folded;
        };
        std::vector<Key> keys;
        keys.reserve(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            const BareRows::Cell cell = rows.cell(r, int(c));
            const bool number = cell.type == SQLITE_INTEGER || cell.type == SQLITE_FLOAT;
            keys.push_back({cell.type == SQLITE_NULL, number, cell.d,
                            cell.type == SQLITE_TEXT ? QString::fromUtf8(cell.text, cell.size).toCaseFolded() : QString()});
        }
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const Key &x = keys[size_t(a)], &y = keys[size_t(b)];
            if (x.null || y.null)
                return x.null && !y.null;
            if (x.number && y.number)
                return x.d < y.d;
            return QString::compare(x.folded, y.folded, Qt::CaseSensitive) < 0;
        });
    };
    auto paintBareRows = [&] {
        std::vector<QStringList> first;
        for (int r = 0; r < bareView->rowsShown() && r < int(order.size()); ++r) {
            QStringList cells;
            for (size_t c = 0; c < visible.size(); ++c)
                cells << textOf(size_t(order[size_t(r)]), c);
            first.push_back(cells);
        }
        bareView->setRows(std::move(first));
    };
    // Sorted the same way: the first, middle and last rows show the same.
    auto sortsAgree = [&](const char* what) {
        for (const int r : {0, Rows / 2, Rows - 1})
            for (size_t c = 0; c < visible.size(); ++c)
                if (!sidesAgree(std::string(what) + ", row " + std::to_string(r) + " column " + std::to_string(c),
                                grid.cellText(r, visible[c]), textOf(size_t(order[size_t(r)]), c)))
                    return false;
        return true;
    };
    const int textColumn = 1, numberColumn = 5;  // 商品名称, 单价
    auto gridSort = [&](int col) {
        q.sortBy({});
        processEvents();
        return msToThePaint(grid.viewport(), [&] { grid.sortByColumn(col); });
    };
    q.sortBy({});
    grid.sortByColumn(textColumn);
    bareSort(size_t(textColumn));
    ASSERT_TRUE(sortsAgree("sorted by 商品名称"));
    q.sortBy({});
    grid.sortByColumn(numberColumn);
    bareSort(size_t(numberColumn));
    ASSERT_TRUE(sortsAgree("sorted by 单价"));
    q.sortBy({});
    std::iota(order.begin(), order.end(), 0);

    GridFind nowhere;
    nowhere.text = QStringLiteral("无此文字");
    auto bareFind = [&] {
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < visible.size(); ++c)
                if (textOf(r, c).contains(nowhere.text, Qt::CaseInsensitive))
                    return true;
        return false;
    };
    ASSERT_TRUE(sidesAgree("a find of a text that is nowhere", grid.find(nowhere), bareFind()));

    const QString dir = programDir();
    const QString programFile = dir + QStringLiteral("grid.txt"), bareFile = dir + QStringLiteral("bare.txt");
    // The footer line of the export: the fixed texts, and the sums the bare
    // side added up itself.
    QStringList footer;
    {
        const BareGridRows::Shown sums = shown.read(0);
        for (size_t c = 0; c < visible.size(); ++c)
            footer << (!grid.column(visible[c]).footerText.isEmpty() ? grid.column(visible[c]).footerText
                       : grid.column(visible[c]).footerSum        ? shown.sumText(sums, c)
                                                                  : QString());
    }
    GbkText gbk;
    auto bareExport = [&] {
        QString out;
        QStringList cells;
        for (const int c : visible)
            cells << grid.column(c).title;
        out += cells.join(QLatin1Char('\t')) + QLatin1String("\r\n");
        QFile f(bareFile);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (size_t r = 0; r < rows.size(); ++r) {
            cells.clear();
            for (size_t c = 0; c < visible.size(); ++c)
                cells << textOf(r, c);
            out += cells.join(QLatin1Char('\t')) + QLatin1String("\r\n");
            if ((r & 255) == 0) {
                f.write(gbk.of(out));
                out.clear();
            }
        }
        out += footer.join(QLatin1Char('\t')) + QLatin1String("\r\n");
        f.write(gbk.of(out));
    };
    GridExporter::writeText(grid, programFile, FileWrite::Existing::Replace, GridExporter::TextFormat::Text);
    bareExport();
    ASSERT_TRUE(sidesAgree("the exported text files", contentsOf(programFile) == contentsOf(bareFile), true));

    enum { BareLoad, Load, BareTextSort, TextSort, BareNumberSort, NumberSort, BareFind, Find, BareExport, Export };
    PairedRounds rounds({
        [&] {
            return msToThePaint(bareView.get(), [&] { bareView->setRows(shown.read(bareView->rowsShown()).first); });
        },
        [&] { return msToThePaint(grid.viewport(), load); },
        [&] { return msToThePaint(bareView.get(), [&] {
                bareSort(size_t(textColumn));
                paintBareRows();
            }); },
        [&] { return gridSort(textColumn); },
        [&] { return msToThePaint(bareView.get(), [&] {
                bareSort(size_t(numberColumn));
                paintBareRows();
            }); },
        [&] { return gridSort(numberColumn); },
        [&] { return msOf([&] { bareFind(); }); },
        [&] { return msOf([&] { grid.find(nowhere); }); },
        [&] { return msOf(bareExport); },
        [&] { return msOf([&] { GridExporter::writeText(grid, programFile, FileWrite::Existing::Replace, GridExporter::TextFormat::Text); }); },
    });
    rounds.run(Rounds);
    std::printf("\n100,000 rows in a grid against the same work bare, %d rounds:\n", Rounds);
    rounds.print("  loaded with its sums, to the paint", Load, BareLoad, "grid", "bare");
    rounds.print("  title-click sort, text, to the paint", TextSort, BareTextSort, "grid", "bare");
    rounds.print("  title-click sort, number, to the paint", NumberSort, BareNumberSort, "grid", "bare");
    rounds.print("  find a text that is nowhere", Find, BareFind, "grid", "bare");
    rounds.print("  export to tab-separated text", Export, BareExport, "grid", "bare");

    std::printf("\nwithout a bare side:\n");
    q.sortBy({});
    Stopwatch sw;
    for (int i = 0; i < 100; ++i) {
        grid.verticalScrollBar()->setValue(i * (Rows / 100));
        grid.repaint();
    }
    sw.lap("scroll through the rows, 100 repaints");
    q.first();
    for (int i = 0; i < 1000; ++i)
        q.next();
    grid.repaint();
    sw.lap("move the current row 1,000 times");
    q.last();
    grid.repaint();
    sw.lap("jump to the last row");
    msgs.answerText(dir + QStringLiteral("a.xls"));
    ExportGridEhXls(&q, &grid);
    sw.lap("ExportGridEhXls (65,535 rows fit a sheet)", sizeOf(dir + QStringLiteral("a.xls")));
    msgs.answer(Msg::Yes);
    msgs.answerText(dir + QStringLiteral("b.xls"));
    ExportGridOle(&grid);
    sw.lap("ExportGridOle (65,535 rows)", sizeOf(dir + QStringLiteral("b.xls")));
    const struct {
        GridExporter::TextFormat f;
        const char* name;
    } others[] = {{GridExporter::TextFormat::Csv, "c.csv"},
                  {GridExporter::TextFormat::Html, "c.htm"},
                  {GridExporter::TextFormat::Rtf, "c.rtf"}};
    for (const auto& f : others) {
        GridExporter::writeText(grid, dir + QString::fromLatin1(f.name), FileWrite::Existing::Replace, f.f);
        sw.lap(qPrintable(QStringLiteral("export 100,000 rows to %1").arg(QString::fromLatin1(f.name))),
               sizeOf(dir + QString::fromLatin1(f.name)));
    }
    // Two columns as wide as their widest value: the name (997 texts) and
    // the amount (a text of its own on nearly every row).
    grid.column(1).wholeValues = true;
    grid.column(6).wholeValues = true;
    grid.columnsChanged();
    sw.lap("measure 商品名称 and 金额 shown whole");
    grid.setFooterSums(false);
    q.close();
}
