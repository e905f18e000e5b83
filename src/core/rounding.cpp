#include "core/rounding.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <string>

double RoundDec(double v, int n)
{
    if (n < 0)
        n = 0;  // the factor is 1 for no decimals
    if (!std::isfinite(v) || n > 15)
        return v;
    // Away from a tie, the nearest whole number to |v| × 10^n is the rounding
    // of the exact value (the product errs by far less than the margin below
    // 10^9), and dividing it back by the exact power is rounded correctly, as
    // reading the decimal text is. Reports round thousands of values this way.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double scaled = std::fabs(v) * kPowers[n];
    if (scaled < 1e9) {
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) > 1e-6) {
            const double r = (fraction > 0.5 ? whole + 1 : whole) / kPowers[n];
            return v < 0 ? -r : r;
        }
    }
    // Near a tie the exact binary value decides: glibc prints it; 1100 digits
    // cover any double.
    static thread_local char buf[1500];
    std::snprintf(buf, sizeof buf, "%.1100f", std::fabs(v));
    std::string s(buf);
    const size_t dot = s.find('.');
    std::string intPart = s.substr(0, dot);
    std::string frac = s.substr(dot + 1);
    std::string keep = intPart + frac.substr(0, size_t(n));
    const std::string rest = frac.substr(size_t(n));
    bool up = false;
    if (!rest.empty()) {
        if (rest[0] > '5') {
            up = true;
        } else if (rest[0] == '5') {
            const bool beyond = rest.find_first_not_of('0', 1) != std::string::npos;
            up = beyond || ((keep.back() - '0') % 2 == 1);
        }
    }
    if (up) {
        int i = int(keep.size()) - 1;
        while (i >= 0) {
            if (keep[size_t(i)] == '9') {
                keep[size_t(i)] = '0';
                --i;
            } else {
                ++keep[size_t(i)];
                break;
            }
        }
        if (i < 0)
            keep.insert(keep.begin(), '1');
    }
    std::string out = keep.substr(0, keep.size() - size_t(n));
    if (n > 0)
        out += "." + keep.substr(keep.size() - size_t(n));
    const double r = std::strtod(out.c_str(), nullptr);
    return v < 0 ? -r : r;
}

namespace {

const QString kNumerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
// Unit of an integer digit by its position from the units digit.
const QString kUnits = QStringLiteral("元拾佰仟万拾佰仟亿拾佰仟万拾佰仟");
constexpr int kMaxIntegerDigits = 16;

// Splits plain decimal text into sign, integer and (at most two) fraction
// digits; false when the text is no number.
bool splitAmount(const QString& text, bool& negative, QString& whole, QString& frac)
{
    static const QRegularExpression plain(QStringLiteral("^(-?)([0-9]*)(?:\\.([0-9]*))?$"));
    QString t = text.trimmed();
    auto m = plain.match(t);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) {
        bool ok = false;
        const double v = t.toDouble(&ok);  // exponent forms
        if (!ok || !std::isfinite(v))
            return false;
        t = QString::number(v, 'f', 2);
        m = plain.match(t);
    }
    negative = !m.captured(1).isEmpty();
    whole = m.captured(2);
    frac = m.captured(3);
    if (frac.size() > 2) {
        t = QString::number(RoundDec(std::fabs(t.toDouble()), 2), 'f', 2);
        const int dot = int(t.indexOf(QLatin1Char('.')));
        whole = t.left(dot);
        frac = t.mid(dot + 1);
    }
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    return whole.size() <= kMaxIntegerDigits;
}

} // namespace

QString MoneyInWords(const QString& amount)
{
    if (amount.trimmed().isEmpty())
        return QStringLiteral("整");
    bool negative = false;
    QString whole, frac;
    if (!splitAmount(amount, negative, whole, frac))
        return QString();

    QString out;
    bool pendingZero = false;
    const int n = int(whole.size());
    for (int i = 0; i < n; ++i) {
        const int p = n - 1 - i;
        const int d = whole[i].digitValue();
        if (d != 0) {
            if (pendingZero)
                out += kNumerals[0];
            out += kNumerals[d];
            out += kUnits[p];
            pendingZero = false;
        } else {
            pendingZero = true;
            if ((p == 4 || p == 12) && !out.endsWith(QStringLiteral("亿")))
                out += QStringLiteral("万");
            else if (p == 8)
                out += QStringLiteral("亿");
            else if (p == 0)
                out += QStringLiteral("元");
        }
    }
    // Under one yuan the capitals start at 角 or 分, without a leading 零.
    if (out.isEmpty())
        pendingZero = false;
    for (int q = 0; q < frac.size(); ++q) {
        const int d = frac[q].digitValue();
        if (d != 0) {
            if (pendingZero && q == 1)
                out += kNumerals[0];
            out += kNumerals[d];
            out += q == 0 ? QStringLiteral("角") : QStringLiteral("分");
            pendingZero = false;
        } else if (!out.isEmpty()) {
            pendingZero = true;
        }
    }
    if (out.isEmpty())
        out = QStringLiteral("零元");
    if (!out.contains(QStringLiteral("角")) && !out.contains(QStringLiteral("分")))
        out += QStringLiteral("整");
    if (negative && out != QStringLiteral("零元整"))
        out.prepend(QStringLiteral("负"));
    return out;
}
