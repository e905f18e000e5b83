/*
 * Defines the goods window as a category window: goodsWindow fills the layout (query, grid
 * columns, buttons with their commands, search statement) that the TCategoryWindow base builds
 * from. The two Own buttons are wired here to bulk deletion and to copying the current goods into
 * a new one. The goods editor and importer are created for the base when it asks for them, and the
 * copy path prefills a new-goods editor from the current row of the window's query.
 */
#include "masterdata/spgl.h"
#include "core/dbhouse.h"
#include "masterdata/data/masterrows.h"
#include "masterdata/drsp.h"
#include "masterdata/xzsp.h"
#include "platform/text/datetext.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFormspgl* Formspgl = nullptr;

namespace {
CategoryWindowLayout goodsWindow()
{
    CategoryWindowLayout s;
    s.objectName = "Formspgl";
    s.caption = QStringLiteral("商品管理");
    s.kind = &GoodsMaster;
    s.noun = QStringLiteral("商品");
    s.query = &dbhouse->qspcx;
    s.source = &dbhouse->qspcx_s;
    // Turns a field name, a title and a width into a grid column, leaving every other attribute at
    // its default.
    auto col = [](const char* field, const char* title, int width) {
        GridColumn c;
        c.fieldName = QLatin1String(field);
        c.title = QString::fromUtf8(title);
        c.width = width;
        return c;
    };
    s.columns = {col("spbh", "商品编号", 100), col("spmc", "商品名称", 200), col("xhgg", "型号规格 ", 130),
                 col("dw", "单位", 60),        col("jhdj", "进货价", 80),     col("xsdj", "销售价", 80),
                 col("pyzjh", "拼音助记符", 100), col("bzsm", "备注说明", 180)};
    s.buttons = {{"BitBtn9", QStringLiteral("新增商品"), WindowCommand::New},
                 {"BitBtn1", QStringLiteral("修改"), WindowCommand::Modify},
                 {"BitBtn2", QStringLiteral("删除"), WindowCommand::Delete},
                 {"BitBtn3", QStringLiteral("导出Excel"), WindowCommand::Export},
                 {"BitBtn5", QStringLiteral("导入商品"), WindowCommand::Import},
                 {"BitBtn6", QStringLiteral("全部删除"), WindowCommand::Own},
                 {"BitBtn7", QStringLiteral("复制新增商品"), WindowCommand::Own},
                 {"BitBtn8", QStringLiteral("查询"), WindowCommand::Search},
                 {"BitBtn4", QStringLiteral("返回"), WindowCommand::Close},
                 {"BitBtn10", QStringLiteral("树型展开"), WindowCommand::Expand},
                 {"BitBtn11", QStringLiteral("树型收缩"), WindowCommand::Collapse}};
    s.treeWidth = 289;
    s.treeHint = true;
    s.deleteRowCaption = QStringLiteral("删除一条商品");
    s.deleteRowItem = false;
    s.noCategoryForNew = QStringLiteral("请先选择一个类别(到本窗体左边的树形列表中选择 )");
    s.searchPrompt = QStringLiteral("输入商品编号或名称或规格或助记符");
    // spbh matches from the start and the other three anywhere; typing ab binds spbh to ab% and
    // spmc, xhgg and pyzjh to %ab%.
    s.search = {QStringLiteral("select * from dd_spmcb where spbh like :spbh or spmc like :spmc or xhgg like :xhgg "
                               "or pyzjh like :pyzjh order by spbh,spmc "),
                {QStringLiteral("spbh")},
                {QStringLiteral("spmc"), QStringLiteral("xhgg"), QStringLiteral("pyzjh")}};
    return s;
}

} // namespace

TFormspgl::TFormspgl(QWidget* parent) : TCategoryWindow(goodsWindow(), parent)
{
    // BitBtn6 and BitBtn7 are the Own commands; their handlers are connected here by object name
    // once the base constructor has created the buttons.
    connect(findChild<QPushButton*>(QStringLiteral("BitBtn6")), &QPushButton::clicked, this, &TFormspgl::BitBtn6Click);
    auto* copy = findChild<QPushButton*>(QStringLiteral("BitBtn7"));
    // The copy button is hidden but stays connected to its handler.
    copy->hide();
    connect(copy, &QPushButton::clicked, this, &TFormspgl::BitBtn7Click);
}

TFormspgl::~TFormspgl()
{
    // The global is cleared only when it points at this window, so destroying any other instance
    // leaves it alone.
    if (Formspgl == this)
        Formspgl = nullptr;
}

TMasterEditor* TFormspgl::createEditor() { return new TFormxzsp(this); }

TMasterImport* TFormspgl::createImport() { return new TFormdrsp(this); }

void TFormspgl::prepareImport(TMasterImport& import)
{
    // No category: imported goods go under the root.
    import.labels.clear();
    import.labels.parentIndex->setText(QStringLiteral("0"));
}

void TFormspgl::BitBtn6Click()
{
    // Nothing is deleted unless the user confirms.
    if (!Msg::confirmDestructive(QStringLiteral("您确定要全部删除吗？")))
        return;
    const GoodsDeleted done = DeleteUnusedGoods();
    // The query is reopened after the deletion so the grid shows the remaining goods.
    ReopenQuiet(query());
    // done.kept counts goods left in place; 10 deleted with 2 kept gives the longer message naming
    // both numbers.
    if (done.kept == 0)
        Msg::show(QStringLiteral("已删除%1条商品。").arg(done.deleted));
    else
        Msg::show(QStringLiteral("已删除%1条商品；另有%2条商品已有单据或库存，没有删除。").arg(done.deleted).arg(done.kept));
}

void TFormspgl::BitBtn7Click()
{
    // A copy needs a current row to copy from and a chosen category to put it in.
    if (!rowsShown())
        return;
    if (!labels.chosen()) {
        Msg::show(shape().noCategoryForNew);
        return;
    }
    Query& q = query();
    TFormxzsp editor(this);
    // The editor is set up for a new record in the chosen category before any field is filled in
    // from the current row.
    editor.prepareNew(labels);
    editor.SpeedButton1->click();  // a new code
    editor.Edit2->setText(q.field(QStringLiteral("spmc")).asString());
    editor.Edit3->setText(q.field(QStringLiteral("xhgg")).asString());
    editor.ComboBox1->setCurrentText(q.field(QStringLiteral("dw")).asString());
    editor.Edit4->setText(q.field(QStringLiteral("jhdj")).asString());
    editor.Edit5->setText(q.field(QStringLiteral("xsdj")).asString());
    editor.Memo1->setPlainText(q.field(QStringLiteral("bzsm")).asString());
    editor.Edit7->setText(q.field(QStringLiteral("zxs")).asString());
    editor.Edit8->setText(q.field(QStringLiteral("zxdj")).asString());
    // A null production date leaves the edit empty instead of formatting a null date.
    editor.Edit6->setText(q.field(QStringLiteral("scrq")).isNull() ? QString()
                                                                    : DateText::date(q.field(QStringLiteral("scrq")).asDate()));
    editor.ComboBox2->setEditText(QString::number(q.field(QStringLiteral("qx")).asInteger()));
    // findText gives -1 for a unit that is not among the choices, which leaves ComboBox3 with no
    // selection.
    editor.ComboBox3->setCurrentIndex(editor.ComboBox3->findText(q.field(QStringLiteral("qxdw")).asString()));
    editor.Edit9->setText(q.field(QStringLiteral("zxjhdj")).asString());
    // The editor runs modally on the stack and is destroyed when this method returns.
    editor.execModal();
}
