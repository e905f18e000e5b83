/*
 * Configures the shared counterparty editor for suppliers. supplierEditor supplies the master
 * kind, the query to refresh, the messages and the new-code generator. The constructor adds the
 * window name, the title and the field labels, with gysdz as the address column.
 */
#include "masterdata/xzddgys.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "windowkit/heldmodal.h"

TFormxzddgys* Formxzddgys = nullptr;

namespace {
MasterEditorTable supplierEditor(Query* refresh)
{
    MasterEditorTable s;
    s.kind = &SupplierMaster;
    // Without a given query the data module's qgyscx is refreshed.
    s.refresh = refresh ? refresh : &dbhouse->qgyscx;
    s.codeEmpty = QStringLiteral("编号不能为空！");
    s.nameEmpty = QStringLiteral("名称不能为空！");
    s.sameCodeQuestion = QStringLiteral("存在相同的供应商编号，您确定要更新原来的记录吗？");
    s.newCode = NewSupplierCode;
    return s;
}
} // namespace

TFormxzddgys::TFormxzddgys(QWidget* parent, Query* refresh)
    : TCounterpartyEditor(supplierEditor(refresh),
                          {"Formxzddgys", QStringLiteral("编辑供应商"), QStringLiteral("供应商编号"),
                           QStringLiteral("供应商名称"), QStringLiteral("供应商地址"), QStringLiteral("gysdz")},
                          parent)
{
}

int TFormxzddgys::execModal() { return ExecHeld(Formxzddgys, *this); }
