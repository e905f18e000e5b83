// Periods typed into the windows that read one: a start after the end, and
// a bound that is no date.
#include "support/admintest.h"
#include "subsystemwindows.h"
#include "core/sharedglobals.h"
#include "finance/finance.h"
#include "masterdata/masterdata.h"
#include "platform/ui/dbgrid.h"
#include "purchase/purchase.h"
#include "windowkit/windows.h"
#include "stockcontrol/ckpdgl.h"
#include "stockcontrol/dccgxx.h"
#include "stockcontrol/stockcontrol.h"
#include "stockin/dcrkxx.h"
#include "stockin/stockin.h"
#include "stockout/dcckxx.h"
#include "stockout/dcddxx.h"
#include "stockout/stockout.h"

#include <QLabel>
#include <QSet>
#include <climits>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <functional>
#include <memory>
#include <tuple>

namespace {

// A window with a period: a work window from its menu item, or a dialog
// made by `make`.
struct PeriodCase {
    // Label for the case, given to SCOPED_TRACE so a failure names the window it happened in.
    const char* name;
    // Menu item handed to OpenRegisteredWindow; it is null in the cases that set `make`, since
    // open() then never reads it.
    const char* item;
    // Object names of the two line edits, looked up with findChild inside the opened window;
    // `from` also picks the tab page that open() brings forward.
    const char* from;
    const char* to;
    const char* query;  // the button that reads the period
    // When set, open() builds the window from this factory instead of the menu, and the caller's
    // `held` owns it.
    std::function<QDialog*()> make = nullptr;
    // Null means the query button also does the first listing, as the loop clicks `list ? list :
    // query`.
    const char* list = nullptr;  // the button that lists first, when another
};

// Factory for a dialog of type D parented to Formmain; each call of the returned lambda makes a
// new one, which open() puts into a unique_ptr.
template <class D>
std::function<QDialog*()> dialog()
{
    return [] { return new D(Formmain); };
}

class PeriodWindows : public AdminTest {
protected:
    void installWindows() override
    {
        InstallSubsystemWindows();
    }

    // One document of each kind today, so that the lists have rows to keep.
    void SetUp() override
    {
        // The base set-up runs first, so the inserts below land in the database it prepares.
        AdminTest::SetUp();
        // Binds :d to today and :czy to the operator only when the statement names them, so
        // statements without placeholders run with an empty map.
        auto put = [this](const QString& sql) {
            QVariantMap v;
            if (sql.contains(QLatin1String(":d")))
                v.insert("d", DateText::today());
            if (sql.contains(QLatin1String(":czy")))
                v.insert("czy", OperatorName);
            sqlExec(sql, v);
        };
        put("insert into dd_spmcb(spbh,spmc,dw,pyzjh) values('A01','圆珠笔','支','yzb')");
        put("insert into dd_kcb(spbh,spmc,dw,ckmc,kcsl) values('A01','圆珠笔','支','总仓',5)");
        // %1 is the header table and %2 its key column; every header gets the same key 'D1',
        // customer and today's date, so each list has one row.
        const QString header = QStringLiteral("insert into %1(%2,khbh,khmc,pyzjh,drq,czy,ckmc,sl,je) values('D1','K1','甲','j',:d,:czy,'总仓',1,10)");
        const QString line = QStringLiteral("insert into %1(%2,khbh,khmc,khpyzjh,drq,czy,ckmc,spbh,spmc,sl,dj,je) "
                                            "values('D1','K1','甲','j',:d,:czy,'总仓','A01','圆珠笔',1,10,10)");
        // Each triple names a header table, its line table and the key column both use; the line
        // row reuses the header's key so the lines belong to that header.
        for (const auto& [headers, lines, key] : {std::tuple{"dd_rkhzb", "dd_rkmxb", "ddbh"}, {"dd_rkhzbth", "dd_rkmxbth", "ddbh"},
                                                  {"dd_ckhzb", "dd_ckmxb", "xsdh"}, {"dd_ckhzbth", "dd_ckmxbth", "xsdh"},
                                                  {"dd_bshzb", "dd_bsmxb", "xsdh"}}) {
            put(header.arg(QLatin1String(headers), QLatin1String(key)));
            put(line.arg(QLatin1String(lines), QLatin1String(key)));
        }
        put("insert into dd_cghzb(cgdh,djlx,khbh,khmc,pyzjh,drq,czy,sl,je) values('C1','采购单','K1','甲','j',:d,:czy,1,10)");
        put("insert into dd_cgmxb(cgdh,djlx,khbh,khmc,drq,czy,spbh,spmc,sl,dj,je) "
            "values('C1','采购单','K1','甲',:d,:czy,'A01','圆珠笔',1,10,10)");
        put("insert into dd_dbhzb(djh,drq,dcckmc,drckmc,dbsl,czy) values('T1',:d,'总仓','东店',1,:czy)");
        put("insert into dd_dbmxb(djh,drq,dcckmc,drckmc,spbh,spmc,dbsl,czy) values('T1',:d,'总仓','东店','A01','圆珠笔',1,:czy)");
        // Two rows that differ only in bz, one for each kind the windows reading dd_hkb list.
        put("insert into dd_hkb(zddh,khbh,khmc,djrq,hkje,bz,czy) values('D1','K1','甲',:d,10,'应收款',:czy),"
            "('D1','K1','甲',:d,10,'应付款',:czy)");
        put("insert into x_jzd(djh,jkr,drq,je) values('J1','甲',:d,10)");
        put("insert into dd_ckpdb(spbh,spmc,drq,ckmc,kcsl,pdsl,czy) values('A01','圆珠笔',:d,'总仓',5,4,:czy)");
    }

    // Opens the case's window as the clerk does, on the page that holds its
    // period; a dialog is kept in `held`.
    QWidget* open(const PeriodCase& c, std::unique_ptr<QDialog>& held)
    {
        // Earlier windows are closed and their events run first, so the active subwindow read
        // below is the one this case opens.
        CloseOtherForms();
        processEvents();
        QWidget* window = nullptr;
        if (c.make) {
            held.reset(c.make());
            held->show();
            held->activateWindow();
            // EXPECT rather than ASSERT: gtest's ASSERT macros only work in functions returning
            // void, and this one returns a pointer.
            EXPECT_TRUE(QTest::qWaitForWindowActive(held.get()));
            window = held.get();
        } else {
            // The main form is made active first so the registered window opens as a subwindow of
            // its MDI area.
            Formmain->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(Formmain));
            // An item that does not open gives null, which fails the caller's ASSERT_NE.
            if (!OpenRegisteredWindow(QString::fromLatin1(c.item)))
                return nullptr;
            processEvents();
            QMdiSubWindow* sub = Formmain->mdiArea()->activeSubWindow();
            window = sub ? sub->widget() : nullptr;
        }
        // Walks up from the field to the window; a QTabWidget keeps its pages in an inner stacked
        // widget, so a page's grandparent is the tab widget, and each enclosing page is made
        // current so the field can be seen.
        auto* from = window ? window->findChild<QLineEdit*>(QString::fromLatin1(c.from)) : nullptr;
        for (QWidget* w = from ? from->parentWidget() : nullptr; w && w != window; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()); tabs && tabs->indexOf(w) >= 0)
                tabs->setCurrentWidget(w);
        return window;
    }

    // The text of the label the clerk reads just left of a field, on its
    // line: found by where the labels stand on the screen.
    static QString labelLeftOf(QWidget* field)
    {
        // Both rectangles are in global coordinates, so labels and fields in different parent
        // widgets compare directly.
        const QRect at(field->mapToGlobal(QPoint(0, 0)), field->size());
        QString text;
        // INT_MIN lets the first match win; after that a label replaces it only when its right
        // edge is further right, i.e. closer to the field. With labels ending at x 60 and 90 left
        // of a field at 100, the one ending at 90 is kept.
        int nearest = INT_MIN;
        for (QLabel* label : field->window()->findChildren<QLabel*>()) {
            // Hidden labels, such as those on other tab pages, are never chosen.
            if (!label->isVisible())
                continue;
            const QRect l(label->mapToGlobal(QPoint(0, 0)), label->size());
            // A label counts as on the field's line when its vertical centre lies between the
            // field's top and bottom.
            if (l.right() < at.left() && l.center().y() >= at.top() && l.center().y() <= at.bottom() && l.right() > nearest) {
                nearest = l.right();
                text = label->text();
            }
        }
        // Empty when no label qualifies; the test's EXPECT_FALSE on emptiness catches that.
        return text;
    }

    // What a window shows: the rows of its grids and the texts of its labels.
    static QStringList shown(QWidget* window)
    {
        // One line per grid with its row count, then each row's cells joined by '|', then every
        // label's text; comparing two such lists shows whether a grid or label changed.
        QStringList out;
        for (DbGrid* grid : window->findChildren<DbGrid*>()) {
            QAbstractItemModel* m = grid->model();
            out << QStringLiteral("%1: %2 rows").arg(grid->objectName()).arg(m->rowCount());
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < m->columnCount(); ++c)
                    cells << m->index(r, c).data().toString();
                out << cells.join(QLatin1Char('|'));
            }
        }
        for (QLabel* label : window->findChildren<QLabel*>())
            out << label->text();
        return out;
    }
};

} // namespace

// The window says which two dates are the wrong way round, naming the
// fields as the labels beside them do, sends the clerk back to the start,
// and keeps what it showed: nothing is read.
TEST_F(PeriodWindows, EveryWindowWithAPeriodRefusesItAndKeepsWhatItShowed)
{
    // 财务收支管理 appears twice, once for each of its periods, and 入库对帐管理的对帐单 lists with one button but
    // queries with another.
    const PeriodCase cases[] = {
        {"入库管理", "N1", "Edit2", "Edit3", "spSkinButton5"},
        {"入库退货管理", "N16", "Edit2", "Edit3", "spSkinButton5"},
        {"出库退货管理", "N17", "Edit2", "Edit3", "spSkinButton5"},
        {"入库情况查询", "N18", "Edit2", "Edit3", "spSkinButton5"},
        {"出库情况查询", "N19", "Edit2", "Edit3", "spSkinButton5"},
        {"单个商品进货出库明细查询", "N20", "Edit2", "Edit3", "BitBtn1"},
        {"调拨管理", "N26", "Edit2", "Edit3", "spSkinButton5"},
        {"采购管理", "N27", "Edit2", "Edit3", "spSkinButton5"},
        {"入库明细查询", "N28", "Edit2", "Edit3", "spSkinButton5"},
        {"出库明细查询", "N29", "Edit2", "Edit3", "spSkinButton5"},
        {"调拨明细查询", "N30", "Edit2", "Edit3", "spSkinButton5"},
        {"报损管理", "N33", "Edit2", "Edit3", "spSkinButton5"},
        {"进销存报表", "N34", "Edit2", "Edit3", "BitBtn1"},
        {"销售出库情况明细查询", "N38", "Edit2", "Edit3", "spSkinButton5"},
        {"入库情况明细查询", "N39", "Edit2", "Edit3", "spSkinButton5"},
        {"入库单批量操作管理", "N4", "Edit2", "Edit3", "spSkinButton5"},
        {"销售出库退货明细查询", "N41", "Edit2", "Edit3", "spSkinButton5"},
        {"财务收支管理 收入", "N55", "Edit2", "Edit3", "BitBtn1"},
        {"财务收支管理 支出", "N55", "Edit5", "Edit6", "BitBtn11"},
        {"结算方式统计", "N99", "Edit2", "Edit3", "BitBtn1"},
        {"入库对帐管理", "s_cgddgl", "Edit2", "Edit3", "spSkinButton5"},
        {"入库对帐管理的对帐单", "s_cgddgl", "Edit2", "Edit3", "spSkinButton1", nullptr, "spSkinButton5"},
        {"出库单管理", "s_ckdgl", "Edit2", "Edit3", "spSkinButton5"},
        {"出库单批量操作管理", "s_ckpl", "Edit2", "Edit3", "spSkinButton5"},
        {"客户汇总统计", "s_khhz", "Edit2", "Edit3", "BitBtn1"},
        {"客户及商品销售汇总", "s_khjsphz", "Edit2", "Edit3", "BitBtn1"},
        {"客户收款明细查询", "s_khqkcx", "Edit60", "Edit61", "BitBtn61"},
        {"还供应商货款查询", "s_qgyscx", "Edit60", "Edit61", "BitBtn61"},
        {"商品出库汇总查询", "s_sphz", "Edit2", "Edit3", "BitBtn1"},
        {"出库对帐单管理", "s_xsddgl", "Edit2", "Edit3", "spSkinButton5"},
        {"进货应付款管理", "s_yfkgl", "Edit2", "Edit3", "spSkinButton5"},
        {"应收款管理", "s_yskgl", "Edit2", "Edit3", "spSkinButton5"},
        {"业务员销售汇总", "s_ywyhz", "Edit2", "Edit3", "BitBtn1"},
        {"借支单管理", "spSkinButton1", "Edit2", "Edit3", "BitBtn1"},
        {"仓库盘点管理", nullptr, "Edit2", "Edit3", "BitBtn1", dialog<TFormckpdgl>()},
        {"选择入库单", nullptr, "Edit2", "Edit3", "BitBtn1", dialog<TFormdcrkxx>()},
        {"选择出库单", nullptr, "Edit2", "Edit3", "BitBtn1", dialog<TFormdcckxx>()},
        {"选择订单", nullptr, "Edit2", "Edit3", "BitBtn1", dialog<TFormdcddxx>()},
        {"选择申请单", nullptr, "Edit2", "Edit3", "BitBtn1", dialog<TFormdccgxx>()},
    };
    // Counts the cases whose first listing showed a seeded product or customer.
    int listsWithRows = 0;
    QSet<QString> labelsSeen;
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so a case's dialog is deleted when its iteration ends.
        std::unique_ptr<QDialog> held;
        QWidget* window = open(c, held);
        ASSERT_NE(window, nullptr);
        auto* from = child<QLineEdit>(window, QString::fromLatin1(c.from));
        auto* to = child<QLineEdit>(window, QString::fromLatin1(c.to));
        ASSERT_TRUE(from && to);
        // Today's documents listed (where the window lists them by itself).
        clickButton(window, QString::fromLatin1(c.list ? c.list : c.query));
        processEvents();
        // Messages from the listing are dropped so only the refusal is compared.
        msgs.clear();
        const QStringList before = shown(window);
        // The bool adds 0 or 1.
        listsWithRows += before.join('\n').contains(QStringLiteral("圆珠笔")) || before.join('\n').contains(QStringLiteral("甲"));

        // The start, 10 March, is nine days after the end, 1 March, so the pair is the wrong way
        // round.
        typeText(from, "2026-03-10");
        typeText(to, "2026-03-01");
        clickButton(window, QString::fromLatin1(c.query));
        processEvents();
        const QString fromLabel = labelLeftOf(from), toLabel = labelLeftOf(to);
        EXPECT_FALSE(fromLabel.isEmpty());
        EXPECT_FALSE(toLabel.isEmpty());
        // The two field names in the message are whatever labels sit to their left, so one
        // template covers windows labelled 日期从/到 and those with their own labels.
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("%1“2026-03-10”不能晚于%2“2026-03-01”！").arg(fromLabel, toLabel)});
        labelsSeen.insert(fromLabel + QLatin1Char('/') + toLabel);
        EXPECT_EQ(shown(window), before);
        // Focus goes back to the start field with its whole text selected, ready to be typed over.
        EXPECT_EQ(QApplication::focusWidget(), from);
        EXPECT_EQ(from->selectedText(), "2026-03-10");
        if (held)
            held->close();
    }
    CloseOtherForms();
    // 30 of the 39 cases must have had a seeded row to keep.
    EXPECT_GE(listsWithRows, 30);  // most lists had rows to keep
    // The lists' "日期从 … 到 …", and the labels of their own that some windows have.
    EXPECT_TRUE(labelsSeen.contains("日期从/到"));
    EXPECT_TRUE(labelsSeen.contains("盘点日期从/到"));
}

// A bound of the period that is no date, or an empty one where the window
// needs both, is named as typed in the clerk's words. A document list then
// lists nothing, and its lines go with it.
TEST_F(PeriodWindows, ADateThatIsNoDateIsNamedInChineseAndTheLinesFollowTheList)
{
    const struct {
        PeriodCase window;
        const char* from;
        const char* message;
        // Set only where the window has a list grid dbgrid3 and a line grid DBGrid2 below it.
        bool linesFollow = false;  // a document list with its lines below
    } cases[] = {
        {{"入库管理", "N1", "Edit2", "Edit3", "spSkinButton5"}, "2026-13-45", "“2026-13-45”不是有效的日期", true},
        {{"采购管理", "N27", "Edit2", "Edit3", "spSkinButton5"}, "2026-02-30", "“2026-02-30”不是有效的日期", true},
        {{"调拨管理", "N26", "Edit2", "Edit3", "spSkinButton5"}, "2026-02-30", "“2026-02-30”不是有效的日期", true},
        {{"报损管理", "N33", "Edit2", "Edit3", "spSkinButton5"}, "2026-02-30", "“2026-02-30”不是有效的日期", true},
        {{"调拨明细查询", "N30", "Edit2", "Edit3", "spSkinButton5"}, "2026.02.30", "“2026.02.30”不是有效的日期"},
        {{"仓库盘点管理", nullptr, "Edit2", "Edit3", "BitBtn1", dialog<TFormckpdgl>()}, "2026-02-30", "“2026-02-30”不是有效的日期"},
        {{"进销存报表", "N34", "Edit2", "Edit3", "BitBtn1"}, "2026-02-30", "“2026-02-30”不是有效的日期"},
        {{"进销存报表", "N34", "Edit2", "Edit3", "BitBtn1"}, "", "日期不能为空！"},
        {{"单个商品进货出库明细查询", "N20", "Edit2", "Edit3", "BitBtn1"}, "2026-02-30", "“2026-02-30”不是有效的日期"},
        {{"单个商品进货出库明细查询", "N20", "Edit2", "Edit3", "BitBtn1"}, "", "日期不能为空！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window.name) + " " + c.from);
        std::unique_ptr<QDialog> held;
        QWidget* window = open(c.window, held);
        ASSERT_NE(window, nullptr);
        if (c.linesFollow) {
            // The seeded document's line is shown before the bad query, so a count of 0 afterwards
            // means the lines were cleared.
            ASSERT_EQ(child<DbGrid>(window, "DBGrid2")->model()->rowCount(), 1);
        }
        typeText(child<QLineEdit>(window, QString::fromLatin1(c.window.from)), QString::fromUtf8(c.from));
        // Cleared after typing, so only the query's message is compared.
        msgs.clear();
        QTest::mouseClick(child<QPushButton>(window, QString::fromLatin1(c.window.query)), Qt::LeftButton);
        processEvents();
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.message)});
        if (c.linesFollow) {
            // Both the list and its line grid end empty after the refused query.
            EXPECT_EQ(child<DbGrid>(window, "dbgrid3")->model()->rowCount(), 0);
            EXPECT_EQ(child<DbGrid>(window, "DBGrid2")->model()->rowCount(), 0);
        }
        if (held)
            held->close();
    }
    // Closes the work windows the cases opened; the dialogs were already closed at the end of each
    // iteration.
    CloseOtherForms();
}
