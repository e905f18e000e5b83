#include "documentcore/stockoutsave.h"
#include "core/global.h"
#include "docfixture.h"

#include <QDate>
#include <utility>
#include <vector>

namespace {

class StockOutSaveCore : public DocFixture {};

} // namespace

// The profit of each line is reckoned against the goods' purchase price of
// a piece or, on a whole-box line, of a box, from the goods' first row
// however the code was typed; the header takes the state of the first line.
TEST_F(StockOutSaveCore, EachLineIsCostedFromItsGoodsAndTheHeaderTakesTheFirstLinesState)
{
    Global->s_kc = QStringLiteral("否");
    sqlExec("update dd_spmcb set zxjhdj=24 where spbh='S01'");
    sqlExec("insert into dd_spmcb(spbh,spmc,zxs,jhdj,zxjhdj) values('S03','维生素',5,7,30),('S03','维生素',5,1,2)");
    struct Line {
        const char* what;
        const char* spbh;
        double sl, dj;
        bool sfzx;
        const char* ddzt;
        double profit;
    };
    const Line lines[] = {
        {"a piece line", "S01", 2, 4, false, "已审核", (4 - 2.5) * 2},
        {"a whole box, the code in small letters", "s01", 1, 30, true, "未打印", 30 - 24},
        {"goods without a box price, in pieces", "S02", 3, 5, false, "未打印", (5 - 3) * 3},
        {"goods with two rows: the first one's piece price", "S03", 1, 10, false, "", 10 - 7},
        {"and its box price", "S03", 1, 40, true, "", 40 - 30},
    };
    double profit = 0;
    for (const Line& l : lines) {
        sqlExec("insert into dd_ckmxbls(spbh,spmc,sl,dj,sfzx,ddzt) values(:b,'品',:sl,:dj,:z,:s)",
                {{"b", QString::fromUtf8(l.spbh)}, {"sl", l.sl}, {"dj", l.dj}, {"z", l.sfzx}, {"s", QString::fromUtf8(l.ddzt)}});
        profit += l.profit;
    }
    DocumentHeader h;
    h.number = QStringLiteral("CK2601010010001");
    h.khbh = QStringLiteral("K01");
    h.khmc = QStringLiteral("百姓药房");
    h.ckmc = QStringLiteral("总仓");
    h.drq = QDate::currentDate();
    SaveStockOut(h, QString());
    EXPECT_DOUBLE_EQ(sqlValue("select llje from dd_ckhzb where xsdh='CK2601010010001'").toDouble(), profit);
    EXPECT_EQ(sqlValue("select ddzt from dd_ckhzb where xsdh='CK2601010010001'").toString(), QStringLiteral("已审核"));
}

// The delivered quantity of an order line adds every stored stock-out line
// of its order and goods in pieces, whole boxes times the goods' pieces
// per box, and is written in the order line's own unit; the document's
// header counts its box lines in pieces too.
TEST_F(StockOutSaveCore, DeliveredQuantitiesAndTheHeaderCountWholeBoxesInPieces)
{
    Global->s_kc = QStringLiteral("否");
    // S01 has 10 to a box: one order line in pieces, one in boxes, one in
    // boxes it was taken in when they held 8.
    sqlExec("insert into dd_mxb(ddbh,spbh,ddsl,yjsl,sfzx,zxs) values('DD1','S01',40,0,0,null),('DD2','S01',4,0,1,null),"
            "('DD3','S01',5,0,1,8)");
    struct Case {
        const char* what;
        const char* order;
        std::vector<std::pair<double, bool>> lines;  // quantity, whole boxes
        double header;
        const char* delivered;  // yjsl of the order lines DD1, DD2
    };
    const Case cases[] = {
        {"boxes and pieces against an order in pieces", "DD1", {{2, true}, {5, false}}, 25, "DD1/25 DD2/0 DD3/0"},
        {"boxes and pieces against an order in boxes", "DD2", {{1, true}, {15, false}}, 25, "DD1/25 DD2/2.5 DD3/0"},
        {"against an order in boxes of its own 8", "DD3", {{2, true}, {4, false}}, 24, "DD1/25 DD2/2.5 DD3/3"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec("delete from dd_ckmxbls");
        for (const auto& [sl, box] : c.lines)
            sqlExec("insert into dd_ckmxbls(spbh,spmc,sl,dj,sfzx) values('S01','板蓝根',:sl,1,:z)", {{"sl", sl}, {"z", box}});
        DocumentHeader h;
        h.number = QStringLiteral("CK260101001000%1").arg(++n);
        h.source = QString::fromLatin1(c.order);
        h.khbh = QStringLiteral("K01");
        h.khmc = QStringLiteral("百姓药房");
        h.ckmc = QStringLiteral("总仓");
        h.drq = QDate::currentDate();
        const SavedDocument saved = SaveStockOut(h, QString());
        EXPECT_EQ(saved.qty, c.header);
        EXPECT_EQ(sqlValue("select sl from dd_ckhzb where xsdh= :x", {{"x", saved.number}}).toDouble(), c.header);
        EXPECT_EQ(rows("select ddbh,yjsl from dd_mxb order by iid").join(' '), c.delivered);
    }
}
