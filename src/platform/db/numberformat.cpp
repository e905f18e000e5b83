#include "platform/db/numberformat.h"
#include "platform/db/query.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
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
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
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
