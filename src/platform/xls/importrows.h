#pragma once
// What every import reads of a workbook (goods, customers, suppliers, the
// lines of a document): the rows of its selected sheet below the heading
// row, each as the texts of the columns the import takes, and what it says
// of the rows it leaves out.
#include <QString>
#include <QStringList>
#include <vector>

class XlsReader;

// One row of a sheet as an import reads it.
struct ImportRow {
    int sheetRow = 0;   // from 0, as the reader counts: the heading row is 0
    QStringList cells;  // the first columns' cells as text (XlsReader::text), trimmed and
                        // without control characters (WithoutControlCharacters)
};

// The rows of the selected sheet from the one below the heading row to the
// last used row, each with the texts of its first `columns` cells; a row
// whose cells are all empty there is no row. A cell among them that holds
// an error value (a formula that gave #DIV/0!, #N/A typed in) refuses the
// sheet, whatever its column: XlsError names its row and column, with the
// column's heading, before anything is imported. No import stores an error
// value as text nor reads one as a figure or as no value.
std::vector<ImportRow> ReadImportRows(const XlsReader& xls, int columns);

// A row of the sheet that named the code an earlier row of it named: what
// it holds replaced what that row held. Sheet rows from 0, as the reader
// counts.
struct ReplacedRow {
    int row = 0;
    int earlier = 0;
};

// What an import says once it wrote `written` rows of the sheet and left
// out the sheet rows `left` (from 0, as the reader counts) for `why`
// ("没有商品编号"), `replaced` rows having taken the place of earlier ones:
// "导入成功" when it left none out and none replaced another; otherwise how
// many it wrote, how many and which rows it left out, and why, and which
// rows replaced which ("第5行替换了第2行").
QString ImportOutcome(int written, const std::vector<int>& left, const QString& why,
                      const std::vector<ReplacedRow>& replaced = {});
