/*
 * Turns dates and times into fixed text and reads such text back. date, time and dateTime write
 * "yyyy-MM-dd" and "H:mm:ss", and a midnight date-time writes the date alone. readStored reads
 * exactly those two stored forms with hand-written digit checks. parseDate and parseDateTime try
 * readStored first, then a list of looser Qt formats, and finally each other's form.
 */
#include "platform/text/datetext.h"

QString DateText::date(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }
QString DateText::time(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("H:mm:ss")) : QString(); }

QString DateText::dateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    // Leaving out the time at midnight still round-trips, because readStored reads a 10-character
    // date as time 0:00:00.
    if (dt.time() == QTime(0, 0))
        return date(dt.date());
    return date(dt.date()) + QLatin1Char(' ') + time(dt.time());
}

bool DateText::readStored(const QString& text, QDate& day, QTime& time)
{
    const qsizetype n = text.size();
    // Only the two stored lengths pass, e.g. "2024-05-01" (10) or "2024-05-01 09:05:00" (19),
    // whose separators sit at 4, 7, 10, 13 and 16.
    if (n != 10 && n != 19)
        return false;
    const auto digits = [&text](int at, int count) {
        int v = 0;
        for (int i = at; i < at + count; ++i) {
            const char16_t c = text[i].unicode();
            // A non-digit gives -1, which no month, day, hour, minute or second accepts, so the
            // checks below refuse it.
            if (c < u'0' || c > u'9')
                return -1;
            v = v * 10 + (c - u'0');
        }
        return v;
    };
    if (text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return false;
    if (n == 19 && (text[10] != QLatin1Char(' ') || text[13] != QLatin1Char(':') || text[16] != QLatin1Char(':')))
        return false;
    const QDate d(digits(0, 4), digits(5, 2), digits(8, 2));
    const int h = n == 19 ? digits(11, 2) : 0, m = n == 19 ? digits(14, 2) : 0, sec = n == 19 ? digits(17, 2) : 0;
    // The outputs are assigned only after both checks pass, so on false the caller's day and time
    // keep their old values.
    if (!d.isValid() || !QTime::isValid(h, m, sec))
        return false;
    day = d;
    time = QTime(h, m, sec);
    return true;
}

QDate DateText::parseDate(const QString& s)
{
    const QString t = s.trimmed();
    QDate day;
    QTime at;
    if (readStored(t, day, at))
        return day;
    for (const char* f : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/MM/dd", "yyyy/M/d", "yyyy.M.d"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    // Text with a time part, such as "2024-5-1 9:05:00", matches none of the date formats, so the
    // date of the parsed date-time is used.
    const QDateTime dt = parseDateTime(t);
    return dt.isValid() ? dt.date() : QDate();
}

QDateTime DateText::parseDateTime(const QString& s)
{
    const QString t = s.trimmed();
    QDate day;
    QTime at;
    if (readStored(t, day, at))
        return QDateTime(day, at);
    for (const char* f : {"yyyy-MM-dd H:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-M-d H:mm:ss", "yyyy-MM-dd H:mm",
                          "yyyy-MM-ddTHH:mm:ss"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.startOfDay() : QDateTime();
}

QString DateText::today() { return date(QDate::currentDate()); }
