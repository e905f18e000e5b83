#pragma once
#include <QString>

// The price at which a goods item was last sold to a customer (j_ckb):
// per whole box or per piece; 0 when it was never sold to them.
double LastSalePrice(const QString& customerCode, const QString& goodsCode, bool wholeBox);
