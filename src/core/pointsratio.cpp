#include "core/pointsratio.h"
#include "core/dbhouse.h"
#include "core/global.h"

void LoadPointsRatio()
{
    auto& q = dbhouse->qy;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from dd_jfcsb "));
    q.open();
    if (!q.isEmpty()) {
        Global->strjf1 = q.field(QStringLiteral("jfbl1")).asString();
        Global->strjf2 = q.field(QStringLiteral("jfbl2")).asString();
    }
    q.close();
}
