#include "documentcore/points.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "core/global.h"
#include "platform/db/dberror.h"
#include "platform/text/numbertext.h"
#include "documentcore/entrycore.h"

#include <cmath>

namespace {

double setting(const QString& text, const QString& name)
{
    if (const auto v = NumberText::read(text))
        return *v;
    throw DbError(QStringLiteral("积分比例%1“%2”不是有效的数字，请在参数设置中改正").arg(name, text));
}

void changePoints(const QString& khbh, double by)
{
    dbwrites->qup.run(QStringLiteral("update dd_fyb set jf=jf+ :t0 where  khbh= :khbh "),
                {{QStringLiteral("t0"), by}, {QStringLiteral("khbh"), khbh}});
}

} // namespace

double PointsEarned(double amount)
{
    const double perStep = setting(Global->strjf1, QStringLiteral("（金额）"));
    const double pointsPerStep = setting(Global->strjf2, QStringLiteral("（积分）"));
    // The setting is below the limit of a typed number: its whole part fits.
    const auto step = static_cast<qint64>(std::trunc(perStep));
    // No amount per step: nothing to divide by, so nothing is earned.
    if (step < 1)
        return 0;
    // An amount that is no number (from an old database) earns nothing.
    if (!std::isfinite(amount))
        return 0;
    const double whole = std::trunc(amount);
    if (const auto w = NumberText::whole(whole))
        return double(*w / step) * pointsPerStep;  // integer division truncates toward zero
    // Beyond the range of whole numbers (the largest quantity at the largest
    // price) the quotient is taken in floating point, which cannot overflow.
    return std::trunc(whole / double(step)) * pointsPerStep;
}

void AddPoints(const QString& khbh, double points) { changePoints(khbh, points); }

void TakeBackPoints(const QString& khbh, double points) { changePoints(khbh, -points); }

void RememberLastPrice(const LastPrice& p)
{
    const QVariantMap key{{QStringLiteral("khbh"), p.khbh}, {QStringLiteral("spbh"), p.spbh}};
    dbwrites->qup.run(QStringLiteral("delete from j_ckb where khbh= :khbh and spbh= :spbh "), key);
    dbwrites->qin.run(QStringLiteral("insert into j_ckb(khbh,khmc,spbh,spmc,xhgg,dj,zxdj) values(:khbh,:khmc,:spbh,:spmc,:xhgg,:dj,:zxdj)"),
                {{QStringLiteral("khbh"), p.khbh},
                 {QStringLiteral("khmc"), p.khmc},
                 {QStringLiteral("spbh"), p.spbh},
                 {QStringLiteral("spmc"), p.spmc},
                 {QStringLiteral("xhgg"), p.xhgg},
                 {QStringLiteral("dj"), p.wholeBox ? 0.0 : p.dj},
                 {QStringLiteral("zxdj"), p.wholeBox ? p.dj : 0.0}});
}
