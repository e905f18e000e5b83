#pragma once
#include "platform/xls/xlscell.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A cell found in a worksheet's records: a number, a text, a TRUE or FALSE,
// a date or a time, or the result a formula stored (an error value or an
// empty text is no cell).
struct BiffCell {
    int row = 0;
    int col = 0;
    XlsCell value;
};

struct BiffSheet {
    int rows = 0;     // the extent the sheet declares, widened to every cell found
    int columns = 0;
    std::vector<BiffCell> cells;
    int lostTexts = 0;  // text cells whose text the string table does not hold
};

// Our own reading of the workbook stream of an Excel 5.0 to 2003 workbook:
// its worksheets, the number formats that make a number a date or a time,
// the string table (whose long texts run on over CONTINUE records) and each
// worksheet's cells, formula results among them.
class BiffWorkbook {
public:
    // Reads the workbook's globals.
    explicit BiffWorkbook(const QByteArray& stream);

    // What in the stream could not be read; empty when the globals were read.
    const QString& error() const { return error_; }
    bool encrypted() const { return encrypted_; }

    int sheetCount() const { return int(sheets_.size()); }
    QString sheetName(int index) const;
    // A worksheet's cells; nullopt when its records cannot be walked.
    std::optional<BiffSheet> sheet(int index) const;

private:
    enum class Shown { Number, Date, DateTime, Time };
    struct Sheet {
        quint32 offset;
        QString name;
    };
    void readGlobals();
    XlsCell number(double v, int xf) const;
    static Shown shownAs(int format, const QString& code);

    QByteArray stream_;
    QString error_;
    bool encrypted_ = false;
    bool biff8_ = true;
    bool date1904_ = false;
    int codePage_ = 1252;
    std::vector<Sheet> sheets_;
    QStringList strings_;
    std::vector<Shown> xfShown_;  // by XF index
};
