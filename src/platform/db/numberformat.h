#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Rounds to n decimals (none when n is 0 or less) by the decimal value v
// stands for, v to fifteen significant digits, ties to even: 7.5 × 2.57,
// whose double lies a hair below 19.275, gives 19.28; 10.5 × 1.37, whose
// double prints 14.385000000000002, is 14.385 and gives 14.38; 2.675 gives
// 2.68 and 12.345 gives 12.34, whichever side of the half their doubles lie.
// The result is the double nearest the rounded decimal. Every shown,
// printed and stored rounding of the program goes by it.
double roundDecimals(double v, int n);

// Formats a number by a display format: "0.00", "#,##0.00", "0", "0.###".
// Grids show their columns by it; printed forms and saves use it without a grid.
// The value is rounded to the format's last place by roundDecimals and
// written with the shortest digits that read back as that value, so that a
// figure shows as it is kept (999999999999.99, not its double's tail).
QString formatNumber(double v, const QString& format);
// The text of a figure in a display format that is not empty, from its
// digits: `fixed` is its magnitude with the format's last place of
// decimals ("1234.50" for "#,##0.0#"), `negative` its sign. Optional places
// drop their trailing zeros, "," groups thousands, and a figure that shows
// as zero shows no sign. formatNumber writes every figure through it.
QString dressFixed(const QString& fixed, bool negative, const QString& format);
// The figures of a column taken one by one, keeping no more of them than
// decides which shows widest in a display format: for each number of
// decimals a figure shows (the format's optional places drop trailing
// zeros), the largest and the smallest value showing that many. A figure's
// whole part grows with its size and only a negative shows a sign, so in a
// face whose digits are all as wide as each other the widest of all the
// figures is one of the texts of those values. Adding a figure formats
// nothing: a grid sizes a column of a hundred thousand figures by
// formatting a handful.
class FigureSpan {
public:
    explicit FigureSpan(const QString& format);
    void add(double v);
    bool isEmpty() const;
    // formatNumber's text of each value kept.
    QStringList texts() const;

private:
    struct Extremes {
        double low = 0, high = 0;
        bool any = false;
    };
    // The decimals formatNumber(v, format_) shows.
    int decimalsShown(double v) const;
    QString format_;
    int minPlaces_ = 0, maxPlaces_ = 0;
    Extremes byDecimals_[16];
    std::vector<double> others_;  // figures that are no finite number, or beyond the places worked out
};
// The value a number shows as in a display format: rounded to the format's
// last place (the value itself for the empty format).
double shownValue(double v, const QString& format);
// The decimals a display format shows at most, its last place (-1 for the
// empty format, a number as stored): shownValue(v, format) is
// roundDecimals(v, formatPlaces(format)) for any other, worked out once for
// a column of figures.
int formatPlaces(const QString& format);

// The display format of a number field that names none of its own, by the
// field's name: the layer that knows the fields installs the rule (empty
// formats show a number as stored, which is also what shows before any rule
// is installed).
void setFieldFormatRule(std::function<QString(const QString& field)> rule);
QString fieldFormat(const QString& field);
