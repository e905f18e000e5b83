#pragma once
// 新增收入 and 新增支出: money that belongs to no document, recorded as one
// free payment row of a customer's (income) or a supplier's (expense).

struct PaymentRow;

// Records `row` (bz kReceivable: a customer's; kPayable: a supplier's) in
// one unit of work, under the name the customer (supplier) of its code has
// on file, whatever name the row held, and its amount in cents
// (RecordPayment). A code that no customer (supplier) has is refused
// before anything is written, with LedgerError naming it, as the documents'
// saves refuse it; an empty code is the caller's to ask for.
void RecordFreeEntry(const PaymentRow& row);
