#include "stockcontrol/jxcgl.h"
#include "core/dbhouse.h"
#include "core/filtervalue.h"
#include "core/printbuffer.h"
#include "documents/listform.h"
#include "windowkit/gridexport.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formkit.h"
#include "platform/ui/heldinput.h"
#include "platform/ui/msg.h"
#include "platform/ui/progresspainter.h"
#include "stockcontrol/stockform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

TFormjxcgl* Formjxcgl = nullptr;

namespace {
SummaryLayout stockReport()
{
    SummaryLayout s;
    s.objectName = "Formjxcgl";
    s.caption = QStringLiteral("进销存报表");
    s.periodDays = 1460;
    s.query = &dbhouse->qjxc;
    s.source = &dbhouse->qjxc_s;
    return s;
}

QLabel* redHint(const char* name, const char* text, QWidget* parent)
{
    auto* label = named(new QLabel(QString::fromUtf8(text), parent), name);
    label->setStyleSheet(QStringLiteral("color: red;"));
    return label;
}
} // namespace

TFormjxcgl::TFormjxcgl(QWidget* parent)
    : TSummaryForm(stockReport(),
                   {{"spbh", "商品编号"},
                    {"spmc", "商品名称"},
                    {"xhgg", "型号规格 "},
                    {"dw", "单位"},
                    {"ckmc", "仓库名称"},
                    {"qcsl", "期初数量", "", true},
                    {"jhsl", "进货数量", "", true},
                    {"jhthsl", "进货退货数量", "", true},
                    {"dbrksl", "调拨入库数量", "", true},
                    {"cksl", "出库数量", "", true},
                    {"ckthsl", "出库退货数量", "", true},
                    {"dbcksl", "调拨出库数量", "", true},
                    {"bscksl", "报损出库数量", "", true},
                    {"kcsl", "库存数量", "", true},
                    {"kcje", "库存金额", "", true}},
                   parent)
{
    Edit1 = addEdit("Edit1", "商编号或名称");
    BitBtn9 = addButton("BitBtn9", "打印");
    connect(BitBtn9, &QPushButton::clicked, this, &TFormjxcgl::BitBtn9Click);

    QHBoxLayout* hints = addBandRow();
    Label4 = redHint("Label4", "提示：请先点击“统计”按钮！", this);
    Label5 = redHint("Label5", "选择好日期时间段，为一天，一月或一年", this);
    pg1 = named(new QProgressBar(this), "pg1");
    pg1->setRange(0, 1);
    pg1->setValue(0);
    pg1->setTextVisible(false);
    hints->addWidget(Label4);
    hints->addSpacing(24);
    hints->addWidget(Label5);
    hints->addSpacing(24);
    hints->addWidget(pg1, 1);

    // Fifteen columns share the window: each is as wide as its title and its
    // values need, a long name giving up width so that the figures stay in
    // sight where the window allows.
    for (int i = 0; i < dbgrid3->columnCountDefined(); ++i) {
        dbgrid3->column(i).width = 0;
        dbgrid3->column(i).wholeValues = true;
    }
    dbgrid3->columnsChanged();
    dbgrid3->setFitWidth(true);
    dbgrid3->setEnterAsTab(true);
    dbgrid3->setFindDialog(true);
    TabChain({Edit1, Edit2, BitBtn4, Edit3, BitBtn5, BitBtn1, BitBtn2, BitBtn9, BitBtn3, dbgrid3});
}

TFormjxcgl::~TFormjxcgl() = default;

void TFormjxcgl::prepareConditions() { Edit1->clear(); }

void TFormjxcgl::FormShow()
{
    TSummaryForm::FormShow();
    showWorkTable();
}

void TFormjxcgl::showWorkTable()
{
    dbgrid3->setFooterSums(false);
    QVariantMap zeros;
    for (int i = 0; i < 8; ++i)
        zeros.insert(QStringLiteral("z%1").arg(i), 0);
    query().reopen(StockReportDisplaySql(), zeros);
    dbgrid3->setFooterSums(true);
}

bool TFormjxcgl::buildReport()
{
    if (!PeriodInOrder(Edit2, Edit3))
        return false;
    // The bar moves as the steps are done, no more often than a person can
    // follow: a repaint paints the whole window's changes with it.
    ProgressPainter paint(pg1);
    // Once the build holds the database (its first report of progress: a
    // file another program holds refuses it before), the rows shown are let go,
    // so that the build takes the memory they held instead of memory fresh
    // from the system (a hundred thousand stock rows hold tens of
    // megabytes).
    bool rowsLetGo = false;
    auto progress = [&](int done, int total) {
        if (!rowsLetGo) {
            query().closeAndLetGo();
            rowsLetGo = true;
        }
        paint(0, total, done);
    };
    const StockReportRequest request{Edit1->text(), Edit2->text(), Edit3->text()};
    // Nothing typed or clicked while the report is built runs afterwards.
    const HeldInput held;
    // A run that fails leaves the work table as it was, and the grid shows
    // it as it did.
    try {
        RebuildStockReport(request, progress);
    } catch (...) {
        pg1->setValue(0);
        if (rowsLetGo) {
            try {
                showWorkTable();
            } catch (...) {
                // the run's own refusal is the one told
            }
        }
        throw;
    }
    shown_ = request;
    showWorkTable();
    pg1->setValue(0);
    return true;
}

bool TFormjxcgl::showsTheFields() const
{
    return shown_ && shown_->goods == Edit1->text() && FilterMoment(Edit2->text()) == FilterMoment(shown_->from) &&
           FilterMoment(Edit3->text()) == FilterMoment(shown_->to);
}

void TFormjxcgl::BitBtn1Click()
{
    if (buildReport())
        Msg::show(QStringLiteral("统计完成！"));
}

void TFormjxcgl::BitBtn2Click()
{
    Query& q = query();
    if (!q.active() || q.isEmpty())
        return;
    ExportGridFormats(dbgrid3, QStringLiteral("导出成功  "), QStringLiteral("提示"), Msg::Information);
}

void TFormjxcgl::BitBtn9Click()
{
    // The page is headed by the period in the fields: it prints that
    // period's rows, built now when the grid shows another report.
    if (!showsTheFields() && !buildReport())
        return;
    Query& q = query();
    if (!q.active() || q.isEmpty())
        return;
    // The shop heads the page as on its other printed forms: its name before
    // the title, its address and phone beneath.
    const OwnCompany shop = ReadOwnCompany();
    QStringList contact;
    if (!shop.address.isEmpty())
        contact << QStringLiteral("地址：") + shop.address;
    if (!shop.phone.isEmpty())
        contact << QStringLiteral("电话：") + shop.phone;
    PrintGridEh(dbgrid3, this,
                shop.name + QStringLiteral("商品进销存报表\n") + contact.join(QStringLiteral("　")) + QStringLiteral("\n时间段：")
                    + Edit2->text() + QStringLiteral(" 到 ") + Edit3->text(),
                0, QStringLiteral("h"));
}
