#include "core/global.h"
#include "documentcore/kindcases.h"

#include <functional>

// No save writes a price, amount, total or payment of 1,000,000,000,000 or
// more, nor a quantity (of a line, a document or a stock row) of
// 1,000,000,000 or more: each typed figure is below its bound, but products
// and sums are not. A save that would write one is refused with what the
// line editors say of such a figure, and every table is left as it was.
namespace {

// The largest amount and the largest quantity a clerk can type.
constexpr double kLargest = 999999999999.99;
constexpr double kMost = 999999999.999999;

class SaveBeyondLimit : public KindFixture {
protected:
    void SetUp() override
    {
        KindFixture::SetUp();
        Global->s_kc = QStringLiteral("否");  // a stock-out may take the stock below 0
    }
};

} // namespace

TEST_F(SaveBeyondLimit, NothingBeyondTheLimitIsWritten)
{
    const auto stock = [this](const char* spbh, const QString& ckmc, double kcsl) {
        sqlExec("insert into dd_kcb(spbh,spmc,ckmc,kcsl) values(:b,:b,:c,:k)",
                {{"b", QString::fromUtf8(spbh)}, {"c", ckmc}, {"k", kcsl}});
    };
    struct Case {
        const char* what;
        const KindCase* kind;
        std::vector<Typed> lines;
        std::function<void()> before;  // the books before the save, the lines typed; none: as typed
        const char* refusal;
    };
    const Case cases[] = {
        // A line typed so is refused as it is typed; one an older version
        // left in the scratch lines is refused by the save.
        {"a stock-in line's amount", &kStockIn, {{"S02", 400000000, false, 0}},
         [this] { sqlExec("update dd_rkmxbls set dj=2600"); }, "金额“1040000000000”超出了账上能记的最大数字（须小于1万亿）"},
        {"a stock-in line's tax", &kStockIn, {{"S02", 1, false, 900000000000}},
         [this] { sqlExec("update dd_rkmxbls set slz=200"); }, "税额“1800000000000”超出了账上能记的最大数字（须小于1万亿）"},
        {"a purchase line's tax", &kPurchase, {{"S02", 1, false, 900000000000}},
         [this] { sqlExec("update dd_cgmxbls set slz=200"); }, "税额“1800000000000”超出了账上能记的最大数字（须小于1万亿）"},
        {"a stock-out's total amount", &kStockOut, {{"S02", 1, false, 600000000000}, {"S02", 1, false, 600000000000}}, {},
         "总金额“1200000000000”超出了账上能记的最大数字（须小于1万亿）"},
        {"a write-off's total quantity", &kWriteOff, {{"S02", 600000000, false, 0}, {"S02", 600000000, false, 0}}, {},
         "总数量“1200000000”超出了账上能记的最大数量（须小于10亿）"},
        {"a transfer's total quantity", &kTransfer, {{"S02", 600000000, false, 0}, {"S02", 600000000, false, 0}}, {},
         "总数量“1200000000”超出了账上能记的最大数量（须小于10亿）"},
        {"the stock a stock-in brings", &kStockIn, {{"S02", kMost, false, 0}}, [&] { stock("S02", kMain, 6); },
         "商品「S02」的库存数量“1000000006”超出了账上能记的最大数量（须小于10亿）"},
        {"the stock a stock-out leaves", &kStockOut, {{"S02", kMost, false, 0}}, [&] {
             stock("S02", kMain, -6);
             sqlExec("update dd_spmcb set jhdj=0 where spbh='S02'");  // no profit to refuse first
         },
         "商品「S02」的库存数量“-1000000006”超出了账上能记的最大数量（须小于10亿）"},
        {"whole boxes counted in pieces", &kStockIn, {{"S01", 100000000, true, 0}}, {},
         "总数量“1000000000”超出了账上能记的最大数量（须小于10亿）"},
        {"the stock a transfer brings into the branch", &kTransfer, {{"S02", kMost, false, 0}},
         [&] { stock("S02", kShop, 6); }, "商品「S02」的库存数量“1000000006”超出了账上能记的最大数量（须小于10亿）"},
        {"a stock-out's profit", &kStockOut, {{"S01", 500000000, false, 0}},
         [this] { sqlExec("update dd_spmcb set jhdj=5000 where spbh='S01'"); },
         "利润“-2500000000000”超出了账上能记的最大数字（须小于1万亿）"},
        {"what a stock-in has been paid", &kStockIn, {{"S02", 1, false, 5}},
         [this] {
             // A stock-in saved again over a payment recorded against its number.
             sqlExec("insert into dd_hkb(zddh,qkdh,hkje,bz) values('CW1',:no,:je,'应付款')",
                     {{"no", nextNumber(kStockIn)}, {"je", kLargest}});
             sqlExec("insert into dd_hkb(zddh,qkdh,hkje,bz) values('CW2',:no,80000,'应付款')", {{"no", nextNumber(kStockIn)}});
         },
         "已付款金额“1000000079999.99”超出了账上能记的最大数字（须小于1万亿）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec("delete from dd_kcb");
        sqlExec("delete from dd_hkb");
        type(*c.kind, c.lines);
        if (c.before)
            c.before();
        const Snapshot before = everyTable();
        HeardChanges heard;
        const QString failure = failureOf([&] { c.kind->save(header(*c.kind, nextNumber(*c.kind)), QString()); });
        EXPECT_EQ(failure, QString::fromUtf8(c.refusal));
        EXPECT_EQ(changedSince(before), QStringList{});
        EXPECT_EQ(heard.said, QStringList{});
        EXPECT_EQ(dbhouse->adoconn.transactionDepth(), 0);
    }
}

// The largest figures a clerk can type, and sums just below the limit, are
// stored as they are, a quantity to its sixth decimal.
TEST_F(SaveBeyondLimit, FiguresUpToTheLimitAreStored)
{
    type(kStockIn, {{"S02", kMost, false, 1}});
    const QString no = kStockIn.save(header(kStockIn, nextNumber(kStockIn)), QString()).number;
    EXPECT_EQ(rows("select sl,je from dd_rkhzb where ddbh= :no", {{"no", no}}), QStringList{"999999999.999999/1000000000"});
    EXPECT_EQ(kcsl("S02"), kMost);

    type(kTransfer, {{"S02", kMost, false, 0}});
    kTransfer.save(header(kTransfer, nextNumber(kTransfer)), QString());
    EXPECT_EQ(kcsl("S02"), 0);
    EXPECT_EQ(kcsl("S02", kShop), kMost);
}
