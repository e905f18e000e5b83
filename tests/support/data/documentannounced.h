#pragma once
#include "documentcore/documentkind.h"

#include <QStringList>

// What storing or deleting document `number` of kind `k` says, as
// HeardChanges lists it: its header table, then the stock where the kind
// moves stock.
inline QStringList DocumentAnnounced(const DocumentKind& k, const QString& number)
{
    QStringList said{k.header + QLatin1Char(' ') + number};
    if (k.movesStock)
        said << QStringLiteral("dd_kcb ");  // the rows of several goods
    return said;
}
