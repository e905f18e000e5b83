#include "coretest.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <optional>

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

const QStringList kStoredDisabled = {
    "m_jcsjgl", "s_khgl", "s_gysgl", "s_spsz", "s_ywygl", "s_jcsz", "N1", "s_ckdgl", "s_cgddgl",
    "s_xsddgl", "s_yskgl", "s_yfkgl", "s_ckpl", "N4", "N3", "N16", "N17", "N55", "s_yskcx",
    "s_yfkcx", "s_ckhzcx", "N18", "N19", "N49", "N50"};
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

TEST_F(MenuTest, StoredStatesBeforeLogin)
{
    const QStringList items = allItems();
    EXPECT_EQ(items.size(), 72);
    for (const QString& name : items) {
        QAction* a = item(name.toLatin1());
        EXPECT_EQ(a->isVisible(), !kHidden.contains(name)) << name.toStdString();
        // A hidden item cannot be chosen whatever its state.
        EXPECT_EQ(a->isEnabled(), !kStoredDisabled.contains(name) && a->isVisible()) << name.toStdString();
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

    // The navigation buttons refuse while their item is disabled.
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
    for (const char* menu : {"m_jcsjgl", "m_ddgl", "m_ddcx", "m_xtwh"})
        for (QAction* a : item(menu)->menu()->actions())
            EXPECT_EQ(a->isEnabled(), a->objectName() == "N1") << a->objectName().toStdString();
    for (const char* name : {"m_ddgl", "m_ddcx", "m_xtwh", "m_help", "N12", "N6", "N14", "N10", "N11", "s_khhz"})
        EXPECT_TRUE(enabled(name)) << name;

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
        // A third-level item changes nothing of its own; its parent decides.
        {{"s_khhz"}, {"s_khhz", "N99", "m_ddcx"}, {"s_ckhzcx", "N18", "N26"}},
        // Names compare with their letter case.
        {{"n1"}, {"m_ddgl"}, {"N1", "N26"}},
        // No rows: the stored states stay.
        {{}, {"N24", "N26", "N33", "N28"}, {"m_jcsjgl", "N1", "N49"}},
        {{"m_xtwh", "N49", "N14"}, {"N49", "N14", "N12"}, {"N50", "N1"}},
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
// keeps an open instance, its navigation button does not.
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
    clickButton(Formmain, "spSkinButton9");  // closes the others, the book too
    processEvents();
    EXPECT_NE(standIn2, book);
    EXPECT_EQ(standIn, nullptr);
    EXPECT_EQ(openWindows(), QList<QWidget*>{standIn2});

    // An item whose window is not part of the build opens and closes nothing.
    item("N33")->trigger();
    processEvents();
    EXPECT_EQ(openWindows(), QList<QWidget*>{standIn2});

    // The manual (ManualOpens below) closes no window.
    QDir().mkpath(programDir() + "操作说明");
    QFile(programDir() + "操作说明/使用说明.html").open(QIODevice::WriteOnly);
    {
        const StandInOpener opener(programDir() + "desktop", 0);
        item("N12")->trigger();
        EXPECT_EQ(opener.opened(), programDir() + "操作说明/使用说明.html");
    }
    EXPECT_EQ(openWindows().size(), 1);

    // Branch requests: the kind is set and the new window renamed.
    RegisterWorkWindow("N27", standIn);
    item("N27")->trigger();
    processEvents();
    EXPECT_EQ(PurchaseDocKind, "申请单");
    EXPECT_EQ(openWindows(), QList<QWidget*>{standIn});
    EXPECT_EQ(standIn->windowTitle(), "申请单管理");

    // The supplier statement button has no item and no right.
    RegisterWorkWindow("spSkinButton7", standIn2);
    clickButton(Formmain, "spSkinButton7");
    processEvents();
    EXPECT_EQ(openWindows(), QList<QWidget*>{standIn2});
    EXPECT_TRUE(msgs.shown.empty());

    item("N11")->trigger();
    EXPECT_FALSE(Formmain->isVisible());
}

namespace {
// Copies a folder with everything in it.
void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QDir(from).relativeFilePath(path).prepend('/');
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            ASSERT_TRUE(QFile::copy(path, target)) << target.toStdString();
    }
}
} // namespace

// 软件使用说明 opens the manual the program folder ships with the desktop's
// opener; without the page it says where the page belongs, and whenever the
// opener reports that it could not open it (the desktop has no program for
// web pages, or no opener), where the page is.
TEST_F(MenuTest, ManualOpensTheShippedPageOrSaysWhereItIs)
{
    const QString folder = programDir() + "操作说明";
    const QString manual = folder + "/使用说明.html";
    const QString shipped = QStringLiteral(SB_SOURCE_DIR "/操作说明");
    const QString missing = "没有找到软件使用说明，说明文件应放在文件夹：\n" + folder;
    const QString notOpened = "无法打开软件使用说明，请在文件管理器中打开：\n" + manual;
    enum Content { Nothing, EmptyFolder, OtherFiles, Shipped };
    const struct {
        const char* name;
        Content content;
        std::optional<int> openerEnds;  // none: no opener on the search path
        bool desktopHandler;            // the desktop takes files without an opener
        QString opened;
        QString message;
    } cases[] = {
        {"no folder", Nothing, 0, false, QString(), missing},
        {"empty folder", EmptyFolder, 0, false, QString(), missing},
        {"pictures but no page", OtherFiles, 0, false, QString(), missing},
        {"the shipped manual", Shipped, 0, false, manual, QString()},
        {"no program for web pages", Shipped, 3, false, manual, notOpened},
        {"the opener's action failed", Shipped, 4, false, manual, notOpened},
        {"no opener, the desktop takes it", Shipped, std::nullopt, true, QString(), QString()},
        {"no opener at all", Shipped, std::nullopt, false, QString(), notOpened},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        if (c.content == EmptyFolder)
            QDir().mkpath(folder);
        if (c.content == OtherFiles) {
            QDir().mkpath(folder + "/图");
            QFile(folder + "/图/登录.png").open(QIODevice::WriteOnly);
        }
        if (c.content == Shipped)
            copyFolder(shipped, folder);
        const StandInOpener opener(programDir() + "desktop", c.openerEnds);
        UrlCatcher catcher;
        if (c.desktopHandler)
            QDesktopServices::setUrlHandler("file", &catcher, "open");
        msgs.clear();
        item("N12")->trigger();
        EXPECT_EQ(opener.opened(), c.opened);
        QDesktopServices::unsetUrlHandler("file");
        ASSERT_EQ(catcher.urls.size(), c.desktopHandler ? 1 : 0);
        if (c.desktopHandler) {
            EXPECT_EQ(catcher.urls[0].toLocalFile(), manual);
        }
        EXPECT_EQ(msgs.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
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
