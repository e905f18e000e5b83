#pragma once
// The smallest quantity a document line may hold. The stock keeps its
// quantities to six decimals (ledger/stock.h), so a quantity other than 0
// that rounds to 0 there (1e-7) would save a line that moves no stock while
// it reads as a quantity: it is refused as an empty quantity is, wherever a
// line's quantity comes in (line editors, grid cells, imports, saves).
#include <QString>

// Whether sl is other than 0 and yet rounds to 0 at six decimals.
bool QuantityVanishes(double sl);
// What the clerk is told of such a quantity, `typed` as it was written.
QString VanishingQuantityRefusal(const QString& typed);
QString VanishingQuantityRefusal(double sl);
