#include "platform/db/numberformat.h"
#include "platform/db/query.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr long long kWholePowers[] = {1,
                                      10,
                                      100,
                                      1000,
                                      10000,
                                      100000,
                                      1000000,
                                      10000000,
                                      100000000,
                                      1000000000,
                                      10000000000,
                                      100000000000,
                                      1000000000000,
                                      10000000000000,
                                      100000000000000,
                                      1000000000000000};

// a (finite, not negative) rounded to n decimals (0 to 15) by its decimal
// value: a to fifteen significant digits, M × 10^e with M a whole number of
// fifteen digits, rounded half to even at the n-th decimal.
double roundDecimalValue(double a, int n)
{
    char text[40];
    const auto printed = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, 14);
    *printed.ptr = '\0';
    long long m = 0;
    const char* c = text;
    for (; *c != 'e'; ++c)
        if (*c != '.')
            m = m * 10 + (*c - '0');
    const int e = std::atoi(c + 1) - 14;
    if (e + n >= 0)
        return std::strtod(text, nullptr);  // no digit beyond the n-th decimal
    const int dropped = -(e + n);
    if (dropped > 15)
        return 0;  // below a tenth of the last place
    const long long unit = kWholePowers[dropped], half = unit / 2;
    long long whole = m / unit;
    const long long rest = m % unit;
    if (rest > half || (rest == half && whole % 2 != 0))
        ++whole;
    // Exact whole number and power: the one division rounds as reading the
    // decimal text would.
    return double(whole) / kPowers[n];
}

} // namespace

double roundDecimals(double v, int n)
{
    if (n < 0)
        n = 0;  // the factor is 1 for no decimals
    if (!std::isfinite(v) || n > 15)
        return v;
    const double power = kPowers[n];  // exact
    const double a = std::fabs(v);
    const double p = a * power;
    double r;
    if (p < 0x1p52) {
        // The decimal value D of a (fifteen significant digits) lies within
        // half a unit of its fifteenth digit of a, so D × 10^n lies within
        // p × 0.5e-14 of the exact product, and p within half a unit in its
        // last place of that: well inside p × 1e-14. Unless a half (k + 0.5)
        // lies that close to p, D × 10^n rounds to the whole number nearest
        // to p. A figure on a decimal half (19.275 to cents, whose double
        // lies a hair below it) takes the decimal way.
        const double whole = std::floor(p);
        const double fraction = p - whole;  // exact
        if (std::fabs(fraction - 0.5) > p * 1e-14)
            r = (fraction > 0.5 ? whole + 1 : whole) / power;
        else
            r = roundDecimalValue(a, n);
    } else {
        r = roundDecimalValue(a, n);
    }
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

int formatPlaces(const QString& format) { return format.isEmpty() ? -1 : placesOf(format).max; }

QString formatNumber(double v, const QString& format)
{
    if (format.isEmpty())
        return formatFloatGeneral(v);
    const Places places = placesOf(format);
    // Rounded first, so that a shown or printed figure is the amount the
    // books round to and agrees with the amount in words written from it;
    // the rounded value then prints its own digits.
    const double rounded = std::fabs(roundDecimals(v, places.max));
    // The shortest digits that read back as the rounded value: the decimal
    // the figure stands for, 999999999999.99 and not its double's tail
    // (999999999999.989990), padded with zeros to the format's last place.
    QString s;
    char buffer[128];
    if (const auto r = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed); r.ec == std::errc()) {
        s = QString::fromLatin1(buffer, int(r.ptr - buffer));
        const qsizetype point = s.indexOf(QLatin1Char('.'));
        const int decimals = point < 0 ? 0 : int(s.size() - point - 1);
        if (decimals <= places.max) {
            if (places.max > 0)
                s += (point < 0 ? QStringLiteral(".") : QString()) + QString(places.max - decimals, QLatin1Char('0'));
            return dressFixed(s, v < 0, format);
        }
    }
    // More decimals than the format shows (a figure too large to hold them):
    // the digits printf's %.*f gives, written without its locale and
    // multi-precision path (a grid formats every figure of a long list);
    // a figure too long for the buffer goes through printf.
    if (const auto r = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, places.max);
        r.ec == std::errc()) {
        s = QString::fromLatin1(buffer, int(r.ptr - buffer));
    } else {
        const int len = std::snprintf(nullptr, 0, "%.*f", places.max, rounded);
        std::string digits(size_t(len) + 1, '\0');
        std::snprintf(digits.data(), digits.size(), "%.*f", places.max, rounded);
        s = QString::fromLatin1(digits.c_str(), len);
    }
    return dressFixed(s, v < 0, format);
}

QString dressFixed(const QString& fixed, bool negative, const QString& format)
{
    const Places places = placesOf(format);
    QString s = fixed;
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
    const bool shownNegative = negative && std::any_of(s.cbegin(), s.cend(), [](QChar c) {
        return c >= QLatin1Char('1') && c <= QLatin1Char('9');
    });
    return shownNegative ? QLatin1Char('-') + s : s;
}

FigureSpan::FigureSpan(const QString& format) : format_(format)
{
    const Places places = placesOf(format);
    minPlaces_ = places.min;
    maxPlaces_ = places.max;
}

int FigureSpan::decimalsShown(double v) const
{
    if (minPlaces_ == maxPlaces_)
        return maxPlaces_;
    // The optional places show the rounded value's digits up to its last
    // one that is not 0. Most figures hold few places: where v × 10^k is a
    // whole number below 2^30, v lies within 2^-23 × 10^-k of it, so it
    // rounds to that number's own places wherever the format ends within
    // six places of k.
    auto trimmed = [this](long long digits, int shown) {
        while (shown > minPlaces_ && digits % 10 == 0) {
            digits /= 10;
            --shown;
        }
        return shown;
    };
    for (int k = minPlaces_; k <= std::min({maxPlaces_, minPlaces_ + 2, int(std::size(kPowers)) - 1}); ++k) {
        const double scaled = v * kPowers[k];
        if (maxPlaces_ - k <= 6 && std::fabs(scaled) < 0x1p30 && scaled == std::trunc(scaled))
            return trimmed(std::llabs(static_cast<long long>(scaled)), k);
    }
    const double rounded = roundDecimals(v, maxPlaces_);
    if (rounded == std::trunc(rounded))
        return minPlaces_;
    const double scaled = maxPlaces_ < int(std::size(kPowers)) ? std::fabs(rounded) * kPowers[maxPlaces_] : 0x1p60;
    if (scaled < 0x1p51) {
        // The digits formatNumber prints: below 2^51 the product is within
        // far less than a half of the whole number it stands for.
        return trimmed(std::llround(scaled), maxPlaces_);
    }
    const QString text = formatNumber(v, format_);
    const int point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(text.size()) - point - 1;
}

void FigureSpan::add(double v)
{
    const int decimals = format_.isEmpty() || !std::isfinite(v) ? -1 : decimalsShown(v);
    if (decimals < 0 || decimals >= int(std::size(byDecimals_))) {
        // As stored, or no number: kept as it is (a rare figure).
        others_.push_back(v);
        return;
    }
    Extremes& e = byDecimals_[decimals];
    if (!e.any) {
        e = {v, v, true};
        return;
    }
    e.low = std::min(e.low, v);
    e.high = std::max(e.high, v);
}

bool FigureSpan::isEmpty() const
{
    return others_.empty() && std::none_of(std::begin(byDecimals_), std::end(byDecimals_), [](const Extremes& e) { return e.any; });
}

QStringList FigureSpan::texts() const
{
    QStringList out;
    for (const Extremes& e : byDecimals_) {
        if (!e.any)
            continue;
        out << formatNumber(e.low, format_);
        if (e.high != e.low)
            out << formatNumber(e.high, format_);
    }
    for (const double v : others_)
        out << formatNumber(v, format_);
    return out;
}

void setFieldFormatRule(std::function<QString(const QString& field)> rule) { fieldRule() = std::move(rule); }

QString fieldFormat(const QString& field)
{
    const auto& rule = fieldRule();
    return rule ? rule(field) : QString();
}
