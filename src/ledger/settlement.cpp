#include "ledger/settlement.h"

#include "core/rounding.h"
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
    Books::exec(dbhouse->qup, QStringLiteral("update %1 set yfkje= :yfkje,wfkje= :wfkje where %2= :%2 ").arg(table, key),
                {{QStringLiteral("yfkje"), yfkje}, {QStringLiteral("wfkje"), wfkje}, {key, docNo}});
}

int DeletePayments(const QString& docNo)
{
    return Books::exec(dbhouse->qup, QStringLiteral("delete from dd_hkb where qkdh= :qkdh "), {{QStringLiteral("qkdh"), docNo}});
}
