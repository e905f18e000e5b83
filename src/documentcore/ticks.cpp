#include "documentcore/ticks.h"
#include "core/dbhouse.h"
#include "documentcore/documentkind.h"

void SetTick(const QString& table, const QString& keyColumn, const QString& number, bool on)
{
    dbhouse->qup.run(QStringLiteral("update %1 set sfxz= :on where %2= :no ").arg(table, keyColumn),
                     {{QStringLiteral("on"), on}, {QStringLiteral("no"), number}});
}

void ClearTicks(const QString& table, const std::function<void(Query&)>& narrow)
{
    Query& q = dbhouse->qup.setStatement(QStringLiteral("update %1 set sfxz= :t0 where sfxz= :t1 ").arg(table),
                                         {{QStringLiteral("t0"), false}, {QStringLiteral("t1"), true}});
    if (narrow)
        narrow(q);
    q.execSQL();
}

void SetLinesState(const DocumentKind& kind, const QString& number, const QString& state)
{
    dbhouse->qup.run(QStringLiteral("update %1 set ddzt= :ddzt where %2= :%2 ").arg(kind.lines, kind.key),
                     {{QStringLiteral("ddzt"), state}, {kind.key, number}});
}
