#pragma once
#include <QString>

#include <functional>

// Rounds to n decimals (none when n is 0 or less), ties to even, deciding
// the tie on the exact binary value of v (0.375 is a tie and gives 0.38;
// 2.675 is stored below the tie and gives 2.67). Every shown, printed and
// stored rounding of the program goes by it.
double roundDecimals(double v, int n);

// Formats a number by a display format: "0.00", "#,##0.00", "0", "0.###".
// Grids show their columns by it; printed forms and saves use it without a grid.
// The value is rounded to the format's last place by roundDecimals.
QString formatNumber(double v, const QString& format);
// The most characters of each kind formatNumber(v, format) can show for v:
// digits, thousands' commas, the decimal point and the sign (the optional
// places may show fewer). None is known for the empty format or a figure of
// 15 digits or more before the point.
struct FigureChars {
    bool known = false;
    int digits = 0, commas = 0;
    bool point = false, sign = false;
};
FigureChars figureCharsAtMost(double v, const QString& format);
// The value a number shows as in a display format: rounded to the format's
// last place (the value itself for the empty format).
double shownValue(double v, const QString& format);
// The decimals a figure holds as it shows in a format: the fewest places, up
// to the format's last (15 for the empty format), that give back the figure
// as shown (3.50 in "0.##" holds one, 20005901627 none). The count starts at
// `atLeast`, the most found so far among the figures of a column.
int shownDecimals(double v, const QString& format, int atLeast = 0);

// The display format of a number field that names none of its own, by the
// field's name: the layer that knows the fields installs the rule (empty
// formats show a number as stored, which is also what shows before any rule
// is installed).
void setFieldFormatRule(std::function<QString(const QString& field)> rule);
QString fieldFormat(const QString& field);
