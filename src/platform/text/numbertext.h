#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

// The one place where a quantity, price or amount typed by a user or read
// from a file becomes a number.
namespace NumberText {

// No shop types a price or amount this large; refusing it keeps every
// product, sum and whole-number conversion of the accepted ones finite and
// in range. A clerk is told it as 1万亿 (ConversionError::beyondLimit). A
// quantity is held below a bound of its own (core/booklimit.h).
inline constexpr double Limit = 1e12;

// Whether a figure may be typed or kept: finite and of magnitude below Limit.
bool withinLimit(double v);

// The text with full-width forms (０１２．５, as a Chinese input method
// types them) turned into their ASCII characters and the ideographic space
// into a space; every other character as it is.
QString halfWidth(const QString& text);
// The keys a figure or date field reads from typed text: halfWidth, and
// the ideographic full stop 。 that a Chinese input method types for a
// point as '.'.
QString typedKeys(const QString& text);

// The number the trimmed text holds (sign, digits, point, exponent; written
// in full-width forms too; thousands separators in groups of three, as in
// 1,000 and 12,345.67), when it is within the limit. Nothing for empty
// text, for text that is no number, and for inf, nan and values such as
// 1e300.
std::optional<double> read(const QString& text);

// Whether the text is written as a number that read() refuses for being
// Limit or more in magnitude (1e12, 1e300, 1e400): it is refused as beyond
// what the books keep rather than as no number.
bool beyondLimit(const QString& text);

// v written in plain decimals, never in exponent form: the fewest digits
// that read back as v (1e12 as 1000000000000, 4.99999999999992e23 as
// 499999999999992000000000, 1e-7 as 0.0000001); inf and nan as they are.
QString plainDecimals(double v);
// The text of a figure as a refusal shows it: a number written with an
// exponent in plain decimals (1e12 as 1000000000000) below 1e21, anything
// else trimmed, as typed (1e300, abc).
QString shownAsTyped(const QString& text);

// v rounded to the nearest whole number, when it is finite and the result
// fits a qint64; nothing otherwise, so no conversion can overflow.
std::optional<qint64> whole(double v);

}
