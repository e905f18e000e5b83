// Every window on the smallest screen the program is used on, 1024×768, as
// a clerk opens it there: the main window maximised on that screen, every
// entry of the window table opened by its menu item (or the button that
// stands for it), and every dialog those windows open by their buttons, and
// the dialogs those open in turn: entry windows, settings, pickers, the
// count and limits lists, boxes of their own. Which windows there are is
// read from the running program, the window table, the menu and the
// buttons in the windows, so that a window added later is looked at too.
// Each shows its close box and its 返回 on the screen: a top-level window
// with room on the screen for a window manager's frame and title bar, a
// work window inside the work area with its close box in the menu bar, and
// 返回 in sight, inside the screen and not scrolled or cut away.
#include "everywindow.h"
#include <QDate>

#include <QAbstractButton>
#include <QMenuBar>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A window manager's frame on a small screen: borders and a title bar.
constexpr QMargins kFrame(4, 30, 4, 4);

QString plain(QString text) { return text.remove(QLatin1Char('&')).trimmed(); }

// Buttons that end a window or write what it holds: the walk does not click
// them (返回 is looked at instead).
bool endsOrWrites(const QAbstractButton* b)
{
    static const QStringList words{"返回", "关闭", "退出", "取消", "确定", "保存", "删除", "登录", "恢复", "备份", "全部撤消",
                                   "撤 消", "撤消", "授 权", "全部授权"};
    const QString text = plain(b->text());
    for (const QString& w : words)
        if (text.startsWith(w))
            return true;
    return false;
}

// The part of `w` that shows: its rectangle on the screen, cut by every box
// it lies in up to its window.
QRect shownPart(const QWidget* w)
{
    QRect shown(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        shown &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (p->isWindow())
            break;
    }
    return shown;
}

class SmallScreen : public EveryWindowTest {
protected:
    void SetUp() override
    {
        EveryWindowTest::SetUp();
        screen_ = smallestTestScreen();
        ASSERT_NE(screen_, nullptr);
        // A small shop, so that the lists have rows to open and the
        // pickers something to pick.
        const QVariantMap today{{"d", QDate::currentDate().toString("yyyy-MM-dd")}};
        sqlExec("insert into dd_ckmcb(ckbh,ckmc,sfzck) values('1','总仓','是'),('2','东店','否')");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,xsdj,pyzjh) values('A01','可乐','330ml','瓶',2,3,'kl')");
        sqlExec("insert into dd_gysmcb(gysbh,gysmc,pyzjh) values('G01','华联饮料批发','hl')");
        sqlExec("insert into dd_khmcb(khbh,khmc,pyzjh) values('K01','城东便利店','cd')");
        sqlExec("insert into dd_ywyb(xm) values('小王')");
        sqlExec("insert into dd_kcb(spbh,ckmc,spmc,dw,kcsl,dj) values('A01','总仓','可乐','瓶',40,2)");
        sqlExec("insert into dd_rkhzb(ddbh,khbh,khmc,drq,czy,ckmc,sl,je) values('RK0001','G01','华联饮料批发',:d,'admin','总仓',40,80)",
                today);
        sqlExec("insert into dd_rkmxb(ddbh,khbh,khmc,spbh,spmc,dw,sl,dj,je,ckmc,drq,czy) "
                "values('RK0001','G01','华联饮料批发','A01','可乐','瓶',40,2,80,'总仓',:d,'admin')",
                today);
        sqlExec("insert into dd_ckhzb(xsdh,khbh,khmc,drq,czy,ckmc,sl,je) values('CK0001','K01','城东便利店',:d,'admin','总仓',2,6)",
                today);
        sqlExec("insert into dd_ckmxb(xsdh,khbh,khmc,spbh,spmc,dw,sl,dj,je,ckmc,drq,czy) "
                "values('CK0001','K01','城东便利店','A01','可乐','瓶',2,3,6,'总仓',:d,'admin')",
                today);
        sqlExec("insert into dd_ckpdb(spbh,spmc,ckmc,dw,kcsl,pdsl,yksl,drq,czy) values('A01','可乐','总仓','瓶',40,38,-2,:d,'admin')",
                today);
        // The main window as the program shows it, maximised, on the small
        // screen.
        Formmain->hide();
        Formmain->setScreen(screen_);
        Formmain->move(screen_->geometry().topLeft());
        Formmain->showMaximized();
        processEvents();
        ASSERT_EQ(Formmain->screen(), screen_);
        Msg::setDialogHook([this](QDialog* d) { hooks_.back()(d); });
        // Every question answered 否 (or 取消): nothing is deleted or
        // replaced while the walk clicks; no file and no text is given.
        Msg::setHandler([this](const Msg::Request& r) {
            msgs.shown.push_back(r);
            Msg::Answer a;
            a.button = (r.buttons & Msg::No) ? Msg::No : (r.buttons & Msg::Cancel) ? Msg::Cancel : Msg::Ok;
            a.accepted = false;
            return a;
        });
    }

    // What a clerk sees of a window on the small screen; the faults found.
    QStringList look(QWidget* window, bool topLevel)
    {
        QStringList faults;
        const QRect free = screen_->availableGeometry();
        if (topLevel) {
            if (window->screen() != screen_)
                faults << QStringLiteral("opens on another screen");
            if (!free.contains(window->frameGeometry()))
                faults << QStringLiteral("its frame passes the screen");
            if (window->width() + kFrame.left() + kFrame.right() > free.width()
                || window->height() + kFrame.top() + kFrame.bottom() > free.height())
                faults << QStringLiteral("%1x%2 leaves no room for a title bar").arg(window->width()).arg(window->height());
            if (window->windowFlags() & Qt::FramelessWindowHint)
                faults << QStringLiteral("has no frame and no close box");
        } else {
            auto* form = qobject_cast<MdiForm*>(window);
            QMdiSubWindow* sub = form ? form->subWindow() : nullptr;
            QWidget* area = Formmain->mdiArea()->viewport();
            if (!sub || !QRect(QPoint(0, 0), area->size()).contains(sub->geometry()))
                faults << QStringLiteral("passes the work area");
            if (!sub || !sub->contentsRect().contains(QRect(window->mapTo(sub, QPoint(0, 0)), window->size())))
                faults << QStringLiteral("is larger than its window");
            // A maximised work window's close box stands in the menu bar.
            QWidget* controls = Formmain->MainMenu1()->cornerWidget(Qt::TopRightCorner);
            if (sub && sub->isMaximized() && !(controls && controls->isVisible() && free.contains(shownPart(controls))))
                faults << QStringLiteral("its close box is not in the menu bar");
        }
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (plain(b->text()) != QLatin1String("返回") || !b->isVisibleTo(window))
                continue;
            const QRect shown = shownPart(b);
            if (shown != QRect(b->mapToGlobal(QPoint(0, 0)), b->size()) || !free.contains(shown))
                faults << QStringLiteral("返回 is cut or off the screen");
        }
        return faults;
    }

    // Looks at a window and, `depth` steps from the window table and while
    // it is open, clicks each of its buttons in turn, looking at each window
    // a click opens: a dialog (rejected afterwards) or a work window
    // (closed). `reopen` brings a work window of the table back when a click
    // closed it.
    void walk(QWidget* window, bool topLevel, const QString& path, int depth, const std::function<QWidget*()>& reopen = {})
    {
        // A window that scrolls to fit says so in the log.
        seen_ << path + (window->findChild<QScrollArea*>(QStringLiteral("ScreenFitScroll")) ? QStringLiteral(" (scrolls)") : QString());
        const QStringList faults = look(window, topLevel);
        EXPECT_TRUE(faults.isEmpty()) << path.toStdString() << ": " << faults.join("; ").toStdString();
        if (depth >= kDepth)
            return;
        // The print preview and the report designer are looked at, not
        // worked: their tools open menus and the system's own dialogs.
        for (const char* engine : {"ReportPreview", "ReportDesigner", "ReportPrintDialog", "ReportPageSetupDialog",
                                   "QPrintPreviewDialog"})
            if (window->inherits(engine))
                return;
        QStringList names;
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->isVisibleTo(window) && b->isEnabled() && !b->isCheckable() && !b->menu() && !endsOrWrites(b)
                && !b->objectName().isEmpty())
                names << b->objectName();
        names.removeDuplicates();
        QPointer<QWidget> w = window;
        for (const QString& name : names) {
            if (!w && reopen)
                w = reopen();
            if (!w || !w->isVisible())
                return;
            auto* b = w->findChild<QPushButton*>(name);
            if (!b || !b->isVisibleTo(w) || !b->isEnabled())
                continue;
            const QString step = path + QStringLiteral(" › ") + plain(b->text());
            const QList<QWidget*> before = openWindows();
            hooks_.push_back([this, step, depth](QDialog* d) {
                walk(d, true, step + QStringLiteral(" [") + d->windowTitle() + QLatin1Char(']'), depth + 1);
                d->reject();
            });
            b->click();
            processEvents();
            hooks_.pop_back();
            for (QWidget* opened : openWindows())
                if (!before.contains(opened)) {
                    walk(opened, false, step + QStringLiteral(" [") + opened->windowTitle() + QLatin1Char(']'), kDepth);
                    opened->close();
                    processEvents();
                }
            if (Formczsm)
                Formczsm->close();
        }
    }

    static constexpr int kDepth = 2;
    QScreen* screen_ = nullptr;
    QStringList seen_;
    // What the dialog shown now is handed to: the innermost click's walk,
    // else rejected.
    std::vector<Msg::DialogHook> hooks_{[](QDialog* d) { d->reject(); }};
};

// Every window at 1024×768 shows its close box and its 返回.
TEST_F(SmallScreen, EveryWindowShowsItsCloseBoxAndReturn)
{
    // The navigation buttons and the menu lead to the entries of the table.
    for (const QString& name : tableEntries()) {
        SCOPED_TRACE(name.toStdString());
        CloseOtherForms();
        if (Formczsm)
            Formczsm->close();
        processEvents();
        QAction* item = MainMenuHandlers::instance()->item(name);
        const QString path = item ? item->text() : name;
        const auto open = [this, name, path]() -> QWidget* {
            hooks_.push_back([this, path](QDialog* d) {
                walk(d, true, path + QStringLiteral(" [") + d->windowTitle() + QLatin1Char(']'), 1);
                d->reject();
            });
            MainMenuHandlers::instance()->itemClick(name);
            processEvents();
            hooks_.pop_back();
            const QList<QWidget*> open = openWindows();
            return open.size() == 1 ? open.front() : nullptr;
        };
        if (QWidget* window = open()) {
            walk(window, false, path, 0, open);
        } else if (const QList<QWidget*> beside = windowsBeside(); !beside.isEmpty()) {
            walk(beside.front(), true, path, kDepth);
            beside.front()->close();
        }
    }
    CloseOtherForms();
    processEvents();
    // What the walk reached, for a reader of the log.
    std::printf("%s\n", qPrintable(seen_.join('\n')));
}

} // namespace
