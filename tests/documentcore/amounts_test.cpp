// A document's money to the cent: every priced kind saves each line's
// amount in cents, its tax in cents from that amount, and a header whose
// amount, and receivable or payable, is the sum of the saved lines.
#include "documentcore/kindcases.h"
#include "ledger/settlement.h"

namespace {

struct PricedCase {
    const KindCase* kind;
    std::optional<SettledDocument> settled;  // the header carries what is owed on it
};

void PrintTo(const PricedCase& c, std::ostream* os) { *os << c.kind->name; }

const PricedCase kPriced[] = {
    {&kStockIn, SettledDocument::StockIn},   {&kStockInReturn, std::nullopt}, {&kStockOut, SettledDocument::StockOut},
    {&kStockOutReturn, std::nullopt},        {&kPurchase, SettledDocument::Purchase}, {&kWriteOff, std::nullopt},
};

class LineAmounts : public KindFixture, public ::testing::WithParamInterface<PricedCase> {
protected:
    const KindCase& kind() const { return *GetParam().kind; }
    const DocumentKind& doc() const { return kind().docKind(); }

    // A line as an entry window leaves it in the scratch table: its amount
    // as shown while typing, typed over, or left behind by a change.
    void scratchLine(const char* spbh, double sl, double dj, double je)
    {
        QString columns = QStringLiteral("spbh,spmc,sfzx,%1,dj,je").arg(doc().quantity);
        QString values = QStringLiteral(":spbh,'商品',0,:sl,:dj,:je");
        if (doc().lineTax) {
            columns += QStringLiteral(",slz,se");
            values += QStringLiteral(",13,99");
        }
        sqlExec(QStringLiteral("insert into %1(%2) values(%3)").arg(doc().scratch, columns, values),
                {{"spbh", spbh}, {"sl", sl}, {"dj", dj}, {"je", je}});
    }

    QString save() { return kind().save(header(kind(), nextNumber(kind())), QString()).number; }

    QStringList stored(const QString& number, const char* columns) const
    {
        return rows(QStringLiteral("select %1 from %2 where %3= :no order by iid").arg(QLatin1String(columns), doc().lines, doc().key),
                    {{"no", number}});
    }
    double headerAmount(const QString& number)
    {
        return sqlValue(QStringLiteral("select je from %1 where %2= :no").arg(doc().header, doc().key), {{"no", number}}).toDouble();
    }
};

} // namespace

// 7.5 × 4.35, 30 × 1.3 and 25.5 × 3.85 make 169.80 in cents, line by line
// (32.625 to the even 32.62, 98.175 to the even 98.18): the header and what
// is owed on it read 169.80 too, and a payment of exactly that leaves
// nothing owing.
TEST_P(LineAmounts, EachLineIsSavedInCentsAndTheDocumentIsTheirSum)
{
    scratchLine("S02", 7.5, 4.35, 7.5 * 4.35);
    scratchLine("S02", 30, 1.3, 30 * 1.3);
    scratchLine("S01", 25.5, 3.85, 25.5 * 3.85);
    const QString no = save();
    EXPECT_EQ(stored(no, "je"), (QStringList{"32.62", "39", "98.18"}));
    EXPECT_EQ(headerAmount(no), 169.8);
    if (!GetParam().settled)
        return;
    EXPECT_EQ(AmountsOf(*GetParam().settled, no).outstanding, 169.8);
    PaymentRow paid;
    paid.zddh = QStringLiteral("CW001");
    paid.qkdh = no;
    paid.hkje = 169.8;
    paid.bz = kind().kind == DocKind::StockOut ? kReceivable : kPayable;
    RecordPayment(paid);
    EXPECT_EQ(row(QStringLiteral("select yfkje,wfkje from %1 where %2= :no").arg(doc().header, doc().key), {{"no", no}}),
              (QVariantMap{{"yfkje", 169.8}, {"wfkje", 0.0}}));
}

// An amount the clerk typed, its price set from it, is saved as typed; an
// amount that quantity × price no longer gives follows them. Each tax is
// the cents of its saved amount.
TEST_P(LineAmounts, ATypedAmountIsKeptAndAStaleOneFollowsQuantityAndPrice)
{
    scratchLine("S02", 3, 3.333333, 10);   // 10 typed on 3
    scratchLine("S02", 3, 2.5, 10);        // 10 left behind by a price changed to 2.5
    scratchLine("S01", 12.5, 4.05, 50.625);
    const QString no = save();
    EXPECT_EQ(stored(no, "dj,je"), (QStringList{"3.333333/10", "2.5/7.5", "4.05/50.62"}));
    EXPECT_EQ(headerAmount(no), 68.12);
    if (doc().lineTax) {
        EXPECT_EQ(stored(no, "se"), (QStringList{"1.3", "0.98", "6.58"}));  // 0.975 to the even 0.98
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LineAmounts, ::testing::ValuesIn(kPriced),
                         [](const auto& info) { return std::string(info.param.kind->name); });

class ScratchAmounts : public KindFixture {};

// Lines put into the scratch table, whatever made them (a hand-over, a
// picker, an import), carry the amount the save will keep, so that the
// entry grid and its total show what is saved; a kind with a tax rate
// carries the tax of that amount.
TEST_F(ScratchAmounts, LinesPutIntoTheScratchTableCarryTheirSavedAmount)
{
    for (const KindCase* c : {&kStockIn, &kStockOut, &kPurchase}) {
        SCOPED_TRACE(c->name);
        const DocumentKind& k = c->docKind();
        auto line = [&k](const char* spbh, double sl, double dj, double je) {
            QVariantMap l{{"spbh", spbh}, {"sl", sl}, {"dj", dj}, {"je", je}};
            if (k.lineTax)
                l.insert("slz", 13);
            return l;
        };
        ReplaceScratchLines(k, {line("S02", 7.5, 4.35, 7.5 * 4.35), line("S02", 3, 3.333333, 10)});
        AppendScratchLines(k, {line("S01", 2, 2.5, 99)});
        EXPECT_EQ(rows(QStringLiteral("select je from %1 order by iid").arg(k.scratch)), (QStringList{"32.62", "10", "5"}));
        if (k.lineTax) {
            EXPECT_EQ(rows(QStringLiteral("select se from %1 order by iid").arg(k.scratch)), (QStringList{"4.24", "1.3", "0.65"}));
        }
        EXPECT_DOUBLE_EQ(ScratchTotals(k).amount, 47.62);
    }
}
