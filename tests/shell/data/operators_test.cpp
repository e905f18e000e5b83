// The operators and their rights as the operator and rights windows keep
// them, without the windows.
#include "core/password.h"
#include "shell/data/operators.h"
#include "platform/db/dberror.h"
#include "support/data/cutatstatement.h"
#include "support/data/dbtest.h"
#include "support/dbreads.h"
#include "core/dbhouse.h"
#include "platform/db/connection.h"

#include <functional>

namespace {

class OperatorsTest : public DbTest, public DbReads {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Password::useMinimalCostForTests();
        sqlExec("insert into userk(dm,pd,userid,loginuser,grant1,ckmc) values('bob',:pd,'002','鲍勃','所有','总仓')",
                {{"pd", Password::hash("5")}});
        sqlExec("insert into yhqxb(loginuser,funcename,funccname) values('bob','N1','进货入库管理'),('bob','m_ddgl','')");
    }
    int rights(const QString& code) { return sqlCount("yhqxb", "loginuser=:u", {{"u", code}}); }
};

} // namespace

// A save adds an operator or changes the stored one; a changed code takes
// the rights along, and a code another operator holds (in any letter case)
// is refused with nothing written, the rights staying where they were.
TEST_F(OperatorsTest, SavesCarryTheRightsWithTheCodeOrWriteNothing)
{
    struct Case {
        const char* what;
        const char* dm;
        const char* stored;  // empty: a new operator
        bool refused;
        const char* rightsUnder;  // where bob's two rights are afterwards
    };
    const Case cases[] = {
        {"a new operator", "cat", "", false, "bob"},
        {"a new operator under a taken code", "BOB", "", true, "bob"},
        {"bob renamed", "bobby", "bob", false, "bobby"},
        {"bobby taking admin's code", "Admin", "bobby", true, "bobby"},
        {"bobby keeping his code", "bobby", "bobby", false, "bobby"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = sqlCount("userk");
        OperatorSave o;
        o.dm = c.dm;
        o.loginuser = QStringLiteral("新名");
        o.userid = QStringLiteral("009");
        o.grant1 = QStringLiteral("自已输入的数据");
        o.ckmc = QStringLiteral("一分店");
        if (c.refused) {
            EXPECT_THROW(SaveOperator(o, c.stored), DbError);
            EXPECT_EQ(sqlCount("userk"), before);
        } else {
            SaveOperator(o, c.stored);
            const std::optional<Operator> saved = FindOperator(c.dm);
            ASSERT_TRUE(saved);
            EXPECT_EQ(saved->ckmc, "一分店");
            EXPECT_EQ(sqlCount("userk"), before + (*c.stored ? 0 : 1));
        }
        EXPECT_EQ(rights(c.rightsUnder), 2);
    }
    // The password stays unless a new one is given.
    EXPECT_TRUE(Password::verify(FindOperator("bobby")->pd, "5"));
    OperatorSave o{"bobby", QStringLiteral("鲍勃"), QStringLiteral("002"), QStringLiteral("所有"), QStringLiteral("总仓"),
                   Password::hash("77")};
    SaveOperator(o, "bobby");
    EXPECT_TRUE(Password::verify(FindOperator("bobby")->pd, "77"));
}

// Deleting an operator takes its rights and no one else's; a password
// changes only against the right old one.
TEST_F(OperatorsTest, DeletingAndPasswords)
{
    const int adminRights = rights("admin");
    EXPECT_FALSE(ChangePassword("bob", "6", "8"));
    EXPECT_FALSE(ChangePassword("nobody", "5", "8"));
    EXPECT_TRUE(Password::verify(FindOperator("bob")->pd, "5"));
    EXPECT_TRUE(ChangePassword("BOB", "5", "8"));
    EXPECT_TRUE(Password::verify(FindOperator("bob")->pd, "8"));

    DeleteOperator("bob");
    EXPECT_FALSE(FindOperator("bob"));
    EXPECT_EQ(rights("bob"), 0);
    EXPECT_EQ(rights("admin"), adminRights);
    EXPECT_EQ(OperatorCodes(), QStringList{"admin"});
}

// A granted function is held once however often it is granted; the whole
// catalogue replaces what the operator held, one row per catalogue row.
TEST_F(OperatorsTest, RightsAreHeldOnce)
{
    GrantRights("bob", {{"N1", "进货入库管理"}});
    GrantRights("bob", {{"N1", "进货入库管理"}, {"N1", "进货入库管理"}});
    EXPECT_EQ(RightsOf("bob"), QStringList({"m_ddgl", "N1"}));
    RevokeRight("bob", "m_ddgl");
    EXPECT_EQ(RightsOf("bob"), QStringList{"N1"});

    sqlExec("insert into yhqxb(loginuser,funcename) values('bob','N1'),('bob','gone')");
    GrantWholeCatalogue("bob");
    const int catalogue = sqlCount("fcd") + sqlCount("scd");
    EXPECT_EQ(rights("bob"), catalogue);
    EXPECT_EQ(sqlValue("select count(distinct funcename) from yhqxb where loginuser='bob'").toInt(), catalogue);
    EXPECT_EQ(sqlCount("yhqxb", "loginuser='bob' and funcename='gone'"), 0);
    RevokeAllRights("bob");
    EXPECT_EQ(rights("bob"), 0);
}

// The first operator's code loses its blanks; the others keep theirs.
TEST_F(OperatorsTest, TheFirstCodeIsTrimmed)
{
    sqlExec("update userk set dm=' admin ' where dm='admin'");
    sqlExec("insert into userk(dm,userid) values(' eve ','004')");
    TrimFirstOperatorCode();
    EXPECT_EQ(OperatorCodes(), QStringList({"admin", "bob", " eve "}));
}

// Each write of the operators' rights cut off at each of its statements, as
// a program killed there: the rights are those held before or all of those
// the write gives, never a part of them. bob holds the menu 仓库管理 and
// 17 other functions, as a clerk of a shop a while open does.
TEST_F(OperatorsTest, ARightsWriteCutOffAnywhereLeavesTheRightsAsBeforeOrAsWritten)
{
    sqlExec("insert into yhqxb(loginuser,funcename,funccname) select 'bob',funcename,funccname from scd "
            "where ownerename<>'m_ddgl' and funcename<>'N1' order by rowid limit 17");
    // The menu 仓库管理 and its functions, as the rights window grants them.
    std::vector<Right> menu{{QStringLiteral("m_ddgl"), QStringLiteral("仓库管理")}};
    for (const QString& f : rows("select funcename,funccname from scd where ownerename='m_ddgl' order by rowid"))
        menu.push_back({f.section('/', 0, 0), f.section('/', 1)});
    ASSERT_GT(menu.size(), 5u);
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"授 权 of a menu with its functions", [&] { GrantRights("bob", menu); }},
        {"授 权 of one function", [] { GrantRights("bob", {{"m_jcsjgl", "基础数据管理"}, {"s_khgl", "客户管理"}}); }},
        {"撤 消 of one function", [] { RevokeRight("bob", "N1"); }},
        {"全部授权", [] { GrantWholeCatalogue("bob"); }},
        {"全部撤消", [] { RevokeAllRights("bob"); }},
        {"an operator's code changed, the rights with it", [] {
             SaveOperator({"bobby", QStringLiteral("鲍勃"), QStringLiteral("002"), QStringLiteral("所有"), QStringLiteral("总仓")}, "bob");
         }},
        {"an operator deleted with the rights", [] { DeleteOperator("bob"); }},
    };
    const auto held = [this] { return rows("select loginuser,funcename,funccname from yhqxb order by loginuser,funcename"); };
    const QStringList before = held();
    sqlExec("create temp table keptrights as select * from yhqxb");
    sqlExec("create temp table keptoperators as select * from userk");
    const auto restore = [this] {
        Transaction unit(dbhouse->adoconn);
        sqlExec("delete from yhqxb");
        sqlExec("insert into yhqxb select * from keptrights");
        sqlExec("delete from userk");
        sqlExec("insert into userk select * from keptoperators");
        unit.commit();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore();
        c.write();
        const QStringList written = held();
        ASSERT_NE(written, before);
        int cuts = 0;
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(nth);
            restore();
            bool reached = false;
            {
                CutAtStatement cut(dbhouse->adoconn.handle(), nth);
                try {
                    c.write();
                } catch (const std::exception&) {
                }
                reached = cut.reached();
            }
            const QStringList after = held();
            EXPECT_TRUE(after == before || after == written) << after.join(", ").toStdString();
            if (!reached)
                break;
            ++cuts;
        }
        EXPECT_GT(cuts, 0);
    }
}
