#include "platform/text/datetext.h"

QString DateText::date(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }
QString DateText::time(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("H:mm:ss")) : QString(); }

QString DateText::dateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    if (dt.time() == QTime(0, 0))
        return date(dt.date());
    return date(dt.date()) + QLatin1Char(' ') + time(dt.time());
}

QDate DateText::parseDate(const QString& s)
{
    const QString t = s.trimmed();
    for (const char* f : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/MM/dd", "yyyy/M/d"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    const QDateTime dt = parseDateTime(t);
    return dt.isValid() ? dt.date() : QDate();
}

QDateTime DateText::parseDateTime(const QString& s)
{
    const QString t = s.trimmed();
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
