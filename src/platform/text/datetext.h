#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// The one place where dates and times turn into text and back:
// dates "yyyy-MM-dd", times "H:mm:ss", whatever the system locale says.
namespace DateText {
QString date(const QDate& d);            // "2024-05-01"
QString time(const QTime& t);            // "9:05:00"
QString dateTime(const QDateTime& dt);   // "2024-05-01 9:05:00"; a midnight shows the date alone
QDate parseDate(const QString& s);       // invalid when the text is no date
QDateTime parseDateTime(const QString& s);
QString today();                          // today's date as text
}
