/*
 * Records a free income or expense row in one transaction. The typed name is replaced by the name
 * on file for the row's code, customers for kReceivable and suppliers otherwise, before
 * RecordPayment writes the row.
 */
#include "finance/freeentries.h"
#include "core/dbhouse.h"
#include "documentcore/documentkind.h"
#include "documentcore/entrycore.h"
#include "ledger/settlement.h"
#include "platform/db/connection.h"

void RecordFreeEntry(const PaymentRow& typed)
{
    Transaction unit(dbhouse->adoconn);
    PaymentRow row = typed;
    row.khmc = Entry::partyNameOnFile(row.bz == kReceivable ? PartyBook::Customers : PartyBook::Suppliers, row.khbh, row.khmc);
    RecordPayment(row);
    unit.commit();
}
