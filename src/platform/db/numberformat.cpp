#include "platform/db/numberformat.h"
#include "platform/db/query.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

double roundDecimals(double v, int n)
{
    if (n < 0)
        n = 0;  // the factor is 1 for no decimals
    if (!std::isfinite(v) || n > 15)
        return v;
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double power = kPowers[n];  // exact
    const double a = std::fabs(v);
    // p is the product |v| × 10^n rounded to a double; the exact product is
    // p + e, and |e| is at most half a unit in the last place of p.
    const double p = a * power;
    if (p >= 0x1p53) {
        // The last place of |v| is wider than 10^-n here, so the rounded
        // value is |v| again (where |v| is a power of two the product is a
        // whole number).
        return v;
    }
    // From 2^52 up p is a whole number, rounded from the product half to
    // even already.
    double whole = p;
    if (p < 0x1p52) {
        // Below, the half lies on the grid of p's last place, so e can only
        // decide a product that p itself puts on the half.
        whole = std::floor(p);
        const double fraction = p - whole;  // exact
        bool up = fraction > 0.5;
        if (fraction == 0.5) {
            const double e = std::fma(a, power, -p);  // exact: p is not tiny
            up = e > 0 || (e == 0 && std::fmod(whole, 2) != 0);
        }
        if (up)
            whole += 1;
    }
    // The whole number divided by the exact power is rounded once, as
    // reading the decimal text would round it.
    const double r = whole / power;
    return v < 0 ? -r : r;
}

namespace {

struct Places {
    int min = 0, max = 0;
};

// The decimals a format always shows ("0") and may show ("#").
Places placesOf(const QString& format)
{
    Places p;
    const int dot = format.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return p;
    for (int i = dot + 1; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('0')) {
            ++p.min;
            ++p.max;
        } else if (format[i] == QLatin1Char('#')) {
            ++p.max;
        } else {
            break;
        }
    }
    return p;
}

std::function<QString(const QString&)>& fieldRule()
{
    static std::function<QString(const QString&)> rule;
    return rule;
}

} // namespace

double shownValue(double v, const QString& format)
{
    return format.isEmpty() ? v : roundDecimals(v, placesOf(format).max);
}

int shownDecimals(double v, const QString& format, int atLeast)
{
    const int most = format.isEmpty() ? 15 : placesOf(format).max;
    const double shown = shownValue(v, format);
    if (!std::isfinite(shown))
        return std::min(atLeast, most);
    int places = std::clamp(atLeast, 0, most);
    while (places < most && roundDecimals(shown, places) != shown)
        ++places;
    return places;
}

QString formatNumber(double v, const QString& format)
{
    if (format.isEmpty())
        return formatFloatGeneral(v);
    const Places places = placesOf(format);
    // Rounded first, so that a shown or printed figure is the amount the
    // books round to and agrees with the amount in words written from it;
    // the rounded value then prints its own digits.
    const double rounded = std::fabs(roundDecimals(v, places.max));
    // The digits printf's %.*f gives, written without its locale and
    // multi-precision path (a grid formats every figure of a long list);
    // a figure too long for the buffer goes through printf.
    QString s;
    char buffer[128];
    if (const auto r = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, places.max);
        r.ec == std::errc()) {
        s = QString::fromLatin1(buffer, int(r.ptr - buffer));
    } else {
        const int len = std::snprintf(nullptr, 0, "%.*f", places.max, rounded);
        std::string digits(size_t(len) + 1, '\0');
        std::snprintf(digits.data(), digits.size(), "%.*f", places.max, rounded);
        s = QString::fromLatin1(digits.c_str(), len);
    }
    if (places.max > places.min) {
        // Optional places drop their trailing zeros.
        int keep = s.size();
        int minLen = s.indexOf(QLatin1Char('.')) + 1 + places.min;
        while (keep > minLen && s[keep - 1] == QLatin1Char('0'))
            --keep;
        if (keep > 0 && s[keep - 1] == QLatin1Char('.'))
            --keep;
        s.truncate(keep);
    }
    if (format.contains(QLatin1Char(','))) {
        const int p = s.indexOf(QLatin1Char('.'));
        int intEnd = p < 0 ? s.size() : p;
        for (int i = intEnd - 3; i > 0; i -= 3)
            s.insert(i, QLatin1Char(','));
    }
    // A value that rounds to zero shows no sign.
    const bool negative = v < 0 && std::any_of(s.cbegin(), s.cend(), [](QChar c) {
        return c >= QLatin1Char('1') && c <= QLatin1Char('9');
    });
    return negative ? QLatin1Char('-') + s : s;
}

FigureChars figureCharsAtMost(double v, const QString& format)
{
    FigureChars c;
    if (format.isEmpty())
        return c;
    const Places places = placesOf(format);
    const double rounded = std::fabs(roundDecimals(v, places.max));
    if (!(rounded < 1e15))
        return c;
    // The whole part formatNumber prints is the rounded value's, or one more
    // where printing the last place carries, which it can only do within a
    // unit of the last place below the next whole number.
    const double whole = std::floor(rounded + std::pow(10.0, -places.max));
    int n = 1;
    for (double p = 10; whole >= p; p *= 10)
        ++n;
    c.known = true;
    c.digits = n + places.max;
    c.commas = format.contains(QLatin1Char(',')) ? (n - 1) / 3 : 0;
    c.point = places.max > 0;
    c.sign = v < 0;
    return c;
}

void setFieldFormatRule(std::function<QString(const QString& field)> rule) { fieldRule() = std::move(rule); }

QString fieldFormat(const QString& field)
{
    const auto& rule = fieldRule();
    return rule ? rule(field) : QString();
}
