#include "core/rounding.h"

#include <QRegularExpression>
#include <cmath>

double RoundDec(double v, int n)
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
