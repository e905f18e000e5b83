// The first run of a window's work in a newly opened window against the
// same work run again in it, on a shop's ten years (the history generator's
// shop, as bench_stockreport uses it), as a clerk works: the main window
// with admin logged in through the login dialog, each window opened from
// its menu item, its fields typed, and closed with 返回 once its work was
// run twice; the window freed and what it held given back before the next
// opens. Timed, in wall-clock and processor time, from the click to the
// end of the paint that shows the result:
// - 年月日进销存表, 统计 for the last month, and for the last ten years;
// - 财务收款对账管理, the batch tab's 查询统计 for the last whole month
//   (every customer's statement);
// - 销售出库单管理, 查询 for the last year (the list queried its own
//   shorter period as it opened).
// Each round opens every window once, in turn; a window's first run comes
// after the other windows' work, with its own pages given back when it
// last closed. Before the rounds the two runs of each window must show the
// same rows (how many, and the first row's texts). Prints the medians and
// the median of the per-round ratios of the first run to the run again,
// and what a page of fresh memory costs the process on this machine;
// the goal is 1.3x in processor time, and a window over it fails the
// benchmark. Not a test: run build/bench_firstrun by hand (HISTORY_DIR and
// HISTORY_KEEP as for bench_history; FIRSTRUN_ROUNDS sets the rounds, 7);
// on a desktop with a window manager, as a clerk sees the windows:
// DISPLAY=:N build/bench_firstrun -platform xcb. FIRSTRUN_ONLY=N runs the
// Nth window alone.
#include "shell/coretest.h"
#include "core/dbhouse.h"
#include "finance/finance.h"
#include "platform/ui/dbgrid.h"
#include "windowkit/mdiform.h"
#include "stockcontrol/stockcontrol.h"
#include "stockout/stockout.h"
#include "goal.h"
#include "barestatement.h"
#include "tenyearclerk.h"
#include "memory.h"
#include "sidesagree.h"
#include "timing.h"
#include "tothepaint.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <sys/mman.h>
#include <sys/resource.h>
#include <functional>
#include <vector>

namespace {

const int Rounds = qEnvironmentVariableIsSet("FIRSTRUN_ROUNDS") ? qEnvironmentVariableIntValue("FIRSTRUN_ROUNDS") : 7;
constexpr double Goal = 1.3;

// One window's work as a clerk runs it.
struct Work {
    const char* name;
    const char* item;                         // its menu item
    std::function<void(QWidget*)> prepare;    // the tab and fields, as typed
    const char* button;                       // the click that runs it again
    const char* grid;                         // the grid that shows the result
    const char* close;                        // 返回
    std::vector<double> firstMs, againMs, firstCpu, againCpu;
    std::vector<double> pagesBefore;          // the page cache as the window opens
    std::vector<double> firstFaults, againFaults, firstMisses, againMisses;
};

// The pages of memory the process has faulted in so far (each first touch
// of memory the system gave it, or took back).
double faultsNow()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_minflt + u.ru_majflt);
}

// The pages the handle has read from the file so far (not found in its cache).
double pagesReadNow(sqlite3* h)
{
    int now = 0, highest = 0;
    sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_MISS, &now, &highest, 0);
    return now;
}

// What a page of fresh memory costs the process now, in ms of processor
// time: 16 MB mapped, each page touched once in small pages, given back.
double freshPageMs()
{
    constexpr size_t Pages = 4096, PageBytes = 4096;
    void* at = mmap(nullptr, Pages * PageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        return 0;
    madvise(at, Pages * PageBytes, MADV_NOHUGEPAGE);
    const double before = cpuMsNow();
    for (size_t p = 0; p < Pages; ++p)
        static_cast<volatile char*>(at)[p * PageBytes] = 1;
    const double ms = cpuMsNow() - before;
    munmap(at, Pages * PageBytes);
    return ms / Pages;
}

QWidget* openWindow()
{
    QMdiSubWindow* sub = WorkArea() ? WorkArea()->activeSubWindow() : nullptr;
    return sub ? sub->widget() : nullptr;
}

DbGrid* gridOf(QWidget* w, const char* name) { return w->findChild<DbGrid*>(QString::fromLatin1(name)); }

// What the grid shows: its rows and the first row's texts.
QString shownRows(DbGrid* g)
{
    QStringList first;
    for (int c = 0; c < g->model()->columnCount() && g->model()->rowCount() > 0; ++c)
        first << g->cellText(0, c);
    return QStringLiteral("%1 rows; %2").arg(g->model()->rowCount()).arg(first.join(QLatin1Char('|')));
}

} // namespace

class FirstRunBench : public TenYearClerk {
protected:
    void SetUp() override
    {
        startOnTheShop([] {
            InstallStockReportWindows();
            InstallPeriodStatementWindows();
            InstallStockOutWindows();
        });
    }

    // Opens the window, runs its work twice and closes it; false when the
    // window did not do its work. With `timed`, the two runs are measured.
    bool round(Work& w, bool timed, QString* firstShown = nullptr, QString* againShown = nullptr)
    {
        processEvents(50);
        w.pagesBefore.push_back(pageCacheMB(dbhouse->adoconn.handle()));
        item(w.item)->trigger();
        processEvents();
        QWidget* window = openWindow();
        if (!window)
            return false;
        w.prepare(window);
        processEvents();
        DbGrid* grid = gridOf(window, w.grid);
        QPushButton* run = window->findChild<QPushButton*>(QString::fromLatin1(w.button));
        sqlite3* h = dbhouse->adoconn.handle();
        double faults = faultsNow(), misses = pagesReadNow(h);
        double cpu = cpuMsNow();
        const double first = msToThePaint(grid->viewport(), [&] { QTest::mouseClick(run, Qt::LeftButton); });
        const double firstCpu = cpuMsNow() - cpu;
        const double firstFaults = faultsNow() - faults, firstMisses = pagesReadNow(h) - misses;
        if (firstShown)
            *firstShown = shownRows(grid);
        w.prepare(window);
        faults = faultsNow();
        misses = pagesReadNow(h);
        cpu = cpuMsNow();
        const double again = msToThePaint(grid->viewport(), [&] { QTest::mouseClick(run, Qt::LeftButton); });
        const double againCpu = cpuMsNow() - cpu;
        const double againFaults = faultsNow() - faults, againMisses = pagesReadNow(h) - misses;
        if (againShown)
            *againShown = shownRows(grid);
        if (timed) {
            w.firstMs.push_back(first);
            w.firstCpu.push_back(firstCpu);
            w.againMs.push_back(again);
            w.againCpu.push_back(againCpu);
            w.firstFaults.push_back(firstFaults);
            w.againFaults.push_back(againFaults);
            w.firstMisses.push_back(firstMisses);
            w.againMisses.push_back(againMisses);
        }
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(w.close)), Qt::LeftButton);
        if (!waitUntil([] { return WorkArea()->subWindowList().isEmpty(); }))
            return false;
        processEvents(100);  // the window freed, what it held given back
        return true;
    }
};

TEST_F(FirstRunBench, TheFirstRunOfANewWindowAgainstARunAgain)
{
    const QDate monthStart = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addMonths(-1);
    auto period = [](const char* from, const char* to, const QDate& start, const QDate& end) {
        return [=](QWidget* w) {
            typeText(w->findChild<QLineEdit*>(QString::fromLatin1(from)), start.toString(Qt::ISODate));
            typeText(w->findChild<QLineEdit*>(QString::fromLatin1(to)), end.toString(Qt::ISODate));
        };
    };
    const auto batchTab = period("Edit8", "Edit9", monthStart, monthStart.addMonths(1).addDays(-1));
    std::vector<Work> works;
    works.push_back({"年月日进销存表, 统计 for the last month", "N34", period("Edit2", "Edit3", lastDay.addDays(-30), lastDay),
                     "BitBtn1", "dbgrid3", "BitBtn3"});
    works.push_back({"年月日进销存表, 统计 for ten years", "N34", period("Edit2", "Edit3", lastDay.addYears(-10), lastDay),
                     "BitBtn1", "dbgrid3", "BitBtn3"});
    works.push_back({"财务收款对账管理, every customer's statement of a month", "N35",
                     [batchTab](QWidget* w) {
                         w->findChild<QTabWidget*>(QStringLiteral("pgc"))->setCurrentIndex(2);
                         batchTab(w);
                     },
                     "BitBtn18", "DBGridEh4", "BitBtn20"});
    works.push_back({"销售出库单管理, 查询 for the last year", "s_ckdgl", period("Edit2", "Edit3", lastDay.addYears(-1), lastDay),
                     "spSkinButton5", "dbgrid3", "spSkinButton4"});

    // FIRSTRUN_ONLY=N keeps only the Nth window (from 1), to profile it alone.
    if (const int only = qEnvironmentVariableIntValue("FIRSTRUN_ONLY"); only >= 1 && only <= int(works.size()))
        works = {works[only - 1]};
    std::printf("history up to %s, %d rounds\n", qPrintable(lastDay.toString(Qt::ISODate)), Rounds);
    // Each window's two runs show the same rows.
    for (Work& w : works) {
        QString first, again;
        ASSERT_TRUE(round(w, false, &first, &again)) << w.name;
        ASSERT_TRUE(sidesAgree(std::string(w.name) + ", the rows shown first and again", first, again));
    }
    for (int r = 0; r < Rounds; ++r)
        for (Work& w : works)
            ASSERT_TRUE(round(w, true)) << w.name;

    // On a virtual machine fresh memory can cost tens of times what it
    // does on hardware: shown beside the figures, and what the first runs'
    // faults cost at that price.
    std::vector<double> pageCost;
    for (int i = 0; i < 5; ++i)
        pageCost.push_back(freshPageMs());
    std::printf("\na page of fresh memory costs %.2f us of processor time here (median of 5 x 16 MB)\n", median(pageCost) * 1000);
    std::printf("%-58s %22s %22s %8s %8s\n", "", "first run ms (cpu)", "run again ms (cpu)", "ratio", "cpu");
    for (const Work& w : works) {
        const double cpuRatio = medianRatio(w.firstCpu, w.againCpu);
        std::printf("%-58s %10.0f (%9.0f) %10.0f (%9.0f) %7.2fx %7.2fx\n", w.name, median(w.firstMs), median(w.firstCpu),
                    median(w.againMs), median(w.againCpu), medianRatio(w.firstMs, w.againMs), cpuRatio);
        std::printf("  page cache as the window opens %.1f MB; memory pages faulted in %.0f first, %.0f again; "
                    "database pages read %.0f first, %.0f again (medians)\n",
                    median(w.pagesBefore), median(w.firstFaults), median(w.againFaults), median(w.firstMisses),
                    median(w.againMisses));
        std::printf("  the faults beyond the run again's at that cost: %.0f ms of the %.0f ms more the first run took\n",
                    (median(w.firstFaults) - median(w.againFaults)) * median(pageCost), median(w.firstCpu) - median(w.againCpu));
        withinGoal(std::string(w.name) + ", the first run against the run again in processor time", cpuRatio, Goal);
    }
    std::printf("resident now %.0f MB\n", residentMB().now);
    std::fflush(stdout);
}
