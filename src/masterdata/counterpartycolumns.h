#pragma once
#include "masterdata/data/masterkind.h"
#include "platform/ui/dbgrid.h"

#include <vector>

// The grid columns that the customers and the suppliers show alike; they
// differ in the table's code, name and address columns and a few titles.

// The grid of the customers or suppliers window: code, name, address,
// contact, telephone, fax, bank, account, tax number, note, initials.
std::vector<GridColumn> CounterpartyWindowColumns(const MasterKind& kind, const char* codeTitle, const char* addressField,
                                                  const char* bankTitle);

// The grid of the customer or supplier picker: code, name, address,
// contact, telephone, initials, note.
std::vector<GridColumn> CounterpartyPickerColumns(const MasterKind& kind, const char* codeTitle, const char* addressField);
