#pragma once
// Statement helpers shared by the stock and settlement services (not for
// other subsystems).
#include "core/dbhouse.h"
#include "platform/db/query.h"

#include <QDate>
#include <QVariantMap>

namespace Books {

// A date as bound: the date, or NULL for an empty one.
inline QVariant dateValue(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// Runs an insert, update or delete on a shared query of the data module, as
// every other writer does; returns the rows changed.
inline int exec(Query& q, const QString& sql, const QVariantMap& params)
{
    q.close();
    q.sql().clear();
    q.sql().add(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.param(it.key()) = it.value();
    return q.execSQL();
}

// Reads go through a query of the service's own, never a shared one: the
// saves walk their stored lines in qcx (and read goods in qy) while they
// move stock line by line, and a shared query reused here would lose their
// place.
class OwnQuery : public Query {
public:
    OwnQuery(const QString& text, const QVariantMap& params)
        : Query(QStringLiteral("qledger"), &dbhouse->adoconn)
    {
        sql().add(text);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            param(it.key()) = it.value();
        open();
    }
};

// count(*) aliased expr1001 of the select.
inline qint64 count(const QString& sql, const QVariantMap& params)
{
    OwnQuery q(sql, params);
    return q.field(QStringLiteral("expr1001")).asInteger();
}

} // namespace Books
