#pragma once
#include "shell/documentprinter.h"

class Query;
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

// The save's checks: date, supplier code and name, warehouse. False, after
// the message, when one is missing.
bool CheckSupplierHeader(TEntryWindow& w);
// The print's checks: date, number, supplier code and name.
bool CheckSupplierPrint(TEntryWindow& w);

// Stamps the scratch lines with the header (supplier, contract, date,
// source number) and describes the print of the document of `kind` on
// `templateName`; the source number (cgdh) is printed on each line.
DocumentPrint SupplierDocumentPrint(TEntryWindow& w, int kind, const QString& templateName);
