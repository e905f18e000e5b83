#include "documentcore/stockinsave.h"
#include "platform/db/nocase.h"
#include "core/changes.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "core/docnumbers.h"
#include "core/wholebox.h"
#include "ledger/ledger.h"
#include "documentcore/entrycore.h"
#include "documentcore/scratchlines.h"
#include "documentcore/stockinreturnsave.h"

#include <QHash>
#include <QSet>

namespace {

const DocumentKind& kKind = StockInKind();
// What the stock books read of a line (StockLineOf).
const QString kStockColumns = QStringLiteral("spbh,spmc,xhgg,dw,sl,sfzx,zxs,scrq,yxrq,ph,pzwh,bzsm,ckmc");
// Whether the stock row a line l reaches in warehouse %1 exists, read with
// the line rather than looked up for each one.
const QString kRowExists = QStringLiteral(",exists(select 1 from dd_kcb k where k.spbh=l.spbh and k.ckmc=%1) as kcb_row");

// A stock row: goods code and warehouse.
QString pairKey(const QString& spbh, const QString& ckmc) { return NocaseKey(spbh + QChar(1) + ckmc); }

// The pieces of lines: a line's own pieces per box, or the goods' read once
// for each goods item (a replace reads its goods for the lines taken back
// and the new ones).
class Pieces {
public:
    double of(const StockLine& line)
    {
        if (WholeBox::piecesPerUnit(line.sfzx, line.zxs, 0) > 0)  // the line's own count decides
            return LinePieces(line);
        auto it = perBox_.constFind(line.spbh);
        if (it == perBox_.cend()) {
            StockLine one = line;
            one.sl = 1;
            it = perBox_.insert(line.spbh, LinePieces(one));  // the book's rule, and its refusal
        }
        return line.sl * it.value();
    }

private:
    QHash<QString, double> perBox_;
};

// The movements of a save summed per stock row: the lines taken back and
// the lines written reach mostly the same rows, and relative changes add
// up, so each row is changed once by its net quantity.
class Movements {
public:
    // `rowExists`: the database held the line's stock row before the save
    // changed any.
    void add(const StockLine& line, const QString& ckmc, double pieces, bool rowExists)
    {
        const QString key = pairKey(line.spbh, ckmc);
        auto it = index_.constFind(key);
        if (it == index_.cend()) {
            index_.insert(key, int(moves_.size()));
            moves_.push_back({line, ckmc, pieces, rowExists});
        } else {
            moves_[size_t(it.value())].pieces += pieces;
        }
    }

    // A row known to exist changes only when its net is not 0; a missing
    // one is created from the first line that reached it, holding the net,
    // so no movement is lost.
    void apply() const
    {
        for (const Move& m : moves_) {
            if (!m.exists)
                CreateStockRow(m.line, m.ckmc, m.pieces);
            else if (m.pieces != 0)
                ChangeStock(m.line.spbh, m.ckmc, m.pieces);
        }
    }

private:
    struct Move {
        StockLine line;
        QString ckmc;
        double pieces;
        bool exists;  // as the first line found it
    };
    std::vector<Move> moves_;
    QHash<QString, int> index_;
};

// Takes the stock of the stored lines back and removes the stored document.
void takeBack(const QString& ddbh, Pieces& pieces, Movements& moves)
{
    Query stored(QStringLiteral("qstored"), &dbhouse->adoconn);
    stored.reopen(QStringLiteral("select ") + kStockColumns + kRowExists.arg(QStringLiteral("l.ckmc"))
                    + QStringLiteral(" from %1 l where l.%2= :no  ").arg(kKind.lines, kKind.key),
                {{QStringLiteral("no"), ddbh}});
    const StockLineReader reader(stored);
    const int exists = stored.fieldIndex(QStringLiteral("kcb_row"));
    for (stored.first(); !stored.eof(); stored.next()) {
        const StockLine line = reader.read();
        moves.add(line, line.ckmc, -pieces.of(line), stored.field(exists).asBoolean());
    }
    DeleteStoredDocument(kKind, ddbh);
}

} // namespace

SavedDocument SaveStockIn(const DocumentHeader& header, const QString& opened)
{
    DocumentHeader h = header;
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle
    Entry::refuseUnknownGoods(kKind);
    Entry::refuseUnitsNotOfTheirGoods(kKind);
    h = Entry::partyOnFile(kKind, h);

    const SavedDocument totals = NumberAndTotal(kKind, h.number, opened, [] { return NewStockInNo(); });
    h.number = totals.number;

    // A document goods were returned against must still hold what went
    // back to the supplier; its returned figures are kept through the save.
    const bool replaces = Entry::stored(kKind, h.number);
    const bool returned = replaces && HasReturns(StockInReturnBooks(), h.number);
    if (returned)
        RefuseReturnedShortfall(StockInReturnBooks(), h.number, kKind.scratch);

    Pieces pieces;
    Movements moves;
    if (replaces)
        takeBack(h.number, pieces, moves);

    StampScratchLines(kKind, h, StampFor::Save);
    CopyScratchLines(kKind, h.drq, {{QStringLiteral("skfs"), h.skfs}});

    EditableQuery& lines = dbwrites->qsjbd;
    lines.reopen(QStringLiteral("select ddzt,") + kStockColumns + kRowExists.arg(QStringLiteral(":ckmc"))
                    + QStringLiteral(" from %1 l order by iid ").arg(kKind.scratch),
                {{QStringLiteral("ckmc"), h.ckmc}});
    const QString state = lines.isEmpty() ? QString() : lines.field(QStringLiteral("ddzt")).asString();
    std::vector<StockLine> stock;
    stock.reserve(size_t(lines.recordCount()));
    const StockLineReader reader(lines);
    const int exists = lines.fieldIndex(QStringLiteral("kcb_row"));
    for (lines.first(); !lines.eof(); lines.next()) {
        stock.push_back(reader.read());
        moves.add(stock.back(), h.ckmc, pieces.of(stock.back()), lines.field(exists).asBoolean());
    }
    lines.close();
    moves.apply();

    InsertDocumentHeader(kKind, h, h.number, h.source, totals, state,
                         {{QStringLiteral("se"), 0.0}, {QStringLiteral("skfs"), h.skfs}});

    if (returned)
        SpreadReturned(StockInReturnBooks(), h.number);

    // Payments keep their amounts as the finance windows recorded them and
    // follow the supplier.
    SettleSavedDocument(SettledDocument::StockIn, h.number);

    // The batch register is a convenience of the pickers: a failure there
    // keeps the document and drops only the batch rows.
    const bool batchesRegistered = KeepingDocumentOnFailure([&] {
        // Only goods without any register row can get one: those are looked
        // up once, each registered by its first line.
        QSet<QString> registered;
        Query known(QStringLiteral("qbatches"), &dbhouse->adoconn);
        known.reopen(QStringLiteral("select distinct spbh from dd_jyphb where spbh in (select spbh from %1)").arg(kKind.scratch));
        for (known.first(); !known.eof(); known.next())
            registered.insert(NocaseKey(known.field(QStringLiteral("spbh")).asString()));
        for (StockLine line : stock) {
            const QString goods = NocaseKey(line.spbh);
            if (registered.contains(goods))
                continue;
            registered.insert(goods);
            line.ckmc = h.ckmc;
            RegisterFirstBatch(line);
        }
    });

    AnnounceDocument(kKind, h.number);
    tx.commit();
    SavedDocument saved{h.number, totals.renumbered, totals.qty, totals.amount};
    saved.batchesNotRegistered = !batchesRegistered;
    return saved;
}
