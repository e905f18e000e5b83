#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// A TRUE or FALSE cell of a worksheet.
struct BiffBoolean {
    int row = 0;
    int col = 0;
    bool value = false;
};

// The boolean cells of one worksheet of an Excel 5.0 to 2003 workbook stream
// (its BOOLERR records; error values are left out). The sheet is the
// index-th of the workbook's sheet list, provided it carries the given name;
// otherwise the sheet of that name. nullopt when the stream cannot be walked
// or the sheet is not found.
std::optional<std::vector<BiffBoolean>> worksheetBooleans(const QByteArray& stream, int index, const QString& name);
