#pragma once
// The documents without widgets: the saves and deletes of every kind of
// document (stock-in, stock-out and their returns, purchases and branch
// requests, transfers, write-offs), each in its own unit of work, and the
// data functions the entry windows call (typed numbers and dates, the stock
// check, points and last sale prices, the documents made from others).
// It stands on the books (src/ledger) and links no widgets; the windows in
// src/documents and the subsystems call it.
#include "documentcore/documentsave.h"
#include "documentcore/entrycore.h"
#include "documentcore/handovers.h"
#include "documentcore/lastsaleprice.h"
#include "documentcore/points.h"
#include "documentcore/purchasesave.h"
#include "documentcore/stockcheck.h"
#include "documentcore/stockindelete.h"
#include "documentcore/stockinreturnsave.h"
#include "documentcore/stockinsave.h"
#include "documentcore/stockoutdelete.h"
#include "documentcore/stockoutreturnsave.h"
#include "documentcore/stockoutsave.h"
#include "documentcore/transfersave.h"
#include "documentcore/writeoffsave.h"
