/*
 * The suppliers window is described as data for TCategoryWindow. suppliersWindow fills a
 * CategoryWindowLayout with the qgyscx query pair, the supplier columns, eight buttons mapped to
 * window commands and the messages shown when no category is chosen. The class itself supplies
 * only the editor and import dialogs.
 */
#include "masterdata/gysgl.h"
#include "core/dbhouse.h"
#include "masterdata/counterpartycolumns.h"
#include "masterdata/drgys.h"
#include "masterdata/xzddgys.h"

TFormgysgl* Formgysgl = nullptr;

namespace {
CategoryWindowLayout suppliersWindow()
{
    CategoryWindowLayout s;
    s.objectName = "Formgysgl";
    s.caption = QStringLiteral("供应商管理");
    s.kind = &SupplierMaster;
    s.noun = QStringLiteral("供应商");
    s.query = &dbhouse->qgyscx;
    s.source = &dbhouse->qgyscx_s;
    s.columns = CounterpartyWindowColumns(SupplierMaster, "供应商编号", "gysdz", "开户行");
    s.buttons = {{"BitBtn9", QStringLiteral("新增"), WindowCommand::New},
                 {"BitBtn1", QStringLiteral("修改"), WindowCommand::Modify},
                 {"BitBtn2", QStringLiteral("删除"), WindowCommand::Delete},
                 {"BitBtn3", QStringLiteral("导出Excel"), WindowCommand::Export},
                 {"BitBtn5", QStringLiteral("导入供货商"), WindowCommand::Import},
                 {"BitBtn4", QStringLiteral("返回"), WindowCommand::Close},
                 {"BitBtn8", QStringLiteral("树型展开"), WindowCommand::Expand},
                 {"BitBtn6", QStringLiteral("树型收缩"), WindowCommand::Collapse}};
    s.treeWidth = 321;
    s.treeHint = false;
    s.deleteRowCaption = QStringLiteral("删除一条供应商");
    s.noCategoryForNew = QStringLiteral("请先选择一个类别");
    s.noCategoryForImport = QStringLiteral("请先点击窗体左边类别树型表，选择好类别");
    return s;
}
} // namespace

TFormgysgl::~TFormgysgl()
{
    // The global pointer is cleared only while it still refers to this window.
    if (Formgysgl == this)
        Formgysgl = nullptr;
}

TFormgysgl::TFormgysgl(QWidget* parent) : TCategoryWindow(suppliersWindow(), parent) {}

// The editor is given the same qgyscx query that the layout's query field names.
TMasterEditor* TFormgysgl::createEditor() { return new TFormxzddgys(this, &dbhouse->qgyscx); }

TMasterImport* TFormgysgl::createImport() { return new TFormdrgys(this); }
