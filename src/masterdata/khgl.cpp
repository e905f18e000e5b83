/*
 * The customers window is a CategoryWindowLayout handed to TCategoryWindow, built the same way as
 * the suppliers one but over the qkhcx pair. It adds a jf column, a search button with its prompt,
 * and a search statement. The class supplies only the customer editor and the customer import
 * dialog, and the editor is built over qkhcx.
 */
#include "masterdata/khgl.h"
#include "core/dbhouse.h"
#include "masterdata/counterpartycolumns.h"
#include "masterdata/drkh.h"
#include "masterdata/xzddkh.h"

TFormkhgl* Formkhgl = nullptr;

namespace {
CategoryWindowLayout customersWindow()
{
    CategoryWindowLayout s;
    s.objectName = "Formkhgl";
    s.caption = QStringLiteral("客户管理");
    s.kind = &CustomerMaster;
    s.noun = QStringLiteral("客户");
    s.query = &dbhouse->qkhcx;
    s.source = &dbhouse->qkhcx_s;
    s.columns = CounterpartyWindowColumns(CustomerMaster, "客户编号", "khdz", "开户银行");
    // The jf column is appended after the shared counterparty columns, so it comes last in the
    // layout's column list.
    s.columns.push_back(GridColumn{"jf", "积分", 60, false});  // hidden
    s.buttons = {{"BitBtn9", QStringLiteral("新增客户"), WindowCommand::New},
                 {"BitBtn1", QStringLiteral("修改客户"), WindowCommand::Modify},
                 {"BitBtn2", QStringLiteral("删除客户"), WindowCommand::Delete},
                 {"BitBtn3", QStringLiteral("导出Excel"), WindowCommand::Export},
                 {"BitBtn5", QStringLiteral("导入客户"), WindowCommand::Import},
                 {"BitBtn6", QStringLiteral("查询"), WindowCommand::Search},
                 {"BitBtn4", QStringLiteral("返回"), WindowCommand::Close},
                 {"BitBtn8", QStringLiteral("树型展开"), WindowCommand::Expand},
                 {"BitBtn7", QStringLiteral("树型收缩"), WindowCommand::Collapse}};
    s.treeWidth = 321;
    s.treeHint = true;
    s.deleteRowCaption = QStringLiteral("删除一条客户");
    s.noCategoryForNew = QStringLiteral("请先选择一个类别(到本窗体左边的树形列表中选择 )");
    s.noCategoryForImport = QStringLiteral("请先点击窗体左边类别树型表，选择好类别");
    s.searchPrompt = QStringLiteral("输入客户编号或名称或助记符");
    // The statement binds three parameters, split over two name lists: khbh in the first, khmc and
    // pyzjh in the second.
    s.search = {QStringLiteral("select * from dd_khmcb where khbh like :khbh or khmc like :khmc   or pyzjh like :pyzjh "
                               "order by khbh,khmc "),
                {QStringLiteral("khbh")},
                {QStringLiteral("khmc"), QStringLiteral("pyzjh")}};
    return s;
}
} // namespace

TFormkhgl::~TFormkhgl()
{
    // The global pointer is cleared only while it still refers to this window.
    if (Formkhgl == this)
        Formkhgl = nullptr;
}

TFormkhgl::TFormkhgl(QWidget* parent) : TCategoryWindow(customersWindow(), parent) {}

TMasterEditor* TFormkhgl::createEditor() { return new TFormxzddkh(this, &dbhouse->qkhcx); }

TMasterImport* TFormkhgl::createImport() { return new TFormdrkh(this); }
