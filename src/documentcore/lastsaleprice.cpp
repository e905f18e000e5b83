/*
 * Reads the customer's last sale price for a goods item from j_ckb, per box or per piece; gives 0
 * when no row matches.
 */
#include "documentcore/lastsaleprice.h"
#include "core/dbhouse.h"

double LastSalePrice(const QString& customerCode, const QString& goodsCode, bool wholeBox)
{
    Query& q = dbhouse->qdcjg.reopen(QStringLiteral("select * from j_ckb where khbh= :khbh and spbh= :spbh  "),
                                     {{QStringLiteral("khbh"), customerCode}, {QStringLiteral("spbh"), goodsCode}});
    double price = 0;
    if (!q.isEmpty())
        price = q.field(wholeBox ? QStringLiteral("zxdj") : QStringLiteral("dj")).asFloat();
    // The query belongs to dbhouse and is shared, so it is closed before returning.
    q.close();
    return price;
}
