// The period statement build against a real database: the figures of
// small histories, both sides, and the batch.
#include "core/money.h"
#include "core/sharedglobals.h"
#include "finance/periodstatement.h"
#include "finance/statementprint.h"
#include "finance/statementtest.h"
#include "ledger/settlement.h"

#include <functional>
#include <map>

namespace {

using History = std::function<void(StatementHistoryOf<AppTest>&)>;

// Fixture for building statements from histories written through the StatementHistoryOf helpers
// (customer, supplier, sale, giveBack, pay) and read back from x_cwmxb and x_cwhzb.
class PeriodStatementBuild : public StatementHistoryOf<AppTest> {
protected:
    // Builds one counterparty's statement for a period given as text. The name passed is the same
    // fixed text for every code and side. StatementDate turns start and end into dates.
    void build(const char* code, const char* start, const char* end, StatementSide side = StatementSide::Customers)
    {
        BuildPeriodStatement(side, QString::fromUtf8(code), QStringLiteral("城东便利店"), StatementDate(start),
                             StatementDate(end));
    }
};

// One scenario: a period, a history that writes the source rows, and the statement lines and
// summary it must yield.
struct Case {
    const char* name;
    const char* start;
    const char* end;
    // Runs against the fixture after the source tables have been emptied.
    History history;
    QStringList lines;  // strdrq/djh/spmc/je/yfkje/qkje/ye/bzsm by pxdrq, iid
    QString summary;    // sqje/sqye/bqxsje/bqfkje/bqjyje/ye: a balance below 0 is a credit
};

} // namespace

// Each case starts from empty source tables. It builds K1's customer statement twice and expects
// the same lines and one summary row both times.
TEST_F(PeriodStatementBuild, FiguresOfSmallHistories)
{
    // This note is appended to a payment of a month that has no document lines. Such a payment
    // stands after the last subtotal, with a dot after its label.
    const QString late = QStringLiteral("(所在月份没有销售明细记录,财务对账放到最后了)");
    const Case cases[] = {
        {"no movements at all", "2026-03-01", "2026-03-31", [](auto&) {},
         {"上期余额(欠款)///0/0/0//", "小计///0/0///", "总计///0/0/0//"}, "0//0/0/0/"},
        {"only payments: every one after the last subtotal", "2026-03-01", "2026-03-31",
         [](auto& h) {
             // With no document lines, the period still gets one empty subtotal, and the payments
             // follow it without the note. The total has 100 + 20.5 = 120.5 paid, nothing owed and
             // a credit of 120.5.
             h.pay("K1", "CW2603100010001", "2026-03-10", 100);
             // The time of day stays on the line, and the fifth argument is the text shown in the
             // last column.
             h.pay("K1", "CW2603200010001", "2026-03-20 15:30:00", 20.5, "定金");
         },
         {"上期余额(欠款)///0/0/0//", "小计///0/0///", "2026-03-10//客户付款//100///货款",
          "2026-03-20 15:30:00//客户付款//20.5///定金", "总计///0/120.5/0/120.5/"},
         "0//0/120.5/0/120.5"},
        {"balance brought forward: earlier sales less returns less payments", "2026-02-01", "2026-02-28",
         [](auto& h) {
             // Before February, 10 × 50 = 500 were sold, less a 50 return, so the opening line
             // shows 450 against 100 paid and owes 350. February's 2 × 12.5 = 25 raises the total
             // owed to 375.
             h.sale("K1", "CK2601050010001", "2026-01-05", 10, 50);
             h.giveBack("K1", "CT2601060010001", "2026-01-06", 1, 50);
             h.pay("K1", "CW2601070010001", "2026-01-07", 100);
             h.sale("K1", "CK2602030010001", "2026-02-03", 2, 12.5);
         },
         {"上期余额(欠款)///450/100/350//", "2026-02-03/CK2602030010001/可口可乐/25////", "小计///25/0///",
          "总计///25/0/375//"},
         "350//25/0/375/"},
        {"returns count in their month, a month of returns only gets its subtotal", "2026-01-01", "2026-03-31",
         [](auto& h) {
             // Totals are 200 − 30 + 90 = 260 sold, 50 paid and 210 owed. February holds only a
             // return and a payment, so its subtotal is −30 sold and 50 paid.
             h.sale("K1", "CK2601100010001", "2026-01-10", 4, 50);
             h.giveBack("K1", "CT2602050010001", "2026-02-05", 1, 30);
             h.pay("K1", "CW2602200010001", "2026-02-20", 50);
             h.sale("K1", "CK2603150010001", "2026-03-15", 1, 100);
             h.giveBack("K1", "CT2603150010001", "2026-03-15", 1, 10);
         },
         {"上期余额(欠款)///0/0/0//", "2026-01-10/CK2601100010001/可口可乐/200////", "小计///200/0///",
          "2026-02-05(退货)/CT2602050010001/可口可乐/-30////", "2026-02-20//客户付款//50///货款", "小计///-30/50///",
          "2026-03-15/CK2603150010001/可口可乐/100////", "2026-03-15(退货)/CT2603150010001/可口可乐/-10////",
          "小计///90/0///", "总计///260/50/210//"},
         "0//260/50/210/"},
        {"a payment of a month without lines stands last with its note", "2026-01-01", "2026-03-31",
         [](auto& h) {
             // January's payment stands in its own month. February has only a payment, so that
             // payment goes after the last subtotal with the note. Totals are 200 sold, 80 paid
             // and 120 owed.
             h.sale("K1", "CK2601100010001", "2026-01-10", 1, 100);
             h.pay("K1", "CW2601200010001", "2026-01-20", 10);
             h.pay("K1", "CW2602100010001", "2026-02-10", 30);
             h.sale("K1", "CK2603050010001", "2026-03-05", 1, 100);
             h.pay("K1", "CW2603060010001", "2026-03-06", 40);
         },
         {"上期余额(欠款)///0/0/0//", "2026-01-10/CK2601100010001/可口可乐/100////",
          "2026-01-20//客户付款//10///货款", "小计///100/10///", "2026-03-05/CK2603050010001/可口可乐/100////",
          "2026-03-06//客户付款//40///货款", "小计///100/40///", "2026-02-10//客户付款.//30///货款" + late,
          "总计///200/80/120//"},
         "0//200/80/120/"},
        {"a period starting mid-month leaves out the days before it", "2026-01-15", "2026-02-28",
         [](auto& h) {
             // Only the days before 15 January are brought forward: 70 sold less 5 paid opens at
             // 65. The period adds 101 sold and 30 paid, so 65 + 101 − 30 = 136 owed.
             h.sale("K1", "CK2601100010001", "2026-01-10", 1, 70);
             h.pay("K1", "CW2601120010001", "2026-01-12", 5);
             h.sale("K1", "CK2601200010001", "2026-01-20", 1, 100);
             h.pay("K1", "CW2601250010001", "2026-01-25", 30);
             h.sale("K1", "CK2602010010001", "2026-02-01", 1, 1);
         },
         {"上期余额(欠款)///70/5/65//", "2026-01-20/CK2601200010001/可口可乐/100////",
          "2026-01-25//客户付款//30///货款", "小计///100/30///", "2026-02-01/CK2602010010001/可口可乐/1////",
          "小计///1/0///", "总计///101/30/136//"},
         "65//101/30/136/"},
        {"earlier payments beyond earlier sales are a credit brought forward", "2026-02-01", "2026-02-28",
         [](auto& h) {
             // Paying 150 against 100 sold opens with a credit of 50 in the last column and
             // nothing owed. The 30 sold in February leaves a credit of 20.
             h.sale("K1", "CK2601050010001", "2026-01-05", 1, 100);
             h.pay("K1", "CW2601060010001", "2026-01-06", 150);
             h.sale("K1", "CK2602050010001", "2026-02-05", 1, 30);
         },
         {"上期余额(欠款)///100/150/0/50/", "2026-02-05/CK2602050010001/可口可乐/30////", "小计///30/0///",
          "总计///30/0/0/20/"},
         "0/50/30/0/0/20"},
        {"documents of any age keep the order of the statement", "2010-01-01", "2010-02-28",
         [](auto& h) {
             // Dated 2010, these still fall into the period's months: the January sale with its
             // subtotal, then the February payment.
             h.sale("K1", "CK1001050010001", "2010-01-05", 1, 10);
             h.pay("K1", "CW1002100010001", "2010-02-10", 4);
         },
         {"上期余额(欠款)///0/0/0//", "2010-01-05/CK1001050010001/可口可乐/10////", "小计///10/0///",
          "2010-02-10//客户付款//4///货款", "总计///10/4/6//"},
         "0//10/4/6/"},
        {"only the customer's receipts count, not payments to a supplier of the same code", "2026-03-01", "2026-03-31",
         [](auto& h) {
             h.sale("K1", "CK2603020010001", "2026-03-02", 1, 10);
             h.pay("K1", "CW2603030010001", "2026-03-03", 3);
             // The 99 recorded as 应付款 and the 500 stock-in belong to the other side and stay off
             // this statement. The trailing true marks a stock-in, as in the supplier test below.
             // That leaves 10 sold, 3 paid and 7 owed.
             h.pay("K1", "CW2603040010001", "2026-03-04", 99, "货款", "应付款");
             h.sale("K1", "RK2603020010001", "2026-03-02", 1, 500, true);
         },
         {"上期余额(欠款)///0/0/0//", "2026-03-02/CK2603020010001/可口可乐/10////",
          "2026-03-03//客户付款//3///货款", "小计///10/3///", "总计///10/3/7//"},
         "0//10/3/7/"},
        {"a month's subtotal adds its amounts in cents, as its lines show them", "2026-03-01", "2026-03-31",
         [](auto& h) {
             // Each 0.125 shows as 0.12. The subtotal adds the shown figures, 0.12 + 0.12 = 0.24,
             // not the 0.25 the stored amounts would give. The payments match it, so nothing is
             // owed.
             h.sale("K1", "CK2603020010001", "2026-03-02", 1, 0.125);
             h.sale("K1", "CK2603030010001", "2026-03-03", 1, 0.125);
             h.pay("K1", "CW2603040010001", "2026-03-04", 0.125);
             h.pay("K1", "CW2603050010001", "2026-03-05", 0.125);
         },
         {"上期余额(欠款)///0/0/0//", "2026-03-02/CK2603020010001/可口可乐/0.12////",
          "2026-03-03/CK2603030010001/可口可乐/0.12////", "2026-03-04//客户付款//0.12///货款",
          "2026-03-05//客户付款//0.12///货款", "小计///0.24/0.24///", "总计///0.24/0.24/0//"},
         "0//0.24/0.24/0/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the source tables are emptied, not x_cwmxb or x_cwhzb. Each build replaces them,
        // and the summary query expects exactly one row.
        sqlExec("delete from dd_ckhzb");
        sqlExec("delete from dd_ckmxb");
        sqlExec("delete from dd_ckhzbth");
        sqlExec("delete from dd_ckmxbth");
        sqlExec("delete from dd_rkhzb");
        sqlExec("delete from dd_rkmxb");
        sqlExec("delete from dd_hkb");
        c.history(*this);
        build("K1", c.start, c.end);
        EXPECT_EQ(statement(), c.lines);
        EXPECT_EQ(rows("select sqje,sqye,bqxsje,bqfkje,bqjyje,ye from x_cwhzb"), QStringList{c.summary});
        // Built again, the statement is the same: every payment on exactly one line.
        build("K1", c.start, c.end);
        EXPECT_EQ(statement(), c.lines);
    }
}

// A document an earlier version stored beyond the cent counts on the
// statement as its lines show it, by one rule on every row: its own row,
// the opening line of a later period, the subtotal and the total, with its
// payments as they show. The rows then add up; the ledger, which owes the
// total as stored less the payments rounded once, may say a cent less.
TEST_F(PeriodStatementBuild, AnOldUnroundedDocumentCountsAsItsLinesShow)
{
    // Each case compares the two ways of rounding one old document: the statement owes what its
    // shown figures leave, the ledger what the stored total less the payments leaves.
    struct Case {
        const char* name;
        const char* saleDay;
        std::vector<std::pair<double, double>> lines;  // quantity, price: amounts of half a cent kept as they were
        const char* payDay;                             // nullptr: no payment
        double paid;
        double owed;    // by the statement
        double ledger;  // by the ledger
    };
    // In the first case, 1.135 shows 1.14 and 0.125 shows 0.12, so the statement owes 1.02 while
    // the ledger owes 1.01. In the third, 3 × 0.375 = 1.125 per line shows as 1.12 twice, giving
    // 2.24 against the ledger's 2.25.
    const Case cases[] = {
        {"1.135 paid 0.125 in the period: 1.14 and 0.12 show", "2026-03-02", {{1, 1.135}}, "2026-03-05", 0.125, 1.02, 1.01},
        {"the same brought forward", "2026-02-02", {{1, 1.135}}, "2026-02-05", 0.125, 1.02, 1.01},
        {"two lines of 1.125: 1.12 and 1.12 show", "2026-03-02", {{3, 0.375}, {3, 0.375}}, nullptr, 0, 2.24, 2.25},
        {"50.635 paid the 50.64 it shows owes nothing", "2026-03-02", {{1, 50.635}}, "2026-03-05", 50.64, 0, 0},
    };
    // Only K1 is on file, so the batch below builds exactly one statement.
    customer("K1", "城东便利店");
    const QString no = QStringLiteral("CK2603020010001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The statement tables are emptied too, so the queries below see only this case's rows.
        for (const char* table : {"dd_ckhzb", "dd_ckmxb", "dd_hkb", "x_cwmxb", "x_cwhzb"})
            sqlExec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        // Every line goes under the same document number, making one document of one or two lines.
        for (const auto& [sl, dj] : c.lines)
            sale("K1", no, c.saleDay, sl, dj);
        // The payment is written straight into dd_hkb against the document number, so both the
        // ledger and the statement count it.
        if (c.payDay)
            sqlExec("insert into dd_hkb(zddh,qkdh,khbh,djrq,hkje,zy,bz) values('CW1',:no,'K1',:d,:j,'货款','应收款')",
                    {{"no", no}, {"d", QString::fromUtf8(c.payDay)}, {"j", c.paid}});
        // AmountsOf gives the ledger's view of what the document still owes.
        EXPECT_EQ(AmountsOf(SettledDocument::StockOut, no).outstanding, c.ledger);
        build("K1", "2026-03-01", "2026-03-31");
        // The total line and the summary must owe the same figure.
        EXPECT_EQ(sqlValue("select qkje from x_cwmxb where strdrq='总计'").toDouble(), c.owed);
        EXPECT_EQ(sqlValue("select bqjyje from x_cwhzb").toDouble(), c.owed);
        // The total's sales are its subtotals', and the document's rows what
        // the subtotal adds.
        EXPECT_EQ(sqlValue("select je from x_cwmxb where strdrq='总计'").toDouble(),
                  sqlValue("select shownsum(je,2) from x_cwmxb where strdrq='小计'").toDouble());
        // The document's own rows, summed the same way, equal the subtotal.
        EXPECT_EQ(sqlValue("select shownsum(je,2) from x_cwmxb where djh= :no", {{"no", no}}).toDouble(),
                  sqlValue("select shownsum(je,2) from x_cwmxb where strdrq='小计'").toDouble());
        // The batch counts one statement, and its summary owes the same as the single build.
        EXPECT_EQ(BuildBatchStatements(StatementSide::Customers, QDate(2026, 3, 1), QDate(2026, 3, 31)), 1);
        EXPECT_EQ(sqlValue("select bqjyje from x_cwhzb where khbh='K1'").toDouble(), c.owed);
    }
}

// Figures an earlier version stored beyond the cent, brought forward and
// within the period: the opening line shows the earlier lines and payments
// as their own rows showed them, in cents, and owes what they leave; the
// total's sales are the sum of the subtotals, its payments those of the
// payment lines, and it owes the opening balance with both; the next
// period opens with the balance this one closes with.
TEST_F(PeriodStatementBuild, EveryFigureCountsAsItShowsAndTheColumnsAddUp)
{
    struct Case {
        const char* name;
        // Payments are written against CK1, the number the first sale gets.
        std::vector<std::pair<double, const char*>> sold, returned, paid;  // amount, day; paid against the first sale
        const char* opening;  // je/yfkje/qkje/ye of March's opening line
        const char* total;    // of March's total line
    };
    const Case cases[] = {
        {"1.135 paid 0.125 shows 1.14 and 0.12", {{1.135, "2026-02-02"}}, {}, {{0.125, "2026-02-05"}}, "1.14/0.12/1.02/",
         "0/0/1.02/"},
        {"1.125 paid 0.375 shows 1.12 and 0.38", {{1.125, "2026-02-02"}}, {}, {{0.375, "2026-02-05"}}, "1.12/0.38/0.74/",
         "0/0/0.74/"},
        {"2.015 less a return of 1.005 shows 2.02 less 1.00", {{2.015, "2026-02-02"}}, {{1.005, "2026-02-03"}}, {},
         "1.02/0/1.02/", "0/0/1.02/"},
        {"1.135 paid 1.155 is a credit of 0.02: 1.14 and 1.16 show", {{1.135, "2026-02-02"}}, {}, {{1.155, "2026-02-05"}},
         "1.14/1.16/0/0.02", "0/0/0/0.02"},
        {"half-cents within the period too", {{1.135, "2026-02-02"}, {2.675, "2026-03-02"}}, {},
         {{0.125, "2026-02-05"}, {1.005, "2026-03-05"}}, "1.14/0.12/1.02/", "2.68/1/2.7/"},
    };
    customer("K1", "城东便利店");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"dd_ckhzb", "dd_ckmxb", "dd_ckhzbth", "dd_ckmxbth", "dd_hkb"})
            sqlExec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        // k numbers every row across sales, returns and payments. Numbers never repeat, and the
        // first sale is always CK1.
        int k = 0;
        for (const auto& [je, day] : c.sold)
            sale("K1", QStringLiteral("CK%1").arg(++k), day, 1, je);
        for (const auto& [je, day] : c.returned)
            giveBack("K1", QStringLiteral("CT%1").arg(++k), day, 1, je);
        for (const auto& [je, day] : c.paid)
            sqlExec("insert into dd_hkb(zddh,qkdh,khbh,djrq,hkje,zy,bz) values(:z,'CK1','K1',:d,:j,'货款','应收款')",
                    {{"z", QStringLiteral("CW%1").arg(++k)}, {"d", QString::fromUtf8(day)}, {"j", je}});
        // Fetches the '/'-joined je, yfkje, qkje and ye of the line whose strdrq is the given
        // text. It gives an empty string when no such line exists.
        auto line = [this](const QString& text) {
            return rows("select je,yfkje,qkje,ye from x_cwmxb where strdrq= :t", {{"t", text}}).value(0);
        };
        // For "je/yfkje/qkje/ye", balance is qkje − ye (owed less credit) and sales is je − yfkje.
        // For example, "1.14/1.16/0/0.02" gives −0.02 for both.
        auto balance = [](const QString& l) { return l.section('/', 2, 2).toDouble() - l.section('/', 3, 3).toDouble(); };
        auto sales = [](const QString& l) { return l.section('/', 0, 0).toDouble() - l.section('/', 1, 1).toDouble(); };

        build("K1", "2026-03-01", "2026-03-31");
        const QString opening = line(OpeningText), total = line(TotalText);
        EXPECT_EQ(opening, QString::fromUtf8(c.opening));
        EXPECT_EQ(total, QString::fromUtf8(c.total));
        // The opening line must agree with itself: what it shows sold less paid, in cents, is what
        // it owes.
        EXPECT_EQ(Cents(sales(opening)), balance(opening));
        // The total owes the opening balance plus the period's net. In the last case that is 1.02
        // + (2.68 − 1) = 2.7.
        EXPECT_EQ(Cents(balance(opening) + sales(total)), balance(total));
        EXPECT_EQ(total.section('/', 0, 0).toDouble(), sqlValue("select shownsum(je,2) from x_cwmxb where strdrq='小计'").toDouble());
        // April's statement must open on March's closing balance, which brings March's figures
        // forward once more.
        build("K1", "2026-04-01", "2026-04-30");
        EXPECT_EQ(balance(line(OpeningText)), balance(total));
    }
}

// What a statement brings forward is the plain sum of what came before its
// period, every line and payment as it shows, in cents: the side's
// document lines less its return lines and its payments, also those an
// earlier version stored beyond the cent and those typed under another
// case of the code, and nothing of other counterparties, of the other side
// or of the period itself. Histories of a few sizes, each counterparty
// alone (the single statement) and all at once (the batch), on both sides.
TEST_F(PeriodStatementBuild, WhatIsBroughtForwardIsThePlainSumOfTheLinesBefore)
{
    const QDate start(2026, 3, 1), end(2026, 3, 31);
    struct Side {
        StatementSide side;
        const char* lines;
        const char* returns;
        const char* number;
        const char* kind;
        const char* other;  // the other side's payments
        QStringList codes;  // as the master holds them
    };
    // Each side names its line and return tables, their document number column, its own payment
    // kind and the other side's.
    const Side sides[] = {
        {StatementSide::Customers, "dd_ckmxb", "dd_ckmxbth", "xsdh", "应收款", "应付款", {"K1", "K2", "K3"}},
        {StatementSide::Suppliers, "dd_rkmxb", "dd_rkmxbth", "ddbh", "应付款", "应收款", {"G1", "G2"}},
    };
    // Puts every code on file as a customer or a supplier, named by the code plus a suffix.
    for (const Side& side : sides)
        for (const QString& code : side.codes)
            side.side == StatementSide::Customers ? customer(code, code + QStringLiteral("号")) : supplier(code, code + QStringLiteral("号"));
    // Amounts in cents, a few in half cents as an earlier version kept them.
    unsigned seed = 7;
    // A fixed-seed linear congruential step, so every run writes the same rows. The low 8 bits are
    // dropped before taking the remainder.
    auto next = [&seed](unsigned below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    // Tables are cleared per size, not per side, so the supplier side runs with the customer
    // side's rows still stored.
    for (const int size : {1, 25, 400}) {
        SCOPED_TRACE(size);
        for (const char* table : {"dd_ckmxb", "dd_ckmxbth", "dd_rkmxb", "dd_rkmxbth", "dd_hkb"})
            sqlExec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        for (const Side& side : sides) {
            std::map<QString, double> before;  // by the master's code: what a plain sum of the shown cents gives
            QStringList lines, returns, payments;
            for (int i = 0; i < size; ++i) {
                // next returns 0 to codes.size(). The extra value writes under X9, a code not on
                // file, which must count for nobody.
                const int who = int(next(unsigned(side.codes.size()) + 1));  // the last: a counterparty not on file
                const QString code = who < side.codes.size() ? side.codes[who] : QStringLiteral("X9");
                // Some lines carry the code in another case: they are its counterparty's.
                const QString typed = next(5) == 0 ? code.toLower() : code;
                // Offsets run from −800 to +99 days around the start. Only rows before the start
                // go into the expected sum.
                const QDate day = start.addDays(int(next(900)) - 800);  // two years back, and into the period
                // When next(4) gives 0, a time of day is appended to the date.
                const QString at = next(4) == 0 ? day.toString(Qt::ISODate) + QStringLiteral(" 14:30:00") : day.toString(Qt::ISODate);
                // When next(3) gives 0, half a cent is added: a draw of 12345 gives 123.455
                // instead of 123.45.
                const double je = (next(3) == 0 ? double(next(100000)) + 0.5 : double(next(100000))) / 100;  // 0.5 cent: unrounded
                // A document line (twice as often), a return line, a payment of either side.
                const int what = int(next(4));
                const bool ofTheSide = what != 3 || next(2) == 0;
                // The first four values are the number, the typed code, the date text and the
                // amount. The amount is printed with 17 significant digits so the stored double is
                // the one drawn.
                const QString row = QStringLiteral("('N%1','%2','%3',%4").arg(i).arg(typed, at).arg(je, 0, 'g', 17);
                if (what <= 1)
                    lines << row + QLatin1Char(')');
                else if (what == 2)
                    returns << row + QLatin1Char(')');
                else
                    payments << row + QStringLiteral(",'%1')").arg(QString::fromUtf8(ofTheSide ? side.kind : side.other));
                // Counts only rows before the start, under a code on file, of this side. Each
                // amount is rounded to cents before adding; returns and payments subtract.
                if (day < start && who < side.codes.size() && ofTheSide)
                    before[code] += (what >= 2 ? -1 : 1) * Cents(je);
            }
            // Each table gets one multi-row insert, skipped when there are no rows, since VALUES
            // needs at least one.
            if (!lines.isEmpty())
                sqlExec(QStringLiteral("insert into %1(%2,khbh,drq,je) values %3").arg(QLatin1String(side.lines), QLatin1String(side.number), lines.join(',')));
            if (!returns.isEmpty())
                sqlExec(QStringLiteral("insert into %1(%2,khbh,drq,je) values %3").arg(QLatin1String(side.returns), QLatin1String(side.number), returns.join(',')));
            if (!payments.isEmpty())
                sqlExec(QStringLiteral("insert into dd_hkb(zddh,khbh,djrq,hkje,bz) values %1").arg(payments.join(',')));

            // Subtracts two text figures, debt less credit, and gives the result in cents.
            auto owed = [](const QString& debt, const QString& credit) { return Cents(debt.toDouble() - credit.toDouble()); };
            // Every batch summary is read before the single builds below, because each single
            // build rewrites x_cwhzb.
            BuildBatchStatements(side.side, start, end);
            std::map<QString, QVariantMap> batch;
            for (const QString& code : side.codes)
                batch[code] = row("select sqje,sqye from x_cwhzb where khbh= :k", {{"k", code}});
            for (const QString& code : side.codes) {
                SCOPED_TRACE(code.toStdString());
                // Cents clears the floating error of the running sum. A code with no earlier rows
                // expects 0.
                const double expected = Cents(before[code]);
                // Three figures must match the expected sum: the batch summary's sqje − sqye, the
                // single opening line's qkje − ye, and its je − yfkje.
                EXPECT_EQ(owed(batch[code].value("sqje").toString(), batch[code].value("sqye").toString()), expected) << "batch";
                BuildPeriodStatement(side.side, code, code, start, end);
                const QVariantMap opening = row("select je,yfkje,qkje,ye from x_cwmxb where strdrq= :t", {{"t", OpeningText}});
                EXPECT_EQ(owed(opening.value("qkje").toString(), opening.value("ye").toString()), expected) << "single";
                EXPECT_EQ(Cents(opening.value("je").toDouble() - opening.value("yfkje").toDouble()), expected) << "single";
            }
        }
    }
}

TEST_F(PeriodStatementBuild, SummaryAndLinesCarryTheCounterpartyPeriodAndSide)
{
    // Contact and phone given here must reach the summary's lxr and lxdh.
    customer("K1", "城东便利店", "陈老板", "13600004444");
    sale("K1", "CK2603020010001", "2026-03-02", 1, 10);
    // The current user name is written as zdr of the summary.
    CurrentUserName = QStringLiteral("张会计");
    build("K1", "2026-03-01", "2026-03-31");
    EXPECT_EQ(rows("select dzlx,khbh,khmc,lxr,lxdh,czhm,ksrq,jsrq,sqye,ye,zdr from x_cwhzb"),
              QStringList{"应收款/K1/城东便利店/陈老板/13600004444//2026-03-01/2026-03-31///张会计"});
    // dzrq is the day the build ran.
    EXPECT_EQ(row("select dzrq from x_cwhzb").value("dzrq").toString(), QDate::currentDate().toString(Qt::ISODate));
    // Every detail row repeats the side, code, name and period of the summary.
    EXPECT_EQ(column("select distinct dzlx||'/'||khbh||'/'||khmc||'/'||ksrq||'/'||jsrq from x_cwmxb"),
              QStringList{"应收款/K1/城东便利店/2026-03-01/2026-03-31"});
}

TEST_F(PeriodStatementBuild, SupplierSideReadsStockInAndPaymentsMade)
{
    supplier("G1", "华联供货商", "王经理", "13800001111");
    // Stock-in of 10 × 2.5 = 25 and a return of 2 × 2.5 shown as −5 leave 20 sold. Only the 应付款
    // payment of 5 counts, so 15 is owed. The 应收款 payment of 7 and the CK sale of 99 stay off.
    sale("G1", "RK2603020010001", "2026-03-02", 10, 2.5, true);
    giveBack("G1", "JT2603030010001", "2026-03-03", 2, 2.5, true);
    pay("G1", "CW2603040010001", "2026-03-04", 5, "货款", "应付款");
    pay("G1", "CW2603050010001", "2026-03-05", 7, "货款", "应收款");
    sale("G1", "CK2603020010001", "2026-03-02", 1, 99);
    build("G1", "2026-03-01", "2026-03-31", StatementSide::Suppliers);
    EXPECT_EQ(statement(),
              (QStringList{"上期余额(欠款)///0/0/0//", "2026-03-02/RK2603020010001/可口可乐/25////",
                           "2026-03-03(退货)/JT2603030010001/可口可乐/-5////", "2026-03-04//购货付款//5///货款",
                           "小计///20/5///", "总计///20/5/15//"}));
    EXPECT_EQ(rows("select dzlx,lxr,lxdh from x_cwhzb"), QStringList{"应付款/王经理/13800001111"});
}

TEST_F(PeriodStatementBuild, ABuildOfOneSideReplacesTheOther)
{
    sale("K1", "CK2603020010001", "2026-03-02", 1, 10);
    build("K1", "2026-03-01", "2026-03-31");
    // K1 has nothing on the supplier side, so this statement is just the opening, subtotal and
    // total lines: the three rows counted below.
    build("K1", "2026-03-01", "2026-03-31", StatementSide::Suppliers);
    EXPECT_EQ(column("select distinct dzlx from x_cwmxb"), QStringList{"应付款"});
    EXPECT_EQ(sqlCount("x_cwhzb", "dzlx='应收款'", {}), 0);
    // Emptying the customer side leaves the supplier rows; emptying the supplier side clears them.
    EmptyStatementTables(StatementSide::Customers);
    EXPECT_EQ(sqlCount("x_cwmxb", "", {}), 3);
    EmptyStatementTables(StatementSide::Suppliers);
    EXPECT_EQ(sqlCount("x_cwmxb", "", {}), 0);
}

TEST_F(PeriodStatementBuild, BatchBuildsEveryCounterpartyWithDebtAndCredit)
{
    customer("K1", "城东便利店", "陈老板", "136");
    customer("K2", "西城日杂", "李老板", "137");
    // K3 shares K1's name but is its own counterparty, so its statement must stay separate.
    customer("K3", "城东便利店");  // the same name as K1: its lines stay its own
    sale("K1", "CK2601050010001", "2026-01-05", 1, 100);
    pay("K1", "CW2601060010001", "2026-01-06", 150);  // a credit of 50 brought forward
    sale("K1", "CK2602050010001", "2026-02-05", 1, 30);
    sale("K2", "CK2602060010001", "2026-02-06", 2, 40);
    pay("K2", "CW2602070010001", "2026-02-07", 30);
    // The batch builds every customer on file, including K3 with no movements, and returns 3.
    EXPECT_EQ(BuildBatchStatements(StatementSide::Customers, QDate(2026, 2, 1), QDate(2026, 2, 28)), 3);
    // K1 carries its credit of 50 down to 20. K2 opens at 0 and sells 2 × 40 = 80 against 30 paid,
    // owing 50. K3 is all zeros.
    EXPECT_EQ(rows("select khbh,khmc,lxr,lxdh,sqje,sqye,bqxsje,bqfkje,bqjyje,ye from x_cwhzb order by iid"),
              (QStringList{"K1/城东便利店/陈老板/136/0/50/30/0/0/20", "K2/西城日杂/李老板/137/0//80/30/50/",
                           "K3/城东便利店///0//0/0/0/"}));
    EXPECT_EQ(statement("khbh='K1'"), (QStringList{"上期余额(欠款)///100/150/0/50/",
                                                   "2026-02-05/CK2602050010001/可口可乐/30////", "小计///30/0///",
                                                   "总计///30/0/0/20/"}));
    // K3's statement holds only its own empty opening, subtotal and total, none of K1's lines.
    EXPECT_EQ(statement("khbh='K3'"), (QStringList{"上期余额(欠款)///0/0/0//", "小计///0/0///", "总计///0/0/0//"}));
}

TEST_F(PeriodStatementBuild, TimesOfDayAreShownAndWrittenAsStored)
{
    // A time of day is shown without a leading zero and written as stored;
    // a midnight is the date alone. Earlier-month payments stand in the
    // order of their date-times.
    sale("K1", "CK2603100010001", "2026-03-10 09:05:07", 1, 10);
    // The 18:00 time is shown as stored, since its hour already has two digits.
    giveBack("K1", "CT2603120010001", "2026-03-12 18:00:00", 1, 4);
    // A midnight is shown as the date alone.
    sale("K1", "CK2603150010001", "2026-03-15 00:00:00", 1, 20);
    pay("K1", "CW2602100010002", "2026-02-10 16:00:00", 3);
    // Written after the 16:00 payment, this 08:30 payment still stands before it: order goes by
    // date-time.
    pay("K1", "CW2602100010001", "2026-02-10 08:30:00", 2);
    pay("K1", "CW2603200010001", "2026-03-20 00:00:00", 5);
    // The period covers February and March. February has no document lines, so its payments go
    // last with the note.
    build("K1", "2026-02-01", "2026-03-31");
    const QString late = QStringLiteral("(所在月份没有销售明细记录,财务对账放到最后了)");
    EXPECT_EQ(statement(), (QStringList{"上期余额(欠款)///0/0/0//", "2026-03-10 9:05:07/CK2603100010001/可口可乐/10////",
                                        "2026-03-12 18:00:00(退货)/CT2603120010001/可口可乐/-4////",
                                        "2026-03-15/CK2603150010001/可口可乐/20////", "2026-03-20//客户付款//5///货款",
                                        "小计///26/5///", "2026-02-10 8:30:00//客户付款.//2///货款" + late,
                                        "2026-02-10 16:00:00//客户付款.//3///货款" + late, "总计///26/10/16//"}));
    // drq keeps the stored text with its leading zero, which the shown line drops. The midnight
    // entries are stored as the date alone.
    EXPECT_EQ(column("select drq from x_cwmxb where drq is not null order by pxdrq,iid"),
              (QStringList{"2026-03-10 09:05:07", "2026-03-12 18:00:00", "2026-03-15", "2026-03-20",
                           "2026-02-10 08:30:00", "2026-02-10 16:00:00"}));
}

// The print fills the buffer row by row as the statement's form reads it:
// every column of every line and head, with the kind of value it holds
// (text, a number or nothing).
TEST_F(PeriodStatementBuild, ThePrintFillsTheBufferWithEveryLineAndOneHead)
{
    // Sets the company name, phone and address that the print head must carry.
    sqlExec(QStringLiteral("update dd_yfgsmcb set gsmc='城南五金商行',gsdh='0571-1',gsdz='城南路9号'"));
    CurrentUserName = QStringLiteral("张三");
    sale("K1", "CK2603050010001", "2026-03-05", 2, 12.5);
    pay("K1", "CW2603100010001", "2026-03-10", 10);
    build("K1", "2026-03-01", "2026-03-31");
    // Describes the rows to print: the table, a filter with K1 bound, and the order they follow.
    StatementPrintSource s;
    s.table = QStringLiteral("x_cwmxb");
    s.where = QStringLiteral("khbh= :khbh");
    s.params = {{QStringLiteral("khbh"), QStringLiteral("K1")}};
    s.groupOrder = QStringLiteral("pxdrq,iid");
    s.lxr = QStringLiteral("陈老板");
    s.lxdh = QStringLiteral("136");
    s.period = QStringLiteral("2026-03-01 到 2026-03-31");
    // Numbers the page group; every printed row must carry the returned value as zdjh.
    const QString group = NumberStatementPageGroup(s);
    // Returns the number of line rows written to tb_mxb: five here.
    EXPECT_EQ(FillPeriodStatementPrintBuffer(s), 5);

    // Joins each column's storage class with its value, so a null reads "null:" and an empty text
    // reads "text:".
    auto dump = [this](const char* table, const char* columns, const char* order) {
        QStringList parts;
        for (const QString& c : QString::fromLatin1(columns).split(','))
            parts << QStringLiteral("typeof(%1)||':'||ifnull(%1,'')").arg(c);
        return column(QStringLiteral("select %1 from %2 order by %3").arg(parts.join(QStringLiteral("||'|'||")),
                                                                        QString::fromLatin1(table), QString::fromLatin1(order)));
    };
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // The five line rows come in statement order with ixh 1 to 5. The price is text with two
    // decimals, payments and balances are reals, and unused columns are null.
    EXPECT_EQ(dump("tb_mxb", "strdrq,ddbh,khbh,khmc,spmc,xhgg,dw,ddsl,dj,ddje,bzsm,zdjh,ixh,yfkje,qkje,ye,spbh,jhdj,scrq,qx",
                   "ixh"),
              (QStringList{
                  QStringLiteral("text:上期余额(欠款)|text:|text:K1|text:城东便利店|text:|text:|text:|text:|text:|text:0|text:|text:CK2603050010001_1|integer:1|real:0.0|real:0.0|null:|null:|null:|null:|null:"),
                  QStringLiteral("text:2026-03-05|text:CK2603050010001|text:K1|text:城东便利店|text:可口可乐|text:500ml|text:瓶|text:2|text:12.50|text:25|text:|text:CK2603050010001_1|integer:2|null:|null:|null:|null:|null:|null:|null:"),
                  QStringLiteral("text:2026-03-10|text:|text:K1|text:城东便利店|text:客户付款|text:|text:|text:|text:|text:|text:货款|text:CK2603050010001_1|integer:3|real:10.0|null:|null:|null:|null:|null:|null:"),
                  QStringLiteral("text:小计|text:|text:K1|text:城东便利店|text:|text:|text:|text:|text:|text:25|text:|text:CK2603050010001_1|integer:4|real:10.0|null:|null:|null:|null:|null:|null:"),
                  QStringLiteral("text:总计|text:|text:K1|text:城东便利店|text:|text:|text:|text:|text:|text:25|text:|text:CK2603050010001_1|integer:5|real:10.0|real:15.0|real:0.0|null:|null:|null:|null:")}));
    // One head row carries the contact, the user, the period after its label in bzsm, and the
    // company fields set above.
    EXPECT_EQ(dump("tb_khb", "ddbh,khbh,khmc,khdz,pyzjh,lxr,lxdh,ywy,ddsl,ddje,czy,bzsm,htbh,ddzt,zdjh,jedx,gsmc,gsdh,gsdz", "zdjh"),
              (QStringList{
                  QStringLiteral("text:|text:K1|text:城东便利店|text:|text:|text:陈老板|text:136|text:|text:0|text:0|text:张三|text:账期：2026-03-01 到 2026-03-31|text:|text:|text:CK2603050010001_1|text:|text:城南五金商行|text:0571-1|text:城南路9号")}));
    // All six rows, five lines and the head, carry today's date in drq.
    EXPECT_EQ(column(QStringLiteral("select drq from tb_mxb union all select drq from tb_khb")), QStringList(6, today));
    EXPECT_EQ(group, QStringLiteral("CK2603050010001_1"));
}
