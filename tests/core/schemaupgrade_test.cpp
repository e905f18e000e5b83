#include "core/dbhouse.h"
#include "core/global.h"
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
// pieces in its header, and so does the quantity returned against it; the
// others keep their headers. It happens once: goods packed anew later do
// not change the headers again.
TEST_F(WholeBoxHeadersTest, OldHeadersCountTheirBoxesInPiecesOnce)
{
    EXPECT_FALSE(dbhouse->schemaUpToDate());
    dbhouse->bringSchemaUpToDate();
    EXPECT_TRUE(dbhouse->schemaUpToDate());
    const QStringList inPieces{"dd_rkhzb:507/102 99/0 40/0", "dd_rkhzbth:507 99 40", "dd_ckhzb:507/102 99/0 40/0",
                               "dd_ckhzbth:507 99 40", "dd_cghzb:507 99 40"};
    EXPECT_EQ(headers(), inPieces);

    sqlExec(QStringLiteral("update dd_spmcb set zxs=50 where spbh='B1'"));
    dbhouse->bringSchemaUpToDate();  // a second start changes nothing
    EXPECT_EQ(headers(), inPieces);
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
    EXPECT_EQ(headers().first(), QStringLiteral("dd_rkhzb:507/102 99/0 40/0"));
}
