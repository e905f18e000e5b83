/*
 * Sets a query's statement, binds each listed parameter to the typed text as a prefix or substring
 * pattern, then opens the query.
 */
#include "masterdata/mastersearch.h"
#include "platform/db/query.h"

void SearchColumns::run(Query& q, const QString& text) const
{
    q.setStatement(sql);
    for (const QString& p : fromStart)
        q.param(p) = text + QLatin1Char('%');
    for (const QString& p : anywhere)
        q.param(p) = QLatin1Char('%') + text + QLatin1Char('%');
    q.open();
}
