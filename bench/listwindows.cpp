// The document lists as a clerk uses them, on ten years of a shop: each list
// window's 查询 over the last year (the list, its totals, the first
// document's lines and, where the window has them, its files), timed from
// the click to the list's grid painted, beside the same statements on the
// bare API, prepared once, bound as the layer binds and their rows kept,
// then the list's first rows painted as plain text in a bare window of the
// grid's size. The bare statements are the ones the window ran (their
// texts and values read from its queries after a first 查询), and each
// must give as many rows as the window's query holds (one for the totals
// the window reads and closes). Sides alternate
// round by round in rotating order; ratios are medians of per-round
// ratios. Not a test: run build/bench_listwindows by hand (HISTORY_DIR and
// HISTORY_KEEP as for bench_history; LISTWINDOW=write-off measures that
// list alone, LW_ROUNDS=n runs n rounds, LW_NOGRID=1 takes the grids off
// their queries to see what the grids cost). On a desktop with a window
// manager: DISPLAY=:N build/bench_listwindows -platform xcb.
#include "barerows.h"
#include "barestatement.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/sharedglobals.h"
#include "documents/listform.h"
#include "historyshop.h"
#include "windowkit/choicelists.h"
#include "pairedrounds.h"
#include "tothepaint.h"
#include "platform/db/connection.h"
#include "platform/text/datetext.h"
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

// A statement the window ran, on the bare API: its text prepared once, its
// values bound by name as text (dates as the layer writes them).
class BareRun {
public:
    explicit BareRun(sqlite3* h, const Query& q) : st_(h, q.sql().text().toUtf8().constData())
    {
        Query& source = const_cast<Query&>(q);
        for (const QString& name : source.paramNames()) {
            const QVariant v = source.param(name);
            QByteArray text = v.typeId() == QMetaType::QDateTime ? DateText::date(v.toDateTime().date()).toUtf8()
                            : v.typeId() == QMetaType::QDate     ? DateText::date(v.toDate()).toUtf8()
                                                                 : v.toString().toUtf8();
            values_.push_back({sqlite3_bind_parameter_index(st_.get(), (":" + name).toUtf8().constData()), text});
        }
    }
    // The rows, kept; the texts of the first `shown` of them into `first`.
    size_t run(int shown = 0, std::vector<QStringList>* first = nullptr)
    {
        sqlite3_stmt* st = st_.get();
        for (const auto& [i, text] : values_)
            sqlite3_bind_text(st, i, text.constData(), int(text.size()), SQLITE_STATIC);
        kept_.clear();
        size_t rows = 0;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const bool texts = first && int(rows) < shown;
            QStringList cells = keepRow(st, kept_, texts);
            if (texts)
                first->push_back(std::move(cells));
            ++rows;
        }
        sqlite3_reset(st);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(st)));
        return rows;
    }

private:
    Stmt st_;
    std::vector<std::pair<int, QByteArray>> values_;
    std::string kept_;
};

struct ListWindow {
    const char* name;
    std::function<TListForm*()> make;
};

} // namespace

class ListWindowsBench : public AppTest {};

TEST_F(ListWindowsBench, YearsListAgainstItsBareStatements)
{
    UseTenYearShop(programDir() + QStringLiteral("shops/"));
    sqlite3* h = dbhouse->adoconn.handle();
    const QDate today = QDate::currentDate();

    const ListWindow windows[] = {
        {"stock-in", [] { return new TFormrkgl; }},
        {"stock-in return", [] { return new TFormrkthgl; }},
        {"stock-out", [] { return new TFormckgl; }},
        {"stock-out return", [] { return new TFormckthgl; }},
        {"purchase", [] { return new TFormcggl; }},
        {"transfer", [] { return new TFormdbgl; }},
        {"write-off", [] { return new TFormbsgl; }},
    };
    std::printf("\na year's list through its window's 查询 to the grid painted, against its bare statements and a bare paint:\n");
    for (const ListWindow& lw : windows) {
        if (qEnvironmentVariableIsSet("LISTWINDOW") && qgetenv("LISTWINDOW") != lw.name)
            continue;
        std::unique_ptr<TListForm> w(lw.make());
        w->resize(1280, 720);
        showDrawn(w.get());
        w->Edit2->setText(DateText::date(today.addYears(-1)));
        w->Edit3->setText(DateText::date(today));
        w->BitBtn1->click();
        // What the 查询 ran: the list, its totals, the first document's
        // lines and files.
        std::vector<std::unique_ptr<BareRun>> bare;
        std::vector<Query*> ran{w->dbgrid3->dataSource()->dataSet()};
        if (w->sb1)
            ran.push_back(&dbhouse->qsum);
        if (w->DBGrid2)
            ran.push_back(w->DBGrid2->dataSource()->dataSet());
        if (dbhouse->qddwjcx.active())
            ran.push_back(&dbhouse->qddwjcx);
        for (Query* q : ran)
            bare.push_back(std::make_unique<BareRun>(h, *q));
        const int rows = ran.front()->recordCount();
        // A query the window closes once it has read its one row of
        // totals holds no rows any more.
        for (size_t i = 0; i < bare.size(); ++i)
            ASSERT_TRUE(sidesAgree(std::string(lw.name) + ", rows of " + qPrintable(ran[i]->sql().text().left(60)),
                                   ran[i]->active() ? size_t(ran[i]->recordCount()) : size_t(1), bare[i]->run()));
        if (qEnvironmentVariableIsSet("LW_NOGRID")) {
            w->dbgrid3->setDataSource(nullptr);
            if (w->DBGrid2)
                w->DBGrid2->setDataSource(nullptr);
        }
        std::unique_ptr<BareTable> bareView = bareWindowFor(w->dbgrid3);
        PairedRounds rounds({[&] {
                                 return msToThePaint(bareView.get(), [&] {
                                     std::vector<QStringList> first;
                                     for (const auto& b : bare)
                                         b->run(bareView->rowsShown(), &first);
                                     bareView->setRows(std::move(first));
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
        std::snprintf(title, sizeof title, "  %s (%d rows, %zu statements)", lw.name, rows, bare.size());
        rounds.print(title, 1, 0, "window", "bare");
        w->close();
    }
}
