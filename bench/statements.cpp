// The period statements on ten years of a shop (the history generator's
// 100,000 documents, 2,000 customers, 500 suppliers). For each side:
// - every counterparty's statement of the last whole month, built from the
//   batch tab of the window (查询统计, the tab in front) and timed from the
//   click to the grids painted, beside the bare work and beside the same
//   build without a window; the tab should take no more than 1.3 times the
//   bare work;
// - the statement of the counterparty with the most lines over ten years,
//   built and shown by the single tab, to its grid painted, beside the bare
//   work.
// The bare side reads what a statement is made of with statements prepared
// once (the balances brought forward, the document and return lines with
// the columns a statement shows, the payments, the contact) and writes the
// same work-table rows the program wrote (computing them is a few additions
// a line, either way), bound by position; then it reads back what the
// window's grids show (the columns they show, bench/tothepaint.h) and
// paints them as plain text in a bare window of the grid's size. Before the
// rounds the sides must agree: the lines the bare side read are the lines
// of the statements, the rows and first texts it shows are the grids'. The
// sides alternate round by round in rotating order; ratios are medians of
// per-round ratios. Not a test: run build/bench_statements by hand
// (HISTORY_DIR and HISTORY_KEEP as for bench_history). It runs offscreen;
// on a desktop with a window manager, as a clerk sees the window:
// DISPLAY=:N build/bench_statements -platform xcb.
#include "barerows.h"
#include "barestatement.h"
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
#include <memory>

namespace {

constexpr int BatchRounds = 11;
constexpr int SingleRounds = 21;

QByteArray day(const QDate& d) { return d.toString(Qt::ISODate).toUtf8(); }

// What one statement is made of, on the bare API.
class BareStatement {
public:
    BareStatement(sqlite3* h, const StatementSideTables& s)
        : kind_(s.kind.toUtf8()),
          before_(h, sql("select sum(je) from %1 where khbh=?1 and drq<?2", s.headers).constData()),
          returnsBefore_(h, sql("select sum(je) from %1 where khbh=?1 and drq<?2", s.returnHeaders).constData()),
          paidBefore_(h, "select sum(hkje) from dd_hkb where khbh=?1 and bz=?2 and djrq<?3"),
          lines_(h, sql("select drq,%2,spmc,xhgg,dw,sl,dj,je from %1 where khbh=?1 and drq>=?2 and drq<=?3 "
                        "order by drq,%2,iid", s.lines, s.number).constData()),
          returns_(h, sql("select drq,%2,spmc,xhgg,dw,sl,dj,je from %1 where khbh=?1 and drq>=?2 and drq<=?3 "
                          "order by drq,%2,iid", s.returnLines, s.number).constData()),
          payments_(h, "select djrq,zddh,zy,hkje from dd_hkb where khbh=?1 and bz=?2 and djrq>=?3 and djrq<=?4 "
                       "order by zddh,iid"),
          contact_(h, sql("select lxr,lxdh from %1 where %2=?1", s.master, s.masterCode).constData())
    {
    }

    // Reads one counterparty's statement; the lines and payments read.
    size_t read(const QByteArray& code, const QByteArray& start, const QByteArray& end)
    {
        double opening = 0;
        for (Stmt* sum : {&before_, &returnsBefore_}) {
            sum->text(1, code).text(2, start);
            if (sum->step())
                opening += sqlite3_column_double(sum->get(), 0) * (sum == &before_ ? 1 : -1);
            sqlite3_reset(sum->get());
        }
        paidBefore_.text(1, code).text(2, kind_).text(3, start);
        if (paidBefore_.step())
            opening -= sqlite3_column_double(paidBefore_.get(), 0);
        sqlite3_reset(paidBefore_.get());
        sink_ += opening;
        size_t n = 0;
        kept_.clear();
        for (Stmt* lines : {&lines_, &returns_}) {
            lines->text(1, code).text(2, start).text(3, end);
            n += keepRows(lines->get(), kept_);
        }
        payments_.text(1, code).text(2, kind_).text(3, start).text(4, end);
        n += keepRows(payments_.get(), kept_);
        contact_.text(1, code);
        keepRows(contact_.get(), kept_);
        return n;
    }

private:
    static QByteArray sql(const char* text, const QString& a, const QString& b = QString())
    {
        const QString t = QString::fromLatin1(text).arg(a);
        return (b.isEmpty() ? t : t.arg(b)).toUtf8();
    }

    QByteArray kind_;
    Stmt before_, returnsBefore_, paidBefore_, lines_, returns_, payments_, contact_;
    std::string kept_;
    double sink_ = 0;
};

} // namespace

class StatementsBench : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        UseTenYearShop(programDir() + QStringLiteral("shops/"));
        h = dbhouse->adoconn.handle();
    }

    void TearDown() override
    {
        for (const StatementSideTables* s : {&SideTables(StatementSide::Customers), &SideTables(StatementSide::Suppliers)})
            EmptyStatementTables(s->side);
        AppTest::TearDown();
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

    // The work tables emptied and rewritten with the rows of the copies.
    void writeBare(RowCopy& lines, RowCopy& sums)
    {
        execOn(h, "delete from x_cwmxb");
        execOn(h, "delete from x_cwhzb");
        lines.insertAll();
        sums.insertAll();
    }

    // The lines of the side's statements the bare side must have read:
    // every document, return and payment line.
    qint64 statementLines(const StatementSideTables& s)
    {
        return sqlValue(QStringLiteral("select count(*) from x_cwmxb where dzlx= :k and (djh<>'' or spmc like :p)"),
                        {{"k", s.kind}, {"p", s.paymentLabel + QLatin1Char('%')}})
            .toLongLong();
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
        w->BitBtn18->click();
        QApplication::processEvents();

        const int parties = dbhouse->qplhz.recordCount();
        const QString mine = QStringLiteral("dzlx='%1'").arg(s.kind);
        RowCopy lines(h, QStringLiteral("x_cwmxb"), mine), sums(h, QStringLiteral("x_cwhzb"), mine);
        std::vector<QByteArray> codes;
        {
            Stmt all(h, QStringLiteral("select %1 from %2 order by %1,%3").arg(s.masterCode, s.master, s.masterName).toUtf8().constData());
            while (all.step())
                codes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 0)));
        }
        BareStatement bare(h, s);
        const QByteArray start = day(monthStart), end = day(monthEnd), kind = s.kind.toUtf8();
        // What the tab shows: every summary, and the lines of the first.
        std::unique_ptr<BareTable> bareView = bareWindowFor(w->DBGridEh5);
        BareGridRows shownSums(h, *w->DBGridEh4, QStringLiteral("from x_cwhzb where dzlx=?1 order by iid"));
        BareGridRows shownLines(h, *w->DBGridEh5,
                                QStringLiteral("from x_cwmxb where dzlx=?1 and khbh=?2 and ksrq=?3 and jsrq=?4 order by iid"));
        auto readShown = [&] {
            sqlite3_bind_text(shownSums.statement(), 1, kind.constData(), int(kind.size()), SQLITE_STATIC);
            BareGridRows::Shown summaries = shownSums.read(bareView->rowsShown());
            sqlite3_stmt* st = shownLines.statement();
            sqlite3_bind_text(st, 1, kind.constData(), int(kind.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, codes.front().constData(), int(codes.front().size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 3, start.constData(), int(start.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 4, end.constData(), int(end.size()), SQLITE_STATIC);
            return std::pair{summaries, shownLines.read(bareView->rowsShown())};
        };
        size_t bareRead = 0;
        auto bareWork = [&] {
            Transaction unit(dbhouse->adoconn);
            bareRead = 0;
            for (const QByteArray& code : codes)
                bareRead += bare.read(code, start, end);
            writeBare(lines, sums);
            unit.commit();
        };
        bareWork();
        ASSERT_TRUE(sidesAgree(qPrintable(s.master + QStringLiteral(" batch, counterparties")), size_t(parties), codes.size()));
        ASSERT_TRUE(sidesAgree(qPrintable(s.master + QStringLiteral(" batch, statement lines read")), qint64(bareRead),
                               statementLines(s)));
        w->BitBtn18->click();
        QApplication::processEvents();
        {
            const auto [summaries, firstLines] = readShown();
            ASSERT_TRUE(sidesAgree(qPrintable(s.master + QStringLiteral(" batch, the summaries shown")),
                                   shownSums.differenceFrom(*w->DBGridEh4, summaries)));
            ASSERT_TRUE(sidesAgree(qPrintable(s.master + QStringLiteral(" batch, the first statement's lines shown")),
                                   shownLines.differenceFrom(*w->DBGridEh5, firstLines)));
        }
        enum { Bare, Build, Window };
        PairedRounds rounds({[&] {
                                 return msToThePaint(bareView.get(), [&] {
                                     bareWork();
                                     auto [summaries, firstLines] = readShown();
                                     std::vector<QStringList> rows = std::move(summaries.first);
                                     rows.insert(rows.end(), firstLines.first.begin(), firstLines.first.end());
                                     bareView->setRows(std::move(rows));
                                 });
                             },
                             [&] { return msOf([&] { BuildBatchStatements(side, monthStart, monthEnd); }); },
                             [&] { return msToThePaint(w->DBGridEh5->viewport(), [&] { w->BitBtn18->click(); }); }});
        rounds.run(BatchRounds);
        std::printf("\n%s, every statement of %s (%d counterparties, %zu lines written):\n", qPrintable(s.master),
                    qPrintable(monthStart.toString(QStringLiteral("yyyy-MM"))), parties, lines.size());
        rounds.print("  batch tab, 查询统计 to the paint (goal 1.3x)", Window, Bare, "window", "bare ");
        rounds.print("  build without a window, against bare", Build, Bare, "build ", "bare ");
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
        w->BitBtn1->click();
        QApplication::processEvents();

        const QString mine = QStringLiteral("dzlx='%1'").arg(s.kind);
        RowCopy lines(h, QStringLiteral("x_cwmxb"), mine), sums(h, QStringLiteral("x_cwhzb"), mine);
        BareStatement bare(h, s);
        const QByteArray kind = s.kind.toUtf8();
        std::unique_ptr<BareTable> bareView = bareWindowFor(w->DBGridEh2);
        BareGridRows shown(h, *w->DBGridEh2, QStringLiteral("from x_cwmxb where dzlx=?1 order by pxdrq,iid"));
        auto readShown = [&] {
            sqlite3_bind_text(shown.statement(), 1, kind.constData(), int(kind.size()), SQLITE_STATIC);
            return shown.read(bareView->rowsShown());
        };
        size_t bareRead = 0;
        auto bareWork = [&] {
            Transaction unit(dbhouse->adoconn);
            bareRead = bare.read(code.toUtf8(), day(start), day(end));
            writeBare(lines, sums);
            unit.commit();
        };
        bareWork();
        ASSERT_TRUE(sidesAgree(qPrintable(s.master + QStringLiteral(" ") + code + QStringLiteral(", statement lines read")),
                               qint64(bareRead), statementLines(s)));
        w->BitBtn1->click();
        QApplication::processEvents();
        ASSERT_TRUE(sidesAgree(qPrintable(s.master + QStringLiteral(" ") + code + QStringLiteral(", the lines shown")),
                               shown.differenceFrom(*w->DBGridEh2, readShown())));
        enum { Bare, Build, Window };
        PairedRounds rounds({[&] {
                                 return msToThePaint(bareView.get(), [&] {
                                     bareWork();
                                     bareView->setRows(readShown().first);
                                 });
                             },
                             [&] { return msOf([&] { BuildPeriodStatement(side, code, name, start, end); }); },
                             [&] { return msToThePaint(w->DBGridEh2->viewport(), [&] { w->BitBtn1->click(); }); }});
        rounds.run(SingleRounds);
        std::printf("\n%s %s over ten years (%zu lines written):\n", qPrintable(s.master), qPrintable(code), lines.size());
        rounds.print("  single tab, 查询 to the paint", Window, Bare, "window", "bare ");
        rounds.print("  build without a window, against bare", Build, Bare, "build ", "bare ");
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
