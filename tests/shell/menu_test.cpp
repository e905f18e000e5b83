#include "coretest.h"
#include "shell/czsm.h"
#include "platform/ui/screenfit.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <optional>
#include <vector>

namespace {
StandInWindow*& standIn = StandInWindow::first;
StandInWindow*& standIn2 = StandInWindow::second;

// Every item of the menu bar, sub-menus included, by Name.
QStringList allItems()
{
    QStringList out;
    for (QAction* a : Formmain->MainMenu1()->findChildren<QAction*>())
        if (!a->objectName().isEmpty())
            out << a->objectName();
    return out;
}

const QStringList kHidden = {"s_yskgl", "s_yfkgl", "N43", "N27", "s_yskcx", "s_yfkcx", "N37"};

// Receives what the manual item asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& u) { urls << u; }
};

// The desktop's opener as the manual item finds it on the search path: a
// stand-in in the test's folder, the search path's only folder while it
// lives, that notes what it was asked to open and ends with the code it is
// given (xdg-open ends with 3 or 4 when the desktop has no program for the
// file). Without a code the search path holds no opener at all.
class StandInOpener {
public:
    StandInOpener(const QString& folder, std::optional<int> exitCode) : folder_(folder), path_(qgetenv("PATH"))
    {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        if (exitCode) {
            QFile script(folder + "/xdg-open");
            EXPECT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/opened\"\nexit %1\n")
                             .arg(*exitCode)
                             .toUtf8());
            script.close();
            script.setPermissions(script.permissions() | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(folder));
    }
    ~StandInOpener() { qputenv("PATH", path_); }

    // What the opener was asked to open, once every opener the menu started
    // has ended; empty when none ran.
    QString opened() const
    {
        for (QProcess* run : MainMenuHandlers::instance()->findChildren<QProcess*>())
            run->waitForFinished(-1);
        processEvents();
        QFile note(folder_ + "/opened");
        return note.open(QIODevice::ReadOnly) ? QString::fromUtf8(note.readAll()) : QString();
    }

private:
    QString folder_;
    QByteArray path_;
};
} // namespace

using MenuTest = CoreTest;

TEST_F(MenuTest, TheMenuBeforeLogin)
{
    const QStringList items = allItems();
    EXPECT_EQ(items.size(), 72);
    for (const QString& name : items) {
        QAction* a = item(name.toLatin1());
        EXPECT_EQ(a->isVisible(), !kHidden.contains(name)) << name.toStdString();
        // Nobody holds anything yet: only 退出 (and the separators) can be
        // chosen; a hidden item never.
        const bool exit = name == "N10" || name == "N11";
        EXPECT_EQ(a->isEnabled(), (exit || a->isSeparator()) && a->isVisible()) << name.toStdString();
    }
    QStringList top;
    for (QAction* a : Formmain->MainMenu1()->actions())
        top << a->objectName();
    EXPECT_EQ(top, (QStringList{"m_jcsjgl", "m_ddgl", "m_ddcx", "m_xtwh", "m_help", "N10"}));
    EXPECT_EQ(item("N26")->text(), "调拨管理");
    // Separators are items with Names and no text (the style would print
    // the text at the line's left end).
    int separators = 0;
    for (const QString& name : items) {
        QAction* a = item(name.toLatin1());
        if (a->isSeparator()) {
            ++separators;
            EXPECT_TRUE(a->text().isEmpty()) << name.toStdString();
        }
    }
    EXPECT_EQ(separators, 16);
    EXPECT_TRUE(item("N8")->isSeparator());
    EXPECT_EQ(item("s_khhz")->parent()->objectName(), "s_ckhzcx");

    // The navigation buttons refuse without the right.
    EXPECT_FALSE(child<QPushButton>(Formmain, "spSkinButton2")->isVisibleTo(Formmain));
    EXPECT_FALSE(child<QPushButton>(Formmain, "spSkinButton1")->isVisibleTo(Formmain));
    clickButton(Formmain, "spSkinButton5");
    EXPECT_EQ(msgs.texts(), QStringList{"您没有此权限！"});
}

TEST_F(MenuTest, AdminHasEveryItemEnabledAndHiddenItemsStayHidden)
{
    ASSERT_TRUE(login("admin", "1"));
    for (const QString& name : allItems()) {
        QAction* a = item(name.toLatin1());
        EXPECT_EQ(a->isVisible(), !kHidden.contains(name)) << name.toStdString();
        if (a->isVisible() && !a->isSeparator()) {
            EXPECT_TRUE(a->isEnabled()) << name.toStdString();
        }
    }
}

// The operator whose only right is N1.
TEST_F(MenuTest, OperatorWithOnlyN1)
{
    addOperator("clerk", "7", "002", {"N1"});
    RegisterWorkWindow("N1", standIn);
    RegisterWorkWindow("N12", standIn2);  // the manual opens no window: never used
    ASSERT_TRUE(login("clerk", "7"));

    EXPECT_FALSE(enabled("m_jcsjgl"));
    for (const char* menu : {"m_jcsjgl", "m_ddgl", "m_ddcx", "m_xtwh", "m_help", "s_ckhzcx"})
        for (QAction* a : item(menu)->menu()->actions()) {
            if (!a->isSeparator()) {
                EXPECT_EQ(a->isEnabled(), a->objectName() == "N1") << a->objectName().toStdString();
            }
        }
    // The menu that holds N1 can be chosen, the others not; 退出 always.
    for (const char* name : {"m_ddgl", "N10", "N11"})
        EXPECT_TRUE(enabled(name)) << name;
    for (const char* name : {"m_ddcx", "m_xtwh", "m_help", "N12", "N6", "N14", "s_khhz"})
        EXPECT_FALSE(enabled(name)) << name;

    item("N1")->trigger();
    EXPECT_NE(standIn, nullptr);
    clickButton(Formmain, "spSkinButton5");
    EXPECT_EQ(StandInWindow::created, 2);
    EXPECT_TRUE(msgs.shown.empty());
    clickButton(Formmain, "spSkinButton3");
    EXPECT_EQ(msgs.texts(), QStringList{"您没有此权限！"});
    EXPECT_EQ(StandInWindow::created, 2);
}

// Rights rows against what the menu ends with.
TEST_F(MenuTest, RightsRowsDecideTheMenu)
{
    struct Case {
        QStringList rows;
        QStringList enabled, disabled;
    };
    const Case cases[] = {
        {{"m_jcsjgl", "s_khgl"}, {"m_jcsjgl", "s_khgl"}, {"s_gysgl", "s_spsz", "s_jcsz", "N24", "N1"}},
        // A third-level item is held alone; the menus above it lead to it.
        {{"s_khhz"}, {"s_khhz", "s_ckhzcx", "m_ddcx"}, {"N99", "s_sphz", "N18", "N26", "m_ddgl"}},
        // A menu held without its items can be chosen, its items not.
        {{"m_jcsjgl"}, {"m_jcsjgl"}, {"s_khgl", "N24", "m_ddgl"}},
        // An item held without its menu is reached through it all the same.
        {{"N24"}, {"m_jcsjgl", "N24"}, {"s_khgl", "s_jcsz"}},
        // Names compare with their letter case.
        {{"n1"}, {"N10", "N11"}, {"N1", "N26", "m_ddgl"}},
        // No rows: nothing but 退出.
        {{}, {"N10", "N11"}, {"m_jcsjgl", "m_ddgl", "m_help", "N1", "N24", "N26", "N33", "N28", "N49", "N12", "N14"}},
        {{"m_xtwh", "N49", "N14"}, {"m_xtwh", "N49", "m_help", "N14"}, {"N50", "N1", "N12", "N6"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh menu per case: rights add to whatever the menu holds.
        delete Formmain;
        Formmain = new TFormmain();
        Formmain->Timer3()->stop();
        const QString code = QStringLiteral("op%1").arg(++n);
        addOperator(code, "1", QStringLiteral("1%1").arg(n, 2, 10, QLatin1Char('0')), c.rows);
        CurrentUserCode = code;
        ApplyMenuRights();
        for (const QString& e : c.enabled)
            EXPECT_TRUE(enabled(e.toLatin1())) << n << " " << e.toStdString();
        for (const QString& d : c.disabled)
            EXPECT_FALSE(enabled(d.toLatin1())) << n << " " << d.toStdString();
    }
}

// Menu items close the other windows and open a fresh one; 财务收支管理
// keeps an open instance and closes nothing, by its item and its
// navigation button alike.
TEST_F(MenuTest, ItemsOpenWindowsByTheMdiPattern)
{
    ASSERT_TRUE(login("admin", "1"));
    RegisterWorkWindow("N26", standIn);
    RegisterWorkWindow("N55", standIn2);

    item("N26")->trigger();
    StandInWindow* first = standIn;
    ASSERT_NE(first, nullptr);
    item("N26")->trigger();
    processEvents();
    EXPECT_EQ(StandInWindow::created, 2);
    EXPECT_EQ(openWindows(), QList<QWidget*>{standIn});

    item("N55")->trigger();  // closes nothing
    StandInWindow* book = standIn2;
    item("N55")->trigger();
    processEvents();
    EXPECT_EQ(standIn2, book);
    EXPECT_EQ(openWindows().size(), 2);
    clickButton(Formmain, "spSkinButton9");  // the same door: nothing closes
    processEvents();
    EXPECT_EQ(standIn2, book);
    EXPECT_EQ(openWindows().size(), 2);

    // An item whose window is not part of the build opens and closes nothing.
    item("N33")->trigger();
    processEvents();
    EXPECT_EQ(openWindows().size(), 2);

    // The manual (ManualShows below) closes no window.
    QDir().mkpath(programDir() + "操作说明");
    QFile(programDir() + "操作说明/使用说明.html").open(QIODevice::WriteOnly);
    item("N12")->trigger();
    processEvents();
    EXPECT_EQ(openWindows().size(), 2);

    // Branch requests: the kind is set and the new window renamed.
    RegisterWorkWindow("N27", standIn);
    item("N27")->trigger();
    processEvents();
    EXPECT_EQ(PurchaseDocKind, "申请单");
    EXPECT_EQ(openWindows(), QList<QWidget*>{standIn});
    EXPECT_EQ(standIn->windowTitle(), "申请单管理");

    // The supplier statement button has no item; admin holds its right.
    RegisterWorkWindow("spSkinButton7", standIn2);
    clickButton(Formmain, "spSkinButton7");
    processEvents();
    EXPECT_EQ(openWindows(), QList<QWidget*>{standIn2});
    EXPECT_TRUE(msgs.shown.empty());

    item("N11")->trigger();
    EXPECT_FALSE(Formmain->isVisible());
}


namespace {
// The manual's window as the clerk sees it, when one is open.
QWidget* manualWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "软件使用说明")
            return w;
    return nullptr;
}

// The pictures the browser shows: name, size as drawn, size of the file.
struct ShownPicture {
    QString name;
    QSizeF drawn;
    QSize natural;
};
std::vector<ShownPicture> shownPictures(QTextBrowser* browser)
{
    std::vector<ShownPicture> out;
    QTextDocument* doc = browser->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().isImageFormat())
                continue;
            const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
            const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(f.name()));
            const QImage image = v.typeId() == QMetaType::QByteArray ? QImage::fromData(v.toByteArray()) : v.value<QImage>();
            out.push_back({f.name(), QSizeF(f.width(), f.height()), image.size()});
        }
    return out;
}

// Where the text at the top of the browser's view is.
int topPosition(QTextBrowser* browser) { return browser->cursorForPosition(QPoint(4, 4)).position(); }
} // namespace

// 软件使用说明 shows the manual the program folder ships in a window of the
// program itself, whatever the desktop has for web pages: its text and its
// pictures (each within the window's width), the table of contents leads to
// its chapter, the window stays while another function opens, and 返回
// closes it. Nothing is handed to the desktop's opener. Without the page it
// says which file it looked for.
TEST_F(MenuTest, ManualShowsInTheProgramsOwnWindow)
{
    ASSERT_TRUE(login("admin", "1"));
    const QString folder = programDir() + "操作说明";
    const QString manual = folder + "/使用说明.html";
    const StandInOpener opener(programDir() + "desktop", 0);
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    struct Unset {
        ~Unset() { QDesktopServices::unsetUrlHandler("file"); }
    } unset;

    enum Content { Nothing, EmptyFolder, OtherFiles };
    const struct {
        const char* name;
        Content content;
    } missing[] = {{"no folder", Nothing}, {"empty folder", EmptyFolder}, {"pictures but no page", OtherFiles}};
    for (const auto& c : missing) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        if (c.content != Nothing)
            QDir().mkpath(folder + "/图");
        if (c.content == OtherFiles)
            QFile(folder + "/图/主窗口.png").open(QIODevice::WriteOnly);
        msgs.clear();
        item("N12")->trigger();
        processEvents();
        EXPECT_EQ(manualWindow(), nullptr);
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_TRUE(msgs.last().startsWith("没有找到软件使用说明")) << msgs.last().toStdString();
        EXPECT_TRUE(msgs.last().contains(QDir::toNativeSeparators(manual))) << msgs.last().toStdString();
    }

    QDir(folder).removeRecursively();
    installShippedManual();
    msgs.clear();
    item("N12")->trigger();
    processEvents();
    QWidget* window = manualWindow();
    ASSERT_NE(window, nullptr);
    auto* browser = window->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    processEvents();
    const QString text = browser->toPlainText();
    EXPECT_TRUE(text.startsWith("沐衡出入库仓库管理软件 使用说明")) << text.left(40).toStdString();
    EXPECT_TRUE(text.contains("12 数据备份与恢复"));

    // Every picture of the page is read from its file and drawn whole
    // within the window: a wide one narrower, in its own proportions.
    const std::vector<ShownPicture> pictures = shownPictures(browser);
    ASSERT_GT(pictures.size(), 10u);
    const int room = browser->viewport()->width();
    bool narrowed = false;
    for (const ShownPicture& p : pictures) {
        SCOPED_TRACE(p.name.toStdString());
        ASSERT_FALSE(p.natural.isEmpty());
        EXPECT_LE(p.drawn.width(), room);
        EXPECT_NEAR(p.drawn.width() * p.natural.height(), p.drawn.height() * p.natural.width(), p.natural.width());
        narrowed = narrowed || p.drawn.width() < p.natural.width();
    }
    EXPECT_TRUE(narrowed);
    EXPECT_EQ(browser->horizontalScrollBar()->maximum(), 0);

    // A click on a chapter of the table of contents brings the chapter to
    // the top of the view.
    QTextCursor entry = browser->document()->find("销售出库与出库退货");
    ASSERT_FALSE(entry.isNull());
    EXPECT_TRUE(entry.charFormat().isAnchor());
    const QTextCursor heading = browser->document()->find("6 销售出库与出库退货");
    ASSERT_LT(topPosition(browser), entry.position());
    entry.setPosition(entry.selectionStart() + 2);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(entry).center());
    processEvents();
    EXPECT_EQ(browser->document()->findBlock(topPosition(browser)).blockNumber(), heading.block().blockNumber())
        << browser->document()->findBlock(topPosition(browser)).text().toStdString();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();

    // Another function opens beside it; 返回 then closes it.
    RegisterWorkWindow("N1", standIn);
    item("N1")->trigger();
    processEvents();
    EXPECT_EQ(manualWindow(), window);
    item("N12")->trigger();  // a second time: the same window
    processEvents();
    EXPECT_EQ(manualWindow(), window);
    QTest::mouseClick(child<QPushButton>(window, "BitBtn1"), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(manualWindow(), nullptr);

    EXPECT_EQ(opener.opened(), QString());
    EXPECT_TRUE(catcher.urls.isEmpty());
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
}

// The shipped manual is one Chinese page whose every picture ships beside it.
TEST_F(MenuTest, ShippedManualFindsEveryPictureItShows)
{
    QFile page(QStringLiteral(SB_SOURCE_DIR "/操作说明/使用说明.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains("charset=\"utf-8\"", Qt::CaseInsensitive));
    const QRegularExpression img("<img[^>]*\\bsrc=\"([^\"]+)\"");
    int pictures = 0;
    for (auto it = img.globalMatch(html); it.hasNext(); ++pictures) {
        const QString src = QUrl::fromPercentEncoding(it.next().captured(1).toUtf8());
        EXPECT_TRUE(QUrl(src).isRelative()) << src.toStdString();  // the program folder moves
        EXPECT_TRUE(QFileInfo(QFileInfo(page).dir(), src).isFile()) << src.toStdString();
    }
    EXPECT_GT(pictures, 0);
}

// The notices' click handlers fill their query before the list opens.
TEST_F(MenuTest, NoticeHandlersFillTheirListsQuery)
{
    ASSERT_TRUE(login("admin", "1"));
    Global->str_ckmc = "总仓";
    Global->strts = "10";
    const QString soon = QDate::currentDate().addDays(10).toString("yyyy-MM-dd");
    const QString late = QDate::currentDate().addDays(11).toString("yyyy-MM-dd");
    sqlExec("insert into dd_kcb(spbh,ckmc,kcsl,yxrq) values('A','总仓',5,:d1),('B','总仓',5,:d2),('C','总仓',0,:d1),('D','分店',5,:d1)",
            {{"d1", soon}, {"d2", late}});
    sqlExec("insert into dd_fyb(khbh,ckmc,fysr) values('K2','总仓',:t),('K1','总仓',:t),('K3','分店',:t),('K4','总仓','13-45')",
            {{"t", QDate::currentDate().toString("MM-dd")}});

    // Without their lists in the build the handlers do nothing.
    MainMenuHandlers::instance()->MSNPopUpClick();
    EXPECT_FALSE(dbhouse->qkcr.active());

    RegisterWorkWindow("MSNPopUp", standIn);
    RegisterWorkWindow("MSNPopUp2", standIn2);
    MainMenuHandlers::instance()->MSNPopUpClick();
    ASSERT_EQ(dbhouse->qkcr.recordCount(), 1);
    EXPECT_EQ(dbhouse->qkcr.field("spbh").asString(), "A");
    EXPECT_NE(standIn, nullptr);
    MainMenuHandlers::instance()->MSNPopUp2Click();
    QStringList members;
    for (dbhouse->qfycx.first(); !dbhouse->qfycx.eof(); dbhouse->qfycx.next())
        members << dbhouse->qfycx.field("khbh").asString();
    EXPECT_EQ(members, (QStringList{"K1", "K2"}));
    EXPECT_NE(standIn2, nullptr);

    // A shelf-life setting that is no number stops before any query runs.
    dbhouse->qkcr.close();
    Global->strts = "ten";
    EXPECT_THROW(MainMenuHandlers::instance()->MSNPopUpClick(), std::runtime_error);
    EXPECT_FALSE(dbhouse->qkcr.active());
}

#include "menu_test.moc"

// The manual opens whole on the screen, frame and title bar included, as
// high as the screen, beside the work: with nothing open but the main
// window, whose navigation buttons stand at the left, at the right. It is
// a dialog of the main window, which the window system keeps in front of
// the main window when a function opens there.
TEST_F(MenuTest, TheManualOpensWholeOnTheScreenBesideTheWork)
{
    ASSERT_TRUE(login("admin", "1"));
    installShippedManual();
    item("N12")->trigger();
    processEvents();
    QWidget* window = manualWindow();
    ASSERT_NE(window, nullptr);
    const QRect room = window->screen()->availableGeometry();
    // The frame the window system draws now, and the room kept for the
    // widest frame a window manager may draw.
    const QRect frame = window->frameGeometry();
    const QRect kept = window->geometry().marginsAdded(ScreenFit::frameAllowance());
    EXPECT_TRUE(room.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_TRUE(room.contains(kept)) << kept.x() << "," << kept.y() << " " << kept.width() << "x" << kept.height();
    EXPECT_EQ(kept.top(), room.top());
    EXPECT_EQ(kept.right(), room.right());
    EXPECT_EQ(kept.height(), room.height());
    EXPECT_LT(kept.width(), room.width());
    EXPECT_EQ(window->windowType(), Qt::Dialog);
    EXPECT_EQ(window->parentWidget(), Formmain);
    RegisterWorkWindow("N1", standIn);
    item("N1")->trigger();
    processEvents();
    EXPECT_EQ(manualWindow(), window);
}
