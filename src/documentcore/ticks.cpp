#include "documentcore/ticks.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "documentcore/documentkind.h"
#include "platform/db/connection.h"

void SetTick(const QString& table, const QString& keyColumn, const QString& number, bool on)
{
    dbwrites->qup.run(QStringLiteral("update %1 set sfxz= :on where %2= :no ").arg(table, keyColumn),
                     {{QStringLiteral("on"), on}, {QStringLiteral("no"), number}});
}

void SetLineTick(const DocumentKind& kind, qint64 iid, bool on)
{
    dbwrites->qup.run(QStringLiteral("update %1 set sfxz= :on where iid= :iid ").arg(kind.lines),
                      {{QStringLiteral("on"), on}, {QStringLiteral("iid"), iid}});
}

void ClearTicks(const QString& table, const std::function<void(Query&)>& narrow)
{
    EditableQuery& q = dbwrites->qup;
    q.setStatement(QStringLiteral("update %1 set sfxz= :t0 where sfxz= :t1 ").arg(table),
                   {{QStringLiteral("t0"), false}, {QStringLiteral("t1"), true}});
    if (narrow)
        narrow(q);
    q.execSQL();
}

void SetLinesState(const DocumentKind& kind, const QString& number, const QString& state)
{
    dbwrites->qup.run(QStringLiteral("update %1 set ddzt= :ddzt where %2= :%2 ").arg(kind.lines, kind.key),
                     {{QStringLiteral("ddzt"), state}, {kind.key, number}});
}

void SetTicks(const QString& table, const QString& keyColumn, const QStringList& numbers, bool on)
{
    Transaction unit(dbhouse->adoconn);
    for (const QString& number : numbers)
        SetTick(table, keyColumn, number, on);
    unit.commit();
}

void SetDocumentsState(const DocumentKind& kind, const QStringList& numbers, const QString& state)
{
    Transaction unit(dbhouse->adoconn);
    for (const QString& number : numbers) {
        dbwrites->qup.run(QStringLiteral("update %1 set ddzt= :ddzt where %2= :%2 ").arg(kind.header, kind.key),
                          {{QStringLiteral("ddzt"), state}, {kind.key, number}});
        SetLinesState(kind, number, state);
    }
    unit.commit();
}
