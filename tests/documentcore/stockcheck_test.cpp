#include "documentcore/stockcheck.h"
#include "docfixture.h"

namespace {

class StockCheck : public DocFixture {
protected:
    // The scratch lines as the save hands them to the check.
    std::vector<NeededPieces> scratchNeeds()
    {
        std::vector<NeededPieces> out;
        for (const QString& row : column("select spbh||'|'||coalesce(spmc,'')||'|'||(sl*(case when sfzx then 10 else 1 end)) "
                                         "from dd_ckmxbls order by iid"))
            out.push_back({row.section('|', 0, 0), row.section('|', 1, 1), row.section('|', 2, 2).toDouble()});
        return out;
    }
};

} // namespace

// The stock of every goods item of the document is weighed against what
// all its lines take, however the stock is found: the same goods on two
// lines, a code typed in another case, goods with a row only in the other
// warehouse, a pair with two rows (the first counts), a stored document
// opened again (what it took counts as there), whole boxes in pieces.
TEST_F(StockCheck, EachGoodsItemIsWeighedAgainstItsStockInTheWarehouse)
{
    struct Case {
        const char* what;
        const char* stock;    // rows of dd_kcb
        const char* lines;    // scratch lines (spbh,spmc,sl,sfzx)
        const char* stored;   // lines of the stored document X1 (spbh,spmc,sl,sfzx,ckmc), or ""
        const char* opened;   // the stored document being saved again
        const char* shortOf;  // the goods found short, or "" for none
        double available, needed;
    };
    const Case cases[] = {
        {"two lines of one goods fit", "('S01','总仓',6)", "('S01','板蓝根',4,0),('S01','板蓝根',2,0)", "", "", "", 0, 0},
        {"two lines of one goods, one piece too many", "('S01','总仓',6)", "('S01','板蓝根',4,0),('S01','板蓝根',3,0)", "", "",
         "S01", 6, 7},
        {"a code typed in small letters", "('S01','总仓',6)", "('s01','板蓝根',7,0)", "", "", "s01", 6, 7},
        {"small letters in the stock row", "('s01','总仓',6)", "('S01','板蓝根',6,0)", "", "", "", 0, 0},
        {"stock only in the other warehouse", "('S02','东店',50)", "('S02','感冒灵',1,0)", "", "", "S02", 0, 1},
        {"no stock row at all", "('S01','总仓',100)", "('S01','板蓝根',1,0),('S02','感冒灵',2,0)", "", "", "S02", 0, 2},
        {"the pair's first row counts", "('S01','总仓',3),('S01','总仓',50)", "('S01','板蓝根',4,0)", "", "", "S01", 3, 4},
        {"whole boxes in pieces", "('S01','总仓',25)", "('S01','板蓝根',2,1),('S01','板蓝根',6,0)", "", "", "S01", 25, 26},
        {"the stored document gives back what it took", "('S01','总仓',1)", "('S01','板蓝根',5,0)",
         "('S01','板蓝根',4,0,'总仓')", "X1", "", 0, 0},
        {"what it took from another warehouse does not count", "('S01','总仓',1)", "('S01','板蓝根',5,0)",
         "('S01','板蓝根',4,0,'东店')", "X1", "S01", 1, 5},
        {"a new document gets nothing back", "('S01','总仓',1)", "('S01','板蓝根',5,0)", "('S01','板蓝根',4,0,'总仓')", "", "S01",
         1, 5},
        {"the first short goods in line order", "('S01','总仓',0),('S02','总仓',0)", "('S02','感冒灵',1,0),('S01','板蓝根',1,0)", "",
         "", "S02", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec("delete from dd_kcb");
        sqlExec("delete from dd_ckmxbls");
        sqlExec("delete from dd_ckmxb");
        sqlExec(QStringLiteral("insert into dd_kcb(spbh,ckmc,kcsl) values%1").arg(QString::fromUtf8(c.stock)));
        sqlExec(QStringLiteral("insert into dd_ckmxbls(spbh,spmc,sl,sfzx) values%1").arg(QString::fromUtf8(c.lines)));
        if (*c.stored)
            sqlExec(QStringLiteral("insert into dd_ckmxb(xsdh,spbh,spmc,sl,sfzx,ckmc) select 'X1',* from (values%1)")
                        .arg(QString::fromUtf8(c.stored)));
        const QString opened = QString::fromUtf8(c.opened);
        const auto fromScratch = ScratchStockShortage(QStringLiteral("总仓"), opened);
        const auto fromLines = LinesStockShortage(scratchNeeds(), QStringLiteral("总仓"), opened);
        for (const auto& found : {fromScratch, fromLines}) {
            if (!*c.shortOf) {
                EXPECT_FALSE(found.has_value()) << found->message().toStdString();
                continue;
            }
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->spbh, QString::fromUtf8(c.shortOf));
            EXPECT_EQ(found->ckmc, QStringLiteral("总仓"));
            EXPECT_DOUBLE_EQ(found->available, c.available);
            EXPECT_DOUBLE_EQ(found->needed, c.needed);
        }
    }
}

// Lines handed over that are not the scratch lines are weighed against
// their own stock all the same.
TEST_F(StockCheck, LinesBesideTheScratchLinesAreWeighedToo)
{
    sqlExec("insert into dd_kcb(spbh,ckmc,kcsl) values('S01','总仓',100),('S02','总仓',2)");
    sqlExec("insert into dd_ckmxbls(spbh,spmc,sl,sfzx) values('S01','板蓝根',1,0)");
    const std::vector<NeededPieces> lines{{QStringLiteral("S01"), QStringLiteral("板蓝根"), 1},
                                          {QStringLiteral("S02"), QString(), 3}};
    const auto found = LinesStockShortage(lines, QStringLiteral("总仓"), QString());
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->spbh, QStringLiteral("S02"));
    EXPECT_EQ(found->spmc, QStringLiteral("感冒灵"));
    EXPECT_DOUBLE_EQ(found->available, 2);
    EXPECT_DOUBLE_EQ(found->needed, 3);
    EXPECT_EQ(found->message(), QStringLiteral("库存不足不能出库！\n商品“感冒灵（S02）”在总仓的库存为2，本单共需3。"));
}
