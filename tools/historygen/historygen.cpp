#include "historygen.h"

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
    {
        // Enough stock that no document of the benchmarks runs short. The
        // main warehouse opened with large quantities, the others with
        // small ones, some of them fractional.
        Stmt st(h, "insert into dd_kcb(spbh,ckmc,spmc,xhgg,dw,sppyzjh,kcsl,qcsl,dj,kcje,kczt) "
                   "values(:spbh,:ckmc,:spmc,:xhgg,:dw,:pyzjh,:kcsl,:qcsl,:dj,:kcje,'正常')");
        for (const Goods& g : goods)
            for (int w = 0; w < warehouses; ++w)
                st.set("spbh", g.spbh).set("ckmc", std::string(Warehouses[w])).set("spmc", g.spmc).set("xhgg", g.xhgg)
                    .set("dw", g.dw).set("pyzjh", g.pyzjh).set("kcsl", 1000000.0)
                    .set("qcsl", w == 0 ? 1000000.0 : uniform(0, 2000) / 10.0).set("dj", g.jhdj)
                    .set("kcje", 1000000.0 * g.jhdj).run();
    }

    HistoryCounts counts;
    std::vector<std::unique_ptr<Stmt>> headers, lines;
    for (const Kind& k : Kinds) {
        headers.push_back(std::make_unique<Stmt>(h, k.header));
        lines.push_back(std::make_unique<Stmt>(h, k.lines));
    }
    Stmt payment(h, "insert into dd_hkb(zddh,qkdh,zy,hkje,djrq,czy,khmc,khbh,skfs) "
                    "values(:no,:qkdh,:zy,:je,:drq,:czy,:khmc,:khbh,'现金')");
    std::vector<std::string> recent[std::size(Kinds)];  // the sources of returns

    const QDate first = size.lastDay.addYears(-size.years).addDays(1);
    const int days = int(first.daysTo(size.lastDay)) + 1;
    double due = 0;
    for (int d = 0; d < days && size.documents > 0; ++d) {
        const QDate day = first.addDays(d);
        const std::string drq = utf8(day.toString(QStringLiteral("yyyy-MM-dd")));
        const std::string stemDay = utf8(day.toString(QStringLiteral("yyMMdd")));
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
            const int w = uniform(0, warehouses - 1);
            const std::string ckmc = Warehouses[w];
            const std::string toCkmc = Warehouses[(w + 1) % warehouses];
            std::string source;
            if (sourceKind != kind)
                source = recent[sourceKind][uniform(0, int(recent[sourceKind].size()) - 1)];
            const int count = uniform(1, 19);
            double qty = 0, amount = 0, cost = 0;
            Stmt& ls = *lines[kind];
            for (int i = 0; i < count; ++i) {
                const Goods& g = goods[uniform(0, int(goods.size()) - 1)];
                const bool box = chance(0.2);
                const double sl = box ? uniform(1, 5) : uniform(1, 60);
                const double dj = (k.customer ? g.xsdj : g.jhdj) * (box ? g.zxs : 1);
                const double je = std::round(sl * dj * 100) / 100.0;
                qty += sl * (box ? g.zxs : 1); // header quantities count pieces
                amount += je;
                cost += sl * g.jhdj * (box ? g.zxs : 1);
                ls.set("no", no).set("source", source).set("khbh", party.code).set("khmc", party.name)
                    .set("ywy", std::string(OperatorNames[op])).set("czy", std::string(OperatorNames[op]))
                    .set("ckmc", ckmc).set("tockmc", toCkmc).set("drq", drq).set("spbh", g.spbh).set("spmc", g.spmc)
                    .set("xhgg", g.xhgg).set("sppyzjh", g.pyzjh).set("dw", g.dw).set("sl", sl).set("dj", dj)
                    .set("je", je).set("jhdj", g.jhdj).set("sfzx", box ? 1 : 0).set("zxs", g.zxs)
                    .set("ddzt", std::string("已打印"))
                    .run();
            }
            const bool paid = (kind == 0 || kind == 2) && chance(0.7);
            const double paidAmount = paid ? amount : 0;
            headers[kind]->set("no", no).set("source", source).set("khbh", party.code).set("khmc", party.name)
                .set("pyzjh", party.code).set("ywy", std::string(OperatorNames[op]))
                .set("czy", std::string(OperatorNames[op])).set("sl", qty).set("je", amount)
                .set("llje", std::round((amount - cost) * 100) / 100.0).set("drq", drq).set("ckmc", ckmc)
                .set("tockmc", toCkmc).set("ddzt", std::string("已打印")).set("skfs", std::string("现金"))
                .set("yf", paidAmount).set("wf", amount - paidAmount).run();
            counts.lines += count;
            ++counts.documents;
            if (paid) {
                const std::string payStem = "CW" + stemDay + Operators[op];
                payment.set("no", payStem + padded(++seq[payStem], 5)).set("qkdh", no)
                    .set("zy", std::string(kind == 0 ? "付款" : "收款")).set("je", paidAmount).set("drq", drq)
                    .set("czy", std::string(OperatorNames[op])).set("khmc", party.name).set("khbh", party.code).run();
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
    headers.clear();
    lines.clear();
    exec(h, "COMMIT");
    exec(h, "PRAGMA journal_mode=DELETE");
    exec(h, "PRAGMA synchronous=FULL");
    return counts;
}
