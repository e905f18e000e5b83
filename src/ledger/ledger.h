#pragma once
// What the document subsystems call to keep the books: the stock table and
// batch register, and the settlement of documents against their payments.
#include "ledger/ledgererror.h"
#include "ledger/settlement.h"
#include "ledger/stock.h"
