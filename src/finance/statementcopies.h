#pragma once
#include "finance/periodstatement.h"

#include <QDate>
#include <QString>

class Query;

// Saved statements: x_cwhzb_bak holds one summary per saved statement and
// x_cwmxb_bak its lines. A saved statement is known by its side, code and
// period (start and end); a later save of the same statement replaces it.

// Saves the work lines that `shown` holds, in its order: each
// counterparty's lines with its own summary row from x_cwhzb, each
// replacing an earlier copy of the same statement, every amount in cents.
// One unit of work.
// Returns the lines saved; `progress` sees one step per line.
int SaveStatementCopies(StatementSide side, Query& shown, const StatementProgress& progress = {});

// One saved statement.
struct SavedStatement {
    QString code;
    QDate start, end;
};
// Deletes the saved statement: its summary and its lines, and no other
// statement's (one of another period of the same code included).
void DeleteSavedStatement(StatementSide side, const SavedStatement& saved);

// Opens `lines` on the saved statement's lines in the order of saving.
void OpenSavedLines(Query& lines, StatementSide side, const SavedStatement& saved);
SavedStatement SavedStatementOf(Query& summary);

// Writes the line editor's four values into the line `iid` of `table`
// (x_cwmxb or x_cwmxb_bak), the amounts in cents (MoneyToWrite: one that
// comes to the bound of the books raises DbError and writes nothing).
// Returns false when no such line is left.
bool UpdateStatementLine(const QString& table, qint64 iid, double je, double yfkje, double qkje, const QString& bzsm);
