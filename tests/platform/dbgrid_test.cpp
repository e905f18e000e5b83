#include "core/dbhouse.h"
#include "platform/db/editablequery.h"
#include "platform/ui/dbgrid.h"
#include "support/apptest.h"
#include "support/dbreads.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <limits>
#include <random>

class DbGridTest : public AppTest, protected DbReads {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        lines = std::make_unique<EditableQuery>("lines", &dbhouse->adobd);
        source.setDataSet(lines.get());
        sqlExec("insert into dd_rkmxbls(spbh,spmc,sl,dj,je) values('A','甲',2,1.5,3),('C','丙',1,10,10),('B','乙',4,0.25,1)");
        q().sql().add("select * from dd_rkmxbls order by iid");
        q().open();
        grid.setDataSource(&source);
        // The window's data function: stores the value, the amount follows
        // the quantity and price, and the row shows as stored.
        grid.setCellChange([this](int row, const QString& field, const QVariant& v) {
            changes << QStringLiteral("%1:%2=%3").arg(row).arg(field, v.toString());
            const qint64 iid = q().value(row, q().fieldIndex("iid")).toLongLong();
            EditableQuery w("w", &dbhouse->adobd);
            w.run(QStringLiteral("update dd_rkmxbls set %1= :v where iid= :iid").arg(field), {{"v", v}, {"iid", iid}});
            w.run("update dd_rkmxbls set je=round(coalesce(sl,0)*coalesce(dj,0),2) where iid= :iid", {{"iid", iid}});
            q().reloadRow(row);
        });
        grid.addColumn("spbh", "商品编号");
        grid.addColumn("spmc", "商品名称");
        auto& sl = grid.addColumn("sl", "数量");
        sl.footerSum = true;
        auto& je = grid.addColumn("je", "金额");
        je.footerSum = true;
        je.displayFormat = "0.00";
        grid.column(0).footerText = "合计：";
        grid.columnsChanged();
        grid.resize(500, 300);
        grid.show();
    }
    void TearDown() override
    {
        grid.setDataSource(nullptr);
        AppTest::TearDown();
    }
    EditableQuery& q() { return *lines; }
    std::unique_ptr<EditableQuery> lines;  // made once the data module is
    DataSource source{"source", nullptr};
    QStringList changes;  // what the grid handed to the data function
    DbGrid grid;
};

TEST_F(DbGridTest, CurrentRowFollowsTheQueryBothWays)
{
    EXPECT_EQ(grid.model()->rowCount(), 3);
    q().setRow(2);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.setCurrentIndex(grid.model()->index(1, 1));
    EXPECT_EQ(q().field("spbh").asString(), "C");
    EXPECT_EQ(grid.cellText(1, 3), "10.00");
}

TEST_F(DbGridTest, TitleSortOnOneAndSeveralColumnsKeepsTheRow)
{
    q().setRow(1);  // C
    grid.sortByColumn(0);
    EXPECT_EQ(grid.cellText(0, 0), "A");
    EXPECT_EQ(grid.cellText(2, 0), "C");
    EXPECT_EQ(q().field("spbh").asString(), "C");
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.sortByColumn(0);  // again: descending
    EXPECT_EQ(grid.cellText(0, 0), "C");
    EXPECT_TRUE(grid.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().endsWith("▼"));
    grid.sortByColumn(2, true);  // add a second key
    EXPECT_EQ(q().sortKeys().size(), 2u);
}

TEST_F(DbGridTest, FooterSumsFollowTheRowsAndCanBeSwitchedOff)
{
    EXPECT_EQ(grid.footerValue(0), "合计：");
    EXPECT_EQ(grid.footerValue(2), "7");
    EXPECT_EQ(grid.footerValue(3), "14.00");
    grid.setFooterSums(false);
    EXPECT_EQ(grid.footerValue(2), "");
    grid.setFooterSums(true);
    // An in-place edit goes to the data function, and the row shows what
    // it stored.
    const QModelIndex slCell = grid.model()->index(0, 2);
    ASSERT_TRUE(grid.model()->flags(slCell) & Qt::ItemIsEditable);
    grid.model()->setData(slCell, "3", Qt::EditRole);
    EXPECT_EQ(changes, QStringList{"0:sl=3"});
    EXPECT_DOUBLE_EQ(sqlValue("select je from dd_rkmxbls where spbh='A'").toDouble(), 4.5);
    EXPECT_EQ(grid.footerValue(2), "8");
    EXPECT_EQ(grid.footerValue(3), "15.50");
}

// The footer lies below the rows: the last row scrolls into view above it,
// and the titles keep their place above the rows.
TEST_F(DbGridTest, LastRowScrollsAboveTheFooter)
{
    sqlExec("insert into dd_rkmxbls(spbh,sl) with recursive n(i) as (select 1 union all select i+1 from n where i<40) "
            "select 'X'||i, i from n");
    q().refresh();
    processEvents();
    q().last();
    processEvents();
    const QRect row = grid.visualRect(grid.currentIndex());
    auto* footer = child<QWidget>(&grid, "footer");
    ASSERT_TRUE(footer->isVisible());
    const int footerTop = grid.viewport()->mapFrom(&grid, footer->geometry().topLeft()).y();
    EXPECT_GE(row.top(), 0);
    EXPECT_LT(row.bottom(), footerTop);
    EXPECT_GE(grid.viewport()->geometry().top(), grid.horizontalHeader()->geometry().bottom());
    EXPECT_GT(grid.horizontalHeader()->height(), 0);
}

TEST_F(DbGridTest, TickColumnHandsTheYesNoFieldToItsCellChange)
{
    auto& tick = grid.addColumn("sfzx", "整箱");
    tick.checkbox = true;
    grid.columnsChanged();
    const QModelIndex cell = grid.model()->index(1, 4);
    EXPECT_EQ(grid.model()->data(cell, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    grid.model()->setData(cell, Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(changes, QStringList{"1:sfzx=true"});
    EXPECT_EQ(sqlValue("select sfzx from dd_rkmxbls where spbh='C'").toInt(), 1);
    EXPECT_EQ(grid.model()->data(cell, Qt::CheckStateRole).toInt(), Qt::Checked);
    grid.setGridReadOnly(true);
    EXPECT_FALSE(grid.model()->flags(cell) & Qt::ItemIsUserCheckable);
}

// The grid writes nothing itself: without a CellChange no stored row takes
// an edit or a tick, whatever the query reads.
TEST_F(DbGridTest, WithoutACellChangeNoStoredRowTakesAnEdit)
{
    grid.setCellChange({});
    auto& tick = grid.addColumn("sfzx", "整箱");
    tick.checkbox = true;
    grid.columnsChanged();
    const QStringList before = rows("select spbh,sl,sfzx from dd_rkmxbls order by iid");
    for (int col : {0, 2, 4}) {
        SCOPED_TRACE(col);
        const QModelIndex cell = grid.model()->index(1, col);
        EXPECT_FALSE(grid.model()->flags(cell) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
        EXPECT_FALSE(grid.model()->setData(cell, col == 4 ? QVariant(Qt::Checked) : QVariant("9"),
                                           col == 4 ? Qt::CheckStateRole : Qt::EditRole));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
        QTest::keyClick(&grid, Qt::Key_F2);
        EXPECT_EQ(grid.viewport()->findChild<QLineEdit*>(), nullptr);
    }
    EXPECT_EQ(rows("select spbh,sl,sfzx from dd_rkmxbls order by iid"), before);
}

namespace {
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

// A click anywhere in a tick cell toggles it once, a double click too; a
// yes/no field shows as ticks without being asked.
TEST_F(DbGridTest, TickCellsToggleOnClicks)
{
    grid.addColumn("sfzx", "整箱");
    const QModelIndex cell = grid.model()->index(1, 4);
    ASSERT_TRUE(grid.gridModel()->isTickColumn(4));
    const QPoint at = grid.visualRect(cell).topLeft() + QPoint(3, 3);  // off the box itself
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(sqlValue("select sfzx from dd_rkmxbls where spbh='C'").toInt(), 1);

    std::vector<int> doubleClicked;
    QObject::connect(&grid, &DbGrid::cellDoubleClick, [&](int c) { doubleClicked.push_back(c); });
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease})
        sendMouse(grid.viewport(), t, at);
    EXPECT_EQ(sqlValue("select sfzx from dd_rkmxbls where spbh='C'").toInt(), 0);
    EXPECT_EQ(doubleClicked, std::vector<int>{4});

    grid.column(4).readOnly = true;
    grid.columnsChanged();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(sqlValue("select sfzx from dd_rkmxbls where spbh='C'").toInt(), 0);
}

TEST_F(DbGridTest, EnterMovesLikeTabAndPostsAnEdit)
{
    grid.column(1).visible = false;  // 商品名称 hidden: skipped
    grid.columnsChanged();
    grid.setEnterAsTab(true);
    grid.setCurrentIndex(grid.model()->index(0, 0));
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 2));
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(&grid, Qt::Key_Return);  // past the last column: next row
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, 0));
    EXPECT_EQ(q().field("spbh").asString(), "C");

    // Enter in a cell editor hands the value on (the data function makes
    // je follow) and moves on.
    grid.setCurrentIndex(grid.model()->index(1, 2));
    grid.edit(grid.currentIndex());
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "5");
    QTest::keyClick(editor, Qt::Key_Return);
    processEvents();  // the editor commits through a queued call
    EXPECT_DOUBLE_EQ(sqlValue("select je from dd_rkmxbls where spbh='C'").toDouble(), 50);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, 3));
    EXPECT_EQ(grid.footerValue(3), "54.00");
}

TEST_F(DbGridTest, WheelActsAsUpAndDownKeys)
{
    grid.setWheelAsKeys(true);
    std::vector<int> keys;
    QObject::connect(&grid, &DbGrid::keyPress, [&](QKeyEvent* e, bool*) { keys.push_back(e->key()); });
    q().first();
    auto wheel = [&](int dy) {
        const QPointF pos(10, 10);
        QWheelEvent e(pos, grid.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &e);
    };
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(q().row(), 2);
    wheel(120);
    EXPECT_EQ(q().row(), 1);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}));
}

TEST_F(DbGridTest, FindMovesToMatchingCells)
{
    sqlExec("insert into dd_rkmxbls(spbh,spmc,sl,dj,je) values('D','甲乙',1,1,1)");
    q().refresh();
    q().first();
    const struct {
        const char* text;
        GridFind::Match match;
        GridFind::Direction dir;
        bool found;
        int row, col;
    } cases[] = {
        {"乙", GridFind::AnyPart, GridFind::All, true, 2, 1},     // from after the current cell
        {"乙", GridFind::AnyPart, GridFind::All, true, 3, 1},     // next
        {"乙", GridFind::AnyPart, GridFind::All, true, 2, 1},     // wraps round
        {"乙", GridFind::WholeCell, GridFind::Down, false, 2, 1}, // no whole 乙 below
        {"10", GridFind::WholeCell, GridFind::Up, false, 2, 1},   // the cell shows "10.00"
        {"10.00", GridFind::WholeCell, GridFind::Up, true, 1, 3},
        {"c", GridFind::FromStart, GridFind::All, true, 1, 0},    // case ignored
    };
    for (const auto& c : cases) {
        GridFind w;
        w.text = QString::fromUtf8(c.text);
        w.match = c.match;
        w.direction = c.dir;
        EXPECT_EQ(grid.find(w), c.found) << c.text;
        EXPECT_EQ(q().row(), c.row) << c.text;
        EXPECT_EQ(grid.currentIndex().column(), c.col) << c.text;
    }
}

TEST_F(DbGridTest, FindDialogFromCtrlF)
{
    QTest::keyClick(&grid, Qt::Key_F, Qt::ControlModifier);  // not offered: nothing opens
    grid.setFindDialog(true);
    onDialog([&](QDialog* d) {
        child<QLineEdit>(d, "FindText")->setText("丙");
        child<QComboBox>(d, "FindIn")->setCurrentIndex(0);
        clickButton(d, "FindNext");
        EXPECT_EQ(q().field("spbh").asString(), "C");
        child<QLineEdit>(d, "FindText")->setText("戊");
        clickButton(d, "FindNext");
        EXPECT_EQ(msgs.last(), "没有找到“戊”。");
        clickButton(d, "Cancel");
    });
    QTest::keyClick(&grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(q().field("spbh").asString(), "C");
    q().first();
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(&grid, &f3);  // the last search again: 戊 is nowhere
    EXPECT_EQ(q().row(), 0);
}

TEST_F(DbGridTest, RowsAppendedAndDeletedThroughTheQueryShowAtOnce)
{
    grid.setRowSelect(true);
    grid.setShowSerialNo(true);
    q().append();
    q().field("spbh") = "E";
    q().field("sl") = 3;
    q().field("dj") = 2;
    q().field("je") = 6;
    q().post();
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(grid.currentIndex().row(), 3);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(3, {}));
    EXPECT_EQ(grid.model()->headerData(3, Qt::Vertical, Qt::DisplayRole).toInt(), 4);
    EXPECT_EQ(grid.footerValue(3), "20.00");
    q().setRow(0);
    q().deleteRow();
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.footerValue(2), "8");
    EXPECT_EQ(grid.cellText(0, 0), "C");
}

// A row being added shows below the stored rows, which keep their values
// (the current one too); cancelled it goes, posted it stays in place.
TEST_F(DbGridTest, ARowBeingAddedShowsBelowTheStoredRows)
{
    auto column0 = [&] {
        QStringList s;
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            s << grid.cellText(r, 0);
        return s;
    };
    q().setRow(1);
    q().append();
    EXPECT_EQ(column0(), (QStringList{"A", "C", "B", ""}));
    EXPECT_EQ(grid.currentIndex().row(), 3);
    q().field("spbh") = "E";
    q().field("je") = 5;
    EXPECT_EQ(column0(), (QStringList{"A", "C", "B", "E"}));
    EXPECT_EQ(grid.footerValue(3), "19.00");
    grid.setCurrentIndex(grid.model()->index(3, 1));  // the new row is no stored row to move to
    EXPECT_EQ(q().state(), Query::Insert);

    q().cancel();
    EXPECT_EQ(column0(), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(grid.footerValue(3), "14.00");

    // A value typed into the new row's cell waits for the post.
    q().append();
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(3, 0), "F", Qt::EditRole));
    EXPECT_EQ(q().state(), Query::Insert);
    EXPECT_EQ(sqlCount("dd_rkmxbls", "spbh='F'"), 0);
    EXPECT_EQ(column0(), (QStringList{"A", "C", "B", "F"}));
    q().post();
    EXPECT_EQ(column0(), (QStringList{"A", "C", "B", "F"}));
    EXPECT_EQ(grid.currentIndex().row(), 3);
    EXPECT_EQ(sqlCount("dd_rkmxbls", "spbh='F'"), 1);

    // Adding to an empty query: the new row is the only one.
    q().close();
    q().sql().clear();
    q().sql().add("select * from dd_rkmxbls where 1=0");
    q().open();
    q().append();
    q().field("spbh") = "G";
    EXPECT_EQ(column0(), QStringList{"G"});
    q().cancel();
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

// A title marked not to sort ignores clicks; a row colour shows as the text colour.
TEST_F(DbGridTest, TitleSortPerColumnAndRowColours)
{
    grid.column(1).titleSort = false;
    Q_EMIT grid.horizontalHeader()->sectionClicked(1);
    EXPECT_TRUE(q().sortKeys().empty());
    Q_EMIT grid.horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(grid.cellText(0, 0), "C");  // sl 1 first

    grid.setRowColor([](Query& q, int row) {
        return q.text(row, q.fieldIndex("spbh")) == "A" ? QColor(Qt::red) : QColor();
    });
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 3), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(grid.model()->data(grid.model()->index(0, 3), Qt::ForegroundRole).isValid());
}

// A data source given another query: the grid shows and follows the new one.
TEST_F(DbGridTest, DataSourceSwitchedToAnotherQuery)
{
    Query other("other", &dbhouse->adobd);
    other.sql().add("select * from dd_rkmxbls where spbh<>'A' order by spbh");
    other.open();
    source.setDataSet(&other);
    EXPECT_EQ(grid.model()->rowCount(), 2);
    other.setRow(1);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    q().setRow(0);  // the old query no longer moves the grid
    EXPECT_EQ(grid.currentIndex().row(), 1);
    source.setDataSet(lines.get());
}

// Tab walks the cells of a grid that edits or picks cells; a list read by
// whole rows gives Tab to the window's next control.
TEST_F(DbGridTest, TabLeavesAListReadByWholeRows)
{
    QWidget window;
    auto* g = new DbGrid(&window);
    auto* after = new QLineEdit(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(g);
    window.layout()->addWidget(after);
    g->setDataSource(&source);
    g->addColumn("spbh", "商品编号");
    g->addColumn("spmc", "商品名称");
    g->columnsChanged();
    window.show();
    QApplication::setActiveWindow(&window);
    const struct {
        bool readOnly, rows, leaves;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "read-only " << c.readOnly << ", rows " << c.rows);
        g->setGridReadOnly(c.readOnly);
        g->setRowSelect(c.rows);
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, 0));
        QTest::keyClick(g, Qt::Key_Tab);
        EXPECT_EQ(after->hasFocus(), c.leaves);
        if (!c.leaves) {
            EXPECT_EQ(g->currentIndex().column(), 1);
        }
    }
}

// Tab in a grid that walks its cells does not go round: past the last cell
// it goes on to the next control, Shift+Tab before the first cell to the one
// before, and between them it moves a cell.
TEST_F(DbGridTest, TabWalksTheCellsAndLeavesAtEitherEnd)
{
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* g = new DbGrid(&window);
    auto* after = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{before, g, after})
        layout->addWidget(w);
    g->setDataSource(&source);
    g->addColumn("spbh", "商品编号");
    g->addColumn("spmc", "商品名称");
    g->addColumn("sl", "数量");
    g->columnsChanged();
    g->setColumnHidden(2, true);  // a hidden column is no cell to walk to
    window.show();
    QApplication::setActiveWindow(&window);
    const int lastRow = g->model()->rowCount() - 1;
    const struct {
        const char* name;
        int row, column;
        Qt::Key key;
        QWidget* leavesTo;  // null: stays in the grid
        int toRow, toColumn;
    } cases[] = {{"last cell, Tab", lastRow, 1, Qt::Key_Tab, after, lastRow, 1},
                 {"first cell, Shift+Tab", 0, 0, Qt::Key_Backtab, before, 0, 0},
                 {"end of a row, Tab", 0, 1, Qt::Key_Tab, nullptr, 1, 0},
                 {"start of a row, Shift+Tab", 1, 0, Qt::Key_Backtab, nullptr, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g->setFocus();
        g->setCurrentIndex(g->model()->index(c.row, c.column));
        QTest::keyClick(g, c.key);
        if (c.leavesTo) {
            EXPECT_TRUE(c.leavesTo->hasFocus());
        } else {
            EXPECT_TRUE(g->hasFocus());
        }
        EXPECT_EQ(g->currentIndex().row(), c.toRow);
        EXPECT_EQ(g->currentIndex().column(), c.toColumn);
    }
}

// A column that must show a text whole is as wide as that text needs in the
// grid's font, and follows the font when it changes; a wider column keeps
// its width.
TEST_F(DbGridTest, AColumnShowsItsWholeTextInTheGridsFont)
{
    sqlExec("update dd_rkmxbls set spbh='RK2612120010001' where spbh='A'");
    q().close();
    q().open();
    auto& code = grid.column(0);
    code.width = 40;
    code.wholeText = "RK2612120010001";
    grid.column(1).width = 300;
    grid.column(1).wholeText = "甲";
    grid.columnsChanged();
    auto fits = [&] { return grid.columnWidth(0) >= static_cast<QAbstractItemView&>(grid).sizeHintForColumn(0); };
    EXPECT_TRUE(fits()) << grid.columnWidth(0);
    const int before = grid.columnWidth(0);
    QFont larger = grid.font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    grid.setFont(larger);
    EXPECT_GT(grid.columnWidth(0), before);
    EXPECT_TRUE(fits()) << grid.columnWidth(0);
    EXPECT_EQ(grid.columnWidth(1), 300);
}

// A figure column is as wide as its widest shown figure, which need not be
// its largest value nor its longest text: a sign, a carry of the last
// place, thousands' commas and optional places all count, wherever the
// widest row stands.
TEST_F(DbGridTest, AFigureColumnIsAsWideAsItsWidestShownFigure)
{
    const struct {
        const char* format;
        const char* a;  // the amounts of the rows A, C and B as SQL
        const char* c;
        const char* b;
    } cases[] = {
        // a sign, before or after a figure of as many digits
        {"0.00", "-1", "10", "5"}, {"0.00", "10", "-1", "5"}, {"0.00", "1", "-1", "5"}, {"0.00", "1", "-10", "5"},
        // the last place carries into a new digit; a negative that shows as 0.00
        {"0.00", "1", "2", "99.999"}, {"0.00", "99.999", "1", "2"}, {"0.00", "-0.001", "1", "2"},
        // thousands' commas
        {"#,##0.00", "5", "1", "999.999"}, {"#,##0.00", "999.99", "1000", "5"}, {"#,##0.00", "-1000", "9999", "1"},
        // optional places: a small value with many places is the widest
        {"0.######", "12", "0.123456", "3"}, {"0.######", "0.5", "12345", "0.25"},
        // empty cells; figures of 15 digits and more before the point
        {"0.00", "null", "null", "7"}, {"0.00", "1e15", "1", "2"}, {"0.00", "2", "1", "-1e16"},
    };
    QAbstractItemView& view = grid;
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1: %2 %3 %4").arg(c.format, c.a, c.c, c.b).toStdString());
        sqlExec(QStringLiteral("update dd_rkmxbls set je=%1 where spbh='A'").arg(c.a));
        sqlExec(QStringLiteral("update dd_rkmxbls set je=%1 where spbh='C'").arg(c.c));
        sqlExec(QStringLiteral("update dd_rkmxbls set je=%1 where spbh='B'").arg(c.b));
        auto& je = grid.column(3);
        je.footerSum = false;
        je.displayFormat = c.format;
        je.width = 12;
        grid.columnsChanged();
        q().close();
        q().open();
        // The style's measure of the widest cell, and the few pixels the
        // grid adds for faces laid out with fractional advances.
        EXPECT_EQ(grid.columnWidth(3), view.sizeHintForColumn(3) + 4);
    }
}

// A column shown whole is as wide as its widest text, whatever the texts
// are made of (latin, CJK, characters beyond the first 65,536, bytes that
// are no UTF-8) and where the widest stands, a row being added included.
TEST_F(DbGridTest, AColumnShownWholeIsAsWideAsItsWidestText)
{
    const struct {
        const char* name;
        const char* a;  // the names of the rows A, C and B as SQL
        const char* c;
        const char* b;
        const char* added;  // typed into a row being added; null: none
    } cases[] = {
        {"latin", "'ab'", "'abcdefgh'", "'abc'", nullptr},
        {"CJK beside latin", "'甲乙丙丁戊己'", "'abcdefgh'", "'x'", nullptr},
        {"a character beyond the first 65,536", "'a'", "'😀😀😀😀😀😀😀😀'", "'b'", nullptr},
        {"bytes that are no UTF-8", "cast(x'e4b8' as text)", "'a'", "cast(x'ff41' as text)", nullptr},
        {"an empty and a missing name", "''", "null", "'甲'", nullptr},
        {"the widest in a row being added", "'a'", "'b'", "'c'", "商品名称很长很长很长"},
    };
    QAbstractItemView& view = grid;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sqlExec(QStringLiteral("update dd_rkmxbls set spmc=%1 where spbh='A'").arg(QLatin1String(c.a)));
        sqlExec(QStringLiteral("update dd_rkmxbls set spmc=%1 where spbh='C'").arg(QLatin1String(c.c)));
        sqlExec(QStringLiteral("update dd_rkmxbls set spmc=%1 where spbh='B'").arg(QLatin1String(c.b)));
        auto& name = grid.column(1);
        name.width = 12;
        name.wholeValues = true;
        grid.columnsChanged();
        q().close();
        q().open();
        if (c.added) {
            q().append();
            q().field("spmc") = QString::fromUtf8(c.added);
            grid.gridModel()->columnsChanged();
        }
        EXPECT_EQ(grid.columnWidth(1), std::max(view.sizeHintForColumn(1) + 4, grid.horizontalHeader()->sectionSizeHint(1)));
        if (c.added)
            q().cancel();
    }
}

TEST(FormatNumber, DisplayFormats)
{
    const struct { double v; const char* f; const char* out; } cases[] = {
        {3, "0.00", "3.00"}, {1234567.5, "#,##0.00", "1,234,567.50"}, {2.675, "0.00", "2.68"}, {12.345, "0.00", "12.34"}, {7.5 * 2.57, "0.00", "19.28"},
        {1.5, "0.###", "1.5"}, {-0.001, "0.00", "0.00"}, {12, "", "12"},
        // Decimal ties go to the even digit, as RoundDec rounds amounts,
        // whichever side of them their doubles lie.
        {0.125, "0.00", "0.12"}, {2.625, "0.00", "2.62"}, {0.375, "0.00", "0.38"}, {-2.5, "0", "-2"}, {-3.5, "0", "-4"},
        // Amounts of unrounded lines show their cents as RoundDec rounds them.
        {299.6675, "0.00", "299.67"}, {3352.275, "0.00", "3352.28"}, {15633.4775, "0.00", "15633.48"},
        // Up to six optional places: a quantity shows the decimals it holds.
        {285.495, "0.######", "285.495"}, {35.255, "0.######", "35.255"}, {35.255 + 144, "0.######", "179.255"},
        {0.1 + 0.2, "0.######", "0.3"}, {12, "0.######", "12"}, {1e-7, "0.######", "0"}, {-2.5, "0.######", "-2.5"},
        // A figure shows as it is kept, not as the tail of its double near
        // the bound (999999999999.99 is stored as 999999999999.98999...).
        {999999999999.99, "0.######", "999999999999.99"}, {999999999999.995, "0.######", "999999999999.995"},
        {-999999999999.99, "0.######", "-999999999999.99"}, {999999999999.99, "#,##0.00", "999,999,999,999.99"},
        {123456789.000001, "0.######", "123456789.000001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.v, c.f), QString(c.out)) << c.v << " " << c.f;
}

// The few figures a FigureSpan keeps include the widest of all it was
// given, in any face whose digits are equally wide (weighed here with
// several advances of digit, comma, point and sign), whatever mix of sizes,
// signs, carries of the last place and decimals shown the column holds.
TEST(FigureSpan, KeepsTheWidestFigureOfAColumn)
{
    std::mt19937_64 rng(11);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto randomFigures = [&](int n, double magnitude, int decimals) {
        std::vector<double> v;
        for (int i = 0; i < n; ++i) {
            const double places = std::pow(10.0, int(uniform(0, decimals + 1)));
            v.push_back(std::round(uniform(-magnitude, magnitude) * places) / places);
        }
        return v;
    };
    const struct {
        const char* name;
        std::vector<double> figures;
    } columns[] = {
        {"whole numbers", {1, 12, 7, 300, 45}},
        {"a small value holding many places", {12, 0.123456, 3, 0.5, 12345, 0.25}},
        {"negatives beside larger positives", {-1, 10, 5, -99.5, 100}},
        {"the last place carries into a new digit", {1, 9.999999999, 99.995, 2}},
        {"negatives that show as 0", {-0.0000001, -0.001, 0.5, -0.004}},
        {"tenths and hundredths of quantities", {0.1 + 0.2, 35.255 + 144, 285.495, 1.5, 12}},
        {"figures beyond the digits a double holds exactly", {1e15, -1e16, 123456789012.125, 2251799.8136427, 0.5}},
        {"no number", {std::nan(""), 1, -std::numeric_limits<double>::infinity()}},
        {"random amounts", randomFigures(3000, 1e7, 2)},
        {"random quantities", randomFigures(3000, 1e4, 6)},
        {"random small figures", randomFigures(3000, 2, 6)},
    };
    const char* const formats[] = {"0.00", "#,##0.00", "0", "0.######", "0.0##", "#,##0.###"};
    // Advances of a digit, a comma, a point and the sign.
    const int faces[][4] = {{7, 3, 3, 4}, {7, 7, 7, 7}, {5, 2, 2, 9}, {6, 1, 8, 1}};
    auto advance = [](const QString& text, const int* face) {
        int a = 0;
        for (const QChar c : text)
            a += c.isDigit() ? face[0] : c == QLatin1Char(',') ? face[1] : c == QLatin1Char('.') ? face[2] : face[3];
        return a;
    };
    for (const auto& column : columns)
        for (const char* format : formats) {
            SCOPED_TRACE(std::string(column.name) + ", " + format);
            FigureSpan span{QString::fromLatin1(format)};
            QStringList all;
            for (const double v : column.figures) {
                span.add(v);
                all << formatNumber(v, QString::fromLatin1(format));
            }
            const QStringList kept = span.texts();
            EXPECT_LE(kept.size(), 40);
            for (const QString& text : kept)
                EXPECT_TRUE(all.contains(text)) << text.toStdString();
            for (const auto& face : faces) {
                int widest = 0, widestKept = 0;
                for (const QString& text : all)
                    widest = std::max(widest, advance(text, face));
                for (const QString& text : kept)
                    widestKept = std::max(widestKept, advance(text, face));
                EXPECT_EQ(widestKept, widest) << face[0] << face[1] << face[2] << face[3];
            }
        }
}

// A figure shows whole however narrow its column was declared, and the
// footer adds the figures as the rows show them: three amounts of 0.125,
// 0.125 and 299.6675 show 0.12, 0.12 and 299.67 and add up to 299.91.
TEST_F(DbGridTest, FiguresShowWholeAndTheFooterAddsWhatTheRowsShow)
{
    sqlExec("update dd_rkmxbls set sl=35.255,je=299.6675 where spbh='A'");
    sqlExec("update dd_rkmxbls set sl=0.5,je=0.125 where spbh<>'A'");
    q().close();
    q().open();
    grid.column(2).width = 12;
    grid.column(3).width = 12;
    grid.columnsChanged();
    EXPECT_EQ(grid.cellText(0, 2), "35.255");
    EXPECT_EQ((QStringList{grid.cellText(0, 3), grid.cellText(1, 3), grid.cellText(2, 3)}),
              (QStringList{"299.67", "0.12", "0.12"}));
    EXPECT_EQ(grid.footerValue(2), "36.255");
    EXPECT_EQ(grid.footerValue(3), "299.91");
    for (int col : {2, 3})
        EXPECT_GE(grid.columnWidth(col), static_cast<QAbstractItemView&>(grid).sizeHintForColumn(col)) << col;

    // A row edited in place that comes to hold a wider figure widens its
    // column (the data function sets je to sl × dj = 987654321 × 0.25).
    const int before = grid.columnWidth(3);
    grid.model()->setData(grid.model()->index(2, 2), "987654321", Qt::EditRole);
    EXPECT_EQ(grid.cellText(2, 3), "246913580.25");
    EXPECT_GT(grid.columnWidth(3), before);
    EXPECT_GE(grid.columnWidth(3), static_cast<QAbstractItemView&>(grid).sizeHintForColumn(3));
}

// A long column's sum is the sum of the figures it shows, to their last
// decimal and at any size: added in binary, ten thousand figures of a
// tenth gather a tail in the sixth place that no figure has (a ten-year
// report's stock read 20005901627.000065), and a ten-year report's value of
// stock a cent too much.
TEST_F(DbGridTest, AFooterSumShowsTheDecimalsItsFiguresHold)
{
    const struct {
        const char* name;
        const char* values;  // SQL of each row's quantity and amount, by its number i
        const char* quantitySum;
        const char* amountSum;
    } cases[] = {
        {"a tenth each", "6668633.9, 1000000.1", "20005901700", "3000000300.00"},
        {"quarters and halves", "case when i % 2 = 0 then 2000000.25 else 2000000.5 end, 0.25",
         "6000001125", "750.00"},
        {"whole figures", "1000003, 7", "3000009000", "21000.00"},
        {"six places held", "0.000001 * i, 0", "4.5015", "0.00"},
        // Added in binary, eight figures near the books' limit and
        // twenty-six cents make ...0.17; the figures make ...0.18.
        {"cents after figures near the limit", "0, case when i <= 8 then 999999999999.99 when i <= 34 then 0.01 else 0 end",
         "0", "8000000000000.18"},
        // A total of more digits than a double shows to the cent.
        {"a total beyond fifteen digits", "0, case when i <= 11 then 999999999999.99 else 0 end", "0",
         "10999999999999.89"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sqlExec("delete from dd_rkmxbls");
        sqlExec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                               "insert into dd_rkmxbls(spbh, sl, je) select 'X' || i, %1 from n")
                    .arg(QString::fromUtf8(c.values)));
        q().close();
        q().open();
        EXPECT_EQ(grid.footerValue(2), QString::fromUtf8(c.quantitySum));
        EXPECT_EQ(grid.footerValue(3), QString::fromUtf8(c.amountSum));
    }
}
