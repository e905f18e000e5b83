#include "finance/freeentries.h"
#include "core/dbhouse.h"
#include "documentcore/documentkind.h"
#include "documentcore/entrycore.h"
#include "ledger/settlement.h"
#include "platform/db/connection.h"

void RecordFreeEntry(const PaymentRow& row)
{
    Transaction unit(dbhouse->adoconn);
    Entry::refuseUnknownParty(row.bz == kReceivable ? PartyBook::Customers : PartyBook::Suppliers, row.khbh);
    RecordPayment(row);
    unit.commit();
}
