#pragma once
#include "core/changes.h"
#include "core/dbhouse.h"

#include <QStringList>

// What the change signal said while one of these lived, as "table number";
// one heard while a unit of work was still open is marked so.
class HeardChanges : public QObject {
public:
    HeardChanges()
    {
        connect(&Changes::hub(), &Changes::changed, this, [this](const Change& c) {
            said << c.table + QLatin1Char(' ') + c.number
                        + (dbhouse->adoconn.transactionDepth() > 0 ? QStringLiteral(" before the commit") : QString());
        });
    }
    QStringList said;
};
