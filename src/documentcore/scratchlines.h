#pragma once
// The lines of the document being typed (a kind's scratch table), changed
// and read without a window: each change is one unit of work on the scratch
// connection, so the lines are changed whole or left as they were. The entry
// windows read their controls, call one of these and show the result.
// Every function here that writes a line's quantity (the kind's quantity
// column) keeps it to six decimals, as the stock keeps it, and refuses one
// other than 0 that vanishes there with DbError in the line editors' words
// (QuantityToKeep, core/linequantity.h) before anything is written.
#include <QString>
#include <QVariantMap>
#include <cstddef>
#include <functional>
#include <vector>

struct DocumentHeader;
struct DocumentKind;

// One scratch line: column → value.
using LineRows = std::vector<QVariantMap>;

// Empties the kind's scratch lines, then inserts the rows in their order.
void ReplaceScratchLines(const DocumentKind& k, const LineRows& rows);
// Inserts the rows after the scratch lines already typed, in their order.
// `written(i)` runs once row i is in, with the rows before it; when it
// raises, nothing of the rows is kept.
void AppendScratchLines(const DocumentKind& k, const LineRows& rows,
                        const std::function<void(std::size_t)>& written = {});

// Empties the kind's scratch lines (a new document, 全部删除).
void ClearScratchLines(const DocumentKind& k);
// Deletes one scratch line by its iid (删除一行).
void DeleteScratchLine(const DocumentKind& k, qint64 iid);
// Writes `values` (column → value) into the scratch line `iid`, the other
// columns left as they are (the line dialogs' 确定); a quantity among them
// is kept, or refused, as above, and an amount (je, se, dbje) is written
// in cents, refused at the bound of the books (MoneyToWrite), as it is by
// the two above.
void ChangeScratchLine(const DocumentKind& k, qint64 iid, const QVariantMap& values);
// A value the clerk typed into one cell of scratch line `iid` in the entry
// window's grid, written in one statement or not at all. Text goes in as
// typed (blank is no value). A quantity, price or amount is read as the
// line editors read it (Entry::figure: DbError naming the column,
// "数量“abc”不是有效的数字", when it is no number) and a quantity is kept or
// refused as above;
// then the line keeps its amount where quantity × price gives it back, or
// takes quantity × price, in cents (LineMath::keptAmount), except that an
// amount typed over with quantity and price as they were is the clerk's and
// sets the price (LineMath::typedLine; refused on a quantity of 0). Where
// the kind's lines carry a tax it follows the amount. The line so changed
// passes the add's checks (Entry::checkedLine): a quantity, price, amount,
// tax or transfer line's worth beyond what the books hold refuses the whole
// edit, as 输入完一行确定 refuses such a line.
void TypeIntoScratchLine(const DocumentKind& k, qint64 iid, const QString& column, const QVariant& value);
// Replaces the scratch lines by the stored lines of document `number` in
// their stored order, whole or not at all (前一张/后一张, 修改), each
// quantity as the books keep it (one an older version stored with more
// decimals comes in kept, one that vanishes as 0, which it moved). A kind whose
// line columns do not carry the operator gives the copied lines
// `operatorName`, the operator at work.
void CopyStoredToScratch(const DocumentKind& k, const QString& number, const QString& operatorName = {});

// Every scratch line's amount becomes the amount it is saved with, in
// cents (LineMath::keptAmount: an amount that quantity × price gives back
// stays, any other becomes quantity × price), and its tax, where the kind's
// lines carry one, amount × rate / 100 in cents. A transfer's lines carry
// no price and are left alone. Lines put in by ReplaceScratchLines and
// AppendScratchLines already hold these amounts.
void RecomputeScratchAmounts(const DocumentKind& k);

// Before a save copies the scratch lines and before a print reads them,
// every line carries the header: the document's number and source, the
// date, the party (and its pinyin initials) where the kind's lines name
// one, the warehouse or a transfer's two warehouses; a save also the
// operator signed in where the kind stamps one, and on a kind that counts
// whole boxes the goods' pieces per box on every line that keeps none (0
// where the goods have none). The one place that writes the header onto
// the lines.
// What header and lines alike take from the header typed: the source, the
// party where the kind's lines name one (its initials under `initials`:
// pyzjh on a header, khpyzjh on a line), the date and the warehouses. The
// number is the caller's to add.
std::vector<std::pair<QString, QVariant>> NamedByHeader(const DocumentKind& k, const DocumentHeader& h,
                                                        const QString& initials);
enum class StampFor { Save, Print };
void StampScratchLines(const DocumentKind& k, const DocumentHeader& h, StampFor use);

// The sums of the scratch lines: quantity (a transfer's dbsl; whole-box
// lines in pieces where the kind counts them), amount and tax; 0 where the
// kind's lines carry none. The amount the form prints, the sum of the line
// amounts each rounded to cents, is shownAmount.
struct LineTotals {
    double qty = 0, amount = 0, tax = 0;
    double shownAmount = 0;
};
LineTotals ScratchTotals(const DocumentKind& k);

// The last check of a save before it writes: raises DbError in the line
// editors' words when a scratch line's quantity, price, amount or tax, or
// one of the totals, is beyond what the books hold (core/booklimit.h).
void RefuseFiguresBeyondLimit(const DocumentKind& k, const LineTotals& totals);
// Before a save reads the lines: a scratch line whose quantity vanishes at
// six decimals (one put in by hand or by an older version) raises DbError
// with its refusal, as the line editors refuse it; then every line's
// quantity is kept to six decimals, so that the lines stored and the stock
// they move read one figure.
void KeepScratchQuantities(const DocumentKind& k);

// Whether the scratch lines hold work that is not stored: there are lines,
// and document `number` has no stored lines or they differ in any of the
// kind's compared columns (in iid order, numbers as numbers).
bool UnsavedLines(const DocumentKind& k, const QString& number);

// The prices and origin of a goods code from the goods table; all empty
// (found false) when the code has none.
struct GoodsPrices {
    bool found = false;
    double jhdj = 0, zxjhdj = 0, xsdj = 0, slz = 0;
    QString cd;
};
GoodsPrices GoodsPricesOf(const QString& spbh);
