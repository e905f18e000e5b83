/*
 * Keeps the payment table dd_hkb and the paid and owing amounts on document headers in step. Each
 * document kind maps to a header table and its number column. AmountsOf sums the rows recorded
 * against a document number (qkdh), and RecomputePaidAmounts writes yfkje and wfkje back to the
 * header. RecordPayment, ReversePayment and SettleInFull each open a Transaction, write or delete
 * rows, announce the change and recompute the header before committing. Reads go through
 * Books::OwnQuery, and writes go through the shared dbwrites queries.
 */
#include "ledger/settlement.h"

#include "core/changes.h"
#include "core/docnumbers.h"
#include "core/figures.h"
#include "core/money.h"
#include "core/rounding.h"
#include "core/sharedglobals.h"
#include "ledger/books.h"
#include "core/dbwrites.h"
#include "core/booklimit.h"
#include "ledger/ledgererror.h"
#include "platform/db/connection.h"


namespace {

// Where a document kind keeps its amounts. Fixed names only: nothing typed
// by a user reaches the statement text.
struct HeaderTable {
    QString table;
    QString key;
};

// Maps each kind to its header table and number column. A value outside the enum falls through the
// switch to the stock-in header.
HeaderTable headerOf(SettledDocument kind)
{
    switch (kind) {
    case SettledDocument::StockIn:
        return {QStringLiteral("dd_rkhzb"), QStringLiteral("ddbh")};
    case SettledDocument::StockOut:
        return {QStringLiteral("dd_ckhzb"), QStringLiteral("xsdh")};
    case SettledDocument::Purchase:
        return {QStringLiteral("dd_cghzb"), QStringLiteral("cgdh")};
    }
    return {QStringLiteral("dd_rkhzb"), QStringLiteral("ddbh")};
}

// The key column also names the parameter, so the statement binds :ddbh, :xsdh or :cgdh.
bool headerExists(SettledDocument kind, const QString& docNo)
{
    const HeaderTable h = headerOf(kind);
    return Books::count(QStringLiteral("select count(*) as expr1001 from %1 where %2= :%2 ").arg(h.table, h.key),
                        {{h.key, docNo}}) > 0;
}

// The payment rows of the document changed; windows that list them hear
// of it once the unit of work commits.
void announcePayments(const QString& docNo) { Changes::announce({QStringLiteral("dd_hkb"), docNo}); }

// Recomputes the header that a removed row with this bz settled. An unknown bz, or a document
// whose header is gone, leaves nothing to recompute.
void settle(const QString& bz, const QString& docNo)
{
    if (const auto kind = SettledHeaderOf(bz, docNo))
        RecomputePaidAmounts(*kind, docNo);
}

} // namespace

// Sums hkje over every row whose qkdh is the number, whatever its bz.
double PaidSum(const QString& docNo)
{
    Books::OwnQuery q(QStringLiteral("select sum(hkje) as expr1001 from dd_hkb where qkdh= :qkdh "),
                      {{QStringLiteral("qkdh"), docNo}});
    return q.field(QStringLiteral("expr1001")).asFloat();  // Null over no rows reads 0
}

// Rounds once after the decimal subtraction: a total of 100 paid 33.333 owes 66.667, which is kept
// as 66.67.
double OwedAfter(double total, double paid) { return Cents(DecimalDifference(total, paid)); }

// With no header row, found stays false and nothing else is read. Otherwise total is je, paid is
// the rounded sum, and outstanding comes from the unrounded sum.
DocumentAmounts AmountsOf(SettledDocument kind, const QString& docNo)
{
    const HeaderTable h = headerOf(kind);
    Books::OwnQuery header(QStringLiteral("select je from %1 where %2= :%2 ").arg(h.table, h.key), {{h.key, docNo}});
    DocumentAmounts a;
    if (header.isEmpty())
        return a;
    a.found = true;
    a.total = header.field(QStringLiteral("je")).asFloat();
    // Owing is the total less the payments as recorded, rounded once: a
    // total of 50.625 paid 50.625 owes nothing, though its paid amount
    // shows 50.62.
    const double paid = PaidSum(docNo);
    a.paid = Cents(paid);
    a.outstanding = OwedAfter(a.total, paid);
    return a;
}

// Writes yfkje and wfkje from the current rows. A missing header writes nothing. The limit checks
// run before the update, so an amount they refuse leaves the header as it was.
void RecomputePaidAmounts(SettledDocument kind, const QString& docNo)
{
    const DocumentAmounts a = AmountsOf(kind, docNo);
    if (!a.found)
        return;
    // The rows may not settle more than the books hold.
    const bool received = kind == SettledDocument::StockOut;
    WithinLimit(a.paid, received ? QStringLiteral("已收款金额") : QStringLiteral("已付款金额"));
    WithinLimit(a.outstanding, received ? QStringLiteral("未收款金额") : QStringLiteral("未付款金额"));
    const HeaderTable h = headerOf(kind);
    dbwrites->qup.run(QStringLiteral("update %1 set yfkje= :yfkje,wfkje= :wfkje where %2= :%2 ").arg(h.table, h.key),
                {{QStringLiteral("yfkje"), a.paid}, {QStringLiteral("wfkje"), a.outstanding}, {h.key, docNo}});
}

namespace {

// The counterparty a document's header names: code, name and telephone.
struct HeaderParty {
    bool found = false;
    QString khbh, khmc, lxdh;
};

// Reads the counterparty columns from the header. A missing header gives an empty HeaderParty
// whose found is false.
HeaderParty partyOf(SettledDocument kind, const QString& docNo)
{
    const HeaderTable h = headerOf(kind);
    Books::OwnQuery header(QStringLiteral("select khbh,khmc,lxdh from %1 where %2= :%2 ").arg(h.table, h.key),
                           {{h.key, docNo}});
    if (header.isEmpty())
        return {};
    return {true, header.field(QStringLiteral("khbh")).asString(), header.field(QStringLiteral("khmc")).asString(),
            header.field(QStringLiteral("lxdh")).asString()};
}

} // namespace

// After a document's save, copies the header's counterparty onto its rows of the matching bz:
// receivable for stock-out, payable otherwise. It announces only when a row changed, then
// recomputes paid and owing. A document without a header is left untouched.
void SettleSavedDocument(SettledDocument kind, const QString& docNo)
{
    const HeaderParty party = partyOf(kind, docNo);
    if (!party.found)
        return;
    const int rows =
        dbwrites->qup.run(QStringLiteral("update dd_hkb set khbh= :khbh,khmc= :khmc,lxdh= :lxdh where qkdh= :qkdh and bz= :bz "),
                         {{QStringLiteral("khbh"), party.khbh},
                          {QStringLiteral("khmc"), party.khmc},
                          {QStringLiteral("lxdh"), party.lxdh},
                          {QStringLiteral("qkdh"), docNo},
                          {QStringLiteral("bz"), kind == SettledDocument::StockOut ? kReceivable : kPayable}});
    if (rows > 0)
        announcePayments(docNo);
    RecomputePaidAmounts(kind, docNo);
}

// Deletes every row against the number, of any bz, without recomputing a header. Returns the count
// removed and announces only when it is above 0.
int DeletePayments(const QString& docNo)
{
    const int rows = dbwrites->qup.run(QStringLiteral("delete from dd_hkb where qkdh= :qkdh "), {{QStringLiteral("qkdh"), docNo}});
    if (rows > 0)
        announcePayments(docNo);
    return rows;
}

namespace {

// A deposit row is zy 定金 with bz 应付款. Ordering by zddh makes the first row read the one with the
// lowest number when several exist.
const char* const kDepositRow = "select zddh,hkje from dd_hkb where qkdh= :qkdh and zy= :zy and bz= :bz order by zddh ";

QVariantMap depositKey(const QString& docNo)
{
    return {{QStringLiteral("qkdh"), docNo}, {QStringLiteral("zy"), QStringLiteral("定金")}, {QStringLiteral("bz"), QStringLiteral("应付款")}};
}

} // namespace

// found, when given, tells whether a deposit row exists. The amount is the first row's hkje, or 0
// without one.
double PurchaseDeposit(const QString& docNo, bool* found)
{
    Books::OwnQuery q(QLatin1String(kDepositRow), depositKey(docNo));
    if (found)
        *found = !q.isEmpty();
    return q.isEmpty() ? 0.0 : q.field(QStringLiteral("hkje")).asFloat();
}

// Updates the first deposit row's amount, even to 0, or inserts a new row when none exists. The
// new row gets a fresh finance number, the current OperatorName and the given party. The header's
// paid amounts are not recomputed here.
void KeepPurchaseDeposit(const QString& docNo, double typed, const PurchaseDepositParty& party)
{
    const double amount = MoneyToWrite(typed, QStringLiteral("已付款金额"));  // a deposit that comes to 0.00 is none
    Books::OwnQuery q(QLatin1String(kDepositRow), depositKey(docNo));
    if (!q.isEmpty()) {
        dbwrites->qsj.run(QStringLiteral("update dd_hkb set hkje= :hkje where zddh= :zddh "),
                    {{QStringLiteral("hkje"), amount}, {QStringLiteral("zddh"), q.field(QStringLiteral("zddh")).asString()}});
        announcePayments(docNo);
        return;
    }
    // Without a row, a deposit of 0 inserts nothing.
    if (amount == 0)
        return;
    dbwrites->qins.run(QStringLiteral("insert into dd_hkb(zddh,sgdh,qkdh,zy,hkje,djrq,khmc,lxdh,bz,czy,bzsm,khbh )"
                               " values(:zddh,:sgdh,:qkdh,:zy,:hkje,:djrq,:khmc,:lxdh,:bz,:czy,:bzsm,:khbh)"),
                {{QStringLiteral("zddh"), NewFinanceNo()},
                 {QStringLiteral("sgdh"), QString()},
                 {QStringLiteral("qkdh"), docNo},
                 {QStringLiteral("zy"), QStringLiteral("定金")},
                 {QStringLiteral("hkje"), amount},
                 {QStringLiteral("djrq"), party.djrq},
                 {QStringLiteral("khmc"), party.khmc},
                 {QStringLiteral("lxdh"), party.lxdh},
                 {QStringLiteral("bz"), QStringLiteral("应付款")},
                 {QStringLiteral("czy"), OperatorName},
                 {QStringLiteral("bzsm"), QString()},
                 {QStringLiteral("khbh"), party.khbh}});
    announcePayments(docNo);
}

// Finds the header a row of this bz against this number settles. Receivables look only at
// stock-out; payables try stock-in and then purchase. An empty number, another bz, or no header
// gives none.
std::optional<SettledDocument> SettledHeaderOf(const QString& bz, const QString& docNo)
{
    if (docNo.isEmpty())
        return std::nullopt;
    if (bz == kReceivable) {
        if (headerExists(SettledDocument::StockOut, docNo))
            return SettledDocument::StockOut;
    } else if (bz == kPayable) {
        // A purchase deposit is a payment too: its number is a purchase number.
        for (SettledDocument kind : {SettledDocument::StockIn, SettledDocument::Purchase})
            if (headerExists(kind, docNo))
                return kind;
    }
    return std::nullopt;
}

// The amount is checked before the transaction opens. When the row settles a header, that header's
// counterparty replaces the typed one, and after the insert its amounts are recomputed and re-read
// inside the same unit. A row not against a document returns a default DocumentAmounts.
DocumentAmounts RecordPayment(const PaymentRow& typed)
{
    PaymentRow r = typed;
    r.hkje = RecordedAmount(typed.hkje);  // refused before anything is written
    const std::optional<SettledDocument> settles = SettledHeaderOf(r.bz, r.qkdh);
    if (settles) {
        // Money against a document is the document's counterparty's.
        const HeaderParty party = partyOf(*settles, r.qkdh);
        r.khbh = party.khbh;
        r.khmc = party.khmc;
        r.lxdh = party.lxdh;
    }
    Transaction unit(dbhouse->adoconn);
    // %1 and %2 receive the skfs column and parameter only when a settlement method was given;
    // otherwise the column is left out of the insert.
    QString sql = QStringLiteral("insert into dd_hkb(zddh,sgdh,qkdh,zy,hkje,djrq,czy,lxdh,khmc,bz,bzsm,khbh%1 )"
                                 " values(:zddh,:sgdh,:qkdh,:zy,:hkje,:djrq,:czy,:lxdh,:khmc,:bz,:bzsm,:khbh%2)");
    QVariantMap params = {{QStringLiteral("zddh"), r.zddh}, {QStringLiteral("sgdh"), r.sgdh},
                          {QStringLiteral("qkdh"), r.qkdh}, {QStringLiteral("zy"), r.zy},
                          {QStringLiteral("hkje"), r.hkje}, {QStringLiteral("djrq"), r.djrq},
                          {QStringLiteral("czy"), r.czy},   {QStringLiteral("lxdh"), r.lxdh},
                          {QStringLiteral("khmc"), r.khmc}, {QStringLiteral("bz"), r.bz},
                          {QStringLiteral("bzsm"), QString()}, {QStringLiteral("khbh"), r.khbh}};
    if (r.skfs) {
        sql = sql.arg(QStringLiteral(",skfs"), QStringLiteral(",:skfs"));
        params.insert(QStringLiteral("skfs"), *r.skfs);
    } else {
        sql = sql.arg(QString(), QString());
    }
    dbwrites->qins.run(sql, params);
    announcePayments(r.qkdh);
    DocumentAmounts after;
    if (settles) {
        RecomputePaidAmounts(*settles, r.qkdh);
        after = AmountsOf(*settles, r.qkdh);
    }
    // Committing after the recompute makes the row and the header's amounts land together.
    unit.commit();
    return after;
}

// Deletes one row by id, then announces and recomputes the document it named from the qkdh and bz
// read first. Returns 0 without deleting when no row has the id.
int ReversePayment(qint64 iid)
{
    Transaction unit(dbhouse->adoconn);
    Books::OwnQuery q(QStringLiteral("select qkdh,bz from dd_hkb where iid= :iid "), {{QStringLiteral("iid"), iid}});
    if (q.isEmpty())
        return 0;
    const QString qkdh = q.field(QStringLiteral("qkdh")).asString(), bz = q.field(QStringLiteral("bz")).asString();
    const int n = dbwrites->qup.run(QStringLiteral("delete from dd_hkb where iid= :iid "), {{QStringLiteral("iid"), iid}});
    announcePayments(qkdh);
    settle(bz, qkdh);
    unit.commit();
    return n;
}

// Deletes every row of voucher zddh with this bz. The documents they name are collected before the
// delete, since afterwards the rows that named them are gone; each is then announced and
// recomputed.
int ReversePayment(const QString& zddh, const QString& bz)
{
    Transaction unit(dbhouse->adoconn);
    const QVariantMap key = {{QStringLiteral("zddh"), zddh}, {QStringLiteral("bz"), bz}};
    QStringList documents;
    {
        Books::OwnQuery q(QStringLiteral("select distinct qkdh from dd_hkb where zddh= :zddh and bz= :bz "), key);
        for (q.first(); !q.eof(); q.next())
            documents << q.field(QStringLiteral("qkdh")).asString();
    }
    const int n = dbwrites->qup.run(QStringLiteral("delete from dd_hkb where zddh= :zddh and bz= :bz "), key);
    for (const QString& qkdh : documents) {
        announcePayments(qkdh);
        settle(bz, qkdh);
    }
    unit.commit();
    return n;
}

double FullSettlementAmount(SettledDocument kind, const QString& docNo)
{
    // What the rows leave owing, in cents: paying it leaves half a cent at
    // most, which is owed as 0.00.
    return AmountsOf(kind, docNo).outstanding;
}

// Records one row with zy 批量还款 for the whole outstanding amount and returns that amount. A missing
// header, or nothing owing, returns 0.
double SettleInFull(SettledDocument kind, const QString& docNo, const QString& czy, const QDate& day)
{
    Transaction unit(dbhouse->adoconn);
    const DocumentAmounts a = AmountsOf(kind, docNo);
    if (!a.found)
        return 0;
    const double amount = a.outstanding;
    if (amount <= 0) {
        // Nothing left to pay: no row, and the header says so even where
        // it was written by an earlier rule.
        RecomputePaidAmounts(kind, docNo);
        unit.commit();
        return 0;
    }
    const HeaderTable h = headerOf(kind);
    Books::OwnQuery header(QStringLiteral("select * from %1 where %2= :%2 ").arg(h.table, h.key), {{h.key, docNo}});
    PaymentRow r;
    r.zddh = NewFinanceNo();
    // htbh is read only where the header table has that column, so sgdh stays empty for the
    // others.
    r.sgdh = header.hasField(QStringLiteral("htbh")) ? header.field(QStringLiteral("htbh")).asString() : QString();
    r.qkdh = docNo;
    r.zy = QStringLiteral("批量还款");
    r.hkje = amount;
    r.djrq = day;
    r.czy = czy;  // the counterparty is the header's, as on every row against a document
    r.bz = kind == SettledDocument::StockOut ? kReceivable : kPayable;
    // The value returned is the outstanding amount read before the row was written;
    // RecordPayment's own result is not needed.
    RecordPayment(r);
    unit.commit();
    return amount;
}

// Settles each number in turn inside one unit and sums what was recorded: documents owing 120.50,
// 0 and 30 return 150.50.
double SettleInFull(SettledDocument kind, const QStringList& docNos, const QString& czy, const QDate& day)
{
    Transaction unit(dbhouse->adoconn);
    double recorded = 0;
    for (const QString& docNo : docNos)
        recorded += SettleInFull(kind, docNo, czy, day);
    unit.commit();
    return recorded;
}

namespace {

// Appends the filters shared by the list and its total so the two agree. The name is bound as
// given, so any like wildcards come from the caller. The bz filter is always added.
void addPaymentConditions(Query& q, const QVariant& name, const QVariant& from, const QVariant& to, const QString& bz)
{
    // The name is tested for validity and the dates for null, so a valid but null name variant
    // still adds its like condition.
    if (name.isValid()) {
        q.sql().add(QStringLiteral(" and khmc like :khmc "));
        q.param(QStringLiteral("khmc")) = name;
    }
    if (!from.isNull()) {
        q.sql().add(QStringLiteral(" and djrq>= :rq0 "));
        q.param(QStringLiteral("rq0")) = from;
    }
    if (!to.isNull()) {
        q.sql().add(QStringLiteral(" and djrq<= :rq1 "));
        q.param(QStringLiteral("rq1")) = to;
    }
    q.sql().add(QStringLiteral(" and bz= :bz "));
    q.param(QStringLiteral("bz")) = bz;
}

} // namespace

// Rebuilds the caller's query from scratch on each call, ordered by voucher number zddh.
void OpenPayments(Query& q, const QVariant& name, const QVariant& from, const QVariant& to, const QString& bz)
{
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from dd_hkb where 1=1 "));
    addPaymentConditions(q, name, from, to, bz);
    q.sql().add(QStringLiteral(" order by zddh"));
    q.open();
}

// Sums through the shared dbhouse->qsum with the same conditions as OpenPayments. The query is
// closed again before returning, leaving it free for its next use.
double PaymentsTotal(const QVariant& name, const QVariant& from, const QVariant& to, const QString& bz)
{
    Query& q = dbhouse->qsum;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select %1 as expr1001 from dd_hkb where 1=1 ").arg(ShownAmountSum(QStringLiteral("hkje"))));
    addPaymentConditions(q, name, from, to, bz);
    q.open();
    const double v = q.field(QStringLiteral("expr1001")).asFloat();
    q.close();
    return v;
}
