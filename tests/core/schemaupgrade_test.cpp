#include "core/dbhouse.h"
#include "core/global.h"
#include "core/wholebox.h"
#include "platform/apppaths.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqliteerror.h"
#include "support/data/dbtest.h"
#include "support/data/olderschema.h"

class SchemaUpgradeTest : public DbTest {
protected:
    // The cells of the rows a select gives, joined by "/": numbers in their
    // shortest form, null as nothing.
    static QString cells(const QString& sql, const QVariantMap& params)
    {
        Query q(QStringLiteral("cells"), &dbhouse->adoconn);
        q.reopen(sql, params);
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            for (int i = 0; i < q.fieldCount(); ++i)
                out << (q.field(i).isNull() ? QString() : QString::number(q.field(i).asFloat()));
        return out.join(QLatin1Char('/'));
    }
};

// The start brings the database up to date through a handle of its own,
// beside the windows' open connections: a unit of work the windows hold
// open does not take the upgrade in (it would go when that unit is rolled
// back). The upgrade finds the file held and changes nothing; once the
// unit has ended it runs.
TEST_F(SchemaUpgradeTest, AnUpgradeOnItsOwnHandleStaysOutOfTheWindowsUnits)
{
    BusyWait::setMilliseconds(100);
    struct Restore {
        ~Restore() { BusyWait::setMilliseconds(BusyWait::DefaultMilliseconds); }
    } restore;
    sqlExec(QStringLiteral("drop index ix_dd_rkmxb_khbh_drq"));
    ASSERT_FALSE(dbhouse->schemaUpToDate());
    {
        Transaction windows(dbhouse->adoconn);
        sqlExec(QStringLiteral("insert into dd_rkhzb(ddbh) values('RK2401010010001')"));
        EXPECT_THROW(Tdbhouse::bringFileUpToDate(AppPaths::databaseFile(), Global->dbPassword), DbBusyError);
        EXPECT_EQ(dbhouse->adoconn.transactionDepth(), 1);
        EXPECT_EQ(sqlCount(QStringLiteral("dd_rkhzb")), 1);
    }
    EXPECT_EQ(sqlCount(QStringLiteral("dd_rkhzb")), 0);
    EXPECT_FALSE(dbhouse->schemaUpToDate());
    Tdbhouse::bringFileUpToDate(AppPaths::databaseFile(), Global->dbPassword);
    EXPECT_TRUE(dbhouse->schemaUpToDate());
    EXPECT_EQ(sqlCount(QStringLiteral("sqlite_master"), QStringLiteral("name='ix_dd_rkmxb_khbh_drq'")), 1);
}

// A database made before the period statements recorded their side, and
// before saved statements kept their credits, opens with the columns
// added, keeps its rows, and takes a second start.
TEST_F(SchemaUpgradeTest, OldStatementTablesGainTheSideAndCreditColumns)
{
    const struct {
        const char* table;
        const char* added;  // columns given a value by the insert after the upgrade
        const char* values;
    } tables[] = {
        {"x_cwmxb", "dzlx", "'应收款'"},
        {"x_cwhzb", "dzlx", "'应收款'"},
        {"x_cwmxb_bak", "dzlx,ye", "'应收款',12.5"},
        {"x_cwhzb_bak", "dzlx,sqye,ye", "'应收款',200.5,160.25"},
    };
    for (const auto& t : tables) {
        const QString table = QLatin1String(t.table);
        TakeOutColumns(table, QString::fromUtf8(t.added).split(','));
        sqlExec(QStringLiteral("insert into %1(khbh) values('K001')").arg(table));
    }
    EXPECT_FALSE(dbhouse->schemaUpToDate());
    dbhouse->bringSchemaUpToDate();
    dbhouse->bringSchemaUpToDate();  // a second start changes nothing
    EXPECT_TRUE(dbhouse->schemaUpToDate());
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        const QString table = QLatin1String(t.table), added = QLatin1String(t.added);
        EXPECT_EQ(sqlCount(table, QStringLiteral("khbh='K001' and dzlx is null")), 1);
        sqlExec(QStringLiteral("insert into %1(khbh,%2) values('k002',%3)").arg(table, added, QString::fromUtf8(t.values)));
        EXPECT_EQ(sqlValue(QStringLiteral("select %1 from %2 where khbh='K002'").arg(added.split(',').join("||'/'||"), table))
                      .toString(),
                  QString::fromUtf8(t.values).remove('\'').replace(',', '/'));
    }
}

// The print rows of vouchers and loan slips made before they carried the
// company gain its columns, keep their row and take a second start.
TEST_F(SchemaUpgradeTest, OldVoucherAndLoanSlipPrintRowsGainTheCompanyColumns)
{
    for (const char* table : {"x_hkdyb", "x_jzddy"}) {
        TakeOutColumns(QLatin1String(table), {QStringLiteral("gsmc"), QStringLiteral("gsdz"), QStringLiteral("gsdh")});
        sqlExec(QStringLiteral("insert into %1(djh) values('D1')").arg(QLatin1String(table)));
    }
    EXPECT_FALSE(dbhouse->schemaUpToDate());
    dbhouse->bringSchemaUpToDate();
    dbhouse->bringSchemaUpToDate();
    EXPECT_TRUE(dbhouse->schemaUpToDate());
    for (const char* table : {"x_hkdyb", "x_jzddy"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(sqlCount(QLatin1String(table), QStringLiteral("djh='D1' and gsmc is null")), 1);
        sqlExec(QStringLiteral("update %1 set gsmc='城南五金商行',gsdz='城南路9号',gsdh='0571'").arg(QLatin1String(table)));
        EXPECT_EQ(sqlValue(QStringLiteral("select gsmc||gsdz||gsdh from %1").arg(QLatin1String(table))).toString(),
                  QStringLiteral("城南五金商行城南路9号0571"));
    }
}

// Copies saved before copies kept their credits take them from the
// figures they hold, and their summaries hold the balances as a copy saved
// now does: a debt, or a credit with the debt 0. What the figures do not
// tell stays empty.
TEST_F(SchemaUpgradeTest, OldStatementCopiesTakeTheirCreditsFromTheirFigures)
{
    struct Copy {
        const char* name;
        const char* code;
        // The opening and total lines' je/yfkje/qkje, and the summary's
        // sqje/bqjyje as the version before saved them.
        double openingJe, openingPaid, openingOwed, totalJe, totalPaid, totalOwed, sqje, bqjyje;
        bool lines;
        const char* expectedLines;    // opening/total ye
        const char* expectedSummary;  // sqje/sqye/bqjyje/ye
    } copies[] = {
        {"saved from 查询统计: the closing credit as a negative debt", "K1", 0, 200, 0, 40, 0, 0, 0, -160, true,
         "200/160", "0/200/0/160"},
        {"saved from a batch: the credits moved out and lost", "K2", 0, 200, 0, 40, 0, 0, 0, 0, true, "200/160",
         "0/200/0/160"},
        {"a closing credit only", "K3", 300, 100, 200, 100, 450, 0, 200, -150, true, "/150", "200//0/150"},
        {"debts only", "K4", 300, 100, 200, 50, 20, 230, 200, 230, true, "/", "200//230/"},
        {"no lines to tell: the summary's own negative balance", "K5", 0, 0, 0, 0, 0, 0, 0, -70, false, "",
         "0//0/70"},
    };
    TakeOutColumns(QStringLiteral("x_cwmxb_bak"), {QStringLiteral("ye")});
    TakeOutColumns(QStringLiteral("x_cwhzb_bak"), {QStringLiteral("sqye"), QStringLiteral("ye")});
    for (const Copy& c : copies) {
        const QString keys = QStringLiteral("'应收款',:k,'2026-03-01','2026-03-31'");
        sqlExec(QStringLiteral("insert into x_cwhzb_bak(dzlx,khbh,ksrq,jsrq,sqje,bqjyje) values(%1,:s,:b)").arg(keys),
                {{"k", c.code}, {"s", c.sqje}, {"b", c.bqjyje}});
        const QVariantMap copy{{"k", c.code},      {"oj", c.openingJe}, {"op", c.openingPaid}, {"oo", c.openingOwed},
                               {"tj", c.totalJe},  {"tp", c.totalPaid}, {"to", c.totalOwed}};
        if (!c.lines)
            continue;
        sqlExec(QStringLiteral("insert into x_cwmxb_bak(dzlx,khbh,ksrq,jsrq,strdrq,je,yfkje,qkje) values"
                               "(%1,'上期余额(欠款)',:oj,:op,:oo),(%1,'2026-03-10',:tj,null,null),(%1,'小计',:tj,:tp,null),"
                               "(%1,'总计',:tj,:tp,:to)")
                    .arg(keys),
                copy);
    }
    // Another period of K1 with a debt: its lines are not K1's March copy's.
    sqlExec(QStringLiteral("insert into x_cwmxb_bak(dzlx,khbh,ksrq,jsrq,strdrq,je,yfkje,qkje) values"
                           "('应收款','K1','2026-02-01','2026-02-28','上期余额(欠款)',500,0,500)"));
    dbhouse->bringSchemaUpToDate();
    for (const Copy& c : copies) {
        SCOPED_TRACE(c.name);
        const QVariantMap code{{"k", c.code}};
        EXPECT_EQ(cells(QStringLiteral("select ye from x_cwmxb_bak where khbh= :k and ksrq='2026-03-01' and "
                                       "strdrq in ('上期余额(欠款)','总计') order by iid"),
                        code),
                  QString::fromUtf8(c.expectedLines));
        EXPECT_EQ(sqlCount(QStringLiteral("x_cwmxb_bak"),
                           QStringLiteral("khbh= :k and strdrq not in ('上期余额(欠款)','总计') and ye is not null"), code),
                  0);
        EXPECT_EQ(cells(QStringLiteral("select sqje,sqye,bqjyje,ye from x_cwhzb_bak where khbh= :k"), code),
                  QString::fromUtf8(c.expectedSummary));
    }
    EXPECT_EQ(sqlCount(QStringLiteral("x_cwmxb_bak"), QStringLiteral("ksrq='2026-02-01' and ye is not null")), 0);
}

// A database made with the goods-led line indexes, the stock report's work
// table index and the full sales-order index loses the first two and keeps
// the third for lines that name an order; the statements that used them
// still find their rows. A new database has none of the dropped ones.
TEST_F(SchemaUpgradeTest, OldLineIndexesGiveWayToTheNarrowerOnes)
{
    const QString dropped = QStringLiteral("name in ('ix_dd_rkmxb_spbh_drq','ix_dd_ckmxb_spbh_drq','ix_dd_jxcb_spbh_ckmc')");
    EXPECT_EQ(sqlCount(QStringLiteral("sqlite_master"), dropped), 0);
    EXPECT_TRUE(dbhouse->schemaUpToDate());
    sqlExec(QStringLiteral("drop index ix_dd_ckmxb_ddbh_spbh"));
    sqlExec(QStringLiteral("create index ix_dd_ckmxb_ddbh_spbh on dd_ckmxb (ddbh, spbh)"));
    sqlExec(QStringLiteral("create index ix_dd_rkmxb_spbh_drq on dd_rkmxb (spbh, drq)"));
    sqlExec(QStringLiteral("create index ix_dd_ckmxb_spbh_drq on dd_ckmxb (spbh, drq)"));
    sqlExec(QStringLiteral("create index ix_dd_jxcb_spbh_ckmc on dd_jxcb (spbh, ckmc)"));
    EXPECT_FALSE(dbhouse->schemaUpToDate());
    sqlExec(QStringLiteral("insert into dd_ckmxb(ddbh,xsdh,spbh,sl,drq) values('DD1','XS1','A01',2,'2026-03-01'),"
                           "('','XS2','A01',3,'2026-03-01'),(null,'XS3','A01',4,'2026-03-02')"));
    dbhouse->bringSchemaUpToDate();
    dbhouse->bringSchemaUpToDate();  // a second start changes nothing
    EXPECT_TRUE(dbhouse->schemaUpToDate());
    EXPECT_EQ(sqlCount(QStringLiteral("sqlite_master"), dropped), 0);
    EXPECT_EQ(sqlCount(QStringLiteral("sqlite_master"),
                       QStringLiteral("name='ix_dd_ckmxb_ddbh_spbh' and sql like '%where ddbh <> %'")),
              1);
    EXPECT_EQ(sqlValue(QStringLiteral("select sum(sl) from dd_ckmxb where ddbh= :ddbh and ddbh <> '' and spbh= :spbh"),
                       {{QStringLiteral("ddbh"), QStringLiteral("dd1")}, {QStringLiteral("spbh"), QStringLiteral("A01")}})
                  .toDouble(),
              2.0);
    EXPECT_EQ(sqlCount(QStringLiteral("dd_ckmxb"), QStringLiteral("spbh='A01' and drq>='2026-03-01'")), 3);
}

// A counterparty's period statement reads its lines of the period, not every
// line it ever had: on a new database and on one made before, the period's
// lines of one counterparty are found by counterparty and date.
TEST_F(SchemaUpgradeTest, StatementLinesAreFoundByCounterpartyAndDate)
{
    const char* tables[] = {"dd_ckmxb", "dd_ckmxbth", "dd_rkmxb", "dd_rkmxbth"};
    auto plan = [](const char* table) {
        Query q(QStringLiteral("plan"), &dbhouse->adoconn);
        q.reopen(QStringLiteral("explain query plan select * from %1 where khbh= :k and drq>= :a and drq<= :b")
                     .arg(QLatin1String(table)),
                 {{"k", "K1"}, {"a", "2026-01-01"}, {"b", "2026-01-31"}});
        QStringList steps;
        for (q.first(); !q.eof(); q.next())
            steps << q.field(QStringLiteral("detail")).asString();
        return steps.join(QLatin1Char('\n'));
    };
    for (const bool older : {false, true}) {
        if (older) {
            for (const char* t : tables) {
                const QString table = QLatin1String(t);
                sqlExec(QStringLiteral("drop index ix_%1_khbh_drq").arg(table));
                if (table.startsWith(QLatin1String("dd_ck")))
                    sqlExec(QStringLiteral("create index ix_%1_khbh on %1 (khbh)").arg(table));
            }
            EXPECT_FALSE(dbhouse->schemaUpToDate());
            dbhouse->bringSchemaUpToDate();
            dbhouse->bringSchemaUpToDate();  // a second start changes nothing
            EXPECT_TRUE(dbhouse->schemaUpToDate());
        }
        for (const char* t : tables) {
            SCOPED_TRACE(std::string(t) + (older ? ", made before" : ", new"));
            EXPECT_TRUE(plan(t).contains(QStringLiteral("(khbh=? AND drq>? AND drq<?)"))) << plan(t).toStdString();
            EXPECT_EQ(sqlCount(QStringLiteral("sqlite_master"), QStringLiteral("name= :n"),
                               {{"n", QStringLiteral("ix_%1_khbh").arg(QLatin1String(t))}}),
                      0);
        }
    }
}

// The stock report reads every stock row's names and opening, and every
// goods item's price, in row order from indexes that hold those alone, and
// a short period's returns, transfers and write-offs by date: on a new
// database and on one made before those indexes were.
TEST_F(SchemaUpgradeTest, TheStockReportReadsThroughItsNarrowIndexes)
{
    const struct {
        const char* sql;
        const char* index;
        const char* plan;  // the first step
    } reads[] = {
        {"select spbh, ckmc, spmc, xhgg, dw, coalesce(qcsl, 0) from dd_kcb where spbh like ?1 or spmc like ?1 order by iid",
         "ix_dd_kcb_report", "SCAN TABLE dd_kcb USING COVERING INDEX ix_dd_kcb_report"},
        {"select spbh, jhdj from dd_spmcb order by iid", "ix_dd_spmcb_price",
         "SCAN TABLE dd_spmcb USING COVERING INDEX ix_dd_spmcb_price"},
        {"select spbh, ckmc, sl from dd_rkmxbth where drq >= ?1 and drq <= ?2 order by spbh, ckmc, drq, sfzx, sl, zxs",
         "ix_dd_rkmxbth_period", "SEARCH TABLE dd_rkmxbth USING COVERING INDEX ix_dd_rkmxbth_period (drq>? AND drq<?)"},
        {"select spbh, ckmc, sl from dd_ckmxbth where drq >= ?1 and drq <= ?2 order by spbh, ckmc, drq, sfzx, sl, zxs",
         "ix_dd_ckmxbth_period", "SEARCH TABLE dd_ckmxbth USING COVERING INDEX ix_dd_ckmxbth_period (drq>? AND drq<?)"},
        {"select spbh, ckmc, sl from dd_bsmxb where drq >= ?1 and drq <= ?2 order by spbh, ckmc, drq, sl",
         "ix_dd_bsmxb_period", "SEARCH TABLE dd_bsmxb USING COVERING INDEX ix_dd_bsmxb_period (drq>? AND drq<?)"},
        {"select spbh, dcckmc, dbsl from dd_dbmxb where drq >= ?1 and drq <= ?2 order by spbh, dcckmc, drq, dbsl",
         "ix_dd_dbmxb_period", "SEARCH TABLE dd_dbmxb USING COVERING INDEX ix_dd_dbmxb_period (drq>? AND drq<?)"},
    };
    auto plan = [](const char* sql) {
        Query q(QStringLiteral("plan"), &dbhouse->adoconn);
        q.reopen(QStringLiteral("explain query plan ") + QLatin1String(sql));
        QStringList steps;
        for (q.first(); !q.eof(); q.next())
            steps << q.field(QStringLiteral("detail")).asString();
        return steps;
    };
    for (const bool older : {false, true}) {
        if (older) {
            for (const auto& read : reads)
                sqlExec(QStringLiteral("drop index %1").arg(QLatin1String(read.index)));
            EXPECT_FALSE(dbhouse->schemaUpToDate());
            dbhouse->bringSchemaUpToDate();
            dbhouse->bringSchemaUpToDate();  // a second start changes nothing
            EXPECT_TRUE(dbhouse->schemaUpToDate());
        }
        for (const auto& read : reads) {
            SCOPED_TRACE(std::string(read.index) + (older ? ", made before" : ", new"));
            const QStringList p = plan(read.sql);
            EXPECT_EQ(p.value(0), QLatin1String(read.plan)) << p.join(QLatin1String("; ")).toStdString();
        }
    }
}

namespace {

// The kinds whose headers add their lines' quantities: header, lines, the
// number joining them, and whether the header keeps what was returned.
const struct {
    const char* header;
    const char* lines;
    const char* key;
    bool returned;
} kCountedKinds[] = {
    {"dd_rkhzb", "dd_rkmxb", "ddbh", true},    {"dd_rkhzbth", "dd_rkmxbth", "ddbh", false},
    {"dd_ckhzb", "dd_ckmxb", "xsdh", true},    {"dd_ckhzbth", "dd_ckmxbth", "xsdh", false},
    {"dd_cghzb", "dd_cgmxb", "cgdh", false},
};

// The returns of the kinds whose headers keep what was returned: header,
// lines, the return's number, the column naming its source.
const struct {
    const char* header;
    const char* lines;
    const char* key;
    const char* source;
} kReturnsAgainstD1[] = {
    {"dd_rkhzbth", "dd_rkmxbth", "ddbh", "cgdh"},
    {"dd_ckhzbth", "dd_ckmxbth", "xsdh", "ddbh"},
};

// The line tables that keep a whole-box line's pieces per box: stored,
// scratch, and the sales orders'.
const char* const kPackedLines[] = {"dd_rkmxb", "dd_rkmxbls",   "dd_rkmxbth", "dd_rkmxblsth", "dd_ckmxb", "dd_ckmxbls",
                                    "dd_ckmxbth", "dd_ckmxblsth", "dd_cgmxb",  "dd_cgmxbls",   "dd_mxb"};

} // namespace

// Documents of every counted kind as the version before saved them, whose
// headers added a whole-box line's boxes to the pieces of the others: a
// database without the version mark. B1 comes 100 to a box (its first
// row), B2 one, B3 has no pieces per box on file.
class WholeBoxHeadersTest : public SchemaUpgradeTest {
protected:
    void SetUp() override
    {
        SchemaUpgradeTest::SetUp();
        EXPECT_TRUE(dbhouse->schemaUpToDate());  // a new database has the mark
        sqlExec(QStringLiteral("PRAGMA user_version=0"));
        // Lines kept no pieces per box then.
        for (const char* lines : kPackedLines)
            TakeOutColumns(QLatin1String(lines), {QStringLiteral("zxs")});
        sqlExec(QStringLiteral("insert into dd_spmcb(spbh,zxs) values('B1',100),('B1',10),('B2',1),('B3',null)"));
        for (const auto& k : kCountedKinds) {
            const QString header = QLatin1String(k.header), lines = QLatin1String(k.lines), key = QLatin1String(k.key);
            // D1: 5 boxes (1 of them returned) and 7 pieces (2 returned);
            // D2: whole boxes of goods of one piece a box or none on file,
            // under a header that does not match its lines; D3: pieces only.
            sqlExec(QStringLiteral("insert into %1(%2,spbh,sl,sfzx) values('D1','B1',5,1),('D1','B1',7,0),"
                                   "('D2','B2',3,1),('D2','B3',4,1),('D3','B1',40,0)")
                        .arg(lines, key));
            sqlExec(QStringLiteral("insert into %1(%2,sl) values('D1',12),('D2',99),('D3',40)").arg(header, key));
            if (k.returned) {
                sqlExec(QStringLiteral("update %1 set thsl=case when sfzx<>0 then 1 else 2 end where %2='D1'").arg(lines, key));
                sqlExec(QStringLiteral("update %1 set thsl=3 where %2='D1'").arg(header, key));
            }
        }
        // The return that took those back: a box and 2 pieces against D1.
        for (const auto& r : kReturnsAgainstD1) {
            sqlExec(QStringLiteral("insert into %1(%2,%3) values('R1','D1')")
                        .arg(QLatin1String(r.header), QLatin1String(r.key), QLatin1String(r.source)));
            sqlExec(QStringLiteral("insert into %1(%2,%3,spbh,sl,sfzx) values('R1','D1','B1',1,1),('R1','D1','B1',2,0)")
                        .arg(QLatin1String(r.lines), QLatin1String(r.key), QLatin1String(r.source)));
        }
    }

    // Each kind's headers as number/sl/thsl (thsl where the header keeps it).
    static QStringList headers()
    {
        QStringList out;
        for (const auto& k : kCountedKinds) {
            QStringList docs;
            for (const char* no : {"D1", "D2", "D3"})
                docs << cells(QStringLiteral("select sl%1 from %2 where %3= :no")
                                  .arg(k.returned ? QStringLiteral(",thsl") : QString(), QLatin1String(k.header),
                                       QLatin1String(k.key)),
                              {{QStringLiteral("no"), QLatin1String(no)}});
            out << QLatin1String(k.header) + QLatin1Char(':') + docs.join(QLatin1Char(' '));
        }
        return out;
    }
};

// Opened after the upgrade, a document with whole boxes counts them in
// pieces in its header, and so does the quantity returned against it; a box
// of goods without pieces per box on file (0 or none) counts as one piece,
// as every list and report counts it, and its line keeps that; the others
// keep their headers. It happens once: goods packed anew later change
// neither the headers nor what the lines count.
TEST_F(WholeBoxHeadersTest, OldHeadersCountTheirBoxesInPiecesOnce)
{
    EXPECT_FALSE(dbhouse->schemaUpToDate());
    dbhouse->bringSchemaUpToDate();
    EXPECT_TRUE(dbhouse->schemaUpToDate());
    const QStringList inPieces{"dd_rkhzb:507/102 7/0 40/0", "dd_rkhzbth:507 7 40", "dd_ckhzb:507/102 7/0 40/0",
                               "dd_ckhzbth:507 7 40", "dd_cghzb:507 7 40"};
    EXPECT_EQ(headers(), inPieces);
    // Every line keeps the goods' pieces per box of the upgrade (the first
    // goods row's; a whole-box line of goods without one the 1 it counted).
    for (const auto& k : kCountedKinds) {
        SCOPED_TRACE(k.lines);
        EXPECT_EQ(cells(QStringLiteral("select zxs from (select distinct spbh,zxs from %1) order by spbh").arg(QLatin1String(k.lines)), {}),
                  QStringLiteral("100/1/1"));
    }

    sqlExec(QStringLiteral("update dd_spmcb set zxs=50 where spbh='B1'"));
    sqlExec(QStringLiteral("update dd_spmcb set zxs=12 where spbh='B3'"));
    EXPECT_TRUE(dbhouse->schemaUpToDate());
    dbhouse->bringSchemaUpToDate();  // a second start changes nothing
    EXPECT_EQ(headers(), inPieces);
    // Nor do the lines' pieces as every list and report adds them.
    EXPECT_EQ(cells(QStringLiteral("select sum(%1) from dd_rkmxb l where l.ddbh='D1'").arg(WholeBox::piecesSql("l")), {}),
              QStringLiteral("507"));
    EXPECT_EQ(cells(QStringLiteral("select sum(%1) from dd_rkmxb l where l.ddbh='D2'").arg(WholeBox::piecesSql("l")), {}),
              QStringLiteral("7"));
}

// An upgrade cut off halfway leaves every header and the mark as they
// were; the next start does it whole.
TEST_F(WholeBoxHeadersTest, AnUpgradeCutOffLeavesTheHeadersForTheNextStart)
{
    const QStringList before = headers();
    sqlExec(QStringLiteral("create trigger refused before update on dd_cghzb begin select raise(abort,'写入失败'); end"));
    EXPECT_ANY_THROW(dbhouse->bringSchemaUpToDate());
    EXPECT_EQ(headers(), before);
    EXPECT_FALSE(dbhouse->schemaUpToDate());

    sqlExec(QStringLiteral("drop trigger refused"));
    dbhouse->bringSchemaUpToDate();
    EXPECT_TRUE(dbhouse->schemaUpToDate());
    EXPECT_EQ(headers().first(), QStringLiteral("dd_rkhzb:507/102 7/0 40/0"));
}

// Stock rows an earlier version made from whole-box lines read 箱 while
// they hold pieces: at the upgrade they take the goods' own unit (the first
// goods row's). Goods whose own unit is 箱, codes without goods and goods
// without a unit keep what they read, and so do rows of any other unit.
TEST_F(SchemaUpgradeTest, StockRowsLabelledBoxesTakeTheGoodsUnit)
{
    sqlExec(QStringLiteral("PRAGMA user_version=1"));
    sqlExec(QStringLiteral("insert into dd_spmcb(spbh,dw) values('J12','瓶'),('J12','件'),('X1','箱'),('N1','')"));
    sqlExec(QStringLiteral("insert into dd_kcb(spbh,ckmc,dw,kcsl) values('J12','总仓','箱',93),('J12','东店','罐',2),"
                           "('X1','总仓','箱',1),('Z9','总仓','箱',1),('N1','总仓','箱',1)"));
    EXPECT_FALSE(dbhouse->schemaUpToDate());
    dbhouse->bringSchemaUpToDate();
    EXPECT_TRUE(dbhouse->schemaUpToDate());
    Query q(QStringLiteral("units"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select spbh||'/'||ckmc||'/'||dw||'/'||kcsl from dd_kcb order by iid"));
    QStringList units;
    for (q.first(); !q.eof(); q.next())
        units << q.field(0).asString();
    EXPECT_EQ(units, QStringList({"J12/总仓/瓶/93.0", "J12/东店/罐/2.0", "X1/总仓/箱/1.0", "Z9/总仓/箱/1.0", "N1/总仓/箱/1.0"}));
}

// A catalogue made before the supplier statement took a right of its own
// gains it under 仓库管理 once, and each operator who holds the customer
// statement (N35) holds it too; nobody else does, and a second start
// changes nothing.
TEST_F(SchemaUpgradeTest, AnOlderCatalogueGainsTheSupplierStatementsRight)
{
    auto column = [](const QString& sql) {
        Query q(QStringLiteral("rights"), &dbhouse->adoconn);
        q.reopen(sql);
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    };
    EXPECT_EQ(column(QStringLiteral("select ownerename||'/'||funccname from scd where funcename='spSkinButton7'")),
              QStringList{"m_ddgl/财务应付款对账"});
    sqlExec(QStringLiteral("delete from scd where funcename='spSkinButton7'"));
    sqlExec(QStringLiteral("delete from yhqxb where funcename='spSkinButton7'"));
    sqlExec(QStringLiteral("insert into yhqxb(loginuser,funcename) values('ann','N35'),('ann','N1'),('bob','N1'),"
                           "('cy','n35'),('dan','N35'),('dan','spSkinButton7')"));
    EXPECT_FALSE(dbhouse->schemaUpToDate());
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        dbhouse->bringSchemaUpToDate();
        EXPECT_TRUE(dbhouse->schemaUpToDate());
        EXPECT_EQ(column(QStringLiteral("select ownerename||'/'||funccname from scd where funcename='spSkinButton7'")),
                  QStringList{"m_ddgl/财务应付款对账"});
        EXPECT_EQ(column(QStringLiteral("select loginuser from yhqxb where funcename='spSkinButton7' order by loginuser")),
                  QStringList({"admin", "ann", "dan"}));
    }
}

// A database this version used, then opened by an earlier one, which wrote
// documents in its own way (lines without their pieces per box; headers
// adding the boxes as boxes, and the quantity returned against a document
// likewise), and then opened here again: the version mark says the data
// is up to date, yet the start finds those lines, counts their documents'
// headers again in pieces and gives the lines the goods' packing. What was
// returned against a document is counted as a return's save counts it:
// each return line with its own pieces per box, going to the document's
// lines in their order up to what each received. What this version wrote
// is left as it stands.
TEST_F(SchemaUpgradeTest, DocumentsAnEarlierVersionWroteMeanwhileAreCountedAgainAtTheNextStart)
{
    // The goods come 20 to a box now.
    sqlExec(QStringLiteral("insert into dd_spmcb(spbh,dw,zxs) values('B1','瓶',20)"));
    // This version: RK1, 5 boxes packed 24 a box; RK3, a box packed 24 and
    // 10 pieces; CK1 with a header that does not match its lines.
    sqlExec(QStringLiteral("insert into dd_rkmxb(ddbh,spbh,sl,sfzx,zxs,thsl) values('RK1','B1',5,1,24,1),"
                           "('RK3','B1',1,1,24,1),('RK3','B1',10,0,0,10)"));
    sqlExec(QStringLiteral("insert into dd_rkhzb(ddbh,sl,thsl) values('RK1',120,1),('RK3',34,2)"));  // the earlier version's returns
    sqlExec(QStringLiteral("insert into dd_ckmxb(xsdh,spbh,sl,sfzx,zxs) values('CK1','B1',2,1,10)"));
    sqlExec(QStringLiteral("insert into dd_ckhzb(xsdh,sl) values('CK1',999)"));
    // The earlier version: RK2 with 5 boxes and 7 pieces, a return of a box
    // against RK1, one of a box and 15 pieces against RK3 (more than RK3's
    // second line took in), a purchase of pieces, a stock row labelled 箱.
    sqlExec(QStringLiteral("insert into dd_rkmxb(ddbh,spbh,sl,sfzx) values('RK2','B1',5,1),('RK2','B1',7,0)"));
    sqlExec(QStringLiteral("insert into dd_rkhzb(ddbh,sl) values('RK2',12)"));
    sqlExec(QStringLiteral("insert into dd_rkmxbth(ddbh,cgdh,spbh,sl,sfzx) values('JT1','RK1','B1',1,1),"
                           "('JT2','RK3','B1',1,1),('JT2','RK3','B1',15,0)"));
    sqlExec(QStringLiteral("insert into dd_rkhzbth(ddbh,cgdh,sl) values('JT1','RK1',1),('JT2','RK3',16)"));
    sqlExec(QStringLiteral("insert into dd_cgmxb(cgdh,spbh,sl,sfzx) values('CG1','B1',3,0)"));
    sqlExec(QStringLiteral("insert into dd_cghzb(cgdh,sl) values('CG1',3)"));
    sqlExec(QStringLiteral("insert into dd_kcb(spbh,ckmc,dw,kcsl) values('B1','东店','箱',100)"));

    EXPECT_FALSE(dbhouse->schemaUpToDate());
    dbhouse->bringSchemaUpToDate();
    EXPECT_TRUE(dbhouse->schemaUpToDate());
    Query q(QStringLiteral("headers"), &dbhouse->adoconn);
    const auto texts = [&q](const QString& sql) {
        q.reopen(sql);
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString();
        q.close();
        return out.join(QLatin1Char(' '));
    };
    const QString shown = QStringLiteral("select cast(sl as text) from dd_rkhzb where ddbh='RK2' union all select "
                                         "sl||'/'||thsl from dd_rkhzb where ddbh in ('RK1','RK3') union all select sl "
                                         "from dd_rkhzbth union all select sl from dd_ckhzb union all select sl from dd_cghzb");
    // RK2 107 pieces; RK1 as it was, the box returned against it 20 pieces
    // as the return packs it, not 24 as RK1 does; RK3's 35 returned pieces
    // fill its box (24) and its 10 pieces, the one left over counted
    // nowhere; the returns 20 and 35; CK1 and CG1 as they were.
    const QString expected = QStringLiteral("107.0 120.0/20.0 34.0/34.0 20 35 999 3");
    EXPECT_EQ(texts(shown), expected);
    // The document's lines keep their part in their own unit.
    EXPECT_EQ(cells(QStringLiteral("select thsl from dd_rkmxb where ddbh in ('RK1','RK3') order by iid"), {}),
              QStringLiteral("0.833333/1/10"));
    for (const char* lines : {"dd_rkmxb", "dd_rkmxbth", "dd_ckmxb", "dd_cgmxb"}) {
        SCOPED_TRACE(lines);
        EXPECT_EQ(cells(QStringLiteral("select count(*) from %1 where zxs is null").arg(QLatin1String(lines)), {}),
                  QStringLiteral("0"));
    }
    EXPECT_EQ(cells(QStringLiteral("select zxs from dd_rkmxb order by iid"), {}), QStringLiteral("24/24/0/20/20"));
    EXPECT_EQ(sqlValue(QStringLiteral("select dw from dd_kcb where spbh='B1'")).toString(), QStringLiteral("瓶"));

    sqlExec(QStringLiteral("update dd_spmcb set zxs=40"));
    dbhouse->bringSchemaUpToDate();  // the next start changes nothing
    EXPECT_EQ(texts(shown), expected);
}

// A start looks for lines an earlier version wrote through an index of
// those alone, not through every line of ten years: the index exists on a
// new database and takes the start's question.
TEST_F(SchemaUpgradeTest, AStartFindsEarlierLinesThroughTheirOwnIndex)
{
    for (const char* lines : {"dd_rkmxb", "dd_rkmxbth", "dd_ckmxb", "dd_ckmxbth", "dd_cgmxb"}) {
        SCOPED_TRACE(lines);
        Query q(QStringLiteral("plan"), &dbhouse->adoconn);
        q.reopen(QStringLiteral("explain query plan select 1 from %1 indexed by ix_%1_nozxs where zxs is null limit 1")
                     .arg(QLatin1String(lines)));
        QStringList steps;
        for (q.first(); !q.eof(); q.next())
            steps << q.field(QStringLiteral("detail")).asString();
        EXPECT_TRUE(steps.join(' ').contains(QStringLiteral("ix_%1_nozxs").arg(QLatin1String(lines))))
            << steps.join(' ').toStdString();
    }
}
