#pragma once
#include <QString>

// Orders texts with the numbers inside them compared as numbers: page group
// "RK…_2" before "RK…_10", "K9" before "K10". Other characters compare
// without regard to letter case, as the database compares text; texts that
// differ only in leading zeros or letter case then compare as plain text.
int naturalCompare(const QString& a, const QString& b);
inline bool naturalLess(const QString& a, const QString& b) { return naturalCompare(a, b) < 0; }
