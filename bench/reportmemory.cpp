// The memory the program holds as a clerk runs 年月日进销存表 on a shop's
// ten years (the history generator's shop, as bench_stockreport uses it):
// the main window with admin logged in through the login dialog, the
// window opened from its menu item, the period typed, 统计 clicked for the
// last month and then for the ten years, and the window closed with 返回.
// Prints, for the process itself, the resident set (now, and the highest
// since the window opened), what the heap hands out and what it keeps
// free, and the page cache of the program's database handle: before the
// window opens, after each step, and once the window is closed and the
// event loop has run (the window freed, its rows let go and what they left
// idle given back); then what the window kept of the resident set and of
// the heap, after close against before it opened. The clerk's round runs
// twice, so that the second shows whether anything stays behind each time.
// A round that leaves the process holding more than 60 MB once the window
// has closed fails the benchmark.
// Not a test: run build/bench_reportmemory by hand; on a desktop with a
// window manager, as a clerk sees it: DISPLAY=:N build/bench_reportmemory
// -platform xcb.
//
// The shop is built in HISTORY_DIR (default: the benchmark's own temporary
// program folder) as history.mdb; HISTORY_KEEP=1 uses the one already
// there, as bench_history does.
#include "shell/coretest.h"
#include "core/dbhouse.h"
#include "platform/ui/dbgrid.h"
#include "stockcontrol/jxcgl.h"
#include "stockcontrol/stockcontrol.h"
#include "barestatement.h"
#include "tenyearclerk.h"
#include "goal.h"
#include "memory.h"

#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

// The most the process may hold once the window has closed: what it holds
// before the window opens and a bounded page cache.
constexpr double MostResidentMB = 60;

// What the process holds at one moment.
struct Held {
    Resident resident;
    double heap = 0, heapFree = 0, pages = 0;
};

void printHeld(const char* when, const Held& m)
{
    std::printf("  %-30s %8.0f %8.0f %8.0f %8.0f %8.0f\n", when, m.resident.now, m.resident.highest, m.heap, m.heapFree,
                m.pages);
}

} // namespace

class ReportMemoryBench : public TenYearClerk {
protected:
    void SetUp() override
    {
        startOnTheShop([] {
            InstallStockReportWindows();
        });
    }

    Held held() const { return {residentMB(), heapInUseMB(), heapFreeMB(), pageCacheMB(dbhouse->adoconn.handle())}; }

    // 统计 for the period from `from` to the last day, typed into the
    // window's fields; the rows the grid then shows.
    static int countFrom(TFormjxcgl* w, const QDate& from, const QDate& to)
    {
        typeText(w->Edit2, from.toString(Qt::ISODate));
        typeText(w->Edit3, to.toString(Qt::ISODate));
        QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
        processEvents();
        return w->dbgrid3->query()->recordCount();
    }

    // One round as a clerk runs it; false when the window did not do its work.
    bool round(int n)
    {
        processEvents();
        resetHighestResident();
        const Held before = held();
        item("N34")->trigger();
        processEvents();
        TFormjxcgl* w = Formjxcgl;
        if (!w)
            return false;
        const Held opened = held();
        msgs.clear();
        const int monthRows = countFrom(w, lastDay.addDays(-30), lastDay);
        const Held month = held();
        const int yearsRows = countFrom(w, lastDay.addYears(-10), lastDay);
        const Held years = held();
        if (msgs.texts() != QStringList({QStringLiteral("统计完成！"), QStringLiteral("统计完成！")})) {
            std::printf("the window said: %s\n", qPrintable(msgs.texts().join(QStringLiteral(" / "))));
            return false;
        }
        QTest::mouseClick(w->BitBtn3, Qt::LeftButton);  // 返回
        if (!waitUntil([] { return Formjxcgl == nullptr; }))
            return false;
        processEvents(100);
        const Held closed = held();

        std::printf("\nround %d: 年月日进销存表, %d rows for the month, %d for ten years (MB)\n", n, monthRows, yearsRows);
        std::printf("  %-30s %8s %8s %8s %8s %8s\n", "", "resident", "highest", "heap", "heapfree", "pages");
        printHeld("before the window opens", before);
        printHeld("the window open", opened);
        printHeld("统计 for the month", month);
        printHeld("统计 for ten years", years);
        printHeld("after the window closed", closed);
        const double heapHighest = std::max({opened.heap, month.heap, years.heap});
        std::printf("  at the highest: resident %.0f MB, heap %.0f MB (the largest of the samples above)\n",
                    closed.resident.highest, heapHighest);
        std::printf("  after close against before: resident %+.0f MB, heap %+.0f MB, heap kept free %+.0f MB, "
                    "page cache %+.0f MB\n",
                    closed.resident.now - before.resident.now, closed.heap - before.heap, closed.heapFree - before.heapFree,
                    closed.pages - before.pages);
        std::fflush(stdout);
        withinGoal("round " + std::to_string(n) + ": the resident set once the window closed", closed.resident.now, MostResidentMB,
                   " MB");
        return true;
    }
};

TEST_F(ReportMemoryBench, ClerkRunsTheTenYearReport)
{
    std::printf("history up to %s\n", qPrintable(lastDay.toString(Qt::ISODate)));
    for (int n = 1; n <= 2; ++n)
        ASSERT_TRUE(round(n));
}
