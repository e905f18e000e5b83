#pragma once
// A counterparty's reconciliation statement worked out on the bare API by
// its own reads and arithmetic, as a program written on it would build it,
// for bench_statements: the balance brought forward, the document and
// return lines of the period merged by day, each month closed by its
// payments and a subtotal, the payments of months without lines after the
// last subtotal, the grand total, and a summary row; then the rows written
// into the work tables x_cwmxb and x_cwhzb by two inserts prepared once.
// Amounts are rounded to cents half to even (bareRound); dates are the
// stored texts "yyyy-MM-dd", optionally with a time of day.
#include "barefigures.h"
#include "barestatement.h"

#include <QDate>
#include <algorithm>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

// The tables of one side of the statements.
struct BareSide {
    std::string kind;           // the payments' bz and the rows' dzlx: 应收款 / 应付款
    std::string headers, returnHeaders, lines, returnLines, number;
    std::string paymentLabel;   // 客户付款 / 购货付款
    std::string master, masterCode, masterName;
};

class BareStatementBuild {
public:
    BareStatementBuild(sqlite3* h, const BareSide& s, std::string operatorName)
        : s_(s),
          operator_(std::move(operatorName)),
          documentsBefore_(h, sql("select sum(je) from %H where khbh=?1 and drq<?2", s.headers).c_str()),
          returnsBefore_(h, sql("select sum(je) from %H where khbh=?1 and drq<?2", s.returnHeaders).c_str()),
          paidBefore_(h, "select sum(hkje) from dd_hkb where khbh=?1 and bz=?2 and djrq<?3"),
          documents_(h, linesSql(s.lines).c_str()),
          returns_(h, linesSql(s.returnLines).c_str()),
          payments_(h, "select djrq,zddh,zy,hkje from dd_hkb where khbh=?1 and bz=?2 and djrq>=?3 and djrq<=?4 "
                       "order by zddh,iid"),
          contact_(h, sql("select lxr,lxdh from %H where " + s.masterCode + "=?1", s.master).c_str()),
          insertLine_(h, "insert into x_cwmxb(dzlx,khbh,khmc,drq,strdrq,djh,spmc,xhgg,dw,sl,dj,je,yfkje,qkje,ye,bzsm,ksrq,"
                         "jsrq,pxdrq) values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18,?19)"),
          insertSummary_(h, "insert into x_cwhzb(dzlx,khbh,khmc,lxr,lxdh,czhm,ksrq,jsrq,sqje,sqye,bqxsje,bqfkje,bqjyje,ye,"
                            "dzrq,zdr,zdjh,bzsm) values(?1,?2,?3,?4,?5,'',?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,'','')")
    {
    }

    // Builds and writes one counterparty's statement; the document, return
    // and payment lines it read. A batch's summary takes its balances from
    // the opening balance as it stands, a single statement's from its total line.
    size_t build(const std::string& code, const std::string& name, const QDate& start, const QDate& end, bool batch)
    {
        code_ = code;
        name_ = name;
        start_ = day(start);
        end_ = day(end);
        lines_.clear();
        trailing_.clear();
        movements_.clear();
        paid_.clear();
        last_ = {};
        opening(start);
        readMovements();
        walk();
        earlierMonthPayments(end);
        closeLastMonth(end);
        total(end);
        write();
        summary(batch);
        return movements_.size() + paid_.size();
    }

private:
    struct Range {
        std::string first, last;  // days; empty: none
        bool contains(const std::string& d) const { return !first.empty() && !d.empty() && d >= first && d <= last; }
    };
    struct Stamp {
        std::string day, stored, shown;  // empty without a date
    };
    struct Movement {
        Stamp at;
        std::string number, spmc, xhgg, dw;
        double sl = 0, dj = 0, je = 0;
        bool isReturn = false;
    };
    struct Payment {
        Stamp at;
        std::string zddh, zy;
        double hkje = 0;
        bool placed = false;
    };
    struct Line {
        std::optional<std::string> drq;
        std::string strdrq, djh, spmc, xhgg, dw, bzsm;
        std::optional<double> sl, dj, je, yfkje, qkje, ye;
        std::string pxdrq, day;
    };

    static std::string sql(const std::string& text, const std::string& table)
    {
        std::string out = text;
        out.replace(out.find("%H"), 2, table);
        return out;
    }
    std::string linesSql(const std::string& table) const
    {
        return "select drq," + s_.number + ",spmc,xhgg,case when sfzx then '箱' else dw end,sl,dj,je from " + table +
               " where khbh=?1 and drq>=?2 and drq<=?3 order by drq," + s_.number + ",iid";
    }
    static std::string day(const QDate& d) { return d.toString(Qt::ISODate).toStdString(); }
    static std::string text(sqlite3_stmt* st, int col)
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return t ? std::string(t, size_t(sqlite3_column_bytes(st, col))) : std::string();
    }
    static QDate date(const std::string& d) { return QDate::fromString(QString::fromLatin1(d.c_str()), Qt::ISODate); }

    // A stored date, or date and time: the date alone at midnight.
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
    // The part of d's month within the period.
    Range month(const std::string& d) const
    {
        const QDate first = date(d.substr(0, 8) + "01");
        const std::string monthFirst = day(first), monthLast = day(first.addMonths(1).addDays(-1));
        return {std::max(monthFirst, start_), std::min(monthLast, end_)};
    }
    double sum(Stmt& q)
    {
        const double v = q.step() ? sqlite3_column_double(q.get(), 0) : 0;
        sqlite3_reset(q.get());
        return v;
    }
    void bind(Stmt& q, int i, const std::string& v) { sqlite3_bind_text(q.get(), i, v.data(), int(v.size()), SQLITE_TRANSIENT); }
    void bind(Stmt& q, int i, const std::optional<double>& v)
    {
        if (v)
            sqlite3_bind_double(q.get(), i, *v);
        else
            sqlite3_bind_null(q.get(), i);
    }

    void opening(const QDate& start)
    {
        bind(documentsBefore_, 1, code_), bind(documentsBefore_, 2, start_);
        bind(returnsBefore_, 1, code_), bind(returnsBefore_, 2, start_);
        bind(paidBefore_, 1, code_), bind(paidBefore_, 2, s_.kind), bind(paidBefore_, 3, start_);
        const double sold = sum(documentsBefore_), returned = sum(returnsBefore_), paid = sum(paidBefore_);
        const double a = bareRound(sold, 2) - bareRound(returned, 2);
        c_ = bareRound(paid, 2);
        // Owed as the books owe it: the stored figures, rounded once.
        owing_ = sold;
        settled_ = returned + paid;
        n_ = bareRound(owing_ - settled_, 2) + 0.0;
        Line l;
        l.strdrq = "上期余额(欠款)";
        l.je = a;
        l.yfkje = c_;
        l.qkje = n_;
        if (n_ < 0) {
            l.ye = -n_;
            l.qkje = 0.0;
        }
        l.pxdrq = day(start.addDays(-1));
        credit_ = l.ye.value_or(0);
        openingOwed_ = *l.qkje;
        lines_.push_back(l);
    }

    void readMovements()
    {
        std::vector<Movement> read[2];
        for (int r = 0; r < 2; ++r) {
            Stmt& q = r == 0 ? documents_ : returns_;
            bind(q, 1, code_), bind(q, 2, start_), bind(q, 3, end_);
            while (q.step()) {
                sqlite3_stmt* st = q.get();
                read[r].push_back({stamp(text(st, 0)), text(st, 1), text(st, 2), text(st, 3), text(st, 4),
                                   sqlite3_column_double(st, 5), sqlite3_column_double(st, 6), sqlite3_column_double(st, 7),
                                   r == 1});
                (r == 0 ? owing_ : settled_) += read[r].back().je;
            }
            sqlite3_reset(q.get());
        }
        // A return stands after the documents of its day.
        std::merge(read[0].begin(), read[0].end(), read[1].begin(), read[1].end(), std::back_inserter(movements_),
                   [](const Movement& a, const Movement& b) { return a.at.day < b.at.day; });
        bind(payments_, 1, code_), bind(payments_, 2, s_.kind), bind(payments_, 3, start_), bind(payments_, 4, end_);
        while (payments_.step()) {
            sqlite3_stmt* st = payments_.get();
            paid_.push_back({stamp(text(st, 0)), text(st, 1), text(st, 2), sqlite3_column_double(st, 3)});
            settled_ += paid_.back().hkje;
        }
        sqlite3_reset(payments_.get());
    }

    void walk()
    {
        std::string previous;
        for (const Movement& m : movements_) {
            if (!previous.empty() && previous.compare(0, 7, m.at.day, 0, 7) != 0)
                closeMonth(month(previous));
            Line l;
            if (!m.at.stored.empty())
                l.drq = m.at.stored;
            l.strdrq = m.isReturn ? m.at.shown + "(退货)" : m.at.shown;
            l.djh = m.number;
            l.spmc = m.spmc;
            l.xhgg = m.xhgg;
            l.dw = m.dw;
            l.sl = m.isReturn ? -m.sl : m.sl;
            l.dj = m.dj;
            l.je = m.isReturn ? -m.je : m.je;
            l.pxdrq = l.day = m.at.day;
            lines_.push_back(l);
            previous = m.at.day;
        }
        if (!previous.empty())
            last_ = month(previous);
    }

    Line paymentLine(Payment& p, bool earlierMonth, const std::string& pxdrq)
    {
        p.placed = true;
        Line l;
        if (!p.at.stored.empty())
            l.drq = p.at.stored;
        l.strdrq = p.at.shown;
        l.spmc = earlierMonth ? s_.paymentLabel + "." : s_.paymentLabel;
        l.yfkje = bareRound(p.hkje, 2);
        l.bzsm = earlierMonth ? p.zy + "(所在月份没有销售明细记录,财务对账放到最后了)" : p.zy;
        l.pxdrq = pxdrq;
        l.day = p.at.day;
        return l;
    }

    void closeMonth(const Range& r)
    {
        for (Payment& p : paid_)
            if (!p.placed && r.contains(p.at.day))
                lines_.push_back(paymentLine(p, false, p.at.day));
        lines_.push_back(subtotal(r, r.last));
    }

    // What the month's shown amounts and payments add up to, in cents.
    Line subtotal(const Range& r, const std::string& at) const
    {
        double je = 0, paid = 0;
        for (const Line& l : lines_)
            if (r.contains(l.day))
                je += bareRound(l.je.value_or(0), 2);
        for (const Payment& p : paid_)
            if (r.contains(p.at.day))
                paid += bareRound(p.hkje, 2);
        Line s;
        s.strdrq = "小计";
        s.je = bareRound(je, 2);
        s.yfkje = bareRound(paid, 2);
        s.pxdrq = at;
        return s;
    }

    void earlierMonthPayments(const QDate& end)
    {
        const std::string before = last_.first.empty() ? start_ : last_.first;
        std::vector<Payment*> earlier;
        for (Payment& p : paid_)
            if (!p.placed && p.at.day < before)
                earlier.push_back(&p);
        std::stable_sort(earlier.begin(), earlier.end(), [](const Payment* a, const Payment* b) { return a->at.stored < b->at.stored; });
        for (Payment* p : earlier)
            trailing_.push_back(paymentLine(*p, true, day(end.addDays(1))));
    }

    void closeLastMonth(const QDate& end)
    {
        for (Payment& p : paid_)
            if (!p.placed && last_.contains(p.at.day))
                lines_.push_back(paymentLine(p, false, p.at.day));
        std::vector<Line> after;
        for (Payment& p : paid_)
            if (!p.placed)
                after.push_back(paymentLine(p, false, day(end.addDays(2))));
        lines_.push_back(subtotal(last_, end_));
        lines_.insert(lines_.end(), trailing_.begin(), trailing_.end());
        lines_.insert(lines_.end(), after.begin(), after.end());
    }

    void total(const QDate& end)
    {
        const double o = bareRound(openingOwed_, 2);
        double q = 0, p = 0;
        for (const Line& l : lines_) {
            if (l.strdrq == "小计")
                q += l.je.value_or(0);
            else if (l.strdrq != "上期余额(欠款)")
                p += l.yfkje.value_or(0);
        }
        q_ = bareRound(q, 2);
        p_ = bareRound(p, 2);
        Line t;
        t.strdrq = "总计";
        t.je = q_;
        t.yfkje = p_;
        const double owed = bareRound(owing_ - settled_, 2) + 0.0;
        t.qkje = owed;
        if (owed < 0) {
            t.ye = -owed;
            t.qkje = 0.0;
        }
        t.pxdrq = day(end.addDays(3));
        lines_.push_back(t);
        sqje_ = o;
        bqjyje_ = owed;
    }

    void write()
    {
        Stmt& in = insertLine_;
        bind(in, 1, s_.kind), bind(in, 2, code_), bind(in, 3, name_), bind(in, 17, start_), bind(in, 18, end_);
        for (const Line& l : lines_) {
            if (l.drq)
                bind(in, 4, *l.drq);
            else
                sqlite3_bind_null(in.get(), 4);
            bind(in, 5, l.strdrq), bind(in, 6, l.djh), bind(in, 7, l.spmc), bind(in, 8, l.xhgg), bind(in, 9, l.dw);
            bind(in, 10, l.sl), bind(in, 11, l.dj), bind(in, 12, l.je), bind(in, 13, l.yfkje), bind(in, 14, l.qkje);
            bind(in, 15, l.ye), bind(in, 16, l.bzsm), bind(in, 19, l.pxdrq);
            in.run();
        }
    }

    void summary(bool batch)
    {
        std::string lxr, lxdh;
        bind(contact_, 1, code_);
        if (contact_.step()) {
            lxr = text(contact_.get(), 0);
            lxdh = text(contact_.get(), 1);
        }
        sqlite3_reset(contact_.get());
        const double opening = batch ? n_ : credit_ > 0 ? -credit_ : sqje_;
        const double closing = bqjyje_;  // owed at the end as the books owe it
        auto debt = [](double b) { return std::optional<double>(b < 0 ? 0.0 : b); };
        auto credit = [](double b) { return b < 0 ? std::optional<double>(-b) : std::nullopt; };
        Stmt& in = insertSummary_;
        bind(in, 1, s_.kind), bind(in, 2, code_), bind(in, 3, name_), bind(in, 4, lxr), bind(in, 5, lxdh);
        bind(in, 6, start_), bind(in, 7, end_), bind(in, 8, debt(opening)), bind(in, 9, credit(opening));
        bind(in, 10, std::optional<double>(q_)), bind(in, 11, std::optional<double>(p_));
        bind(in, 12, debt(closing)), bind(in, 13, credit(closing));
        bind(in, 14, day(QDate::currentDate())), bind(in, 15, operator_);
        in.run();
    }

    const BareSide& s_;
    std::string operator_;
    Stmt documentsBefore_, returnsBefore_, paidBefore_, documents_, returns_, payments_, contact_, insertLine_, insertSummary_;
    std::string code_, name_, start_, end_;
    std::vector<Movement> movements_;
    std::vector<Payment> paid_;
    std::vector<Line> lines_, trailing_;
    Range last_;
    double c_ = 0, n_ = 0, credit_ = 0, openingOwed_ = 0, q_ = 0, p_ = 0, sqje_ = 0, bqjyje_ = 0;
    double owing_ = 0, settled_ = 0;
};
