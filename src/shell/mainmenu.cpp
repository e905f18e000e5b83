#include "shell/mainmenu.h"
#include "ledger/stock.h"
#include "core/dbhouse.h"
#include "core/global.h"
#include "shell/data/operators.h"
#include "shell/mainform.h"
#include "core/sharedglobals.h"
#include "windowkit/windows.h"
#include "platform/db/dberror.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QDate>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

enum : unsigned { Hidden = 2 };

struct ItemDef {
    const char* parent;  // nullptr for a top-level item
    const char* name;
    const char* caption;  // "-" for a separator
    unsigned state;       // Hidden: never shown, whatever the rights
};

// The whole menu in its stored order. Whether an item can be chosen is the
// operator's rights alone (showRights).
const ItemDef kItems[] = {
    {nullptr, "m_jcsjgl", "基础数据管理", 0},
    {"m_jcsjgl", "s_khgl", "客户管理", 0},
    {"m_jcsjgl", "s_gysgl", "供应商管理", 0},
    {"m_jcsjgl", "s_spsz", "商品资料设置", 0},
    {"m_jcsjgl", "s_ywygl", "业务员管理", 0},
    {"m_jcsjgl", "N8", "-", 0},
    {"m_jcsjgl", "s_jcsz", "基础数据设置", 0},
    {"m_jcsjgl", "N23", "-", 0},
    {"m_jcsjgl", "N24", "仓库名称设置", 0},

    {nullptr, "m_ddgl", "仓库管理", 0},
    {"m_ddgl", "N1", "进货入库管理", 0},
    {"m_ddgl", "s_ckdgl", "销售出库单管理", 0},
    {"m_ddgl", "N32", "-", 0},
    {"m_ddgl", "s_cgddgl", "入库对帐单管理", 0},
    {"m_ddgl", "s_xsddgl", "出库对帐单管理", 0},
    {"m_ddgl", "N21", "-", 0},
    {"m_ddgl", "s_yskgl", "销售应收款管理", Hidden},
    {"m_ddgl", "s_yfkgl", "进货应付款管理", Hidden},
    {"m_ddgl", "N43", "-", Hidden},
    {"m_ddgl", "s_ckpl", "出库单批量操作管理", 0},
    {"m_ddgl", "N4", "入库单批量操作管理", 0},
    {"m_ddgl", "N2", "-", 0},
    {"m_ddgl", "N3", "库存管理", 0},
    {"m_ddgl", "N15", "-", 0},
    {"m_ddgl", "N16", "入库退货管理", 0},
    {"m_ddgl", "N17", "出库退货管理", 0},
    {"m_ddgl", "N25", "-", 0},
    {"m_ddgl", "N26", "调拨管理", 0},
    {"m_ddgl", "N27", "申请单(请货单)", Hidden},
    {"m_ddgl", "N31", "-", 0},
    {"m_ddgl", "N33", "报损出库管理", 0},
    {"m_ddgl", "N34", "年月日进销存表", 0},
    {"m_ddgl", "N20", "单个商品进销存明细表", 0},
    {"m_ddgl", "N55", "财务收支管理", 0},
    {"m_ddgl", "N35", "财务收款对账管理", 0},

    {nullptr, "m_ddcx", "查询管理", 0},
    {"m_ddcx", "s_yskcx", "销售应收款查询", Hidden},
    {"s_yskcx", "s_khqktj", "客户应收款统计", 0},
    {"s_yskcx", "s_khqkcx", "客户收款明细查询", 0},
    {"m_ddcx", "s_yfkcx", "采购应付款查询", Hidden},
    {"s_yfkcx", "s_qgystj", "采购欠供货商金额统计", 0},
    {"s_yfkcx", "s_qgyscx", "采购还款明细查询", 0},
    {"m_ddcx", "N37", "-", Hidden},
    {"m_ddcx", "s_ckhzcx", "销售出库汇总查询(利润查询)", 0},
    {"s_ckhzcx", "s_khhz", "客户销售出库汇总", 0},
    {"s_ckhzcx", "s_sphz", "商品销售出库汇总", 0},
    {"s_ckhzcx", "s_ywyhz", "业务员销售汇总", 0},
    {"s_ckhzcx", "s_khjsphz", "客户及商品销售汇总", 0},
    {"s_ckhzcx", "N5", "-", 0},
    {"s_ckhzcx", "N99", "结算方式统计", 0},
    {"m_ddcx", "N9", "-", 0},
    {"m_ddcx", "N18", "入库情况查询", 0},
    {"m_ddcx", "N19", "出库情况查询", 0},
    {"m_ddcx", "N22", "-", 0},
    {"m_ddcx", "N28", "入库明细查询", 0},
    {"m_ddcx", "N29", "出库明细查询", 0},
    {"m_ddcx", "N30", "调拨明细查询", 0},
    {"m_ddcx", "N36", "-", 0},
    {"m_ddcx", "N39", "入库情况明细查询", 0},
    {"m_ddcx", "N38", "出库情况明细查询", 0},
    {"m_ddcx", "N40", "-", 0},
    {"m_ddcx", "N41", "销售退货明细查询", 0},

    {nullptr, "m_xtwh", "系统维护管理", 0},
    {"m_xtwh", "N49", "操作员管理", 0},
    {"m_xtwh", "N50", "操作员授权管理", 0},

    {nullptr, "m_help", "帮助", 0},
    {"m_help", "N12", "软件使用说明", 0},
    {"m_help", "N6", "在线帮助", 0},
    {"m_help", "N13", "-", 0},
    {"m_help", "N14", "数据备份与恢复", 0},

    {nullptr, "N10", "退出管理", 0},
    {"N10", "N11", "退出", 0},
};

struct ButtonDef {
    const char* name;
    const char* caption;
    int width;
    bool hidden;
    const char* opens;  // the window table entry it opens, whose right it takes
};

// The navigation buttons from top to bottom; each opens its function as the
// function's menu item does.
const ButtonDef kButtons[] = {
    {"spSkinButton5", "进货入库管理", 133, false, "N1"},
    {"spSkinButton3", "销售出库单", 133, false, "s_ckdgl"},
    {"spSkinButton6", "入库退货管理", 133, false, "N16"},
    {"spSkinButton8", "出库退货管理", 133, false, "N17"},
    {"spSkinButton4", "库存管理", 133, false, "N3"},
    {"spSkinButton9", "财务收支管理", 133, false, "N55"},
    {"spSkinButton10", "财务应收账期管理", 138, false, "N35"},
    {"spSkinButton7", "财务应付款对账", 140, false, "spSkinButton7"},
    {"spSkinButton13", "基础数据管理", 133, false, "s_jcsz"},
    {"spSkinButton2", "进货应付款", 133, true, "s_yfkgl"},
    {"spSkinButton1", "借支单打印", 133, true, "spSkinButton1"},
};

// 退出管理 › 退出 takes no right: the program can always be ended.
bool alwaysThere(const QString& name) { return name == QLatin1String("N10") || name == QLatin1String("N11"); }

MainMenuHandlers* g_instance = nullptr;

// The whole text as an integer, else a conversion error naming the text.
int toInteger(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(ConversionError::notAWholeNumber(text).toStdString());
    return v;
}

} // namespace

MainMenuHandlers::MainMenuHandlers(TFormmain* mainWindow) : QObject(mainWindow), main_(mainWindow)
{
    setObjectName(QStringLiteral("MainMenuHandlers"));
    g_instance = this;

    QMenuBar* bar = main_->MainMenu1();
    QSet<QString> parents;
    for (const ItemDef& d : kItems)
        if (d.parent)
            parents.insert(QString::fromLatin1(d.parent));

    QHash<QString, QMenu*> menus;
    for (const ItemDef& d : kItems) {
        const QString name = QString::fromLatin1(d.name);
        const QString caption = QString::fromUtf8(d.caption);
        QAction* a = nullptr;
        if (!d.parent || parents.contains(name)) {
            QMenu* m = d.parent ? menus.value(QString::fromLatin1(d.parent))->addMenu(caption) : bar->addMenu(caption);
            m->setObjectName(name);
            menus.insert(name, m);
            a = m->menuAction();
        } else {
            QMenu* owner = menus.value(QString::fromLatin1(d.parent));
            const bool separator = caption == QLatin1String("-");
            // A separator has no text: the style would print it at the line's left end.
            a = new QAction(separator ? QString() : caption, owner);
            if (separator)
                a->setSeparator(true);
            else
                connect(a, &QAction::triggered, this, [this, name] { itemClick(name); });
            owner->addAction(a);
        }
        a->setObjectName(name);
        a->setVisible(!(d.state & Hidden));
    }
    // The menu names the manual's key; the key itself is taken everywhere
    // (eventFilter), the open menu included.
    if (QAction* manual = item(QStringLiteral("N12"))) {
        manual->setShortcut(QKeySequence(Qt::Key_F1));
        manual->setShortcutContext(Qt::WidgetShortcut);
    }
    showRights();

    QFrame* pcssz = main_->Pcssz();
    auto* layout = qobject_cast<QVBoxLayout*>(pcssz->layout());
    if (!layout)
        layout = new QVBoxLayout(pcssz);
    layout->setContentsMargins(1, 9, 0, 4);
    layout->setSpacing(10);
    for (const ButtonDef& b : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), pcssz);
        const QString name = QString::fromLatin1(b.name);
        button->setObjectName(name);
        // As wide as stored, but never past the panel (the widest are).
        button->setFixedHeight(38);
        button->setMaximumWidth(b.width);
        button->setVisible(!b.hidden);
        connect(button, &QPushButton::clicked, this, [this, name] { buttonClick(name); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    qApp->installEventFilter(this);
}

MainMenuHandlers::~MainMenuHandlers()
{
    if (g_instance == this)
        g_instance = nullptr;
}

MainMenuHandlers* MainMenuHandlers::instance() { return g_instance; }

bool MainMenuHandlers::eventFilter(QObject* watched, QEvent* e)
{
    // Taken where the key first reaches a widget, the focused one of the
    // window in front, whatever that window does with keys itself.
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType() || !LoginSucceeded)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(e);
    if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    itemClick(QStringLiteral("N12"));
    return true;
}

QAction* MainMenuHandlers::item(const QString& name) const
{
    return main_->MainMenu1()->findChild<QAction*>(name);
}

bool MainMenuHandlers::openEntry(const QString& key, bool closeOthers)
{
    // Without the right nothing closes; an entry whose window is not part of
    // this build does nothing at all.
    return OpenRegisteredWindow(key, closeOthers ? std::function<void()>(CloseOtherForms) : nullptr);
}

namespace {
// An item can be chosen when the operator holds its function, a menu when he
// holds it or anything shown under it: a function granted alone is reached
// through the menus above it. Separators stay as they are.
bool showHeld(QAction* a)
{
    if (a->isSeparator())
        return false;
    const QString name = a->objectName();
    bool held = alwaysThere(name) || HoldsFunction(WindowRight(name));
    if (QMenu* m = a->menu())
        for (QAction* s : m->actions())
            held = (showHeld(s) && s->isVisible()) || held;
    a->setEnabled(held);
    return held;
}
} // namespace

void MainMenuHandlers::showRights()
{
    for (QAction* a : main_->MainMenu1()->actions())
        showHeld(a);
}

void MainMenuHandlers::itemClick(const QString& name)
{
    if (name == QLatin1String("N11"))
        main_->close();
    else if (name == QLatin1String("N12"))
        openEntry(name, false);  // the manual closes no window
    else if (name == QLatin1String("N27"))
        N27Click();
    else if (name == QLatin1String("N55"))
        N55Click();
    else
        openEntry(name, true);
}

void MainMenuHandlers::buttonClick(const QString& buttonName)
{
    // A function opens one way whichever door is used: a button does what
    // its function's item does (财务收支管理 closes nothing here either).
    for (const ButtonDef& b : kButtons) {
        if (buttonName != QLatin1String(b.name))
            continue;
        itemClick(QString::fromLatin1(b.opens));
        return;
    }
}

void MainMenuHandlers::N27Click()
{
    QList<QMdiSubWindow*> before;
    const bool opened = OpenRegisteredWindow(QStringLiteral("N27"), [&] {
        PurchaseDocKind = QStringLiteral("申请单");
        CloseOtherForms();
        before = main_->mdiArea()->subWindowList();
    });
    if (!opened)
        return;
    for (QMdiSubWindow* w : main_->mdiArea()->subWindowList()) {
        if (before.contains(w))
            continue;
        w->setWindowTitle(QStringLiteral("申请单管理"));
        if (w->widget())
            w->widget()->setWindowTitle(QStringLiteral("申请单管理"));
    }
}

void MainMenuHandlers::N55Click()
{
    // The income and expense book stays as it is when it is open.
    openEntry(QStringLiteral("N55"), false);
}

void MainMenuHandlers::MSNPopUpClick()
{
    OpenRegisteredWindow(QStringLiteral("MSNPopUp"), [] {
        const int days = toInteger(Global->strts);
        OpenExpiringStock(dbhouse->qkcr, QDate::currentDate().addDays(days), Global->str_ckmc);
        CloseOtherForms();
    });
}

void MainMenuHandlers::MSNPopUp2Click()
{
    OpenRegisteredWindow(QStringLiteral("MSNPopUp2"), [] {
        dbhouse->qfycx.reopen(QStringLiteral("select * from dd_fyb where ckmc= :ckmc and fysr= :fysr order by khbh "),
                              {{QStringLiteral("ckmc"), Global->str_ckmc},
                               {QStringLiteral("fysr"), QDate::currentDate().toString(QStringLiteral("MM-dd"))}});
        CloseOtherForms();
    });
}

void ApplyMenuRights()
{
    HoldFunctions(CurrentUserCode, RightsOf(CurrentUserCode));
    if (MainMenuHandlers* menu = MainMenuHandlers::instance())
        menu->showRights();
}
