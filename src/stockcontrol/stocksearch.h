#pragma once
#include "masterdata/masterdata.h"

#include <QString>
#include <functional>

class QWidget;

// The stock search of the transfer and write-off entries, which take their
// lines out of the warehouse `ckmc`: the goods ticks cleared, then the stock
// rows of that warehouse (of every warehouse while none is chosen) whose
// goods code begins with `text` or whose name, model, batch number or pinyin
// initials contain it, in the stock picker, which opens for a single row
// too; `take` reads the row chosen.
PickOutcome PickStockRow(QWidget* owner, const QString& text, const QString& ckmc, const std::function<void(Query&)>& take);
