#include "core/pointsratio.h"
#include "core/dbhouse.h"
#include "core/global.h"

bool LoadPointsRatio()
{
    auto& q = dbhouse->qy.reopen(QStringLiteral("select * from dd_jfcsb "));
    const bool found = !q.isEmpty();
    if (found) {
        // Both read before either is set, so that a failure changes neither.
        const QString amount = formatFloatGeneral(q.field(QStringLiteral("jfbl1")).asFloat());
        const QString points = formatFloatGeneral(q.field(QStringLiteral("jfbl2")).asFloat());
        Global->strjf1 = amount;
        Global->strjf2 = points;
    }
    q.close();
    return found;
}
