#include "stockout/linequeryform.h"
#include "core/dbhouse.h"
#include "platform/ui/dbgrid.h"

void TLineQueryForm::exportList()
{
    if (hasRows())
        dbhouse->ExportGridEhDialog(dbgrid3);
}

void TLineQueryForm::closeEvent(QCloseEvent* e)
{
    dbgrid3->setFooterSums(false);
    TListForm::closeEvent(e);
}
