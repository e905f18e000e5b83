#pragma once
#include <QByteArray>
#include <QStringList>
#include <optional>

// The compound file that holds the streams of an Office 97 document (the
// .xls workbook among them). Only what the workbook reader needs: one
// stream of the root storage, read from the file's bytes in memory.
namespace CompoundFile {

// The first of the named streams found in the root storage (names compare
// case-insensitively, as the format does); nullopt when none is there or
// the file's header, allocation tables or directory do not hold together.
std::optional<QByteArray> rootStream(const QByteArray& file, const QStringList& names);

} // namespace CompoundFile
