#pragma once
#include <QString>

// A text as a one-line field keeps it: without control characters (NUL,
// tab, line breaks, escape, delete and the C1 controls), which the keys of
// a field never type and no list or paper shows; every other character as
// it is.
QString WithoutControlCharacters(const QString& text);
