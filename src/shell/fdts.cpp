#include "shell/fdts.h"
#include "core/dbhouse.h"
#include "shell/dialogkit.h"
#include "core/global.h"

#include <QComboBox>
#include <QPushButton>

TFormfdts::TFormfdts(QWidget* parent) : QDialog(parent)
{
    combo_ = BuildChoiceDialog(this, "Formfdts", "修改所在分店", "分店名称");
    auto* ini = new QPushButton(QStringLiteral("ini"), this);
    ini->setObjectName(QStringLiteral("ini"));
    ini->hide();
    connect(ini, &QPushButton::clicked, this, &TFormfdts::iniClick);
}

void FillBranchNames(QComboBox* box)
{
    Query& q = dbhouse->qcx;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from dd_ckmcb order by ckmc "));
    q.open();
    box->clear();
    for (q.first(); !q.eof(); q.next())
        box->addItem(q.field(QStringLiteral("ckmc")).asString());
    q.close();
    box->setCurrentIndex(box->findText(Global->str_ckmc, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void TFormfdts::iniClick() { FillBranchNames(combo_); }
