/*
 * A dialog for choosing a branch name from dd_ckmcb, with Yes and No result buttons. The combo
 * starts empty; clicking the hidden ini button fills it through FillBranchNames, which also
 * selects the workstation's current branch, Global->str_ckmc.
 */
#include "core/fdts.h"
#include "core/dbhouse.h"
#include "core/dialogkit.h"
#include "core/global.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormfdts::TFormfdts(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formfdts"));
    setWindowTitle(QStringLiteral("修改所在分店"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 18, 24, 14);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("分店名称"), this);
    label->setObjectName(QStringLiteral("Label7"));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("ComboBox1"));
    combo_->setMinimumWidth(160);
    row->addWidget(label);
    row->addWidget(combo_, 1);
    v->addLayout(row);
    AddOkCancelButtons(this, mrYes, mrNo);
    // Hidden, so the list is filled only by a click made from code.
    auto* ini = new QPushButton(QStringLiteral("ini"), this);
    ini->setObjectName(QStringLiteral("ini"));
    ini->hide();
    connect(ini, &QPushButton::clicked, this, &TFormfdts::iniClick);
}

void FillBranchNames(QComboBox* box)
{
    // qcx is a shared query: it is closed before the new statement is set and closed again after
    // the read.
    Query& q = dbhouse->qcx;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from dd_ckmcb order by ckmc "));
    q.open();
    box->clear();
    for (q.first(); !q.eof(); q.next())
        box->addItem(q.field(QStringLiteral("ckmc")).asString());
    q.close();
    // Exact, case-sensitive match; a name missing from the list gives -1, which leaves nothing
    // selected.
    box->setCurrentIndex(box->findText(Global->str_ckmc, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void TFormfdts::iniClick() { FillBranchNames(combo_); }
