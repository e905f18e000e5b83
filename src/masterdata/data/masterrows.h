#pragma once
#include "masterdata/data/categoryfiling.h"
#include "masterdata/data/masterkind.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

// The rows of the three master tables kept in category trees (customers
// dd_khmcb, suppliers dd_gysmcb, goods dd_spmcb) as the editors, the imports
// and the category windows write them. Values are given by column name; the
// row's code goes in the kind's code column.

// Whether a row with the code exists (compared as the database compares
// codes).
bool MasterRowExists(const MasterKind& kind, const QString& code);

// Writes a new row with the code, the values and the category it is filed
// under, or changes the values of the row of the code (its category stays).
// `alsoInTheUnit` runs after the row is written, inside the same unit of
// work: a failure there leaves the row unwritten.
void InsertMasterRow(const MasterKind& kind, const QString& code, const QVariantMap& values, const CategoryFiling& filing,
                     const std::function<void()>& alsoInTheUnit = {});
void UpdateMasterRow(const MasterKind& kind, const QString& code, const QVariantMap& values,
                     const std::function<void()>& alsoInTheUnit = {});

// One row of an import: its code and its values by column.
struct ImportedRow {
    QString code;
    QVariantMap values;
};
// Imports rows in one unit of work: `next` gives them one after another
// (none: the end). A code that exists changes that row; any other is
// inserted under the chosen category, which is read once, when the first
// new row needs it. An error of `next` or of a write ends the import with
// nothing written and is raised again.
void ImportMasterRows(const MasterKind& kind, const CategoryChoice& chosen,
                      const std::function<std::optional<ImportedRow>()>& next);

// ---- what keeps a row from being deleted
// A table whose rows name a master row by its code.
struct MasterReference {
    QString table;
    QString column;
    QString what;   // "出库单", shown in the refusal
    QString where;  // more conditions ("bz='应收款'"), or empty
};
// What names a row of the kind: for a customer the stock-out documents,
// their returns, sales orders, receipts and saved statements; for a
// supplier the stock-in side's; for a goods item the stored document lines,
// counts and stock that is not 0.
const std::vector<MasterReference>& ReferencesOf(const MasterKind& kind);
// The first of them that names the code, or none.
std::optional<MasterReference> ReferenceTo(const MasterKind& kind, const QString& code);

// Deletes the row of the code, in one unit; goods take their pictures and
// their stock rows that hold nothing along.
void DeleteMasterRow(const MasterKind& kind, const QString& code);
// Deletes every goods item that no reference names, with its pictures and
// empty stock rows, in one unit. Gives how many went and how many stayed.
struct GoodsDeleted {
    int deleted = 0;
    int kept = 0;
};
GoodsDeleted DeleteUnusedGoods();

// ---- goods
// The goods item's picture (a JPEG) replaces whatever it had.
void StoreGoodsPicture(const QString& spbh, const QByteArray& jpeg);
// The goods picker's ticks (sfxz) and whole-box marks (sfzx) are cleared on
// every goods item.
void ClearGoodsTicks();
// The goods items `iids` get the picker's tick (sfxz) or whole-box mark
// (sfzx), all of them or none; any other column raises DbError.
void SetGoodsMarks(const std::vector<qint64>& iids, const QString& mark, bool on);

// ---- customers
// Customers whose points went below 0 get 0 (at every login).
void ClearNegativePoints();
