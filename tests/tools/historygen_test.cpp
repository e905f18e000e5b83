// The history generator writes into the databases the program opens: the
// 4 KB pages scripts/makedb writes, and the 1 KB pages of databases made
// before, with header quantities in pieces as the saves write them; a
// database under another key is refused without a write.
#include "core/global.h"
#include "platform/db/connection.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const QString key = QString::fromLatin1(TGlobal::defaultDbPassword());

// A database of the schema keyed as before 4 KB pages.
void makeOneKilobyteDatabase(const QString& file)
{
    QFile schema(QStringLiteral(SB_SOURCE_DIR "/db/schema.sql"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(Connection::keyHandle(h, key.toUtf8(), Connection::OldPageSize), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, schema.readAll().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
}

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

long long countOf(const QString& file, const char* table)
{
    return scalarOf(file, QByteArray("select count(*) from ").append(table));
}

} // namespace

TEST(HistoryGenerator, WritesIntoTheDatabasesTheProgramOpens)
{
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("made.mdb"));
    const QString old = dir.filePath(QStringLiteral("old.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SB_TEST_DB), made));  // as scripts/makedb makes it
    QFile::setPermissions(made, QFile::ReadOwner | QFile::WriteOwner);
    makeOneKilobyteDatabase(old);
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
        const long long before = countOf(c.file, "dd_rkhzb");
        QProcess p;
        p.start(QStringLiteral(SB_HISTORYGEN), {c.file, QStringLiteral("40"), c.key});
        ASSERT_TRUE(p.waitForFinished(120000));
        const QByteArray errors = p.readAllStandardError();
        EXPECT_EQ(p.exitCode(), c.exitCode) << errors.toStdString();
        if (c.exitCode == 0) {
            EXPECT_GT(countOf(c.file, "dd_rkhzb"), before);
            EXPECT_GT(countOf(c.file, "dd_kcb"), 0);
            // a header's quantity counts its whole-box lines in pieces, as the saves write it
            EXPECT_EQ(scalarOf(c.file, "select count(*) from dd_ckhzb h where abs(h.sl - (select sum(case when m.sfzx=1 "
                                       "then m.sl*g.zxs else m.sl end) from dd_ckmxb m join dd_spmcb g on g.spbh=m.spbh "
                                       "where m.xsdh=h.xsdh)) > 1e-6"),
                      0);
        } else {
            EXPECT_TRUE(QString::fromUtf8(errors).contains(QStringLiteral("这不是本程序的数据库文件，或者数据库密码不对"))) << errors.toStdString();
            EXPECT_EQ(countOf(c.file, "dd_rkhzb"), before);
        }
    }
}
