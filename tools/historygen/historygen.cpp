#include "historygen.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// One prepared statement; values are bound by parameter name, and a name
// the statement does not have is passed over, so that one set of values
// serves the tables of every document kind.
class Stmt {
public:
    Stmt(sqlite3* h, const std::string& sql) : h_(h)
    {
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(h)) + ": " + sql);
    }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& set(const char* name, const std::string& v)
    {
        if (const int i = index(name))
            sqlite3_bind_text(st_, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& set(const char* name, double v)
    {
        if (const int i = index(name))
            sqlite3_bind_double(st_, i, v);
        return *this;
    }
    Stmt& set(const char* name, int v)
    {
        if (const int i = index(name))
            sqlite3_bind_int(st_, i, v);
        return *this;
    }
    void run()
    {
        if (sqlite3_step(st_) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(h_));
        sqlite3_reset(st_);
    }

private:
    int index(const char* name)
    {
        auto it = names_.find(name);
        if (it == names_.end())
            it = names_.emplace(name, sqlite3_bind_parameter_index(st_, (std::string(":") + name).c_str())).first;
        return it->second;
    }
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
    std::unordered_map<std::string, int> names_;
};

void exec(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string m = err ? err : "error";
        sqlite3_free(err);
        throw std::runtime_error(m);
    }
}

std::string padded(int n, int width)
{
    std::string s = std::to_string(n);
    return std::string(width > int(s.size()) ? width - s.size() : 0, '0') + s;
}

std::string utf8(const QString& s) { return s.toStdString(); }

struct Goods {
    std::string spbh, spmc, xhgg, dw, pyzjh;
    double jhdj, xsdj;
    int zxs;
};
struct Party {
    std::string code, name;
};

// A kind of document: where its header and lines go. Every statement
// names the values it takes; see the binder above.
struct Kind {
    const char* prefix;
    double share;  // of all documents
    const char* header;
    const char* lines;
    bool customer;  // the party: customer, or supplier
};

const char* const Warehouses[] = {"总仓", "一号库", "二号库", "三号库", "门市", "六号库", "七号库", "八号库"};
const char* const Operators[] = {"001", "002", "003"};
const char* const OperatorNames[] = {"张三", "李四", "王五"};
const char* const Units[] = {"个", "箱", "件", "包", "瓶", "袋"};

const Kind Kinds[] = {
    {"RK", 0.40,
     "insert into dd_rkhzb(ddbh,khbh,khmc,pyzjh,ywy,sl,je,drq,czy,ckmc,ddzt,skfs,yfkje,wfkje) "
     "values(:no,:khbh,:khmc,:pyzjh,:ywy,:sl,:je,:drq,:czy,:ckmc,:ddzt,:skfs,:yf,:wf)",
     "insert into dd_rkmxb(ddbh,khbh,khmc,ywy,czy,ckmc,drq,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je,jhdj,sfzx,zxs,ddzt) "
     "values(:no,:khbh,:khmc,:ywy,:czy,:ckmc,:drq,:spbh,:spmc,:xhgg,:sppyzjh,:dw,:sl,:dj,:je,:jhdj,:sfzx,:zxs,:ddzt)",
     false},
    {"JT", 0.02,
     "insert into dd_rkhzbth(ddbh,cgdh,khbh,khmc,pyzjh,ywy,sl,je,drq,czy,ckmc,ddzt) "
     "values(:no,:source,:khbh,:khmc,:pyzjh,:ywy,:sl,:je,:drq,:czy,:ckmc,:ddzt)",
     "insert into dd_rkmxbth(ddbh,cgdh,khbh,khmc,ywy,czy,ckmc,drq,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je,jhdj,sfzx,zxs,ddzt) "
     "values(:no,:source,:khbh,:khmc,:ywy,:czy,:ckmc,:drq,:spbh,:spmc,:xhgg,:sppyzjh,:dw,:sl,:dj,:je,:jhdj,:sfzx,:zxs,:ddzt)",
     false},
    {"CK", 0.45,
     "insert into dd_ckhzb(xsdh,khbh,khmc,pyzjh,ywy,sl,je,llje,drq,czy,ckmc,ddzt,skfs,yfkje,wfkje) "
     "values(:no,:khbh,:khmc,:pyzjh,:ywy,:sl,:je,:llje,:drq,:czy,:ckmc,:ddzt,:skfs,:yf,:wf)",
     "insert into dd_ckmxb(xsdh,khbh,khmc,ywy,czy,ckmc,drq,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je,jhdj,sfzx,zxs,ddzt) "
     "values(:no,:khbh,:khmc,:ywy,:czy,:ckmc,:drq,:spbh,:spmc,:xhgg,:sppyzjh,:dw,:sl,:dj,:je,:jhdj,:sfzx,:zxs,:ddzt)",
     true},
    {"CT", 0.03,
     "insert into dd_ckhzbth(xsdh,ddbh,khbh,khmc,pyzjh,ywy,sl,je,llje,drq,czy,ckmc,ddzt) "
     "values(:no,:source,:khbh,:khmc,:pyzjh,:ywy,:sl,:je,:llje,:drq,:czy,:ckmc,:ddzt)",
     "insert into dd_ckmxbth(xsdh,ddbh,khbh,khmc,ywy,czy,ckmc,drq,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je,jhdj,sfzx,zxs,ddzt) "
     "values(:no,:source,:khbh,:khmc,:ywy,:czy,:ckmc,:drq,:spbh,:spmc,:xhgg,:sppyzjh,:dw,:sl,:dj,:je,:jhdj,:sfzx,:zxs,:ddzt)",
     true},
    {"CG", 0.05,
     "insert into dd_cghzb(cgdh,djlx,khbh,khmc,pyzjh,ywy,sl,je,drq,czy,ddzt) "
     "values(:no,'采购订单',:khbh,:khmc,:pyzjh,:ywy,:sl,:je,:drq,:czy,:ddzt)",
     "insert into dd_cgmxb(cgdh,djlx,khbh,khmc,ywy,czy,drq,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je,jhdj,sfzx,zxs,ddzt) "
     "values(:no,'采购订单',:khbh,:khmc,:ywy,:czy,:drq,:spbh,:spmc,:xhgg,:sppyzjh,:dw,:sl,:dj,:je,:jhdj,:sfzx,:zxs,:ddzt)",
     false},
    {"DB", 0.03,
     "insert into dd_dbhzb(djh,drq,dcckmc,drckmc,dbsl,czy) values(:no,:drq,:ckmc,:tockmc,:sl,:czy)",
     "insert into dd_dbmxb(djh,drckmc,dcckmc,spbh,spmc,xhgg,dw,dbsl,dbdj,dbje,drq,czy,sfzx) "
     "values(:no,:tockmc,:ckmc,:spbh,:spmc,:xhgg,:dw,:sl,:dj,:je,:drq,:czy,:sfzx)",
     false},
    {"BS", 0.02,
     "insert into dd_bshzb(xsdh,ywy,sl,je,drq,czy,ckmc,ddzt) values(:no,:ywy,:sl,:je,:drq,:czy,:ckmc,:ddzt)",
     "insert into dd_bsmxb(xsdh,ywy,czy,ckmc,drq,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je,jhdj,sfzx,ddzt) "
     "values(:no,:ywy,:czy,:ckmc,:drq,:spbh,:spmc,:xhgg,:sppyzjh,:dw,:sl,:dj,:je,:jhdj,:sfzx,:ddzt)",
     false},
};

} // namespace

HistoryCounts GenerateHistory(sqlite3* h, const HistorySize& size)
{
    std::mt19937 rng(size.seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };

    // A long write with nothing to roll back to but an empty database.
    exec(h, "PRAGMA cache_size=-262144");
    exec(h, "PRAGMA synchronous=OFF");
    exec(h, "PRAGMA journal_mode=MEMORY");
    exec(h, "BEGIN");

    const int warehouses = std::min<int>(size.warehouses, int(std::size(Warehouses)));
    {
        Stmt st(h, "insert into dd_ckmcb(ckbh,ckmc,sfzck) values(:ckbh,:ckmc,:sfzck)");
        for (int w = 0; w < warehouses; ++w)
            st.set("ckbh", padded(w + 1, 2)).set("ckmc", std::string(Warehouses[w])).set("sfzck", std::string(w == 0 ? "是" : "否")).run();
    }
    std::vector<Goods> goods;
    {
        Stmt st(h, "insert into dd_spmcb(spbh,zdspbh,spmc,xhgg,dw,jhdj,xsdj,zxs,zxdj,zxjhdj,pyzjh,lb) "
                   "values(:spbh,:spbh,:spmc,:xhgg,:dw,:jhdj,:xsdj,:zxs,:zxdj,:zxjhdj,:pyzjh,'百货')");
        for (int i = 0; i < size.goods; ++i) {
            Goods g;
            g.spbh = std::to_string(10000 + i);
            g.spmc = "商品" + std::to_string(i) + "号";
            g.xhgg = std::to_string(uniform(1, 50) * 10) + "ml";
            g.dw = Units[i % std::size(Units)];
            g.pyzjh = "sp" + std::to_string(i) + "h";  // the initials of its name, as the goods editor keeps them
            g.jhdj = uniform(100, 20000) / 100.0;
            g.xsdj = std::round(g.jhdj * 130) / 100.0;
            g.zxs = uniform(6, 24);
            st.set("spbh", g.spbh).set("spmc", g.spmc).set("xhgg", g.xhgg).set("dw", g.dw).set("jhdj", g.jhdj)
                .set("xsdj", g.xsdj).set("zxs", g.zxs).set("zxdj", g.xsdj * g.zxs).set("zxjhdj", g.jhdj * g.zxs)
                .set("pyzjh", g.pyzjh).run();
            goods.push_back(std::move(g));
        }
    }
    // A party named namePrefix N 号, with the initials of its name
    // (initials N h) as its editor keeps them.
    auto parties = [&](const char* sql, int n, const char* codePrefix, const char* namePrefix, const char* initials) {
        std::vector<Party> out;
        Stmt st(h, sql);
        for (int i = 0; i < n; ++i) {
            Party p{codePrefix + padded(i + 1, 5), namePrefix + std::to_string(i + 1) + "号"};
            st.set("code", p.code).set("name", p.name).set("pyzjh", initials + std::to_string(i + 1) + "h").run();
            out.push_back(std::move(p));
        }
        return out;
    };
    const std::vector<Party> customers =
        parties("insert into dd_khmcb(khbh,zdkhbh,khmc,pyzjh,lb) values(:code,:code,:name,:pyzjh,'零售')", size.customers,
                "K", "客户", "kh");
    const std::vector<Party> suppliers =
        parties("insert into dd_gysmcb(gysbh,zdgysbh,gysmc,pyzjh,lb) values(:code,:code,:name,:pyzjh,'批发')",
                size.suppliers, "G", "供应商", "gys");
    // The opening stock of each goods item in each warehouse, in tenths of
    // a piece: large in the main warehouse, small in the others, some of it
    // fractional. The documents move it as the saves would; the stock rows
    // are written at the end with what the history leaves.
    const size_t pairs = goods.size() * size_t(warehouses);
    std::vector<long long> opening(pairs), stock(pairs);
    for (size_t g = 0; g < goods.size(); ++g)
        for (int w = 0; w < warehouses; ++w)
            opening[g * size_t(warehouses) + size_t(w)] = w == 0 ? 10000000 : uniform(0, 2000);
    stock = opening;
    auto stockOf = [&](size_t g, int w) -> long long& { return stock[g * size_t(warehouses) + size_t(w)]; };

    HistoryCounts counts;
    std::vector<std::unique_ptr<Stmt>> headers, lines;
    for (const Kind& k : Kinds) {
        headers.push_back(std::make_unique<Stmt>(h, k.header));
        lines.push_back(std::make_unique<Stmt>(h, k.lines));
    }
    // A receipt or payment as the finance windows record it against a
    // document: its side in bz, the operator's code, no note.
    Stmt payment(h, "insert into dd_hkb(zddh,sgdh,qkdh,zy,hkje,djrq,czy,lxdh,khmc,bz,bzsm,khbh,skfs) "
                    "values(:no,'',:qkdh,:zy,:je,:drq,:czy,'',:khmc,:bz,'',:khbh,'现金')");
    std::vector<std::string> recent[std::size(Kinds)];  // the sources of returns
    std::unordered_map<std::string, int> paymentSeq;  // by the stem of the payment's day

    const QDate first = size.lastDay.addYears(-size.years).addDays(1);
    const int days = int(first.daysTo(size.lastDay)) + 1;
    double due = 0;
    for (int d = 0; d < days && size.documents > 0; ++d) {
        const QDate day = first.addDays(d);
        const std::string drq = utf8(day.toString(QStringLiteral("yyyy-MM-dd")));
        const std::string stemDay = utf8(day.toString(QStringLiteral("yyMMdd")));
        // Prices go up once a year: a line of an earlier year carries the
        // purchase and sales price of its day, below the goods' own.
        const double priceLevel = 1 - 0.04 * double(day.daysTo(size.lastDay) / 365);
        // Each kind, day and operator numbers from 1; the last day takes
        // what rounding left over.
        std::unordered_map<std::string, int> seq;
        due += double(size.documents) / days;
        int today = d == days - 1 ? int(size.documents - counts.documents) : int(due - double(counts.documents));
        for (int n = 0; n < today; ++n) {
            double pick = std::uniform_real_distribution<double>(0, 1)(rng);
            size_t kind = 0;
            while (kind + 1 < std::size(Kinds) && pick >= Kinds[kind].share) {
                pick -= Kinds[kind].share;
                ++kind;
            }
            // A return needs a document to go back against.
            const size_t sourceKind = kind == 1 ? 0 : kind == 3 ? 2 : kind;
            if (sourceKind != kind && recent[sourceKind].empty())
                kind = sourceKind;
            const Kind& k = Kinds[kind];
            const int op = uniform(0, int(std::size(Operators)) - 1);
            const std::string stem = k.prefix + stemDay + Operators[op];
            const std::string no = stem + padded(++seq[stem], 4);
            const Party& party = k.customer ? customers[uniform(0, int(customers.size()) - 1)]
                                            : suppliers[uniform(0, int(suppliers.size()) - 1)];
            int w = uniform(0, warehouses - 1);
            std::string source;
            if (sourceKind != kind)
                source = recent[sourceKind][uniform(0, int(recent[sourceKind].size()) - 1)];
            const int count = uniform(1, 19);
            // Stock moves as the saves move it: a stock-in and a stock-out
            // return put pieces into the warehouse, a stock-in return, a
            // stock-out and a write-off take them out, a transfer takes
            // them out of one warehouse into the next. A whole-box line of
            // a document with a counterparty moves its boxes in pieces;
            // transfers and write-offs move their plain quantity. Nothing
            // takes out more than the warehouse holds: a line that would
            // tries other goods, then takes what is there.
            const bool takes = kind == 1 || kind == 2 || kind == 5 || kind == 6;
            const bool gives = kind == 0 || kind == 3;
            const bool inBoxes = kind <= 4;
            struct Line {
                size_t goods;
                bool box;
                double sl;
            };
            std::vector<Line> picked;
            for (int attempt = 0; picked.empty(); ++attempt) {
                if (attempt > 0)
                    w = 0;  // nothing to take out there: the main warehouse has it
                for (int i = 0; i < count; ++i) {
                    Line l{};
                    for (int tries = 0; tries < 8; ++tries) {
                        l.goods = size_t(uniform(0, int(goods.size()) - 1));
                        l.box = chance(0.2);
                        l.sl = l.box ? uniform(1, 5) : uniform(1, 60);
                        if (!takes)
                            break;
                        const long long per = 10LL * (l.box && inBoxes ? goods[l.goods].zxs : 1);
                        const long long units = stockOf(l.goods, w) / per;
                        if (units >= l.sl)
                            break;
                        l.sl = tries == 7 ? double(units) : 0;
                    }
                    if (l.sl > 0) {
                        const long long pieces = (long long)l.sl * 10 * (l.box && inBoxes ? goods[l.goods].zxs : 1);
                        if (takes)
                            stockOf(l.goods, w) -= pieces;
                        if (gives)
                            stockOf(l.goods, w) += pieces;
                        if (kind == 5)
                            stockOf(l.goods, (w + 1) % warehouses) += pieces;
                        picked.push_back(l);
                    }
                }
            }
            const std::string ckmc = Warehouses[w];
            const std::string toCkmc = Warehouses[(w + 1) % warehouses];
            double qty = 0, amount = 0, profit = 0;
            Stmt& ls = *lines[kind];
            for (const Line& l : picked) {
                const Goods& g = goods[l.goods];
                const double perUnit = l.box ? g.zxs : 1;
                const double cost = std::round(g.jhdj * priceLevel * 100) / 100.0;
                const double price = std::round(cost * 130) / 100.0;
                // The line's price and cost price are per box on a whole-box line.
                const double dj = (k.customer ? price : cost) * perUnit;
                const double jhdj = cost * perUnit;
                const double je = std::round(l.sl * dj * 100) / 100.0;
                qty += l.sl * (inBoxes ? perUnit : 1);  // header quantities count what the lines moved
                amount += je;
                profit += je - std::round(l.sl * jhdj * 100) / 100.0;
                ls.set("no", no).set("source", source).set("khbh", party.code).set("khmc", party.name)
                    .set("ywy", std::string(OperatorNames[op])).set("czy", std::string(OperatorNames[op]))
                    .set("ckmc", ckmc).set("tockmc", toCkmc).set("drq", drq).set("spbh", g.spbh).set("spmc", g.spmc)
                    .set("xhgg", g.xhgg).set("sppyzjh", g.pyzjh).set("dw", g.dw).set("sl", l.sl).set("dj", dj)
                    .set("je", je).set("jhdj", jhdj).set("sfzx", l.box ? 1 : 0).set("zxs", g.zxs)
                    .set("ddzt", std::string("已打印"))
                    .run();
            }
            amount = std::round(amount * 100) / 100.0;
            // Most stock-ins and stock-outs are paid, the same day or some
            // weeks later; the payment is recorded on its own day.
            const bool paid = (kind == 0 || kind == 2) && chance(0.7);
            const double paidAmount = paid ? amount : 0;
            const QDate paidOn = paid && chance(0.4) ? std::min(day.addDays(uniform(1, 40)), size.lastDay) : day;
            headers[kind]->set("no", no).set("source", source).set("khbh", party.code).set("khmc", party.name)
                .set("pyzjh", party.code).set("ywy", std::string(OperatorNames[op]))
                .set("czy", std::string(OperatorNames[op])).set("sl", qty).set("je", amount)
                .set("llje", std::round(profit * 100) / 100.0).set("drq", drq).set("ckmc", ckmc)
                .set("tockmc", toCkmc).set("ddzt", std::string("已打印")).set("skfs", std::string("现金"))
                .set("yf", paidAmount).set("wf", std::round((amount - paidAmount) * 100) / 100.0).run();
            counts.lines += (long long)picked.size();
            ++counts.documents;
            if (paid) {
                const std::string payStem = "CW" + utf8(paidOn.toString(QStringLiteral("yyMMdd"))) + Operators[op];
                payment.set("no", payStem + padded(++paymentSeq[payStem], 5)).set("qkdh", no)
                    .set("zy", std::string(kind == 0 ? "付款" : "收款")).set("je", paidAmount)
                    .set("drq", utf8(paidOn.toString(QStringLiteral("yyyy-MM-dd"))))
                    .set("czy", std::string(Operators[op])).set("khmc", party.name).set("khbh", party.code)
                    .set("bz", std::string(kind == 0 ? "应付款" : "应收款")).run();
                ++counts.payments;
            }
            if (kind == 0 || kind == 2) {
                std::vector<std::string>& r = recent[kind];
                if (r.size() >= 200)
                    r.erase(r.begin());
                r.push_back(no);
            }
        }
    }
    {
        // The stock rows: the opening each pair started with and what the
        // history left, valued at the goods' purchase price.
        Stmt st(h, "insert into dd_kcb(spbh,ckmc,spmc,xhgg,dw,sppyzjh,kcsl,qcsl,dj,kcje,kczt) "
                   "values(:spbh,:ckmc,:spmc,:xhgg,:dw,:pyzjh,:kcsl,:qcsl,:dj,:kcje,'正常')");
        for (size_t gi = 0; gi < goods.size(); ++gi)
            for (int w = 0; w < warehouses; ++w) {
                const Goods& g = goods[gi];
                const double kcsl = double(stockOf(gi, w)) / 10, qcsl = double(opening[gi * size_t(warehouses) + size_t(w)]) / 10;
                st.set("spbh", g.spbh).set("ckmc", std::string(Warehouses[w])).set("spmc", g.spmc).set("xhgg", g.xhgg)
                    .set("dw", g.dw).set("pyzjh", g.pyzjh).set("kcsl", kcsl).set("qcsl", qcsl).set("dj", g.jhdj)
                    .set("kcje", std::round(kcsl * g.jhdj * 100) / 100.0).run();
            }
    }
    headers.clear();
    lines.clear();
    exec(h, "COMMIT");
    exec(h, "PRAGMA journal_mode=DELETE");
    exec(h, "PRAGMA synchronous=FULL");
    return counts;
}
