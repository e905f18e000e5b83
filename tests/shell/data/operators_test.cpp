// The operators and their rights as the operator and rights windows keep
// them, without the windows.
#include "core/password.h"
#include "shell/data/operators.h"
#include "platform/db/dberror.h"
#include "support/data/dbtest.h"
#include "support/dbreads.h"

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
    GrantRight("bob", "N1", "进货入库管理");
    GrantRight("bob", "N1", "进货入库管理");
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
