#include "core/rounding.h"
#include "ledger/ledgertest.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

class SettlementTest : public LedgerTest {
protected:
    struct Header {
        SettledDocument kind;
        const char* table;
        const char* key;
    };

    void addHeader(const Header& h, const QString& no, double je)
    {
        sqlExec(QStringLiteral("insert into %1(%2,je,yfkje,wfkje) values(:no,:je,-1,-1)").arg(QLatin1String(h.table), QLatin1String(h.key)),
                {{QStringLiteral("no"), no}, {QStringLiteral("je"), je}});
    }

    void pay(const QString& qkdh, double hkje, const QString& zddh)
    {
        sqlExec(QStringLiteral("insert into dd_hkb(zddh,qkdh,hkje,zy,bz) values(:zddh,:qkdh,:hkje,'货款','应收款')"),
                {{QStringLiteral("zddh"), zddh}, {QStringLiteral("qkdh"), qkdh}, {QStringLiteral("hkje"), hkje}});
    }

    QVariantMap header(const Header& h, const QString& no)
    {
        return row(QStringLiteral("select * from %1 where %2= :no").arg(QLatin1String(h.table), QLatin1String(h.key)),
                   {{QStringLiteral("no"), no}});
    }
};

} // namespace

TEST_F(SettlementTest, PaidAndOutstandingFollowThePaymentRows)
{
    const std::vector<Header> headers = {
        {SettledDocument::StockIn, "dd_rkhzb", "ddbh"},
        {SettledDocument::StockOut, "dd_ckhzb", "xsdh"},
        {SettledDocument::Purchase, "dd_cghzb", "cgdh"},
    };
    struct Case {
        const char* what;
        double total;
        std::vector<double> payments;
        double paid, outstanding;  // to two decimals, purchases too
    };
    const std::vector<Case> cases = {
        {"no payments", 1234.565, {}, 0, RoundDec(1234.565, 2)},
        {"several payments", 1000, {300, 150.5, 49.5}, 500, 500},
        {"ties go to the even cent", 1, {0.125}, 0.12, 0.88},
        {"beyond the total", 100, {60, 60}, 120, -20},
        // Owing is the total less the payments as recorded, rounded once.
        {"a half cent paid in full", 50.625, {50.625}, 50.62, 0},
        {"a half cent paid in parts", 50.625, {25.3125, 25.3125}, 50.62, 0},
        {"a half cent on what is left", 50.625, {20.005}, 20, 30.62},
    };
    int n = 0;
    for (const Header& h : headers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << h.table << ": " << c.what);
            const QString no = QStringLiteral("DOC%1").arg(++n);
            addHeader(h, no, c.total);
            addHeader(h, no + QStringLiteral("X"), 10);  // a neighbour that must stay as it is
            int k = 0;
            for (double p : c.payments)
                pay(no, p, QStringLiteral("CW%1_%2").arg(n).arg(++k));
            pay(QStringLiteral("OTHER"), 999, QStringLiteral("CW%1_other").arg(n));
            const int rowsBefore = sqlCount(QStringLiteral("dd_hkb"));
            const double sumBefore = sqlValue(QStringLiteral("select sum(hkje) from dd_hkb")).toDouble();

            RecomputePaidAmounts(h.kind, no);

            const QVariantMap r = header(h, no);
            EXPECT_DOUBLE_EQ(r[QStringLiteral("yfkje")].toDouble(), c.paid);
            EXPECT_DOUBLE_EQ(r[QStringLiteral("wfkje")].toDouble(), c.outstanding);
            EXPECT_EQ(r[QStringLiteral("je")].toDouble(), c.total);
            EXPECT_EQ(header(h, no + QStringLiteral("X"))[QStringLiteral("yfkje")].toDouble(), -1);
            // The payment rows are read, never changed.
            EXPECT_EQ(sqlCount(QStringLiteral("dd_hkb")), rowsBefore);
            EXPECT_EQ(sqlValue(QStringLiteral("select sum(hkje) from dd_hkb")).toDouble(), sumBefore);
        }
    }
}

// A document paid beyond its total by less than half a cent (a payment an
// earlier version recorded beyond the cent) owes nothing: what the ledger
// hands the receipt dialog and writes is 0, not a negative 0 (which SQLite
// stores as 0, but which a figure turned into plain text shows as "-0").
TEST_F(SettlementTest, PaidAHairBeyondItsTotalOwesNothingWithoutASign)
{
    const Header h{SettledDocument::StockOut, "dd_ckhzb", "xsdh"};
    int n = 0;
    for (const auto& [total, paid] : {std::pair{10.0, 10.004}, std::pair{0.0, 0.005}, std::pair{100.0, 100.001}}) {
        SCOPED_TRACE(testing::Message() << total << " paid " << paid);
        const QString no = QStringLiteral("CK%1").arg(++n);
        addHeader(h, no, total);
        pay(no, paid, QStringLiteral("CW%1").arg(n));
        const DocumentAmounts a = AmountsOf(h.kind, no);
        EXPECT_EQ(a.outstanding, 0);
        EXPECT_FALSE(std::signbit(a.outstanding));
        EXPECT_EQ(QString::number(a.outstanding), QStringLiteral("0"));
        EXPECT_EQ(QString::number(OwedAfter(total, paid), 'f', 2), QStringLiteral("0.00"));
    }
}

TEST_F(SettlementTest, PaidSumAndADocumentWithoutHeader)
{
    EXPECT_EQ(PaidSum(QStringLiteral("RK1")), 0);
    pay(QStringLiteral("RK1"), 10.25, QStringLiteral("CW1"));
    pay(QStringLiteral("rk1"), 5, QStringLiteral("CW2"));  // numbers compare without regard to case
    pay(QString(), 70, QStringLiteral("CW3"));             // free income
    EXPECT_EQ(PaidSum(QStringLiteral("RK1")), 15.25);

    // Payments recorded against a number whose header is gone change nothing.
    RecomputePaidAmounts(SettledDocument::StockIn, QStringLiteral("RK1"));
    EXPECT_EQ(sqlCount(QStringLiteral("dd_rkhzb")), 0);
    EXPECT_EQ(sqlCount(QStringLiteral("dd_hkb")), 3);
}

// A document deleted with its money: its payment rows go, in any letter
// case of the number; other documents' rows and free income stay; inside a
// unit of work left without commit nothing goes.
TEST_F(SettlementTest, DeletePaymentsOfOneDocument)
{
    pay(QStringLiteral("RK1"), 10, QStringLiteral("CW1"));
    pay(QStringLiteral("rk1"), 5, QStringLiteral("CW2"));
    pay(QStringLiteral("RK10"), 7, QStringLiteral("CW3"));
    pay(QString(), 70, QStringLiteral("CW4"));
    {
        Transaction unit(dbhouse->adoconn);
        EXPECT_EQ(DeletePayments(QStringLiteral("RK1")), 2);
    }
    EXPECT_EQ(sqlCount(QStringLiteral("dd_hkb")), 4);

    EXPECT_EQ(DeletePayments(QStringLiteral("RK1")), 2);
    EXPECT_EQ(DeletePayments(QStringLiteral("RK1")), 0);
    EXPECT_EQ(sqlValue(QStringLiteral("select group_concat(zddh) from (select zddh from dd_hkb order by zddh)")).toString(),
              QStringLiteral("CW3,CW4"));
}
