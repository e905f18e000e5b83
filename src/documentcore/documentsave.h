#pragma once
// The steps every document save and delete shares: each kind keeps its
// header and lines in the tables its DocumentKind names, and a save always
// numbers the document, totals its scratch lines, stamps them with the
// header, copies them and writes the header. Each save keeps its own rules
// (limits, points, prices, stock) in its own file and calls these inside
// its unit of work.
#include "documentcore/documentheader.h"
#include "documentcore/documentkind.h"
#include "ledger/stock.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <utility>
#include <vector>

struct ReturnBooks;
// Returns of kind `returns` (its returnsAgainst the source kind), whose
// source documents messages call `sourceNoun`.
ReturnBooks ReturnsAgainst(const DocumentKind& returns, const QString& sourceNoun);
// Why the source document `number` (called `sourceNoun`) may not be deleted:
// the stored documents of kind `returns` that name it; empty when none does.
QString ReturnedSourceRefusal(const DocumentKind& returns, const QString& sourceNoun, const QString& number);

// Header columns a save writes besides the shared ones, with their values.
using HeaderColumns = std::vector<std::pair<QString, QVariant>>;

// The number the save writes under (Entry::numberForSave); then the scratch
// lines' quantities are kept to six decimals (KeepScratchQuantities: one
// that vanishes there refuses the save), their amounts and taxes become
// those they are saved with, in cents (RecomputeScratchAmounts), and are
// totalled, the quantity kept as a quantity. A
// line or total beyond what the books hold refuses the save here
// (RefuseFiguresBeyondLimit).
SavedDocument NumberAndTotal(const DocumentKind& t, const QString& shown, const QString& opened,
                              const std::function<QString()>& draw);

// Copies the stamped scratch lines in their order into the document's
// lines, every line column of the kind as CopyValueExpression takes it
// (numbers without a value count 0, the quantity kept to six decimals,
// the unit that of the goods on file, 箱 on a whole-box line of a kind that
// counts them, the line's own for goods that keep none; empty dates stay
// empty, every line
// gets the header's date). A column in `bound` is written with its value
// instead, on every line; one the kind's lines do not share is added. A
// line of a kind that numbers its lines (hh) keeps the number it carries,
// unless an earlier line of the document took it; one without takes its
// row id.
void CopyScratchLines(const DocumentKind& t, const QDate& drq, const QVariantMap& bound = {});

// Writes the header: number, source, date, and as the kind's lines carry
// them the party, the warehouse (a transfer's two), the total quantity in
// the kind's quantity column (kept to six decimals), the amount and the state of the first line;
// then the operator and note. `extra` adds columns with their values.
void InsertDocumentHeader(const DocumentKind& t, const DocumentHeader& p, const QString& number,
                          const QString& source, const SavedDocument& totals, const QString& state,
                          const HeaderColumns& extra = {});

// The scratch lines in their order as the stock books read them, and the
// state (ddzt) of the first line: empty without lines or where the kind's
// lines carry none.
struct ScratchLines {
    std::vector<StockLine> lines;
    QString state;
};
ScratchLines ReadScratchLines(const DocumentKind& t);

// The stored lines of a document in their order, as the stock books read
// them; `columns` is what the query selects.
std::vector<StockLine> StoredStockLines(const DocumentKind& t, const QString& number,
                                        const QString& columns = QStringLiteral("*"));

// Deletes a stored document's lines and header.
void DeleteStoredDocument(const DocumentKind& t, const QString& number);

// Announces, inside the unit of work, that document `number` of kind `t`
// was stored or deleted: its header table and, for a kind that moves
// stock, the stock (dd_kcb), so open lists of either show it once the
// unit has committed.
void AnnounceDocument(const DocumentKind& t, const QString& number);

// What a return's save does besides the outline every return shares.
struct ReturnSaveSteps {
    const DocumentKind* kind = nullptr;
    const ReturnBooks* books = nullptr;
    std::function<QString()> draw;  // a new number
    double stockSign = 1;           // +1: the goods come back into stock, -1: they go out
    // Undoes the stored return of the number (its stock and whatever else
    // it booked) and deletes it; the source document it named.
    std::function<QString(const QString& number)> takeBack;
    // The source document's returned figures, from its stored returns.
    std::function<void(const QString& source)> spreadReturned;
    // Columns the lines are copied with a value instead of their own.
    QVariantMap copied;
    // Header columns of the return's own rules, from its totals; asked right
    // after the totals, so a failure there stops the save first.
    std::function<HeaderColumns(const SavedDocument&)> headerColumns;
    // Runs after the header is written.
    std::function<void()> afterHeader;
};

// A return's save as one unit of work: a line entered under another
// warehouse than the header's refused where the kind holds its lines to one
// (a stock-in return), its number and totals, the stored
// return of that number undone, the scratch lines stamped, checked against
// what the source document holds, copied and moved into the header's
// warehouse, the header written, then the returned figures of the source it
// names (the header's source) and of the one it named before. The number
// and totals it saved.
SavedDocument SaveReturnDocument(const ReturnSaveSteps& r, const DocumentHeader& h, const QString& opened);

// Runs work that the document does not depend on (the batch register) in
// a unit of work of its own inside the save: a database failure there
// drops only what that work wrote, and the save goes on. False when it
// failed: the save's result says so (SavedDocument::batchesNotRegistered).
// A full disk, or a failure that made SQLite roll back the whole save, is
// raised as it came: the save is refused with its reason.
bool KeepingDocumentOnFailure(const std::function<void()>& work);
