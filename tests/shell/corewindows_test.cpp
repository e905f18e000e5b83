#include "windowkit/brdateform.h"
#include "shell/cssz.h"
#include "shell/dialogfm.h"
#include "shell/fdts.h"
#include "shell/fwts.h"
#include "shell/loginfm.h"
#include "shell/mmlr1_fm.h"
#include "shell/qdlj.h"
#include "shell/xgxm.h"
#include "shell/xtbf.h"
#include "shell/zxbz.h"
#include "shell/coretest.h"
#include "platform/ui/application.h"

#include <QFontMetrics>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <QImage>
#include <memory>

// The menu opens the settings, backup and support windows.
class CoreWindowsTest : public CoreTest {};

TEST_F(CoreWindowsTest, MenuOpensSettingsBackupAndSupport)
{
    ASSERT_TRUE(login("admin", "1"));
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

}

// Windows show their own captions: the program's title is kept as the
// application's name, not as a display name, which the window system would
// append to every window's title ("用户登录 — 沐衡…"). Every window shows the
// program's icon, work windows too.
TEST_F(CoreWindowsTest, ProgramTitleAndIcon)
{
    const QString title = QStringLiteral("沐衡出入库仓库管理软件");
    SetProgramTitleAndIcon();
    EXPECT_EQ(Application::title(), title);
    Msg::show(QStringLiteral("x"));
    EXPECT_EQ(msgs.shown.back().caption, title);
    // The display name follows the application name only while none is set.
    Application::setTitle(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe");
    Application::setTitle(title);

    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(64).toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(image.width() / 16, image.height() / 2).name(), "#1f5f99");  // its blue ground
    EXPECT_EQ(Formmain->windowIcon().cacheKey(), icon.cacheKey());
    RegisterWorkWindow("N1", StandInWindow::first);
    ASSERT_TRUE(login("admin", "1"));
    item("N1")->trigger();
    ASSERT_NE(StandInWindow::first, nullptr);
    EXPECT_EQ(StandInWindow::first->subWindow()->windowIcon().cacheKey(), icon.cacheKey());
}

// The real box (no test handler) is wide enough for its caption, so the
// window system does not cut the program's title on a one-line message.
TEST_F(CoreWindowsTest, MessageBoxIsWideEnoughForItsTitle)
{
    const QString title = QStringLiteral("沐衡出入库仓库管理软件");
    Msg::setHandler(nullptr);
    int width = 0, textWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(mb, nullptr);
        width = mb->width();
        QFont bold = mb->font();
        bold.setBold(true);
        textWidth = QFontMetrics(bold).horizontalAdvance(mb->windowTitle());
        mb->accept();
    });
    Msg::box(QStringLiteral("bd_data error"), title, Msg::Ok, Msg::NoIcon);
    EXPECT_GT(textWidth, 0);
    EXPECT_GE(width, textWidth + 100);
}

// A dialog's title bar has a close box and neither minimise nor maximise,
// unless the dialog asks for one of its own (the folder chooser's minimise).
TEST_F(CoreWindowsTest, DialogsShowACloseBoxOnly)
{
    const struct {
        const char* name;
        std::function<QDialog*()> make;
        bool minimise;
    } cases[] = {
        {"login", [] { return new Tloginfm(Formmain); }, false},
        {"password input", [] { return new TDialogfm(Formmain); }, false},
        {"password change", [] { return new Tmmlr1_fm(Formmain); }, false},
        {"branch", [] { return new TFormfdts(Formmain); }, false},
        {"scope", [] { return new TFormfwts(Formmain); }, false},
        {"name", [] { return new TFormxgxm(Formmain); }, false},
        {"date", [] { return new TBrDateForm(Formmain); }, false},
        {"settings", [] { return new TFormcssz(Formmain); }, false},
        {"support", [] { return new TFormzxbz(Formmain); }, false},
        {"folder chooser", [] { return new Tqdljfm(Formmain); }, true},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QDialog> d(c.make());
        Qt::WindowFlags shown;
        onDialog([&](QDialog* x) {
            shown = x->windowFlags();
            x->reject();
        });
        Msg::exec(*d);
        EXPECT_TRUE(shown & Qt::WindowCloseButtonHint) << c.name;
        EXPECT_FALSE(shown & Qt::WindowMaximizeButtonHint) << c.name;
        EXPECT_EQ(bool(shown & Qt::WindowMinimizeButtonHint), c.minimise) << c.name;
        if (qstrcmp(c.name, "login") == 0) {
            EXPECT_TRUE(shown & Qt::WindowStaysOnTopHint);
        }
    }
}
