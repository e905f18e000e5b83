// Loads 100,000 rows into a data grid and exports them; prints how long each
// step takes. Not a test: run build/bench_grid100k by hand.
#include "core/dbhouse.h"
#include "windowkit/gridexport.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/gridexporter.h"
#include "support/apptest.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScrollBar>
#include <cstdio>

namespace {
constexpr int Rows = 100000;

struct Stopwatch {
    QElapsedTimer t;
    Stopwatch() { t.start(); }
    void lap(const char* what, const QString& extra = QString())
    {
        std::printf("%-44s %8.1f ms  %s\n", what, t.nsecsElapsed() / 1e6, qPrintable(extra));
        std::fflush(stdout);
        t.restart();
    }
};

QString sizeOf(const QString& path) { return QStringLiteral("%1 KB").arg(QFileInfo(path).size() / 1024); }
} // namespace

class GridBench : public AppTest {};

TEST_F(GridBench, HundredThousandRows)
{
    Stopwatch sw;
    sqlExec("insert into dd_rkmxbls(spbh,spmc,xhgg,dw,sl,dj,je,drq,bzsm,sfzx,qx) "
            "with recursive n(i) as (select 1 union all select i+1 from n where i< :n) "
            "select 'SP'||substr('00000'||i,-6), '商品名称'||(i % 997), '规格'||(i % 13), '个', i % 97, "
            "(i % 1000) / 10.0, (i % 97) * ((i % 1000) / 10.0), date('2024-01-01', '+'||(i % 365)||' days'), "
            "'备注说明文字'||i, i % 2, i % 400 from n",
            {{"n", Rows}});
    sw.lap("insert 100,000 rows (setup)");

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
    grid.show();
    processEvents();
    sw.lap("grid set up");

    grid.setFooterSums(false);
    q.close();
    q.sql().clear();
    q.sql().add("select * from dd_rkmxbls order by iid");
    q.open();
    sw.lap("open the query (grid attached)", QString::number(q.recordCount()) + " rows");
    grid.repaint();
    sw.lap("first paint");
    grid.setFooterSums(true);
    const QString sum = grid.footerValue(6);
    sw.lap("footer sums on (two columns)", sum);
    grid.sortByColumn(1);
    sw.lap("title-click sort: 商品名称 (text)");
    grid.sortByColumn(5);
    sw.lap("title-click sort: 单价 (number)");
    grid.sortByColumn(7, true);
    sw.lap("add a second sort key: 日期");
    grid.sortByColumn(5);
    sw.lap("sort 单价 descending");
    grid.repaint();
    sw.lap("paint after sorting");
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
    GridFind w;
    w.text = QStringLiteral("无此文字");
    q.first();
    grid.find(w);
    sw.lap("find a text that is nowhere (every cell read)");

    const QString dir = programDir();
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
    } formats[] = {{GridExporter::TextFormat::Text, "c.txt"},
                   {GridExporter::TextFormat::Csv, "c.csv"},
                   {GridExporter::TextFormat::Html, "c.htm"},
                   {GridExporter::TextFormat::Rtf, "c.rtf"}};
    for (const auto& f : formats) {
        GridExporter::writeText(grid, dir + QString::fromLatin1(f.name), f.f);
        sw.lap(qPrintable(QStringLiteral("export 100,000 rows to %1").arg(QString::fromLatin1(f.name))),
               sizeOf(dir + QString::fromLatin1(f.name)));
    }
    // Two columns as wide as their widest value: the name (997 texts) and
    // the amount (a text of its own on nearly every row).
    grid.column(1).wholeValues = true;
    grid.column(6).wholeValues = true;
    grid.columnsChanged();
    sw.lap("measure 商品名称 and 金额 shown whole");
    grid.sortByColumn(1);
    sw.lap("title-click sort (the widths stay)");
    grid.setFooterSums(false);
    q.close();
    sw.lap("close");
}
