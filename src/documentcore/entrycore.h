#pragma once
// What the entry windows compute apart from their widgets: reading typed
// numbers and dates, the number a save may use, the unsaved-lines check and
// the rows of a line workbook.
#include "core/linemath.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

class Query;
class XlsReader;
struct DocNumberRule;
struct DocumentHeader;
struct DocumentKind;
enum class PartyBook;

namespace Entry {

// A figure typed into a field or a grid's cell called `what`: none for
// blank text; anything else that is no number raises DbError naming the
// field ("数量“abc”不是有效的数字"). The one reading of typed figures.
std::optional<double> figure(const QString& text, const QString& what);
// A number typed into an edit: figure(), blanks read as 0.
double number(const QString& text, const QString& what);
// A quantity typed into a field called `what` (a line's 数量, 盘点数量,
// 库存上限 ...): as number(), refused with BeyondQuantityLimitMessage
// naming the field when it is 1,000,000,000 or more once kept to six
// decimals (a text written as a number of 1,000,000,000,000 or more too).
double typedQuantity(const QString& text, const QString& what);
// A line's quantity typed into an edit: typedQuantity(text, "数量"), kept
// to six decimals as the stock keeps it; a quantity the stock cannot hold
// (QuantityVanishes, 1e-7) raises DbError with its refusal, as an empty
// quantity is refused.
double quantity(const QString& text);
// The line's amount while quantity and price are typed: the quantity as
// the books keep it (six decimals) × the price, in cents (LineMath::amount),
// as the line will be stored; nothing while either text is no number (a
// lone "-", inf), so the amount shown stays.
std::optional<double> amountWhileTyping(const QString& sl, const QString& dj);

// How the amount field of a line came to hold its text.
enum class AmountFrom {
    Filled,  // the window wrote it from quantity × price, or it is empty
    Typed,   // the clerk typed or pasted it after the quantity and price
    Line,    // a line dialog showed the line's own amount, left as it was
};
// What a line's quantity, price and amount fields hold, and where the
// amount came from.
struct TypedFigures {
    QString sl, dj, je;
    AmountFrom amount = AmountFrom::Filled;
};
struct LineFigures {
    double sl = 0, dj = 0, je = 0;
};
// The figures a line takes from its fields: the one rule of the entry
// windows' line editors and of the line dialogs (修改信息). The quantity is
// kept to six decimals (quantity(): one that is no number or vanishes
// there raises its refusal), an empty price or amount reads 0. An amount
// the clerk typed is kept, in cents: it sets the price (amount ÷ quantity,
// LineMath::typedLine) unless the quantity × price typed gives it back; on
// a quantity of 0 it raises LineMath::zeroQuantityRefusal. The line's own
// amount, left as it was, stays where quantity × price gives it back
// (LineMath::keptAmount, as a save keeps it). An amount the window filled
// in, and an empty one, is the kept quantity × the price in cents
// (1.0000004 × 6.125 gives 6.12). A quantity, price or amount the books
// cannot hold raises DbError in the words of the save's refusal, naming
// the field the clerk typed
// ("金额“2499999999999.98”超出了账上能记的最大数字（须小于1万亿）"): an
// amount typed that comes to the bound in cents is the amount's, a price
// it sets beyond the bound is said to come from it.
LineFigures lineFigures(const TypedFigures& typed);
// A line whose amount the clerk typed over quantity sl and price dj, in the
// add's, the line dialogs' and the lines grid's words alike: the amount
// `je` (read from the text `typed`) kept in cents and the price it sets
// (LineMath::typedLine); raises DbError when the amount comes to the bound
// of the books in cents, when the quantity is 0, or when the price it sets
// reaches the bound (said to come from the amount).
LineMath::PricedLine typedAmountLine(double sl, double dj, double je, const QString& typed);

// A line as the add (输入完一行确定), a line dialog (修改信息, 调拨修改) or
// a cell of the lines grid leaves it, before it is written: its goods, its
// unit (empty: the goods' own, or left as it was) and whole-box mark, its
// figures as lineFigures (or the grid's rule) gives them, and the tax rate
// of the line (none: its goods').
struct LineToCheck {
    QString spbh;
    QString dw;
    bool sfzx = false;
    double sl = 0, dj = 0, je = 0;
    std::optional<double> slz;
    // Said after a unit refused on a line of single pieces: how whole
    // boxes are marked in the window (lineUnitRefusal).
    QString unitHint;
};
// What such a line is written with: its quantity as the books keep it, its
// price, its amount and, where the kind's lines carry one, its tax in
// cents; for a transfer, which moves goods at no price, its goods' purchase
// price and the quantity's worth at it.
struct CheckedLine {
    double sl = 0, dj = 0, je = 0, se = 0;
    double jhdj = 0, worth = 0;
};
// The add's checks of a line, the one rule that 输入完一行确定, every line
// dialog and the cells of the lines grid pass a line through before it is
// written: a unit that is not its goods' (lineUnitRefusal), a quantity the
// books cannot keep (QuantityToKeep), a price, an amount or a tax beyond
// the bound of the books (WithinLimit, MoneyToWrite), and a transfer line
// whose worth at its goods' purchase price reaches that bound. Raises
// DbError with the refusal in the words of the save.
CheckedLine checkedLine(const DocumentKind& k, const LineToCheck& line);

// The unit of the goods' first row; empty when the goods keep none. A line
// typed with an empty unit reads this one, as its save stores it.
QString goodsUnit(const QString& spbh);
// A date typed into an edit: raises DbError naming the field when the text
// is no date; empty text gives an invalid date when `allowEmpty`, else the
// same error.
QDate date(const QString& text, const QString& what, bool allowEmpty = false);

// What a document line or a stock dialog says of a goods code that no
// goods item has.
QString unknownGoodsMessage(const QString& spbh);
// Whether a goods item has the code (compared as the database compares
// codes); an empty code is none.
bool knownGoods(const QString& spbh);
// The last guard of a save: raises LedgerError with unknownGoodsMessage
// for the first of the kind's scratch lines whose goods code no goods item
// has, before the save writes anything.
void refuseUnknownGoods(const DocumentKind& k);
// The same guard for the party the header names, and its name: raises
// LedgerError ("供货商编号“螺丝”在供货商资料中不存在，请选择供货商！") when
// the kind's book (suppliers, customers, the branches a request goes to)
// has no party of the code; else gives the header naming the party as its
// book does, whatever name the window held, which the save then writes on
// the header, the lines and the money. An empty code is left to the
// windows, which ask for one; such a header, and one of a kind that names
// no party, comes back as it was.
DocumentHeader partyOnFile(const DocumentKind& k, const DocumentHeader& h);
// The same for a code of customers or suppliers that names no document
// (free income and expense): the name `book` gives the code, LedgerError
// naming the code when it has no party of it; an empty code is left to the
// caller and gives `typed`.
QString partyNameOnFile(PartyBook book, const QString& code, const QString& typed);

// Why a line of goods `spbh` may not be kept under the unit `dw`, for the
// user; empty when it may. A line reads its goods' own unit, or 箱 where it
// counts whole boxes (`sfzx` on a kind whose lines count them): any other
// unit, 箱 on a line of single pieces above all, would label its quantity
// as something else. An empty unit, and any unit of goods that keep none,
// pass. The text names the unit and the goods' unit; on a line of single
// pieces `piecesHint` follows, saying how whole boxes are marked where the
// line comes from.
QString lineUnitRefusal(const DocumentKind& k, const QString& spbh, const QString& dw, bool sfzx,
                        const QString& piecesHint);
// The last guard of a save: raises LedgerError with lineUnitRefusal for the
// first of the kind's scratch lines whose unit is refused, before the save
// writes anything.
void refuseUnitsNotOfTheirGoods(const DocumentKind& k);

// The warehouse the kind's scratch lines were taken from in `column` (ckmc;
// a transfer's dcckmc or drckmc): the first line's that names one; empty
// when no line does. A line typed, picked or imported into a window names
// the warehouse its header showed then; a line handed over from another
// document names none and goes where the header says.
QString scratchLinesWarehouse(const DocumentKind& k, const QString& column);
// The last guard of the saves of every kind that holds its lines to a
// warehouse (DocumentKind::lineWarehouses: the kinds whose lines take stock
// out of one): raises LedgerError when a scratch line names a warehouse
// other than the header's, before the save writes anything.
void refuseLinesOfOtherWarehouses(const DocumentKind& k, const DocumentHeader& h);

struct ImportedLine;
// Why an imported line may not come in under its unit (lineUnitRefusal of
// a kind that counts whole boxes, marked by TRUE in column L), for the
// user; empty when it may.
QString importedUnitRefusal(const ImportedLine& line);

// Whether a document of the kind with this number has a stored header.
bool stored(const DocumentKind& k, const QString& number);

// The number a save of the kind writes under. A document opened as stored
// keeps its number and replaces itself; any other document whose number
// has been stored meanwhile (another window, another workstation) gets
// `draw()`, so that a new document never replaces a stored one.
QString numberForSave(const QString& shown, const QString& opened, const DocumentKind& k,
                      const std::function<QString()>& draw);
// The same for numbers of a rule no document kind keeps (loan slips),
// stored in the rule's own table and column.
QString numberForSave(const QString& shown, const QString& opened, const DocNumberRule& rule,
                      const std::function<QString()>& draw);

// The four digits of today's document numbers after the stem
// (prefix + YYMMDD + operator id), as an integer; raises DbError when the
// number shown carries none.
int sequenceOf(const QString& number);

// One row of a line workbook (stock-in, purchase and stock-out line
// imports read the same twelve columns A to L).
struct ImportedLine {
    int sheetRow = 0;          // from 0, as the reader counts
    QString spbh, spmc, xhgg, dw;
    double sl = 0, dj = 0, je = 0;
    QDate scrq;                // invalid: none
    // Why the row cannot be imported (a production date that is no date, a
    // quantity, price or amount that is no number, a shelf life that is no
    // whole number), as the import names it; empty when it can.
    QString refusal;
    int qx = 0;
    QString qxdw;
    bool sfzx = false;         // column L "TRUE" in any letter case
};

// The lines of the first sheet below its heading row (ReadImportRows over
// columns A to L: a cell holding an error value refuses the sheet, naming
// its row and column), rows without goods code left out and named in
// `left`; empty cells take the values the import rules give (0, none,
// single piece); figures and dates written in full-width digits read as
// their ASCII digits, figures with thousands separators as written without
// them. A production date that is no date, a quantity, price or amount
// that is no number, a shelf life that is no whole number (abc, 1.5) and a
// quantity the stock cannot hold leave a refusal on the row.
struct LineWorkbook {
    std::vector<ImportedLine> lines;
    std::vector<int> left;  // sheet rows without goods code, from 0 as the reader counts
};
LineWorkbook readLineWorkbook(const XlsReader& xls);

} // namespace Entry
