#pragma once
// How a value is stored: the one rule of what a dataset binds to a
// statement (query.cpp) and of what its rows hold in memory (RowStore), so
// that a row typed into a dataset reads as the database would give it back.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

bool isNullValue(const QVariant& v);

namespace StoredValue {

// A date as stored, "yyyy-MM-dd".
QString dateText(const QDate& d);
// A date-time as stored: "yyyy-MM-dd HH:mm:ss", a midnight the date alone,
// so that it equals a stored date.
QString dateTimeText(const QDateTime& at);

// Hands v to the sink as it is stored: null (a null or invalid value),
// an integer (a truth value as 1 or 0), a real, a blob, or text (a date
// and a date-time as above, anything else as its text). The sink has
// null(), integer(qint64), real(double), blob(const QByteArray&) and
// text(const QString&).
template <class Sink>
void store(const QVariant& v, Sink&& sink)
{
    if (isNullValue(v)) {
        sink.null();
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sink.integer(v.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        sink.integer(v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sink.real(v.toDouble());
        return;
    case QMetaType::QByteArray:
        sink.blob(v.toByteArray());
        return;
    case QMetaType::QString:
        sink.text(*static_cast<const QString*>(v.constData()));
        return;
    case QMetaType::QDate:
        sink.text(dateText(v.toDate()));
        return;
    case QMetaType::QDateTime:
        sink.text(dateTimeText(v.toDateTime()));
        return;
    default:
        sink.text(v.toString());
    }
}

} // namespace StoredValue
