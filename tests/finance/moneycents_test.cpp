// Every function that writes money keeps it in cents, by the one rounding
// rule (half to even on the decimal value), then holds it to the bound of
// the books: 999999999999.995 comes to 1000000000000.00 and is refused with
// nothing written, though it was below the bound as typed. An amount that
// comes to 0.00 records nothing. Each writer is run with the same figures;
// after each run every money cell of every table that changed is checked
// to be in cents and below the bound, so that a figure a writer leaves
// unrounded or beyond the bound anywhere is found.
#include "core/docnumbers.h"
#include "core/global.h"
#include "core/money.h"
#include "core/sharedglobals.h"
#include "documentcore/documentcore.h"
#include "documentcore/documentkind.h"
#include "documentcore/scratchlines.h"
#include "finance/data/financerows.h"
#include "finance/financetest.h"
#include "finance/freeentries.h"
#include "finance/loanslips.h"
#include "finance/periodstatement.h"
#include "finance/statementcopies.h"
#include "ledger/settlement.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace {

// Every column of the database that holds a figure, by name: money, or a
// figure of another kind (quantities, prices, points, limits). A column
// that is neither fails the test below, so that a new figure is classed.
const std::set<QString> kMoney = {"je",     "hkje",   "yfkje",  "wfkje", "qkje", "ye",   "se",   "llje",
                                  "thje",   "thllje", "kcje",   "ddje",  "dbje", "sqje", "sqye", "bqxsje",
                                  "bqfkje", "bqjyje", "crje",   "zcje"};
// Figures that are not money, so the rounding check skips them. Lookups use the column name
// lowercased, so every entry here must be lowercase. A REAL, NUMERIC or DOUBLE column named in
// neither this set nor kMoney is reported as unclassed.
const std::set<QString> kOtherFigures = {
    "sl",    "dj",    "jhdj",   "slz",    "jf",    "thsl",  "qx",    "kcsl",   "dbsl",   "zxdj",  "yjsl",
    "qcsl",  "ddsl",  "dbdj",   "zxlsdj", "zxjhdj", "yksl", "xxz",   "xx",     "xsdj",   "wjsl",  "sxz",
    "sx",    "sqzrjf", "sqjf",  "pdsl",   "jhthsl", "jhsl", "jfbl2", "jfbl1",  "fydj",   "dglsdj", "dbrksl",
    "dbcksl", "ckthsl", "cksl", "bscksl", "bqxhjf", "bqtzjf", "bqjljf", "bqjf"};

// A money cell: table, row and column.
using Cell = std::tuple<QString, qint64, QString>;
using MoneyCells = std::map<Cell, double>;

// The figures of the database's tables: each table with its money columns.
std::map<QString, QStringList> moneyColumns(QStringList* unclassed)
{
    // Keyed by table name. std::map keeps the tables sorted, so later loops over it run in name
    // order. A table with no money column gets no entry.
    std::map<QString, QStringList> out;
    // Reads the SQLite catalogue through the program's own connection, so the columns found are
    // those of the database the writers use.
    Query tables(QStringLiteral("qtables"), &dbhouse->adoconn);
    tables.reopen(QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite_%' order by name"));
    for (tables.first(); !tables.eof(); tables.next()) {
        const QString table = tables.field(0).asString();
        Query columns(QStringLiteral("qcolumns"), &dbhouse->adoconn);
        columns.reopen(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        for (columns.first(); !columns.eof(); columns.next()) {
            // Lowercasing lets a column declared as JE or Je match "je" in the sets.
            const QString name = columns.field(QStringLiteral("name")).asString().toLower();
            const QString type = columns.field(QStringLiteral("type")).asString().toUpper();
            // Only these exact declared types count as figures, compared after uppercasing.
            // INTEGER, TEXT or any longer type spelling is skipped, so such a column is neither
            // checked nor reported.
            if (type != QLatin1String("REAL") && type != QLatin1String("NUMERIC") && type != QLatin1String("DOUBLE"))
                continue;
            // Money columns are collected for the cell snapshots. Any other figure not in
            // kOtherFigures goes to `unclassed` as "table.column", and the test expects that list
            // to stay empty. `unclassed` must point at a list.
            if (kMoney.count(name))
                out[table] << name;
            else if (!kOtherFigures.count(name))
                *unclassed << table + QLatin1Char('.') + name;
        }
    }
    return out;
}

// Every money cell that holds a value.
MoneyCells moneyCells(const std::map<QString, QStringList>& columns)
{
    // Keys are (table, rowid, column), so a cell a writer inserts appears in the later snapshot as
    // a key the earlier one lacks.
    MoneyCells out;
    for (const auto& [table, names] : columns) {
        Query q(QStringLiteral("qmoney"), &dbhouse->adoconn);
        // One query per table: rowid first, then the money columns in the order of `names`. That
        // is why field i+1 belongs to names[i].
        q.reopen(QStringLiteral("select rowid,%1 from %2").arg(names.join(QLatin1Char(',')), table));
        // NULL cells are left out, so a cell going from NULL to a value also counts as new.
        for (q.first(); !q.eof(); q.next())
            for (int i = 0; i < names.size(); ++i)
                if (!q.field(i + 1).isNull())
                    out[{table, q.field(0).asInteger(), names[i]}] = q.field(i + 1).asFloat();
    }
    return out;
}

// What a writer does with an amount that comes to 0.00 at the cen
enum class Vanishing {
    // The write throws DbError, and the test checks the message: "金额不能为空！" for an exact 0,
    // otherwise the message naming the amount that comes to 0.00. It also checks that no money
    // cell changed.
    Refused,      // EmptyAmount, and nothing is written
    // The write returns no value and throws nothing.
    NotRecorded,  // no row of money (no deposit, nothing left to settle)
    // The write throws nothing and returns exactly 0.
    Zero,         // written as 0 (a print or a statement of what is stored)
};

// Each writer runs against the fixture's customer K001 and supplier G001. The product S001 is
// added at the start of the test.
class MoneyCents : public FinanceTest {
protected:
    // An empty result when sqlValue gives a null QVariant, so "no row" or NULL can be told apart
    // from a stored 0.
    std::optional<double> amountOf(const QString& sql, const QVariantMap& params = {})
    {
        const QVariant v = sqlValue(sql, params);
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    }
    // K001's history alone, as an earlier version stored it: a stock-out of
    // one line of `amount` in February (CD<n>) and one in March (CE<n>), and
    // a receipt of `amount` in March.
    void legacyHistory(int n, double amount)
    {
        // Clears every stock-out header, stock-out line and payment first, so the statement built
        // afterwards sees this case's history alone and nothing left from earlier cases.
        for (const char* table : {"dd_ckhzb", "dd_ckmxb", "dd_hkb"})
            sqlExec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        // The February document lies before the March 1–31 period the statement writers ask for,
        // and the March one lies inside it.
        for (const auto& [prefix, drq] : {std::pair{"CD", "2026-02-10"}, std::pair{"CE", "2026-03-10"}}) {
            // Numbers are zero-padded to four digits: n=7 gives "CD0007" and "CE0007".
            const QString xsdh = QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n, 4, 10, QLatin1Char('0'));
            addStockOut(xsdh, amount, "K001", "城东便利店", drq);
            // The line's price and amount are both the raw amount, unrounded, as the earlier
            // version stored them.
            sqlExec("insert into dd_ckmxb(xsdh,khbh,spmc,sl,dj,je,drq) values(:n,'K001','可口可乐',1,:je,:je,:d)",
                    {{"n", xsdh}, {"je", amount}, {"d", drq}});
        }
        // The receipt number is CW<n> without padding, e.g. "CW7". It is dated March 11, inside
        // the period.
        sqlExec("insert into dd_hkb(zddh,khbh,djrq,hkje,zy,bz) values(:z,'K001','2026-03-11',:j,'货款','应收款')",
                {{"z", QStringLiteral("CW%1").arg(n)}, {"j", amount}});
    }
};

// One way the program writes money. The test runs it once for each entry of `amounts`.
struct Writer {
    // Shown in the SCOPED_TRACE of every failure, together with the typed amount.
    std::string name;
    // Chooses which expectation applies when the amount comes to 0.00 at the cent.
    Vanishing vanishing;
    // Sets up what the writer works on for case n (before the database is
    // looked at), then writes `amount`; what it recorded, none when nothing.
    std::function<void(int n, double amount)> prepare;
    // May throw DbError; the test records its message as the refusal.
    std::function<std::optional<double>(int n, double amount)> write;
};

// A payment dated 2026-03-10, made in cash by admin. Its zddh comes from NewFinanceNo, and the
// writers look up the stored row by that zddh after the write.
PaymentRow paymentRow(const QString& bz, const QString& khbh, const QString& qkdh, double amount)
{
    PaymentRow r;
    r.zddh = NewFinanceNo();
    r.qkdh = qkdh;
    r.zy = QStringLiteral("货款");
    r.hkje = amount;
    r.djrq = QDate(2026, 3, 10);
    r.czy = QStringLiteral("admin");
    r.khbh = khbh;
    r.bz = bz;
    r.skfs = QStringLiteral("现金");
    return r;
}

// Prefix plus n padded to four digits: no("CK", 12) is "CK0012". Each case n gets its own document
// numbers.
QString no(const char* prefix, int n) { return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n, 4, 10, QLatin1Char('0')); }

// Money columns no writer of the table writes, and why none needs the rule
// there: a money column added later fails the table until a writer of it
// is in the table, or it is named here.
const std::map<QString, const char*>& moneyUnwritten()
{
    // Built once, on the first call, by the lambda. Later calls return the same map.
    static const std::map<QString, const char*> reasons = [] {
        std::map<QString, const char*> r;
        // Sales-order columns.
        for (const char* c : {"dd_hzb.ddje", "dd_hzb.yfkje", "dd_hzb.wfkje", "dd_mxb.ddje"})
            r[QString::fromUtf8(c)] = "sales orders: no window of the program enters them";
        // The stock report's work table.
        r["dd_jxcb.kcje"] = "the stock report's work table: no figure of money is written into it";
        // Transfer lines are written with dbje 0 by their save. The scratch-line writers below
        // still cover dbje in the transfer's scratch table.
        r["dd_dbmxb.dbje"] = "a transfer's stored lines: its save writes 0, a transfer moves no money";
        // Print-buffer columns.
        for (const char* c : {"tb_mxb.yfkje", "tb_mxb.qkje", "tb_mxb.ye"})
            r[QString::fromUtf8(c)] = "the print buffer: copies of amounts kept in cents";
        // Print rows of the forms.
        for (const char* c : {"w_djbdy.je", "f_djbdy.je", "x_qkdjbdy.je", "x_skdjbdy.je", "x_zmbdy.je"})
            r[QString::fromUtf8(c)] = "print rows of the forms: no function of the program writes them";
        // A table no function of the program writes.
        for (const char* c : {"nh_khb.ye", "nh_khb.crje", "nh_khb.zcje"})
            r[QString::fromUtf8(c)] = "no function of the program writes the table";
        return r;
    }();
    return reasons;
}

} // namespace

// One long test: every writer times every amount, then a check that each money column of the
// database is covered.
TEST_F(MoneyCents, EveryWriterKeepsMoneyInCents)
{
    Global->s_kc = QStringLiteral("否");  // a stock-out or a return takes stock below 0: no stock check before the rule
    // The lines below refer to S001. "or ignore" leaves an existing row as it is.
    sqlExec("insert or ignore into dd_spmcb(spbh,spmc,dw) values('S001','可乐','瓶')");
    // A prepare step that sets nothing up, for writers that need no prior document.
    const auto nothing = [](int, double) {};
    // The kinds loop below appends three writers per document kind, and two for transfers.
    std::vector<Writer> writers = {
        {"新增收入", Vanishing::Refused, nothing,
         [this](int, double amount) {
             // No qkdh: a free entry, not tied to any document.
             const PaymentRow r = paymentRow(kReceivable, "K001", QString(), amount);
             RecordFreeEntry(r);
             return amountOf("select hkje from dd_hkb where zddh= :z", {{"z", r.zddh}});
         }},
        {"新增支出", Vanishing::Refused, nothing,
         [this](int, double amount) {
             const PaymentRow r = paymentRow(kPayable, "G001", QString(), amount);
             RecordFreeEntry(r);
             return amountOf("select hkje from dd_hkb where zddh= :z", {{"z", r.zddh}});
         }},
        {"应收款 收款", Vanishing::Refused, [this](int n, double) { addStockOut(no("CK", n), 1000); },
         [this](int n, double amount) {
             // The receipt settles CK<n>, the stock-out of 1000 that prepare made for this same n.
             const PaymentRow r = paymentRow(kReceivable, "K001", no("CK", n), amount);
             RecordPayment(r);
             return amountOf("select hkje from dd_hkb where zddh= :z", {{"z", r.zddh}});
         }},
        {"应付款 付款", Vanishing::Refused, [this](int n, double) { addStockIn(no("RK", n), 1000); },
         [this](int n, double amount) {
             const PaymentRow r = paymentRow(kPayable, "G001", no("RK", n), amount);
             RecordPayment(r);
             return amountOf("select hkje from dd_hkb where zddh= :z", {{"z", r.zddh}});
         }},
        {"借支单 新增", Vanishing::Refused, nothing,
         [this](int n, double amount) {
             // AddLoanSlip returns the slip number it stored, which is then used to read the
             // amount back.
             const QString djh = AddLoanSlip({no("JZ", n), "城东便利店", "王会计", "陈老板", amount});
             return amountOf("select je from x_jzd where djh= :d", {{"d", djh}});
         }},
        {"借支单 修改", Vanishing::Refused,
         [this](int n, double) { AddLoanSlip({no("JX", n), "城东便利店", "王会计", "陈老板", 100}); },
         [this](int n, double amount) {
             // Changes JX<n>, which prepare stored with 100. The amount is only changed, not
             // created.
             ChangeLoanSlip({no("JX", n), "城东便利店", "王会计", "陈老板", amount});
             return amountOf("select je from x_jzd where djh= :d", {{"d", no("JX", n)}});
         }},
        {"采购定金", Vanishing::NotRecorded, nothing,
         [this](int n, double amount) {
             // A purchase with `amount` as its deposit. When PurchaseDeposit reports nothing
             // found, the writer returns none, which fits NotRecorded.
             DocumentHeader h;
             h.number = no("CG", n);
             h.khbh = QStringLiteral("G001");
             h.khmc = QStringLiteral("华联供货商");
             h.djlx = QStringLiteral("采购单");
             h.deposit = amount;
             h.drq = QDate(2026, 3, 10);
             SavePurchase(h, QString());
             bool found = false;
             const double deposit = PurchaseDeposit(h.number, &found);
             return found ? std::optional<double>(deposit) : std::nullopt;
         }},
        {"批量还款 (a total of an earlier version)", Vanishing::NotRecorded,
         [this](int n, double amount) { addStockOut(no("CS", n), amount); },
         [this](int n, double) {
             // The stock-out CS<n> was stored with the raw amount as its total. The settlement
             // must round what it records, and dd_hkb must hold the same figure (0 when it wrote
             // no row).
             const double recorded = SettleInFull(SettledDocument::StockOut, no("CS", n), "admin", QDate(2026, 3, 10));
             EXPECT_EQ(amountOf("select hkje from dd_hkb where qkdh= :q", {{"q", no("CS", n)}}).value_or(0), recorded);
             return recorded == 0 ? std::nullopt : std::optional<double>(recorded);
         }},
        {"出库单 退货金额 (a return of an earlier version)", Vanishing::Zero,
         [this](int n, double amount) {
             // A sale CR<n> with one line, and a return CT<n> of that line at the raw amount. This
             // gives SetReturnedFigures unrounded returns to total.
             addStockOut(no("CR", n), amount);
             sqlExec("insert into dd_ckmxb(xsdh,khbh,spbh,spmc,sl,dj,je,sfzx) values(:n,'K001','S001','可乐',1,:a,:a,0)",
                     {{"n", no("CR", n)}, {"a", amount}});
             sqlExec("insert into dd_ckhzbth(xsdh,ddbh,khbh,sl,je) values(:r,:n,'K001',1,:a)",
                     {{"r", no("CT", n)}, {"n", no("CR", n)}, {"a", amount}});
             sqlExec("insert into dd_ckmxbth(xsdh,ddbh,khbh,spbh,spmc,sl,dj,je,sfzx) values(:r,:n,'K001','S001','可乐',1,:a,:a,0)",
                     {{"r", no("CT", n)}, {"n", no("CR", n)}, {"a", amount}});
         },
         [this](int n, double) {
             // The header's returned amount must equal its line's. The line's value is what the
             // writer reports.
             SetReturnedFigures(no("CR", n));
             EXPECT_EQ(amountOf("select thje from dd_ckhzb where xsdh= :n", {{"n", no("CR", n)}}),
                       amountOf("select thje from dd_ckmxb where xsdh= :n", {{"n", no("CR", n)}}));
             return amountOf("select thje from dd_ckmxb where xsdh= :n", {{"n", no("CR", n)}});
         }},
        {"收款凭证", Vanishing::Zero, nothing,
         [this](int, double amount) {
             // A receipt voucher for `amount`. The figure is read back from x_hkdyb without a
             // filter.
             Voucher v;
             v.drq = QDate(2026, 3, 10);
             v.je = amount;
             WriteVoucher(v);
             return amountOf("select je from x_hkdyb");
         }},
        {"对账单 (a line and a payment of an earlier version)", Vanishing::Zero,
         [this](int n, double amount) { legacyHistory(n, amount); },
         [this](int n, double) {
             // A statement of K001 for March. CE<n> is its line in the period, and its je is the
             // amount checked.
             BuildPeriodStatement(StatementSide::Customers, "K001", "城东便利店", QDate(2026, 3, 1), QDate(2026, 3, 31));
             return amountOf("select je from x_cwmxb where djh= :d", {{"d", no("CE", n)}});
         }},
        {"对账单 余款 (a payment of an earlier version beyond the sales)", Vanishing::Zero,
         [this](int n, double amount) {
             // Only a February payment remains, with no sales at all, so the March statement
             // starts from what was paid beyond the sales.
             for (const char* table : {"dd_ckhzb", "dd_ckmxb", "dd_hkb"})
                 sqlExec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
             sqlExec("insert into dd_hkb(zddh,khbh,djrq,hkje,zy,bz) values(:z,'K001','2026-02-11',:j,'货款','应收款')",
                     {{"z", no("CY", n)}, {"j", amount}});
         },
         [this](int, double) {
             BuildPeriodStatement(StatementSide::Customers, "K001", "城东便利店", QDate(2026, 3, 1), QDate(2026, 3, 31));
             // A missing summary row counts as 0, so the Zero expectation can still be met.
             return std::optional<double>(amountOf("select ye from x_cwhzb where khbh='K001'").value_or(0));
         }},
        {"对账单 批量", Vanishing::Zero,
         [this](int n, double amount) { legacyHistory(n, amount); },
         [this](int, double) {
             // Batch statements for every customer. The payment line is found by its spmc "客户付款".
             BuildBatchStatements(StatementSide::Customers, QDate(2026, 3, 1), QDate(2026, 3, 31));
             return amountOf("select yfkje from x_cwmxb where khbh='K001' and spmc='客户付款'");
         }},
        {"修改对账数据", Vanishing::Zero,
         [this](int, double) {
             // One statement line with every amount at 1. UpdateStatementLine then sets je, yfkje
             // and qkje to `amount` and must report success.
             sqlExec("delete from x_cwmxb");
             sqlExec("insert into x_cwmxb(dzlx,khbh,strdrq,je,yfkje,qkje) values('应收款','K001','2026-03-02',1,1,0)");
         },
         [this](int, double amount) {
             const qint64 iid = sqlValue("select iid from x_cwmxb").toLongLong();
             EXPECT_TRUE(UpdateStatementLine("x_cwmxb", iid, amount, amount, amount, QString()));
             return amountOf("select je from x_cwmxb");
         }},
        {"保存对账数据 (a statement built by an earlier version)", Vanishing::Zero,
         [this](int, double amount) {
             // Empties the statement tables and their _bak copies. The only rows are then the
             // unrounded ones below, so the copy read back is this case's.
             sqlExec("delete from x_cwmxb");
             sqlExec("delete from x_cwhzb");
             sqlExec("delete from x_cwmxb_bak");
             sqlExec("delete from x_cwhzb_bak");
             const QVariantMap a{{"a", amount}};
             sqlExec("insert into x_cwmxb(dzlx,khbh,strdrq,je,yfkje,qkje,ye,ksrq,jsrq) "
                       "values('应收款','K001','2026-03-02',:a,:a,:a,:a,'2026-03-01','2026-03-31')", a);
             sqlExec("insert into x_cwhzb(dzlx,khbh,sqje,sqye,bqxsje,bqfkje,bqjyje,ye,ksrq,jsrq) "
                       "values('应收款','K001',:a,:a,:a,:a,:a,:a,'2026-03-01','2026-03-31')", a);
         },
         [this](int, double) {
             // The statement as shown is passed in. Exactly one copy is expected, and its je is
             // read from x_cwmxb_bak.
             Query shown(QStringLiteral("qshown"), &dbhouse->adoconn);
             shown.reopen(QStringLiteral("select * from x_cwmxb order by iid"));
             EXPECT_EQ(SaveStatementCopies(StatementSide::Customers, shown), 1);
             return amountOf("select je from x_cwmxb_bak");
         }},
    };
    // Every kind of document: a line typed at that price (a transfer: a
    // line of that worth), a line's amount changed in its dialog, and the
    // save of a line an earlier version left in the scratch lines with that
    // amount (what the stored line keeps; a transfer keeps no amount).
    const struct {
        // Name of the kind; it prefixes each writer's name.
        const char* name;
        DocKind kind;
        // The kind's save function. Its result's `number` is where the saved lines are looked up.
        SavedDocument (*save)(const DocumentHeader&, const QString&);
        // Party code for the header. It is empty for transfers and write-offs.
        const char* party;
        const char* partyName;
    } kinds[] = {
        {"入库单", DocKind::StockIn, SaveStockIn, "G001", "华联供货商"},
        {"入库退货单", DocKind::StockInReturn, SaveStockInReturn, "G001", "华联供货商"},
        {"出库单", DocKind::StockOut, SaveStockOut, "K001", "城东便利店"},
        {"出库退货单", DocKind::StockOutReturn, SaveStockOutReturn, "K001", "城东便利店"},
        {"采购单", DocKind::Purchase, SavePurchase, "G001", "华联供货商"},
        {"调拨单", DocKind::Transfer, SaveTransfer, "", ""},
        {"报损单", DocKind::WriteOff, SaveWriteOff, "", ""},
    };
    // Adds writers for each document kind.
    for (const auto& kind : kinds) {
        // The kind's descriptor gives the scratch table, the lines table, the key column, the
        // quantity column, the number series and whether lines carry tax.
        const DocumentKind* k = &KindOf(kind.kind);
        // A transfer's line amount is dbje; every other kind uses je.
        const QString je = kind.kind == DocKind::Transfer ? QStringLiteral("dbje") : QStringLiteral("je");
        // A line of quantity 1. For most kinds the price dj carries the amount, so the worth is
        // the amount. A transfer takes its worth directly in dbje.
        const auto line = [k, je](double amount) {
            QVariantMap l{{"spbh", "S001"}, {"spmc", "可乐"}, {"dw", "瓶"}, {k->quantity, 1.0}, {"sfzx", 0}};
            if (k->id == DocKind::Transfer)
                l.insert(je, amount);
            else
                l.insert("dj", amount);
            // Kinds with per-line tax get a rate of 0, so tax cannot change the amount.
            if (k->lineTax)
                l.insert("slz", 0.0);
            return l;
        };
        // Reads the kind's amount column from `table`, optionally filtered by `where` with its
        // parameters.
        const auto amountIn = [this, je](const QString& table, const QString& where = QString(), const QVariantMap& p = {}) {
            return amountOf(QStringLiteral("select %1 from %2 %3").arg(je, table, where), p);
        };
        // Writes the line through ReplaceScratchLines, the path a typed line takes, then reads the
        // scratch table back.
        writers.push_back({kind.name + std::string(" 行"), Vanishing::Zero, nothing,
                           [k, line, amountIn](int, double amount) {
                               ReplaceScratchLines(*k, {line(amount)});
                               return amountIn(k->scratch);
                           }});
        // prepare stores a line worth 1. write then changes that line's amount column through
        // ChangeScratchLine, with the iid of the only scratch row.
        writers.push_back({kind.name + std::string(" 修改信息"), Vanishing::Zero,
                           [k, line](int, double) { ReplaceScratchLines(*k, {line(1)}); },
                           [this, k, je, amountIn](int, double amount) {
                               ChangeScratchLine(*k, sqlValue(QStringLiteral("select iid from %1").arg(k->scratch)).toLongLong(),
                                                 {{je, amount}});
                               return amountIn(k->scratch);
                           }});
        // Transfers get no save writer, since a transfer keeps no amount in its stored lines.
        if (kind.kind == DocKind::Transfer)
            continue;
        // prepare inserts the line straight into the scratch table with SQL, bypassing the
        // program's rounding. The save must still store the amount in cents.
        writers.push_back({kind.name + std::string(" 保存 (a line typed by an earlier version)"), Vanishing::Zero,
                           [this, k, line, je](int, double amount) {
                               ClearScratchLines(*k);
                               // Starts from a line of price 0, then overwrites both amount and
                               // price with the raw figure.
                               QVariantMap l = line(0);
                               l.insert(je, amount);
                               if (k->id != DocKind::Transfer)
                                   l.insert("dj", amount);
                               // Builds the column list and matching :name placeholders from the
                               // map's keys. The map itself supplies the bound values.
                               QStringList names, values;
                               for (auto it = l.begin(); it != l.end(); ++it) {
                                   names << it.key();
                                   values << QLatin1Char(':') + it.key();
                               }
                               sqlExec(QStringLiteral("insert into %1(%2) values(%3)").arg(k->scratch, names.join(','), values.join(',')), l);
                           },
                           [k, kind, amountIn](int, double) {
                               // One header that fits every kind: both warehouses, a payment
                               // method and a party are filled, whether or not the kind uses them.
                               DocumentHeader h;
                               // A fresh number from the kind's series for 2026-03-10 and the
                               // current user.
                               h.number = NextDocumentNo(*k->numbers, QDate(2026, 3, 10), CurrentUserId);
                               h.khbh = QString::fromUtf8(kind.party);
                               h.khmc = QString::fromUtf8(kind.partyName);
                               h.ckmc = QStringLiteral("总仓");
                               h.drckmc = QStringLiteral("东店");
                               h.skfs = QStringLiteral("现金");
                               h.djlx = QStringLiteral("采购单");
                               h.drq = QDate(2026, 3, 10);
                               // Saves, then reads the amount from the kind's stored lines under
                               // the number the save returned.
                               const QString saved = kind.save(h, QString()).number;
                               return amountIn(k->lines, QStringLiteral("where %1= :n").arg(k->key), {{"n", saved}});
                           }});
    }
    // Expected cents under half to even on the decimal value. 12.345 gives 12.34, since the 4 is
    // even. 2.675 gives 2.68, since the 7 is odd. 0.015 gives 0.02. 0.005 gives 0.00, so it
    // vanishes. 999999999999.994 gives 999999999999.99, which stays below the bound.
    const struct {
        const char* typed;
        std::optional<double> cents;  // none: comes to 0.00, or beyond the bound
        bool beyond = false;          // comes to the bound in cents: refused
    } amounts[] = {
        {"12.345", 12.34},  {"2.675", 2.68},  {"12.3456789", 12.35}, {"0.015", 0.02}, {"1234.5", 1234.5},
        {"0.004", std::nullopt}, {"0.005", std::nullopt}, {"1e-7", std::nullopt}, {"0", std::nullopt},
        {"999999999999.994", 999999999999.99}, {"999999999999.995", std::nullopt, true},
    };

    // Collects the money columns once, before any writer runs. A money column that a later save
    // creates would not be watched.
    QStringList unclassed;
    const std::map<QString, QStringList> columns = moneyColumns(&unclassed);
    EXPECT_TRUE(unclassed.isEmpty()) << "figures neither money nor another kind: " << unclassed.join(", ").toStdString();
    // Stops the test if the central tables were not found, since every later check would then pass
    // vacuously.
    ASSERT_TRUE(columns.count("dd_hkb") && columns.count("x_jzd") && columns.count("x_cwmxb"));

    // Filled only from cells that changed during a write. The checks at the end use it.
    std::set<QString> written;  // the money columns a writer of the table changed, "table.column"
    // Counts every writer and amount pair, so each run gets document numbers no earlier run used.
    int n = 0;
    for (const Writer& w : writers) {
        for (const auto& a : amounts) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QString::fromStdString(w.name), QLatin1String(a.typed)).toStdString());
            const double amount = QString::fromLatin1(a.typed).toDouble();
            w.prepare(++n, amount);
            const MoneyCells before = moneyCells(columns);
            std::optional<double> recorded;
            QString refusal;
            // Only DbError is taken as a refusal. Any other exception leaves the test.
            try {
                recorded = w.write(n, amount);
            } catch (const DbError& e) {
                refusal = e.message();
            }
            const MoneyCells after = moneyCells(columns);
            // The refusal must name the figure the amount came to, 1000000000000, and no money
            // cell may differ from before.
            if (a.beyond) {
                // Named in the line editors' words, as the figure it came to.
                EXPECT_TRUE(refusal.endsWith(QStringLiteral("“1000000000000”超出了账上能记的最大数字（须小于1万亿）")))
                    << refusal.toStdString();
                EXPECT_EQ(after, before);  // nothing written
            } else if (a.cents) {
                EXPECT_EQ(refusal, QString());
                EXPECT_EQ(recorded, a.cents);
            } else {
                switch (w.vanishing) {
                case Vanishing::Refused:
                    // The refusal text depends on whether the typed amount is exactly 0. Otherwise
                    // it names the amount as NumberText::plainDecimals formats it.
                    EXPECT_EQ(refusal, amount == 0 ? QStringLiteral("金额不能为空！")
                                                   : QStringLiteral("金额“%1”记到分是0.00，金额至少是0.01！").arg(NumberText::plainDecimals(amount)));
                    EXPECT_EQ(after, before);  // nothing written
                    break;
                case Vanishing::NotRecorded:
                    EXPECT_EQ(refusal, QString());
                    EXPECT_EQ(recorded, std::nullopt);
                    break;
                case Vanishing::Zero:
                    EXPECT_EQ(refusal, QString());
                    EXPECT_EQ(recorded, std::optional<double>(0));
                    break;
                }
            }
            // Whatever the writer wrote, wherever, is money in cents, below
            // the bound.
            for (const auto& [cell, value] : after) {
                // A cell that existed with the same value is not counted. A new cell, or a changed
                // one, is both recorded and checked.
                const auto was = before.find(cell);
                if (was != before.end() && was->second == value)
                    continue;
                written.insert(std::get<0>(cell) + QLatin1Char('.') + std::get<2>(cell));
                // A value equal to Cents of itself is already a whole number of cents.
                EXPECT_EQ(value, Cents(value)) << std::get<0>(cell).toStdString() << "." << std::get<2>(cell).toStdString()
                                               << " of row " << std::get<1>(cell) << " holds " << value;
                // The bound applies to negative values as well, through fabs.
                EXPECT_LT(std::fabs(value), 1e12) << std::get<0>(cell).toStdString() << "." << std::get<2>(cell).toStdString()
                                                  << " of row " << std::get<1>(cell) << " holds " << value;
            }
        }
    }
    // Every money column is written by a writer of the table, or named
    // with the reason it needs none.
    for (const auto& [table, names] : columns)
        for (const QString& name : names) {
            // Each money column must have been changed by some writer, or be named in
            // moneyUnwritten, and not both.
            const QString c = table + QLatin1Char('.') + name;
            SCOPED_TRACE(c.toStdString());
            EXPECT_TRUE(written.count(c) || moneyUnwritten().count(c)) << "no writer of the table writes it";
            EXPECT_FALSE(written.count(c) && moneyUnwritten().count(c)) << "written, and named as needing no writer";
        }
    // Each entry of moneyUnwritten must still be a money column of a real table. Otherwise an
    // entry for a renamed or removed column would stay unnoticed.
    for (const auto& [c, reason] : moneyUnwritten()) {
        EXPECT_TRUE(columns.count(c.section('.', 0, 0)) && columns.at(c.section('.', 0, 0)).contains(c.section('.', 1)))
            << c.toStdString() << " is no money column";
    }
}
