#include "core/cssz.h"
#include "core/xtbf.h"
#include "core/zxbz.h"
#include "core/coretest.h"

// The menu opens the settings, backup and support windows.
class CoreWindowsTest : public CoreTest {};

TEST_F(CoreWindowsTest, MenuOpensSettingsBackupAndSupport)
{
    RegisterWorkWindow("N1", StandInWindow::first);
    auto* menu = MainMenuHandlers::instance();
    menu->itemClick("N1");
    ASSERT_NE(StandInWindow::first, nullptr);

    menu->itemClick("N14");
    processEvents();
    ASSERT_NE(Formxtbf, nullptr);
    EXPECT_EQ(StandInWindow::first, nullptr);  // the others were closed
    EXPECT_EQ(openWindows(), QList<QWidget*>{Formxtbf});
    EXPECT_FALSE(Formxtbf->subWindow()->isMaximized());
    EXPECT_EQ(Formxtbf->subWindow()->windowTitle(), "数据备份与恢复");

    QString shown;
    onDialog([&](QDialog* d) {
        shown = d->metaObject()->className();
        EXPECT_EQ(Formcssz, d);
        d->reject();
    });
    menu->itemClick("s_jcsz");
    processEvents();
    EXPECT_EQ(shown, "TFormcssz");
    EXPECT_EQ(Formcssz, nullptr);
    EXPECT_EQ(Formxtbf, nullptr);  // closed before the dialog showed

    onDialog([&](QDialog* d) {
        shown = d->metaObject()->className();
        d->reject();
    });
    menu->itemClick("N6");
    EXPECT_EQ(shown, "TFormzxbz");
    EXPECT_EQ(Formzxbz, nullptr);

    // The navigation twin of the settings refuses while the item is disabled.
    item("s_jcsz")->setEnabled(false);
    menu->buttonClick("spSkinButton13");
    EXPECT_EQ(msgs.last(), "您没有此权限！");
}
