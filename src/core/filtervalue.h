#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

// How a filter's text is bound to its parameter.
enum class FilterMatch {
    Text,        // as it stands (a box's text)
    StartsWith,  // text + "%"
    Contains,    // "%" + text + "%"
    Date,        // the text as a date; text that is no date raises the conversion error
};

// The value a filter's text is bound as: its pattern, or its date (a typed
// time of day kept); text that is no date raises the conversion error.
QVariant FilterValue(const QString& text, FilterMatch match);

// The moment a date filter's text stands for: a typed time of day is kept,
// a date alone is midnight. Invalid when the text is no date.
QDateTime FilterMoment(const QString& text);
