#pragma once
// The reconciliation statements of a side worked out on the bare API from
// the statement's rules, as a program written on it would build them, for
// bench_statements: a batch's every counterparty, or a single one. The
// reads go by counterparty, each in one pass over all of them (or over the
// one code of a single statement): the figures before the period (document
// lines, return lines, payments) summed by code along the indexes that hold
// code, date and amount, so that no line itself is read, each figure in
// whole cents by its own aggregate (bare_cents); the period's document
// and return lines in the statement's order (one statement over both, a
// return after the documents of its day); the period's payments by number;
// the contact of each code's first master row. Codes count without ASCII
// case, as the database compares them. Then each statement is laid out
// month by month, every figure on a line in cents:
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
#include <unordered_map>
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
          insertLine_(h, "insert into x_cwmxb(dzlx,khbh,khmc,drq,strdrq,djh,spmc,xhgg,dw,sl,dj,je,yfkje,qkje,ye,bzsm,ksrq,"
                         "jsrq,pxdrq) values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18,?19)"),
          insertSummary_(h, "insert into x_cwhzb(dzlx,khbh,khmc,lxr,lxdh,czhm,ksrq,jsrq,sqje,sqye,bqxsje,bqfkje,bqjyje,ye,"
                            "dzrq,zdr,zdjh,bzsm) values(?1,?2,?3,?4,?5,'',?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,'','')")
    {
        // Its own sum of figures in cents (each rounded by its own rule),
        // added up where the rows are read.
        sqlite3_create_function(h, "bare_cents", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, centsStep, centsFinal);
        for (const bool one : {false, true}) {
            Reads& r = reads_[one];
            // A single statement's code is ?3; a batch reads along the code
            // index and leaves the date to the rows (+drq).
            const std::string code = one ? " and khbh=?3" : "";
            const std::string before = one ? "drq<?1" : "+drq<?1";
            auto prepare = [&](const std::string& sql) { return std::make_unique<Stmt>(h, sql.c_str()); };
            r.soldBefore = prepare("select khbh,bare_cents(je) from " + s.lines + " where " + before + code + " group by khbh");
            r.returnedBefore =
                prepare("select khbh,bare_cents(je) from " + s.returnLines + " where " + before + code + " group by khbh");
            r.paidBefore = prepare("select khbh,bare_cents(hkje) from dd_hkb where " + (one ? std::string("djrq<?1") : "+djrq<?1") +
                                   " and bz=?2" + code + " group by khbh");
            r.movements = prepare(movementsSql(s, one ? code : " and +khbh is not null"));
            r.payments = prepare("select khbh,djrq,zddh,zy,hkje from dd_hkb where bz=?2 and djrq>=?1 and djrq<=?4" + code +
                                 " order by khbh,zddh,iid");
            r.contacts = prepare("select " + s.masterCode + ",lxr,lxdh from " + s.master +
                                 (one ? " where " + s.masterCode + "=?3" : std::string()) + " order by iid");
        }
    }

    // Builds and writes the statements of the parties (code, name) for the
    // period: a batch's every counterparty, or (single) the one party of a
    // single statement, whose rows alone are read. The document, return
    // and payment lines of the period it read.
    size_t build(const std::vector<std::pair<std::string, std::string>>& parties, const QDate& start, const QDate& end,
                 bool single)
    {
        const std::string first = day(start), last = day(end);
        std::unordered_map<std::string, Party> of = read(reads_[single], single ? parties.front().first : std::string(), first, last);
        size_t read = 0;
        for (const auto& [code, name] : parties) {
            const auto it = of.find(bareFolded(code));
            Party none;
            Party& p = it == of.end() ? none : it->second;
            read += p.moved.size() + p.paid.size();
            layOut(p, code, name, start, end, first, last);
        }
        return read;
    }

private:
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
    // What a counterparty's statement is laid out from.
    struct Party {
        __int128 soldBefore = 0, returnedBefore = 0, paidBefore = 0;  // in cents
        std::vector<Movement> moved;
        std::vector<Payment> paid;
        std::string lxr, lxdh;
        bool contact = false;
    };
    // The reads of a batch, or of a single statement.
    struct Reads {
        std::unique_ptr<Stmt> soldBefore, returnedBefore, paidBefore, movements, payments, contacts;
    };

    // bare_cents(x): the sum of x's figures, each in whole cents.
    static void centsStep(sqlite3_context* ctx, int, sqlite3_value** v)
    {
        auto* sum = static_cast<long long*>(sqlite3_aggregate_context(ctx, sizeof(long long)));
        if (sum && sqlite3_value_type(v[0]) != SQLITE_NULL)
            *sum += static_cast<long long>(bareUnits(sqlite3_value_double(v[0]), 2));
    }
    static void centsFinal(sqlite3_context* ctx)
    {
        auto* sum = static_cast<long long*>(sqlite3_aggregate_context(ctx, 0));
        sqlite3_result_int64(ctx, sum ? *sum : 0);
    }

    // Every read, each in one pass, by the folded code.
    std::unordered_map<std::string, Party> read(Reads& r, const std::string& code, const std::string& first,
                                                const std::string& last)
    {
        std::unordered_map<std::string, Party> of;
        auto bindAll = [&](Stmt& q) {
            bind(q, 1, first);
            if (sqlite3_bind_parameter_count(q.get()) >= 2)
                bind(q, 2, s_.kind);
            if (!code.empty())
                bind(q, 3, code);
            if (sqlite3_bind_parameter_count(q.get()) >= 4)
                bind(q, 4, last);
        };
        // One row per code, its figures in cents.
        auto sums = [&](Stmt& q, __int128 Party::*into) {
            bindAll(q);
            while (q.step()) {
                sqlite3_stmt* st = q.get();
                if (sqlite3_column_type(st, 0) != SQLITE_NULL)
                    of[bareFolded(text(st, 0))].*into = sqlite3_column_int64(st, 1);
            }
            sqlite3_reset(q.get());
        };
        sums(*r.soldBefore, &Party::soldBefore);
        sums(*r.returnedBefore, &Party::returnedBefore);
        sums(*r.paidBefore, &Party::paidBefore);

        bindAll(*r.movements);
        while (r.movements->step()) {
            sqlite3_stmt* st = r.movements->get();
            const Stamp at = stamp(text(st, 2));
            of[bareFolded(text(st, 1))].moved.push_back({at, monthOf(at.day), text(st, 3), text(st, 4), text(st, 5),
                                                         text(st, 6), sqlite3_column_double(st, 7),
                                                         sqlite3_column_double(st, 8), sqlite3_column_double(st, 9),
                                                         sqlite3_column_int(st, 0) == 1});
        }
        sqlite3_reset(r.movements->get());
        bindAll(*r.payments);
        while (r.payments->step()) {
            sqlite3_stmt* st = r.payments->get();
            const Stamp at = stamp(text(st, 1));
            of[bareFolded(text(st, 0))].paid.push_back({at, monthOf(at.day), text(st, 2), text(st, 3), sqlite3_column_double(st, 4)});
        }
        sqlite3_reset(r.payments->get());
        if (!code.empty())
            bind(*r.contacts, 3, code);
        while (r.contacts->step()) {
            sqlite3_stmt* st = r.contacts->get();
            Party& p = of[bareFolded(text(st, 0))];
            if (!p.contact) {
                p.contact = true;
                p.lxr = text(st, 1);
                p.lxdh = text(st, 2);
            }
        }
        sqlite3_reset(r.contacts->get());
        return of;
    }

    // One counterparty's statement, laid out and written, with its summary.
    void layOut(Party& p, const std::string& code, const std::string& name, const QDate& start, const QDate& end,
                const std::string& first, const std::string& last)
    {
        std::vector<Movement>& moved = p.moved;
        const std::vector<Payment>& paid = p.paid;
        const __int128 soldBefore = p.soldBefore, returnedBefore = p.returnedBefore, paidBefore = p.paidBefore;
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
        summary(p, code, name, first, last, owedAtStart, salesCents, paidCents, owedAtEnd);
    }

    // A statement line; an empty text is written as '', a missing figure or
    // date as NULL.
    struct Row {
        std::optional<std::string> drq;
        std::string strdrq, djh, spmc, xhgg, dw, bzsm, pxdrq;
        std::optional<double> sl, dj, je, yfkje, qkje, ye;
    };

    static std::string movementsSql(const BareSide& s, const std::string& code)
    {
        auto of = [&](const std::string& table, int isReturn) {
            return "select " + std::to_string(isReturn) + " as r,khbh,drq," + s.number +
                   " as n,spmc,xhgg,case when sfzx then '箱' else dw end as dw,sl,dj,je,iid from " + table +
                   " where drq>=?1 and drq<=?4" + code;
        };
        return "select * from (" + of(s.lines, 0) + " union all " + of(s.returnLines, 1) +
               ") order by khbh collate nocase,substr(drq,1,10),r,drq,n,iid";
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

    void summary(const Party& p, const std::string& code, const std::string& name, const std::string& first,
                 const std::string& last, __int128 opening, __int128 goods, __int128 received, __int128 closing)
    {
        const std::string& lxr = p.lxr;
        const std::string& lxdh = p.lxdh;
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
    Reads reads_[2];  // a batch's, a single statement's
    Stmt insertLine_, insertSummary_;
};
