#pragma once

class QComboBox;
class QString;

// The warehouse boxes of the stock-control dialogs.

// Every warehouse name in name order (no "所有"), none chosen.
void FillWarehouseNames(QComboBox* box);
// "所有" and every warehouse name, the operator's branch chosen; a branch
// that is not listed leaves the box empty.
void FillWarehouseChoicesAtBranch(QComboBox* box);
// Chooses the entry that reads `name`; none when no entry does.
void ChooseWarehouse(QComboBox* box, const QString& name);
