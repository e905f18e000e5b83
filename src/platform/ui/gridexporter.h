#pragma once
#include "platform/filewrite.h"

#include <QString>

class DbGrid;
class Query;

// The grid's own exporters: the visible columns and all rows of a grid,
// written to a file through FileWrite (beside the target, moved into place
// at the end; existing says what becomes of a file there). A failure to
// write throws FileWrite::Error and leaves the file that was there.
namespace GridExporter {

// How the cells of a workbook are written.
enum class XlsCells {
    // Heading labels at each column's index in the grid (hidden columns leave
    // empty sheet columns); text, dates and yes/no as labels, integers of 0
    // to 65,535 as integer cells, other numbers as number cells; a null is an
    // empty label, 0 or 0.0 by the field's type.
    ByFieldType,
    // Visible columns numbered without gaps; numbers as number cells, all
    // else as its text; a null leaves the cell empty.
    AsText,
};

struct XlsResult {
    int rows = 0;     // data rows written
    int omitted = 0;  // rows past the last row a sheet holds
};

// One worksheet: a heading row with the visible columns' titles and one row
// per record of dataSet (its rows in their current order), at most 65,535.
XlsResult writeXls(Query& dataSet, const DbGrid& grid, const QString& fileName, FileWrite::Existing existing,
                   XlsCells cells);

enum class TextFormat { Text, Csv, Html, Rtf };

// Titles, the rows as the grid shows them and the footer row when the grid
// shows one; text in GBK. Text separates cells by tabs, CSV by commas.
void writeText(const DbGrid& grid, const QString& fileName, FileWrite::Existing existing, TextFormat format);

// Lets the window repaint during a long export without taking user input.
void keepPainted();

} // namespace GridExporter
