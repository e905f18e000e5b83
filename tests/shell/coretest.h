#pragma once
#include "shell/core.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "shell/mainform.h"
#include "shell/mainmenu.h"
#include "core/password.h"
#include "core/sharedglobals.h"
#include "support/apptest.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

// A work window that later subsystems would provide; counts its instances.
class StandInWindow : public MdiForm {
public:
    StandInWindow() { setWindowTitle(QStringLiteral("stand-in")); ++created; }
    static inline int created = 0;
    // The variables two stand-in windows are held in.
    static inline StandInWindow* first = nullptr;
    static inline StandInWindow* second = nullptr;
};

// The core installed, the main window shown with its database open, the
// login timer stopped (tests run the login themselves).
class CoreTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Password::useMinimalCostForTests();
        ClearWindowOpeners();
        InstallCoreWindows();
        StandInWindow::created = 0;
        StandInWindow::first = StandInWindow::second = nullptr;
        Formmain = new TFormmain();
        Formmain->Timer3()->stop();
        Formmain->show();
        Formmain->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Formmain));
        ASSERT_TRUE(Formmain->databaseOpen());
    }
    void TearDown() override
    {
        delete Formmain;
        Formmain = nullptr;
        ClearWindowOpeners();
        TFormmain::menuBuilder() = nullptr;
        TFormmain::loginRunner() = nullptr;
        AppTest::TearDown();
    }

    static QAction* item(const char* name) { return MainMenuHandlers::instance()->item(QString::fromLatin1(name)); }
    static bool enabled(const char* name) { return item(name)->isEnabled(); }

    // An operator with a password and the given rights rows.
    void addOperator(const QString& code, const QString& password, const QString& id, const QStringList& rights = {})
    {
        sqlExec(QStringLiteral("insert into userk(dm,pd,userid,loginuser,grant1,ckmc) values(:dm,:pd,:id,:name,'所有','')"),
                {{"dm", code}, {"pd", Password::hash(password)}, {"id", id}, {"name", code + QStringLiteral("名")}});
        for (const QString& r : rights)
            sqlExec(QStringLiteral("insert into yhqxb(loginuser,funcename,funccname) values(:u,:f,"
                                   "coalesce((select funccname from scd where funcename=:f),(select ownercname from fcd where ownerename=:f),''))"),
                    {{"u", code}, {"f", r}});
    }

    // The manual the program ships (操作说明/ with its pictures) laid into
    // the program folder, as an installation has it.
    void installShippedManual()
    {
        const QString shipped = QStringLiteral(SB_SOURCE_DIR "/操作说明");
        QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = programDir() + QStringLiteral("操作说明/") + QDir(shipped).relativeFilePath(from);
            QDir().mkpath(QFileInfo(to).path());
            QFile::remove(to);
            ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
        }
    }

    // Types into the login dialog and clicks 登录.
    static void tryLogin(QDialog* d, const QString& code, const QString& password)
    {
        typeText(child<QLineEdit>(d, "Edit1"), code);
        typeText(child<QLineEdit>(d, "Edit2"), password);
        clickButton(d, "spSkinButton3");
    }

    // Runs the login timer's step with the real dialog; true when it logged in.
    bool login(const QString& code, const QString& password)
    {
        onDialog([=](QDialog* d) {
            tryLogin(d, code, password);
            if (d->isVisible())
                clickButton(d, "spSkinButton1");
        });
        Formmain->Timer3Timer();
        return LoginSucceeded;
    }

    // The MDI windows open now.
    static QList<QWidget*> openWindows()
    {
        QList<QWidget*> out;
        for (QMdiSubWindow* w : Formmain->mdiArea()->subWindowList())
            out << w->widget();
        return out;
    }
};
