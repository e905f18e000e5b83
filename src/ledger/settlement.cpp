#include "ledger/settlement.h"

#include "core/docnumbers.h"
#include "core/rounding.h"
#include "core/sharedglobals.h"
#include "ledger/books.h"

namespace {

// Where a document kind keeps its amounts. Fixed names only: nothing typed
// by a user reaches the statement text.
struct HeaderTable {
    const char* table;
    const char* key;
    bool rounded;  // amounts kept to two decimals
};

HeaderTable headerOf(SettledDocument kind)
{
    switch (kind) {
    case SettledDocument::StockIn:
        return {"dd_rkhzb", "ddbh", true};
    case SettledDocument::StockOut:
        return {"dd_ckhzb", "xsdh", true};
    case SettledDocument::Purchase:
        // Its deposit rows are taken as typed; the header follows them as summed.
        return {"dd_cghzb", "cgdh", false};
    }
    return {"dd_rkhzb", "ddbh", true};
}

} // namespace

double PaidSum(const QString& docNo)
{
    Books::OwnQuery q(QStringLiteral("select sum(hkje) as expr1001 from dd_hkb where qkdh= :qkdh "),
                      {{QStringLiteral("qkdh"), docNo}});
    return q.field(QStringLiteral("expr1001")).asFloat();  // Null over no rows reads 0
}

void RecomputePaidAmounts(SettledDocument kind, const QString& docNo)
{
    const HeaderTable h = headerOf(kind);
    const QString table = QLatin1String(h.table), key = QLatin1String(h.key);
    Books::OwnQuery header(QStringLiteral("select je from %1 where %2= :%2 ").arg(table, key), {{key, docNo}});
    if (header.isEmpty())
        return;
    const double total = header.field(QStringLiteral("je")).asFloat();
    const double paid = PaidSum(docNo);
    double yfkje = paid, wfkje = total - paid;
    if (h.rounded) {
        yfkje = RoundDec(paid, 2);
        wfkje = RoundDec(total - paid, 2);
    }
    dbhouse->qup.run(QStringLiteral("update %1 set yfkje= :yfkje,wfkje= :wfkje where %2= :%2 ").arg(table, key),
                {{QStringLiteral("yfkje"), yfkje}, {QStringLiteral("wfkje"), wfkje}, {key, docNo}});
}

int DeletePayments(const QString& docNo)
{
    return dbhouse->qup.run(QStringLiteral("delete from dd_hkb where qkdh= :qkdh "), {{QStringLiteral("qkdh"), docNo}});
}

namespace {

const char* const kDepositRow = "select zddh,hkje from dd_hkb where qkdh= :qkdh and zy= :zy and bz= :bz order by zddh ";

QVariantMap depositKey(const QString& docNo)
{
    return {{QStringLiteral("qkdh"), docNo}, {QStringLiteral("zy"), QStringLiteral("定金")}, {QStringLiteral("bz"), QStringLiteral("应付款")}};
}

} // namespace

double PurchaseDeposit(const QString& docNo, bool* found)
{
    Books::OwnQuery q(QLatin1String(kDepositRow), depositKey(docNo));
    if (found)
        *found = !q.isEmpty();
    return q.isEmpty() ? 0.0 : q.field(QStringLiteral("hkje")).asFloat();
}

void KeepPurchaseDeposit(const QString& docNo, double amount, const PurchaseDepositParty& party)
{
    Books::OwnQuery q(QLatin1String(kDepositRow), depositKey(docNo));
    if (!q.isEmpty()) {
        Books::exec(dbhouse->qsj, QStringLiteral("update dd_hkb set hkje= :hkje where zddh= :zddh "),
                    {{QStringLiteral("hkje"), amount}, {QStringLiteral("zddh"), q.field(QStringLiteral("zddh")).asString()}});
        return;
    }
    if (amount == 0)
        return;
    Books::exec(dbhouse->qins,
                QStringLiteral("insert into dd_hkb(zddh,sgdh,qkdh,zy,hkje,djrq,khmc,lxdh,bz,czy,bzsm,khbh )"
                               " values(:zddh,:sgdh,:qkdh,:zy,:hkje,:djrq,:khmc,:lxdh,:bz,:czy,:bzsm,:khbh)"),
                {{QStringLiteral("zddh"), NewFinanceNo()},
                 {QStringLiteral("sgdh"), QString()},
                 {QStringLiteral("qkdh"), docNo},
                 {QStringLiteral("zy"), QStringLiteral("定金")},
                 {QStringLiteral("hkje"), amount},
                 {QStringLiteral("djrq"), Books::dateValue(party.djrq)},
                 {QStringLiteral("khmc"), party.khmc},
                 {QStringLiteral("lxdh"), party.lxdh},
                 {QStringLiteral("bz"), QStringLiteral("应付款")},
                 {QStringLiteral("czy"), OperatorName},
                 {QStringLiteral("bzsm"), QString()},
                 {QStringLiteral("khbh"), party.khbh}});
}
