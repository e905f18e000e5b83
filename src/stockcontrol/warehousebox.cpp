/*
 * Fills and selects the warehouse boxes of the stock dialogs: names come straight from dd_ckmcb,
 * or from the shared choice list with the operator's branch chosen. A separate helper selects an
 * entry by its exact name.
 */
#include "stockcontrol/warehousebox.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "windowkit/choicelists.h"
#include "documentcore/entrycore.h"

#include <QComboBox>

void FillWarehouseNames(QComboBox* box)
{
    // Uses the shared query dbhouse->qy and closes it when done.
    Query& q = dbhouse->qy;
    q.reopen(QStringLiteral("select * from dd_ckmcb order by ckmc "));
    box->clear();
    for (q.first(); !q.eof(); q.next())
        box->addItem(q.field(QStringLiteral("ckmc")).asString());
    q.close();
    box->setCurrentIndex(-1);
}

void FillWarehouseChoicesAtBranch(QComboBox* box)
{
    FillWarehouseChoices(box);
    ChooseWarehouse(box, Global->str_ckmc);
}

void ChooseWarehouse(QComboBox* box, const QString& name)
{
    // The match is case-sensitive and on the whole text; when nothing matches, an editable box
    // also has its typed text cleared.
    const int at = box->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    box->setCurrentIndex(at);
    if (at < 0 && box->isEditable())
        box->setEditText(QString());
}
