// Recording, reversing and settling in full: the header always ends with
// the rounded sum of its rows, whatever it held before, so that every
// change can be undone exactly.
#include "core/rounding.h"
#include "core/sharedglobals.h"
#include "ledger/ledgertest.h"
#include "platform/db/dberror.h"
#include "support/data/heardchanges.h"

#include <functional>
#include <vector>

namespace {

// A document kind together with the header table it lives in, the column holding its number, and
// the bz text a payment row must carry to count against it. The three constants below fill it in
// for every kind these tests settle.
struct HeaderOf {
    SettledDocument kind;
    const char* table;
    const char* key;
    const char* bz;  // the kind of row that settles it
};

// Stock-outs are settled by rows marked 应收款, and stock-ins and purchases by rows marked 应付款. A row
// with the other text is not counted against the header (see RowsWithoutAHeaderOfTheirKind).
const HeaderOf kStockOut{SettledDocument::StockOut, "dd_ckhzb", "xsdh", "应收款"};
const HeaderOf kStockIn{SettledDocument::StockIn, "dd_rkhzb", "ddbh", "应付款"};
const HeaderOf kPurchase{SettledDocument::Purchase, "dd_cghzb", "cgdh", "应付款"};

class SettlementRules : public LedgerTest {
protected:
    // Paid and owing default to -1, so a header that no call has recomputed can be told apart from
    // one paid 0. The customer code, name, phone and contract number are fixed values, so
    // SettleInFull's copies of them into its payment row can be checked.
    void addHeader(const HeaderOf& h, const QString& no, double je, double yfkje = -1, double wfkje = -1)
    {
        sqlExec(QStringLiteral("insert into %1(%2,je,yfkje,wfkje,khbh,khmc,lxdh,htbh) values(:no,:je,:y,:w,'K1','客户一','555','HT-1')")
                    .arg(QLatin1String(h.table), QLatin1String(h.key)),
                {{"no", no}, {"je", je}, {"y", yfkje}, {"w", wfkje}});
    }
    QVariantMap header(const HeaderOf& h, const QString& no)
    {
        return row(QStringLiteral("select * from %1 where %2= :no").arg(QLatin1String(h.table), QLatin1String(h.key)), {{"no", no}});
    }
    // A payment row with every field a writer normally fills, dated 2026-03-01. Callers choose the
    // payment number, the document number, the bz kind and the amount, and may change the rest
    // before recording.
    static PaymentRow payment(const QString& zddh, const QString& qkdh, const QString& bz, double hkje)
    {
        PaymentRow r;
        r.zddh = zddh;
        r.qkdh = qkdh;
        r.bz = bz;
        r.hkje = hkje;
        r.zy = QStringLiteral("货款");
        r.djrq = QDate(2026, 3, 1);
        r.czy = QStringLiteral("admin");
        r.khmc = QStringLiteral("客户一");
        r.skfs = QStringLiteral("现金");
        return r;
    }
    // Row id of a stored payment number, for the ReversePayment overload that takes an id.
    qint64 iidOf(const QString& zddh)
    {
        return sqlValue(QStringLiteral("select iid from dd_hkb where zddh= :z"), {{"z", zddh}}).toLongLong();
    }
};

} // namespace

// Each case starts a fresh header, records the earlier rows, then records one more and reverses it
// by id. Worked: a stock-out of 700 with 200 already paid reads paid 200, owing 500. Recording 300
// gives paid 500, owing 200, and reversing it brings back 200 and 500.
TEST_F(SettlementRules, RecordThenReverseOnEveryKindOfHeader)
{
    struct Case {
        const char* what;
        HeaderOf h;
        double je;
        std::vector<double> before;  // rows already recorded
        double amount;
        double recorded;             // the row's amount, in cents
        double paid, outstanding;    // after recording
    };
    // Amounts are rounded half to even to the cent before they are stored: 0.125 is kept as 0.12
    // and 50.375 as 50.38. The header sums what was stored, so 1 less 0.12 owes 0.88.
    const std::vector<Case> cases = {
        {"part of a stock-out", kStockOut, 700, {200}, 300, 300, 500, 200},
        {"beyond the outstanding amount", kStockOut, 700, {200}, 600, 600, 800, -100},
        {"half to even on the cent", kStockOut, 1, {}, 0.125, 0.12, 0.12, 0.88},
        {"a third decimal given back exactly", kStockOut, 10, {}, 2.125, 2.12, 2.12, 7.88},
        {"a stock-in", kStockIn, 500, {149.5}, 350.5, 350.5, 500, 0},
        {"a purchase deposit", kPurchase, 300, {}, 50.375, 50.38, 50.38, 249.62},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString no = QStringLiteral("DOC%1").arg(++n);
        // The header starts consistent with having no rows: paid 0, owing its whole total.
        addHeader(c.h, no, c.je, 0, c.je);
        int k = 0;
        for (double b : c.before)
            RecordPayment(payment(QStringLiteral("CWB%1_%2").arg(n).arg(++k), no, QString::fromUtf8(c.h.bz), b));
        // Taken after the earlier rows, so the reversal below must restore exactly these values.
        const QVariantMap before = header(c.h, no);

        const QString zddh = QStringLiteral("CW%1").arg(n);
        // RecordPayment stores the row and also returns the header's recomputed amounts. found is
        // true here because the row names a header of its own kind.
        const DocumentAmounts shown = RecordPayment(payment(zddh, no, QString::fromUtf8(c.h.bz), c.amount));
        EXPECT_TRUE(shown.found);
        EXPECT_DOUBLE_EQ(shown.paid, c.paid);
        EXPECT_DOUBLE_EQ(shown.outstanding, c.outstanding);
        QVariantMap after = header(c.h, no);
        EXPECT_DOUBLE_EQ(after["yfkje"].toDouble(), c.paid);
        EXPECT_DOUBLE_EQ(after["wfkje"].toDouble(), c.outstanding);
        // The stored row holds the cent amount, not the amount passed in.
        EXPECT_EQ(sqlValue("select hkje from dd_hkb where zddh= :z", {{"z", zddh}}).toDouble(), c.recorded);

        // Returns the count of rows removed; one id removes one row.
        EXPECT_EQ(ReversePayment(iidOf(zddh)), 1);
        after = header(c.h, no);
        EXPECT_EQ(after["yfkje"], before["yfkje"]);
        EXPECT_EQ(after["wfkje"], before["wfkje"]);
        EXPECT_EQ(sqlCount("dd_hkb", "zddh= :z", {{"z", zddh}}), 0);
    }
}

// Free rows and rows whose number names no header of their kind are stored
// and deleted without touching any header.
TEST_F(SettlementRules, RowsWithoutAHeaderOfTheirKind)
{
    // Both headers start paid 0 and owing 100, and every case below must leave them that way.
    addHeader(kStockIn, "RK1", 100, 0, 100);
    addHeader(kStockOut, "CK1", 100, 0, 100);
    // Each case pairs a document number with a bz text that either names no document or names one
    // of the other kind. A 应收款 row never counts against a stock-in, nor a 应付款 row against a
    // stock-out.
    struct Case {
        const char* what;
        QString qkdh, bz;
    } cases[] = {
        {"free income", "", "应收款"},
        {"free expense", "", "应付款"},
        {"a receipt carrying a stock-in number", "RK1", "应收款"},
        {"a payment carrying a stock-out number", "CK1", "应付款"},
        {"a number nobody has", "XX9", "应付款"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString zddh = QStringLiteral("CW%1").arg(++n);
        // found is false in every case, yet the row itself is stored.
        EXPECT_FALSE(RecordPayment(payment(zddh, c.qkdh, c.bz, 40)).found);
        EXPECT_EQ(sqlCount("dd_hkb", "zddh= :z", {{"z", zddh}}), 1);
        EXPECT_EQ(header(kStockIn, "RK1")["yfkje"].toDouble(), 0);
        EXPECT_EQ(header(kStockOut, "CK1")["yfkje"].toDouble(), 0);
        // The overload taking a payment number and its bz deletes by those two, returning 1 here
        // since each number is stored once.
        EXPECT_EQ(ReversePayment(zddh, c.bz), 1);
        EXPECT_EQ(header(kStockIn, "RK1")["wfkje"].toDouble(), 100);
        EXPECT_EQ(header(kStockOut, "CK1")["wfkje"].toDouble(), 100);
    }
    // Every case removed its own row. An id that names no row removes nothing and returns 0.
    EXPECT_EQ(sqlCount("dd_hkb"), 0);
    EXPECT_EQ(ReversePayment(9999), 0);
}

// A method left out is stored as NULL; the stated columns as given.
TEST_F(SettlementRules, RecordedRowHoldsWhatTheWriterGave)
{
    // The contract number, customer code and phone set here must come back unchanged. The second
    // row is the same except that its payment method is left out.
    PaymentRow r = payment("CW1", "", "应收款", 12.5);
    r.sgdh = "HT9";
    r.khbh = "K9";
    r.lxdh = "123";
    RecordPayment(r);
    r.zddh = "CW2";
    // skfs is optional: reset means no method, which the row stores as NULL rather than as empty
    // text.
    r.skfs.reset();
    RecordPayment(r);
    const QVariantMap a = rowText("select * from dd_hkb where zddh='CW1'");
    EXPECT_EQ(a["sgdh"], "HT9");
    EXPECT_EQ(a["khbh"], "K9");
    EXPECT_EQ(a["lxdh"], "123");
    EXPECT_EQ(a["skfs"], "现金");
    // bzsm, never set on the row, reads back as empty text, and the date reads back in ISO form.
    EXPECT_EQ(a["bzsm"], "");
    EXPECT_EQ(a["djrq"], "2026-03-01");
    EXPECT_TRUE(row("select * from dd_hkb where zddh='CW2'")["skfs"].isNull());
}

// Rows go straight into dd_hkb and the header's paid and owing columns get whatever the case says,
// so SettleInFull is seen to work from the rows, not from those columns. It records what the rows
// leave owing, rounded to the cent, and returns it; it records nothing when that is 0 or less.
// Worked: the stale case has rows of 80 against 100 and a stored owing of 12.5, yet records 20.
TEST_F(SettlementRules, SettleInFullRecordsWhatTheRowsLeaveOutstanding)
{
    struct Case {
        const char* what;
        HeaderOf h;
        double je;
        std::vector<double> before;
        double yfkje, wfkje;  // stored, possibly stale
        double recorded;
        double paid, owing;   // the header's afterwards
    };
    // A trace not covered by the comments inside: 1 less 0.3333 leaves 0.6667, recorded as 0.67.
    // The rows then sum to 1.0033, so the header shows paid 1 and owing 0, without a sign.
    const std::vector<Case> cases = {
        {"part paid", kStockOut, 100, {80}, 80, 20, 20, 100, 0},
        {"stale header amounts", kStockOut, 100, {80}, 80, 12.5, 20, 100, 0},
        {"nothing paid", kStockIn, 30, {}, 0, 30, 30, 30, 0},
        {"paid in full", kStockIn, 30, {30}, 30, 0, 0, 30, 0},
        {"overpaid", kStockIn, 30, {40}, 40, -10, 0, 40, -10},
        {"a purchase", kPurchase, 250.75, {50}, 50, 200.75, 200.75, 250.75, 0},
        // After a half-cent receipt the cent the header shows as owing
        // settles: the half cent left goes to the even 0.00, and the paid
        // amount, 0.995, shows the even 1.00.
        {"a half-cent receipt", kStockOut, 1, {0.375}, 0.38, 0.62, 0.62, 1, 0},
        {"the other half-cent tie", kStockIn, 1, {0.875}, 0.88, 0.12, 0.12, 1, 0},
        {"a fraction of a cent settled by whole cents", kStockOut, 1, {0.3333}, 0.33, 0.67, 0.67, 1, 0},
        // What is left, 66.265, owes nothing once 66.26 is paid; 100.095
        // paid shows the even 100.10.
        {"half-cents on a larger total", kPurchase, 100.1, {33.335, 0.5}, 33.84, 66.26, 66.26, 100.1, 0},
        // Totals stored before line amounts were kept in cents: the cents
        // they show settle them, the half cent left going to the even 0.00.
        {"12.5 × 4.05 stored as 50.625", kStockIn, 50.625, {}, 0, 50.62, 50.62, 50.62, 0},
        {"0.5 × 0.25 stored as 0.125", kStockIn, 0.125, {}, 0, 0.12, 0.12, 0.12, 0},
        {"50.625 paid before, the header written owing a cent", kStockIn, 50.625, {50.625}, 50.62, 0.01, 0, 50.62, 0},
        {"a stock-out of 50.625", kStockOut, 50.625, {20}, 20, 30.62, 30.62, 50.62, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString no = QStringLiteral("DOC%1").arg(++n);
        int k = 0;
        // Inserted directly, not through RecordPayment, so the header keeps the possibly stale
        // amounts written just after.
        for (double b : c.before)
            sqlExec("insert into dd_hkb(zddh,qkdh,hkje,bz) values(:z,:q,:h,:bz)",
                    {{"z", QStringLiteral("CWB%1_%2").arg(n).arg(++k)}, {"q", no}, {"h", b}, {"bz", QString::fromUtf8(c.h.bz)}});
        addHeader(c.h, no, c.je, c.yfkje, c.wfkje);
        const int rows = sqlCount("dd_hkb");

        // Called with an operator and a date that the new row must carry.
        EXPECT_DOUBLE_EQ(SettleInFull(c.h.kind, no, "经理", QDate(2026, 4, 2)), c.recorded);

        const QVariantMap h = header(c.h, no);
        EXPECT_DOUBLE_EQ(h["yfkje"].toDouble(), c.paid);
        // Owing is compared exactly, so a value left a hair off zero fails.
        EXPECT_EQ(h["wfkje"].toDouble(), c.owing);
        // Nothing to pay writes no row, not even one of 0.00.
        EXPECT_EQ(sqlCount("dd_hkb"), rows + (c.recorded == 0 ? 0 : 1));
        if (c.recorded == 0)
            continue;
        // SettleInFull's row is found by its zy text 批量还款, which the rows inserted above do not
        // carry.
        const QVariantMap r = rowText("select * from dd_hkb where qkdh= :q and zy='批量还款'", {{"q", no}});
        EXPECT_EQ(r["hkje"].toDouble(), c.recorded);
        EXPECT_EQ(r["bz"], QString::fromUtf8(c.h.bz));
        EXPECT_EQ(r["czy"], "经理");
        EXPECT_EQ(r["djrq"], "2026-04-02");
        // sgdh, khbh and khmc come from the header's htbh, khbh and khmc written by addHeader.
        EXPECT_EQ(r["sgdh"], "HT-1");
        EXPECT_EQ(r["khbh"], "K1");
        EXPECT_EQ(r["khmc"], "客户一");
        // The payment number is drawn by the ledger; only its CW start is fixed.
        EXPECT_TRUE(r["zddh"].toString().startsWith("CW"));
    }
}

// A batch draws consecutive payment numbers of the operator's day.
TEST_F(SettlementRules, SettlementsDrawConsecutiveNumbers)
{
    // Headers are left at paid and owing -1; settling works from the rows alone, here none, so
    // each call writes one row.
    addHeader(kStockOut, "CK1", 10);
    addHeader(kStockOut, "CK2", 20);
    SettleInFull(SettledDocument::StockOut, "CK1", "a", QDate::currentDate());
    SettleInFull(SettledDocument::StockOut, "CK2", "a", QDate::currentDate());
    const QStringList numbers = column("select zddh from dd_hkb order by iid");
    ASSERT_EQ(numbers.size(), 2);
    // Everything but the last five characters is the same for both numbers, and those five read as
    // consecutive integers.
    EXPECT_EQ(numbers[0].left(numbers[0].size() - 5), numbers[1].left(numbers[1].size() - 5));
    EXPECT_EQ(numbers[1].right(5).toInt(), numbers[0].right(5).toInt() + 1);
}

// Inside a unit of work left without commit, a recording leaves nothing.
TEST_F(SettlementRules, RecordingIsUndoneWithTheCallersUnit)
{
    addHeader(kStockOut, "CK1", 100, 0, 100);
    {
        // The unit ends with the block without commit, so both the row and the header update are
        // rolled back.
        Transaction unit(dbhouse->adoconn);
        RecordPayment(payment("CW1", "CK1", "应收款", 30));
    }
    EXPECT_EQ(sqlCount("dd_hkb"), 0);
    EXPECT_EQ(header(kStockOut, "CK1")["wfkje"].toDouble(), 100);
}

// Every change to the payment rows is announced once its unit commits,
// naming the document the rows belong to; a change undone, refused
// part-way or that changes no row announces nothing.
TEST_F(SettlementRules, ChangesOfThePaymentsAreAnnouncedAfterTheyCommit)
{
    // Each case runs on the same fresh state. HeardChanges collects each announcement as "table
    // document" text, and the list is compared in order. Free income is announced with an empty
    // number, and the CW9 reversal names both documents it touched.
    const struct {
        const char* what;
        std::function<void()> work;
        QStringList said;
    } cases[] = {
        {"a receipt", [&] { RecordPayment(payment("CW1", "CK1", "应收款", 30)); }, {"dd_hkb CK1"}},
        {"free income", [&] { RecordPayment(payment("CW1", "", "应收款", 30)); }, {"dd_hkb "}},
        {"a row reversed", [&] { ReversePayment(iidOf("CW0")); }, {"dd_hkb CK1"}},
        {"a payment number over two documents", [&] { ReversePayment("CW9", "应收款"); }, {"dd_hkb CK1", "dd_hkb CK2"}},
        {"settled in full, one by one", [&] { SettleInFull(SettledDocument::StockOut, "CK2", "a", QDate::currentDate()); },
         {"dd_hkb CK2"}},
        {"settled in full, a batch", [&] { SettleInFull(SettledDocument::StockOut, {"CK1", "CK2"}, "a", QDate::currentDate()); },
         {"dd_hkb CK1", "dd_hkb CK2"}},
        {"a document's rows deleted", [&] { DeletePayments("CK1"); }, {"dd_hkb CK1"}},
        {"a document without rows", [&] { DeletePayments("CK3"); }, {}},
        {"a saved document takes its rows along", [&] { SettleSavedDocument(SettledDocument::StockOut, "CK1"); },
         {"dd_hkb CK1"}},
        {"a purchase deposit", [&] { KeepPurchaseDeposit("CG1", 20, {"G1", "供应商", "", QDate(2026, 3, 1)}); }, {"dd_hkb CG1"}},
        {"a deposit of 0 where there is none", [&] { KeepPurchaseDeposit("CG1", 0, {}); }, {}},
        {"undone with the caller's unit",
         [&] {
             // This unit ends with the lambda without commit, so the recording and the reversal
             // inside it are both undone and neither is announced.
             Transaction unit(dbhouse->adoconn);
             RecordPayment(payment("CW1", "CK1", "应收款", 30));
             ReversePayment("CW9", "应收款");
         },
         {}},
        {"refused by the header",
         [&] {
             // The trigger aborts the header update that follows the row's insert, so
             // RecordPayment throws DbError. The row count check below shows the insert was undone
             // as well.
             sqlExec("create trigger refuse before update of yfkje on dd_ckhzb begin select raise(abort,'磁盘已满'); end");
             try {
                 RecordPayment(payment("CW1", "CK1", "应收款", 30));
                 // Reached only if the trigger failed to stop the recording.
                 ADD_FAILURE() << "recorded";
             } catch (const DbError&) {
             }
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Tables and trigger are reset for every case, so no case's writes or trigger reach the
        // next.
        sqlExec("delete from dd_hkb");
        sqlExec("delete from dd_ckhzb");
        sqlExec("drop trigger if exists refuse");
        addHeader(kStockOut, "CK1", 100);
        addHeader(kStockOut, "CK2", 50);
        // CW9 is stored twice, against CK1 and against CK2, so reversing it by number touches two
        // documents.
        sqlExec("insert into dd_hkb(zddh,qkdh,hkje,bz) values('CW0','CK1',10,'应收款'),('CW9','CK1',5,'应收款'),"
                "('CW9','CK2',5,'应收款')");
        const int rows = sqlCount("dd_hkb");
        // Constructed just before the work, so it hears only this case's announcements.
        HeardChanges heard;
        c.work();
        EXPECT_EQ(heard.said, c.said);
        // Where nothing is announced, the row count must also be unchanged: no write went through
        // unannounced.
        if (c.said.isEmpty()) {
            EXPECT_EQ(sqlCount("dd_hkb"), rows);
        }
    }
}

// The batch settles every ticked document or, when one fails, none.
TEST_F(SettlementRules, ABatchSettlesEveryDocumentOrNone)
{
    // The trigger, created only on the second pass, refuses the header update of CK2 alone. CK1's
    // settlement, which the trigger allows, must still be undone with CK2's failure.
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the second refused" : "both settled");
        sqlExec("delete from dd_hkb");
        sqlExec("delete from dd_ckhzb");
        addHeader(kStockOut, "CK1", 100, 0, 100);
        addHeader(kStockOut, "CK2", 50, 0, 50);
        if (refused)
            sqlExec("create trigger refuse before update of yfkje on dd_ckhzb when new.xsdh='CK2' "
                    "begin select raise(abort,'磁盘已满'); end");
        try {
            // Returns the total recorded across the batch: 100 for CK1 plus 50 for CK2.
            EXPECT_DOUBLE_EQ(SettleInFull(SettledDocument::StockOut, {"CK1", "CK2"}, "a", QDate::currentDate()), 150);
            EXPECT_FALSE(refused);
        } catch (const DbError& e) {
            EXPECT_TRUE(refused);
            // The trigger's own text reaches the caller as the error message.
            EXPECT_EQ(e.message(), "磁盘已满");
        }
        EXPECT_EQ(sqlCount("dd_hkb"), refused ? 0 : 2);
        EXPECT_EQ(header(kStockOut, "CK1")["wfkje"].toDouble(), refused ? 100 : 0);
    }
}

// A payment that would leave a document paid or owing 1,000,000,000,000 or
// more is refused in the line editors' words, and neither the payment rows
// nor the header change; up to the limit it is recorded.
TEST_F(SettlementRules, APaymentTheBooksCannotHoldIsRefused)
{
    // Just under the limit of 1,000,000,000,000.
    constexpr double largest = 999999999999.99;
    struct Case {
        const char* what;
        const HeaderOf* header;
        double total;
        std::vector<double> earlier;  // rows recorded before
        double amount;
        const char* refusal;  // empty: recorded
    };
    // Worked: a stock-out already paid 79826.01 that receives 999999999999.99 would be paid
    // 1000000079826.00, printed in the message as 1000000079826. The purchase of 600000000000
    // given back 600000000000 would owe 1200000000000. The last case stays under the limit and is
    // recorded.
    const Case cases[] = {
        {"a receipt on a document paid in full", &kStockOut, 79826.01, {79826.01}, largest,
         "已收款金额“1000000079826”超出了账上能记的最大数字（须小于1万亿）"},
        {"a payment over earlier ones", &kStockIn, 79826.01, {5}, largest, "已付款金额“1000000000004.99”超出了账上能记的最大数字（须小于1万亿）"},
        {"what is left owing", &kPurchase, 600000000000, {}, -600000000000, "未付款金额“1200000000000”超出了账上能记的最大数字（须小于1万亿）"},
        {"the largest receipt on an unpaid document", &kStockOut, 79826.01, {}, largest, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString no = QStringLiteral("DOC%1").arg(++n);
        addHeader(*c.header, no, c.total);
        int k = 0;
        for (double p : c.earlier)
            RecordPayment(payment(QStringLiteral("CW%1_%2").arg(n).arg(++k), no, QString::fromUtf8(c.header->bz), p));
        // Snapshots of every payment row and of the header, compared whole after a refusal.
        const QStringList paymentsBefore = rows("select * from dd_hkb order by iid");
        const QVariantMap headerBefore = header(*c.header, no);
        QString failure;
        try {
            // A refusal arrives as a std::exception whose what() is the UTF-8 message; an empty
            // failure means the payment was recorded.
            RecordPayment(payment(QStringLiteral("CW%1").arg(n), no, QString::fromUtf8(c.header->bz), c.amount));
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(failure, QString::fromUtf8(c.refusal));
        if (failure.isEmpty()) {
            // In the recorded case, paid is exactly the largest amount and owing is the total less
            // it, rounded to the cent: a negative figure.
            EXPECT_EQ(header(*c.header, no)["yfkje"].toDouble(), largest);
            EXPECT_EQ(header(*c.header, no)["wfkje"].toDouble(), RoundDec(79826.01 - largest, 2));
        } else {
            EXPECT_EQ(rows("select * from dd_hkb order by iid"), paymentsBefore);
            EXPECT_EQ(header(*c.header, no), headerBefore);
        }
        // No unit of work is left open, whether the payment was recorded or refused.
        EXPECT_EQ(dbhouse->adoconn.transactionDepth(), 0);
    }
}
