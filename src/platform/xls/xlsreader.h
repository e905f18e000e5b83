#pragma once
#include "platform/xls/xlserror.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// One cell of a worksheet as the reader found it.
struct XlsCell {
    enum Kind { Empty, Text, Number, Date, DateTime, Time, Boolean };
    Kind kind = Empty;
    QString text;       // Text; dates and times as "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "HH:mm:ss"; "TRUE" or "FALSE"
    double number = 0;  // Number; 1 or 0 for a Boolean
};

// Reads .xls workbooks for the imports: the compound-file workbooks that
// spreadsheet programs save (Excel 97 format and its predecessors, through
// FreeXL, with the boolean cells FreeXL reads as numbers found by hand),
// and the bare Excel 2.x worksheets that our own writer and older
// programs produce. Rows and columns count from 0; a whole sheet is read
// into memory when it is selected.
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
    bool isOpen() const { return handle_ != nullptr || bare_; }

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
    // empty cell empty.
    QString text(int row, int col) const;
    // A number cell's value (1 or 0 for a boolean), or a text cell read as a
    // number; 0 otherwise.
    double number(int row, int col) const;
    // A date cell, or a text cell of the form yyyy-MM-dd; invalid otherwise.
    QDate date(int row, int col) const;

private:
    void loadFreexlSheet();
    void markBooleans();
    void loadBareSheet(const QByteArray& bytes);

    const void* handle_ = nullptr;  // FreeXL's workbook
    bool bare_ = false;             // a bare worksheet, read by hand
    QString path_;
    QByteArray workbook_;           // the workbook stream, where the booleans are found
    int sheet_ = -1;
    int columns_ = 0;
    std::vector<std::vector<XlsCell>> rows_;
};
