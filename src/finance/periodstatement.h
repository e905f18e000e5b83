#pragma once
#include <QDate>
#include <QString>
#include <functional>

// The reconciliation statement of a counterparty for a period: the balance
// brought forward, the document and return lines of the period with one
// subtotal per month, the payments, the grand total and the split of the
// balance into what is owed (qkje) and what is in credit (ye). Every figure
// is written in cents (MoneyToWrite: one that would reach the bound of the
// books refuses the build, which then writes nothing). Every document line,
// return line and payment counts as its own line shows it, in cents, also
// one an earlier version stored beyond the cent and one before the period:
// the subtotals add up the lines of their month, the total the subtotals
// and payments, the opening line is the earlier sales less returns and
// payments so shown, and a period opens with the balance the one before it
// closed with.
//
// The work tables x_cwmxb (lines) and x_cwhzb (summaries) hold one build at
// a time, of one side: every build, single or batch, first empties them.
// Each row records its side in dzlx (the payments' kind, "应收款" for
// customers, "应付款" for suppliers), so that the window of the other side
// shows none of it as its own. Saved copies (x_cwmxb_bak, x_cwhzb_bak)
// record their side the same way.

enum class StatementSide { Customers, Suppliers };

// What tells the customer statement from the supplier statement.
struct StatementSideTables {
    StatementSide side;
    QString kind;              // dd_hkb.bz of its payments, and the tables' dzlx: "应收款"
    QString lines;             // document lines: "dd_ckmxb"
    QString returnLines;       // "dd_ckmxbth"
    QString number;            // the document number in both: "xsdh"
    QString paymentLabel;      // "客户付款"; a payment of a month without lines gets a "." after it
    QString master;            // "dd_khmcb"
    QString masterCode;        // "khbh"
    QString masterName;        // "khmc"
    QString emptyCodeMessage;  // "客户编号不能为空！"
    QString unknownCodeMessage;  // "客户编号“%1”在客户资料中不存在！"
    QString templateName;      // report/<name>.rmf: "sdgck2w_dz"
};
const StatementSideTables& SideTables(StatementSide side);

// A period field's date; text that is no date raises the conversion error.
QDate StatementDate(const QString& text);

// The fixed texts of strdrq by which the windows and prints find lines.
inline const QString OpeningText = QStringLiteral("上期余额(欠款)");
inline const QString SubtotalText = QStringLiteral("小计");
inline const QString TotalText = QStringLiteral("总计");

// Progress of a build: the bar's range and position.
using StatementProgress = std::function<void(int minimum, int maximum, int position)>;

// Empties the work tables and builds the statement of one counterparty
// (its code and the name to write) for the period, in one unit of work.
// Its summary holds the opening and the closing balance of its total line
// as the batch's summaries hold theirs: a debt (sqje, bqjyje) or a credit
// (sqye, ye, empty when there is none).
void BuildPeriodStatement(StatementSide side, const QString& code, const QString& name, const QDate& start,
                          const QDate& end, const StatementProgress& progress = {});

// Empties the work tables and builds the statement of every counterparty of
// the side's master, in the order of its codes, in one unit of work. Each
// summary holds the opening and closing balance as a debt (sqje, bqjyje) or
// a credit (sqye, ye). Returns the number of counterparties.
int BuildBatchStatements(StatementSide side, const QDate& start, const QDate& end,
                         const StatementProgress& progress = {});

// Whether the work tables hold the side's statement of the code for exactly
// that period (built alone or by a batch).
bool StatementBuilt(StatementSide side, const QString& code, const QDate& start, const QDate& end);

// Deletes the work tables' rows of the side.
void EmptyStatementTables(StatementSide side);
