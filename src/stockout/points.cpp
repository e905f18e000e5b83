/*
 * Handles customer points and remembered sale prices. PointsEarned turns an amount into points
 * from two ratio settings. AddPoints and TakeBackPoints move dd_fyb.jf through one helper with
 * opposite signs. RememberLastPrice replaces the single j_ckb row for a customer and goods item.
 * All writes go through Entry::exec on dbhouse queries.
 */
#include "stockout/points.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "platform/db/dberror.h"
#include "stockin/entrycore.h"

#include <cmath>

namespace {

double setting(const QString& text, const QString& name)
{
    bool ok = false;
    // A setting that does not parse, blank text included, throws a DbError that names the ratio
    // and shows its text.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw DbError(QStringLiteral("积分比例%1“%2”不是有效的数字，请在参数设置中改正").arg(name, text));
    return v;
}

void changePoints(const QString& khbh, double by)
{
    Entry::exec(dbhouse->qup, QStringLiteral("update dd_fyb set jf=jf+ :t0 where  khbh= :khbh "),
                {{QStringLiteral("t0"), by}, {QStringLiteral("khbh"), khbh}});
}

} // namespace

double PointsEarned(double amount)
{
    const double perStep = setting(Global->strjf1, QStringLiteral("（金额）"));
    const double pointsPerStep = setting(Global->strjf2, QStringLiteral("（积分）"));
    const auto step = static_cast<qint64>(std::trunc(perStep));
    // No amount per step: nothing to divide by, so nothing is earned.
    if (step < 1)
        return 0;
    const auto whole = static_cast<qint64>(std::trunc(amount));
    // Example: strjf1 100 and strjf2 1 with amount 250.9 give whole 250, 250 / 100 = 2, so 2
    // points. An amount of -250 gives -2.
    return double(whole / step) * pointsPerStep;  // integer division truncates toward zero
}

void AddPoints(const QString& khbh, double points) { changePoints(khbh, points); }

void TakeBackPoints(const QString& khbh, double points) { changePoints(khbh, -points); }

void RememberLastPrice(const LastPrice& p)
{
    const QVariantMap key{{QStringLiteral("khbh"), p.khbh}, {QStringLiteral("spbh"), p.spbh}};
    // Deleting first keeps at most one row per customer and goods item. A box price goes to zxdj
    // with dj zero, and a piece price the other way round.
    Entry::exec(dbhouse->qup, QStringLiteral("delete from j_ckb where khbh= :khbh and spbh= :spbh "), key);
    Entry::exec(dbhouse->qin,
                QStringLiteral("insert into j_ckb(khbh,khmc,spbh,spmc,xhgg,dj,zxdj) values(:khbh,:khmc,:spbh,:spmc,:xhgg,:dj,:zxdj)"),
                {{QStringLiteral("khbh"), p.khbh},
                 {QStringLiteral("khmc"), p.khmc},
                 {QStringLiteral("spbh"), p.spbh},
                 {QStringLiteral("spmc"), p.spmc},
                 {QStringLiteral("xhgg"), p.xhgg},
                 {QStringLiteral("dj"), p.wholeBox ? 0.0 : p.dj},
                 {QStringLiteral("zxdj"), p.wholeBox ? p.dj : 0.0}});
}
