/*
 * Fills combo boxes for list filters from tables read through the shared query dbhouse->qcx. Each
 * filter box starts with AllChoice and ends showing it. FillBranchNames fills without AllChoice
 * and selects the current branch setting instead.
 */
#include "windowkit/choicelists.h"
#include "core/dbhouse.h"
#include "core/lookuplists.h"
#include "core/global.h"
#include "core/sharedglobals.h"

#include <QComboBox>

const QString AllChoice = QStringLiteral("所有");

namespace {
void fill(QComboBox* box, const QString& sql, const QString& column, const QVariantMap& params = {})
{
    // qcx is shared with other code, so it is closed once its rows are read.
    Query& q = dbhouse->qcx.reopen(sql, params);
    box->clear();
    box->addItem(AllChoice);
    for (q.first(); !q.eof(); q.next())
        box->addItem(q.field(column).asString());
    q.close();
    box->setCurrentIndex(0);
    // Index 0 is AllChoice; setting the text as well makes an editable box show it in its edit
    // field.
    box->setCurrentText(AllChoice);
}
} // namespace

void FillWarehouseChoices(QComboBox* box)
{
    fill(box, QStringLiteral("select * from dd_ckmcb order by ckmc "), QStringLiteral("ckmc"));
}

void FillStateChoices(QComboBox* box)
{
    box->clear();
    box->addItem(AllChoice);
    box->addItems(LookupEntries(QStringLiteral("单据状态")));
    box->setCurrentIndex(0);
    box->setCurrentText(AllChoice);
}

void FillSalespersonChoices(QComboBox* box)
{
    fill(box, QStringLiteral("select * from dd_ywyb order by xm "), QStringLiteral("xm"));
}

void FillOperatorChoices(QComboBox* box)
{
    fill(box, QStringLiteral("select * from userk order by loginuser "), QStringLiteral("loginuser"));
    // Only a scope of AllChoice lets the operator filter by anyone; any other scope locks the box
    // on his own name.
    const bool everyone = CurrentUserScope == AllChoice;
    if (!everyone) {
        // The filter must hold the own name even when the list lacks it.
        if (!box->isEditable() && box->findText(CurrentUserName, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
            box->addItem(CurrentUserName);
        box->setCurrentText(CurrentUserName);
    }
    box->setEnabled(everyone);
}

void FillBranchNames(QComboBox* box)
{
    Query& q = dbhouse->qcx.reopen(QStringLiteral("select * from dd_ckmcb order by ckmc "));
    box->clear();
    for (q.first(); !q.eof(); q.next())
        box->addItem(q.field(QStringLiteral("ckmc")).asString());
    q.close();
    // findText gives -1 when str_ckmc is not listed, and that index leaves no entry selected.
    box->setCurrentIndex(box->findText(Global->str_ckmc, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}
