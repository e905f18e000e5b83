#pragma once
#include "ledger/stock.h"

#include <QString>
#include <vector>

// Returns against a source document, on either side: stock-in returns
// against stock-in documents, stock-out returns against stock-out
// documents. Each side names its tables; the rule is the same.
struct ReturnBooks {
    QString sourceHeader;  // dd_rkhzb
    QString sourceLines;   // dd_rkmxb (with iid, thsl, thje)
    QString sourceKey;     // ddbh: the source's number in its header and lines
    QString sourceNoun;    // 入库单: the source document in messages
    QString returnHeader;  // dd_rkhzbth
    QString returnLines;   // dd_rkmxbth
    QString returnKey;     // ddbh: the return's number in its header and lines
    QString returnSource;  // cgdh: the header column naming the source
};

// A return line picked from a line of the source names that line's number
// (StockLine::sourceLine, the return line's yhh; the source line's hh, its
// row id where it has none): what it takes back is booked on that line and
// counted against it. A return line that names none, or a line of other
// goods than its own (its goods changed since), counts against its goods
// alone.

// Why the lines of return `returnNo` may not be returned against
// `sourceNo`, for the user; empty when they may. Per goods item (in pieces:
// whole boxes count sl × pieces per box), what the source received less
// what its other stored returns took back must cover these lines; the
// message names the first goods item that is not covered. Then per source
// line, what the lines picked from it take must be covered by what it
// received less what other returns picked from it took; the message names
// the line by its place in the source ("第2行"). A whole-box line
// of these goods without pieces per box raises LedgerError; lines of other
// goods are not counted.
QString ReturnLimitRefusal(const ReturnBooks& books, const QString& sourceNo, const QString& returnNo,
                           const std::vector<StockLine>& lines);
// What a return's save checks before it writes: ReturnLimitRefusal's
// message, when there is one, raised as LedgerError.
void RefuseOverReturn(const ReturnBooks& books, const QString& sourceNo, const QString& returnNo,
                      const std::vector<StockLine>& lines);

// Sets the returned quantity and amount (thsl, thje) of the source's lines
// and header to what its stored returns hold. A return line picked from a
// source line goes onto that line, up to its own quantity (in pieces); the
// rest, per goods item in the stored order of the return lines, is spread
// over the source lines of that goods in their stored order, each taking
// up to what it has left, each return line's amount going with its pieces
// (a part of it in cents, the last part what is left); lines left over
// get 0. A line's thsl is in its own unit (boxes on a
// whole-box line), and the header's thsl is their pieces, as its sl; the
// header's thje is the returns' total amount. Only goods that were
// returned are counted in pieces. With no return stored every figure
// becomes 0. Runs in the caller's unit of work.
void SpreadReturned(const ReturnBooks& books, const QString& sourceNo);

// Whether any return is stored against `sourceNo`.
bool HasReturns(const ReturnBooks& books, const QString& sourceNo);

// What a save of source `sourceNo` checks before it replaces the stored
// lines with those of `linesTable` (a scratch table of the source's line
// columns, with the numbers hh the stored lines keep): per goods item (in
// pieces) they must still hold what the returns stored against the source
// took back, and each stored line goods were picked from must still be
// there, of those goods, holding at least what was picked from it;
// otherwise LedgerError names the first goods item or line short of it.
void RefuseReturnedShortfall(const ReturnBooks& books, const QString& sourceNo, const QString& linesTable);
