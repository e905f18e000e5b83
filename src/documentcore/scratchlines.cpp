#include "documentcore/scratchlines.h"
#include "core/dbhouse.h"
#include "documentcore/documentkind.h"
#include "platform/db/connection.h"

namespace {

void insertLines(const DocumentKind& k, const LineRows& rows)
{
    for (const QVariantMap& row : rows)
        dbhouse->qinsbd.insertRow(k.scratch, row);
}

} // namespace

void ReplaceScratchLines(const DocumentKind& k, const LineRows& rows)
{
    Transaction unit(dbhouse->adobd);
    dbhouse->qupbd.run(QStringLiteral("delete from %1 ").arg(k.scratch));
    insertLines(k, rows);
    unit.commit();
}

void AppendScratchLines(const DocumentKind& k, const LineRows& rows)
{
    Transaction unit(dbhouse->adobd);
    insertLines(k, rows);
    unit.commit();
}
