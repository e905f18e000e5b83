/*
 * Writes the sfxz ticks and ddzt states of a document kind's stored headers or lines through
 * dbwrites->qup, taking the table and key column from the kind. SetTick, SetLineTick, ClearTicks
 * and SetLinesState run inside whatever unit of work the caller holds. SetTicks and
 * SetDocumentsState open their own Transaction, so a failure partway through the numbers leaves
 * none of them changed.
 */
#include "documentcore/ticks.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "documentcore/documentkind.h"
#include "platform/db/connection.h"

namespace {

const QString& tableOf(const DocumentKind& kind, TickRows rows)
{
    // On Lines the number is matched against every line of that document, so all of its lines get
    // the tick.
    return rows == TickRows::Headers ? kind.header : kind.lines;
}

} // namespace

void SetTick(const DocumentKind& kind, TickRows rows, const QString& number, bool on)
{
    dbwrites->qup.run(QStringLiteral("update %1 set sfxz= :on where %2= :no ").arg(tableOf(kind, rows), kind.key),
                      {{QStringLiteral("on"), on}, {QStringLiteral("no"), number}});
}

void SetLineTick(const DocumentKind& kind, qint64 iid, bool on)
{
    dbwrites->qup.run(QStringLiteral("update %1 set sfxz= :on where iid= :iid ").arg(kind.lines),
                      {{QStringLiteral("on"), on}, {QStringLiteral("iid"), iid}});
}

void ClearTicks(const DocumentKind& kind, const TickPeriod& period)
{
    // Only headers that are ticked now are rewritten; an invalid end adds no condition, so with
    // both ends invalid every ticked header of the kind is cleared.
    QString sql = QStringLiteral("update %1 set sfxz= :t0 where sfxz= :t1 ").arg(kind.header);
    QVariantMap params{{QStringLiteral("t0"), false}, {QStringLiteral("t1"), true}};
    if (period.from.isValid()) {
        sql += QStringLiteral(" and drq>= :rq0 ");
        params.insert(QStringLiteral("rq0"), period.from);
    }
    if (period.to.isValid()) {
        sql += QStringLiteral(" and drq<= :rq1 ");
        params.insert(QStringLiteral("rq1"), period.to);
    }
    dbwrites->qup.run(sql, params);
}

void SetLinesState(const DocumentKind& kind, const QString& number, const QString& state)
{
    // The placeholder is named after the key column itself and bound under that same name.
    dbwrites->qup.run(QStringLiteral("update %1 set ddzt= :ddzt where %2= :%2 ").arg(kind.lines, kind.key),
                     {{QStringLiteral("ddzt"), state}, {kind.key, number}});
}

void SetTicks(const DocumentKind& kind, const QStringList& numbers, bool on)
{
    Transaction unit(dbhouse->adoconn);
    for (const QString& number : numbers)
        SetTick(kind, TickRows::Headers, number, on);
    unit.commit();
}

void SetDocumentsState(const DocumentKind& kind, const QStringList& numbers, const QString& state)
{
    Transaction unit(dbhouse->adoconn);
    for (const QString& number : numbers) {
        // For each number the header is updated first, then all its lines, all within the one
        // Transaction.
        dbwrites->qup.run(QStringLiteral("update %1 set ddzt= :ddzt where %2= :%2 ").arg(kind.header, kind.key),
                          {{QStringLiteral("ddzt"), state}, {kind.key, number}});
        SetLinesState(kind, number, state);
    }
    unit.commit();
}
