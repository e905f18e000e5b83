#pragma once
#include <QString>
#include <QStringList>

class Query;

// The lookup lists of dd_fzb: each entry nr belongs to a list named by bz
// ("付款方式", "商品单位", "单据状态", "送货方式", "生产厂家", "批准文号"
// ...). The settings window keeps them by hand, the goods editor learns its
// makers and approval numbers, and the windows read them for their
// drop-downs. Only these functions touch the table.

// The entries of one list in the order of their text.
QStringList LookupEntries(const QString& list);

// The rows (iid, bz, nr) for the settings window's grid, opened on q: every
// list ordered by list and entry (byList) or by entry alone, or one list
// ordered by entry.
void OpenLookupRows(Query& q, bool byList);
void OpenLookupRows(Query& q, const QString& list);

// Adds an entry to a list, even one the list holds already.
void AddLookupEntry(const QString& list, const QString& entry);
// Adds an entry the list holds at most once afterwards.
void LearnLookupEntry(const QString& list, const QString& entry);
// Removes the row with this iid.
void RemoveLookupEntry(qint64 iid);
