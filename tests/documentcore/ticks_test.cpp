// The ticks and line states the pickers and batch windows keep on stored
// documents.
#include "documentcore/documentkind.h"
#include "documentcore/ticks.h"
#include "support/data/dbtest.h"
#include "support/dbreads.h"

namespace {
class TicksTest : public DbTest, public DbReads {};
} // namespace

// A tick goes on and off by document number (as the database compares
// numbers), on the lines or the header; clearing unticks only the period's; a
// state reaches every line of one document and none of another's.
TEST_F(TicksTest, TicksAndStatesFollowTheirDocument)
{
    const DocumentKind& k = StockOutKind();
    sqlExec("insert into dd_ckmxb(xsdh,spbh) values('CK1','A'),('CK1','B'),('CK2','A')");
    sqlExec("insert into dd_ckhzb(xsdh,drq,sfxz) values('CK1','2026-03-01',1),('CK2','2026-04-01',1),('CK3','2026-04-02',0)");

    SetTick(k, TickRows::Lines, "ck1", true);
    EXPECT_EQ(column("select xsdh||':'||sfxz from dd_ckmxb order by iid"), QStringList({"CK1:1", "CK1:1", "CK2:0"}));
    SetTick(k, TickRows::Lines, "CK1", false);
    EXPECT_EQ(sqlCount("dd_ckmxb", "sfxz"), 0);
    SetTick(k, TickRows::Headers, "CK3", true);
    EXPECT_EQ(column("select xsdh||':'||sfxz from dd_ckhzb order by xsdh"), QStringList({"CK1:1", "CK2:1", "CK3:1"}));

    // A period unticks the headers dated within it, each end included.
    struct Cleared {
        const char* what;
        TickPeriod period;
        QStringList left;
    };
    const Cleared periods[] = {
        {"from the day of one", {QDateTime(QDate(2026, 4, 1), QTime()), {}}, {"CK1:1", "CK2:0", "CK3:0"}},
        {"up to the day of one", {{}, QDateTime(QDate(2026, 3, 1), QTime())}, {"CK1:0", "CK2:1", "CK3:1"}},
        {"within both ends", {QDateTime(QDate(2026, 3, 2), QTime()), QDateTime(QDate(2026, 4, 1), QTime(23, 59))},
         {"CK1:1", "CK2:0", "CK3:1"}},
        {"no period", {}, {"CK1:0", "CK2:0", "CK3:0"}},
    };
    for (const Cleared& c : periods) {
        SCOPED_TRACE(c.what);
        sqlExec("update dd_ckhzb set sfxz=1");
        ClearTicks(k, c.period);
        EXPECT_EQ(column("select xsdh||':'||sfxz from dd_ckhzb order by xsdh"), c.left);
    }

    SetLinesState(k, "CK1", "已发货");
    EXPECT_EQ(column("select xsdh||':'||ifnull(ddzt,'') from dd_ckmxb order by iid"),
              QStringList({"CK1:已发货", "CK1:已发货", "CK2:未打印"}));
}
