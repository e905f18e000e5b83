#pragma once
#include <QString>

// The warehouses of dd_ckmcb (also the branches): a name, a number and
// whether it is the main warehouse (sfzck "是"); one at most is.

// The main warehouse's name, empty when none is marked.
QString MainWarehouseName();
bool HasMainWarehouse();
void AddWarehouse(const QString& ckmc, const QString& ckbh, const QString& sfzck);
void DeleteWarehouse(qint64 iid);
