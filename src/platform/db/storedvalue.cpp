/*
 * Turns a date into stored text by filling ten characters by hand, handing years outside four
 * digits to Qt's formatting.
 */
#include "platform/db/storedvalue.h"

namespace StoredValue {

// Without going through a format string: lines are saved by the thousand.
QString dateText(const QDate& d)
{
    const int y = d.year();
    // Such years need more or fewer than four digits, for example year 12345 or a negative year.
    if (y < 1 || y > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    const int m = d.month(), day = d.day();
    // Each character is '0' plus one decimal place, so 2024-03-07 becomes 2,0,2,4 '-' 0,3 '-' 0,7.
    const char16_t text[10] = {char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10),   u'-',
                               char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),     u'-',
                               char16_t(u'0' + day / 10), char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString dateTimeText(const QDateTime& at)
{
    return at.time() == QTime(0, 0) ? dateText(at.date()) : at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace StoredValue
