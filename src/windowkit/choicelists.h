#pragma once
#include <QString>

class QComboBox;

// The drop-down filters of the lists and pickers: "所有" (no filter) first,
// then the entries of a table, read through the shared query qcx, which is
// closed again afterwards. Each box ends showing "所有".
extern const QString AllChoice;  // "所有"

void FillWarehouseChoices(QComboBox* box);    // dd_ckmcb.ckmc
void FillStateChoices(QComboBox* box);        // dd_fzb list "单据状态"
void FillSalespersonChoices(QComboBox* box);  // dd_ywyb.xm
// The operators' display names; an operator who may see only his own
// documents finds the box showing his name and disabled.
void FillOperatorChoices(QComboBox* box);

// Fills a list with the warehouse (branch) names in order, without "所有",
// and selects the setting str_ckmc (no selection when it is not among them).
void FillBranchNames(QComboBox* box);
