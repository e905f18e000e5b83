#include "documentcore/stockcheck.h"
#include "core/global.h"
#include "documentcore/kindcases.h"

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

namespace {

class TakenStockCheck : public KindFixture {
protected:
    void TearDown() override
    {
        Global->s_kc = QStringLiteral("否");
        KindFixture::TearDown();
    }
};

} // namespace

// With s_kc "是" a transfer or write-off that takes more of a goods item out
// of a warehouse than it holds is refused with the stock-out's message and
// writes nothing, the lines typed kept; within the stock, or with the
// setting off, it is saved as before. A transfer's in-warehouse gives only
// on a negative line.
TEST_F(TakenStockCheck, TransfersAndWriteOffsTakeNoMoreThanTheWarehouseHolds)
{
    struct Case {
        const char* what;
        const KindCase* kind;
        const char* setting;      // s_kc
        const char* stock;        // rows of dd_kcb (spbh,ckmc,kcsl)
        std::vector<Typed> lines;  // out of 总仓 (a transfer into 东店)
        const char* shortOf;      // the goods refused, "" none
        Stock after;              // S01 and S02 in 总仓, then in 东店
    };
    const Case cases[] = {
        {"a write-off within the stock", &kWriteOff, "是", "('S02','总仓',5)", {{"S02", 5, false, 1}}, "", {0, 0, 0, 0}},
        {"a write-off of one more than the stock", &kWriteOff, "是", "('S02','总仓',5)", {{"S02", 6, false, 1}}, "S02",
         {0, 5, 0, 0}},
        {"two lines that add up to more", &kWriteOff, "是", "('S02','总仓',5),('S01','总仓',9)",
         {{"S01", 1, false, 1}, {"S02", 3, false, 1}, {"S02", 3, false, 1}}, "S02", {9, 5, 0, 0}},
        {"a code typed in small letters", &kWriteOff, "是", "('S02','总仓',5)", {{"s02", 6, false, 1}}, "s02", {0, 5, 0, 0}},
        {"stock only in the other warehouse", &kWriteOff, "是", "('S02','东店',50)", {{"S02", 1, false, 1}}, "S02",
         {0, 0, 0, 50}},
        {"stock below zero already", &kWriteOff, "是", "('S02','总仓',-2)", {{"S02", 1, false, 1}}, "S02", {0, -2, 0, 0}},
        {"a write-off with the setting off", &kWriteOff, "否", "('S02','总仓',5)", {{"S02", 6, false, 1}}, "", {0, -1, 0, 0}},
        {"a transfer within the out-warehouse's stock, the in-warehouse below zero", &kTransfer, "是",
         "('S02','总仓',3),('S02','东店',-4)", {{"S02", 3, false, 0}}, "", {0, 0, 0, -1}},
        {"a transfer of more than the out-warehouse holds", &kTransfer, "是", "('S02','总仓',3)", {{"S02", 10, false, 0}}, "S02",
         {0, 3, 0, 0}},
        {"a negative line takes from the in-warehouse", &kTransfer, "是", "('S02','总仓',0),('S02','东店',1)",
         {{"S02", -2, false, 0}}, "S02", {0, 0, 0, 1}},
        {"a transfer with the setting off", &kTransfer, "否", "('S02','总仓',3)", {{"S02", 10, false, 0}}, "", {0, -7, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec("delete from dd_kcb");
        sqlExec(QStringLiteral("insert into dd_kcb(spbh,ckmc,kcsl) values%1").arg(QString::fromUtf8(c.stock)));
        Global->s_kc = QString::fromUtf8(c.setting);
        type(*c.kind, c.lines);
        const QStringList typedLines = scratchGoods(c.kind->docKind());
        const Snapshot before = everyTable();
        const QString number = nextNumber(*c.kind);
        const QString failure = failureOf([&] { c.kind->save(header(*c.kind, number), QString()); });
        if (*c.shortOf) {
            EXPECT_TRUE(failure.startsWith(QStringLiteral("库存不足不能出库！"))) << failure.toStdString();
            EXPECT_TRUE(failure.contains(QString::fromUtf8(c.shortOf))) << failure.toStdString();
            EXPECT_EQ(changedSince(before), QStringList{});
            EXPECT_EQ(scratchGoods(c.kind->docKind()), typedLines);
        } else {
            EXPECT_EQ(failure, QString());
            EXPECT_EQ(storedHeaders(c.kind->docKind(), number), 1);
        }
        EXPECT_EQ(stock(), c.after);
    }
}

// A stored transfer or write-off saved again may take what it took before:
// that comes back to the warehouse first.
TEST_F(TakenStockCheck, ASavedDocumentMayTakeAgainWhatItTook)
{
    for (const KindCase* kind : {&kTransfer, &kWriteOff}) {
        SCOPED_TRACE(kind->name);
        sqlExec("delete from dd_kcb");
        sqlExec("insert into dd_kcb(spbh,ckmc,kcsl) values('S02','总仓',5)");
        Global->s_kc = QStringLiteral("是");
        type(*kind, {{"S02", 4, false, 1}});
        const QString no = kind->save(header(*kind, nextNumber(*kind)), QString()).number;
        ASSERT_EQ(kcsl("S02", kMain), 1);
        type(*kind, {{"S02", 5, false, 1}});
        EXPECT_EQ(failureOf([&] { kind->save(header(*kind, no), no); }), QString());
        EXPECT_EQ(kcsl("S02", kMain), 0);
        type(*kind, {{"S02", 6, false, 1}});
        EXPECT_TRUE(failureOf([&] { kind->save(header(*kind, no), no); }).startsWith(QStringLiteral("库存不足不能出库！")));
        EXPECT_EQ(kcsl("S02", kMain), 0);
        EXPECT_EQ(storedLines(kind->docKind(), no), QStringList{"S02/5/False/2026-03-05"});
    }
}
