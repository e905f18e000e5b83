#pragma once
// The steps every document save and delete shares: stock-in and stock-out
// documents and their returns keep a header and lines of the same shape in
// tables of their own, and a save always numbers the document, totals its
// scratch lines, stamps them with the header, copies them and writes the
// header. Each save keeps its own rules (limits, points, prices, stock) in
// its own file and calls these inside its unit of work.
#include "ledger/stock.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <utility>
#include <vector>

// Who and what a document header names, read and checked by the entry
// window before anything is written.
struct DocumentParty {
    QString khbh, khmc, khdz, lxr, lxdh;  // supplier or customer
    QString ywy, htbh, bzsm, ckmc;
    QDate drq;
};

// Where a kind of document is kept.
struct DocumentStore {
    QString header;   // dd_rkhzb
    QString lines;    // dd_rkmxb
    QString scratch;  // dd_rkmxbls: the lines the entry window edits
    QString key;      // ddbh: the document's number in its header and lines
    QString source;   // cgdh: the document it was made from or returns against
};

// The tables of each kind of document.
const DocumentStore& StockInStore();
const DocumentStore& StockInReturnStore();
const DocumentStore& StockOutStore();
const DocumentStore& StockOutReturnStore();

struct ReturnBooks;
// Returns kept in `returns` against the documents kept in `source`, which
// messages call `sourceNoun`.
ReturnBooks ReturnsAgainst(const DocumentStore& source, const QString& sourceNoun, const DocumentStore& returns);

// The number a save writes under and the header totals of its lines.
struct DocumentTotals {
    QString number;
    bool renumbered = false;     // the shown number was stored meanwhile
    double qty = 0, amount = 0;  // sums of the lines' sl and je
};

// Columns a save writes besides the shared ones, each with what it gets: an
// SQL expression when copying lines, a value when writing the header.
using CopiedColumns = std::vector<std::pair<QString, QString>>;
using HeaderColumns = std::vector<std::pair<QString, QVariant>>;

// The number the save writes under (Entry::numberForSave); then the scratch
// lines' amounts become quantity × price, unrounded, and are totalled.
DocumentTotals NumberAndTotal(const DocumentStore& t, const QString& shown, const QString& opened,
                              const std::function<QString()>& draw);

// Every scratch line carries the header's party, date, number, source and
// warehouse, and the operator signed in when `stampOperator`.
void StampScratchLines(const DocumentStore& t, const DocumentParty& p, const QString& number,
                       const QString& source, bool stampOperator);

// Copies the stamped scratch lines in their order into the document's
// lines; numbers without a value count 0, empty dates stay empty, every
// line gets the header's date. `extra` adds columns with the expressions
// they are copied from (bound values from `params`).
void CopyScratchLines(const DocumentStore& t, const QDate& drq, const CopiedColumns& extra = {},
                      const QVariantMap& params = {});

// Writes the header: party, number, source, totals, the state of the first
// line, the operator; `extra` adds columns with their values.
void InsertDocumentHeader(const DocumentStore& t, const DocumentParty& p, const QString& number,
                          const QString& source, const DocumentTotals& totals, const QString& state,
                          const HeaderColumns& extra = {});

// The scratch lines in their order as the stock books read them, and the
// state (ddzt) of the first line: empty without lines.
struct ScratchLines {
    std::vector<StockLine> lines;
    QString state;
};
ScratchLines ReadScratchLines(const DocumentStore& t);

// The stored lines of a document in their order, as the stock books read
// them; `columns` is what the query selects.
std::vector<StockLine> StoredStockLines(const DocumentStore& t, const QString& number,
                                        const QString& columns = QStringLiteral("*"));

// Deletes a stored document's lines and header.
void DeleteStoredDocument(const DocumentStore& t, const QString& number);

// What a return's save does besides the outline every return shares.
struct ReturnSaveSteps {
    const DocumentStore* store = nullptr;
    const ReturnBooks* books = nullptr;
    std::function<QString()> draw;  // a new number
    bool stampOperator = true;      // the lines take the operator signed in
    double stockSign = 1;           // +1: the goods come back into stock, -1: they go out
    // Undoes the stored return of the number (its stock and whatever else
    // it booked) and deletes it; the source document it named.
    std::function<QString(const QString& number)> takeBack;
    // The source document's returned figures, from its stored returns.
    std::function<void(const QString& source)> spreadReturned;
    // Columns the lines are copied with besides the shared ones.
    CopiedColumns copied;
    QVariantMap copiedParams;
    // Header columns of the return's own rules, from its totals; asked right
    // after the totals, so a failure there stops the save first.
    std::function<HeaderColumns(const DocumentTotals&)> headerColumns;
    // Runs after the header is written.
    std::function<void()> afterHeader;
};

// A return's save as one unit of work: its number and totals, the stored
// return of that number undone, the scratch lines stamped, checked against
// what the source document holds, copied and moved into the header's
// warehouse, the header written, then the returned figures of the source it
// names and of the one it named before. The number and totals it saved.
DocumentTotals SaveReturnDocument(const ReturnSaveSteps& r, const DocumentParty& p, const QString& shown,
                                  const QString& opened, const QString& source);

// Runs work that the document does not depend on (the batch register) in
// a unit of work of its own inside the save: a database failure there
// drops only what that work wrote, and the save goes on.
void KeepingDocumentOnFailure(const std::function<void()>& work);
