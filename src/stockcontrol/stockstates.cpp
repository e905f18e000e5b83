/*
 * Maps a row's kczt text to green or red, and returns an invalid QColor when the column is missing
 * or the text is neither state.
 */
#include "stockcontrol/stockstates.h"
#include "platform/db/query.h"

QColor StockStateColor(Query& q, int row)
{
    const int state = q.fieldIndex(QStringLiteral("kczt"));
    if (state < 0)
        return {};
    const QString text = q.text(row, state);
    if (text == QStringLiteral("过量"))
        return QColor(0, 128, 0);
    if (text == QStringLiteral("不足"))
        return QColor(255, 0, 0);
    return {};
}
