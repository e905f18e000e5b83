#include "documentcore/stockoutsave.h"
#include "core/global.h"
#include "docfixture.h"

#include <QDate>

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
