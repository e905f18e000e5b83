#include "finance/periodstatement.h"
#include "documentcore/documentkind.h"
#include "core/figures.h"
#include "core/money.h"
#include "core/dbhouse.h"
#include "core/sharedglobals.h"
#include "core/wholebox.h"
#include "core/filtervalue.h"
#include "platform/db/connection.h"
#include "platform/db/figuretotal.h"
#include "platform/db/nocase.h"
#include "platform/db/statement.h"
#include "platform/text/datetext.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const StatementSideTables customers{StatementSide::Customers,
                                  QStringLiteral("应收款"),
                                  StockOutKind().lines,
                                  StockOutReturnKind().lines,
                                  StockOutKind().key,
                                  QStringLiteral("客户付款"),
                                  QStringLiteral("dd_khmcb"),
                                  QStringLiteral("khbh"),
                                  QStringLiteral("khmc"),
                                  QStringLiteral("客户编号不能为空！"),
                                  QStringLiteral("客户编号“%1”在客户资料中不存在！"),
                                  QStringLiteral("sdgck2w_dz")};
const StatementSideTables suppliers{StatementSide::Suppliers,
                                  QStringLiteral("应付款"),
                                  StockInKind().lines,
                                  StockInReturnKind().lines,
                                  StockInKind().key,
                                  QStringLiteral("购货付款"),
                                  QStringLiteral("dd_gysmcb"),
                                  QStringLiteral("gysbh"),
                                  QStringLiteral("gysmc"),
                                  QStringLiteral("供应商编号不能为空！"),
                                  QStringLiteral("供应商编号“%1”在供应商资料中不存在！"),
                                  QStringLiteral("sdgck2w_dzf")};

const QString earlierMonthNote = QStringLiteral("(所在月份没有销售明细记录,财务对账放到最后了)");

// A day range, both ends included; empty when `first` is invalid.
struct DayRange {
    QDate first, last;
    bool contains(const QDate& d) const { return first.isValid() && d.isValid() && d >= first && d <= last; }
};

// The part of d's month that lies in the period.
DayRange monthRange(const QDate& d, const QDate& start, const QDate& end)
{
    const QDate monthStart(d.year(), d.month(), 1);
    return {std::max(monthStart, start), std::min(monthStart.addMonths(1).addDays(-1), end)};
}

// The date-time of a document or payment line as the statement writes it
// (as the database stores one: the date alone at midnight) and shows it.
struct Stamp {
    QDate day;
    QString stored;  // empty without a date
    QString shown;
};

// A stamp read from the stored text where that has the stored form, without
// a date-time: building a local date-time looks the time zone up each time,
// and a statement over years reads thousands.
Stamp stampOf(const Statement& q, int col)
{
    const QString raw = QString::fromUtf8(q.utf8(col));
    QDate day;
    QTime time;
    if (DateText::readStored(raw, day, time)) {
        const QString date = raw.left(10);
        if (time == QTime(0, 0))
            return {day, date, date};
        return {day, raw, date + QLatin1Char(' ') + DateText::time(time)};
    }
    const QDateTime at = q.asDateTime(col);
    if (!at.isValid())
        return {};
    const QString date = DateText::date(at.date());
    if (at.time() == QTime(0, 0))
        return {at.date(), date, date};
    return {at.date(), at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), DateText::dateTime(at)};
}

// A document, return or payment of the period as the build reads it.
struct Movement {
    Stamp at;
    QDate day() const { return at.day; }
    QString number;
    QString spmc, xhgg, dw;
    double sl = 0, dj = 0, je = 0;
    bool isReturn = false;
};

struct Payment {
    Stamp at;
    QString zddh, zy;
    double hkje = 0;
    bool placed = false;
};

// One statement line; a null QVariant is written as NULL.
struct Line {
    QVariant drq;
    QString strdrq, djh, spmc, xhgg, dw, bzsm;
    QVariant sl, dj, je, yfkje, qkje, ye;
    QDate pxdrq;
    QDate day;  // the date the monthly sums go by (none on fixed lines)
};

QVariant storedValue(const Stamp& at) { return at.stored.isEmpty() ? QVariant() : QVariant(at.stored); }

// A figure of money as the statement writes it: in cents, within the bound
// of the books (MoneyToWrite); none stays none.
QVariant written(const QVariant& v, const char* what)
{
    return v.isNull() ? QVariant() : QVariant(MoneyToWrite(v.toDouble(), QString::fromUtf8(what)));
}

// A counterparty's part of what a build reads: the figures before the
// period (its document lines, return lines and payments of the side, each
// total as the lines show, in cents), the period's document and return
// lines in the statement's order and its payments by number, and the
// contact its first master row names.
struct PartyRows {
    double soldBefore = 0, returnedBefore = 0, paidBefore = 0;
    std::vector<Movement> sold, returned;
    std::vector<Payment> payments;
    QString lxr, lxdh;
    bool hasContact = false;
};

// What a build reads of a side, for one counterparty or for every one at
// once, each in one pass: the figures before the period summed by
// counterparty over the indexes that hold code, date and amount (the
// lines themselves are not read), the period's lines and payments in
// counterparty order. Codes count as the database compares them
// (NocaseKey), so a line typed under another case of the code is its
// counterparty's. A batch and a single statement read alike; only the
// single one names its code (?4 in every read).
class SideReads {
public:
    SideReads(const StatementSideTables& s, const QDate& start, const QDate& end, const QString* code)
    {
        Connection* c = &dbhouse->adoconn;
        // The one code of a single statement; a batch's reads go along the
        // code index and leave the date to the rows (+drq), so that no
        // sort is needed for the groups.
        const QString one = code ? QStringLiteral(" and khbh= ?4") : QString();
        // A batch's lines of the period come through the date index and are
        // sorted: a seek into the code index for every code costs more.
        const QString anyCode = code ? one : QStringLiteral(" and +khbh is not null");
        const QString before = code ? QStringLiteral("%1< ?1") : QStringLiteral("+%1< ?1");
        auto totals = [&](const QString& table, const QString& amount, const QString& dated, bool payments, double PartyRows::*into) {
            Statement q(c, QStringLiteral("select khbh,%1 from %2 where %3%4%5 group by khbh")
                               .arg(ShownAmountSum(amount), table, before.arg(dated),
                                    payments ? QStringLiteral(" and bz= ?3") : QString(), one));
            q.bind(1, start);
            if (payments)
                q.bind(3, s.kind);
            bindCode(q, code);
            while (q.next())
                if (!q.isNull(0))
                    rowsOf(q.utf8(0)).*into = q.asFloat(1);
        };
        totals(s.lines, QStringLiteral("je"), QStringLiteral("drq"), false, &PartyRows::soldBefore);
        totals(s.returnLines, QStringLiteral("je"), QStringLiteral("drq"), false, &PartyRows::returnedBefore);
        totals(QStringLiteral("dd_hkb"), QStringLiteral("hkje"), QStringLiteral("djrq"), true, &PartyRows::paidBefore);

        // The columns a statement line shows, by position; a whole-box line
        // in its own unit.
        auto lines = [&](const QString& table, bool isReturn, std::vector<Movement> PartyRows::*into) {
            Statement q(c, QStringLiteral("select khbh,drq,%2,spmc,xhgg,%3,sl,dj,je from %1 where drq>= ?1 and drq<= ?2%4 "
                                          "order by khbh,drq,%2,iid")
                               .arg(table, s.number, WholeBox::unitSql(table), anyCode));
            q.bind(1, start).bind(2, end);
            bindCode(q, code);
            while (q.next()) {
                if (q.isNull(0))
                    continue;
                Movement m;
                m.at = stampOf(q, 1);
                m.number = QString::fromUtf8(q.utf8(2));
                m.spmc = QString::fromUtf8(q.utf8(3));
                m.xhgg = QString::fromUtf8(q.utf8(4));
                m.dw = QString::fromUtf8(q.utf8(5));
                m.sl = q.asFloat(6);
                m.dj = q.asFloat(7);
                m.je = q.asFloat(8);
                m.isReturn = isReturn;
                (rowsOf(q.utf8(0)).*into).push_back(std::move(m));
            }
        };
        lines(s.lines, false, &PartyRows::sold);
        lines(s.returnLines, true, &PartyRows::returned);
        {
            Statement q(c, QStringLiteral("select khbh,djrq,zddh,zy,hkje from dd_hkb where bz= ?3 and djrq>= ?1 and "
                                          "djrq<= ?2%1 order by khbh,zddh,iid")
                               .arg(one));
            q.bind(1, start).bind(2, end).bind(3, s.kind);
            bindCode(q, code);
            while (q.next())
                if (!q.isNull(0))
                    rowsOf(q.utf8(0)).payments.push_back(
                        {stampOf(q, 1), QString::fromUtf8(q.utf8(2)), QString::fromUtf8(q.utf8(3)), q.asFloat(4)});
        }
        {
            // The contact of a code's first row in the master.
            Statement q(c, QStringLiteral("select %2,lxr,lxdh from %1 where 1=1%3 order by iid")
                               .arg(s.master, s.masterCode, code ? QStringLiteral(" and %1= ?1").arg(s.masterCode) : QString()));
            if (code)
                q.bind(1, *code);
            while (q.next()) {
                if (q.isNull(0))
                    continue;
                PartyRows& r = rowsOf(q.utf8(0));
                if (r.hasContact)
                    continue;
                r.hasContact = true;
                r.lxr = QString::fromUtf8(q.utf8(1));
                r.lxdh = QString::fromUtf8(q.utf8(2));
            }
        }
    }

    // The rows of a code; none for a code without any.
    const PartyRows& of(const QString& code) const
    {
        static const PartyRows none;
        const auto it = rows_.constFind(NocaseKey(code));
        return it == rows_.cend() ? none : *it;
    }

private:
    static void bindCode(Statement& q, const QString* code)
    {
        if (code)
            q.bind(4, *code);
    }

    PartyRows& rowsOf(QByteArrayView code) { return rows_[NocaseKey(QString::fromUtf8(code))]; }

    QHash<QString, PartyRows> rows_;
};

// What a side's build writes, each statement compiled once: a batch runs
// them for every counterparty.
struct SideWrites {
    SideWrites()
        : insertLine(&dbhouse->adoconn,
                     QStringLiteral("insert into x_cwmxb(dzlx,khbh,khmc,drq,strdrq,djh,spmc,xhgg,dw,sl,dj,je,yfkje,qkje,"
                                    "ye,bzsm,ksrq,jsrq,pxdrq) values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,"
                                    "?16,?17,?18,?19)")),
          insertSummary(&dbhouse->adoconn,
                        QStringLiteral("insert into x_cwhzb(dzlx,khbh,khmc,lxr,lxdh,czhm,ksrq,jsrq,sqje,sqye,bqxsje,bqfkje,"
                                       "bqjyje,ye,dzrq,zdr,zdjh,bzsm) values(?1,?2,?3,?4,?5,'',?6,?7,?8,?9,?10,?11,?12,?13,"
                                       "?14,?15,'','')"))
    {
    }

    Statement insertLine, insertSummary;
};

class StatementBuild {
public:
    StatementBuild(const StatementSideTables& shape, const PartyRows& rows, SideWrites& sql, const QString& code,
                   const QString& name, const QDate& start, const QDate& end, const StatementProgress& progress)
        : s_(shape), rows_(rows), sql_(sql), code_(code), name_(name), start_(start), end_(end), progress_(progress)
    {
    }

    void run()
    {
        step(0, 100, 20);
        opening();
        readMovements();
        walk();
        step(0, 100, 0);
        earlierMonthPayments();
        closeLastMonth();
        total();
        write();
        summary();
    }

private:
    void step(int min, int max, int pos)
    {
        if (progress_)
            progress_(min, max, pos);
    }

    // Balance brought forward: the earlier document lines less the earlier
    // return lines and payments, every one as its own line shows it, in
    // cents (a line an earlier version stored as 1.135 counts 1.14 here as
    // on its row), so that the opening of a period is the closing of the
    // one before it; a negative balance is a credit.
    void opening()
    {
        step(0, 100, 70);
        Line l;
        l.strdrq = OpeningText;
        l.yfkje = Cents(rows_.paidBefore);
        l.je = Cents(rows_.soldBefore - rows_.returnedBefore);
        opening_ = Cents(l.je.toDouble() - l.yfkje.toDouble());
        setBalance(l, opening_);
        l.pxdrq = start_.addDays(-1);
        lines_.push_back(l);
        step(0, 100, 100);
    }

    // A balance as the statement shows it: a debt in qkje, a credit
    // (below 0) in ye with the debt 0.
    static void setBalance(Line& l, double balance)
    {
        l.qkje = balance < 0 ? 0.0 : balance;
        if (balance < 0)
            l.ye = -balance;
    }

    void readMovements()
    {
        // Returns take their place among the documents by their day, after
        // the documents of the same day, so that they count in their month.
        movements_.reserve(rows_.sold.size() + rows_.returned.size());
        std::merge(rows_.sold.begin(), rows_.sold.end(), rows_.returned.begin(), rows_.returned.end(),
                   std::back_inserter(movements_), [](const Movement& a, const Movement& b) { return a.day() < b.day(); });
        payments_ = rows_.payments;
    }

    // The document and return lines in order; a month is closed with its
    // payments and subtotal when the next line falls in another month.
    void walk()
    {
        step(0, int(movements_.size()), 0);
        int done = 0;
        std::optional<QDate> previous;
        for (const Movement& m : movements_) {
            step(0, int(movements_.size()), ++done);
            if (previous && (previous->year() != m.day().year() || previous->month() != m.day().month()))
                closeMonth(monthRange(*previous, start_, end_));
            Line l;
            l.drq = storedValue(m.at);
            l.strdrq = m.isReturn ? m.at.shown + QStringLiteral("(退货)") : m.at.shown;
            l.djh = m.number;
            l.spmc = m.spmc;
            l.xhgg = m.xhgg;
            l.dw = m.dw;
            l.sl = m.isReturn ? -m.sl : m.sl;
            l.dj = m.dj;
            l.je = Cents(m.isReturn ? -m.je : m.je);
            l.pxdrq = m.day();
            l.day = m.day();
            lines_.push_back(l);
            previous = m.day();
        }
        if (previous)
            last_ = monthRange(*previous, start_, end_);
    }

    Line paymentLine(Payment& p, bool earlierMonth, const QDate& pxdrq)
    {
        p.placed = true;
        Line l;
        l.drq = storedValue(p.at);
        l.strdrq = p.at.shown;
        l.spmc = earlierMonth ? s_.paymentLabel + QStringLiteral(".") : s_.paymentLabel;
        l.yfkje = Cents(p.hkje);
        l.bzsm = earlierMonth ? p.zy + earlierMonthNote : p.zy;
        l.pxdrq = pxdrq;
        l.day = p.at.day;
        return l;
    }

    // The month's payments not yet placed, by number, as month payment lines.
    void placeMonthPayments(const DayRange& r)
    {
        for (Payment& p : payments_)
            if (!p.placed && r.contains(p.at.day))
                lines_.push_back(paymentLine(p, false, p.at.day));
    }

    // A month's subtotal: the amounts of its lines, and all its payments,
    // placed on its lines or not; each amount counts as it shows, in cents,
    // so that the subtotal is what the shown amounts add up to.
    Line subtotal(const DayRange& r, const QDate& at) const
    {
        double je = 0, paid = 0;
        for (const Line& l : lines_)
            if (r.contains(l.day))
                je += l.je.toDouble();
        for (const Payment& p : payments_)
            if (r.contains(p.at.day))
                paid += Cents(p.hkje);
        Line s;
        s.strdrq = SubtotalText;
        s.je = Cents(je);
        s.yfkje = Cents(paid);
        s.pxdrq = at;
        return s;
    }

    void closeMonth(const DayRange& r)
    {
        placeMonthPayments(r);
        lines_.push_back(subtotal(r, r.last));
    }

    // Payments of months before the last month with lines in which no line
    // fell stand after the last subtotal, with a note.
    void earlierMonthPayments()
    {
        const QDate s = last_.first.isValid() ? last_.first : start_;
        std::vector<Payment*> earlier;
        for (Payment& p : payments_)
            if (!p.placed && p.at.day < s)
                earlier.push_back(&p);
        std::stable_sort(earlier.begin(), earlier.end(), [](const Payment* a, const Payment* b) { return a->at.stored < b->at.stored; });
        for (Payment* p : earlier)
            trailing_.push_back(paymentLine(*p, true, end_.addDays(1)));
    }

    // The last month's payments, its subtotal at the period's end, then the
    // earlier-month payments and the payments after the last month.
    void closeLastMonth()
    {
        placeMonthPayments(last_);
        std::vector<Line> after;
        for (Payment& p : payments_)
            if (!p.placed)
                after.push_back(paymentLine(p, false, end_.addDays(2)));
        step(0, 100, 30);
        lines_.push_back(subtotal(last_, end_));
        step(0, 100, 70);
        for (Line& l : trailing_)
            lines_.push_back(std::move(l));
        for (Line& l : after)
            lines_.push_back(std::move(l));
        trailing_.clear();
    }

    // The period's sales are its document and return lines as they show
    // (the sum of the subtotals), its payments as their lines show them,
    // and what is owed at its end the opening balance with both: every
    // column adds up to what the rows above it show.
    void total()
    {
        FigureTotal sales, paid;
        for (const Movement& m : movements_)
            sales.add(m.isReturn ? -m.je : m.je);
        for (const Payment& p : payments_)
            paid.add(p.hkje);
        Line t;
        t.strdrq = TotalText;
        t.yfkje = paid.value();
        t.je = sales.value();
        closing_ = Cents(opening_ + t.je.toDouble() - t.yfkje.toDouble());
        setBalance(t, closing_);
        t.pxdrq = end_.addDays(3);
        lines_.push_back(t);
        sales_ = t.je.toDouble();
        paid_ = t.yfkje.toDouble();
    }

    void write()
    {
        // What every line of the statement shares is bound once: a run
        // keeps its values for the next.
        Statement& ins = sql_.insertLine;
        ins.bind(1, s_.kind).bind(2, code_).bind(3, name_).bind(17, start_).bind(18, end_);
        for (const Line& l : lines_) {
            ins.bind(4, l.drq).bind(5, l.strdrq).bind(6, l.djh);
            ins.bind(7, l.spmc).bind(8, l.xhgg).bind(9, l.dw).bind(10, l.sl).bind(11, l.dj).bind(12, written(l.je, "金额"));
            ins.bind(13, written(l.yfkje, "付款金额")).bind(14, written(l.qkje, "余额(欠款)")).bind(15, written(l.ye, "余额"));
            ins.bind(16, l.bzsm).bind(19, l.pxdrq);
            ins.exec();
        }
    }

    void summary()
    {
        const QString& lxr = rows_.lxr;
        const QString& lxdh = rows_.lxdh;
        // The balances of the opening and total lines, single and batch
        // alike: each as a debt (sqje, bqjyje) or, when negative, as a
        // credit (sqye, ye) with the debt 0; no credit leaves it empty.
        const double opening = opening_, closing = closing_;
        Statement& ins = sql_.insertSummary;
        ins.bind(1, s_.kind).bind(2, code_).bind(3, name_).bind(4, lxr).bind(5, lxdh).bind(6, start_).bind(7, end_);
        auto debt = [](double balance) { return balance < 0 ? 0.0 : balance; };
        auto credit = [](double balance) { return balance < 0 ? QVariant(-balance) : QVariant(); };
        ins.bind(8, written(debt(opening), "上期余额(欠款)")).bind(9, written(credit(opening), "上期余款"));
        ins.bind(10, written(sales_, "本账期销售金额")).bind(11, written(paid_, "本账期付款金额"));
        ins.bind(12, written(debt(closing), "本账期余额(欠款)")).bind(13, written(credit(closing), "余额"));
        ins.bind(14, QDate::currentDate()).bind(15, CurrentUserName);
        ins.exec();
    }

    const StatementSideTables& s_;
    const PartyRows& rows_;
    SideWrites& sql_;
    QString code_, name_;
    QDate start_, end_;
    // The caller's painter itself: a batch's builds all report to the one
    // painter, which paints at its own rate. A copy per counterparty would
    // bring its own clock and paint at once, once per counterparty.
    const StatementProgress& progress_;

    std::vector<Movement> movements_;
    std::vector<Payment> payments_;
    std::vector<Line> lines_;
    std::vector<Line> trailing_;  // earlier-month payments, written after the last subtotal
    DayRange last_;               // the month range of the last line; empty without lines
    double opening_ = 0, closing_ = 0;  // the balances, below 0 a credit
    double sales_ = 0, paid_ = 0;       // the period's, as the total line shows them
};

void emptyAll()
{
    Statement(&dbhouse->adoconn, QStringLiteral("delete from x_cwmxb ")).exec();
    Statement(&dbhouse->adoconn, QStringLiteral("delete from x_cwhzb ")).exec();
}

} // namespace

const StatementSideTables& SideTables(StatementSide side)
{
    return side == StatementSide::Customers ? customers : suppliers;
}

QDate StatementDate(const QString& text) { return FilterValue(text, FilterMatch::Date).toDateTime().date(); }

void BuildPeriodStatement(StatementSide side, const QString& code, const QString& name, const QDate& start,
                          const QDate& end, const StatementProgress& progress)
{
    if (progress)
        progress(0, 100, 10);
    Transaction unit(dbhouse->adoconn);
    emptyAll();
    const SideReads read(SideTables(side), start, end, &code);
    SideWrites sql;
    StatementBuild(SideTables(side), read.of(code), sql, code, name, start, end, progress).run();
    unit.commit();
    if (progress)
        progress(0, 100, 0);
}

int BuildBatchStatements(StatementSide side, const QDate& start, const QDate& end, const StatementProgress& progress)
{
    const StatementSideTables& s = SideTables(side);
    Transaction unit(dbhouse->adoconn);
    emptyAll();
    if (progress)
        progress(0, 100, 10);
    // Every counterparty, in the order of the master's codes and names.
    std::vector<std::pair<QString, QString>> parties;
    {
        Statement q(&dbhouse->adoconn, QStringLiteral("select %2,%3 from %1 order by %2,%3 ").arg(s.master, s.masterCode, s.masterName));
        while (q.next())
            parties.emplace_back(QString::fromUtf8(q.utf8(0)), QString::fromUtf8(q.utf8(1)));
    }
    const SideReads read(s, start, end, nullptr);
    SideWrites sql;
    int built = 0;
    for (const auto& [code, name] : parties) {
        StatementBuild(s, read.of(code), sql, code, name, start, end, progress).run();
        ++built;
    }
    unit.commit();
    if (progress)
        progress(0, 100, 0);
    return built;
}

void EmptyStatementTables(StatementSide side)
{
    Transaction unit(dbhouse->adoconn);
    for (const char* table : {"x_cwmxb", "x_cwhzb"}) {
        Statement del(&dbhouse->adoconn, QStringLiteral("delete from %1 where dzlx= ?1 ").arg(QLatin1String(table)));
        del.bind(1, SideTables(side).kind);
        del.exec();
    }
    unit.commit();
}

bool StatementBuilt(StatementSide side, const QString& code, const QDate& start, const QDate& end)
{
    Query q(QStringLiteral("qbuilt"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select 1 as built from x_cwmxb where dzlx= :dzlx and khbh= :khbh and ksrq= :rq0 and "
                            "jsrq= :rq1 limit 1 "),
             {{QStringLiteral("dzlx"), SideTables(side).kind}, {QStringLiteral("khbh"), code},
              {QStringLiteral("rq0"), start}, {QStringLiteral("rq1"), end}});
    return !q.isEmpty();
}
