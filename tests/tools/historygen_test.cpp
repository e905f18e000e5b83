// The history generator writes into the databases the program opens: the
// 4 KB pages scripts/makedb writes, and the 1 KB pages of databases made
// before, with the books as the saves and the finance windows keep them
// (header quantities in pieces, payments labelled by side, stock rows that
// hold the movements) and older lines at older prices; a database under
// another key is refused without a write.
#include "core/global.h"
#include "platform/db/connection.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The key every database here is opened with, and the one handed to the generator in both cases
// that are expected to succeed.
const QString key = QString::fromLatin1(TGlobal::defaultDbPassword());

// A database of the schema keyed as before 4 KB pages.
void makeOneKilobyteDatabase(const QString& file)
{
    QFile schema(QStringLiteral(SB_SOURCE_DIR "/db/schema.sql"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    // The handle is keyed with the old page size before the schema runs, so the tables are created
    // in a file laid out as the earlier databases were.
    ASSERT_EQ(Connection::keyHandle(h, key.toUtf8(), Connection::OldPageSize), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, schema.readAll().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
}

// Reads the first column of the first row that `sql` returns, or -1 when the statement does not
// prepare or yields no row, so a count that could not be read never passes as zero.
long long scalarOf(const QString& file, const QByteArray& sql)
{
    sqlite3* h = Connection::openStandalone(file, key, false);
    sqlite3_stmt* st = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    return n;
}

// The table name is appended to the query as it is, so it must be a plain table name from this
// test.
long long countOf(const QString& file, const char* table)
{
    return scalarOf(file, QByteArray("select count(*) from ").append(table));
}

} // namespace

TEST(HistoryGenerator, WritesIntoTheDatabasesTheProgramOpens)
{
    // The temporary directory and both databases in it are removed when the test ends.
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("made.mdb"));
    const QString old = dir.filePath(QStringLiteral("old.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SB_TEST_DB), made));  // as scripts/makedb makes it
    // The copy is given owner read and write whatever permissions the built database had, since
    // the generator must write into it.
    QFile::setPermissions(made, QFile::ReadOwner | QFile::WriteOwner);
    makeOneKilobyteDatabase(old);
    // The third case runs on the same copy the first case has already extended, so its count
    // before is taken again and the refusal is judged against that.
    const struct {
        QString file;
        QString key;
        int exitCode;
    } cases[] = {
        {made, key, 0},
        {old, key, 0},
        {made, QStringLiteral("another-key"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((QFileInfo(c.file).fileName() + QLatin1Char(' ') + c.key).toStdString());
        // Counted before the generator runs, so a successful run must add rows here and a refused
        // one must leave the count as it was.
        const long long before = countOf(c.file, "dd_rkhzb");
        QProcess p;
        // The arguments are the database file, then 400, then the key.
        p.start(QStringLiteral(SB_HISTORYGEN), {c.file, QStringLiteral("400"), c.key});
        // The run gets up to 120 seconds; if it has not finished by then, the test stops here
        // rather than judging a process still running.
        ASSERT_TRUE(p.waitForFinished(120000));
        const QByteArray errors = p.readAllStandardError();
        EXPECT_EQ(p.exitCode(), c.exitCode) << errors.toStdString();
        // Only a run that succeeded is checked for content; a refused run is checked only for what
        // it left untouched.
        if (c.exitCode == 0) {
            EXPECT_GT(countOf(c.file, "dd_rkhzb"), before);
            EXPECT_GT(countOf(c.file, "dd_kcb"), 0);
            // What the benchmarks rely on, as a shop's books hold it: rows
            // against what should be none of them.
            const struct {
                const char* what;
                const char* sql;
            } kept[] = {
                {"a header's quantity counts its whole-box lines in pieces, as the saves write it",
                 "select count(*) from dd_ckhzb h where abs(h.sl - (select sum(case when m.sfzx=1 then m.sl*g.zxs else m.sl "
                 "end) from dd_ckmxb m join dd_spmcb g on g.spbh=m.spbh where m.xsdh=h.xsdh)) > 1e-6"},
                {"every payment is labelled with its document's side, as the finance windows record it",
                 "select count(*) from dd_hkb p where bz is not (case when exists(select 1 from dd_ckhzb h where "
                 "h.xsdh=p.qkdh) then '应收款' when exists(select 1 from dd_rkhzb h where h.ddbh=p.qkdh) then '应付款' end)"},
                {"a document's paid and unpaid amounts are its payments'",
                 "select count(*) from (select xsdh as no,je,yfkje,wfkje from dd_ckhzb union all select ddbh,je,yfkje,wfkje "
                 "from dd_rkhzb) h where abs(h.yfkje - coalesce((select sum(hkje) from dd_hkb where qkdh=h.no),0)) > 1e-6 "
                 "or abs(h.je - h.yfkje - h.wfkje) > 1e-6"},
                {"a stock row holds its opening and the movements of its goods and warehouse",
                 "with moved(spbh,ckmc,n) as (select spbh,ckmc,sum(n) from ("
                 "select spbh,ckmc,sl*(case when sfzx=1 then zxs else 1 end) as n from dd_rkmxb "
                 "union all select spbh,ckmc,-sl*(case when sfzx=1 then zxs else 1 end) from dd_rkmxbth "
                 "union all select spbh,ckmc,-sl*(case when sfzx=1 then zxs else 1 end) from dd_ckmxb "
                 "union all select spbh,ckmc,sl*(case when sfzx=1 then zxs else 1 end) from dd_ckmxbth "
                 "union all select spbh,ckmc,-sl from dd_bsmxb union all select spbh,drckmc,dbsl from dd_dbmxb "
                 "union all select spbh,dcckmc,-dbsl from dd_dbmxb) group by spbh,ckmc) "
                 "select count(*) from dd_kcb k left join moved m on m.spbh=k.spbh and m.ckmc=k.ckmc "
                 "where abs(k.kcsl - k.qcsl - coalesce(m.n,0)) > 1e-6 or k.kcsl < 0"},
                {"a line of an earlier year cost less than its goods do now",
                 "select count(*) from dd_ckmxb m join dd_spmcb g on g.spbh=m.spbh where m.drq < date('now','-366 days') "
                 "and m.jhdj >= (case when m.sfzx=1 then g.zxjhdj else g.jhdj end) - 0.001"},
            };
            // Each query counts the rows that break one rule of the books, so any count above zero
            // names the rule in the failure.
            for (const auto& k : kept)
                EXPECT_EQ(scalarOf(c.file, k.sql), 0) << k.what;
            // and the history has them: payments, stock moved, old lines
            EXPECT_GT(countOf(c.file, "dd_hkb"), 0);
            // A stock row whose quantity differs from its opening shows that the history moved
            // goods.
            EXPECT_GT(scalarOf(c.file, "select count(*) from dd_kcb where kcsl <> qcsl"), 0);
            // The same 366-day bound as the pricing rule above, so the pricing rule is not passing
            // only because no line is that old.
            EXPECT_GT(scalarOf(c.file, "select count(*) from dd_ckmxb where drq < date('now','-366 days')"), 0);
        } else {
            // The refusal must come with the program's message for a database it cannot open with
            // this key, read from standard error.
            EXPECT_TRUE(QString::fromUtf8(errors).contains(QStringLiteral("这不是本程序的数据库文件，或者数据库密码不对"))) << errors.toStdString();
            // An unchanged count shows the refused run wrote no documents.
            EXPECT_EQ(countOf(c.file, "dd_rkhzb"), before);
        }
    }
}
