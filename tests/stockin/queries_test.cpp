#include "platform/text/gbk.h"
#include "platform/xls/xlsreader.h"
#include "stockin/rkmxcx.h"
#include "stockin/rkqkcx.h"
#include "stockin/rkqkmxcx.h"
#include "storeddocs.h"

#include <QFile>
#include <QStatusBar>

namespace {

class StockInQueriesTest : public StoredStockInTest {
protected:
    // The query window a menu item opens.
    static TListForm* open(const char* itemName)
    {
        item(itemName)->trigger();
        const QString name = QString::fromLatin1(itemName);
        if (name == "N18")
            return Formrkqkcx;
        if (name == "N28")
            return Formrkmxcx;
        return Formrkqkmxcx;
    }
    static QStringList headers() { return rows(dbhouse->qrkhzcx, {"ddbh"}); }
    static QStringList lines() { return rows(dbhouse->qrkmxcx, {"ddbh", "spbh"}); }
    static QString footer(QWidget* w, const char* field)
    {
        auto* grid = child<DbGrid>(w, "DBGrid2");
        return grid->footerValue(grid->columnByField(QString::fromLatin1(field)));
    }
};

} // namespace

// Each query opens from its menu item on its period, runs at once, and
// 返回 closes it with its queries; 入库情况明细查询's 返回 included.
TEST_F(StockInQueriesTest, EachQueryOpensFromItsMenuItemAndClosesOnReturn)
{
    storeDocuments();
    const struct {
        const char* item;
        const char* caption;
        int days;
        QStringList listed;
    } cases[] = {
        {"N18", "入库情况查询", 15, {D1, D2}},
        {"N28", "入库明细查询", 15, {D1 + "/P1", D1 + "/P2", D2 + "/P2"}},
        {"N39", "入库情况明细查询", 30, {D1 + "/P1", D1 + "/P2", D2 + "/P2", D3 + "/P3"}},
    };
    for (const auto& c : cases) {
        TListForm* w = open(c.item);
        ASSERT_NE(w, nullptr) << c.item;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(w->subWindow()->isMaximized());
        EXPECT_EQ(child<QLineEdit>(w, "Edit2")->text(), daysAgo(c.days)) << c.item;
        EXPECT_EQ(child<QLineEdit>(w, "Edit3")->text(), daysAgo(0));
        EXPECT_EQ(QString::fromLatin1(c.item) == "N18" ? headers() : lines(), c.listed) << c.item;

        clickButton(w, "spSkinButton4");  // 返回
        processEvents();
        EXPECT_FALSE(openWindows().contains(w)) << c.item;
        EXPECT_FALSE(dbhouse->qrkhzcx.active());
        EXPECT_FALSE(dbhouse->qrkmxcx.active());
    }
    EXPECT_EQ(Formrkqkcx, nullptr);
    EXPECT_EQ(Formrkmxcx, nullptr);
    EXPECT_EQ(Formrkqkmxcx, nullptr);
}

// 入库情况查询: documents net of returns with their totals, and the lines
// of the first document or of the one clicked, net as well.
TEST_F(StockInQueriesTest, DocumentsNetOfReturnsWithTheirLines)
{
    storeDocuments();
    auto* w = static_cast<TFormrkqkcx*>(open("N18"));
    EXPECT_EQ(rows(dbhouse->qrkhzcx, {"ddbh", "sl", "thsl", "srsl", "srje"}),
              (QStringList{D1 + "/75/10/65/1075", D2 + "/5/5/0/0"}));
    EXPECT_EQ(w->panelText(0), "总数量");
    EXPECT_EQ(w->panelText(1), "65");
    EXPECT_EQ(w->panelText(2), "总金额");
    EXPECT_EQ(w->panelText(3), "1075.00");
    auto* grid = child<DbGrid>(w, "dbgrid3");
    EXPECT_EQ(grid->cellText(1, grid->columnByField("srje")), "0.00");
    EXPECT_EQ(grid->cellText(0, grid->columnByField("srje")), "1075.00");
    EXPECT_EQ(rows(dbhouse->qrkmxcx, {"spbh", "sl", "thsl", "srsl", "srje"}),
              (QStringList{"P1/60/10/50/625", "P2/15/0/15/450"}));

    grid->setFocus();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    EXPECT_EQ(SelectedDocNo, D2);
    EXPECT_EQ(rows(dbhouse->qrkmxcx, {"spbh", "sl", "thsl", "srsl", "srje"}), QStringList{"P2/5/5/0/0"});

    // No document found: no lines and both totals 0.
    typeText(w->Edit1, "无此单");
    clickButton(w, "spSkinButton5");
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_TRUE(dbhouse->qrkmxcx.active());
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(w->panelText(1), "0");
    EXPECT_EQ(w->panelText(3), "0.00");
}

// The two line queries: as entered, and net of returns, each with its
// footer sums over the lines listed.
TEST_F(StockInQueriesTest, LineQueriesSumTheirLines)
{
    storeDocuments();
    TListForm* w = open("N28");
    EXPECT_EQ(rows(dbhouse->qrkmxcx, {"ddbh", "spbh", "sl", "je"}),
              (QStringList{D1 + "/P1/60/750", D1 + "/P2/15/450", D2 + "/P2/5/150"}));
    EXPECT_EQ(footer(w, "ddbh"), "合计：");
    EXPECT_EQ(footer(w, "sl"), "80");
    EXPECT_EQ(footer(w, "je"), "1350.00");
    EXPECT_EQ(footer(w, "dj"), "");

    w = open("N39");
    EXPECT_EQ(rows(dbhouse->qrkmxcx, {"ddbh", "spbh", "srsl", "srje"}),
              (QStringList{D1 + "/P1/50/625", D1 + "/P2/15/450", D2 + "/P2/0/0", D3 + "/P3/4/34.5"}));
    EXPECT_EQ(footer(w, "ddbh"), "合计：");
    EXPECT_EQ(footer(w, "sl"), "84");
    EXPECT_EQ(footer(w, "thsl"), "15");
    EXPECT_EQ(footer(w, "srsl"), "69");
    EXPECT_EQ(footer(w, "srje"), "1109.50");
}

// Each filter alone, as a person sets it; an emptied period edit drops
// its bound.
TEST_F(StockInQueriesTest, FiltersOfEachQuery)
{
    storeDocuments();
    const struct {
        const char* item;
        const char* control;
        QString text;
        QStringList found;
    } cases[] = {
        // 入库情况查询: code and initials from their start, name anywhere.
        {"N18", "Edit4", "G0", {D1, D2}},
        {"N18", "Edit4", "超市", {D2}},
        {"N18", "Edit4", "hl", {D1}},
        {"N18", "Edit4", "pf", {}},
        {"N18", "Edit5", "首", {D1}},
        {"N18", "Edit6", "T-02", {D2}},
        {"N18", "Edit1", "0001", {D1}},
        {"N18", "ComboBox1", "已审核", {D2}},
        {"N18", "cbck", "总仓", {D1}},
        {"N18", "Edit2", "", {D4, D1, D2, D3}},
        // 入库明细查询: code from its start, name and phone anywhere.
        {"N28", "Edit4", "2222", {D2 + "/P2"}},
        {"N28", "Edit4", "hl", {}},
        {"N28", "Edit5", "冷", {D1 + "/P1"}},
        {"N28", "Edit1", "0002", {D2 + "/P2"}},
        {"N28", "Edit6", "感冒", {D1 + "/P2", D2 + "/P2"}},
        {"N28", "Edit6", "0g*", {D1 + "/P1"}},
        {"N28", "Edit6", "P1", {D1 + "/P1"}},
        {"N28", "cbck", "东店", {D1 + "/P2", D2 + "/P2"}},
        {"N28", "Edit2", "", {D4 + "/P1", D1 + "/P1", D1 + "/P2", D2 + "/P2", D3 + "/P3"}},
        // 入库情况明细查询: supplier and period only.
        {"N39", "Edit4", "联华", {D2 + "/P2"}},
        {"N39", "Edit3", daysAgo(5), {D2 + "/P2", D3 + "/P3"}},
    };
    for (const auto& c : cases) {
        TListForm* w = open(c.item);
        setFilter(w, c.control, c.text);
        clickButton(w, "spSkinButton5");
        EXPECT_EQ(QString::fromLatin1(c.item) == "N18" ? headers() : lines(), c.found)
            << c.item << " " << c.control << " " << c.text.toStdString();
    }

    // Both period edits emptied: every document of the supplier.
    TListForm* w = open("N39");
    setFilter(w, "Edit4", "G01");
    setFilter(w, "Edit2", "");
    setFilter(w, "Edit3", "");
    clickButton(w, "spSkinButton5");
    EXPECT_EQ(lines(), (QStringList{D4 + "/P1", D1 + "/P1", D1 + "/P2", D3 + "/P3"}));
}

// The supplier ">>>" of a query writes the supplier's name, not its code.
TEST_F(StockInQueriesTest, SupplierLookupWritesTheName)
{
    storeDocuments();
    auto* w = static_cast<TFormrkmxcx*>(open("N28"));
    typeText(w->Edit4, "G02");
    clickButton(w, "BitBtn4");
    EXPECT_EQ(w->Edit4->text(), "联华超市");
    EXPECT_FALSE(dbhouse->qkhcx.active());
    clickButton(w, "spSkinButton5");
    EXPECT_EQ(lines(), QStringList{D2 + "/P2"});
}

// 导出Excel: the document query to an .xls file; the line queries through
// the export dialog, here to text, with their footer sums. An empty result
// exports nothing.
TEST_F(StockInQueriesTest, ExportsEachQuery)
{
    storeDocuments();
    TListForm* w = open("N18");
    const QString xls = programDir() + "入库情况.xls";
    msgs.answerText(xls);
    clickButton(w, "spSkinButton3");
    EXPECT_EQ(msgs.last(), "数据导出完毕！");
    XlsReader x;
    x.open(xls);
    EXPECT_EQ(x.text(0, 0), "入库单号");
    EXPECT_EQ(x.text(0, 8), "实入数量");
    EXPECT_EQ(x.text(1, 0), D1);
    EXPECT_EQ(x.number(1, 8), 65);
    EXPECT_EQ(x.number(2, 9), 0);
    EXPECT_EQ(x.lastUsedRow(), 2);

    const struct {
        const char* item;
        const char* file;
        QStringList expected;
    } cases[] = {
        {"N28", "入库明细", {"入库单号\t供货商编号\t供货商名称", D2 + "\tG02\t联华超市\tP2\t感冒灵", "合计：\t\t\t\t\t\t\t\t80\t\t1350"}},
        {"N39", "入库情况明细", {"实入库数量", D3 + "\tP3\t维C\t100片\t瓶\t4\t0\t4", "合计：\t\t\t\t\t84\t15\t69\t\t1109.5"}},
    };
    for (const auto& c : cases) {
        w = open(c.item);
        Msg::Answer a;
        a.text = programDir() + QString::fromUtf8(c.file);
        a.filter = "文本文件 (*.txt)";
        msgs.answers.push_back(a);
        clickButton(w, "spSkinButton2");
        EXPECT_EQ(msgs.last(), "数据导出成功！") << c.item;
        QFile f(a.text + ".txt");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.item;
        const QString text = Gbk::toUnicode(f.readAll());
        for (const QString& e : c.expected)
            EXPECT_TRUE(text.contains(e)) << c.item << ": " << e.toStdString() << "\n" << text.toStdString();

        setFilter(w, "Edit4", "无此供货商");
        clickButton(w, "spSkinButton5");
        msgs.clear();
        clickButton(w, "spSkinButton2");
        EXPECT_TRUE(msgs.shown.empty()) << c.item;
    }
}
