#include "platform/text/numbertext.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace NumberText {

bool withinLimit(double v) { return std::isfinite(v) && std::fabs(v) < Limit; }

QString halfWidth(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x3000)
            c = QLatin1Char(' ');
    }
    return out;
}

QString typedKeys(const QString& text) { return halfWidth(text).replace(QChar(0x3002), QLatin1Char('.')); }

namespace {

// The trimmed half-width text with the separators of its thousands taken
// out when they stand in groups of three.
QString plain(const QString& text)
{
    static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
    QString t = halfWidth(text).trimmed();
    if (grouped.match(t).hasMatch())
        t.remove(QLatin1Char(','));
    return t;
}

} // namespace

std::optional<double> read(const QString& text)
{
    bool ok = false;
    const double v = plain(text).toDouble(&ok);
    if (!ok || !withinLimit(v))
        return std::nullopt;
    return v;
}

bool beyondLimit(const QString& text)
{
    // Decimal notation whose value overflows (1e400) does not convert at all.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = plain(text);
    if (!decimal.match(t).hasMatch())
        return false;
    // A value too large to convert reads as infinite; one too small as 0.
    const double v = t.toDouble();
    return std::isinf(v) || std::fabs(v) >= Limit;
}

QString plainDecimals(double v)
{
    if (!std::isfinite(v))
        return QString::number(v);
    // The fewest digits that read back as v, and where the point goes.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v + 0.0, std::chars_format::scientific);
    if (ec != std::errc())
        return QString::number(v, 'f', 6);
    const QString scientific = QString::fromLatin1(buffer, int(end - buffer));
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    const bool negative = scientific.startsWith(QLatin1Char('-'));
    QString digits = scientific.left(e).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    const int point = exponent + 1;  // digits before the point
    QString out;
    if (point <= 0)
        out = QStringLiteral("0.") + QString(-point, QLatin1Char('0')) + digits;
    else if (point >= digits.size())
        out = digits + QString(point - digits.size(), QLatin1Char('0'));
    else
        out = digits.left(point) + QLatin1Char('.') + digits.mid(point);
    return negative ? QStringLiteral("-") + out : out;
}

QString shownAsTyped(const QString& text)
{
    const QString t = plain(text);
    if (!t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return text.trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A figure no shop writes (1e300) stays as typed rather than as
    // hundreds of digits.
    return ok && std::isfinite(v) && std::fabs(v) < 1e21 ? plainDecimals(v) : text.trimmed();
}

std::optional<qint64> whole(double v)
{
    const double r = std::round(v);
    // 2^63 is the first double beyond qint64; every double below it converts.
    if (!std::isfinite(r) || r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(r);
}

}
