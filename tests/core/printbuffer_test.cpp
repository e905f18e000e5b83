#include "core/dbhouse.h"
#include "core/global.h"
#include "core/printbuffer.h"
#include "support/data/dbtest.h"
#include "support/dbreads.h"

namespace {

const StoredDocuments& StockIn = StoredDocumentsOf(PrintFamily::StockIn);

// Stored stock-in documents as the batch window prints them.
class PrintBufferTest : public DbTest, public DbReads {
protected:
    void header(const QString& no, const QString& khmc, const QString& drq, const QString& czy, const QString& htbh)
    {
        sqlExec(QStringLiteral("insert into dd_rkhzb(ddbh,khbh,khmc,drq,czy,htbh,bzsm,zdjh) "
                               "values(:no,'G01',:khmc,:drq,:czy,:htbh,'单据备注','旧')"),
                {{QStringLiteral("no"), no}, {QStringLiteral("khmc"), khmc}, {QStringLiteral("drq"), drq},
                 {QStringLiteral("czy"), czy}, {QStringLiteral("htbh"), htbh}});
    }

    // One line of `no`, stored after every line written before it.
    void line(const QString& no, const QString& spbh, double sl, double dj)
    {
        sqlExec(QStringLiteral("insert into dd_rkmxb(ddbh,khbh,khmc,spbh,spmc,sl,dj,je,drq,czy,qx,zdjh) "
                               "values(:no,'G01','行上的名称',:spbh,:spbh,:sl,:dj,:je,'2024-05-06','开单员',6,'旧')"),
                {{QStringLiteral("no"), no}, {QStringLiteral("spbh"), spbh}, {QStringLiteral("sl"), sl},
                 {QStringLiteral("dj"), dj}, {QStringLiteral("je"), sl * dj}});
    }

    // RK01 of five lines and RK02 of three, their lines stored in turns;
    // RK03 without lines; RK09 stored but not asked for.
    void twoDocumentsInTurns()
    {
        header(QStringLiteral("RK01"), QStringLiteral("华联批发"), QStringLiteral("2024-05-01"), QStringLiteral("李伟"), QStringLiteral("HT-1"));
        header(QStringLiteral("RK02"), QStringLiteral("联华超市"), QStringLiteral("2024-05-02"), QStringLiteral("王芳"), QString());
        header(QStringLiteral("RK03"), QStringLiteral("北方药业"), QStringLiteral("2024-05-03"), QStringLiteral("王芳"), QString());
        header(QStringLiteral("RK09"), QStringLiteral("北方药业"), QStringLiteral("2024-05-03"), QStringLiteral("王芳"), QString());
        const char* turns[][2] = {{"RK01", "A1"}, {"RK02", "B1"}, {"RK01", "A2"}, {"RK01", "A3"}, {"RK02", "B2"},
                                  {"RK09", "Z1"}, {"RK01", "A4"}, {"RK01", "A5"}, {"RK02", "B3"}};
        int n = 0;
        for (const auto& t : turns)
            line(QLatin1String(t[0]), QLatin1String(t[1]), ++n, 2.5);
    }

    static QStringList groupsOf(const QString& no)
    {
        return column(QStringLiteral("select zdjh from dd_rkmxb where ddbh= :no order by iid"), {{QStringLiteral("no"), no}});
    }
};

} // namespace

// Each asked document's lines are grouped in the order they were stored,
// the ordinals starting again at 1 for every document whatever the order
// the documents are asked in; its header keeps the last group, empty
// without lines; a document not asked for keeps what it had.
TEST_F(PrintBufferTest, PageGroupsAreNumberedPerDocument)
{
    struct Case {
        const char* what;
        int perGroup;
        QStringList first, second;  // RK01's and RK02's lines
        QStringList headers;        // RK01, RK02, RK03, RK09
    };
    const Case cases[] = {
        {"two to a group", 2, {"RK01_1", "RK01_1", "RK01_2", "RK01_2", "RK01_3"}, {"RK02_1", "RK02_1", "RK02_2"},
         {"RK01_3", "RK02_2", "", "旧"}},
        {"no group size: a line to a group", 0, {"RK01_1", "RK01_2", "RK01_3", "RK01_4", "RK01_5"},
         {"RK02_1", "RK02_2", "RK02_3"}, {"RK01_5", "RK02_3", "", "旧"}},
        {"a whole document in one group", 5, {"RK01_1", "RK01_1", "RK01_1", "RK01_1", "RK01_1"},
         {"RK02_1", "RK02_1", "RK02_1"}, {"RK01_1", "RK02_1", "", "旧"}},
    };
    twoDocumentsInTurns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NumberPageGroupsOf(StockIn, {QStringLiteral("RK02"), QStringLiteral("RK01"), QStringLiteral("RK03")}, c.perGroup);
        EXPECT_EQ(groupsOf(QStringLiteral("RK01")), c.first);
        EXPECT_EQ(groupsOf(QStringLiteral("RK02")), c.second);
        EXPECT_EQ(groupsOf(QStringLiteral("RK09")), QStringList{QStringLiteral("旧")});
        EXPECT_EQ(column(QStringLiteral("select zdjh from dd_rkhzb order by ddbh")), c.headers);
    }
}

// The batch print of numbered documents, in the order asked: every line
// with its number from 1 in its document, and per page group one head
// with the stored header's values and its document's totals; a document
// without lines prints nothing and is not returned; the previous print is
// gone.
TEST_F(PrintBufferTest, BatchFillPrintsEachDocumentUnderItsStoredHeader)
{
    Global->ss_ws = QStringLiteral("2");
    twoDocumentsInTurns();
    sqlExec(QStringLiteral("insert into tb_mxb(ddbh) values('上次')"));
    sqlExec(QStringLiteral("insert into tb_khb(ddbh) values('上次')"));
    NumberPageGroupsOf(StockIn, {QStringLiteral("RK01"), QStringLiteral("RK02")}, 2);

    const QStringList asked = {QStringLiteral("RK02"), QStringLiteral("RK03"), QStringLiteral("RK01")};
    EXPECT_EQ(FillBatchPrintBuffer(StockIn, asked), (QStringList{QStringLiteral("RK02"), QStringLiteral("RK01")}));

    EXPECT_EQ(column(QStringLiteral("select ddbh||' '||ixh||' '||spbh||' '||zdjh||' '||ddsl||' '||dj||' '||ddje||' '||khmc "
                                    "from tb_mxb order by iid")),
              (QStringList{"RK02 1 B1 RK02_1 2 2.50 5.00 行上的名称", "RK02 2 B2 RK02_1 5 2.50 12.50 行上的名称",
                           "RK02 3 B3 RK02_2 9 2.50 22.50 行上的名称", "RK01 1 A1 RK01_1 1 2.50 2.50 行上的名称",
                           "RK01 2 A2 RK01_1 3 2.50 7.50 行上的名称", "RK01 3 A3 RK01_2 4 2.50 10.00 行上的名称",
                           "RK01 4 A4 RK01_2 7 2.50 17.50 行上的名称", "RK01 5 A5 RK01_3 8 2.50 20.00 行上的名称"}));
    EXPECT_EQ(column(QStringLiteral("select zdjh||'|'||ddbh||'|'||khmc||'|'||drq||'|'||czy||'|'||ifnull(htbh,'')||'|'||bzsm||'|'||"
                                    "ddsl||'|'||ddje||'|'||jedx from tb_khb order by rowid")),
              (QStringList{"RK02_1|RK02|联华超市|2024-05-02|王芳||单据备注|16|40.00|肆拾元整",
                           "RK02_2|RK02|联华超市|2024-05-02|王芳||单据备注|16|40.00|肆拾元整",
                           "RK01_1|RK01|华联批发|2024-05-01|李伟|HT-1|单据备注|23|57.50|伍拾柒元伍角",
                           "RK01_2|RK01|华联批发|2024-05-01|李伟|HT-1|单据备注|23|57.50|伍拾柒元伍角",
                           "RK01_3|RK01|华联批发|2024-05-01|李伟|HT-1|单据备注|23|57.50|伍拾柒元伍角"}));
}

// A form prints its lines' quantities with the decimals they hold and their
// amounts in cents, and its totals are the sums of what its lines print:
// 35.255 × 8.5 prints 299.67 (of 299.6675), each 1 × 0.125 prints 0.12, and
// the form totals 181.255 and 731.91 (the unrounded amounts would add up
// to 731.9175, printed 731.92), in figures and in words; whether it prints
// from an entry window's scratch lines or from stored documents.
TEST_F(PrintBufferTest, AFormsTotalsAreTheSumsOfItsPrintedLines)
{
    Global->ss_ws = QStringLiteral("2");
    const std::pair<double, double> lines[] = {{35.255, 8.5}, {144, 3}, {1, 0.125}, {1, 0.125}};
    const QStringList printedLines = {"35.255/8.50/299.67", "144/3.00/432.00", "1/0.12/0.12", "1/0.12/0.12"};
    const QStringList head = {"181.255/731.91/柒佰叁拾壹元玖角壹分"};
    auto printed = [] { return rows(QStringLiteral("select ddsl,dj,ddje from tb_mxb order by iid")); };
    auto totals = [] { return rows(QStringLiteral("select ddsl,ddje,jedx from tb_khb")); };
    {
        SCOPED_TRACE("from the scratch lines");
        for (const auto& [sl, dj] : lines)
            sqlExec(QStringLiteral("insert into dd_rkmxbls(ddbh,spbh,sl,dj,je,zdjh) values('RK01','A1',:sl,:dj,:je,'RK01_1')"),
                    {{QStringLiteral("sl"), sl}, {QStringLiteral("dj"), dj}, {QStringLiteral("je"), sl * dj}});
        PrintHeader h;
        h.ddbh = QStringLiteral("RK01");
        FillPrintBuffer(QStringLiteral("dd_rkmxbls"), QStringLiteral("ddbh"), h, ScratchTotals(QStringLiteral("dd_rkmxbls")));
        EXPECT_EQ(printed(), printedLines);
        EXPECT_EQ(totals(), head);
    }
    {
        SCOPED_TRACE("from stored documents");
        header(QStringLiteral("RK01"), QStringLiteral("华联批发"), QStringLiteral("2024-05-01"), QStringLiteral("李伟"), QString());
        for (const auto& [sl, dj] : lines)
            line(QStringLiteral("RK01"), QStringLiteral("A1"), sl, dj);
        NumberPageGroupsOf(StockIn, {QStringLiteral("RK01")}, 10);
        FillBatchPrintBuffer(StockIn, {QStringLiteral("RK01")});
        EXPECT_EQ(printed(), printedLines);
        EXPECT_EQ(totals(), head);
    }
}
