#pragma once
#include "platform/xls/xlscell.h"
#include "platform/xls/xlserror.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class BiffWorkbook;

// Reads .xls workbooks for the imports: the compound-file workbooks that
// spreadsheet programs save (Excel 5.0 to 2003 formats) by our own walk of
// their records, with FreeXL as a second try for a workbook the walk
// cannot read, and the bare Excel 2.x to 4.0 worksheets that our own
// writer and older programs produce. Rows and columns count from 0; a
// whole sheet is read into memory when it is selected.
class XlsReader {
public:
    XlsReader();
    ~XlsReader();
    XlsReader(const XlsReader&) = delete;
    XlsReader& operator=(const XlsReader&) = delete;

    // Opens the workbook and selects its first sheet. A file that is
    // missing, is no workbook or is damaged raises XlsError.
    void open(const QString& path);
    void close();
    bool isOpen() const { return source_ != Source::None; }

    int sheetCount() const;
    QString sheetName(int index) const;
    void selectSheet(int index);
    int currentSheet() const { return sheet_; }

    // The sheet's extent as the file declares it (cells beyond it read empty).
    int rowCount() const { return int(rows_.size()); }
    int columnCount() const { return columns_; }
    // The last row holding any value; -1 for an empty sheet.
    int lastUsedRow() const;

    XlsCell cell(int row, int col) const;
    // A cell as text: numbers in their shortest decimal form (a whole number
    // as its digits), dates and times as above, a boolean TRUE or FALSE, an
    // error value as spreadsheet programs show it (#DIV/0!, #N/A: no number,
    // never 0), an empty cell empty.
    QString text(int row, int col) const;
    // A number cell's value (1 or 0 for a boolean), or a text cell read as a
    // number; 0 otherwise.
    double number(int row, int col) const;
    // A date cell, or a text cell of the form yyyy-MM-dd; invalid otherwise.
    QDate date(int row, int col) const;

private:
    enum class Source { None, Records, FreeXL, Bare };
    void openCompoundFile(const QByteArray& file);
    void loadRecordSheet();
    void loadFreexlSheet();
    void loadBareSheet(const QByteArray& bytes);
    void putCell(int row, int col, XlsCell cell);

    Source source_ = Source::None;
    std::unique_ptr<BiffWorkbook> book_;  // our own walk of the workbook stream
    const void* handle_ = nullptr;        // FreeXL's workbook
    QString path_;
    int sheet_ = -1;
    int columns_ = 0;
    std::vector<std::vector<XlsCell>> rows_;
};
