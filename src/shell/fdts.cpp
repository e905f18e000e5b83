/*
 * Builds the branch-choice dialog around one combo box, which stays empty until iniClick runs.
 */
#include "shell/fdts.h"
#include "windowkit/dialogkit.h"
#include "windowkit/choicelists.h"

#include <QComboBox>
#include <QPushButton>

TFormfdts::TFormfdts(QWidget* parent) : QDialog(parent)
{
    combo_ = BuildChoiceDialog(this, "Formfdts", "修改所在分店", "分店名称");
    auto* ini = new QPushButton(QStringLiteral("ini"), this);
    ini->setObjectName(QStringLiteral("ini"));
    // Hidden, so the list is filled only by a click sent from code or a direct call to iniClick.
    ini->hide();
    connect(ini, &QPushButton::clicked, this, &TFormfdts::iniClick);
}

void TFormfdts::iniClick() { FillBranchNames(combo_); }
