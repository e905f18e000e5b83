#pragma once
#include <QString>

// The warehouses of dd_ckmcb (also the branches): a name, a number and
// whether it is the main warehouse (sfzck "是"); one at most is. Stock
// rows, documents and operators keep a warehouse by its name, so no two
// warehouses share a name, nor a number; a database an older version left
// with two of one name keeps working (each list shows the name once it is
// deleted from one of them).

// The main warehouse's name, empty when none is marked.
QString MainWarehouseName();
bool HasMainWarehouse();
// Why a new warehouse of that name and number cannot be kept: either is
// empty once the blanks around it go, or its name or its number is another
// warehouse's already (blanks around them and letter case aside), in the
// clerk's words naming it; empty when it can.
QString NewWarehouseRefusal(const QString& ckmc, const QString& ckbh);
// Adds a warehouse, its name and number without the blanks around them;
// one NewWarehouseRefusal refuses raises DbError with its words, and
// nothing is written.
void AddWarehouse(const QString& ckmc, const QString& ckbh, const QString& sfzck);
void DeleteWarehouse(qint64 iid);
