#pragma once
#include <QString>

// One cell of a worksheet as the reader found it.
struct XlsCell {
    enum Kind { Empty, Text, Number, Date, DateTime, Time, Boolean };
    Kind kind = Empty;
    QString text;       // Text; dates and times as "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "HH:mm:ss"; "TRUE" or "FALSE"
    double number = 0;  // Number; 1 or 0 for a Boolean

    static XlsCell boolean(bool value)
    {
        return {Boolean, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), value ? 1.0 : 0.0};
    }
};
