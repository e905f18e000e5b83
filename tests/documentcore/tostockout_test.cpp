#include "documentcore/tostockout.h"
#include "core/dbhouse.h"
#include "support/data/dbtest.h"

#include <QDate>

namespace {

class ToStockOutTest : public DbTest {};

// Each stock-in line becomes one stock-out scratch line under the new
// number, costed at the goods' purchase price of a piece or of a box.
TEST_F(ToStockOutTest, StockInLinesBecomeStockOutLines)
{
    sqlExec("insert into dd_spmcb(spbh,spmc,jhdj,zxjhdj) values('P1','板蓝根',2.5,28),('P2','感冒灵',3,null)");
    struct Case {
        const char* what;
        const char* spbh;
        bool sfzx;
        double cost;
    };
    const std::vector<Case> cases = {
        {"a piece line costs a piece", "P1", false, 2.5},
        {"a whole-box line costs a box", "P1", true, 28},
        {"goods without a box price", "P2", true, 0},
        {"goods no longer kept", "GONE", false, 0},
    };
    for (const Case& c : cases)
        sqlExec("insert into dd_rkmxb(ddbh,khbh,khmc,lxr,spbh,spmc,dw,sl,dj,je,sfzx,ckmc,drq,czy,bzsm,ph,scrq) "
                "values('RK1','G01','华联批发','王经理',:b,'品',"
                "'盒',4,2,8,:z,'东店','2024-03-05','李伟','备注','B7','2024-01-01')",
                {{"b", QString::fromLatin1(c.spbh)}, {"z", c.sfzx}});
    sqlExec("insert into dd_rkmxb(ddbh,spbh,sl) values('RK2','P1',9)");  // another document

    const std::vector<QVariantMap> lines = StockOutLinesOfStockIn("RK1", "CK9");
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const QVariantMap& l = lines[i];
        EXPECT_EQ(l["spbh"].toString(), cases[i].spbh);
        EXPECT_EQ(l["sfzx"].toBool(), cases[i].sfzx);
        EXPECT_EQ(l["jhdj"].toDouble(), cases[i].cost);
        // The document's party, goods and figures carried over.
        EXPECT_EQ(l["xsdh"].toString(), "CK9");
        EXPECT_EQ(l["ddbh"].toString(), "RK1");
        EXPECT_EQ(l["khbh"].toString(), "G01");
        EXPECT_EQ(l["lxr"].toString(), "王经理");
        EXPECT_EQ(l["ckmc"].toString(), "东店");
        EXPECT_EQ(l["czy"].toString(), "李伟");
        EXPECT_EQ(l["bzsm"].toString(), "备注");
        EXPECT_EQ(l["sl"].toDouble(), 4);
        EXPECT_EQ(l["dj"].toDouble(), 2);
        EXPECT_EQ(l["je"].toDouble(), 8);
        EXPECT_EQ(l["drq"].toDate(), QDate(2024, 3, 5));
        // Sold wholesale; dates and batch data are the stock-out's to fill.
        EXPECT_EQ(l["xslx"].toString(), "批发");
        EXPECT_EQ(l["qx"].toInt(), 0);
        EXPECT_TRUE(l["scrq"].isNull());
        EXPECT_TRUE(l["yxrq"].isNull());
        for (const char* empty : {"ph", "pzwh", "qxdw", "skfs"}) {
            EXPECT_FALSE(l[empty].isNull()) << empty;
            EXPECT_EQ(l[empty].toString(), "") << empty;
        }
    }
    // A line without a date keeps none: its stock-out line is stored without
    // one. A document without lines gives none.
    sqlExec("update dd_rkmxb set drq=null");
    dbhouse->qinsbd.insertRow("dd_ckmxbls", StockOutLinesOfStockIn("RK1", "CK9").front());
    EXPECT_EQ(sqlCount("dd_ckmxbls", "xsdh='CK9' and drq is null"), 1);
    EXPECT_TRUE(StockOutLinesOfStockIn("RK404", "CK9").empty());
}

} // namespace
