#include "core/figures.h"
#include "platform/db/numberformat.h"

QString ShownQuantity(double v) { return formatNumber(v, QLatin1String(kQuantityFormat)); }

QString ShownAmount(double v) { return formatNumber(v, QLatin1String(kAmountFormat)); }

QString ShownAmountSum(const QString& column) { return QStringLiteral("shownsum(%1,2)").arg(column); }

QString FieldFormat(const QString& field)
{
    // The books name their quantities …sl (sl, kcsl, dbsl, jhthsl ...) and
    // their amounts …je (je, yfkje, thllje ...); balances, tax and the
    // stock limits are named on their own.
    const QString f = field.toLower();
    if (f.endsWith(QLatin1String("sl")) || f == QLatin1String("sx") || f == QLatin1String("xx")
        || f == QLatin1String("sxz") || f == QLatin1String("xxz"))
        return QLatin1String(kQuantityFormat);
    if (f.endsWith(QLatin1String("je")) || f == QLatin1String("ye") || f == QLatin1String("sqye")
        || f == QLatin1String("se"))
        return QLatin1String(kAmountFormat);
    return {};
}

void InstallFieldFormats() { setFieldFormatRule(FieldFormat); }
