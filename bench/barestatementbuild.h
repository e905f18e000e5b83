#pragma once
// A counterparty's reconciliation statement worked out on the bare API from
// the statement's rules, as a program written on it would build it, for
// bench_statements. Five reads: the figures before the period (document
// lines, return lines, payments), the period's document and return lines in
// the statement's order (one statement over both, a return after the
// documents of its day), and the period's payments by number. Then the
// lines are laid out month by month, every figure on a line in cents:
// - the balance brought forward: the earlier document lines less the
//   earlier return lines, the earlier payments, and as its balance what
//   the first leaves after the second;
// - each month with document or return lines: its lines, its payments, and
//   its subtotal (the amounts and payments as they show, added in cents),
//   dated the month's last day, the last month's at the period's end (a
//   period without lines still closes with a subtotal of nothing);
// - the payments of months without lines: those before the last month with
//   lines by date, marked as such, then those after it by number;
// - the total: the period's lines and payments as they show, and what is
//   owed at the end, the start's balance with both;
// and a summary row of the balances and the total's figures. Every stored
// figure counts as its line shows it, in cents (half to even on its
// decimal value), before the period as within it; a negative balance is a
// credit. Every sum is a whole number of cents; a figure is written as the
// double nearest to it. The rows go into the work tables x_cwmxb and
// x_cwhzb by two inserts prepared once.
#include "barefigures.h"
#include "barestatement.h"

#include <QDate>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

// The tables of one side of the statements.
struct BareSide {
    std::string kind;           // the payments' bz and the rows' dzlx: 应收款 / 应付款
    std::string lines, returnLines, number;
    std::string paymentLabel;   // 客户付款 / 购货付款
    std::string master, masterCode, masterName;
};

class BareStatementBuild {
public:
    BareStatementBuild(sqlite3* h, const BareSide& s, std::string operatorName)
        : s_(s),
          operator_(std::move(operatorName)),
          soldBefore_(h, ("select je from " + s.lines + " where khbh=?1 and drq<?2").c_str()),
          returnedBefore_(h, ("select je from " + s.returnLines + " where khbh=?1 and drq<?2").c_str()),
          paidBefore_(h, "select hkje from dd_hkb where khbh=?1 and bz=?3 and djrq<?2"),
          movements_(h, movementsSql(s).c_str()),
          payments_(h, "select djrq,zddh,zy,hkje from dd_hkb where khbh=?1 and bz=?2 and djrq>=?3 and djrq<=?4 "
                       "order by zddh,iid"),
          contact_(h, ("select lxr,lxdh from " + s.master + " where " + s.masterCode + "=?1").c_str()),
          insertLine_(h, "insert into x_cwmxb(dzlx,khbh,khmc,drq,strdrq,djh,spmc,xhgg,dw,sl,dj,je,yfkje,qkje,ye,bzsm,ksrq,"
                         "jsrq,pxdrq) values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18,?19)"),
          insertSummary_(h, "insert into x_cwhzb(dzlx,khbh,khmc,lxr,lxdh,czhm,ksrq,jsrq,sqje,sqye,bqxsje,bqfkje,bqjyje,ye,"
                            "dzrq,zdr,zdjh,bzsm) values(?1,?2,?3,?4,?5,'',?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,'','')")
    {
    }

    // Builds and writes one counterparty's statement; the document, return
    // and payment lines it read. (A batch's statement and a single one come
    // out alike.)
    size_t build(const std::string& code, const std::string& name, const QDate& start, const QDate& end, bool /*batch*/)
    {
        const std::string first = day(start), last = day(end);
        std::vector<Movement> moved = readMovements(code, first, last);
        std::vector<Payment> paid = readPayments(code, first, last);

        // What came before the period, each figure in cents.
        const __int128 soldBefore = centsBefore(soldBefore_, code, first), returnedBefore = centsBefore(returnedBefore_, code, first),
                       paidBefore = centsBefore(paidBefore_, code, first);
        const __int128 owedAtStart = soldBefore - returnedBefore - paidBefore;

        std::vector<Row> rows;
        {
            Row opening;
            opening.strdrq = "上期余额(欠款)";
            opening.je = money(soldBefore - returnedBefore);
            opening.yfkje = money(paidBefore);
            debtOrCredit(owedAtStart, opening);
            opening.pxdrq = day(start.addDays(-1));
            rows.push_back(opening);
        }

        // The months with lines, in order, and the payments of each.
        std::vector<int> months;  // ascending, as the lines come
        for (const Movement& m : moved)
            if (months.empty() || months.back() != m.month)
                months.push_back(m.month);
        std::map<int, std::vector<const Payment*>> paidIn;
        for (const Payment& p : paid)
            paidIn[p.month].push_back(&p);

        __int128 paidCents = 0, salesCents = 0;  // the total's
        auto paymentRow = [&](const Payment& p, bool earlierMonth, const std::string& pxdrq) {
            Row r;
            r.drq = p.at.stored;
            r.strdrq = p.at.shown;
            r.spmc = earlierMonth ? s_.paymentLabel + "." : s_.paymentLabel;
            r.bzsm = earlierMonth ? p.zy + "(所在月份没有销售明细记录,财务对账放到最后了)" : p.zy;
            r.yfkje = money(bareUnits(p.hkje, 2));
            r.pxdrq = pxdrq;
            rows.push_back(std::move(r));
            paidCents += bareUnits(p.hkje, 2);
        };
        // A month's subtotal: its amounts and its payments as they show, in cents.
        auto subtotal = [&](__int128 je, __int128 received, const std::string& at) {
            Row r;
            r.strdrq = "小计";
            r.je = money(je);
            r.yfkje = money(received);
            r.pxdrq = at;
            rows.push_back(r);
        };

        size_t at = 0;
        for (const int month : months) {
            __int128 je = 0, received = 0;
            for (; at < moved.size() && moved[at].month == month; ++at) {
                Movement& m = moved[at];
                Row r;
                r.drq = m.at.stored;
                r.strdrq = m.isReturn ? m.at.shown + "(退货)" : m.at.shown;
                r.djh = std::move(m.number);
                r.spmc = std::move(m.spmc);
                r.xhgg = std::move(m.xhgg);
                r.dw = std::move(m.dw);
                r.sl = m.isReturn ? -m.sl : m.sl;
                r.dj = m.dj;
                const __int128 lineCents = (m.isReturn ? -1 : 1) * bareUnits(m.je, 2);
                r.je = money(lineCents);
                r.pxdrq = m.at.day;
                rows.push_back(std::move(r));
                je += lineCents;
                salesCents += lineCents;
            }
            for (const Payment* p : paidIn[month]) {
                paymentRow(*p, false, p->at.day);
                received += bareUnits(p->hkje, 2);
            }
            const std::string monthEnd = day(QDate(month / 12, month % 12 + 1, 1).addMonths(1).addDays(-1));
            subtotal(je, received, month == months.back() ? last : std::min(monthEnd, last));
        }
        if (months.empty())
            subtotal(0, 0, last);
        // Payments of months without lines: before the last month with lines
        // by date, after it by number.
        std::vector<const Payment*> earlier, later;
        for (const Payment& p : paid) {
            if (std::binary_search(months.begin(), months.end(), p.month))
                continue;
            (!months.empty() && p.month < months.back() ? earlier : later).push_back(&p);
        }
        std::stable_sort(earlier.begin(), earlier.end(),
                         [](const Payment* a, const Payment* b) { return a->at.stored < b->at.stored; });
        for (const Payment* p : earlier)
            paymentRow(*p, true, day(end.addDays(1)));
        for (const Payment* p : later)
            paymentRow(*p, false, day(end.addDays(2)));

        const __int128 owedAtEnd = owedAtStart + salesCents - paidCents;
        {
            Row total;
            total.strdrq = "总计";
            total.je = money(salesCents);
            total.yfkje = money(paidCents);
            debtOrCredit(owedAtEnd, total);
            total.pxdrq = day(end.addDays(3));
            rows.push_back(total);
        }

        write(rows, code, name, first, last);
        summary(code, name, first, last, owedAtStart, salesCents, paidCents, owedAtEnd);
        return moved.size() + paid.size();
    }

private:
    // The figures a statement of the three before the period reads, each
    // in cents, added up.
    __int128 centsBefore(Stmt& q, const std::string& code, const std::string& first)
    {
        bind(q, 1, code), bind(q, 2, first);
        if (sqlite3_bind_parameter_count(q.get()) >= 3)
            bind(q, 3, s_.kind);
        __int128 sum = 0;
        while (q.step())
            sum += bareUnits(sqlite3_column_double(q.get(), 0), 2);
        sqlite3_reset(q.get());
        return sum;
    }

    struct Stamp {
        std::string day, stored, shown;  // empty without a date
    };
    struct Movement {
        Stamp at;
        int month;  // year × 12 + month − 1
        std::string number, spmc, xhgg, dw;
        double sl = 0, dj = 0, je = 0;
        bool isReturn = false;
    };
    struct Payment {
        Stamp at;
        int month;
        std::string zddh, zy;
        double hkje = 0;
    };
    // A statement line; an empty text is written as '', a missing figure or
    // date as NULL.
    struct Row {
        std::optional<std::string> drq;
        std::string strdrq, djh, spmc, xhgg, dw, bzsm, pxdrq;
        std::optional<double> sl, dj, je, yfkje, qkje, ye;
    };

    static std::string movementsSql(const BareSide& s)
    {
        auto of = [&](const std::string& table, int isReturn) {
            return "select " + std::to_string(isReturn) + " as r,drq," + s.number +
                   " as n,spmc,xhgg,case when sfzx then '箱' else dw end as dw,sl,dj,je,iid from " + table +
                   " where khbh=?1 and drq>=?2 and drq<=?3";
        };
        return "select * from (" + of(s.lines, 0) + " union all " + of(s.returnLines, 1) +
               ") order by substr(drq,1,10),r,drq,n,iid";
    }

    static std::string day(const QDate& d) { return d.toString(Qt::ISODate).toStdString(); }
    // The month of a day "yyyy-MM-dd" as year × 12 + month − 1.
    static int monthOf(const std::string& d)
    {
        return d.size() < 7 ? -1 : std::atoi(d.substr(0, 4).c_str()) * 12 + std::atoi(d.substr(5, 2).c_str()) - 1;
    }
    static std::string text(sqlite3_stmt* st, int col)
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return t ? std::string(t, size_t(sqlite3_column_bytes(st, col))) : std::string();
    }
    // A stored date, or date and time: the date alone at midnight, a time
    // shown without a leading zero.
    static Stamp stamp(const std::string& raw)
    {
        if (raw.size() == 10)
            return {raw, raw, raw};
        if (raw.size() == 19) {
            const std::string d = raw.substr(0, 10), t = raw.substr(11);
            if (t == "00:00:00")
                return {d, d, d};
            return {d, raw, d + ' ' + (t[0] == '0' ? t.substr(1) : t)};
        }
        return {};
    }
    static double money(__int128 cents) { return double(cents) / 100.0; }
    // A balance on a line: a debt, or a credit with the debt 0.
    static void debtOrCredit(__int128 balance, Row& r)
    {
        r.qkje = balance < 0 ? 0.0 : money(balance);
        if (balance < 0)
            r.ye = money(-balance);
    }

    void bind(Stmt& q, int i, const std::string& v) { sqlite3_bind_text(q.get(), i, v.data(), int(v.size()), SQLITE_TRANSIENT); }
    void bind(Stmt& q, int i, const std::optional<double>& v)
    {
        if (v)
            sqlite3_bind_double(q.get(), i, *v);
        else
            sqlite3_bind_null(q.get(), i);
    }

    std::vector<Movement> readMovements(const std::string& code, const std::string& first, const std::string& last)
    {
        std::vector<Movement> out;
        bind(movements_, 1, code), bind(movements_, 2, first), bind(movements_, 3, last);
        while (movements_.step()) {
            sqlite3_stmt* st = movements_.get();
            const Stamp at = stamp(text(st, 1));
            out.push_back({at, monthOf(at.day), text(st, 2), text(st, 3), text(st, 4), text(st, 5),
                           sqlite3_column_double(st, 6), sqlite3_column_double(st, 7), sqlite3_column_double(st, 8),
                           sqlite3_column_int(st, 0) == 1});
        }
        sqlite3_reset(movements_.get());
        return out;
    }

    std::vector<Payment> readPayments(const std::string& code, const std::string& first, const std::string& last)
    {
        std::vector<Payment> out;
        bind(payments_, 1, code), bind(payments_, 2, s_.kind), bind(payments_, 3, first), bind(payments_, 4, last);
        while (payments_.step()) {
            sqlite3_stmt* st = payments_.get();
            const Stamp at = stamp(text(st, 0));
            out.push_back({at, monthOf(at.day), text(st, 1), text(st, 2), sqlite3_column_double(st, 3)});
        }
        sqlite3_reset(payments_.get());
        return out;
    }

    void write(const std::vector<Row>& rows, const std::string& code, const std::string& name, const std::string& first,
               const std::string& last)
    {
        Stmt& in = insertLine_;
        bind(in, 1, s_.kind), bind(in, 2, code), bind(in, 3, name), bind(in, 17, first), bind(in, 18, last);
        for (const Row& r : rows) {
            if (r.drq && !r.drq->empty())
                bind(in, 4, *r.drq);
            else
                sqlite3_bind_null(in.get(), 4);
            bind(in, 5, r.strdrq), bind(in, 6, r.djh), bind(in, 7, r.spmc), bind(in, 8, r.xhgg), bind(in, 9, r.dw);
            bind(in, 10, r.sl), bind(in, 11, r.dj), bind(in, 12, r.je), bind(in, 13, r.yfkje), bind(in, 14, r.qkje);
            bind(in, 15, r.ye), bind(in, 16, r.bzsm), bind(in, 19, r.pxdrq);
            in.run();
        }
    }

    void summary(const std::string& code, const std::string& name, const std::string& first, const std::string& last,
                 __int128 opening, __int128 goods, __int128 received, __int128 closing)
    {
        std::string lxr, lxdh;
        bind(contact_, 1, code);
        if (contact_.step()) {
            lxr = text(contact_.get(), 0);
            lxdh = text(contact_.get(), 1);
        }
        sqlite3_reset(contact_.get());
        auto debt = [](__int128 b) { return std::optional<double>(b < 0 ? 0.0 : money(b)); };
        auto credit = [](__int128 b) { return b < 0 ? std::optional<double>(money(-b)) : std::nullopt; };
        Stmt& in = insertSummary_;
        bind(in, 1, s_.kind), bind(in, 2, code), bind(in, 3, name), bind(in, 4, lxr), bind(in, 5, lxdh);
        bind(in, 6, first), bind(in, 7, last), bind(in, 8, debt(opening)), bind(in, 9, credit(opening));
        bind(in, 10, std::optional<double>(money(goods))), bind(in, 11, std::optional<double>(money(received)));
        bind(in, 12, debt(closing)), bind(in, 13, credit(closing));
        bind(in, 14, day(QDate::currentDate())), bind(in, 15, operator_);
        in.run();
    }

    const BareSide& s_;
    std::string operator_;
    Stmt soldBefore_, returnedBefore_, paidBefore_, movements_, payments_, contact_, insertLine_, insertSummary_;
};
