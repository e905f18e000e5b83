#include "documents/entrywindow.h"
#include "support/apptest.h"
#include "support/dbreads.h"

namespace {

// A stock-out return taking a stored stock-out document as its source.
class TakeSourceTest : public AppTest, public DbReads {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        spec.kind = &StockOutReturnKind();
        source.headerTable = QStringLiteral("dd_ckhzb");
        source.linesTable = QStringLiteral("dd_ckmxb");
        source.numberColumn = QStringLiteral("xsdh");
        source.copyColumns = QStringLiteral("khbh,spbh,sl,dj,je,skfs,ckmc");
        sqlExec("insert into dd_ckhzb(xsdh,khbh,khmc,lxr,lxdh,khdz,htbh,bzsm,ywy,ckmc,skfs) "
                "values('CK1','C01','华联超市','王','138','杭州','HT1','首批','小李','东店','现金')");
        // Ticked lines of CK1, one not ticked, and a ticked line of another document.
        sqlExec("insert into dd_ckmxb(xsdh,khbh,spbh,sl,dj,je,skfs,ckmc,sfxz) values"
                "('CK1','C01','P1',3,2,6,'现金','东店',1),('CK1','C01','P2',1,5,5,'现金','东店',0),"
                "('CK1','C01','P3',2,4,8,'现金','东店',1),('CK2','C01','P1',9,2,18,'现金','总仓',1),"
                "('CK3','C01','P1',1,2,2,'现金','总仓',1)");
        sqlExec("insert into dd_ckmxblsth(xsdh,spbh,sl) values('CT-OLD','X',1)");
    }

    EntryWindowSpec spec;
    SourceDocument source;
};

TEST_F(TakeSourceTest, ATakenSourceReplacesTheLinesWithItsTickedOnes)
{
    // A stored return CT5 of CK2 exists.
    sqlExec("insert into dd_ckhzbth(xsdh,ddbh) values('CT5','CK2')");
    struct Case {
        const char* what;
        const char* number;
        const char* own;  // the return the window opened
        bool taken;
        QStringList lines;  // spbh/sl of the scratch lines after
    };
    const std::vector<Case> cases = {
        {"a source no return names", "CK1", "", true, {"P1/3", "P3/2"}},
        {"a source another return names", "CK2", "", false, {"X/1"}},
        {"a source the opened return names", "CK2", "CT5", true, {"P1/9"}},
        {"a source without a header", "CK3", "", true, {"P1/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec("delete from dd_ckmxblsth");
        sqlExec("insert into dd_ckmxblsth(xsdh,spbh,sl) values('CT-OLD','X',1)");
        const std::optional<SourceHeader> h = TakeSourceLines(spec, source, c.number, c.own, "CT9");
        EXPECT_EQ(h.has_value(), c.taken);
        EXPECT_EQ(rows("select spbh,sl from dd_ckmxblsth order by iid"), c.lines);
        if (c.taken) {
            // Each taken line is numbered for the return and names its source.
            EXPECT_EQ(sqlCount("dd_ckmxblsth", "xsdh='CT9' and ddbh=:n and khbh='C01'", {{"n", c.number}}),
                      int(c.lines.size()));
        }
    }
}

TEST_F(TakeSourceTest, TheSourcesHeaderComesBack)
{
    std::optional<SourceHeader> h = TakeSourceLines(spec, source, "CK1", "", "CT9");
    ASSERT_TRUE(h);
    const QStringList got{h->khbh, h->khmc, h->lxr, h->lxdh, h->khdz, h->htbh, h->bzsm, h->ywy, h->ckmc, h->skfs};
    EXPECT_EQ(got, (QStringList{"C01", "华联超市", "王", "138", "杭州", "HT1", "首批", "小李", "东店", "现金"}));
    // A return that stores no payment method reads none.
    DocumentKind noPaymentMethod = StockOutReturnKind();
    noPaymentMethod.storesPaymentMethod = false;
    spec.kind = &noPaymentMethod;
    h = TakeSourceLines(spec, source, "CK1", "", "CT9");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->skfs, "");
    // Without a header every value is empty.
    h = TakeSourceLines(spec, source, "CK3", "", "CT9");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->khbh + h->khmc + h->ckmc, "");
}

} // namespace
