#include "documentcore/documentsave.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "core/pinyin.h"
#include "core/sharedglobals.h"
#include "core/linequantity.h"
#include "core/money.h"
#include "core/wholebox.h"
#include "ledger/returned.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "documentcore/entrycore.h"
#include "documentcore/scratchlines.h"

#include <QStringList>

QString ReturnedSourceRefusal(const DocumentKind& returns, const QString& sourceNoun, const QString& number)
{
    if (number.isEmpty())
        return QString();
    Query q(QStringLiteral("qrefusal"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select %1 from %2 where %3= :no order by %1 ").arg(returns.key, returns.header, returns.source),
             {{QStringLiteral("no"), number}});
    QStringList nos;
    for (q.first(); !q.eof(); q.next())
        nos << q.field(returns.key).asString();
    if (nos.isEmpty())
        return QString();
    return QStringLiteral("%1%2已有退货单%3，不能删除！请先删除退货单。").arg(sourceNoun, number, nos.join(QStringLiteral("、")));
}

ReturnBooks ReturnsAgainst(const DocumentKind& returns, const QString& sourceNoun)
{
    const DocumentKind& source = *returns.returnsAgainst;
    return {source.header, source.lines, source.key, sourceNoun, returns.header, returns.lines, returns.key, returns.source};
}

SavedDocument NumberAndTotal(const DocumentKind& t, const QString& shown, const QString& opened,
                             const std::function<QString()>& draw)
{
    SavedDocument out;
    out.number = Entry::numberForSave(shown, opened, t, draw);
    out.renumbered = out.number != shown;

    // Line quantities as the stock keeps them (one too small for it
    // refused), then line amounts and taxes in cents; the document's amount
    // and tax are their sums (whole cents, held as such). No figure the
    // books cannot hold goes further.
    KeepScratchQuantities(t);
    RecomputeScratchAmounts(t);
    const LineTotals sums = ScratchTotals(t);
    RefuseFiguresBeyondLimit(t, sums);
    out.qty = KeptQuantity(sums.qty);
    out.amount = MoneyToWrite(sums.amount, QStringLiteral("总金额"));
    out.tax = MoneyToWrite(sums.tax, QStringLiteral("总税额"));
    return out;
}

namespace {

// The unit a stored line is written in: its goods' on file, or 箱 on a
// whole-box line of a kind that counts them, whatever the window held (a
// name typed without the picker leaves it empty); goods that keep no unit
// leave the line's own.
QString storedUnitSql(const DocumentKind& t)
{
    const QString goods = QStringLiteral("coalesce(nullif(trim(ifnull((select g.dw from dd_spmcb g where g.spbh=%1.spbh "
                                         "order by g.iid limit 1),'')),''),%1.dw)")
                              .arg(t.scratch);
    if (!t.wholeBoxes)
        return goods;
    return QStringLiteral("(case when ifnull(%1.sfzx,0)<>0 then '%2' else %3 end)").arg(t.scratch, WholeBox::unit(), goods);
}

} // namespace

void CopyScratchLines(const DocumentKind& t, const QDate& drq, const QVariantMap& bound)
{
    QStringList columns, values;
    for (const QString& column : t.lineColumns) {
        columns << column;
        // The quantity as the books keep it (the stock moves by that
        // figure), the unit as the goods read.
        values << (bound.contains(column)              ? QStringLiteral(":") + column
                   : column == t.quantity            ? KeptQuantitySql(CopyValueExpression(column))
                   : column == QLatin1String("dw") ? storedUnitSql(t)
                                                   : CopyValueExpression(column));
    }
    for (auto it = bound.cbegin(); it != bound.cend(); ++it)
        if (!t.lineColumns.contains(it.key())) {
            columns << it.key();
            values << QStringLiteral(":") + it.key();
        }
    QVariantMap params = bound;
    params.insert(QStringLiteral("drq"), drq);
    dbwrites->qin.run(QStringLiteral("insert into %1(%2) select %3  from %4 order by iid ")
                         .arg(t.lines, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')), t.scratch),
                     params);
    // A line new to the document (or a copy of one it holds already) takes
    // its row id as its number; the others keep theirs.
    if (t.carries("hh"))
        dbwrites->qup.run(QStringLiteral("update %1 set hh=iid where %2 in (select %2 from %3) and (hh is null or iid not in "
                                         "(select min(o.iid) from %1 o where o.%2 in (select %2 from %3) group by o.%2,o.hh))")
                              .arg(t.lines, t.key, t.scratch));
}

void InsertDocumentHeader(const DocumentKind& t, const DocumentHeader& p, const QString& number,
                          const QString& source, const SavedDocument& totals, const QString& state,
                          const HeaderColumns& extra)
{
    DocumentHeader named = p;
    named.source = source;
    HeaderColumns columns{{t.key, number}};
    const HeaderColumns shared = NamedByHeader(t, named, QStringLiteral("pyzjh"));
    columns.insert(columns.end(), shared.begin(), shared.end());
    columns.emplace_back(t.quantity, KeptQuantity(totals.qty));
    if (t.carries("je"))  // a transfer moves no money
        columns.emplace_back(QStringLiteral("je"), totals.amount);
    columns.insert(columns.end(), {{QStringLiteral("czy"), OperatorName}, {QStringLiteral("bzsm"), p.bzsm}});
    if (t.carries("ddzt"))
        columns.emplace_back(QStringLiteral("ddzt"), state);
    columns.insert(columns.end(), extra.begin(), extra.end());
    // Each column by the schema's name, each value by a parameter of its
    // own: nothing of the columns' names handed in goes into the statement.
    QStringList names, placeholders;
    QVariantMap params;
    for (const auto& [column, value] : columns) {
        const QString parameter = QStringLiteral("v%1").arg(params.size());
        names << StoredColumn(dbhouse->adoconn, t.header, column);
        placeholders << QLatin1Char(':') + parameter;
        params.insert(parameter, value);
    }
    dbwrites->qin.run(QStringLiteral("insert into %1(%2) values(%3 )")
                    .arg(t.header, names.join(QLatin1Char(',')), placeholders.join(QLatin1Char(','))),
                params);
}

ScratchLines ReadScratchLines(const DocumentKind& t)
{
    EditableQuery& scratch = dbwrites->qsjbd;
    scratch.reopen(QStringLiteral("select * from %1 order by iid ").arg(t.scratch));
    ScratchLines out;
    out.state = scratch.isEmpty() || !t.carries("ddzt") ? QString() : scratch.field(QStringLiteral("ddzt")).asString();
    out.lines.reserve(size_t(scratch.recordCount()));
    const StockLineReader reader(scratch);
    for (scratch.first(); !scratch.eof(); scratch.next())
        out.lines.push_back(reader.read());
    scratch.close();
    return out;
}

std::vector<StockLine> StoredStockLines(const DocumentKind& t, const QString& number, const QString& columns)
{
    Query q(QStringLiteral("qstored"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select %1 from %2 where %3= :no order by iid ").arg(columns, t.lines, t.key),
                {{QStringLiteral("no"), number}});
    std::vector<StockLine> out;
    out.reserve(size_t(q.recordCount()));
    const StockLineReader reader(q);
    for (q.first(); !q.eof(); q.next())
        out.push_back(reader.read());
    return out;
}

void DeleteStoredDocument(const DocumentKind& t, const QString& number)
{
    const QVariantMap no{{QStringLiteral("no"), number}};
    dbwrites->qup.run(QStringLiteral("delete from %1 where %2= :no ").arg(t.lines, t.key), no);
    dbwrites->qup.run(QStringLiteral("delete from %1 where %2= :no ").arg(t.header, t.key), no);
}

SavedDocument SaveReturnDocument(const ReturnSaveSteps& r, const DocumentHeader& typed, const QString& opened)
{
    const DocumentKind& t = *r.kind;
    const QString& source = typed.source;
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle
    Entry::refuseUnknownGoods(t);
    Entry::refuseUnitsNotOfTheirGoods(t);
    Entry::refuseLinesOfOtherWarehouses(t, typed);  // a stock-in return's goods leave where they were picked
    const DocumentHeader p = Entry::partyOnFile(t, typed);

    const SavedDocument totals = NumberAndTotal(t, p.number, opened, r.draw);
    const HeaderColumns extra = r.headerColumns ? r.headerColumns(totals) : HeaderColumns{};

    QString earlierSource;
    if (Entry::stored(t, totals.number))
        earlierSource = r.takeBack(totals.number);

    // Every line carries the header's party, source and warehouse.
    DocumentHeader stamped = p;
    stamped.number = totals.number;
    StampScratchLines(t, stamped, StampFor::Save);
    const ScratchLines scratch = ReadScratchLines(t);
    // No more of a goods item goes back than the source document holds.
    RefuseOverReturn(*r.books, source, totals.number, scratch.lines);
    CopyScratchLines(t, p.drq, r.copied);
    // Whole boxes move in pieces.
    for (const StockLine& line : scratch.lines)
        MoveStock(line, p.ckmc, r.stockSign * LinePieces(line));

    InsertDocumentHeader(t, p, totals.number, source, totals, scratch.state, extra);
    if (r.afterHeader)
        r.afterHeader();

    // The source shows what its returns now hold; one the return no longer
    // names goes back to what its other returns hold.
    r.spreadReturned(source);
    if (earlierSource.compare(source, Qt::CaseInsensitive) != 0)
        r.spreadReturned(earlierSource);

    AnnounceDocument(t, totals.number);
    tx.commit();
    return totals;
}

bool KeepingDocumentOnFailure(const std::function<void()>& work)
{
    try {
        Transaction own(dbhouse->adoconn);
        work();
        own.commit();
        return true;
    } catch (const DbDiskFullError&) {
        throw;  // a full disk stops the save, whatever step meets it
    } catch (const DbError&) {
        // An error that made SQLite roll back the whole save leaves nothing
        // to go on with: it is the save's refusal.
        if (dbhouse->adoconn.unitRolledBack())
            throw;
        return false;
    }
}

void AnnounceDocument(const DocumentKind& t, const QString& number)
{
    Changes::announce({t.header, number});
    if (t.movesStock)
        Changes::announce({QStringLiteral("dd_kcb"), QString()});  // several stock rows
}
