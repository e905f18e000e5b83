/*
 * Tests NextDocumentNo and the draw routines against a test database. Each number is a kind's
 * prefix, the day as yyMMdd, for most kinds the operator id, and a fixed-width sequence one past
 * the highest stored for that stem. Each case empties the kind's table, stores its rows and
 * compares the drawn number or the DbError message. One test checks the query plan of the range
 * lookup, and the last checks the five-character master codes.
 */
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/sharedglobals.h"
#include "platform/db/dberror.h"
#include "support/data/dbtest.h"

#include <functional>

namespace {

using Stored = QStringList;

// Adds to DbTest a way to seed a kind's number column with given values.
class DocNumbersTest : public DbTest {
protected:
    void store(const DocNumberRule& rule, const Stored& values)
    {
        // Values go in as a bound parameter, so ids with percent signs or Chinese reach the column
        // as written.
        for (const QString& v : values)
            sqlExec(QStringLiteral("insert into %1(%2) values(:v)").arg(QLatin1String(rule.table), QLatin1String(rule.column)),
                    {{QStringLiteral("v"), v}});
    }
};

// One draw: the rule, the rows already stored, the day and operator, and the expected number or,
// in the refusal test, the expected error message.
struct DocCase {
    const char* what;
    const DocNumberRule* rule;
    Stored stored;
    QDate day;
    QString operatorId;
    QString expected;
};

} // namespace

TEST_F(DocNumbersTest, NextNumberPerKindDayAndOperator)
{
    const QDate mar9(2024, 3, 9);
    // For stock-in, RK plus 240309 plus operator 001 is the stem and the four digits after it are
    // the sequence, so stored 0041 and 0007 give 0042. Rows of 240308 or of operator 002 share no
    // stem with 001 and leave it at 0001. A payment's sequence has five digits, and a loan slip's
    // stem JZ240309 has no operator and three digits.
    const std::vector<DocCase> cases = {
        {"first of the day", &DocNumbers::StockIn, {}, mar9, "001", "RK2403090010001"},
        {"after the highest", &DocNumbers::StockIn, {"RK2403090010041", "RK2403090010007"}, mar9, "001", "RK2403090010042"},
        {"other days and operators do not count", &DocNumbers::StockIn, {"RK2403080010099", "RK2403090020007"}, mar9, "001", "RK2403090010001"},
        {"the other operator continues his own", &DocNumbers::StockIn, {"RK2403080010099", "RK2403090020007"}, mar9, "002", "RK2403090020008"},
        {"stock-in return", &DocNumbers::StockInReturn, {"JT2403090010003"}, mar9, "001", "JT2403090010004"},
        {"stock-out", &DocNumbers::StockOut, {"CK2403090010009"}, mar9, "001", "CK2403090010010"},
        {"stock-out return", &DocNumbers::StockOutReturn, {"CT2403090010099"}, mar9, "001", "CT2403090010100"},
        {"purchase", &DocNumbers::Purchase, {"CG2403090010999"}, mar9, "001", "CG2403090011000"},
        {"transfer", &DocNumbers::Transfer, {"DB2403090010001"}, mar9, "001", "DB2403090010002"},
        {"write-off", &DocNumbers::WriteOff, {"BS2403090010001"}, mar9, "001", "BS2403090010002"},
        {"payment, five digits", &DocNumbers::Finance, {"CW24030900100009"}, mar9, "001", "CW24030900100010"},
        {"first payment", &DocNumbers::Finance, {}, mar9, "001", "CW24030900100001"},
        {"loan slip without operator", &DocNumbers::LoanSlip, {}, mar9, "005", "JZ240309001"},
        {"loan slips of all operators", &DocNumbers::LoanSlip, {"JZ240309007", "JZ240308050"}, mar9, "002", "JZ240309008"},
        {"leap day", &DocNumbers::StockOut, {"CK2402280010005"}, QDate(2024, 2, 29), "001", "CK2402290010001"},
        {"year end", &DocNumbers::StockOut, {"CK2912310010003"}, QDate(2029, 12, 31), "001", "CK2912310010004"},
        {"new year starts again", &DocNumbers::StockOut, {"CK2912310010003"}, QDate(2030, 1, 1), "001", "CK3001010010001"},
        {"wildcards in an operator id are literal", &DocNumbers::StockIn, {"RK2403090011234", "RK2403090%10002"}, mar9, "0_1", "RK2403090_10001"},
        {"percent in an operator id", &DocNumbers::StockIn, {"RK2403090011234", "RK2403090%10002"}, mar9, "0%1", "RK2403090%10003"},
        {"letters of either case are one operator", &DocNumbers::StockOut, {"ck240309abc0005", "CK240309ABC0003"}, mar9, "ABC", "CK240309ABC0006"},
        {"the days on either side do not count", &DocNumbers::Transfer, {"DB2403080019999", "DB2403100010001", "DB24030900"}, mar9, "001", "DB2403090010001"},
        {"an operator id in Chinese", &DocNumbers::WriteOff, {"BS240309张三0002", "BS240309张四0009"}, mar9, "张三", "BS240309张三0003"},
        {"the highest of many, at the end of the stretch", &DocNumbers::Purchase, {"CG2403090010001", "CG2403090019998", "CG2403090010999"}, mar9, "001", "CG2403090019999"},
    };
    // The table is emptied for each case so no case sees another's rows.
    for (const DocCase& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec(QStringLiteral("delete from %1").arg(QLatin1String(c.rule->table)));
        store(*c.rule, c.stored);
        EXPECT_EQ(NextDocumentNo(*c.rule, c.day, c.operatorId), c.expected);
        // After every draw the query qlsh is left closed.
        EXPECT_FALSE(dbhouse->qlsh.active());
    }
}

TEST_F(DocNumbersTest, EveryKindReadsItsNumberIndexNotTheWholeColumn)
{
    // Each of the nine kinds is asked with the same stem; only the plan matters, not what it
    // finds.
    for (const DocNumberRule* rule : {&DocNumbers::StockIn, &DocNumbers::StockInReturn, &DocNumbers::StockOut,
                                      &DocNumbers::StockOutReturn, &DocNumbers::Purchase, &DocNumbers::Transfer,
                                      &DocNumbers::WriteOff, &DocNumbers::Finance, &DocNumbers::LoanSlip}) {
        SCOPED_TRACE(rule->table);
        Query q(QStringLiteral("qplan"), &dbhouse->adoconn);
        // explain query plan returns rows whose detail column describes each step. SEARCH with
        // INDEX means the range is looked up in an index, where a scan would read every row.
        q.sql().add(QStringLiteral("explain query plan select max(%1) from %2 where %1>= :stem and %1< :next ")
                        .arg(QLatin1String(rule->column), QLatin1String(rule->table)));
        q.param(QStringLiteral("stem")) = QStringLiteral("RK240309001");
        q.param(QStringLiteral("next")) = StemUpperBound(QStringLiteral("RK240309001"));
        q.open();
        QString plan;
        for (q.first(); !q.eof(); q.next())
            plan += q.field(QStringLiteral("detail")).asString();
        EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH")) && plan.contains(QStringLiteral("INDEX"))) << plan.toStdString();
    }
}

TEST_F(DocNumbersTest, RefusesUsedUpSequencesAndMalformedNumbers)
{
    const QDate mar9(2024, 3, 9);
    // Sequences stop at their width: 9999 for four digits, 99999 for payments, 999 for loan slips.
    // A stored suffix that is no integer, or is empty as when the row holds the bare stem, makes
    // the draw fail with the integer-conversion message.
    const std::vector<DocCase> cases = {
        {"stock-in 9999", &DocNumbers::StockIn, {"RK2403090019999"}, mar9, "001", "单号已用完：RK240309001 的流水号最大为 9999，今天不能再开新单。"},
        {"payment 99999", &DocNumbers::Finance, {"CW24030900199999"}, mar9, "001", "单号已用完：CW240309001 的流水号最大为 99999，今天不能再开新单。"},
        {"loan slip 999", &DocNumbers::LoanSlip, {"JZ240309999"}, mar9, "001", "单号已用完：JZ240309 的流水号最大为 999，今天不能再开新单。"},
        {"letters in the sequence", &DocNumbers::StockIn, {"RK240309001ABCD"}, mar9, "001", "“ABCD”不是有效的整数"},
        {"no sequence at all", &DocNumbers::StockIn, {"RK240309001"}, mar9, "001", "“”不是有效的整数"},
    };
    for (const DocCase& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec(QStringLiteral("delete from %1").arg(QLatin1String(c.rule->table)));
        store(*c.rule, c.stored);
        try {
            NextDocumentNo(*c.rule, c.day, c.operatorId);
            // Reached only when NextDocumentNo returns instead of throwing.
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), c.expected);
        }
    }
}

TEST_F(DocNumbersTest, TodaysNumberForTheLoggedInOperator)
{
    struct Routine {
        std::function<QString()> draw;
        const DocNumberRule* rule;
    };
    const std::vector<Routine> routines = {
        {NewStockInNo, &DocNumbers::StockIn},        {NewStockInReturnNo, &DocNumbers::StockInReturn},
        {NewStockOutNo, &DocNumbers::StockOut},      {NewStockOutReturnNo, &DocNumbers::StockOutReturn},
        {NewPurchaseNo, &DocNumbers::Purchase},      {NewTransferNo, &DocNumbers::Transfer},
        {NewWriteOffNo, &DocNumbers::WriteOff},      {NewFinanceNo, &DocNumbers::Finance},
        {NewLoanSlipNo, &DocNumbers::LoanSlip},
    };
    // Every routine draws for the logged-in operator 007 on today's date, so the expected stems
    // are built from the same date.
    CurrentUserId = QStringLiteral("007");
    const QString today = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    for (const Routine& r : routines) {
        const QString stem = QLatin1String(r.rule->prefix) + today + (r.rule->withOperator ? QStringLiteral("007") : QString());
        SCOPED_TRACE(stem.toStdString());
        // The first number is the stem with width-1 zeros and a 1: for stock-in, width 4, it ends
        // 0001.
        const QString first = stem + QString(r.rule->width - 1, QLatin1Char('0')) + QLatin1Char('1');
        EXPECT_EQ(r.draw(), first);
        EXPECT_EQ(r.draw(), first);  // nothing is reserved until a row carries it
        // Once a row holds the first number, the next draw moves on to 2.
        store(*r.rule, {first});
        EXPECT_EQ(r.draw(), stem + QString(r.rule->width - 1, QLatin1Char('0')) + QLatin1Char('2'));
    }
}

TEST_F(DocNumbersTest, MasterCodesCountOnlyFiveCharacterValues)
{
    struct Case {
        const char* what;
        std::function<QString()> draw;
        QString table, column;
        Stored stored;
        QString expected;
    };
    // Goods and customers start at 80001, suppliers at 90001. Only values of exactly five
    // characters count, so 123, 900001 and an empty value are passed over, and 00041 gives 00042
    // with its zeros kept.
    const std::vector<Case> cases = {
        {"goods, empty", NewGoodsCode, "dd_spmcb", "zdspbh", {}, "80001"},
        {"goods", NewGoodsCode, "dd_spmcb", "zdspbh", {"80001", "80417"}, "80418"},
        {"goods, other lengths ignored", NewGoodsCode, "dd_spmcb", "zdspbh", {"123", "80001", "900001", ""}, "80002"},
        {"goods, only other lengths", NewGoodsCode, "dd_spmcb", "zdspbh", {"123", "800001"}, "80001"},
        {"customers, empty", NewCustomerCode, "dd_khmcb", "zdkhbh", {}, "80001"},
        {"customers", NewCustomerCode, "dd_khmcb", "zdkhbh", {"80009", "1234"}, "80010"},
        {"suppliers, empty", NewSupplierCode, "dd_gysmcb", "zdgysbh", {}, "90001"},
        {"suppliers", NewSupplierCode, "dd_gysmcb", "zdgysbh", {"90001", "90002"}, "90003"},
        {"padded to five digits", NewSupplierCode, "dd_gysmcb", "zdgysbh", {"00041"}, "00042"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec(QStringLiteral("delete from %1").arg(c.table));
        for (const QString& v : c.stored)
            sqlExec(QStringLiteral("insert into %1(%2) values(:v)").arg(c.table, c.column), {{QStringLiteral("v"), v}});
        EXPECT_EQ(c.draw(), c.expected);
    }

    // A table whose only code is 99999 has no next code, and one holding 8000A has a code that is
    // no number; each draw throws DbError.
    sqlExec(QStringLiteral("delete from dd_spmcb"));
    sqlExec(QStringLiteral("insert into dd_spmcb(zdspbh) values('99999')"));
    EXPECT_THROW(NewGoodsCode(), DbError);
    sqlExec(QStringLiteral("update dd_spmcb set zdspbh='8000A'"));
    EXPECT_THROW(NewGoodsCode(), DbError);
}
