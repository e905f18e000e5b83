#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

struct DocumentKind;

// The ticks (sfxz) that pickers, batch windows and settlement lists keep on
// stored documents, and the state (ddzt) a batch change gives their lines.
// A caller names the rows by the kind (one of documentkind.h's own) and
// which of its tables: every table, column and statement is written here.

// Which of a kind's stored tables a tick is kept in.
enum class TickRows {
    Headers,  // the documents' headers (a batch window's or settlement list's tick)
    Lines,    // all the lines of a document (a source picker's document)
};

// Ticks (or unticks) the kind's header, or all the lines, of the document
// with the number (as the database compares numbers).
void SetTick(const DocumentKind& kind, TickRows rows, const QString& number, bool on);
// Ticks (or unticks) one line of the kind's stored documents, by its iid.
void SetLineTick(const DocumentKind& kind, qint64 iid, bool on);
// The dates a batch window's list is narrowed to: a header dated within
// them (drq), each end included; an invalid end leaves that side open.
struct TickPeriod {
    QDateTime from, to;
};
// Unticks the kind's ticked headers dated within the period (no period:
// every ticked header).
void ClearTicks(const DocumentKind& kind, const TickPeriod& period = {});
// Ticks (or unticks) the kind's headers of the numbers, all of them or none
// (全选).
void SetTicks(const DocumentKind& kind, const QStringList& numbers, bool on);
// Every line of the kind's document gets the state.
void SetLinesState(const DocumentKind& kind, const QString& number, const QString& state);
// Each document's header and all its lines get the state, every document
// or none of them (批量变更状态).
void SetDocumentsState(const DocumentKind& kind, const QStringList& numbers, const QString& state);
