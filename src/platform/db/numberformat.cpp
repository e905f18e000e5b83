#include "platform/db/numberformat.h"
#include "platform/db/query.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

QString formatNumber(double v, const QString& format)
{
    if (format.isEmpty())
        return formatFloatGeneral(v);
    const int dot = format.indexOf(QLatin1Char('.'));
    int minDec = 0, maxDec = 0;
    if (dot >= 0) {
        for (int i = dot + 1; i < format.size(); ++i) {
            if (format[i] == QLatin1Char('0')) {
                ++minDec;
                ++maxDec;
            } else if (format[i] == QLatin1Char('#')) {
                ++maxDec;
            } else {
                break;
            }
        }
    }
    // Rounded on the exact binary value with ties to even, as RoundDec
    // rounds amounts: 0.125 shows 0.12 and 0.375 shows 0.38, so a shown or
    // printed figure agrees with the amount in words written from it.
    const int len = std::snprintf(nullptr, 0, "%.*f", maxDec, std::fabs(v));
    std::string digits(size_t(len) + 1, '\0');
    std::snprintf(digits.data(), digits.size(), "%.*f", maxDec, std::fabs(v));
    QString s = QString::fromLatin1(digits.c_str(), len);
    if (maxDec > minDec) {
        // Optional places drop their trailing zeros.
        int keep = s.size();
        int minLen = s.indexOf(QLatin1Char('.')) + 1 + minDec;
        while (keep > minLen && s[keep - 1] == QLatin1Char('0'))
            --keep;
        if (keep > 0 && s[keep - 1] == QLatin1Char('.'))
            --keep;
        s.truncate(keep);
    }
    if (format.contains(QLatin1Char(','))) {
        const int p = s.indexOf(QLatin1Char('.'));
        int intEnd = p < 0 ? s.size() : p;
        for (int i = intEnd - 3; i > 0; i -= 3)
            s.insert(i, QLatin1Char(','));
    }
    // A value that rounds to zero shows no sign.
    const bool negative = v < 0 && std::any_of(s.cbegin(), s.cend(), [](QChar c) {
        return c >= QLatin1Char('1') && c <= QLatin1Char('9');
    });
    return negative ? QLatin1Char('-') + s : s;
}
