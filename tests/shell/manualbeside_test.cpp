// The manual is read beside the work: F1 shows it from every kind of window,
// modal ones included, and while such a window is open the manual takes the
// clerk's keys and clicks (it scrolls and follows its links); it opens where
// it hides the least of the work, and where the clerk puts it and at the
// size the clerk gives it, it opens again, also after a start.
#include "coretest.h"
#include "shell/czsm.h"
#include "platform/ui/screenfit.h"
#include "subsystemwindows.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>
#include <vector>

namespace {

class ManualBeside : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InstallSubsystemWindows();
        installShippedManual();
        sqlExec("insert into dd_ckmcb(ckbh,ckmc,sfzck) values('1','总仓','是')");
        sqlExec("insert into dd_gysmcb(gysbh,gysmc,pyzjh) values('G01','华联饮料批发','hl')");
        sqlExec("insert into dd_spmcb(spbh,spmc,dw,jhdj,pyzjh) values('A01','可乐','瓶',2,'kl')");
        Formmain->showMaximized();
        processEvents();
    }
    void TearDown() override
    {
        if (Formczsm)
            Formczsm->close();
        CoreTest::TearDown();
    }

    // F1 as the keyboard gives it to the window in front.
    static void pressF1(QWidget* window) { QTest::keyClick(window->windowHandle(), Qt::Key_F1); }

    // The manual takes what the clerk does through the window system (where
    // a window a modal one blocks takes nothing): PageDown scrolls it, a
    // chapter of the table of contents clicked brings it to the top.
    static void readManual()
    {
        ASSERT_NE(Formczsm, nullptr);
        ASSERT_TRUE(Formczsm->isVisible());
        ManualBrowser* browser = Formczsm->Browser1;
        browser->setFocus();
        browser->verticalScrollBar()->setValue(0);
        QTest::keyClick(Formczsm->windowHandle(), Qt::Key_PageDown);
        processEvents();
        EXPECT_GT(browser->verticalScrollBar()->value(), 0) << "PageDown did not scroll";
        browser->verticalScrollBar()->setValue(0);
        QTextCursor entry = browser->document()->find(QStringLiteral("销售出库与出库退货"));
        ASSERT_FALSE(entry.isNull());
        ASSERT_TRUE(entry.charFormat().isAnchor());
        const QTextCursor heading = browser->document()->find(QStringLiteral("6 销售出库与出库退货"));
        entry.setPosition(entry.selectionStart() + 2);
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(entry).center());
        processEvents();
        const int top = browser->cursorForPosition(QPoint(4, 4)).position();
        EXPECT_EQ(browser->document()->findBlock(top).blockNumber(), heading.block().blockNumber())
            << "the link was not followed";
    }

    // Opens the item's window and clicks the buttons in turn, each in the
    // dialog the one before opened; `inner` gets the last window.
    void within(const char* item, const std::vector<const char*>& clicks, const std::function<void(QWidget*)>& inner)
    {
        std::function<void(QWidget*, size_t)> step = [&](QWidget* window, size_t i) {
            if (i == clicks.size()) {
                inner(window);
                return;
            }
            onDialog([&, i](QDialog* d) {
                step(d, i + 1);
                d->reject();
            });
            clickButton(window, QString::fromLatin1(clicks[i]));
            processEvents();
        };
        bool dialog = false;
        onDialog([&](QDialog* d) {
            dialog = true;
            step(d, 0);
            d->reject();
        });
        MainMenuHandlers::instance()->itemClick(QString::fromLatin1(item));
        processEvents();
        if (!dialog) {
            forgetDialogHandlers();
            ASSERT_EQ(openWindows().size(), 1);
            step(openWindows().front(), 0);
        }
        forgetDialogHandlers();
        CloseOtherForms();
        processEvents();
    }
};

// F1 in an entry window, the settings, a list's dialogs and a picker shows
// the manual, which scrolls and follows its links while that window stays
// open in front of the main window.
TEST_F(ManualBeside, F1ShowsTheManualOverEveryKindOfWindowAndItTakesTheClerksInput)
{
    ASSERT_TRUE(login("admin", "1"));
    const struct {
        const char* name;
        const char* item;
        std::vector<const char*> clicks;
    } cases[] = {
        {"the main window", "N24", {}},
        {"进货入库管理 › 新增, an entry window", "N1", {"spSkinButton2"}},
        {"基础数据设置, the settings", "s_jcsz", {}},
        {"库存管理 › 库存上限下限设置", "N3", {"BitBtn6"}},
        {"库存管理 › 仓库盘点 › 盘点数据新增", "N3", {"BitBtn2", "BitBtn2"}},
        {"进货入库管理 › 新增 › 先添加供货商, a picker", "N1", {"spSkinButton2", "BitBtn7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        msgs.clear();
        bool looked = false;
        within(c.item, c.clicks, [&](QWidget* window) {
            looked = true;
            ASSERT_EQ(Formczsm, nullptr);
            pressF1(window);
            processEvents();
            readManual();
            EXPECT_TRUE(window->isVisible());
            if (Formczsm)
                Formczsm->close();
            processEvents();
        });
        EXPECT_TRUE(looked);
        EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
    }
}

// A manual open before an entry window or a picker opens stays in sight:
// it is stacked above each modal window that opens after it, and takes the
// clerk's keys and clicks while that window is open.
TEST_F(ManualBeside, AManualOpenAlreadyComesAboveTheWindowsOpenedAfterIt)
{
    ASSERT_TRUE(login("admin", "1"));
    item("N12")->trigger();
    processEvents();
    ASSERT_NE(Formczsm, nullptr);
    EXPECT_EQ(Formczsm->stackedAbove(), nullptr);
    const auto above = [](QWidget* window) {
        // The window that opened has the focus, as a window manager gives it.
        QWindow* own = window->windowHandle();
        processEvents();
        ASSERT_EQ(QGuiApplication::focusWindow(), own);
        ASSERT_NE(Formczsm, nullptr);
        EXPECT_EQ(Formczsm->stackedAbove(), own);
        readManual();
        EXPECT_TRUE(window->isVisible());
    };
    bool looked = false;
    within("N1", {"spSkinButton2"}, [&](QWidget* entry) {
        SCOPED_TRACE("进货入库管理 › 新增");
        above(entry);
        std::function<void(QDialog*)> picker = [&](QDialog* d) {
            SCOPED_TRACE("› 先添加供货商");
            looked = true;
            above(d);
            d->reject();
        };
        onDialog(picker);
        clickButton(entry, QStringLiteral("BitBtn7"));
        processEvents();
    });
    EXPECT_TRUE(looked);
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
}

// F1 opens what 软件使用说明 opens: not before a login, and only for an
// operator who holds its right.
TEST_F(ManualBeside, F1TakesTheRightOfTheManual)
{
    pressF1(Formmain);
    processEvents();
    EXPECT_EQ(Formczsm, nullptr);
    EXPECT_TRUE(msgs.shown.empty());
    addOperator("clerk", "7", "002", {"N1", "m_ddgl"});
    ASSERT_TRUE(login("clerk", "7"));
    pressF1(Formmain);
    processEvents();
    EXPECT_EQ(Formczsm, nullptr);
    EXPECT_EQ(msgs.texts(), QStringList{"您没有此权限！"});
}

// The manual opens beside the work in front where it hides the least of
// it: over 仓库名称设置 it leaves the fields and buttons in sight, and the
// navigation buttons beside it too.
TEST_F(ManualBeside, TheManualHidesTheLeastOfTheWork)
{
    ASSERT_TRUE(login("admin", "1"));
    Global->manualPlace.clear();
    item("N24")->trigger();
    processEvents();
    ASSERT_EQ(openWindows().size(), 1);
    QWidget* warehouses = openWindows().front();
    pressF1(warehouses);
    processEvents();
    ASSERT_NE(Formczsm, nullptr);
    const QRect manual = Formczsm->geometry().marginsAdded(ScreenFit::frameAllowance());
    EXPECT_TRUE(Formczsm->screen()->availableGeometry().contains(manual));
    for (const char* name : {"Edit1", "Edit2", "ComboBox1", "BitBtn1", "BitBtn3", "BitBtn4", "BitBtn5"}) {
        SCOPED_TRACE(name);
        QWidget* control = child<QWidget>(warehouses, QString::fromLatin1(name));
        EXPECT_FALSE(manual.intersects(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())));
    }
    for (QPushButton* button : Formmain->Pcssz()->findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_FALSE(manual.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
    }
    EXPECT_GE(Formczsm->height(), 320);
}

// Where the clerk puts the manual and the size the clerk gives it are kept:
// it opens there again, and after a start too (the program's settings);
// a place kept from a larger screen is brought within this one.
TEST_F(ManualBeside, TheManualOpensWhereTheClerkLeftIt)
{
    ASSERT_TRUE(login("admin", "1"));
    const QRect free = Formmain->screen()->availableGeometry();
    item("N12")->trigger();
    processEvents();
    ASSERT_NE(Formczsm, nullptr);
    const QPoint put = free.topLeft() + QPoint(150, 120);
    const QSize size(500, 420);
    Formczsm->move(put);  // as the clerk drags it
    Formczsm->resize(size);
    processEvents();
    QTest::mouseClick(static_cast<QWidget*>(Formczsm->BitBtn1), Qt::LeftButton);  // 返回
    processEvents();
    ASSERT_EQ(Formczsm, nullptr);

    const auto opensAsLeft = [&] {
        item("N12")->trigger();
        processEvents();
        ASSERT_NE(Formczsm, nullptr);
        EXPECT_EQ(Formczsm->pos(), put);
        EXPECT_EQ(Formczsm->size(), size);
        Formczsm->close();
        processEvents();
    };
    {
        SCOPED_TRACE("opened again");
        opensAsLeft();
    }
    // After a start: the settings the program reads at its next start.
    const QString kept = Global->manualPlace;
    EXPECT_FALSE(kept.isEmpty());
    Global->manualPlace.clear();
    Global->LoadSettings();
    EXPECT_EQ(Global->manualPlace, kept);
    {
        SCOPED_TRACE("after a start");
        opensAsLeft();
    }

    // Kept from a larger screen, off this one: within it, whole.
    Global->manualPlace = QStringLiteral("%1,%2,2400,1600").arg(free.right() + 500).arg(free.top() - 300);
    item("N12")->trigger();
    processEvents();
    ASSERT_NE(Formczsm, nullptr);
    EXPECT_TRUE(free.contains(Formczsm->geometry().marginsAdded(ScreenFit::frameAllowance())))
        << Formczsm->x() << "," << Formczsm->y() << " " << Formczsm->width() << "x" << Formczsm->height();
}

} // namespace
