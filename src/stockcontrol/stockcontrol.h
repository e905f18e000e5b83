#pragma once
// What stock control offers the rest of the program: the stock list with
// its dialogs, the transfer and write-off windows and the stock reports.
#include "stockcontrol/stocklist.h"
#include "stockcontrol/stockreports.h"
#include "stockcontrol/transfers.h"
