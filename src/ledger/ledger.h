#pragma once
// What the document subsystems call to keep the books: the stock table and
// batch register, the settlement of documents against their payments, and
// the returned quantities that returns leave on their source documents.
#include "ledger/ledgererror.h"
#include "ledger/returned.h"
#include "ledger/settlement.h"
#include "ledger/stock.h"
