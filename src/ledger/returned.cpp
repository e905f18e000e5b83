#include "ledger/returned.h"
#include "platform/db/nocase.h"

#include "ledger/books.h"
#include "core/dbwrites.h"
#include "core/booklimit.h"
#include "core/money.h"
#include "core/rounding.h"
#include "ledger/ledgererror.h"

#include <QHash>
#include <cmath>
#include <deque>

namespace {

// Quantities below this are rounding noise of double arithmetic.
constexpr double kEpsilon = 1e-9;

QString goodsKey(const QString& spbh) { return NocaseKey(spbh); }

struct Returned {
    double pieces = 0;
    double amount = 0;
};

// The return lines of every goods item in their stored order, each with its
// pieces and amount.
using Chunks = QHash<QString, std::deque<Returned>>;

// A line of the source in its stored order. Its pieces are counted only
// for goods a return moves: a whole-box line of goods whose pieces per box
// is gone must not stop a return that does not touch it.
struct SourceLine {
    qint64 iid = 0;
    QString key;
    StockLine line;
};

std::vector<SourceLine> sourceLines(const ReturnBooks& b, const QString& sourceNo)
{
    Books::OwnQuery q(QStringLiteral("select * from %1 where %2= :no order by iid ").arg(b.sourceLines, b.sourceKey),
                      {{QStringLiteral("no"), sourceNo}});
    std::vector<SourceLine> out;
    for (q.first(); !q.eof(); q.next()) {
        const StockLine line = StockLineOf(q);
        out.push_back({q.field(QStringLiteral("iid")).asInteger(), goodsKey(line.spbh), line});
    }
    return out;
}

// The lines of the stored returns of the source per goods item; `except`
// leaves one return out, `only` (when given) keeps the goods it names.
Chunks storedReturns(const ReturnBooks& b, const QString& sourceNo, const QString& except,
                     const QHash<QString, double>* only = nullptr)
{
    Books::OwnQuery q(QStringLiteral("select * from %1 where %2 in (select %2 from %3 where %4= :no and %2<> :except) "
                                     "order by iid ")
                          .arg(b.returnLines, b.returnKey, b.returnHeader, b.returnSource),
                      {{QStringLiteral("no"), sourceNo}, {QStringLiteral("except"), except}});
    Chunks out;
    for (q.first(); !q.eof(); q.next()) {
        const StockLine line = StockLineOf(q);
        const QString key = goodsKey(line.spbh);
        if (!only || only->contains(key))
            out[key].push_back({LinePieces(line), q.field(QStringLiteral("je")).asFloat()});
    }
    return out;
}

double piecesOf(const std::deque<Returned>& chunks)
{
    double n = 0;
    for (const Returned& r : chunks)
        n += r.pieces;
    return n;
}

QString number(double v) { return QString::number(v, 'g', 15); }

} // namespace

QString ReturnLimitRefusal(const ReturnBooks& b, const QString& sourceNo, const QString& returnNo,
                           const std::vector<StockLine>& lines)
{
    if (sourceNo.isEmpty())
        return QString();
    // Goods in the order of their first line, each with all its lines.
    std::vector<QString> order;
    QHash<QString, double> wanted;
    QHash<QString, const StockLine*> first;
    for (const StockLine& line : lines) {
        const QString key = goodsKey(line.spbh);
        if (!first.contains(key)) {
            first.insert(key, &line);
            order.push_back(key);
        }
        wanted[key] += LinePieces(line);
    }
    QHash<QString, double> received;
    for (const SourceLine& s : sourceLines(b, sourceNo))
        if (wanted.contains(s.key))
            received[s.key] += LinePieces(s.line);
    const Chunks others = storedReturns(b, sourceNo, returnNo, &wanted);
    for (const QString& key : order) {
        const double left = received.value(key) - piecesOf(others.value(key));
        if (wanted.value(key) > left + kEpsilon) {
            const StockLine& line = *first.value(key);
            return QStringLiteral("商品「%1（%2）」退货%3，超过%4%5的可退数量%6，不能保存！")
                .arg(line.spmc, line.spbh, number(wanted.value(key)), b.sourceNoun, sourceNo, number(std::max(left, 0.0)));
        }
    }
    return QString();
}

void RefuseOverReturn(const ReturnBooks& b, const QString& sourceNo, const QString& returnNo,
                      const std::vector<StockLine>& lines)
{
    const QString refusal = ReturnLimitRefusal(b, sourceNo, returnNo, lines);
    if (!refusal.isEmpty())
        throw LedgerError(refusal);
}

void SpreadReturned(const ReturnBooks& b, const QString& sourceNo)
{
    if (sourceNo.isEmpty())
        return;
    // Each return line goes, with its own amount, to the source lines in
    // their order that still have room.
    Chunks left = storedReturns(b, sourceNo, QString());
    double returnedQuantity = 0;
    for (const SourceLine& s : sourceLines(b, sourceNo)) {
        double pieces = 0, thje = 0, thsl = 0;
        std::deque<Returned>& queue = left[s.key];
        if (!queue.empty()) {
            const double room = LinePieces(s.line);
            while (!queue.empty() && room - pieces > kEpsilon) {
                Returned& front = queue.front();
                const double taken = std::min(front.pieces, room - pieces);
                // A share of a return line is its part of the amount in
                // cents; the last takes what is left of it.
                const double share = front.pieces - taken <= kEpsilon ? front.amount
                                                                      : RoundDec(front.amount * taken / front.pieces, 2);
                pieces += taken;
                thje += share;
                front.pieces -= taken;
                front.amount -= share;
                if (front.pieces <= kEpsilon)
                    queue.pop_front();
            }
            // In the line's own unit: boxes on a whole-box line.
            thsl = !s.line.sfzx ? pieces : room > 0 ? s.line.sl * pieces / room : 0;
        }
        returnedQuantity += pieces;
        // However many returns add up to it, the returned amount stays
        // within what the books hold.
        WithinLimit(thje, QStringLiteral("退货金额"));
        dbwrites->qup.run(QStringLiteral("update %1 set thsl= :thsl,thje= :thje where iid= :iid ").arg(b.sourceLines),
                    {{QStringLiteral("thsl"), thsl}, {QStringLiteral("thje"), Cents(thje)}, {QStringLiteral("iid"), s.iid}});
    }
    // The header's quantity is in pieces, like its own sl; its amount is
    // what the returns hold.
    Books::OwnQuery totals(QStringLiteral("select sum(je) as expr1002 from %1 where %2= :no ").arg(b.returnHeader, b.returnSource),
                           {{QStringLiteral("no"), sourceNo}});
    const double returnedAmount = totals.field(QStringLiteral("expr1002")).asFloat();
    WithinLimit(returnedAmount, QStringLiteral("退货金额"));
    dbwrites->qup.run(QStringLiteral("update %1 set thsl= :thsl,thje= :thje where %2= :no ").arg(b.sourceHeader, b.sourceKey),
                {{QStringLiteral("thsl"), returnedQuantity},
                 {QStringLiteral("thje"), Cents(returnedAmount)},
                 {QStringLiteral("no"), sourceNo}});
}

bool HasReturns(const ReturnBooks& b, const QString& sourceNo)
{
    if (sourceNo.isEmpty())
        return false;
    Books::OwnQuery q(QStringLiteral("select 1 from %1 where %2= :no limit 1 ").arg(b.returnHeader, b.returnSource),
                      {{QStringLiteral("no"), sourceNo}});
    return !q.isEmpty();
}

void RefuseReturnedShortfall(const ReturnBooks& b, const QString& sourceNo, const QString& linesTable)
{
    if (!HasReturns(b, sourceNo))
        return;
    QHash<QString, double> kept;
    {
        Books::OwnQuery q(QStringLiteral("select * from %1 order by iid ").arg(linesTable), {});
        for (q.first(); !q.eof(); q.next()) {
            const StockLine line = StockLineOf(q);
            kept[goodsKey(line.spbh)] += LinePieces(line);
        }
    }
    // Returned pieces per goods item, in the order the returns hold them.
    Books::OwnQuery q(QStringLiteral("select * from %1 where %2 in (select %2 from %3 where %4= :no) order by iid ")
                          .arg(b.returnLines, b.returnKey, b.returnHeader, b.returnSource),
                      {{QStringLiteral("no"), sourceNo}});
    std::vector<QString> order;
    QHash<QString, double> returned;
    QHash<QString, StockLine> first;
    for (q.first(); !q.eof(); q.next()) {
        const StockLine line = StockLineOf(q);
        const QString key = goodsKey(line.spbh);
        if (!first.contains(key)) {
            first.insert(key, line);
            order.push_back(key);
        }
        returned[key] += LinePieces(line);
    }
    for (const QString& key : order) {
        if (kept.value(key) + kEpsilon < returned.value(key)) {
            const StockLine& line = first.value(key);
            throw LedgerError(QStringLiteral("商品「%1（%2）」已退货%3，%4%5中的数量%6不能少于已退数量，不能保存！")
                .arg(line.spmc, line.spbh, number(returned.value(key)), b.sourceNoun, sourceNo, number(kept.value(key))));
        }
    }
}
