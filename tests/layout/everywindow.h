#pragma once
// The main window with admin logged in and every subsystem's windows
// installed, and a walk that opens every window of the window table.
#include "shell/coretest.h"
#include "shell/czsm.h"
#include "subsystemwindows.h"
#include "windowkit/windows.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <functional>

class EveryWindowTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InstallSubsystemWindows();
        // The manual the program ships, so that its window opens too.
        const QString shipped = QStringLiteral(SB_SOURCE_DIR "/操作说明");
        QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = programDir() + QStringLiteral("操作说明/") + QDir(shipped).relativeFilePath(from);
            QDir().mkpath(QFileInfo(to).path());
            ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
        }
        ASSERT_TRUE(login("admin", "1"));
    }

    // The windows of their own the program shows beside the main window
    // (the manual's), not modal.
    static QList<QWidget*> windowsBeside()
    {
        QList<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != Formmain && w->isVisible() && (w->windowType() == Qt::Dialog || w->windowType() == Qt::Window)
                && !w->isModal())
                out << w;
        return out;
    }

    // Opens every window of the table in turn, alone, and hands it to
    // `check` as it is shown: a dialog (then rejected), a window of its own
    // beside the main window (the manual's, then closed), both as top-level
    // windows, or an MDI window.
    void forEveryWindow(const std::function<void(QWidget*, bool dialog)>& check)
    {
        QStringList names = RegisteredWindowNames();
        names.sort();
        ASSERT_FALSE(names.isEmpty());
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            CloseOtherForms();
            processEvents();
            bool dialog = false;
            Msg::setDialogHook([&](QDialog* d) {
                dialog = true;
                processEvents();
                check(d, true);
                d->reject();
            });
            ASSERT_TRUE(OpenRegisteredWindow(name));
            processEvents();
            Msg::setDialogHook(nullptr);
            const QList<QWidget*> open = openWindows();
            if (dialog) {
                EXPECT_TRUE(open.isEmpty());
                continue;
            }
            if (const QList<QWidget*> beside = windowsBeside(); !beside.isEmpty()) {
                EXPECT_TRUE(open.isEmpty());
                ASSERT_EQ(beside.size(), 1);
                check(beside.front(), true);
                beside.front()->close();
                processEvents();
                continue;
            }
            ASSERT_EQ(open.size(), 1);
            check(open.front(), false);
        }
        CloseOtherForms();
        processEvents();
    }
};
