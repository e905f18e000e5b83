#include "core/booklimit.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/text/numbertext.h"

QString BeyondLimitMessage(const QString& what, double v) { return ConversionError::beyondLimit(what, formatFloatGeneral(v)); }

double WithinLimit(double v, const QString& what)
{
    if (!NumberText::withinLimit(v))
        throw DbError(BeyondLimitMessage(what, v));
    return v;
}
