/*
 * Reads the price last remembered in j_ckb for a customer and goods item: the box price zxdj when
 * wholeBox is set, else dj. It returns 0 when no row matches.
 */
#include "stockout/lastsaleprice.h"
#include "core/dbhouse.h"

double LastSalePrice(const QString& customerCode, const QString& goodsCode, bool wholeBox)
{
    Query& q = dbhouse->qdcjg;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from j_ckb where khbh= :khbh and spbh= :spbh  "));
    q.param(QStringLiteral("khbh")) = customerCode;
    q.param(QStringLiteral("spbh")) = goodsCode;
    q.open();
    double price = 0;
    if (!q.isEmpty())
        price = q.field(wholeBox ? QStringLiteral("zxdj") : QStringLiteral("dj")).asFloat();
    q.close();
    return price;
}
