#include "core/rounding.h"
#include "platform/db/numberformat.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

double RoundDec(double v, int n) { return roundDecimals(v, n); }

double DecimalDifference(double a, double b)
{
    const double d = a - b, larger = std::max(std::fabs(a), std::fabs(b));
    if (d == 0 || !std::isfinite(d))
        return d;
    // The decimals of the larger figure's fifteenth significant digit;
    // beyond fifteen decimals the difference is as fine as RoundDec goes.
    const int places = 14 - int(std::floor(std::log10(larger)));
    return places > 15 ? d : RoundDec(d, places);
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
        t = QString::number(RoundDec(v, 2), 'f', 2);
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
