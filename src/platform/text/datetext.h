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
// Reads a date or date-time in the form the database stores it,
// "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" (time 0:00:00 for the first),
// without the library's general parser, which costs as much as a query
// where thousands are read; false for any other text or an invalid date.
bool readStored(const QString& text, QDate& day, QTime& time);
}
