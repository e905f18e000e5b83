// The period statements on ten years of a shop (the history generator's
// 100,000 documents, 2,000 customers, 500 suppliers). For each side:
// - every counterparty's statement of the last whole month, built from the
//   batch tab of the window (查询统计, the tab in front) and timed from the
//   click to the grids painted, beside the bare work and its paint, and the
//   same build without a window beside the bare build alone, which may take
//   no more than 1.3 times the bare build's processor time: a build over it
//   fails the benchmark;
// - the statement of the counterparty with the most lines over ten years,
//   built and shown by the single tab, to its grid painted, beside the bare
//   work.
// The bare side is the tightest work that gives the same statements
// (bench/barestatementbuild.h): in one transaction, the figures before the
// period read for every counterparty at once in one grouped pass along the
// indexes that hold code, date and amount (no line itself read), the
// period's document and return lines and its payments each in one pass in
// counterparty order, then each statement laid out month by month from the
// statement's rules by its own arithmetic, every sum in cents, and its rows
// and summary written by two prepared inserts (a single statement reads its
// one code's rows the same way); then it reads back what the window's
// grids show (the columns they show, bench/tothepaint.h) and paints them as
// plain text in a bare window of the grid's size. Before the rounds the
// sides must agree: the work tables the two sides leave, every row and
// column (a figure by the decimal value it stands for), and the grids'
// rows, first texts and footer sums against what the bare side reads of
// its own rows (a footer as the sum of the figures shown). The sides alternate
// round by round in rotating order; ratios are medians of per-round ratios,
// in wall-clock and processor time. Not a test: run build/bench_statements
// by hand (HISTORY_DIR and HISTORY_KEEP as for bench_history). It runs
// offscreen; on a desktop with a window manager, as a clerk sees the
// window: DISPLAY=:N build/bench_statements -platform xcb.
#include "barerows.h"
#include "barestatement.h"
#include "barestatementbuild.h"
#include "goal.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/sharedglobals.h"
#include "finance/cwskgl.h"
#include "finance/cwskgl_fk.h"
#include "finance/periodstatement.h"
#include "historyshop.h"
#include "pairedrounds.h"
#include "tothepaint.h"
#include "platform/db/connection.h"
#include "platform/text/datetext.h"
#include "support/apptest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int BatchRounds = 11;
constexpr int SingleRounds = 21;
// The most a side of the program may cost against its bare work.
constexpr double Goal = 1.3;

QByteArray day(const QDate& d) { return d.toString(Qt::ISODate).toUtf8(); }

// The side's tables for the bare build, by name.
BareSide bareSide(const StatementSideTables& s)
{
    auto t = [](const QString& v) { return v.toStdString(); };
    return {t(s.kind),         t(s.lines),  t(s.returnLines), t(s.number),
            t(s.paymentLabel), t(s.master), t(s.masterCode),  t(s.masterName)};
}

// Every row of the work tables, every column but the row key, with its
// type: what the two sides must leave alike. A figure counts by the decimal
// value it stands for (fifteen significant digits): the opening amount,
// the earlier documents less the earlier returns in cents, is one figure
// whether it was subtracted in binary or in cents.
std::vector<std::string> workTables(sqlite3* h)
{
    std::vector<std::string> out;
    for (const char* table : {"x_cwmxb", "x_cwhzb"}) {
        Stmt q(h, (std::string("select * from ") + table + " order by iid").c_str());
        while (q.step()) {
            std::string row = table;
            for (int i = 1; i < sqlite3_column_count(q.get()); ++i) {
                const int type = sqlite3_column_type(q.get(), i);
                row += '|' + std::to_string(type) + ':';
                if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
                    char number[40];
                    std::snprintf(number, sizeof number, "%.15g", sqlite3_column_double(q.get(), i));
                    row += number;
                } else if (type != SQLITE_NULL) {
                    row += reinterpret_cast<const char*>(sqlite3_column_text(q.get(), i));
                }
            }
            out.push_back(std::move(row));
        }
    }
    return out;
}

} // namespace

class StatementsBench : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        UseTenYearShop(programDir() + QStringLiteral("shops/"));
        h = dbhouse->adoconn.handle();
        takeOutOldFigures();
        for (StatementSide side : {StatementSide::Customers, StatementSide::Suppliers})
            addOldFigures(SideTables(side));
    }

    void TearDown() override
    {
        for (const StatementSideTables* s : {&SideTables(StatementSide::Customers), &SideTables(StatementSide::Suppliers)})
            EmptyStatementTables(s->side);
        takeOutOldFigures();
        AppTest::TearDown();
    }

    // Figures an earlier version stored beyond the cent, for the first
    // counterparties of a side and the one with the most lines: a document
    // line, a return line and a payment eleven years back (before every
    // period the benchmark builds) and the same in the last whole month
    // (within every period). The statements must count each of them as its
    // line shows it, in cents, before the period and within it (1.135 paid
    // 0.125 owes 1.02: 1.14 and 0.12 show). They are numbered JB..., name
    // no goods, and are taken out at the end.
    void addOldFigures(const StatementSideTables& s)
    {
        const QDate monthStart = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addMonths(-1);
        const QString before = DateText::date(QDate::currentDate().addYears(-11)), within = DateText::date(monthStart.addDays(3));
        QStringList codes;
        {
            Stmt q(h, QStringLiteral("select %1 from %2 order by %1 limit 3").arg(s.masterCode, s.master).toUtf8().constData());
            while (q.step())
                codes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0)));
            Stmt most(h, QStringLiteral("select khbh from %1 group by khbh order by count(*) desc limit 1").arg(s.lines).toUtf8().constData());
            if (most.step())
                codes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(most.get(), 0)));
        }
        int n = 0;
        for (const QString& code : codes) {
            const QString no = QStringLiteral("'JB%1%2'").arg(s.kind == QStringLiteral("应收款") ? 1 : 2).arg(++n, 4, 10, QLatin1Char('0'));
            auto run = [&](const QString& sql) { execOn(h, sql.toUtf8().constData()); };
            const QString party = QStringLiteral("'%1',(select %2 from %3 where %4='%1')").arg(code, s.masterName, s.master, s.masterCode);
            for (const auto& [table, at, sl, dj, je] :
                 {std::tuple{s.lines, before, "1", "1.135", "1.135"}, std::tuple{s.returnLines, before, "1", "0.005", "0.005"},
                  std::tuple{s.lines, within, "1", "2.675", "2.675"}, std::tuple{s.returnLines, within, "3", "0.375", "1.125"}})
                run(QStringLiteral("insert into %1(%2,khbh,khmc,drq,spbh,spmc,xhgg,dw,sl,dj,je,sfzx) "
                                   "values(%3,%4,'%5','','旧版本的商品','','个',%6,%7,%8,0)")
                        .arg(table, s.number, no, party, at, QLatin1String(sl), QLatin1String(dj), QLatin1String(je)));
            for (const auto& [day, hkje] : {std::pair{before, "0.125"}, std::pair{within, "1.005"}})
                run(QStringLiteral("insert into dd_hkb(zddh,qkdh,khbh,khmc,djrq,hkje,zy,bz) values(%1||'%2',%1,%3,'%4',%5,'货款','%6')")
                        .arg(no, day == before ? QStringLiteral("a") : QStringLiteral("b"), party, day, QLatin1String(hkje), s.kind));
        }
    }

    void takeOutOldFigures()
    {
        for (StatementSide side : {StatementSide::Customers, StatementSide::Suppliers}) {
            const StatementSideTables& s = SideTables(side);
            for (const QString& table : {s.lines, s.returnLines})
                execOn(h, QStringLiteral("delete from %1 where %2 like 'JB%'").arg(table, s.number).toUtf8().constData());
        }
        execOn(h, "delete from dd_hkb where zddh like 'JB%'");
    }

    std::unique_ptr<TPeriodStatementForm> window(StatementSide side)
    {
        std::unique_ptr<TPeriodStatementForm> w;
        if (side == StatementSide::Customers)
            w.reset(new TFormcwskgl);
        else
            w.reset(new TFormcwskgl_fk);
        w->resize(1280, 720);
        showDrawn(w.get());
        return w;
    }

    // The bare side's whole build: the work tables emptied, then the
    // statements of the parties, in one transaction.
    size_t bareBuild(BareStatementBuild& bare, const std::vector<std::pair<std::string, std::string>>& parties,
                     const QDate& start, const QDate& end, bool batch)
    {
        execOn(h, "begin");
        execOn(h, "delete from x_cwmxb");
        execOn(h, "delete from x_cwhzb");
        const size_t read = bare.build(parties, start, end, !batch);
        execOn(h, "commit");
        return read;
    }

    // The program's build, then the bare one: the work tables each leaves
    // must be the same, row by row.
    bool sameWorkTables(const std::string& what, const std::function<void()>& program, const std::function<void()>& bare)
    {
        program();
        const std::vector<std::string> programRows = workTables(h);
        bare();
        const std::vector<std::string> bareRows = workTables(h);
        if (!sidesAgree(what + ", rows of the work tables", programRows.size(), bareRows.size()))
            return false;
        for (size_t i = 0; i < programRows.size(); ++i)
            if (!sidesAgree(what + ", work table row " + std::to_string(i), programRows[i], bareRows[i]))
                return false;
        return true;
    }

    // Prints the wall-clock and processor figures of `side` against `base`.
    static void printRatios(const char* work, const PairedRounds& rounds, const std::vector<double>* cpu, size_t side,
                            size_t base, const char* sideName)
    {
        std::printf("%-44s %s %8.2f ms  bare %8.2f ms  ratio %5.2fx;  cpu %8.2f ms / %8.2f ms  ratio %5.2fx\n", work, sideName,
                    rounds.median(side), rounds.median(base), rounds.ratio(side, base), median(cpu[side]), median(cpu[base]),
                    medianRatio(cpu[side], cpu[base]));
        std::fflush(stdout);
    }

    void batch(StatementSide side)
    {
        const StatementSideTables& s = SideTables(side);
        const QDate monthStart = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addMonths(-1);
        const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
        std::unique_ptr<TPeriodStatementForm> w = window(side);
        w->pgc->setCurrentIndex(2);  // the batch tab in front, as a clerk has it
        QApplication::processEvents();
        w->Edit8->setText(DateText::date(monthStart));
        w->Edit9->setText(DateText::date(monthEnd));

        std::vector<std::pair<std::string, std::string>> parties;
        {
            Stmt all(h, QStringLiteral("select %1,%3 from %2 order by %1,%3").arg(s.masterCode, s.master, s.masterName).toUtf8().constData());
            while (all.step())
                parties.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 0)),
                                     reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 1)));
        }
        const BareSide tables = bareSide(s);
        BareStatementBuild bare(h, tables, CurrentUserName.toStdString());
        const std::string what = (s.master + QStringLiteral(" batch")).toStdString();
        ASSERT_TRUE(sameWorkTables(what, [&] { BuildBatchStatements(side, monthStart, monthEnd); },
                                   [&] { bareBuild(bare, parties, monthStart, monthEnd, true); }));

        // What the tab shows: every summary, and the lines of the first.
        const QByteArray start = day(monthStart), end = day(monthEnd), kind = s.kind.toUtf8();
        const QByteArray firstCode = QByteArray::fromStdString(parties.front().first);
        w->BitBtn18->click();
        QApplication::processEvents();
        std::unique_ptr<BareTable> bareView = bareWindowFor(w->DBGridEh5);
        BareGridRows shownSums(h, *w->DBGridEh4, QStringLiteral("from x_cwhzb where dzlx=?1 order by iid"));
        BareGridRows shownLines(h, *w->DBGridEh5,
                                QStringLiteral("from x_cwmxb where dzlx=?1 and khbh=?2 and ksrq=?3 and jsrq=?4 order by iid"));
        auto readShown = [&] {
            sqlite3_bind_text(shownSums.statement(), 1, kind.constData(), int(kind.size()), SQLITE_STATIC);
            BareGridRows::Shown summaries = shownSums.read(bareView->rowsShown());
            sqlite3_stmt* st = shownLines.statement();
            sqlite3_bind_text(st, 1, kind.constData(), int(kind.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, firstCode.constData(), int(firstCode.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 3, start.constData(), int(start.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 4, end.constData(), int(end.size()), SQLITE_STATIC);
            return std::pair{summaries, shownLines.read(bareView->rowsShown())};
        };
        size_t bareRead = 0;
        auto bareWork = [&] { bareRead = bareBuild(bare, parties, monthStart, monthEnd, true); };
        // The grids after the window's 查询统计 against the bare side's own rows read bare.
        bareWork();
        const auto [bareSummaries, bareFirstLines] = readShown();
        w->BitBtn18->click();
        QApplication::processEvents();
        ASSERT_TRUE(sidesAgree(what + ", counterparties", size_t(dbhouse->qplhz.recordCount()), parties.size()));
        ASSERT_TRUE(sidesAgree(what + ", the summaries shown", shownSums.differenceFrom(*w->DBGridEh4, bareSummaries)));
        ASSERT_TRUE(sidesAgree(what + ", the first statement's lines shown", shownLines.differenceFrom(*w->DBGridEh5, bareFirstLines)));

        enum { Bare, Build, Window, BareAlone, Sides };
        std::vector<double> cpu[Sides];
        PairedRounds rounds({[&] {
                                 return withCpu(cpu[Bare], [&] {
                                     return msToThePaint(bareView.get(), [&] {
                                         bareWork();
                                         auto [summaries, firstLines] = readShown();
                                         std::vector<QStringList> rows = std::move(summaries.first);
                                         rows.insert(rows.end(), firstLines.first.begin(), firstLines.first.end());
                                         bareView->setRows(std::move(rows));
                                     });
                                 });
                             },
                             [&] {
                                 return withCpu(cpu[Build], [&] { return msOf([&] { BuildBatchStatements(side, monthStart, monthEnd); }); });
                             },
                             [&] {
                                 return withCpu(cpu[Window], [&] {
                                     return msToThePaint(w->DBGridEh5->viewport(), [&] { w->BitBtn18->click(); });
                                 });
                             },
                             [&] { return withCpu(cpu[BareAlone], [&] { return msOf(bareWork); }); }});
        rounds.run(BatchRounds);
        std::printf("\n%s, every statement of %s (%zu counterparties, %zu lines and payments read):\n", qPrintable(s.master),
                    qPrintable(monthStart.toString(QStringLiteral("yyyy-MM"))), parties.size(), bareRead);
        printRatios("  batch tab, 查询统计 to the paint", rounds, cpu, Window, Bare, "window");
        printRatios("  build without a window, against the bare build (goal 1.3x)", rounds, cpu, Build, BareAlone, "build ");
        withinGoal(what + ", the build without a window against the bare build, in processor time",
                   medianRatio(cpu[Build], cpu[BareAlone]), Goal);
    }

    void single(StatementSide side)
    {
        const StatementSideTables& s = SideTables(side);
        const QString code =
            sqlValue(QStringLiteral("select khbh from %1 group by khbh order by count(*) desc limit 1").arg(s.lines)).toString();
        const QString name =
            sqlValue(QStringLiteral("select %1 from %2 where %3= :c").arg(s.masterName, s.master, s.masterCode), {{"c", code}})
                .toString();
        const QDate end = QDate::currentDate(), start = end.addYears(-10).addDays(1);
        std::unique_ptr<TPeriodStatementForm> w = window(side);
        w->Edit4->setText(code);
        w->Edit1->setText(name);
        w->Edit2->setText(DateText::date(start));
        w->Edit3->setText(DateText::date(end));

        const BareSide tables = bareSide(s);
        BareStatementBuild bare(h, tables, CurrentUserName.toStdString());
        const std::vector<std::pair<std::string, std::string>> party{{code.toStdString(), name.toStdString()}};
        const std::string what = (s.master + QStringLiteral(" ") + code).toStdString();
        ASSERT_TRUE(sameWorkTables(what, [&] { BuildPeriodStatement(side, code, name, start, end); },
                                   [&] { bareBuild(bare, party, start, end, false); }));

        w->BitBtn1->click();
        QApplication::processEvents();
        const QByteArray kind = s.kind.toUtf8();
        std::unique_ptr<BareTable> bareView = bareWindowFor(w->DBGridEh2);
        BareGridRows shown(h, *w->DBGridEh2, QStringLiteral("from x_cwmxb where dzlx=?1 order by pxdrq,iid"));
        auto readShown = [&] {
            sqlite3_bind_text(shown.statement(), 1, kind.constData(), int(kind.size()), SQLITE_STATIC);
            return shown.read(bareView->rowsShown());
        };
        size_t bareRead = 0;
        auto bareWork = [&] { bareRead = bareBuild(bare, party, start, end, false); };
        bareWork();
        const BareGridRows::Shown bareShown = readShown();
        w->BitBtn1->click();
        QApplication::processEvents();
        ASSERT_TRUE(sidesAgree(what + ", the lines shown", shown.differenceFrom(*w->DBGridEh2, bareShown)));

        enum { Bare, Build, Window, BareAlone, Sides };
        std::vector<double> cpu[Sides];
        PairedRounds rounds({[&] {
                                 return withCpu(cpu[Bare], [&] {
                                     return msToThePaint(bareView.get(), [&] {
                                         bareWork();
                                         bareView->setRows(readShown().first);
                                     });
                                 });
                             },
                             [&] {
                                 return withCpu(cpu[Build],
                                                [&] { return msOf([&] { BuildPeriodStatement(side, code, name, start, end); }); });
                             },
                             [&] {
                                 return withCpu(cpu[Window], [&] {
                                     return msToThePaint(w->DBGridEh2->viewport(), [&] { w->BitBtn1->click(); });
                                 });
                             },
                             [&] { return withCpu(cpu[BareAlone], [&] { return msOf(bareWork); }); }});
        rounds.run(SingleRounds);
        std::printf("\n%s %s over ten years (%zu lines and payments read):\n", qPrintable(s.master), qPrintable(code), bareRead);
        printRatios("  single tab, 查询 to the paint", rounds, cpu, Window, Bare, "window");
        printRatios("  build without a window, against the bare build", rounds, cpu, Build, BareAlone, "build ");
    }

    sqlite3* h = nullptr;
};

TEST_F(StatementsBench, BatchAndSingleOnTenYears)
{
    for (StatementSide side : {StatementSide::Customers, StatementSide::Suppliers}) {
        single(side);
        batch(side);
    }
    printPageCache(h);
}
