#pragma once
// The lines of the document being typed (a kind's scratch table) changed as
// a whole, without a window: each call is one unit of work on the scratch
// connection, so the lines are changed whole or left as they were.
#include <QVariantMap>
#include <vector>

struct DocumentKind;

// One scratch line: column → value.
using LineRows = std::vector<QVariantMap>;

// Empties the kind's scratch lines, then inserts the rows in their order.
void ReplaceScratchLines(const DocumentKind& k, const LineRows& rows);
// Inserts the rows after the scratch lines already typed, in their order.
void AppendScratchLines(const DocumentKind& k, const LineRows& rows);
