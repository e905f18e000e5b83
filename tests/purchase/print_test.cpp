/*
 * Tests printing of purchase documents: a saved request printed to a PDF, the template chosen by
 * the paper and goods-code settings, and a print refused when the counterparty name is empty.
 * PurchasePrint::request fills one request that two of the tests share. printTo sends the next
 * print to a PDF file, and pdfText reads that file back so the tests can check what the paper
 * would show.
 */
#include "purchasetest.h"
#include "platform/text/datetext.h"
#include "stockin/pdftext.h"

#include <QFile>

namespace {

class PurchasePrint : public PurchaseTest {
protected:
    // A request to 东店 with one line, 3 at 2.5.
    void request()
    {
        openKind(QStringLiteral("申请单"));
        typeText(w->Edit21, "2");
        typeText(w->Edit3, QStringLiteral("东店"));
        typeText(w->Edit19, "HT-9");
        typeLine("SP001", QStringLiteral("可口可乐"), "3", "2.5");
    }
};

} // namespace

TEST_F(PurchasePrint, ASavedRequestPrintsOnThePurchaseFormWithThePriceDecimalsOfTheSettingAndIsMarkedPrinted)
{
    // SetUp sets str_savedy to 否; 是 makes save() print on its own, so printTo has to be called
    // before save().
    Global->str_savedy = QStringLiteral("是");
    Global->ss_ws = QStringLiteral("3");  // as on every paper
    request();
    typeText(w->Edit57, "1");
    const QString pdf = programDir() + QStringLiteral("cg.pdf");
    printTo(pdf);
    const QString no = save();
    ASSERT_TRUE(QFile::exists(pdf)) << msgs.texts().join('\n').toStdString();
    const QString text = pdfText(pdf);
    // 7.50 is the amount 3 × 2.5. 2.500 is the price with the three decimals taken from ss_ws.
    // 柒元伍角 is that amount written in words.
    for (const QString& s : {no, QStringLiteral("采购单"), QStringLiteral("东店"), QStringLiteral("可口可乐"), QStringLiteral("SP001"),
                             QStringLiteral("7.50"), QStringLiteral("2.500"), QStringLiteral("柒元伍角"), QStringLiteral("HT-9")})
        EXPECT_TRUE(text.contains(s)) << "lacks " << s.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(sqlValue("select dj from tb_mxb").toString(), "2.500");
    EXPECT_EQ(sqlValue("select ddbh from tb_mxb").toString(), no);
    // The tb_khb row is keyed by the document number with "_1" added.
    EXPECT_EQ(sqlValue("select zdjh from tb_khb").toString(), no + "_1");
    EXPECT_EQ(PrintKind, 3);
    EXPECT_EQ(sqlValue("select ddzt from dd_cghzb where cgdh= :c", {{"c", no}}).toString(), QStringLiteral("已打印"));
    EXPECT_EQ(sqlValue("select ddzt from dd_cgmxb where cgdh= :c", {{"c", no}}).toString(), QStringLiteral("已打印"));
}

TEST_F(PurchasePrint, TheTemplateFollowsThePaperAndGoodsCodeSettings)
{
    struct Case {
        const char* paper;
        const char* code;
        bool printed;
        bool showsCode;
    };
    // The code setting "否 " with a trailing space must still hide the goods code. Paper setting
    // "9" must produce no file at all.
    const Case cases[] = {{"3", "是", true, true}, {"2", "否", true, false}, {"1", "否 ", true, false}, {"9", "是", false, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        Global->strdyxz = QString::fromUtf8(c.paper);
        Global->strdyspbh = QString::fromUtf8(c.code);
        request();
        // Each case gets its own numbered file, so a file left by an earlier case cannot pass for
        // this one.
        const QString pdf = programDir() + QStringLiteral("t%1.pdf").arg(++n);
        if (c.printed)
            printTo(pdf);
        clickButton(w.get(), "prt");
        EXPECT_EQ(QFile::exists(pdf), c.printed);
        if (c.printed) {
            EXPECT_EQ(pdfText(pdf).contains("SP001"), c.showsCode);
        }
        EXPECT_TRUE(unexpectedDialogs.isEmpty());
    }
}

TEST_F(PurchasePrint, APrintWithoutCounterpartyIsRefusedAndWritesNothing)
{
    openKind(QStringLiteral("采购单"));
    typeText(w->Edit21, "G001");
    typeText(w->Edit3, QStringLiteral("华联供货商"));
    typeLine("SP001", QStringLiteral("可口可乐"), "3", "2.5");
    // The name is cleared only after the line is in, so the empty name is the only thing left that
    // refuses the print.
    w->Edit3->clear();
    clickButton(w.get(), "BitBtn5");
    EXPECT_EQ(msgs.last(), QStringLiteral("供商商名称不能为空！"));
    EXPECT_EQ(sqlCount("tb_mxb"), 0);
}
