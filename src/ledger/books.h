#pragma once
// Statement helpers shared by the stock and settlement services (not for
// other subsystems).
#include "core/dbhouse.h"
#include "platform/db/query.h"

#include <QVariantMap>

namespace Books {

// Reads go through a query of the service's own, never a shared one: the
// saves walk their stored lines in qcx (and read goods in qy) while they
// move stock line by line, and a shared query reused here would lose their
// place.
class OwnQuery : public Query {
public:
    OwnQuery(const QString& text, const QVariantMap& params)
        : Query(QStringLiteral("qledger"), &dbhouse->adoconn)
    {
        reopen(text, params);
    }
};

// count(*) aliased expr1001 of the select.
inline qint64 count(const QString& sql, const QVariantMap& params)
{
    OwnQuery q(sql, params);
    return q.field(QStringLiteral("expr1001")).asInteger();
}

} // namespace Books
