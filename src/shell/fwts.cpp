/*
 * Builds the data-scope choice dialog, its combo filled with Tuserfm's scopes, none preselected.
 */
#include "shell/fwts.h"
#include "windowkit/dialogkit.h"
#include "shell/userfm.h"

#include <QComboBox>

TFormfwts::TFormfwts(QWidget* parent) : QDialog(parent)
{
    combo_ = BuildChoiceDialog(this, "Formfwts", "修改提示", "数据管理范围");
    combo_->addItems(Tuserfm::scopes());
    combo_->setCurrentIndex(-1);
}
