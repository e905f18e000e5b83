// The document lists as a clerk uses them, on ten years of a shop: each list
// window's 查询 over the last year (the list, its totals, the first
// document's lines and, where the window has them, its files), timed from
// the click to the list's grid painted, beside the same work on the bare
// API by its own statements, prepared once: the list's rows in the period
// (the columns its grid shows, every row kept, the totals of quantity,
// amount and tax added up as it reads, each figure as the status bar shows
// it, exactly, in units of its last place), the first
// document's lines (a whole-box line in its unit 箱) and its files; then the
// first rows of the list and of the lines painted as plain text in a bare
// window of the grid's size. Before anything is timed the sides must agree: the rows, first
// texts and footer sums of each grid the window shows and the totals in its
// status bar against what the bare side read. Sides alternate round by
// round in rotating order; ratios are medians of per-round ratios. Not a
// test: run build/bench_listwindows by hand (HISTORY_DIR and HISTORY_KEEP as
// for bench_history; LISTWINDOW=write-off measures that list alone,
// LW_ROUNDS=n runs n rounds, LW_NOGRID=1 takes the grids off their queries
// to see what the grids cost). On a desktop with a window manager:
// DISPLAY=:N build/bench_listwindows -platform xcb.
#include "barestatement.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/sharedglobals.h"
#include "documents/listform.h"
#include "historyshop.h"
#include "pairedrounds.h"
#include "tothepaint.h"
#include "platform/db/connection.h"
#include "platform/ui/dbgrid.h"
#include "purchase/cggl.h"
#include "stockcontrol/bsgl.h"
#include "stockcontrol/dbgl.h"
#include "stockin/rkgl.h"
#include "stockin/rkthgl.h"
#include "stockout/ckgl.h"
#include "stockout/ckthgl.h"
#include "support/apptest.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

const int Rounds = qEnvironmentVariableIsSet("LW_ROUNDS") ? qEnvironmentVariableIntValue("LW_ROUNDS") : 21;

// A list window and the tables it shows.
struct ListWindow {
    const char* name;
    std::function<TListForm*()> make;
    const char* header;      // the documents listed
    const char* key;         // their number
    const char* lines;       // the lines shown below the list
    bool wholeBoxes;         // whether a line may count whole boxes
    const char* files;       // the documents' files, where the window shows them
    std::vector<BareGridRows::AddedUp> totals;  // the status bar's figures: panels 1, 3, 5
};

} // namespace

class ListWindowsBench : public AppTest {};

TEST_F(ListWindowsBench, YearsListAgainstItsBareStatements)
{
    UseTenYearShop(programDir() + QStringLiteral("shops/"));
    sqlite3* h = dbhouse->adoconn.handle();
    const QDate today = QDate::currentDate();
    const QByteArray from = today.addYears(-1).toString(Qt::ISODate).toUtf8(), to = today.toString(Qt::ISODate).toUtf8();

    // The status bar's totals: a quantity to the six decimals the stock
    // keeps, without trailing zeros; an amount in cents.
    const QString quantity = QStringLiteral("0.######"), amount = QStringLiteral("0.00");
    const std::vector<BareGridRows::AddedUp> quantityAndAmount{{QStringLiteral("sl"), quantity}, {QStringLiteral("je"), amount}};
    const ListWindow windows[] = {
        {"stock-in", [] { return new TFormrkgl; }, "dd_rkhzb", "ddbh", "dd_rkmxb", true, nullptr, quantityAndAmount},
        {"stock-in return", [] { return new TFormrkthgl; }, "dd_rkhzbth", "ddbh", "dd_rkmxbth", true, nullptr, quantityAndAmount},
        {"stock-out", [] { return new TFormckgl; }, "dd_ckhzb", "xsdh", "dd_ckmxb", true, "dd_ckwjb", quantityAndAmount},
        {"stock-out return", [] { return new TFormckthgl; }, "dd_ckhzbth", "xsdh", "dd_ckmxbth", true, nullptr, quantityAndAmount},
        {"purchase", [] { return new TFormcggl; }, "dd_cghzb", "cgdh", "dd_cgmxb", true, "dd_cgwjb",
         {{QStringLiteral("sl"), quantity}, {QStringLiteral("je"), amount}, {QStringLiteral("se"), amount}}},
        {"transfer", [] { return new TFormdbgl; }, "dd_dbhzb", "djh", "dd_dbmxb", false, nullptr, {{QStringLiteral("dbsl"), quantity}}},
        {"write-off", [] { return new TFormbsgl; }, "dd_bshzb", "xsdh", "dd_bsmxb", false, nullptr, quantityAndAmount},
    };
    std::printf("\na year's list through its window's 查询 to the grid painted, against its bare statements and a bare paint:\n");
    for (const ListWindow& lw : windows) {
        if (qEnvironmentVariableIsSet("LISTWINDOW") && qgetenv("LISTWINDOW") != lw.name)
            continue;
        std::unique_ptr<TListForm> w(lw.make());
        w->resize(1280, 720);
        showDrawn(w.get());
        w->Edit2->setText(QString::fromUtf8(from));
        w->Edit3->setText(QString::fromUtf8(to));
        w->BitBtn1->click();
        QApplication::processEvents();

        // The bare side's own statements, over the columns the grids show.
        std::unique_ptr<BareTable> bareView = bareWindowFor(w->dbgrid3);
        BareGridRows list(h, *w->dbgrid3, QStringLiteral("from %1 where drq>=?1 and drq<=?2 order by %2").arg(lw.header, lw.key),
                          lw.totals);
        const QString lineRows = lw.wholeBoxes ? QStringLiteral("(select *,case when sfzx then '箱' else dw end as xsdw from %1)")
                                                     .arg(QLatin1String(lw.lines))
                                               : QLatin1String(lw.lines);
        BareGridRows lines(h, *w->DBGrid2, QStringLiteral("from %1 where %2=?1 order by iid").arg(lineRows, lw.key));
        DbGrid* filesGrid = lw.files ? w->findChild<DbGrid*>(QStringLiteral("DBGrid1")) : nullptr;
        ASSERT_TRUE(!lw.files || filesGrid) << lw.name << ": the files grid";
        std::unique_ptr<BareGridRows> files;
        if (filesGrid)
            files = std::make_unique<BareGridRows>(h, *filesGrid, QStringLiteral("from %1 where %2=?1 order by iid").arg(lw.files, lw.key));
        int keyColumn = 0;
        for (const int col : w->dbgrid3->visibleColumns())
            if (w->dbgrid3->column(col).fieldName == QLatin1String(lw.key))
                break;
            else
                ++keyColumn;
        struct Read {
            BareGridRows::Shown list, lines, files;
        };
        auto bare = [&] {
            Read r;
            sqlite3_stmt* st = list.statement();
            sqlite3_bind_text(st, 1, from.constData(), int(from.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, to.constData(), int(to.size()), SQLITE_STATIC);
            r.list = list.read(bareView->rowsShown());
            const QByteArray first = r.list.first.empty() ? QByteArray() : r.list.first.front().value(keyColumn).toUtf8();
            for (BareGridRows* of : {&lines, files.get()}) {
                if (!of)
                    continue;
                sqlite3_bind_text(of->statement(), 1, first.constData(), int(first.size()), SQLITE_TRANSIENT);
                (of == &lines ? r.lines : r.files) = of->read(bareView->rowsShown());
            }
            return r;
        };

        // The window after its 查询 against what the bare side read.
        const Read read = bare();
        ASSERT_TRUE(sidesAgree(std::string(lw.name) + ", the list", list.differenceFrom(*w->dbgrid3, read.list)));
        for (size_t t = 0; t < lw.totals.size(); ++t)
            ASSERT_TRUE(sidesAgree(std::string(lw.name) + ", the total of " + lw.totals[t].column.toStdString(),
                                   w->panelText(int(2 * t + 1)), list.addedUpText(read.list, t)));
        ASSERT_TRUE(sidesAgree(std::string(lw.name) + ", the first document's lines", lines.differenceFrom(*w->DBGrid2, read.lines)));
        if (files) {
            ASSERT_TRUE(sidesAgree(std::string(lw.name) + ", the first document's files", files->differenceFrom(*filesGrid, read.files)));
        }

        if (qEnvironmentVariableIsSet("LW_NOGRID")) {
            w->dbgrid3->setDataSource(nullptr);
            if (w->DBGrid2)
                w->DBGrid2->setDataSource(nullptr);
        }
        PairedRounds rounds({[&] {
                                 return msToThePaint(bareView.get(), [&] {
                                     Read r = bare();
                                     std::vector<QStringList> rows = std::move(r.list.first);
                                     rows.insert(rows.end(), r.lines.first.begin(), r.lines.first.end());
                                     bareView->setRows(std::move(rows));
                                 });
                             },
                             [&] {
                                 // Without its query the grid has nothing new to paint.
                                 if (qEnvironmentVariableIsSet("LW_NOGRID"))
                                     return msOf([&] { w->BitBtn1->click(); });
                                 return msToThePaint(w->dbgrid3->viewport(), [&] { w->BitBtn1->click(); });
                             }});
        rounds.run(Rounds);
        char title[80];
        std::snprintf(title, sizeof title, "  %s (%zu rows)", lw.name, read.list.rows);
        rounds.print(title, 1, 0, "window", "bare");
        w->close();
    }
}
