/*
 * Sets up one program folder per test and tears it down afterwards, with helpers that run SQL on
 * the main connection. SetUp fills the folder, points AppPaths at it, then builds Global before
 * dbhouse, because dbhouse reads Global's database password. TearDown deletes them in the reverse
 * order, then clears the paths.
 */
#include "support/data/dbtest.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/sharedglobals.h"
#include "platform/apppaths.h"
#include "platform/db/editablequery.h"

#include <QDir>
#include <QFile>

void DbTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    // root_ ends in '/', since the default programFolderIn adds one, so the paths below are joined
    // without a separator.
    root_ = programFolderIn(dir_.path());
    const QString root = root_;
    QDir().mkpath(root + QStringLiteral("dat"));
    QDir().mkpath(root + QStringLiteral("report"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SB_TEST_DB), root + QStringLiteral("dat/djdb.mdb")));
    // The copy takes the source file's permissions; owner read and write lets the tests change the
    // database.
    QFile::setPermissions(root + QStringLiteral("dat/djdb.mdb"), QFile::ReadOwner | QFile::WriteOwner);
    // The shipped templates, when there are any.
    QDir rep(QStringLiteral(SB_SOURCE_DIR "/report"));
    for (const QString& f : rep.entryList(QDir::Files))
        QFile::copy(rep.filePath(f), root + QStringLiteral("report/") + f);
    AppPaths::setProgramDir(root);
    AppPaths::setProgramFile(root + QStringLiteral("stockbook"));

    // Shared values are reset before the new Global is made, so nothing is left over from the
    // previous test.
    ResetSharedGlobals();
    Global = new TGlobal();
    dbhouse = new Tdbhouse();
    dbhouse->setDatabase(AppPaths::databaseFile(), Global->dbPassword);
    if (connectDatabase()) {
        dbhouse->adoconn.open();
        dbhouse->adobd.open();
    }
}

void DbTest::TearDown()
{
    dropData();
    forgetProgramDir();
}

void DbTest::dropData()
{
    delete dbhouse;
    dbhouse = nullptr;
    delete Global;  // saves the settings; a failure goes to the error report
    Global = nullptr;
}

void DbTest::forgetProgramDir()
{
    AppPaths::setProgramDir(QString());
    AppPaths::setProgramFile(QString());
}

QString DbTest::programDir() const { return root_; }

void DbTest::sqlExec(const QString& sql, const QVariantMap& params)
{
    EditableQuery q(QStringLiteral("testq"), &dbhouse->adoconn);
    q.sql().add(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.param(it.key()) = it.value();
    q.execSQL();
}

QVariant DbTest::sqlValue(const QString& sql, const QVariantMap& params)
{
    Query q(QStringLiteral("testq"), &dbhouse->adoconn);
    q.sql().add(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.param(it.key()) = it.value();
    q.open();
    // A select that finds no rows gives an invalid QVariant instead of reading a field.
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

int DbTest::sqlCount(const QString& table, const QString& where, const QVariantMap& params)
{
    // For example, ("dd_kcb", "spbh= :b") gives "select count(*) from dd_kcb where spbh= :b", and
    // an empty where gives "select count(*) from dd_kcb ".
    return sqlValue(QStringLiteral("select count(*) from %1 %2").arg(table, where.isEmpty() ? QString() : QStringLiteral("where ") + where),
                    params).toInt();
}
