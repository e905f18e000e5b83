/*
 * Turns the bounds of the books into checks: each one returns the figure unchanged when it may be
 * held, or throws DbError with the line editors' refusal text, so a caller can wrap a value where
 * it writes it.
 */
#include "core/booklimit.h"
#include "platform/db/dberror.h"
#include "platform/text/numbertext.h"

#include <cmath>

QString BeyondLimitMessage(const QString& what, double v)
{
    return ConversionError::beyondLimit(what, NumberText::plainDecimals(v));
}

double WithinLimit(double v, const QString& what)
{
    if (!NumberText::withinLimit(v))
        throw DbError(BeyondLimitMessage(what, v));
    return v;
}

QString BeyondQuantityLimitMessage(const QString& what, const QString& typed)
{
    return QStringLiteral("%1“%2”超出了账上能记的最大数量（须小于10亿）").arg(what, NumberText::shownAsTyped(typed));
}

QString BeyondQuantityLimitMessage(const QString& what, double v)
{
    return BeyondQuantityLimitMessage(what, NumberText::plainDecimals(v));
}

// NaN and infinities fail through isfinite, and the bound is strict, so exactly 1e9 is refused.
bool WithinQuantityBound(double v) { return std::isfinite(v) && std::fabs(v) < QuantityLimit; }

double WithinQuantityLimit(double v, const QString& what)
{
    if (!WithinQuantityBound(v))
        throw DbError(BeyondQuantityLimitMessage(what, v));
    return v;
}
