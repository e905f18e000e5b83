/*
 * Export runs only when rows are listed, and closing turns the grid's footer sums off before the
 * base close.
 */
#include "stockout/linequeryform.h"
#include "core/dbhouse.h"
#include "platform/ui/dbgrid.h"

void TOutLineQueryForm::exportList()
{
    if (hasRows())
        dbhouse->ExportGridEhDialog(dbgrid3);
}

void TOutLineQueryForm::closeEvent(QCloseEvent* e)
{
    dbgrid3->setFooterSums(false);
    TListForm::closeEvent(e);
}
