#include "coretest.h"
#include "shell/czsm.h"
#include "masterdata/categorypicker.h"
#include "masterdata/categorytree.h"
#include "platform/ui/treeview.h"
#include "subsystemwindows.h"
#include "windowkit/windows.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <map>
#include <optional>
#include <vector>

// Every function an operator can be granted, against every way the program
// opens it, for an operator who holds it alone, one who holds every other
// function, one who holds none, and admin. The ways are read from the
// program itself: every item of the menu at every level, every navigation
// button, every entry of the window table, and the buttons of windows that
// open another function's window; so a way added later without the check
// shows here.
namespace {

// The items of the menu bar, every level, separators left out.
QList<QAction*> menuItems()
{
    QList<QAction*> out;
    for (QAction* a : Formmain->MainMenu1()->findChildren<QAction*>())
        if (!a->objectName().isEmpty() && !a->isSeparator())
            out << a;
    return out;
}

// The menu an item lies in (nullptr for a top-level item).
QAction* parentItem(QAction* a)
{
    for (QAction* m : Formmain->MainMenu1()->findChildren<QAction*>())
        if (m->menu() && m->menu()->actions().contains(a))
            return m;
    return nullptr;
}

// Whether a clerk reaches the item: it and every menu above it can be chosen.
bool reachable(QAction* a)
{
    for (; a; a = parentItem(a))
        if (!a->isEnabled())
            return false;
    return true;
}

// Whether the item is shown: it and every menu above it.
bool shown(QAction* a)
{
    for (; a; a = parentItem(a))
        if (!a->isVisible())
            return false;
    return true;
}

QList<QPushButton*> navigationButtons() { return Formmain->Pcssz()->findChildren<QPushButton*>(); }

// 退出管理 › 退出 ends the program whatever the rights.
bool alwaysThere(const QString& name) { return name == "N10" || name == "N11"; }

} // namespace

class OperatorRights : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InstallSubsystemWindows();
        // A manual page, so that 软件使用说明 opens its window.
        QDir().mkpath(programDir() + "操作说明");
        QFile page(programDir() + "操作说明/使用说明.html");
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body>说明</body></html>");
        page.close();
        addOperator("clerk", "7", "002");
        // A stock-in and a purchase for the buttons that turn them into
        // documents of another function.
        sqlExec("insert into dd_ckmcb(ckbh,ckmc,sfzck) values('1','总仓','是')");
        sqlExec("insert into dd_spmcb(spbh,spmc,dw,jhdj,xsdj) values('P1','可乐','瓶',2,3)");
        const QVariantMap today{{"d", QDate::currentDate().toString("yyyy-MM-dd")}};
        sqlExec("insert into dd_rkhzb(ddbh,khbh,khmc,drq,czy,ckmc,sl,je) values('RK0001','G01','华联',:d,'admin','总仓',1,2)",
                today);
        sqlExec("insert into dd_rkmxb(ddbh,khbh,khmc,spbh,spmc,dw,sl,dj,je,ckmc,drq,czy) "
                "values('RK0001','G01','华联','P1','可乐','瓶',1,2,2,'总仓',:d,'admin')",
                today);
        sqlExec("insert into dd_cghzb(cgdh,djlx,khbh,khmc,sl,je,drq,czy) values('CG0001','采购单','G01','华联',1,2,:d,'admin')",
                today);
        sqlExec("insert into dd_cgmxb(cgdh,djlx,khbh,khmc,spbh,spmc,dw,sl,dj,je,drq,czy) "
                "values('CG0001','采购单','G01','华联','P1','可乐','瓶',1,2,2,:d,'admin')",
                today);
    }

    // The functions of the rights catalogue.
    QStringList catalogue()
    {
        QStringList out;
        for (const char* sql : {"select group_concat(ownerename, '|') from fcd", "select group_concat(funcename, '|') from scd"})
            out << sqlValue(QString::fromLatin1(sql)).toString().split('|');
        return out;
    }

    // The clerk logs in through the login dialog holding exactly `rights`.
    void loginWith(const QStringList& rights)
    {
        sqlExec("delete from yhqxb where loginuser='clerk'");
        if (!rights.isEmpty()) {
            QStringList rows;
            QVariantMap names;
            for (int i = 0; i < rights.size(); ++i) {
                rows << QStringLiteral("('clerk',:f%1,'')").arg(i);
                names.insert(QStringLiteral("f%1").arg(i), rights[i]);
            }
            sqlExec("insert into yhqxb(loginuser,funcename,funccname) values" + rows.join(','), names);
        }
        ASSERT_TRUE(login("clerk", "7"));
    }

    void closeEverything()
    {
        CloseOtherForms();
        if (Formczsm)
            Formczsm->close();
        processEvents();
    }

    // What a way of opening did: it opened a window (a work window, a
    // dialog or the manual's window), or it was refused with "您没有此权限！"
    // and nothing else was said. What it opened is closed again; a window
    // open before stays unless the way opened one.
    enum Outcome { Opened, Refused, Other };
    Outcome attempt(const std::function<void()>& open)
    {
        msgs.clear();
        const QList<QWidget*> before = openWindows();
        int dialogs = 0;
        onDialog([&](QDialog* d) {
            ++dialogs;
            d->reject();
        });
        open();
        processEvents();
        forgetDialogHandlers();
        const bool manual = Formczsm && Formczsm->isVisible();
        const bool opened = dialogs > 0 || manual || openWindows() != before;
        const bool refused = msgs.texts() == QStringList{"您没有此权限！"};
        const bool untouched = openWindows() == before;
        if (manual)
            Formczsm->close();
        processEvents();
        if (opened && !refused)
            return Opened;
        if (refused && untouched)
            return Refused;
        return Other;
    }

    // The ways of opening a function that the program lists: the menu item
    // of that name, the window table's entries that take its right.
    QStringList entriesTaking(const QString& function)
    {
        QStringList out;
        for (const QString& k : RegisteredWindowNames())
            if (WindowRight(k) == function)
                out << k;
        out.sort();
        return out;
    }

    // The buttons of windows that open another function's window, as the
    // windows themselves carry them (FunctionOpener): every window of the
    // table is opened by admin and read, so a button added later is among
    // them. Each with the entry of the window it lies in and the entry it
    // opens.
    struct OtherOpener {
        QString list;
        QString button;
        QString opens;
    };
    std::vector<OtherOpener> otherOpeners()
    {
        std::vector<OtherOpener> out;
        [&] { ASSERT_TRUE(login("admin", "1")); }();
        for (const QString& k : RegisteredWindowNames()) {
            closeEverything();
            const auto read = [&](const QWidget* window) {
                for (const auto& [button, opens] : FunctionOpeners(window))
                    out.push_back({k, button->objectName(), opens});
            };
            onDialog([&](QDialog* d) {
                read(d);
                d->reject();
            });
            MainMenuHandlers::instance()->itemClick(k);
            processEvents();
            forgetDialogHandlers();
            for (QWidget* w : openWindows())
                read(w);
        }
        closeEverything();
        msgs.clear();
        return out;
    }

    // The opener's button clicked in its window, opened as its item opens it
    // (a dialog's while the dialog is shown).
    Outcome otherOpener(const OtherOpener& o)
    {
        closeEverything();
        std::optional<Outcome> out;
        const auto press = [&](QWidget* window) {
            auto* button = window->findChild<QAbstractButton*>(o.button);
            if (!button)
                return;
            out = attempt([&] { button->click(); });
            // The question before the document is made is answered by the log.
            msgs.clear();
        };
        onDialog([&](QDialog* d) {
            press(d);
            d->reject();
        });
        MainMenuHandlers::instance()->itemClick(o.list);
        processEvents();
        if (!out)
            forgetDialogHandlers();
        for (QWidget* w : openWindows())
            if (!out)
                press(w);
        EXPECT_TRUE(out.has_value()) << o.list.toStdString() << " shows no " << o.button.toStdString();
        return out.value_or(Other);
    }
};

// What the program lists fits together: every function of the catalogue is
// a menu, an item, or the right of an entry of the window table, and every
// item and entry takes a right the catalogue lists.
TEST_F(OperatorRights, EveryOpenerTakesARightTheCatalogueLists)
{
    const QStringList functions = catalogue();
    ASSERT_GT(functions.size(), 50);
    for (QAction* a : menuItems()) {
        const QString name = a->objectName();
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(functions.contains(name));
        if (!a->menu() && !alwaysThere(name)) {
            EXPECT_TRUE(HasWindowOpener(name)) << "an item opens through the window table";
            EXPECT_EQ(WindowRight(name), name);
        }
    }
    for (const QString& k : RegisteredWindowNames()) {
        SCOPED_TRACE(k.toStdString());
        EXPECT_TRUE(functions.contains(WindowRight(k)));
    }
    for (const QString& f : functions) {
        SCOPED_TRACE(f.toStdString());
        QAction* a = MainMenuHandlers::instance()->item(f);
        EXPECT_TRUE(a || !entriesTaking(f).isEmpty()) << "a function nothing opens";
    }
    // The buttons inside windows that open another function's window open
    // an entry of the table, whose right the catalogue lists.
    const std::vector<OtherOpener> openers = otherOpeners();
    ASSERT_FALSE(openers.empty());
    for (const OtherOpener& o : openers) {
        SCOPED_TRACE((o.list + " " + o.button).toStdString());
        EXPECT_TRUE(HasWindowOpener(o.opens)) << o.opens.toStdString();
        EXPECT_TRUE(functions.contains(WindowRight(o.opens))) << o.opens.toStdString();
        EXPECT_NE(WindowRight(o.opens), WindowRight(o.list)) << "opens a window of its own function";
    }
}

// The pickers of an entry window add and correct in place what the
// document needs (先添加供货商, 先添加客户, 先添加商品: 新增 and 修改 open
// their editors) for an operator who holds the document's function alone:
// a missing supplier, customer or goods item is added while the document
// is typed, without the right of 供应商管理, 客户管理 or 商品资料设置.
TEST_F(OperatorRights, EntryWindowPickersAddAndCorrectInPlace)
{
    sqlExec("insert into dd_gysmcb(gysbh,gysmc,pyzjh) values('G01','华联','hl')");
    sqlExec("insert into dd_khmcb(khbh,khmc,pyzjh) values('K01','城东便利店','cd')");
    const struct {
        const char* function;
        const char* picker;  // the entry window's button that opens it
    } cases[] = {
        {"N1", "BitBtn7"},        // 先添加供货商
        {"N1", "BitBtn15"},       // 先添加商品
        {"s_ckdgl", "BitBtn7"},   // 先添加客户
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + c.picker);
        loginWith({QString::fromLatin1(c.function)});
        closeEverything();
        MainMenuHandlers::instance()->itemClick(QString::fromLatin1(c.function));
        processEvents();
        ASSERT_EQ(openWindows().size(), 1);
        msgs.clear();
        QStringList editors;
        onDialog([&](QDialog* entry) {
            onDialog([&](QDialog* picker) {
                auto* p = qobject_cast<TCategoryPicker*>(picker);
                ASSERT_NE(p, nullptr) << picker->metaObject()->className();
                // 新增 files the new one under the category chosen in the tree.
                TreeView* tree = p->tree()->view();
                ASSERT_GT(tree->topLevelItemCount(), 0);
                tree->setCurrentItem(tree->topLevelItem(0));
                processEvents();
                for (QPushButton* b : {p->newButton, p->modifyButton}) {
                    EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
                    onDialog([&](QDialog* editor) {
                        editors << b->text();
                        editor->reject();
                    });
                    b->click();
                    processEvents();
                }
                picker->reject();
            });
            clickButton(entry, QString::fromLatin1(c.picker));
            entry->reject();
        });
        clickButton(openWindows().front(), "spSkinButton2");  // 新增
        processEvents();
        forgetDialogHandlers();
        EXPECT_EQ(editors, (QStringList{"新增", "修改"}));
        EXPECT_FALSE(msgs.contains("您没有此权限！"));
    }
    closeEverything();
}

// Before a login, and for an operator with no rights (new, or after
// 全部撤消), the menu offers nothing but 退出, and every item, button and
// entry of the window table refuses.
TEST_F(OperatorRights, WithoutRightsNothingOpens)
{
    for (bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn ? "an operator with no rights" : "before the login");
        if (loggedIn)
            loginWith({});
        for (QAction* a : menuItems()) {
            const QString name = a->objectName();
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(a->isEnabled(), alwaysThere(name) && a->isVisible());
            if (!a->menu() && !alwaysThere(name)) {
                EXPECT_EQ(attempt([&] { MainMenuHandlers::instance()->itemClick(name); }), Refused);
            }
        }
        for (QPushButton* b : navigationButtons()) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_EQ(attempt([&] { b->click(); }), Refused);
        }
        for (const QString& k : RegisteredWindowNames()) {
            SCOPED_TRACE(k.toStdString());
            EXPECT_EQ(attempt([&] { OpenRegisteredWindow(k); }), Refused);
        }
    }
}

// admin holds every function, whatever its rows say.
TEST_F(OperatorRights, AdminOpensEverything)
{
    sqlExec("delete from yhqxb where loginuser='admin'");
    ASSERT_TRUE(login("admin", "1"));
    for (QAction* a : menuItems()) {
        const QString name = a->objectName();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(a->isEnabled(), a->isVisible());
        if (!a->menu() && !alwaysThere(name) && shown(a)) {
            closeEverything();
            EXPECT_TRUE(reachable(a));
            EXPECT_EQ(attempt([&] { a->trigger(); }), Opened);
        }
    }
    for (QPushButton* b : navigationButtons()) {
        SCOPED_TRACE(b->objectName().toStdString());
        closeEverything();
        EXPECT_EQ(attempt([&] { b->click(); }), Opened);
    }
    for (const QString& k : RegisteredWindowNames()) {
        SCOPED_TRACE(k.toStdString());
        closeEverything();
        EXPECT_EQ(attempt([&] { OpenRegisteredWindow(k); }), Opened);
    }
    const std::vector<OtherOpener> openers = otherOpeners();
    ASSERT_FALSE(openers.empty());
    for (const OtherOpener& o : openers) {
        SCOPED_TRACE((o.list + " " + o.button).toStdString());
        EXPECT_EQ(otherOpener(o), Opened);
    }
    closeEverything();
}

// Each function granted alone opens by every way that takes it, the menu
// items above it can be chosen, and every other way refuses; held by an
// operator who holds every other function, it refuses by every way and its
// item cannot be chosen, and a window open before stays open.
TEST_F(OperatorRights, EachFunctionOpensByEveryWayOnlyWhenHeld)
{
    const QStringList functions = catalogue();
    const std::vector<OtherOpener> openers = otherOpeners();
    ASSERT_FALSE(openers.empty());
    std::map<QString, QString> buttonRight;  // each navigation button: the function it opened for
    for (const QString& f : functions) {
        if (alwaysThere(f))
            continue;
        SCOPED_TRACE(f.toStdString());
        QAction* item = MainMenuHandlers::instance()->item(f);
        const QStringList entries = entriesTaking(f);

        // Held alone.
        loginWith({f});
        for (QAction* a : menuItems()) {
            const QString name = a->objectName();
            SCOPED_TRACE("item " + name.toStdString());
            bool above = false;  // a menu over the function's item, which is shown
            for (QAction* p = item && shown(item) ? parentItem(item) : nullptr; p; p = parentItem(p))
                above = above || p == a;
            EXPECT_EQ(a->isEnabled(), a->isVisible() && (name == f || above || alwaysThere(name)));
        }
        if (item && !item->menu() && shown(item)) {
            closeEverything();
            EXPECT_TRUE(reachable(item));
            EXPECT_EQ(attempt([&] { item->trigger(); }), Opened);
        }
        for (const QString& k : RegisteredWindowNames()) {
            SCOPED_TRACE("entry " + k.toStdString());
            closeEverything();
            EXPECT_EQ(attempt([&] { OpenRegisteredWindow(k); }), entries.contains(k) ? Opened : Refused);
        }
        for (QPushButton* b : navigationButtons()) {
            SCOPED_TRACE("button " + b->objectName().toStdString());
            closeEverything();
            const Outcome o = attempt([&] { b->click(); });
            EXPECT_NE(o, Other);
            if (o == Opened) {
                EXPECT_EQ(buttonRight.count(b->objectName()), 0u) << "opens for two functions";
                buttonRight[b->objectName()] = f;
            }
        }

        // Held by everyone but this operator: every other function is his.
        QStringList others = functions;
        others.removeAll(f);
        loginWith(others);
        if (item && !item->menu()) {
            EXPECT_FALSE(reachable(item));
        }
        // A window of another function is open meanwhile, and stays (a
        // refusal that closed it would not count as one).
        closeEverything();
        ASSERT_TRUE(OpenRegisteredWindow(others.contains("N24") ? "N24" : "N26"));
        processEvents();
        for (const QString& k : entries) {
            SCOPED_TRACE("entry " + k.toStdString());
            EXPECT_EQ(attempt([&] { OpenRegisteredWindow(k); }), Refused);
            EXPECT_EQ(attempt([&] { MainMenuHandlers::instance()->itemClick(k); }), Refused);
        }
        for (QPushButton* b : navigationButtons()) {
            if (buttonRight.count(b->objectName()) == 0 || buttonRight[b->objectName()] != f)
                continue;
            SCOPED_TRACE("button " + b->objectName().toStdString());
            EXPECT_EQ(attempt([&] { b->click(); }), Refused);
        }
        for (const OtherOpener& o : openers)
            if (f == WindowRight(o.opens)) {
                SCOPED_TRACE((o.list + " " + o.button).toStdString());
                EXPECT_EQ(otherOpener(o), Refused);
                loginWith({f, WindowRight(o.list)});
                EXPECT_EQ(otherOpener(o), Opened);
            }
        closeEverything();
    }
    // Every navigation button opened for exactly one function.
    for (QPushButton* b : navigationButtons())
        EXPECT_EQ(buttonRight.count(b->objectName()), 1u) << b->objectName().toStdString();
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
}
