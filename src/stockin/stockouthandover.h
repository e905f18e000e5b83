#pragma once
#include <QString>
#include <functional>

class QWidget;

// A stock-in document turned into a new stock-out document by the stock-in
// list's 转入出库单: the stock-out scratch lines dd_ckmxbls already hold its
// lines under the new number.
struct StockOutFromStockIn {
    QString stockInNo;    // becomes the stock-out's order number (Edit9)
    QString stockOutNo;   // drawn with NewStockOutNo (Edit2)
    QString note;         // the stock-in header's bzsm (Edit20)
    QString salesperson;  // its ywy (ComboBox4)
};

// The stock-out entry window lives in the stock-out subsystem, above this
// one, so that subsystem installs its opener here: create TFormxzck owned
// by `owner` into Formxzck, click ini2, preset it from `preset` (date
// today, customer, contact, phone, address and contract empty), refresh
// its grid and totals, show it modally and free it, also after an error.
using StockOutEntryOpener = std::function<void(QWidget* owner, const StockOutFromStockIn& preset)>;
void SetStockOutEntryOpener(StockOutEntryOpener opener);
// Runs the installed opener; false when there is none.
bool OpenStockOutEntry(QWidget* owner, const StockOutFromStockIn& preset);
