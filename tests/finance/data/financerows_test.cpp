// The finance windows' print rows and summary phrases, without the windows.
#include "finance/data/financerows.h"
#include "core/sharedglobals.h"
#include "support/data/dbtest.h"
#include "support/dbreads.h"

namespace {
class FinanceRowsTest : public DbTest, public DbReads {};
} // namespace

// Each print replaces the one row its template reads: a voucher keeps the
// operator who prints it, a loan slip its number and capitals.
TEST_F(FinanceRowsTest, EachPrintReplacesItsOneRow)
{
    OperatorName = "王会计";
    WriteVoucher({QDate(2026, 3, 1), "甲公司", "现金", 12.5, "壹拾贰元伍角", "货款", "SK1"});
    WriteVoucher({QDate(2026, 3, 2), "乙公司", "转账", 30, "叁拾元整", "定金", "SK2"});
    EXPECT_EQ(column("select dwmc||':'||skfs||':'||je||':'||czy||':'||djh from x_hkdyb"),
              QStringList{"乙公司:转账:30.0:王会计:SK2"});

    WriteLoanSlipPrint({"甲公司", "张三", "李四", QDate(2026, 3, 1), "壹佰元整", "JZ1"});
    WriteLoanSlipPrint({"乙公司", "张三", "王五", QDate(2026, 3, 2), "贰佰元整", "JZ2"});
    EXPECT_EQ(column("select dwmc||':'||jkr||':'||jedx||':'||djh from x_jzddy"), QStringList{"乙公司:王五:贰佰元整:JZ2"});
}

// A phrase is learned once, an empty one never; a failure to learn is no
// error for the payment that taught it.
TEST_F(FinanceRowsTest, PhrasesAreLearnedOnceAndRemovedByRow)
{
    LearnDescription("货款");
    LearnDescription("货款");
    LearnDescription("");
    LearnDescription("运费");
    EXPECT_EQ(column("select zymc from x_zyb order by zymc"), QStringList({"货款", "运费"}));

    sqlExec("create temp trigger refuse before insert on x_zyb begin select raise(abort,'locked'); end");
    EXPECT_NO_THROW(LearnDescription("定金"));
    EXPECT_EQ(sqlCount("x_zyb"), 2);

    RemoveDescription(sqlValue("select iid from x_zyb where zymc='货款'").toLongLong());
    RemoveDescription(0);
    EXPECT_EQ(column("select zymc from x_zyb"), QStringList{"运费"});
}
