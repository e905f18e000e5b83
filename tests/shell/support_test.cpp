#include "shell/zxbz.h"
#include "support/apptest.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

class SupportTest : public AppTest {};

// 自动升级 says plainly that there is nothing to upgrade, and the dialog
// changes nothing else.
TEST_F(SupportTest, UpgradeReportsThatNoneIsAvailable)
{
    bool seen = false;
    onDialog([&](QDialog* d) {
        seen = true;
        EXPECT_EQ(d->windowTitle(), "在线技术支持");
        auto* bar = child<QProgressBar>(d, "pg1");
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->value(), 0);
        QTest::mouseClick(child<QLabel>(d, "Label17"), Qt::LeftButton);
        EXPECT_TRUE(msgs.shown.empty());
        clickButton(d, "BitBtn6");
        EXPECT_FALSE(bar->isVisible());
        clickButton(d, "BitBtn3");
    });
    OpenSupportDialog();
    EXPECT_TRUE(seen);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_NE(msgs.last(), "已升级完成！");
    EXPECT_TRUE(msgs.last().contains("没有可用的升级"));
    EXPECT_EQ(Formzxbz, nullptr);
}
