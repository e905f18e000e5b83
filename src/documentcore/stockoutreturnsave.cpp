#include "documentcore/stockoutreturnsave.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "core/docnumbers.h"
#include "core/figures.h"
#include "core/linemath.h"
#include "core/money.h"
#include "ledger/ledger.h"
#include "ledger/returned.h"
#include "documentcore/entrycore.h"
#include "documentcore/points.h"

#include <vector>

namespace {

const DocumentKind& kKind = StockOutReturnKind();

// What the stored return did, undone; its rows removed. The stock-out
// document it returned is left to the caller. Returns that document's number.
QString takeBack(const QString& xsdh)
{
    for (const StockLine& line : StoredStockLines(kKind, xsdh))
        ChangeStock(line.spbh, line.ckmc, -LinePieces(line));
    Query header(QStringLiteral("qreturn"), &dbhouse->adoconn);
    header.reopen(QStringLiteral("select * from %1 where %2= :no ").arg(kKind.header, kKind.key), {{QStringLiteral("no"), xsdh}});
    QString source;
    if (!header.isEmpty()) {
        source = header.field(kKind.source).asString();
        // The points the return took back go back to the customer it was saved for.
        AddPoints(header.field(QStringLiteral("khbh")).asString(), header.field(QStringLiteral("jf")).asFloat());
    }
    header.close();
    DeleteStoredDocument(kKind, xsdh);
    return source;
}

} // namespace

void SetReturnedFigures(const QString& xsdh)
{
    if (xsdh.isEmpty())
        return;
    SpreadReturned(StockOutReturnBooks(), xsdh);
    // Each line gives back its profit as sold less its profit net of what
    // came back, costs in cents at the purchase price the line carries (a
    // box at the cost of a box), so that the header's profit less what was
    // returned is the sum of its lines' net profits.
    const DocumentKind& source = *kKind.returnsAgainst;
    Query profit(QStringLiteral("qreturnedprofit"), &dbhouse->adoconn);
    profit.reopen(QStringLiteral("select ifnull(%3,0) as expr1001 from %1 where %2= :no ")
                      .arg(source.lines, source.key, ShownAmountSum(LineMath::returnedProfitSql())),
                  {{QStringLiteral("no"), xsdh}});
    const double thllje = MoneyToWrite(profit.field(QStringLiteral("expr1001")).asFloat(), QStringLiteral("退货利润"));
    profit.close();
    dbwrites->qup.run(QStringLiteral("update %1 set thllje= :thllje where %2= :no ").arg(source.header, source.key),
                      {{QStringLiteral("thllje"), thllje}, {QStringLiteral("no"), xsdh}});
}

const ReturnBooks& StockOutReturnBooks()
{
    static const ReturnBooks books = ReturnsAgainst(kKind, QStringLiteral("出库单"));
    return books;
}

SavedDocument SaveStockOutReturn(const DocumentHeader& h, const QString& opened)
{
    double points = 0;
    ReturnSaveSteps r;
    r.kind = &kKind;
    r.books = &StockOutReturnBooks();
    r.draw = [] { return NewStockOutReturnNo(); };
    r.stockSign = 1;          // the goods come back into stock
    r.takeBack = takeBack;
    r.spreadReturned = SetReturnedFigures;
    r.copied = {{QStringLiteral("skfs"), h.skfs}, {QStringLiteral("xslx"), QString()}};
    r.headerColumns = [&](const SavedDocument& totals) {
        // The points the returned amount had earned (a ratio that is no
        // number stops the save here).
        points = PointsEarned(totals.amount);
        return HeaderColumns{{QStringLiteral("llje"), 0.0}, {QStringLiteral("jf"), points}, {QStringLiteral("skfs"), h.skfs}};
    };
    r.afterHeader = [&] { TakeBackPoints(h.khbh, points); };
    return SaveReturnDocument(r, h, opened);
}

void DeleteStockOutReturn(const QString& xsdh)
{
    Transaction unit(dbhouse->adoconn);
    SetReturnedFigures(takeBack(xsdh));
    AnnounceDocument(kKind, xsdh);
    unit.commit();
}
