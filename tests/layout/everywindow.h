#pragma once
// The main window with admin logged in and every subsystem's windows
// installed, and a walk that opens every window of the window table.
#include "shell/coretest.h"
#include "subsystemwindows.h"
#include "windowkit/windows.h"

#include <functional>

class EveryWindowTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InstallSubsystemWindows();
        ASSERT_TRUE(login("admin", "1"));
    }

    // Opens every window of the table in turn, alone, and hands it to
    // `check` as it is shown: a dialog (then rejected) or an MDI window.
    // The manual's window is not among them.
    void forEveryWindow(const std::function<void(QWidget*, bool dialog)>& check)
    {
        QStringList names = RegisteredWindowNames();
        names.sort();
        ASSERT_FALSE(names.isEmpty());
        // The manual shows in a window of its own beside the work
        // (MenuTest.TheManualOpensWholeOnTheScreenBesideTheWork).
        names.removeAll(QStringLiteral("N12"));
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
            ASSERT_EQ(open.size(), 1);
            check(open.front(), false);
        }
        CloseOtherForms();
        processEvents();
    }
};
