/*
 * Builds the read-only branch chooser dialog over the query its caller has already opened. The
 * grid selects whole rows, and three paths end the dialog with 6 on the current row: the 确定
 * button, a double click and Enter in the grid. The 取消 button ends it with 7.
 */
#include "masterdata/dcfdxx.h"
#include "core/dbhouse.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formkit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

// The shared instance that callers create and show.
TFormdcfdxx* Formdcfdxx = nullptr;

TFormdcfdxx::TFormdcfdxx(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Formdcfdxx"));
    setWindowTitle(QStringLiteral("分店信息"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(460, 380);
    DBGrid1 = named(new DbGrid(this), "DBGrid1");
    DBGrid1->addColumn(QStringLiteral("ckbh"), QStringLiteral("仓库编号"), 100);
    DBGrid1->addColumn(QStringLiteral("ckmc"), QStringLiteral("仓库名称"), 180);
    DBGrid1->addColumn(QStringLiteral("sfzck"), QStringLiteral("是否主仓库"), 90);
    DBGrid1->columnsChanged();
    // The grid shows whatever qdcfd_s holds; this dialog never opens or changes it.
    DBGrid1->setDataSource(&dbhouse->qdcfd_s);
    DBGrid1->setGridReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->setTabKeyNavigation(false);  // a whole row is chosen: Tab goes on to 确定
    BitBtn1 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");
    // With autoDefault off, a focused button does not become the dialog's default, so Enter in the
    // grid is handled only by the keyPress handler below.
    for (QPushButton* b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(DBGrid1, 1);
    v->addLayout(buttons);

    // exec returns these numbers, which callers compare against.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(6); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(7); });
    // A double click goes through 确定's click, so it takes the same path as the button.
    connect(DBGrid1, &DbGrid::cellDoubleClick, this, [this](int) { BitBtn1->click(); });
    connect(DBGrid1, &DbGrid::keyPress, this, [this](QKeyEvent* e, bool* handled) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            *handled = true;
            BitBtn1->click();
        }
    });
}
