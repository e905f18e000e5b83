#pragma once
#include <QString>

// Text as the database compares it (NOCASE): the case of ASCII letters does
// not count, that of any other letter does. For keys of maps that must
// match rows as the database matches them.
inline QString NocaseKey(QString text)
{
    for (QChar& c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return text;
}
