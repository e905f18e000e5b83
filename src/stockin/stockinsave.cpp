#include "stockin/stockinsave.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/pinyin.h"
#include "core/sharedglobals.h"
#include "ledger/ledger.h"
#include "platform/db/dberror.h"
#include "stockin/entrycore.h"
#include "stockin/stockinreturnsave.h"

#include <QHash>
#include <QSet>

namespace {

const QString kHeader = QStringLiteral("dd_rkhzb");
const QString kKey = QStringLiteral("ddbh");
// What the stock books read of a line (StockLineOf).
const QString kStockColumns = QStringLiteral("spbh,spmc,xhgg,dw,sl,sfzx,scrq,yxrq,ph,pzwh,bzsm,ckmc");
// Whether the stock row a line l reaches in warehouse %1 exists, read with
// the line rather than looked up for each one.
const QString kRowExists = QStringLiteral(",exists(select 1 from dd_kcb k where k.spbh=l.spbh and k.ckmc=%1) as kcb_row");

// Text as the database matches it (NOCASE): the case of ASCII letters
// does not count, that of any other letter does.
QString nocaseKey(QString text)
{
    for (QChar& c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return text;
}

// A stock row: goods code and warehouse.
QString pairKey(const QString& spbh, const QString& ckmc) { return nocaseKey(spbh + QChar(1) + ckmc); }

// The pieces of lines, the pieces per box read once for each goods item
// (a replace reads its goods for the lines taken back and the new ones).
class Pieces {
public:
    double of(const StockLine& line)
    {
        if (!line.sfzx)
            return line.sl;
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
    Entry::open(stored,
                QStringLiteral("select ") + kStockColumns + kRowExists.arg(QStringLiteral("l.ckmc"))
                    + QStringLiteral(" from dd_rkmxb l where l.ddbh= :ddbh  "),
                {{kKey, ddbh}});
    const StockLineReader reader(stored);
    const int exists = stored.fieldIndex(QStringLiteral("kcb_row"));
    for (stored.first(); !stored.eof(); stored.next()) {
        const StockLine line = reader.read();
        moves.add(line, line.ckmc, -pieces.of(line), stored.field(exists).asBoolean());
    }
    Entry::exec(dbhouse->qup, QStringLiteral("delete from dd_rkmxb where ddbh= :ddbh "), {{kKey, ddbh}});
    Entry::exec(dbhouse->qup, QStringLiteral("delete from dd_rkhzb where ddbh= :ddbh "), {{kKey, ddbh}});
}

} // namespace

StockInSaved SaveStockIn(const StockInHeader& header, const QString& opened)
{
    StockInHeader h = header;
    Transaction tx(dbhouse->adoconn);  // covers adobd too: both reach one handle

    StockInSaved out;
    out.ddbh = Entry::numberForSave(h.ddbh, opened, kHeader, kKey, [] { return NewStockInNo(); });
    out.renumbered = out.ddbh != h.ddbh;
    h.ddbh = out.ddbh;

    // Line amounts as quantity × price, unrounded; then the totals.
    Entry::exec(dbhouse->qsjbd, QStringLiteral("update dd_rkmxbls set je=ifnull(sl,0)*ifnull(dj,0) "));
    Query& sums = dbhouse->qsumbd;
    Entry::open(sums, QStringLiteral("select sum(sl) as expr1001,sum(je) as expr1002 from dd_rkmxbls "));
    out.qty = sums.field(QStringLiteral("expr1001")).asFloat();
    out.amount = sums.field(QStringLiteral("expr1002")).asFloat();
    sums.close();

    // A document goods were returned against must still hold what went
    // back to the supplier; its returned figures are kept through the save.
    const bool replaces = Entry::stored(kHeader, kKey, h.ddbh);
    const bool returned = replaces && HasReturns(StockInReturnBooks(), h.ddbh);
    if (returned) {
        const QString refusal = ReturnedShortfallRefusal(StockInReturnBooks(), h.ddbh, QStringLiteral("dd_rkmxbls"));
        if (!refusal.isEmpty())
            throw LedgerError(refusal);
    }

    Pieces pieces;
    Movements moves;
    if (replaces)
        takeBack(h.ddbh, pieces, moves);

    Entry::exec(dbhouse->qupbd,
                QStringLiteral("update dd_rkmxbls set khbh= :khbh,khmc= :khmc,khdz= :khdz,khpyzjh= :khpyzjh,lxr= :lxr,lxdh= :lxdh,ywy= :ywy "
                               ",htbh= :htbh ,drq= :drq,ddbh= :ddbh,cgdh= :cgdh,czy= :czy,ckmc= :ckmc "),
                {{QStringLiteral("khbh"), h.khbh},
                 {QStringLiteral("khmc"), h.khmc},
                 {QStringLiteral("khdz"), h.khdz},
                 {QStringLiteral("khpyzjh"), PinyinInitials(h.khmc)},
                 {QStringLiteral("lxr"), h.lxr},
                 {QStringLiteral("lxdh"), h.lxdh},
                 {QStringLiteral("ywy"), h.ywy},
                 {QStringLiteral("htbh"), h.htbh},
                 {QStringLiteral("drq"), Entry::dateValue(h.drq)},
                 {QStringLiteral("ddbh"), h.ddbh},
                 {QStringLiteral("cgdh"), h.cgdh},
                 {QStringLiteral("czy"), CurrentUserName},
                 {QStringLiteral("ckmc"), h.ckmc}});

    // The lines, copied as stamped; numbers without a value count 0, empty
    // dates stay empty.
    Entry::exec(dbhouse->qin,
                QStringLiteral("insert into dd_rkmxb(ddbh,cgdh,khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,sl,dj,je "
                               " ,czy,drq,bzsm,jhdj,htbh,ddzt,sfzx,scrq,qx,qxdw,yxrq,ph,pzwh,ckmc,slz,se,skfs)"
                               " select ddbh,cgdh,khbh,khmc,khdz,khpyzjh,lxr,lxdh,ywy,spbh,spmc,xhgg,sppyzjh,dw,"
                               "ifnull(sl,0),ifnull(dj,0),ifnull(je,0),czy, :drq,bzsm,ifnull(jhdj,0),htbh,ddzt,sfzx,scrq,"
                               "ifnull(cast(qx as integer),0),qxdw,yxrq,ph,pzwh,ckmc,ifnull(slz,0),ifnull(se,0), :skfs "
                               " from dd_rkmxbls order by iid "),
                {{QStringLiteral("drq"), Entry::dateValue(h.drq)}, {QStringLiteral("skfs"), h.skfs}});

    Query& lines = dbhouse->qsjbd;
    Entry::open(lines,
                QStringLiteral("select ddzt,") + kStockColumns + kRowExists.arg(QStringLiteral(":ckmc"))
                    + QStringLiteral(" from dd_rkmxbls l order by iid "),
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

    Entry::exec(dbhouse->qin,
                QStringLiteral("insert into dd_rkhzb(ddbh,cgdh,khbh,khmc,khdz,pyzjh,lxr,lxdh,ywy,sl,je,drq,czy,bzsm,htbh,ddzt,ckmc,se,skfs)"
                               " values(:ddbh,:cgdh,:khbh,:khmc,:khdz,:pyzjh,:lxr,:lxdh,:ywy,:sl,:je,:drq,:czy,:bzsm,:htbh,:ddzt,:ckmc,:se,:skfs )"),
                {{QStringLiteral("ddbh"), h.ddbh},
                 {QStringLiteral("cgdh"), h.cgdh},
                 {QStringLiteral("khbh"), h.khbh},
                 {QStringLiteral("khmc"), h.khmc},
                 {QStringLiteral("khdz"), h.khdz},
                 {QStringLiteral("pyzjh"), PinyinInitials(h.khmc)},
                 {QStringLiteral("lxr"), h.lxr},
                 {QStringLiteral("lxdh"), h.lxdh},
                 {QStringLiteral("ywy"), h.ywy},
                 {QStringLiteral("sl"), out.qty},
                 {QStringLiteral("je"), out.amount},
                 {QStringLiteral("drq"), Entry::dateValue(h.drq)},
                 {QStringLiteral("czy"), OperatorName},
                 {QStringLiteral("bzsm"), h.bzsm},
                 {QStringLiteral("htbh"), h.htbh},
                 {QStringLiteral("ddzt"), state},
                 {QStringLiteral("ckmc"), h.ckmc},
                 {QStringLiteral("se"), 0.0},
                 {QStringLiteral("skfs"), h.skfs}});

    if (returned)
        SpreadReturned(StockInReturnBooks(), h.ddbh);

    // Payment rows stay as the finance windows recorded them.
    RecomputePaidAmounts(SettledDocument::StockIn, h.ddbh);

    // The batch register is a convenience of the pickers: a failure there
    // keeps the document and drops only the batch rows.
    try {
        Transaction batches(dbhouse->adoconn);
        // Only goods without any register row can get one: those are looked
        // up once, each registered by its first line.
        QSet<QString> registered;
        Query known(QStringLiteral("qbatches"), &dbhouse->adoconn);
        Entry::open(known, QStringLiteral("select distinct spbh from dd_jyphb where spbh in (select spbh from dd_rkmxbls)"));
        for (known.first(); !known.eof(); known.next())
            registered.insert(nocaseKey(known.field(QStringLiteral("spbh")).asString()));
        for (StockLine line : stock) {
            const QString goods = nocaseKey(line.spbh);
            if (registered.contains(goods))
                continue;
            registered.insert(goods);
            line.ckmc = h.ckmc;
            RegisterFirstBatch(line);
        }
        batches.commit();
    } catch (const DbError&) {
    }

    tx.commit();
    return out;
}
