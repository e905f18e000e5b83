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
#include <optional>

namespace {

// Quantities below this are rounding noise of double arithmetic.
constexpr double kEpsilon = 1e-9;

QString goodsKey(const QString& spbh) { return NocaseKey(spbh); }

struct Returned {
    double pieces = 0;
    double amount = 0;
    qint64 link = 0;  // the number of the source line it was picked from; 0: none
};

// The return lines of every goods item in their stored order, each with its
// pieces and amount.
using Chunks = QHash<QString, std::deque<Returned>>;

// A line of the source in its stored order, with its number (hh; its row id
// where it has none). Its pieces are counted only for goods a return
// moves: a whole-box line of goods whose pieces per box is gone must not
// stop a return that does not touch it.
struct SourceLine {
    qint64 iid = 0;
    qint64 number = 0;
    QString key;
    StockLine line;
};

std::vector<SourceLine> sourceLines(const ReturnBooks& b, const QString& sourceNo)
{
    Books::OwnQuery q(QStringLiteral("select *,ifnull(hh,iid) as number from %1 where %2= :no order by iid ").arg(b.sourceLines, b.sourceKey),
                      {{QStringLiteral("no"), sourceNo}});
    std::vector<SourceLine> out;
    for (q.first(); !q.eof(); q.next()) {
        const StockLine line = StockLineOf(q);
        out.push_back({q.field(QStringLiteral("iid")).asInteger(), q.field(QStringLiteral("number")).asInteger(),
                       goodsKey(line.spbh), line});
    }
    return out;
}

// The place (from 0) of the source line of goods `key` numbered `number`;
// none where no line of those goods has the number (a return line whose
// goods were changed, or one of a line since deleted).
std::optional<size_t> lineOf(const std::vector<SourceLine>& source, const QString& key, qint64 number)
{
    if (number == 0)
        return std::nullopt;
    for (size_t i = 0; i < source.size(); ++i)
        if (source[i].number == number && source[i].key == key)
            return i;
    return std::nullopt;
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
            out[key].push_back({LinePieces(line), q.field(QStringLiteral("je")).asFloat(), line.sourceLine});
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

QString goodsName(const StockLine& line) { return QStringLiteral("%1（%2）").arg(line.spmc, line.spbh); }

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
    const std::vector<SourceLine> source = sourceLines(b, sourceNo);
    QHash<QString, double> received;
    for (const SourceLine& s : source)
        if (wanted.contains(s.key))
            received[s.key] += LinePieces(s.line);
    const Chunks others = storedReturns(b, sourceNo, returnNo, &wanted);
    for (const QString& key : order) {
        const double left = received.value(key) - piecesOf(others.value(key));
        if (wanted.value(key) > left + kEpsilon) {
            const StockLine& line = *first.value(key);
            return QStringLiteral("商品「%1」退货%2，超过%3%4的可退数量%5，不能保存！")
                .arg(goodsName(line), number(wanted.value(key)), b.sourceNoun, sourceNo, number(std::max(left, 0.0)));
        }
    }
    // A line picked from a source line takes back no more than that line
    // received less what other returns picked from it took.
    std::vector<double> picked(source.size()), pickedBefore(source.size());
    std::vector<const StockLine*> firstPicked(source.size());
    for (const StockLine& line : lines)
        if (const auto i = lineOf(source, goodsKey(line.spbh), line.sourceLine)) {
            picked[*i] += LinePieces(line);
            if (!firstPicked[*i])
                firstPicked[*i] = &line;
        }
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        for (const Returned& r : it.value())
            if (const auto i = lineOf(source, it.key(), r.link))
                pickedBefore[*i] += r.pieces;
    for (size_t i = 0; i < source.size(); ++i) {
        if (!firstPicked[i])
            continue;
        const double left = LinePieces(source[i].line) - pickedBefore[i];
        if (picked[i] > left + kEpsilon)
            return QStringLiteral("商品「%1」退货%2，超过%3%4第%5行的可退数量%6，不能保存！")
                .arg(goodsName(*firstPicked[i]), number(picked[i]), b.sourceNoun, sourceNo)
                .arg(i + 1)
                .arg(number(std::max(left, 0.0)));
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
    const std::vector<SourceLine> source = sourceLines(b, sourceNo);
    Chunks left = storedReturns(b, sourceNo, QString());
    // What each source line received, read only for goods that came back.
    std::vector<std::optional<double>> rooms(source.size());
    const auto room = [&](size_t i) {
        if (!rooms[i])
            rooms[i] = LinePieces(source[i].line);
        return *rooms[i];
    };
    std::vector<double> pieces(source.size()), thje(source.size());
    // Moves as much of return line r onto source line i as it has room
    // for, with its part of the amount in cents; the last part takes what
    // is left of it.
    const auto take = [&](Returned& r, size_t i) {
        const double taken = std::min(r.pieces, room(i) - pieces[i]);
        if (taken <= kEpsilon)
            return;
        const double share = r.pieces - taken <= kEpsilon ? r.amount : RoundDec(r.amount * taken / r.pieces, 2);
        pieces[i] += taken;
        thje[i] += share;
        r.pieces -= taken;
        r.amount -= share;
    };
    // A return line picked from a source line goes onto that line; the
    // rest (lines typed into the return, those of an earlier version, what
    // a line picked from holds no more room for) goes to the goods' lines
    // in their order that still have room.
    for (auto it = left.begin(); it != left.end(); ++it)
        for (Returned& r : it.value())
            if (const auto i = lineOf(source, it.key(), r.link))
                take(r, *i);
    for (size_t i = 0; i < source.size(); ++i) {
        std::deque<Returned>& queue = left[source[i].key];
        while (!queue.empty() && room(i) - pieces[i] > kEpsilon) {
            take(queue.front(), i);
            if (queue.front().pieces <= kEpsilon)
                queue.pop_front();
        }
    }
    double returnedQuantity = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        const SourceLine& s = source[i];
        // In the line's own unit: boxes on a whole-box line.
        const double thsl = pieces[i] == 0 ? 0 : !s.line.sfzx ? pieces[i] : room(i) > 0 ? s.line.sl * pieces[i] / room(i) : 0;
        returnedQuantity += pieces[i];
        // However many returns add up to it, the returned amount stays
        // within what the books hold.
        dbwrites->qup.run(QStringLiteral("update %1 set thsl= :thsl,thje= :thje where iid= :iid ").arg(b.sourceLines),
                    {{QStringLiteral("thsl"), thsl},
                     {QStringLiteral("thje"), MoneyToWrite(thje[i], QStringLiteral("退货金额"))},
                     {QStringLiteral("iid"), s.iid}});
    }
    // The header's quantity is in pieces, like its own sl; its amount is
    // what the returns hold.
    Books::OwnQuery totals(QStringLiteral("select sum(je) as expr1002 from %1 where %2= :no ").arg(b.returnHeader, b.returnSource),
                           {{QStringLiteral("no"), sourceNo}});
    const double returnedAmount = MoneyToWrite(totals.field(QStringLiteral("expr1002")).asFloat(), QStringLiteral("退货金额"));
    dbwrites->qup.run(QStringLiteral("update %1 set thsl= :thsl,thje= :thje where %2= :no ").arg(b.sourceHeader, b.sourceKey),
                {{QStringLiteral("thsl"), returnedQuantity},
                 {QStringLiteral("thje"), returnedAmount},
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
    // The lines about to be stored, with the numbers they keep.
    struct Kept {
        qint64 number;
        QString key;
        double pieces;
        StockLine line;
    };
    std::vector<Kept> lines;
    QHash<QString, double> kept;
    {
        Books::OwnQuery q(QStringLiteral("select *,hh as number from %1 order by iid ").arg(linesTable), {});
        for (q.first(); !q.eof(); q.next()) {
            const StockLine line = StockLineOf(q);
            const double pieces = LinePieces(line);
            lines.push_back({q.field(QStringLiteral("number")).asInteger(), goodsKey(line.spbh), pieces, line});
            kept[lines.back().key] += pieces;
        }
    }
    // Returned pieces per goods item, in the order the returns hold them,
    // and per stored line they were picked from.
    const std::vector<SourceLine> stored = sourceLines(b, sourceNo);
    std::vector<double> picked(stored.size());
    std::vector<StockLine> firstPicked(stored.size());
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
        const double pieces = LinePieces(line);
        returned[key] += pieces;
        if (const auto i = lineOf(stored, key, line.sourceLine)) {
            if (picked[*i] == 0)
                firstPicked[*i] = line;
            picked[*i] += pieces;
        }
    }
    for (const QString& key : order) {
        if (kept.value(key) + kEpsilon < returned.value(key)) {
            const StockLine& line = first.value(key);
            throw LedgerError(QStringLiteral("商品「%1」已退货%2，%3%4中的数量%5不能少于已退数量，不能保存！")
                .arg(goodsName(line), number(returned.value(key)), b.sourceNoun, sourceNo, number(kept.value(key))));
        }
    }
    // A line goods were returned from keeps at least what was returned
    // from it, and stays a line of those goods.
    for (size_t i = 0; i < stored.size(); ++i) {
        if (picked[i] <= kEpsilon)
            continue;
        size_t at = 0;
        while (at < lines.size() && !(lines[at].number == stored[i].number && lines[at].key == stored[i].key))
            ++at;
        if (at == lines.size())
            throw LedgerError(QStringLiteral("%1%2原来第%3行的商品「%4」已退货%5，这一行不能删除，也不能换成别的商品，不能保存！")
                                  .arg(b.sourceNoun, sourceNo)
                                  .arg(i + 1)
                                  .arg(goodsName(firstPicked[i]), number(picked[i])));
        if (lines[at].pieces + kEpsilon < picked[i])
            throw LedgerError(QStringLiteral("%1%2第%3行的商品「%4」已退货%5，这一行的数量%6不能少于已退数量，不能保存！")
                                  .arg(b.sourceNoun, sourceNo)
                                  .arg(at + 1)
                                  .arg(goodsName(lines[at].line), number(picked[i]), number(lines[at].pieces)));
    }
}
