#pragma once
// The main window with admin logged in and every subsystem's windows
// installed, and a walk that opens every window of the window table.
#include "shell/coretest.h"
#include "shell/czsm.h"
#include "subsystemwindows.h"
#include "windowkit/windows.h"

#include <functional>

class EveryWindowTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InstallSubsystemWindows();
        // The manual the program ships, so that its window opens too.
        installShippedManual();
        ASSERT_TRUE(login("admin", "1"));
    }

    // The entries of the window table, in the order of their names.
    static QStringList tableEntries()
    {
        QStringList names = RegisteredWindowNames();
        names.sort();
        EXPECT_FALSE(names.isEmpty());
        return names;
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
        for (const QString& name : tableEntries()) {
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
