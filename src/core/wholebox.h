#pragma once
// Whole-box lines. A line of a stock-in, a stock-out, their returns, a
// purchase or a sales order may count whole boxes (sfzx): its quantity is
// typed and kept in boxes, and where it is shown as a line of its own its
// unit reads 箱. What it moves, and every total that adds quantities,
// counts pieces: boxes × the pieces per box the line keeps (its zxs,
// written by the save from the goods' 每箱数量 then), so that packing the
// goods anew changes no saved document. A line that keeps none (one being
// typed, or saved when the goods had none) counts the goods' first row, or
// the boxes themselves when the goods have none on file, as the stock
// report counts them. Transfers and write-offs count their plain quantity.
//
// The SQL forms name the line table (or its alias) they are read over, so
// that they stand in any select or sum over its rows.
#include <QString>

namespace WholeBox {

// The unit a whole-box line reads.
QString unit();

// The one rule of a line's pieces in one of its units: 1 on a line that
// does not count whole boxes (sfzx false); on a whole-box line the pieces
// per box it keeps (zxs) where it keeps some, else the goods' (goodsPerBox,
// their first row's 每箱数量); 0 where neither has any. A whole-box line
// that keeps its own count needs no goods' count: piecesPerUnit(true, zxs,
// 0) is 0 only where the goods' count decides. The stock books move, and
// every SQL form below counts, by this rule (the SQL function boxpieces,
// added by addSqlFunctions).
double piecesPerUnit(bool sfzx, double zxs, double goodsPerBox);

// Pieces in one unit of the line: piecesPerUnit with the goods' count
// looked up only where it decides, and where none is on file the boxes
// themselves (1), as lists and totals count such an old line.
QString perUnitSql(const QString& line);
// What a save writes into a line's zxs: the pieces per box of the goods'
// first row, 0 when the goods have none on file.
QString goodsPerBoxSql(const QString& line);
// The 每箱数量 of the first goods row of the code `code` (an SQL
// expression or parameter) as stored, NULL without a goods row: the goods'
// count piecesPerUnit takes.
QString goodsRowPerBoxSql(const QString& code);
// `quantity` (an expression over the line: "sl", "sl-thsl") in pieces.
QString piecesSql(const QString& line, const QString& quantity = QStringLiteral("sl"));
// The unit the line reads: 箱 on a whole-box line, else its dw.
QString unitSql(const QString& line);

// What a list of lines selects besides its columns, for grids and prints
// that show each line in its own unit and add them up in pieces: the unit
// as `xsdw` and the pieces per unit as `dwgs`.
QString shownColumnsSql(const QString& line);
inline constexpr const char* kShownUnit = "xsdw";
inline constexpr const char* kPiecesPerUnit = "dwgs";
// The same after a comma, to follow a select list, where the lines may
// count whole boxes; empty where they cannot.
QString shownColumnsAfterSql(const QString& line, bool wholeBoxes);

// Adds boxpieces(sfzx, zxs, goodsPerBox) (piecesPerUnit; NULL for 0) to
// every connection opened from now on.
void addSqlFunctions();

} // namespace WholeBox
