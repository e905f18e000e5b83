#include "support/apptest.h"
#include "platform/ui/dbgrid.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "core/sharedglobals.h"
#include "platform/apppaths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QTest>
#include <QThread>
#include <sys/fsuid.h>
#include <unistd.h>

QStringList MessageLog::texts() const
{
    QStringList out;
    for (const auto& r : shown)
        out << r.text;
    return out;
}

QString MessageLog::last() const { return shown.empty() ? QString() : shown.back().text; }

bool MessageLog::contains(const QString& text) const { return texts().contains(text); }

void AppTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    const QString root = dir_.path() + QLatin1Char('/');
    QDir().mkpath(root + QStringLiteral("dat"));
    QDir().mkpath(root + QStringLiteral("report"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SB_TEST_DB), root + QStringLiteral("dat/djdb.mdb")));
    QFile::setPermissions(root + QStringLiteral("dat/djdb.mdb"), QFile::ReadOwner | QFile::WriteOwner);
    // The shipped templates, when there are any.
    QDir rep(QStringLiteral(SB_SOURCE_DIR "/report"));
    for (const QString& f : rep.entryList(QDir::Files))
        QFile::copy(rep.filePath(f), root + QStringLiteral("report/") + f);
    AppPaths::setProgramDir(root);
    AppPaths::setProgramFile(root + QStringLiteral("stockbook"));

    Msg::setHandler([this](const Msg::Request& r) {
        msgs.shown.push_back(r);
        if (!msgs.answers.empty()) {
            Msg::Answer a = msgs.answers.front();
            msgs.answers.pop_front();
            return a;
        }
        Msg::Answer a;
        if (r.kind == Msg::Request::Box)
            a.button = (r.buttons & Msg::Yes) ? Msg::Yes : Msg::Ok;
        else if (r.kind == Msg::Request::Input)
            a.accepted = false;
        else
            a.accepted = false;  // file dialogs: cancelled
        return a;
    });
    Msg::setDialogHook([this](QDialog* d) {
        if (dialogs_.empty()) {
            unexpectedDialogs << d->metaObject()->className();
            d->reject();
            return;
        }
        auto h = std::move(dialogs_.front());
        dialogs_.pop_front();
        h(d);
    });

    ResetSharedGlobals();
    Global = new TGlobal();
    dbhouse = new Tdbhouse();
    dbhouse->setDatabase(AppPaths::databaseFile(), Global->dbPassword);
    if (connectDatabase()) {
        dbhouse->adoconn.open();
        dbhouse->adobd.open();
    }
}

void AppTest::TearDown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    processEvents();
    delete dbhouse;
    dbhouse = nullptr;
    delete Global;  // saves the settings; a failure goes to the message log
    Global = nullptr;
    processEvents();
    Msg::setHandler(nullptr);
    Msg::setDialogHook(nullptr);
    AppPaths::setProgramDir(QString());
    AppPaths::setProgramFile(QString());
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(QLatin1Char(',')).toStdString();
}

QString AppTest::programDir() const { return dir_.path() + QLatin1Char('/'); }

void AppTest::sqlExec(const QString& sql, const QVariantMap& params)
{
    Query q(QStringLiteral("testq"), &dbhouse->adoconn);
    q.sql().add(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.param(it.key()) = it.value();
    q.execSQL();
}

QVariant AppTest::sqlValue(const QString& sql, const QVariantMap& params)
{
    Query q(QStringLiteral("testq"), &dbhouse->adoconn);
    q.sql().add(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.param(it.key()) = it.value();
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

int AppTest::sqlCount(const QString& table, const QString& where, const QVariantMap& params)
{
    return sqlValue(QStringLiteral("select count(*) from %1 %2").arg(table, where.isEmpty() ? QString() : QStringLiteral("where ") + where),
                    params).toInt();
}

OrdinaryUserFiles::OrdinaryUserFiles(const QString& programDir)
{
    if (geteuid() != 0) {
        active_ = true;
        return;
    }
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                    | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(programDir, open);
    QFile::setPermissions(programDir + QStringLiteral("dat"), open);
    constexpr uid_t nobody = 65534;
    setfsuid(nobody);
    switched_ = true;
    active_ = setfsuid(uid_t(-1)) == int(nobody);  // reads the current value back
}

OrdinaryUserFiles::~OrdinaryUserFiles()
{
    if (switched_)
        setfsuid(0);
}

void makeReadOnly(const QString& path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
}

void clickButton(QObject* parent, const QString& name)
{
    auto* b = parent->findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << "no button " << name.toStdString();
    b->click();
}

void clickGridRow(DbGrid* grid, const QString& field, const QString& value, int col)
{
    ASSERT_NE(grid, nullptr);
    Query* q = grid->query();
    ASSERT_TRUE(q && q->active()) << "grid without open query";
    const int f = q->fieldIndex(field);
    ASSERT_GE(f, 0) << "no field " << field.toStdString();
    for (int r = 0; r < q->recordCount(); ++r)
        if (q->text(r, f) == value) {
            const QModelIndex idx = grid->model()->index(r, col);
            grid->scrollTo(idx);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(idx).center());
            return;
        }
    FAIL() << "no row with " << field.toStdString() << " = " << value.toStdString();
}

void typeText(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    edit->del();
    // Latin text as key presses; Chinese as an input method commits it,
    // which the line edit reports as typed text too.
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(edit, QString(c));
        } else {
            QInputMethodEvent e;
            e.setCommitString(QString(c));
            QCoreApplication::sendEvent(edit, &e);
        }
    }
}

void pressKey(QWidget* w, int key)
{
    QTest::keyClick(w, Qt::Key(key));
}

void processEvents(int ms)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool waitUntil(const std::function<bool()>& cond, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}
