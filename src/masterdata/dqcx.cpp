/*
 * Defines the expiry reminder over qkcr. The constructor adds the days edit, branch box and grid
 * columns. 查询 checks the days, stores their text in Global->strts, and opens the expiring stock up
 * to today plus that many days, for the chosen branch or for all branches. 导出Excel writes the grid
 * through ExportGridEhXls.
 */
#include "masterdata/dqcx.h"
#include "ledger/stock.h"
#include "core/dbhouse.h"
#include "windowkit/gridexport.h"
#include "core/global.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "windowkit/numkeyfilter.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

TFormdqcx* Formdqcx = nullptr;

TFormdqcx::TFormdqcx(QWidget* parent) : ReminderListForm("Formdqcx", "到期查询", dbhouse->qkcr, dbhouse->qkcr_s, parent)
{
    addLabel("到期提前天数", "Label1");
    edit41_ = addEdit("Edit41", 60);
    InstallNumKeyFilter(edit41_, NumberKeys::Plain);
    addLabel("天", "Label2");
    addBranchBox();
    addButtons();

    grid_->setObjectName(QStringLiteral("dbgrid1"));
    grid_->addColumn(QStringLiteral("spbh"), QStringLiteral("商品编号"), 100);
    grid_->addColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 160);
    grid_->addColumn(QStringLiteral("xhgg"), QStringLiteral("型号规格"), 110);
    grid_->addColumn(QStringLiteral("dw"), QStringLiteral("单位"), 50);
    grid_->addColumn(QStringLiteral("scrq"), QStringLiteral("生产日期"), 90);
    grid_->addColumn(QStringLiteral("yxrq"), QStringLiteral("有效日期"), 90);
    grid_->addColumn(QStringLiteral("ph"), QStringLiteral("批号"), 90);
    grid_->addColumn(QStringLiteral("pzwh"), QStringLiteral("批准文号"), 120);
    grid_->addColumn(QStringLiteral("cd"), QStringLiteral("生产厂家"), 150);
    grid_->addColumn(QStringLiteral("ckmc"), QStringLiteral("分店名称"), 100);
    grid_->addColumn(QStringLiteral("kcsl"), QStringLiteral("库存数量"), 80);
    grid_->setRowSelect(true);
    grid_->setShowSerialNo(true);
}

TFormdqcx::~TFormdqcx()
{
    // The global is cleared only when it still points at this form, so a newer instance is left
    // alone.
    if (Formdqcx == this)
        Formdqcx = nullptr;
}

void TFormdqcx::BitBtn38Click()
{
    // An empty field defaults to 30 days.
    if (edit41_->text().isEmpty())
        edit41_->setText(QStringLiteral("30"));
    // The days are checked before they become the reminder's setting, which
    // the main window reads as a whole number.
    bool ok = false;
    const QString text = edit41_->text().trimmed();
    // toInt takes the trimmed text, so "3.5" or "abc" is refused. "-5" passes and moves the
    // cut-off five days before today.
    const int days = text.toInt(&ok);
    if (!ok) {
        Msg::info(QStringLiteral("到期提前天数必须是整数！"));
        edit41_->setFocus();
        return;
    }
    // What is stored is the checked text, not the parsed number.
    Global->strts = text;

    // For example, 30 gives the date thirty days after today. A nullopt branch means every branch.
    OpenExpiringStock(dbhouse->qkcr, QDate::currentDate().addDays(days),
                      allBranches() ? std::nullopt : std::optional<QString>(branch()));
}

void TFormdqcx::BitBtn1Click() { ExportGridEhXls(&dbhouse->qkcr, grid_); }
