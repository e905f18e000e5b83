#include "stockin/linequeryform.h"
#include "core/dbhouse.h"
#include "platform/ui/dbgrid.h"

#include <QComboBox>
#include <QLineEdit>

TLineQueryForm::TLineQueryForm(const ListSpec& spec, QWidget* parent) : TListForm(spec, parent)
{
    // SelectedDocNo belongs to the document lists; a line here is no document.
    disconnect(dbgrid3, &DbGrid::cellClick, this, &TListForm::dbgrid3CellClick);
}

void TLineQueryForm::addQueryButtons()
{
    addButton("spSkinButton5", "查询", &TListForm::spSkinButton5Click);
    addButton("spSkinButton2", "导出Excel", &TLineQueryForm::spSkinButton2Click);
    addButton("spSkinButton4", "返回", &TListForm::spSkinButton4Click);
    // A supplier search that finds nothing leaves the operator in the filter.
    focusAfterNoCounterparty = Edit4;
}

void TLineQueryForm::spSkinButton2Click() { exportList(); }

void TLineQueryForm::exportList()
{
    if (hasRows())
        dbhouse->ExportGridEhDialog(dbgrid3);
}
