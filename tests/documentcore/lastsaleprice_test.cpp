/*
 * Checks that LastSalePrice reads a customer's last price for a goods code from j_ckb: dj per
 * piece, or zxdj when asked per box. It takes the earliest matching row, and gives 0 when no row
 * matches.
 */
#include "documentcore/lastsaleprice.h"
#include "core/dbhouse.h"
#include "support/data/dbtest.h"

using LastSalePriceTest = DbTest;

TEST_F(LastSalePriceTest, PerPieceOrPerBoxOfTheFirstRow)
{
    sqlExec("insert into j_ckb(khbh,spbh,dj,zxdj) values('K01','S01',12.5,140)");
    // A later K01/S01 row must not displace the first one.
    sqlExec("insert into j_ckb(khbh,spbh,dj,zxdj) values('K01','S01',99,999)");
    sqlExec("insert into j_ckb(khbh,spbh,dj,zxdj) values('K02','S01',13,150)");
    EXPECT_EQ(LastSalePrice("K01", "S01", false), 12.5);
    EXPECT_EQ(LastSalePrice("K01", "S01", true), 140);
    EXPECT_EQ(LastSalePrice("k02", "s01", false), 13);  // codes compare without case
    EXPECT_EQ(LastSalePrice("K01", "S02", false), 0);
    EXPECT_EQ(LastSalePrice("K03", "S01", true), 0);
    EXPECT_FALSE(dbhouse->qdcjg.active());
}
