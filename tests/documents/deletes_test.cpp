// Every delete of a stored document is one unit of work of its own: called
// by any window, with no unit of the caller around it, a delete that fails
// part-way leaves the stock, the money, the points, the lines and the
// header as they were, and one that goes through is announced once it has
// committed.
#include "documentcore/purchasesave.h"
#include "documentcore/transfersave.h"
#include "documentcore/writeoffsave.h"
#include "documentcore/stockindelete.h"
#include "documentcore/stockinreturnsave.h"
#include "documentcore/stockoutreturnsave.h"
#include "documentcore/stockoutdelete.h"
#include "support/apptest.h"
#include "support/data/heardchanges.h"
#include "support/dbreads.h"

#include <functional>

namespace {

// Every table a delete may touch.
const char* const kTables[] = {"dd_kcb",     "dd_hkb",   "dd_khmcb", "dd_rkhzb", "dd_rkmxb", "dd_rkhzbth",
                               "dd_rkmxbth", "dd_ckhzb", "dd_ckmxb", "dd_ckwjb", "dd_ckhzbth", "dd_ckmxbth",
                               "dd_cghzb",   "dd_cgmxb", "dd_cgwjb", "dd_dbhzb", "dd_dbmxb", "dd_bshzb",
                               "dd_bsmxb"};

// Seeds one stored document of every kind whose delete can be tried, each with the stock, money,
// points and files that delete may undo, and gives a whole-database text snapshot to compare
// before and after.
class DeleteTest : public AppTest, protected DbReads {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // W1 comes in boxes; the test sets its pieces per box.
        sqlExec("insert into dd_spmcb(spbh,spmc,zxs) values('G1','毛巾',0),('W1','牙刷',12)");
        sqlExec("insert into dd_khmcb(khbh,khmc,jf) values('K1','城东便利店',100)");
        sqlExec("insert into dd_kcb(spbh,spmc,ckmc,kcsl) values('G1','毛巾','总仓',100),('W1','牙刷','总仓',500),"
                "('G1','毛巾','东店',10)");
        // Two lines each: a plain one, then a whole box of W1.
        for (const auto& [table, key, no] : {std::tuple{"dd_rkmxb", "ddbh", "RK1"}, {"dd_rkmxb", "ddbh", "RK3"},
                                             {"dd_ckmxb", "xsdh", "CK1"}, {"dd_rkmxbth", "ddbh", "JT1"},
                                             {"dd_ckmxbth", "xsdh", "CT1"}, {"dd_cgmxb", "cgdh", "CG1"},
                                             {"dd_bsmxb", "xsdh", "BS1"}})
            sqlExec(QStringLiteral("insert into %1(%2,spbh,spmc,sl,dj,je,sfzx) values "
                                   "(:no,'G1','毛巾',5,2,10,0),(:no,'W1','牙刷',2,30,60,1)")
                        .arg(table, key),
                    {{"no", no}});
        // Purchase lines are the only ones left without a warehouse.
        for (const char* table : {"dd_rkmxb", "dd_ckmxb", "dd_rkmxbth", "dd_ckmxbth", "dd_bsmxb"})
            sqlExec(QStringLiteral("update %1 set ckmc='总仓'").arg(table));
        // RK1 is part paid, 30 of 70 with 40 owing; RK2 is only there as the document JT1 returns,
        // and RK3 is the batch case's own.
        sqlExec("insert into dd_rkhzb(ddbh,khbh,je,yfkje,wfkje) values('RK1','G01',70,30,40),('RK2','G01',70,0,70),"
                "('RK3','G01',70,0,70)");
        // CK1 earned K1 7 points against the 100 on file; CK2 is the sale CT1 returns, and CT1
        // carries 3 points.
        sqlExec("insert into dd_ckhzb(xsdh,khbh,khmc,je,jf) values('CK1','K1','城东便利店',70,7),('CK2','K1','',70,0)");
        sqlExec("insert into dd_rkhzbth(ddbh,cgdh,je) values('JT1','RK2',70)");
        sqlExec("insert into dd_ckhzbth(xsdh,ddbh,khbh,je,jf) values('CT1','CK2','K1',70,3)");
        sqlExec("insert into dd_cghzb(cgdh,je) values('CG1',70)");
        sqlExec("insert into dd_bshzb(xsdh,je) values('BS1',70)");
        // The transfer's 4 pieces of G1 from 总仓 to 东店 are the stock its delete moves back.
        sqlExec("insert into dd_dbhzb(djh,dcckmc,drckmc,dbsl) values('DB1','总仓','东店',4)");
        sqlExec("insert into dd_dbmxb(djh,dcckmc,drckmc,spbh,spmc,dbsl) values('DB1','总仓','东店','G1','毛巾',4)");
        // Payment rows point through qkdh at RK1, CK1, CG1 and RK3, so the deletes of those
        // documents have money rows to deal with.
        sqlExec("insert into dd_hkb(zddh,qkdh,hkje,bz) values('CW1','RK1',30,'应付款'),('CW2','CK1',20,'应收款'),"
                "('CW3','CG1',10,'应付款'),('CW4','RK3',5,'应付款')");
        // File rows for CK1 and CG1, so their deletes also have files to drop.
        sqlExec("insert into dd_ckwjb(xsdh,wjmc) values('CK1','a.jpg')");
        sqlExec("insert into dd_cgwjb(cgdh,wjmc) values('CG1','b.jpg')");
    }

    // Every row of every table a delete may touch, as text.
    static QString everything()
    {
        // Each row becomes "table: v1|v2|…", tables in kTables order and rows by rowid, so two
        // snapshots match only if no row was added, removed or changed.
        QStringList out;
        for (const char* table : kTables) {
            Query q("snapshot", &dbhouse->adoconn);
            q.reopen(QStringLiteral("select * from %1 order by rowid").arg(QLatin1String(table)));
            for (q.first(); !q.eof(); q.next()) {
                QStringList values;
                for (int i = 0; i < q.fieldCount(); ++i)
                    values << q.field(i).asString();
                out << QLatin1String(table) + ": " + values.join('|');
            }
        }
        return out.join('\n');
    }
};

} // namespace

// Every kind is first made to fail once per failure that applies to it, each time checking that
// nothing changed, and is then deleted for real.
TEST_F(DeleteTest, ADeleteIsWholeOrNothing)
{
    const struct {
        const char* name;
        std::function<void(const QString&)> remove;
        const char *header, *key, *number;
        // Only kinds whose delete turns whole boxes into pieces can fail on W1's missing pieces
        // per box.
        bool movesPieces;  // whole boxes move in pieces
    } kinds[] = {
        {"stock-in", DeleteStockInDocument, "dd_rkhzb", "ddbh", "RK1", true},
        {"stock-out", DeleteStockOutDocument, "dd_ckhzb", "xsdh", "CK1", true},
        {"stock-in return", DeleteStockInReturn, "dd_rkhzbth", "ddbh", "JT1", true},
        {"stock-out return", DeleteStockOutReturn, "dd_ckhzbth", "xsdh", "CT1", true},
        {"purchase", DeletePurchaseDocument, "dd_cghzb", "cgdh", "CG1", false},
        {"transfer", DeleteTransfer, "dd_dbhzb", "djh", "DB1", false},
        {"write-off", DeleteWriteOff, "dd_bshzb", "xsdh", "BS1", false},
        // The batch window's: the first of the ticked documents goes back too.
        {"stock-in batch", [](const QString& no) { DeleteStockInDocuments({"RK2", no}); }, "dd_rkhzb", "ddbh", "RK3", true},
    };
    for (const auto& k : kinds) {
        const struct {
            const char* how;
            QString setUp;  // makes the delete fail part-way
            QString message;
        } failures[] = {
            {"its header refused",
             QStringLiteral("create trigger refuse before delete on %1 begin select raise(abort,'磁盘已满'); end").arg(k.header),
             "磁盘已满"},
            {"a whole box of goods without pieces per box", "update dd_spmcb set zxs=0 where spbh='W1'",
             "商品「牙刷（W1）」没有设置每箱数量，不能按整箱出入库"},
        };
        for (const auto& f : failures) {
            // The zxs failure is skipped for kinds that never read pieces per box, since their
            // delete would go through.
            if (!k.movesPieces && f.setUp.startsWith("update"))
                continue;
            SCOPED_TRACE(std::string(k.name) + ", " + f.how);
            sqlExec(f.setUp);
            // Taken after the failure is set up, so only the delete's own writes can differ.
            const QString before = everything();
            HeardChanges heard;
            try {
                k.remove(k.number);
                ADD_FAILURE() << "deleted";
            } catch (const std::exception& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), f.message);
            }
            // A depth of 0 means the failed delete left no transaction open.
            EXPECT_EQ(dbhouse->adoconn.transactionDepth(), 0);
            EXPECT_EQ(everything(), before);
            // A delete that did not commit must announce no change.
            EXPECT_EQ(heard.said, QStringList());
            // Both failures are undone, so the next failure and the real delete start from the
            // seeded state with zxs back at 12.
            sqlExec("drop trigger if exists refuse");
            sqlExec("update dd_spmcb set zxs=12 where spbh='W1'");
        }
        SCOPED_TRACE(k.name);
        HeardChanges heard;
        k.remove(k.number);
        EXPECT_EQ(sqlCount(k.header, QStringLiteral("%1= :n").arg(k.key), {{"n", k.number}}), 0);
        // A committed delete is announced as "<header table> <number>", e.g. "dd_rkhzb RK1".
        EXPECT_TRUE(heard.said.contains(QStringLiteral("%1 %2").arg(k.header, k.number))) << heard.said.join(",").toStdString();
    }
}
