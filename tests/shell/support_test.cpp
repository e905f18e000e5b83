/*
 * Tests for the online support dialog that OpenSupportDialog shows. Each test registers an
 * onDialog handler first, because the handler runs while that call is showing the dialog. The
 * handler checks widgets by object name and closes the dialog with BitBtn3. Afterwards the test
 * checks that the handler ran and looks at the messages that were shown.
 */
#include "shell/zxbz.h"
#include "support/apptest.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

class SupportTest : public AppTest {};

// 自动升级 says plainly that there is nothing to upgrade, and the dialog
// changes nothing else.
TEST_F(SupportTest, UpgradeReportsThatNoneIsAvailable)
{
    // Without this flag, a dialog that never opened would pass silently.
    bool seen = false;
    onDialog([&](QDialog* d) {
        seen = true;
        EXPECT_EQ(d->windowTitle(), "在线技术支持");
        auto* bar = child<QProgressBar>(d, "pg1");
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->value(), 0);
        QTest::mouseClick(child<QLabel>(d, "Label17"), Qt::LeftButton);
        // Clicking Label17 must not show any message; the single upgrade report is counted only
        // after the dialog closes.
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
    // The global form pointer must not outlive the closed dialog.
    EXPECT_EQ(Formzxbz, nullptr);
}

// The contacts name no made-up address: each line says where the clerk
// gets it, and the web line shows whole in its large face.
TEST_F(SupportTest, ContactsSayWhereTheyAreFound)
{
    bool seen = false;
    onDialog([&](QDialog* d) {
        seen = true;
        const struct {
            const char* name;
            const char* label;
        } lines[] = {{"Label8", "在线客服一："}, {"Label2", "在线客服二："}, {"Label9", "电子邮件："}, {"Label5", "联系电话："}};
        for (const auto& l : lines) {
            SCOPED_TRACE(l.name);
            const QString text = child<QLabel>(d, l.name)->text();
            EXPECT_TRUE(text.startsWith(QString::fromUtf8(l.label))) << text.toStdString();
            EXPECT_TRUE(text.contains("购买渠道") || text.contains("购买凭证")) << text.toStdString();
        }
        auto* web = child<QLineEdit>(d, "Edit1");
        EXPECT_TRUE(web->text().contains("购买渠道") || web->text().contains("购买凭证")) << web->text().toStdString();
        // Widgets that are neither labels nor line edits yield an empty QString, which passes the
        // check.
        for (QWidget* w : d->findChildren<QWidget*>()) {
            const QString text = qobject_cast<QLabel*>(w) ? static_cast<QLabel*>(w)->text()
                                 : qobject_cast<QLineEdit*>(w) ? static_cast<QLineEdit*>(w)->text()
                                                               : QString();
            EXPECT_FALSE(text.contains("example") || text.contains('@') || text.contains("www.")) << text.toStdString();
        }
        // The edit must be at least as wide as its text measured in its own font, so the whole
        // line is visible.
        EXPECT_GE(web->width(), QFontMetrics(web->font()).horizontalAdvance(web->text()));
        clickButton(d, "BitBtn3");
    });
    OpenSupportDialog();
    EXPECT_TRUE(seen);
}
