// The settings tables the windows share: the lookup lists of dd_fzb and
// the own company's row.
#include "core/company.h"
#include "core/lookuplists.h"
#include "support/data/dbtest.h"
#include "support/dbreads.h"

namespace {
class SettingsTablesTest : public DbTest, public DbReads {};
} // namespace

// Each list gives its own entries in order; adding keeps a text twice,
// learning leaves it once (also where the list held it twice), and
// removing takes one row.
TEST_F(SettingsTablesTest, LookupListsKeepTheirEntriesApart)
{
    sqlExec("insert into dd_fzb(bz,nr) values('商品单位','箱'),('商品单位','瓶'),('付款方式','转账'),"
            "('生产厂家','华北制药'),('生产厂家','华北制药')");
    EXPECT_EQ(LookupEntries("商品单位"), QStringList({"瓶", "箱"}));
    EXPECT_EQ(LookupEntries("送货方式"), QStringList());

    AddLookupEntry("付款方式", "转账");
    EXPECT_EQ(LookupEntries("付款方式"), QStringList({"转账", "转账"}));

    struct Case {
        const char* list;
        const char* entry;
        QStringList after;
    };
    const Case cases[] = {
        {"生产厂家", "华北制药", {"华北制药"}},              // two copies become one
        {"生产厂家", "同仁堂", {"华北制药", "同仁堂"}},      // a new text joins the list
        {"批准文号", "华北制药", {"华北制药"}},              // the same text in another list is its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        LearnLookupEntry(c.list, c.entry);
        EXPECT_EQ(LookupEntries(c.list), c.after);
    }
    EXPECT_EQ(LookupEntries("生产厂家"), QStringList({"华北制药", "同仁堂"}));

    RemoveLookupEntry(sqlValue("select min(iid) from dd_fzb where bz='付款方式'").toLongLong());
    EXPECT_EQ(LookupEntries("付款方式"), QStringList({"转账"}));
    EXPECT_EQ(LookupEntries("商品单位"), QStringList({"瓶", "箱"}));
}

// The company's details are written into the shipped row and read back
// whole; a column left out becomes empty. Without the row nothing is
// written and the save says so.
TEST_F(SettingsTablesTest, CompanyDetailsGoIntoTheShippedRowOnly)
{
    ASSERT_TRUE(SaveCompanyDetails({{"gsmc", "城东商行"}, {"gsdh", "0571-1234"}, {"gssh", "91330"}}));
    QHash<QString, QString> read = ReadCompanyDetails();
    EXPECT_EQ(read.value("gsmc"), "城东商行");
    EXPECT_EQ(read.value("gsdh"), "0571-1234");
    EXPECT_EQ(read.value("gssh"), "91330");
    EXPECT_EQ(read.value("gsdz"), "");
    EXPECT_EQ(read.size(), CompanyColumns().size());
    EXPECT_EQ(sqlCount("dd_yfgsmcb"), 1);

    ASSERT_TRUE(SaveCompanyDetails({{"gsmc", "城西商行"}}));
    EXPECT_EQ(ReadCompanyDetails().value("gsdh"), "");

    sqlExec("delete from dd_yfgsmcb");
    EXPECT_FALSE(SaveCompanyDetails({{"gsmc", "城北商行"}}));
    EXPECT_EQ(sqlCount("dd_yfgsmcb"), 0);
    EXPECT_EQ(ReadCompanyDetails().value("gsmc"), "");
}
