/*
 * A dialog offering the data-management scopes from Tuserfm::scopes in a combo, with Yes and No
 * result buttons; no scope is selected at the start.
 */
#include "core/fwts.h"
#include "core/dialogkit.h"
#include "core/userfm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFormfwts::TFormfwts(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formfwts"));
    setWindowTitle(QStringLiteral("修改提示"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 18, 24, 14);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("数据管理范围"), this);
    label->setObjectName(QStringLiteral("Label7"));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("ComboBox1"));
    combo_->addItems(Tuserfm::scopes());
    // Index -1 leaves the combo blank, so the first scope is not taken unless the user picks it.
    combo_->setCurrentIndex(-1);
    row->addWidget(label);
    row->addWidget(combo_, 1);
    v->addLayout(row);
    AddOkCancelButtons(this, mrYes, mrNo);
}
