#pragma once
#include "windowkit/documentprinter.h"

#include <QVariantMap>

class Query;
struct GoodsPickOptions;
class TEntryWindow;

// What the entry windows of documents with a supplier (stock-in, stock-in
// return) share beyond the entry-window shape.

// The ">>>" of the supplier code Edit21: suppliers whose code, name or
// initials begin with the text; one is taken at once, several go through
// the supplier picker; none moves the focus to the name, for a supplier
// typed by hand.
void LookUpSupplier(TEntryWindow& w);
// A supplier row (of dd_gysmcb) into the header: code, name, contact,
// phone, address.
void TakeSupplier(TEntryWindow& w, Query& row);

// 先添加供货商: every supplier in the supplier picker with its 新增 and 修改;
// the one chosen goes into the header and the focus to the contract.
void PickSupplierWithEditing(TEntryWindow& w);

// The save's checks: date, supplier code and name, warehouse. False, after
// the message, when one is missing.
bool CheckSupplierHeader(TEntryWindow& w);
// The print's checks: date, number, supplier code and name.
bool CheckSupplierPrint(TEntryWindow& w);

// Stamps the scratch lines with the header (supplier, contract, date,
// source number) and describes the print of the document of `kind` on the
// window's template; the source number (cgdh) is printed on each line.
DocumentPrint SupplierDocumentPrint(TEntryWindow& w, int kind);

// The goods picker of a purchase or stock-in: purchase prices, not the
// selling price; `alwaysOpen` (the goods button) adds its 新增 and 修改.
GoodsPickOptions PurchaseGoodsPickOptions(bool alwaysOpen);
// A goods row of the picker as a line of one piece (or one whole box) at
// `price`: goods, unit, price and amount, operator, origin as remark,
// shelf life, approval number; no dates or batch. The kind adds its
// numbers and the date.
QVariantMap PickedGoodsLine(Query& row, double price, bool wholeBox);
