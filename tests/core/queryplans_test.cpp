#include "core/dbhouse.h"
#include "core/wholebox.h"
#include "platform/db/statement.h"
#include "support/data/dbtest.h"

// A new database carries the planner's statistics of a busy shop, so the
// statements a save, a delete and the stock check run read a document by
// its number, not every past line of the goods item or customer it names.
class QueryPlansTest : public DbTest {
protected:
    // The planner's steps for a statement, a write's too (read through a
    // Statement: a Query opens nothing that would write).
    QString plan(const QString& sql)
    {
        Statement q(&dbhouse->adoconn, QStringLiteral("explain query plan ") + sql);
        QStringList steps;
        while (q.next())
            steps << q.value(3).toString();  // detail
        return steps.join(QLatin1String("; "));
    }
};

TEST_F(QueryPlansTest, DocumentStatementsReadByTheDocumentsNumber)
{
    struct Case {
        QString sql;
        const char* index;  // the index the first step searches
    };
    // Whole boxes are counted and shown through the goods' own index.
    const QString deliveredPieces = WholeBox::piecesSql(QStringLiteral("dd_ckmxb"));
    const QString shownIn = WholeBox::shownColumnsSql(QStringLiteral("dd_rkmxb"));
    const QString shownOut = WholeBox::shownColumnsSql(QStringLiteral("dd_ckmxb"));
    const Case cases[] = {
        // the stock check of a re-saved stock-out, by goods item and at once
        {"select spbh,spmc,sl,sfzx from dd_ckmxb where xsdh= :xsdh and spbh= :spbh and ckmc= :ckmc", "ix_dd_ckmxb_xsdh"},
        {"select spbh,spmc,sl,sfzx from dd_ckmxb where xsdh= :xsdh and ckmc= :ckmc", "ix_dd_ckmxb_xsdh"},
        // a document's lines taken back by a save or a delete
        {"select * from dd_rkmxb where ddbh= :ddbh order by iid", "ix_dd_rkmxb_ddbh"},
        {"delete from dd_ckmxb where xsdh= :xsdh", "ix_dd_ckmxb_xsdh"},
        {"select * from dd_ckmxb where xsdh= :xsdh and khbh= :khbh and drq= :drq", "ix_dd_ckmxb_xsdh"},
        {"select * from dd_rkmxb where ddbh= :ddbh and spbh= :spbh", "ix_dd_rkmxb_ddbh"},
        // returns against a source document
        {"select * from dd_ckmxbth where xsdh in (select xsdh from dd_ckhzbth where ddbh= :no and xsdh<> :except) "
         "order by iid",
         "ix_dd_ckmxbth_xsdh"},
        {"select * from dd_rkmxbth where ddbh in (select ddbh from dd_rkhzbth where cgdh= :no) order by iid",
         "ix_dd_rkmxbth_ddbh"},
        // stock rows and payments of a document
        {"select * from dd_kcb where spbh= :spbh and ckmc= :ckmc", "ix_dd_kcb_spbh_ckmc"},
        {"select sum(hkje) from dd_hkb where qkdh= :qkdh", "ix_dd_hkb_qkdh"},
        // what a stock-out delivered of a sales order's goods item
        {"select sum(" + deliveredPieces + ") as expr1001 from dd_ckmxb where ddbh= :ddbh and ddbh <> '' and spbh= :spbh",
         "ix_dd_ckmxb_ddbh_spbh"},
        // one goods item's lines of a period
        {"select *," + shownIn + " from dd_rkmxb where spbh= :spbh and drq>= :rq0 and drq<= :rq1 order by spbh, drq, iid",
         "ix_dd_rkmxb_movement"},
        {"select *," + shownOut + " from dd_ckmxb where spbh= :spbh and drq>= :rq0 and drq<= :rq1 order by spbh, drq, iid",
         "ix_dd_ckmxb_movement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const QString p = plan(c.sql);
        EXPECT_TRUE(p.startsWith(QStringLiteral("SEARCH")) && p.contains(QLatin1String(c.index))) << p.toStdString();
        EXPECT_FALSE(p.contains(QStringLiteral("SCAN TABLE"))) << p.toStdString();
    }
}
