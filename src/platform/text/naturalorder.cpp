/*
 * Compares two texts one position at a time. Runs of ASCII digits compare by numeric value and
 * other characters compare one by one without regard to case. Texts that tie this way fall back to
 * a plain, case-sensitive comparison, and the result is always -1, 0 or 1.
 */
#include "platform/text/naturalorder.h"

namespace {
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
}

int naturalCompare(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Two runs of digits: without their leading zeros, the longer is
            // the larger number, and equal lengths compare digit by digit.
            qsizetype ei = i, ej = j;
            while (ei < a.size() && isDigit(a[ei]))
                ++ei;
            while (ej < b.size() && isDigit(b[ej]))
                ++ej;
            qsizetype si = i, sj = j;
            // The si + 1 < ei bound keeps one digit, so "000" counts as "0", not as empty.
            while (si + 1 < ei && a[si] == QLatin1Char('0'))
                ++si;
            while (sj + 1 < ej && b[sj] == QLatin1Char('0'))
                ++sj;
            // "K9" against "K10": the runs have lengths 1 and 2, so "K9" comes first.
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            if (const int c = QStringView(a).mid(si, ei - si).compare(QStringView(b).mid(sj, ej - sj)))
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        if (const int c = QStringView(a).mid(i, 1).compare(QStringView(b).mid(j, 1), Qt::CaseInsensitive))
            return c < 0 ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Only texts that tie so far reach this point, e.g. "a02" and "a2": plain comparison puts
    // "a02" first, since '0' < '2'.
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
