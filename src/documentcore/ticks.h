#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class Query;
struct DocumentKind;

// The ticks (sfxz) that pickers, batch windows and settlement lists keep on
// stored documents, and the state (ddzt) a batch change gives their lines.

// Ticks (or unticks) the rows of `table` whose `keyColumn` holds the number:
// a header, or all the lines of a document.
void SetTick(const QString& table, const QString& keyColumn, const QString& number, bool on);
// Ticks (or unticks) one line of the kind's stored documents, by its iid.
void SetLineTick(const DocumentKind& kind, qint64 iid, bool on);
// Unticks the ticked rows of `table` that `narrow` selects: it is handed the
// statement ("... where sfxz= :t1") to append its conditions and their
// values to (no narrow: every ticked row).
void ClearTicks(const QString& table, const std::function<void(Query&)>& narrow = {});
// Ticks (or unticks) the rows of `table` whose `keyColumn` holds one of
// the numbers, all of them or none (全选).
void SetTicks(const QString& table, const QString& keyColumn, const QStringList& numbers, bool on);
// Every line of the kind's document gets the state.
void SetLinesState(const DocumentKind& kind, const QString& number, const QString& state);
// Each document's header and all its lines get the state, every document
// or none of them (批量变更状态).
void SetDocumentsState(const DocumentKind& kind, const QStringList& numbers, const QString& state);
