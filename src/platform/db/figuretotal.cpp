#include "platform/db/figuretotal.h"
#include "platform/db/numberformat.h"

#include <QtGlobal>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kMostPlaces = 21;
// Powers of ten, each exact as a double.
constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21};

__int128 powerOfTen(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// v as it shows at `places` decimals (0 to 15), in units of its last place:
// the digits formatNumber prints for it.
__int128 unitsOf(double v, int places)
{
    const double rounded = std::fabs(roundDecimals(v, places));
    const double scaled = rounded * kPowers[places];
    __int128 units = 0;
    if (scaled < 0x1p50) {
        // Below 2^50 the product lies far within a half of the whole
        // number the rounded figure stands for.
        units = std::llround(scaled);
    } else {
        // The digits formatNumber writes for the rounded figure.
        char buffer[400];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, places);
        for (const char* c = buffer; c < r.ptr; ++c)
            if (*c >= '0' && *c <= '9')
                units = units * 10 + (*c - '0');
    }
    return v < 0 ? -units : units;
}

// The magnitude of `units` (a whole number of the `places`-th decimal) as
// fixed text with that many decimals.
std::string fixedText(__int128 units, int places)
{
    unsigned __int128 u = units < 0 ? static_cast<unsigned __int128>(-units) : static_cast<unsigned __int128>(units);
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(u % 10)));
        u /= 10;
    } while (u != 0);
    if (places <= 0)
        return digits;
    if (int(digits.size()) <= places)
        digits.insert(0, size_t(places + 1 - int(digits.size())), '0');
    digits.insert(digits.size() - size_t(places), 1, '.');
    return digits;
}

// `units` of the `from`-th decimal in units of the `to`-th, a half going to
// the even neighbour, as roundDecimals rounds a decimal figure.
__int128 rescaled(__int128 units, int from, int to)
{
    if (to >= from)
        return units * powerOfTen(to - from);
    const __int128 unit = powerOfTen(from - to);
    const bool negative = units < 0;
    const __int128 a = negative ? -units : units;
    __int128 whole = a / unit;
    const __int128 rest = a % unit;
    if (rest * 2 > unit || (rest * 2 == unit && whole % 2 != 0))
        ++whole;
    return negative ? -whole : whole;
}

} // namespace

FigureTotal::FigureTotal(int places) : places_(qBound(0, places, kMostPlaces)) {}

void FigureTotal::add(double v)
{
    if (std::isfinite(v))
        units_ += rescaled(unitsOf(v, qMin(places_, 15)), qMin(places_, 15), places_);
}

void FigureTotal::addTimes(double v, int places, double times)
{
    if (!std::isfinite(v) || !std::isfinite(times))
        return;
    places = qBound(0, places, qMin(places_, 15));
    const int rest = qMin(places_ - places, 15);
    units_ += rescaled(unitsOf(v, places) * unitsOf(times, rest), places + rest, places_);
}

void FigureTotal::add(const FigureTotal& other) { units_ += rescaled(other.units_, other.places_, places_); }

double FigureTotal::value() const
{
    if (units_ > -(__int128(1) << 53) && units_ < (__int128(1) << 53))
        return double(static_cast<long long>(units_)) / kPowers[places_];  // one rounding
    const std::string text = (units_ < 0 ? "-" : "") + fixedText(units_, places_);
    return std::strtod(text.c_str(), nullptr);
}

QString FigureTotal::text(const QString& format) const
{
    if (format.isEmpty())
        return formatNumber(value(), format);
    const int shown = formatPlaces(format);
    const __int128 units = rescaled(units_, places_, shown);
    return dressFixed(QString::fromStdString(fixedText(units, shown)), units < 0, format);
}
