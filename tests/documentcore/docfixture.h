#pragma once
#include "documentcore/documentkind.h"
#include "support/data/dbtest.h"
#include "support/dbreads.h"

#include <QStringList>

// A fresh database with what documents name: two warehouses, two goods, a
// supplier and a customer.
class DocFixture : public DbTest, public DbReads {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sqlExec("insert into dd_ckmcb(ckbh,ckmc,sfzck) values('01','总仓','是'),('02','东店','')");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,zxs,jhdj) values('S01','板蓝根','10g','盒',10,2.5),"
                "('S02','感冒灵','','瓶',0,3)");
        sqlExec("insert into dd_gysmcb(gysbh,gysmc) values('G01','华联批发')");
        sqlExec("insert into dd_khmcb(khbh,khmc) values('K01','百姓药房')");
    }

    // The goods codes of a kind's scratch lines in their order.
    QStringList scratchGoods(const DocumentKind& k)
    {
        return column(QStringLiteral("select spbh from %1 order by iid").arg(k.scratch));
    }
};
