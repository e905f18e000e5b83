// The ticks and line states the pickers and batch windows keep on stored
// documents.
#include "documentcore/documentkind.h"
#include "documentcore/ticks.h"
#include "platform/db/query.h"
#include "support/data/dbtest.h"
#include "support/dbreads.h"

namespace {
class TicksTest : public DbTest, public DbReads {};
} // namespace

// A tick goes on and off by document number (as the database compares
// numbers); clearing unticks only what the caller's conditions select; a
// state reaches every line of one document and none of another's.
TEST_F(TicksTest, TicksAndStatesFollowTheirDocument)
{
    const DocumentKind& k = StockOutKind();
    sqlExec("insert into dd_ckmxb(xsdh,spbh) values('CK1','A'),('CK1','B'),('CK2','A')");
    sqlExec("insert into dd_ckhzb(xsdh,drq,sfxz) values('CK1','2026-03-01',1),('CK2','2026-04-01',1),('CK3','2026-04-02',0)");

    SetTick(k.lines, k.key, "ck1", true);
    EXPECT_EQ(column("select xsdh||':'||sfxz from dd_ckmxb order by iid"), QStringList({"CK1:1", "CK1:1", "CK2:0"}));
    SetTick(k.lines, k.key, "CK1", false);
    EXPECT_EQ(sqlCount("dd_ckmxb", "sfxz"), 0);

    ClearTicks(k.header, [](Query& q) {
        q.sql().add(QStringLiteral(" and drq>= :from"));
        q.param(QStringLiteral("from")) = QStringLiteral("2026-04-01");
    });
    EXPECT_EQ(column("select xsdh||':'||sfxz from dd_ckhzb order by xsdh"), QStringList({"CK1:1", "CK2:0", "CK3:0"}));
    ClearTicks(k.header);
    EXPECT_EQ(sqlCount("dd_ckhzb", "sfxz"), 0);

    SetLinesState(k, "CK1", "已发货");
    EXPECT_EQ(column("select xsdh||':'||ifnull(ddzt,'') from dd_ckmxb order by iid"),
              QStringList({"CK1:已发货", "CK1:已发货", "CK2:未打印"}));
}
