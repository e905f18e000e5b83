#pragma once
#include "core/linequantity.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Query;

// One document line as the stock table sees it. Callers fill it from their
// scratch or stored lines (StockLineOf) or by hand; a null date is an empty
// date and is stored as NULL.
struct StockLine {
    QString spbh, spmc, xhgg, dw;
    double sl = 0;        // quantity as entered: boxes on a whole-box line
    bool sfzx = false;    // whole-box line
    double zxs = 0;       // the pieces per box it was saved with; 0: none kept, the goods' count
    QDate scrq, yxrq;
    QString ph, pzwh;
    QString cd;           // becomes dd_kcb.cd of a new row: the line's note, a transfer's manufacturer
    QString ckmc;         // the line's warehouse; empty on a transfer line, which has two
    qint64 sourceLine = 0;  // a return line: the number (hh) of the source line it was picked from; 0: none
};

// The current row of any line table (scratch or stored) that carries the
// columns of StockLine under their own names. A transfer line gives its
// quantity from dbsl and cd from its manufacturer sccj; other lines give cd
// from their note bzsm; a return line gives sourceLine from yhh. Columns a
// table lacks stay empty.
StockLine StockLineOf(Query& q);
// StockLineOf for row after row of one query: its columns are found once.
class StockLineReader {
public:
    explicit StockLineReader(Query& q);
    StockLine read() const;  // the current row

private:
    Query& q_;
    int spbh_, spmc_, xhgg_, dw_, sl_, sfzx_, zxs_, scrq_, yxrq_, ph_, pzwh_, cd_, ckmc_, yhh_;  // -1: the table lacks it
};

// The stock table dd_kcb and the batch register dd_jyphb. Nothing else
// writes them. No operation opens or commits a transaction: each runs inside
// the caller's unit of work, so a save that fails part-way leaves both
// tables as they were.

// Pieces a line moves: sl × its pieces per unit by WholeBox::piecesPerUnit
// (the line's own pieces per box where it keeps them, else the goods'); a
// whole-box line of goods without pieces per box (0, empty, or no goods
// row) that keeps none raises LedgerError naming the goods. Stock-in and stock-out
// documents and their returns move this; transfers and write-offs move their
// plain quantity.
double LinePieces(const StockLine& line);

// Stock quantities are kept to six decimals, as every quantity of the
// books is (core/linequantity.h): more than any quantity a shop types, and
// enough to keep binary noise (0.1 + 0.2 − 0.3) out of the table.
inline constexpr int kStockDecimals = kQuantityDecimals;
// A quantity as the stock table holds it: KeptQuantity, and a value that
// is no finite number (an inf or NULL left in an old database) counts as
// 0, so it neither grows without end nor spreads to later movements.
double StockQuantity(double v);

// Every operation that writes a quantity stores it as StockQuantity gives it
// and refuses one that is no finite number with a LedgerError naming the
// goods, one of NumberText::Limit or more as WithinLimit does
// (core/booklimit.h), naming the goods too. A quantity given to be written
// (a stock or opening stock set, a new row's, a limit) that vanishes at six
// decimals is refused by QuantityToKeep before anything is written; a
// movement is kept to six decimals before it is added, so a row moves by
// the figure its line keeps, and one that vanishes moves nothing. A row
// whose limits were set (it holds a state kczt) gets the state
// of its new quantity with it, by StockState; a row without limits keeps no
// state.

// kcsl of the pair as a stock quantity; 0 when there is no row.
double StockOf(const QString& spbh, const QString& ckmc);
// Whether the pair has a stock row.
bool HasStockRow(const QString& spbh, const QString& ckmc);

// Adds n (signed pieces) to kcsl of the pair; a stored quantity that is no
// finite number is taken as 0. A movement is never lost: a pair without a
// row gets one first, at 0, with the goods master's name, model and unit
// (empty when the code has no goods row) and no batch data.
void ChangeStock(const QString& spbh, const QString& ckmc, double n);
// The movement of a document line: EnsureStockRow with the line's values,
// then ChangeStock. n is signed; callers pass LinePieces or the plain
// quantity, as their document moves it.
void MoveStock(const StockLine& line, const QString& ckmc, double n);

// Inserts a row of the pair with the line's names and batch data, the
// goods' own unit (the line's for a code without goods), pinyin initials of
// its name, dj = kcje = 0 and kcsl = the given quantity.
void CreateStockRow(const StockLine& values, const QString& ckmc, double kcsl);
// Creates the pair's row with the start quantity when there is none;
// true when it did.
bool EnsureStockRow(const StockLine& line, const QString& ckmc, double startQuantity = 0);

// kcsl := n on the pair's rows; a missing row stays missing.
void SetStockQuantity(const QString& spbh, const QString& ckmc, double n);
// Opening entry: kcsl := qcsl := n on the pair's rows, or a new row with
// both quantities n, the goods' code, name, model and unit of `goods`,
// empty dates and empty batch data. True when it created the row.
bool SetOpeningStock(const StockLine& goods, const QString& ckmc, double n);
// qcsl := n on the pair's rows.
void SetOpeningQuantity(const QString& spbh, const QString& ckmc, double n);

// Upper and lower limits of the row with kczt from its current quantity.
void SetStockLimits(qint64 iid, double sx, double xx, double kcsl);
// "过量" above the upper limit, "不足" at or below the lower one, else
// "正常"; the upper bound is still normal. All three are compared as stock
// quantities.
QString StockState(double kcsl, double sx, double xx);
// The stock list's recomputation of one row's kczt (it passes the box
// limits sxz, xxz).
void SetStockState(qint64 iid, double kcsl, double upper, double lower);
// The limits window's ticks.
void ClearStockTicks();
void SetStockTick(qint64 iid, bool ticked);
void DeleteStockRow(qint64 iid);
// Deletes the goods' rows that hold no stock (kcsl 0 or NULL) in every
// warehouse, as a goods item that is deleted leaves them; rows that still
// hold stock stay. The rows deleted.
int DeleteEmptyStockRows(const QString& spbh);

// Registers the line's batch when its goods has no register row at all.
void RegisterFirstBatch(const StockLine& line);
// Registers the line's combination of dates and batch number when it is new;
// a line without both dates registers nothing.
void RegisterBatch(const StockLine& line);
void DeleteBatch(qint64 iid);
// Deletes the batches `iids` from the register, all of them or none.
void DeleteBatches(const std::vector<qint64>& iids);

// Opens `q` on the stock rows that hold stock and expire on or before `by`,
// of warehouse `ckmc` or of every warehouse without one. A row without an
// expiry date (null or empty) never expires.
void OpenExpiringStock(Query& q, const QDate& by, const std::optional<QString>& ckmc);
