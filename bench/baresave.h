#pragma once
// A new document of lines saved on the bare API, as a program written on it
// would save it by the books' rules, for bench_history: the stock-in, the
// stock-in return, the stock-out and the stock-out return. From the lines
// in the scratch table and the header it is given it works out by its own
// SQL and arithmetic, in one transaction (a savepoint of the caller's when
// it holds one open):
// - the number: the day's next, after the highest of the day's stem;
// - each line's quantity kept to six decimals (half to even on the decimal
//   value), its unit the goods' (箱 on a whole-box line), its amount the
//   amount in cents where quantity × price gives it back within half the
//   last place of a six-decimal price, else quantity × price rounded to
//   cents; its tax from that amount (a stock-in); a whole-box line keeps
//   the goods' pieces per box when it kept none; a stock-out's line carries
//   the goods' purchase price (of a box on a whole-box line) as its cost
//   price;
// - the lines written with the header's party, date and warehouse, each by
//   one prepared insert;
// - the stock: each goods item's stock row in the warehouse moved by the
//   pieces of its lines (boxes × pieces per box), in, or out for a
//   stock-out and a stock-in return, kept to six decimals, its state
//   following where its limits were set; a missing row made from the first
//   line, with the goods' unit and initials, its dates or NULL, its batch
//   number, approval number and note as text (empty where the line has
//   none);
// - the header: the total pieces, the amount (the lines' amounts added in
//   cents), the first line's state; a stock-out's profit (each line's
//   amount less its quantity × cost price in cents, added in cents) and
//   points (whole amount per step of the points setting), a stock-out
//   return's points; what is paid and owed (nothing recorded against a new
//   number: all owed);
// - the customer's points; a stock-out's last prices where the setting
//   keeps them; the first batch of goods that have none (a stock-in and a
//   stock-out): the line's dates or NULL, its batch number as text.
// The party's initials are read from its master row, the goods' from the
// goods. Nothing is refused: the lines are valid.
#include "barefigures.h"
#include "barestatement.h"

#include <QDate>
#include <QString>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <sqlite3.h>
#include <string>
#include <vector>

enum class BareKind { StockIn, StockInReturn, StockOut, StockOutReturn };

// What the entry window's header holds.
struct BareHeader {
    std::string khbh, khmc, ckmc, skfs, czy;  // czy: the operator
    QDate drq;
};

class BareDocumentSave {
public:
    BareDocumentSave(sqlite3* h, BareKind kind) : h_(h), kind_(kind)
    {
        switch (kind) {
        case BareKind::StockIn:
            t_ = {"dd_rkhzb", "dd_rkmxb", "dd_rkmxbls", "ddbh", "cgdh", "RK", "dd_gysmcb", "gysbh"};
            break;
        case BareKind::StockInReturn:
            t_ = {"dd_rkhzbth", "dd_rkmxbth", "dd_rkmxblsth", "ddbh", "cgdh", "JT", "dd_gysmcb", "gysbh"};
            break;
        case BareKind::StockOut:
            t_ = {"dd_ckhzb", "dd_ckmxb", "dd_ckmxbls", "xsdh", "ddbh", "CK", "dd_khmcb", "khbh"};
            break;
        case BareKind::StockOutReturn:
            t_ = {"dd_ckhzbth", "dd_ckmxbth", "dd_ckmxblsth", "xsdh", "ddbh", "CT", "dd_khmcb", "khbh"};
            break;
        }
    }

    // Saves the scratch lines as a new document under `header`; the number.
    std::string save(const BareHeader& header, const std::string& operatorId, const std::string& pointsStep,
                     const std::string& pointsPerStep, bool keepsLastPrices)
    {
        prepare();
        // Its own transaction, or a savepoint of the caller's when one is
        // open (a benchmark that rolls the save back again).
        const bool outermost = sqlite3_get_autocommit(h_) != 0;
        execOn(outermost ? "begin immediate" : "savepoint baresave");
        try {
            const std::string no = draw(header.drq, operatorId);
            const std::string day = header.drq.toString(Qt::ISODate).toStdString();
            const std::string initials = partyInitials(header.khbh);
            const std::vector<Line> lines = readLines();
            writeLines(lines, header, no, day, initials);
            const Totals t = totals(lines);
            moveStock(lines, header.ckmc);
            const double points = stockOut() || kind_ == BareKind::StockOutReturn ? pointsOf(t.cents, pointsStep, pointsPerStep) : 0;
            writeHeader(header, no, day, initials, lines, t, points);
            if (stockOut() || kind_ == BareKind::StockOutReturn)
                Stmt(h_, "update dd_fyb set jf=jf+?1 where khbh=?2")
                    .real(1, stockOut() ? points : -points)
                    .text(2, QByteArray::fromStdString(header.khbh))
                    .run();
            if (stockOut() && keepsLastPrices)
                rememberPrices(lines, header);
            if (kind_ == BareKind::StockIn || stockOut())
                registerBatches(lines);
            execOn(outermost ? "commit" : "release baresave");
            return no;
        } catch (...) {
            sqlite3_exec(h_, outermost ? "rollback" : "rollback to baresave; release baresave", nullptr, nullptr, nullptr);
            throw;
        }
    }

private:
    struct Tables {
        std::string header, lines, scratch, key, source, prefix, master, masterCode;
    };
    // A scratch line and what the save reads of its goods.
    struct Line {
        std::string spbh, spmc, xhgg, sppyzjh, dw, czy, bzsm, ddzt, scrq, qxdw, yxrq, ph, pzwh;
        bool hasSppyzjh = false, hasCzy = false, hasBzsm = false, hasDdzt = false, hasScrq = false, hasQxdw = false,
             hasYxrq = false, hasPh = false, hasPzwh = false;
        double sl = 0, dj = 0, je = 0, jhdj = 0, slz = 0, se = 0;
        long long qx = 0;
        bool sfzx = false;
        double zxs = 0;      // pieces per box the line is saved with (0: none)
        double perUnit = 1;  // pieces a unit of the line stands for
        double cost = 0;     // the goods' purchase price of a unit of the line
        std::string goodsInitials, goodsUnit;
    };
    struct Totals {
        double pieces = 0;
        __int128 cents = 0, profitCents = 0;
    };

    bool stockOut() const { return kind_ == BareKind::StockOut; }
    int stockSign() const { return kind_ == BareKind::StockIn || kind_ == BareKind::StockOutReturn ? 1 : -1; }

    void execOn(const char* sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(h_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string m = err ? err : "error";
            sqlite3_free(err);
            throw std::runtime_error(m);
        }
    }
    static QByteArray bytes(const std::string& s) { return QByteArray::fromStdString(s); }
    static std::string text(sqlite3_stmt* st, int col)
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return t ? std::string(t, size_t(sqlite3_column_bytes(st, col))) : std::string();
    }
    static bool isNull(sqlite3_stmt* st, int col) { return sqlite3_column_type(st, col) == SQLITE_NULL; }
    static std::string trimmed(const std::string& s)
    {
        const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    }

    // The statements, prepared once the first save runs.
    void prepare()
    {
        if (highest_)
            return;
        const std::string tax = kind_ == BareKind::StockIn ? "s.slz" : "0";
        highest_ = std::make_unique<Stmt>(h_, ("select max(" + t_.key + ") from " + t_.header + " where " + t_.key + ">=?1 and " +
                                               t_.key + "<?2").c_str());
        initials_ = std::make_unique<Stmt>(h_, ("select pyzjh from " + t_.master + " where " + t_.masterCode + "=?1").c_str());
        scratch_ = std::make_unique<Stmt>(
            h_, ("select s.spbh,s.spmc,s.xhgg,s.sppyzjh,s.dw,ifnull(s.sl,0),ifnull(s.dj,0),ifnull(s.je,0),ifnull(s.jhdj,0)," + tax +
                 ",s.czy,s.bzsm,s.ddzt,s.sfzx,s.scrq,ifnull(cast(s.qx as integer),0),s.qxdw,s.yxrq,s.ph,s.pzwh,ifnull(s.zxs,0),"
                 "g.zxs,g.jhdj,g.zxjhdj,g.pyzjh,g.dw from " + t_.scratch +
                 " s left join dd_spmcb g on g.iid=(select min(iid) from dd_spmcb where spbh=s.spbh) order by s.iid")
                    .c_str());
        std::string columns = t_.key + "," + t_.source +
                              ",khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je,czy,drq,bzsm,jhdj,htbh,"
                              "ddzt,sfzx,scrq,qx,qxdw,yxrq,ph,pzwh,ckmc,zxs";
        int values = 32;
        if (kind_ == BareKind::StockIn)
            columns += ",slz,se,skfs", values += 3;
        else if (stockOut() || kind_ == BareKind::StockOutReturn)
            columns += ",skfs,xslx", values += 2;
        std::string marks;
        for (int i = 1; i <= values; ++i)
            marks += (i > 1 ? ",?" : "?") + std::to_string(i);
        insertLine_ = std::make_unique<Stmt>(h_, ("insert into " + t_.lines + "(" + columns + ") values(" + marks + ")").c_str());
        stockRows_ = std::make_unique<Stmt>(h_, "select iid,kcsl,sx,xx,kczt from dd_kcb where spbh=?1 and ckmc=?2");
        setStock_ = std::make_unique<Stmt>(h_, "update dd_kcb set kcsl=?1,kczt=?2 where iid=?3");
        newStock_ = std::make_unique<Stmt>(h_, "insert into dd_kcb(spbh,spmc,xhgg,sppyzjh,dw,kcsl,dj,kcje,scrq,yxrq,ph,pzwh,cd,"
                                               "ckmc,qcsl) values(?1,?2,?3,?4,?5,?6,0,0,?7,?8,?9,?10,?11,?12,0)");
        anyBatch_ = std::make_unique<Stmt>(h_, "select 1 from dd_jyphb where spbh=?1 limit 1");
        newBatch_ = std::make_unique<Stmt>(h_, "insert into dd_jyphb(spbh,spmc,xhgg,scrq,yxrq,ph,drq) values(?1,?2,?3,?4,?5,?6,?7)");
        forgetPrice_ = std::make_unique<Stmt>(h_, "delete from j_ckb where khbh=?1 and spbh=?2");
        keepPrice_ = std::make_unique<Stmt>(h_, "insert into j_ckb(khbh,khmc,spbh,spmc,xhgg,dj,zxdj) values(?1,?2,?3,?4,?5,?6,?7)");
    }

    // The next number of the day: prefix, yyMMdd, the operator, 4 digits.
    std::string draw(const QDate& day, const std::string& operatorId)
    {
        const std::string stem = t_.prefix + day.toString(QStringLiteral("yyMMdd")).toStdString() + operatorId;
        highest_->text(1, bytes(stem)).text(2, bytes(stem + ":"));
        long long next = 1;
        if (highest_->step() && !isNull(highest_->get(), 0))
            next = std::stoll(text(highest_->get(), 0).substr(stem.size(), 4)) + 1;
        sqlite3_reset(highest_->get());
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04lld", next);
        return stem + digits;
    }

    std::string partyInitials(const std::string& code)
    {
        initials_->text(1, bytes(code));
        const std::string initials = initials_->step() ? text(initials_->get(), 0) : std::string();
        sqlite3_reset(initials_->get());
        return initials;
    }

    std::vector<Line> readLines()
    {
        std::vector<Line> out;
        sqlite3_stmt* st = scratch_->get();
        while (sqlite3_step(st) == SQLITE_ROW) {
            Line l;
            auto textOf = [&](int col, std::string& value, bool& has) {
                has = !isNull(st, col);
                value = text(st, col);
            };
            l.spbh = text(st, 0);
            l.spmc = text(st, 1);
            l.xhgg = text(st, 2);
            textOf(3, l.sppyzjh, l.hasSppyzjh);
            l.dw = text(st, 4);
            l.sl = double(bareUnits(sqlite3_column_double(st, 5), 6)) / 1e6;
            l.dj = sqlite3_column_double(st, 6);
            const double typed = sqlite3_column_double(st, 7);
            l.jhdj = sqlite3_column_double(st, 8);
            l.slz = sqlite3_column_double(st, 9);
            textOf(10, l.czy, l.hasCzy);
            textOf(11, l.bzsm, l.hasBzsm);
            textOf(12, l.ddzt, l.hasDdzt);
            l.sfzx = sqlite3_column_int(st, 13) != 0;
            textOf(14, l.scrq, l.hasScrq);
            l.qx = sqlite3_column_int64(st, 15);
            textOf(16, l.qxdw, l.hasQxdw);
            textOf(17, l.yxrq, l.hasYxrq);
            textOf(18, l.ph, l.hasPh);
            textOf(19, l.pzwh, l.hasPzwh);
            const double ownPerBox = sqlite3_column_double(st, 20), goodsPerBox = sqlite3_column_double(st, 21);
            l.zxs = ownPerBox > 0 ? ownPerBox : goodsPerBox > 0 ? goodsPerBox : 0;
            l.perUnit = !l.sfzx ? 1 : l.zxs > 0 ? l.zxs : 0;
            if (l.perUnit <= 0)
                throw std::runtime_error("a whole-box line of goods without pieces per box");
            l.cost = sqlite3_column_double(st, l.sfzx ? 23 : 22);
            l.goodsInitials = text(st, 24);
            l.goodsUnit = isNull(st, 25) ? l.dw : text(st, 25);
            // The line is written in its goods' unit, trimmed, or in 箱.
            const std::string unit = trimmed(text(st, 25));
            if (l.sfzx)
                l.dw = "箱";
            else if (!unit.empty())
                l.dw = unit;
            if (stockOut())
                l.jhdj = l.cost;
            // The amount in cents: as typed where quantity × price gives it back.
            const double product = l.sl * l.dj;
            const __int128 typedCents = bareUnits(typed, 2);
            const double asTyped = double(typedCents) / 100;
            const bool explained = std::fabs(asTyped - product) <= std::fabs(l.sl) / 2e6 + std::fabs(product) / 1e14;
            l.je = explained ? asTyped : double(bareUnits(product, 2)) / 100;
            l.se = double(bareUnits(l.je * l.slz / 100, 2)) / 100;
            out.push_back(std::move(l));
        }
        sqlite3_reset(st);
        return out;
    }

    void writeLines(const std::vector<Line>& lines, const BareHeader& hd, const std::string& no, const std::string& day,
                    const std::string& initials)
    {
        Stmt& in = *insertLine_;
        sqlite3_stmt* st = in.get();
        auto maybe = [&](int i, bool has, const std::string& v) {
            if (has)
                in.text(i, bytes(v));
            else
                sqlite3_bind_null(st, i);
        };
        // What every line takes from the header.
        in.text(1, bytes(no)).text(2, QByteArray("")).text(3, bytes(hd.khbh)).text(4, bytes(hd.khmc));
        in.text(5, QByteArray("")).text(6, bytes(initials)).text(7, QByteArray("")).text(8, QByteArray(""));
        in.text(9, QByteArray("")).text(19, bytes(day)).text(22, QByteArray("")).text(31, bytes(hd.ckmc));
        for (const Line& l : lines) {
            in.text(10, bytes(l.spbh)).text(11, bytes(l.spmc)).text(12, bytes(l.xhgg));
            maybe(13, l.hasSppyzjh, l.sppyzjh);
            in.text(14, bytes(l.dw)).real(15, l.sl).real(16, l.dj).real(17, l.je);
            // The operator saving the lines signs them; a stock-out return's keep theirs.
            if (kind_ == BareKind::StockOutReturn)
                maybe(18, l.hasCzy, l.czy);
            else
                in.text(18, bytes(hd.czy));
            maybe(20, l.hasBzsm, l.bzsm);
            in.real(21, l.jhdj);
            maybe(23, l.hasDdzt, l.ddzt);
            in.integer(24, l.sfzx ? 1 : 0);
            maybe(25, l.hasScrq, l.scrq);
            in.integer(26, l.qx);
            maybe(27, l.hasQxdw, l.qxdw);
            maybe(28, l.hasYxrq, l.yxrq);
            maybe(29, l.hasPh, l.ph);
            maybe(30, l.hasPzwh, l.pzwh);
            in.real(32, l.zxs);
            if (kind_ == BareKind::StockIn)
                in.real(33, l.slz).real(34, l.se).text(35, bytes(hd.skfs));
            else if (stockOut())
                in.text(33, bytes(hd.skfs)).text(34, QByteArray("批发"));
            else if (kind_ == BareKind::StockOutReturn)
                in.text(33, bytes(hd.skfs)).text(34, QByteArray(""));
            if (sqlite3_step(st) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(h_));
            sqlite3_reset(st);
        }
    }

    Totals totals(const std::vector<Line>& lines) const
    {
        Totals t;
        __int128 millionths = 0;
        for (const Line& l : lines) {
            millionths += bareUnits(l.sl * l.perUnit, 6);
            t.cents += bareUnits(l.je, 2);
            t.profitCents += bareUnits(l.je, 2) - bareUnits(l.sl * l.cost, 2);
        }
        t.pieces = double(millionths) / 1e6;
        return t;
    }

    // Each goods item's rows in the warehouse moved once by the net pieces.
    void moveStock(const std::vector<Line>& lines, const std::string& ckmc)
    {
        std::map<std::string, std::pair<const Line*, __int128>> moved;  // by goods code without case
        std::vector<std::string> order;
        for (const Line& l : lines) {
            const std::string key = bareFolded(l.spbh);
            auto [at, fresh] = moved.try_emplace(key, &l, 0);
            if (fresh)
                order.push_back(key);
            at->second.second += stockSign() * bareUnits(l.sl * l.perUnit, 6);
        }
        for (const std::string& key : order) {
            const auto& [first, n] = moved.at(key);
            stockRows_->text(1, bytes(first->spbh)).text(2, bytes(ckmc));
            struct Row {
                long long iid;
                __int128 kcsl;
                double sx, xx;
                bool limited;
            };
            std::vector<Row> rows;
            while (stockRows_->step()) {
                sqlite3_stmt* st = stockRows_->get();
                rows.push_back({sqlite3_column_int64(st, 0), bareUnits(sqlite3_column_double(st, 1), 6),
                                sqlite3_column_double(st, 2), sqlite3_column_double(st, 3), !text(st, 4).empty()});
            }
            sqlite3_reset(stockRows_->get());
            if (rows.empty()) {
                newStock_->text(1, bytes(first->spbh)).text(2, bytes(first->spmc)).text(3, bytes(first->xhgg));
                newStock_->text(4, bytes(first->goodsInitials)).text(5, bytes(first->goodsUnit)).real(6, double(n) / 1e6);
                auto maybe = [&](int i, bool has, const std::string& v) {
                    if (has)
                        newStock_->text(i, bytes(v));
                    else
                        sqlite3_bind_null(newStock_->get(), i);
                };
                maybe(7, first->hasScrq, first->scrq);
                maybe(8, first->hasYxrq, first->yxrq);
                newStock_->text(9, bytes(first->ph)).text(10, bytes(first->pzwh)).text(11, bytes(first->bzsm));
                newStock_->text(12, bytes(ckmc)).run();
                continue;
            }
            if (n == 0)
                continue;
            for (const Row& r : rows) {
                const __int128 now = r.kcsl + n;
                setStock_->real(1, double(now) / 1e6);
                if (r.limited) {
                    const char* state = now > bareUnits(r.sx, 6) ? "过量" : now <= bareUnits(r.xx, 6) ? "不足" : "正常";
                    setStock_->text(2, QByteArray(state));
                } else {
                    sqlite3_bind_null(setStock_->get(), 2);
                }
                setStock_->integer(3, r.iid).run();
            }
        }
    }

    // Whole amount per step of the setting, times the points of a step.
    static double pointsOf(__int128 cents, const std::string& step, const std::string& perStep)
    {
        const long long every = static_cast<long long>(std::trunc(std::strtod(step.c_str(), nullptr)));
        if (every < 1)
            return 0;
        const long long whole = static_cast<long long>(cents / 100);  // toward zero
        return double(whole / every) * std::strtod(perStep.c_str(), nullptr);
    }

    void writeHeader(const BareHeader& hd, const std::string& no, const std::string& day, const std::string& initials,
                     const std::vector<Line>& lines, const Totals& t, double points)
    {
        std::vector<std::pair<std::string, std::string>> texts{{t_.key, no},   {t_.source, ""}, {"khbh", hd.khbh},
                                                               {"khmc", hd.khmc}, {"khdz", ""},    {"pyzjh", initials},
                                                               {"lxr", ""},       {"lxdh", ""},    {"ywy", ""},
                                                               {"htbh", ""},      {"drq", day},    {"ckmc", hd.ckmc},
                                                               {"czy", hd.czy},   {"bzsm", ""}};
        texts.emplace_back("ddzt", lines.empty() ? std::string() : lines.front().ddzt);
        const double amount = double(t.cents) / 100;
        std::vector<std::pair<std::string, double>> figures{{"sl", t.pieces}, {"je", amount}};
        if (kind_ == BareKind::StockIn) {
            figures.emplace_back("se", 0.0);
            texts.emplace_back("skfs", hd.skfs);
        } else if (stockOut()) {
            figures.emplace_back("llje", double(t.profitCents) / 100);
            texts.emplace_back("skfs", hd.skfs);
            texts.emplace_back("xslx", "批发");
            figures.emplace_back("jf", points);
        } else if (kind_ == BareKind::StockOutReturn) {
            figures.emplace_back("llje", 0.0);
            figures.emplace_back("jf", points);
            texts.emplace_back("skfs", hd.skfs);
        }
        if (kind_ == BareKind::StockIn || stockOut()) {
            // Nothing is recorded against a new number: all of it is owed.
            figures.emplace_back("yfkje", 0.0);
            figures.emplace_back("wfkje", amount);
        }
        std::string columns, marks;
        int i = 0;
        auto add = [&](const std::string& column) {
            const char* comma = i > 0 ? "," : "";
            ++i;
            columns += comma + column;
            marks += comma + ("?" + std::to_string(i));
        };
        for (const auto& c : texts)
            add(c.first);
        for (const auto& c : figures)
            add(c.first);
        if (!insertHeader_)
            insertHeader_ = std::make_unique<Stmt>(h_, ("insert into " + t_.header + "(" + columns + ") values(" + marks + ")").c_str());
        Stmt& in = *insertHeader_;
        i = 0;
        for (const auto& c : texts)
            in.text(++i, bytes(c.second));
        for (const auto& c : figures)
            in.real(++i, c.second);
        in.run();
    }

    // The price each goods item was last sold at to the customer: the last
    // line's, a box's price apart from a piece's.
    void rememberPrices(const std::vector<Line>& lines, const BareHeader& hd)
    {
        std::map<std::string, const Line*> last;
        std::vector<std::string> order;
        for (const Line& l : lines) {
            const std::string key = bareFolded(l.spbh);
            if (last.insert_or_assign(key, &l).second)
                order.push_back(key);
        }
        for (const std::string& key : order) {
            const Line& l = *last.at(key);
            forgetPrice_->text(1, bytes(hd.khbh)).text(2, bytes(l.spbh)).run();
            keepPrice_->text(1, bytes(hd.khbh)).text(2, bytes(hd.khmc)).text(3, bytes(l.spbh)).text(4, bytes(l.spmc));
            keepPrice_->text(5, bytes(l.xhgg)).real(6, l.sfzx ? 0.0 : l.dj).real(7, l.sfzx ? l.dj : 0.0).run();
        }
    }

    // Goods with no batch row get their first line's.
    void registerBatches(const std::vector<Line>& lines)
    {
        std::set<std::string> seen;
        const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toUtf8();
        for (const Line& l : lines) {
            if (!seen.insert(bareFolded(l.spbh)).second)
                continue;
            anyBatch_->text(1, bytes(l.spbh));
            const bool has = anyBatch_->step();
            sqlite3_reset(anyBatch_->get());
            if (has)
                continue;
            newBatch_->text(1, bytes(l.spbh)).text(2, bytes(l.spmc)).text(3, bytes(l.xhgg));
            for (const auto& [i, hasValue, v] : {std::tuple{4, l.hasScrq, &l.scrq}, std::tuple{5, l.hasYxrq, &l.yxrq}})
                if (hasValue)
                    newBatch_->text(i, bytes(*v));
                else
                    sqlite3_bind_null(newBatch_->get(), i);
            newBatch_->text(6, bytes(l.ph)).text(7, today).run();
        }
    }

    sqlite3* h_;
    BareKind kind_;
    Tables t_;
    std::unique_ptr<Stmt> highest_, initials_, scratch_, insertLine_, stockRows_, setStock_, newStock_, anyBatch_, newBatch_,
        forgetPrice_, keepPrice_, insertHeader_;
};
