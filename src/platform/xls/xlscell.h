#pragma once
#include <QString>

// One cell of a worksheet as the reader found it.
struct XlsCell {
    // Error: a cell whose formula gave an error value, or an error typed in.
    enum Kind { Empty, Text, Number, Date, DateTime, Time, Boolean, Error };
    Kind kind = Empty;
    QString text;       // Text; dates and times as "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "HH:mm:ss"; "TRUE" or "FALSE";
                        // an error as spreadsheet programs show it ("#DIV/0!", "#N/A")
    double number = 0;  // Number; 1 or 0 for a Boolean

    static XlsCell boolean(bool value)
    {
        return {Boolean, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), value ? 1.0 : 0.0};
    }
    // The error value of the workbook's code (0x07 is #DIV/0!).
    static XlsCell error(quint8 code)
    {
        const char* shown = "#N/A";
        switch (code) {
        case 0x00: shown = "#NULL!"; break;
        case 0x07: shown = "#DIV/0!"; break;
        case 0x0F: shown = "#VALUE!"; break;
        case 0x17: shown = "#REF!"; break;
        case 0x1D: shown = "#NAME?"; break;
        case 0x24: shown = "#NUM!"; break;
        default: break;  // 0x2A and any other: #N/A
        }
        return {Error, QString::fromLatin1(shown), 0};
    }
};
