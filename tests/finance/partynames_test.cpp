// Money recorded under a party carries the party's name as its file has
// it, whatever name the window held: free income and expense by the code
// of a customer or supplier, receipts, payments, settlements and deposits
// by the document they are recorded against.
#include "core/docnumbers.h"
#include "documentcore/purchasesave.h"
#include "finance/financetest.h"
#include "finance/freeentries.h"
#include "ledger/settlement.h"

#include <functional>

namespace {

class PartyNames : public FinanceTest {};

PaymentRow typedRow(const QString& bz, const QString& khbh, const QString& khmc, const QString& qkdh = QString())
{
    PaymentRow r;
    r.zddh = NewFinanceNo();
    r.qkdh = qkdh;
    r.zy = QStringLiteral("货款");
    r.hkje = 10;
    r.djrq = QDate(2026, 3, 10);
    r.czy = QStringLiteral("admin");
    r.khbh = khbh;
    r.khmc = khmc;
    r.bz = bz;
    return r;
}

} // namespace

TEST_F(PartyNames, MoneyIsRecordedUnderTheNameOnFile)
{
    addStockOut("CK001", 100);
    addStockIn("RK001", 100);
    addStockOut("CK002", 100);
    struct Writer {
        const char* name;
        const char* code;    // the party the money is recorded under
        const char* onFile;  // its name
        std::function<void(const QString& typedName)> write;
    };
    const Writer writers[] = {
        {"新增收入", "K002", "城西超市", [](const QString& n) { RecordFreeEntry(typedRow(kReceivable, "K002", n)); }},
        {"新增支出", "G001", "华联供货商", [](const QString& n) { RecordFreeEntry(typedRow(kPayable, "G001", n)); }},
        {"收款", "K001", "城东便利店", [](const QString& n) { RecordPayment(typedRow(kReceivable, "K001", n, "CK001")); }},
        {"付款", "G001", "华联供货商", [](const QString& n) { RecordPayment(typedRow(kPayable, "G001", n, "RK001")); }},
        // A receipt names the document's customer, whatever code it typed.
        {"收款 under another code", "K001", "城东便利店",
         [](const QString& n) { RecordPayment(typedRow(kReceivable, "K002", n, "CK002")); }},
        {"批量还款", "K001", "城东便利店",
         [this](const QString&) {
             sqlExec("update dd_ckhzb set je=je+10 where xsdh='CK001'");
             SettleInFull(SettledDocument::StockOut, "CK001", "admin", QDate(2026, 3, 10));
         }},
        {"采购定金", "G001", "华联供货商",
         [](const QString& n) {
             DocumentHeader h;
             h.number = NewPurchaseNo();
             h.khbh = QStringLiteral("G001");
             h.khmc = n;
             h.djlx = QStringLiteral("采购单");
             h.deposit = 10;
             h.drq = QDate(2026, 3, 10);
             SavePurchase(h, QString());
         }},
    };
    for (const Writer& w : writers) {
        for (const char* typedName : {"手填名称", "", "城西超市"}) {
            SCOPED_TRACE(std::string(w.name) + ", " + typedName);
            const int rows = sqlCount("dd_hkb");
            w.write(QString::fromUtf8(typedName));
            EXPECT_EQ(sqlCount("dd_hkb"), rows + 1);
            EXPECT_EQ(rowText("select khbh,khmc from dd_hkb order by iid desc limit 1"),
                      (QVariantMap{{"khbh", w.code}, {"khmc", QString::fromUtf8(w.onFile)}}));
        }
    }
    // Every row under each code, whatever wrote it, carries its name on file.
    EXPECT_EQ(namesStoredUnder("K001"), QStringList({"dd_ckhzb: 城东便利店", "dd_hkb: 城东便利店", "dd_khmcb: 城东便利店"}));
    EXPECT_EQ(namesStoredUnder("K002"), QStringList({"dd_hkb: 城西超市", "dd_khmcb: 城西超市"}));
    EXPECT_EQ(namesStoredUnder("G001"),
              QStringList({"dd_cghzb: 华联供货商", "dd_hkb: 华联供货商", "dd_rkhzb: 华联供货商"}));
}
