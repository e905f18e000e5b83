/*
 * Turns a filter's typed text into the value bound to its query parameter: a LIKE pattern for
 * StartsWith and Contains, the text itself for Text, and a QDateTime for Date.
 */
#include "core/filtervalue.h"
#include "platform/db/dberror.h"
#include "platform/text/datetext.h"

QDateTime FilterMoment(const QString& text)
{
    const QDateTime at = DateText::parseDateTime(text);
    // A date with a time is tried first; a bare date falls back to its midnight, and text that is
    // neither gives an invalid moment.
    return at.isValid() ? at : DateText::parseDate(text).startOfDay();
}

QVariant FilterValue(const QString& text, FilterMatch match)
{
    switch (match) {
    case FilterMatch::StartsWith:
        return QString(text + QLatin1Char('%'));
    case FilterMatch::Contains:
        return QString(QLatin1Char('%') + text + QLatin1Char('%'));
    case FilterMatch::Date:
        break;
    default:
        return text;
    }
    const QDateTime at = FilterMoment(text);
    // Only Date reaches this point; text that is no date raises the conversion error.
    if (!at.isValid())
        throw DbError(ConversionError::notADate(text));
    return at;
}
