#include "mdtest.h"
#include "masterdata/dcjyxx.h"
#include "masterdata/dckcxx.h"
#include "masterdata/dcsp.h"

#include <QComboBox>
#include <QRadioButton>

namespace {

// The values of one column of a picker's grid, in its order.
QStringList column(QDialog* d, const char* grid, const QString& field)
{
    Query* q = child<DbGrid>(d, grid)->query();
    QStringList out;
    if (!q->active())
        return out;
    for (int r = 0; r < q->recordCount(); ++r)
        out << q->text(r, q->fieldIndex(field));
    return out;
}

void clickGridRow(QDialog* d, const char* gridName, int row)
{
    auto* grid = child<DbGrid>(d, gridName);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
}

class StockPickerTest : public MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        sqlExec("insert into dd_ckmcb(ckbh,ckmc,sfzck) values('1','总仓','是'),('2','东店','否')");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,pyzjh,jhdj,pzwh,cd,qx,qxdw) values"
                "('120','板蓝根','10袋','盒','blg',2.5,'国药准字1','甲厂',24,'月'),"
                "('312','感冒灵','5g','盒','gml',3,'','乙厂',0,''),"
                "('500','A12胶囊','','瓶','ajn',1,'','',0,''),"
                "('600','维生素','','瓶','wss',1,'','',0,'')");
        sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl,ph,scrq,yxrq) values"
                "('120','总仓','板蓝根',10,'B1','2024-01-01','2026-01-01'),('120','东店','板蓝根',4.5,'B2',null,null),"
                "('312','总仓','感冒灵',7,'X9',null,null),('500','东店','A12胶囊',3,'',null,null),"
                "('600','总仓','维生素',1,'P12',null,null)");
        caller = std::make_unique<QWidget>();
    }
    void TearDown() override
    {
        caller.reset();
        MasterDataTest::TearDown();
    }

    // A caller's goods search: its rows of one warehouse, then the picker.
    PickOutcome pickStock(const QString& warehouse, QString* chosen)
    {
        Query& q = dbhouse->qdckc;
        q.close();
        q.sql().clear();
        q.sql().add(StockPickerSelect());
        q.sql().add(" and dd_kcb.ckmc= :ckmc ");
        q.param("ckmc") = warehouse;
        q.sql().add(StockPickerOrder());
        q.open();
        PickOptions options;
        options.takeSingleRow = false;
        return PickFromQuery(caller.get(), Formdckcxx, q, options, [&](Query& row) {
            *chosen = row.field("spbh").asString() + "/" + row.field("ckmc").asString() + "/" + row.field("ph").asString()
                + "/" + row.field("pzwh").asString() + "/" + row.field("expr1001").asString();
        });
    }

    std::unique_ptr<QWidget> caller;
};

} // namespace

// The stock picker starts on the caller's rows with "所有" chosen; its own
// search matches the code from the start and name, model, batch and
// initials anywhere, in one warehouse or all; 确定, Enter and a double click
// choose, 取消 and closing do not.
TEST_F(StockPickerTest, StockPickerSearchesAndChooses)
{
    QString chosen;
    onDialog([&](QDialog* d) {
        EXPECT_EQ(d, Formdckcxx);
        EXPECT_EQ(d->windowTitle(), "商品资料查询");
        auto* box = child<QComboBox>(d, "ComboBox1");
        EXPECT_EQ(box->currentText(), "所有");
        EXPECT_EQ(box->count(), 3);  // 所有, 东店, 总仓
        EXPECT_EQ(column(d, "dbgrid1", "spbh"), (QStringList{"120", "500"}));  // as loaded: 东店 only
        auto* grid = child<DbGrid>(d, "dbgrid1");
        EXPECT_EQ(grid->cellText(0, grid->columnByField("kcsl")), "4.5");
        EXPECT_TRUE(static_cast<TFormdckcxx*>(d)->rb1->isChecked());
        EXPECT_FALSE(static_cast<TFormdckcxx*>(d)->rb1->isVisible());

        struct Case {
            const char* text;
            const char* warehouse;
            QStringList rows;  // spbh/ckmc in the picker's order
        } cases[] = {
            // code 120 from its start, name A12…, batch P12; not 312
            {"12", "所有", {"120/东店", "500/东店", "120/总仓", "600/总仓"}},
            {"", "总仓", {"120/总仓", "312/总仓", "600/总仓"}},
            {"gm", "所有", {"312/总仓"}},  // initials
            {"b", "东店", {"120/东店"}},   // initials and batch, in 东店 only
        };
        for (const Case& c : cases) {
            typeText(child<QLineEdit>(d, "Edit1"), c.text);
            box->setCurrentText(c.warehouse);
            clickButton(d, "BitBtn3");
            QStringList rows;
            const QStringList codes = column(d, "dbgrid1", "spbh"), places = column(d, "dbgrid1", "ckmc");
            for (int i = 0; i < codes.size(); ++i)
                rows << codes[i] + "/" + places[i];
            EXPECT_EQ(rows, c.rows) << c.text << " " << c.warehouse;
        }
        typeText(child<QLineEdit>(d, "Edit1"), "");
        box->setCurrentText("所有");
        clickButton(d, "BitBtn3");
        clickGridRow(d, "dbgrid1", 2);  // 120 in 总仓
        clickButton(d, "BitBtn1");
    });
    EXPECT_EQ(pickStock("东店", &chosen), PickOutcome::Picked);
    EXPECT_EQ(chosen, "120/总仓/B1/国药准字1/25");  // expr1001 = kcsl × jhdj

    // A single row still opens the picker; Enter and a double click choose.
    onDialog([](QDialog* d) { pressKey(child<DbGrid>(d, "dbgrid1"), Qt::Key_Return); });
    EXPECT_EQ(pickStock("总仓", &chosen), PickOutcome::Picked);
    EXPECT_EQ(chosen.section('/', 0, 1), "120/总仓");
    onDialog([](QDialog* d) {
        auto* grid = child<DbGrid>(d, "dbgrid1");
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    });
    EXPECT_EQ(pickStock("东店", &chosen), PickOutcome::Picked);
    EXPECT_EQ(chosen.section('/', 0, 1), "500/东店");

    chosen = "unchanged";
    onDialog([](QDialog* d) { clickButton(d, "BitBtn2"); });
    EXPECT_EQ(pickStock("总仓", &chosen), PickOutcome::Cancelled);
    onDialog([](QDialog* d) { d->close(); });
    EXPECT_EQ(pickStock("总仓", &chosen), PickOutcome::Cancelled);
    EXPECT_EQ(chosen, "unchanged");
    EXPECT_EQ(Formdckcxx, nullptr);
}

// The batch picker lists one goods item's register rows; its search matches
// the batch number from the start (a row without one is never matched);
// 删除一条 and 批量删除 ask first and remove exactly the rows meant.
TEST_F(StockPickerTest, BatchPickerChoosesAndDeletes)
{
    sqlExec("insert into dd_jyphb(spbh,spmc,xhgg,scrq,yxrq,ph,drq) values"
            "('120','板蓝根','10袋','2024-03-01','2026-03-01','B2','2024-03-02'),"
            "('120','板蓝根','10袋','2024-01-01','2026-01-01','B1','2024-01-02'),"
            "('120','板蓝根','10袋','2024-02-01','2026-02-01','C7','2024-02-02'),"
            "('120','板蓝根','10袋','2023-12-01',null,null,'2023-12-02'),"
            "('312','感冒灵','12g','2024-01-01','2025-01-01','B1','2024-01-02')");
    QString taken;
    auto take = [&](Query& row) {
        taken = row.field("scrq").asString() + "/" + row.field("yxrq").asString() + "/" + row.field("ph").asString();
    };

    EXPECT_EQ(PickBatch(caller.get(), "999", true, take), PickOutcome::NoRow);  // the caller's date picker instead
    EXPECT_EQ(taken, "");

    onDialog([&](QDialog* d) {
        EXPECT_EQ(d, Formdcjyxx);
        EXPECT_EQ(d->windowTitle(), "生产日期有效期批号查询");
        EXPECT_EQ(child<QLineEdit>(d, "Edit2")->text(), "120");
        EXPECT_FALSE(child<QLineEdit>(d, "Edit2")->isVisible());
        EXPECT_EQ(column(d, "dbgrid3", "ph"), (QStringList{"", "B1", "C7", "B2"}));  // by production date
        clickButton(d, "BitBtn3");  // empty text: every row with a batch number
        EXPECT_EQ(column(d, "dbgrid3", "ph"), (QStringList{"B1", "C7", "B2"}));
        typeText(child<QLineEdit>(d, "Edit1"), "B");
        clickButton(d, "BitBtn3");
        EXPECT_EQ(column(d, "dbgrid3", "ph"), (QStringList{"B1", "B2"}));
        clickGridRow(d, "dbgrid3", 1);
        clickButton(d, "BitBtn1");
    });
    EXPECT_EQ(PickBatch(caller.get(), "120", true, take), PickOutcome::Picked);
    EXPECT_EQ(taken, "2024-03-01/2026-03-01/B2");

    onDialog([&](QDialog* d) {
        // The line-edit dialog's lookup: register order. 删除一条: "no"
        // keeps the row, "yes" removes the current one.
        EXPECT_EQ(column(d, "dbgrid3", "ph"), (QStringList{"B2", "B1", "C7", ""}));
        clickGridRow(d, "dbgrid3", 2);  // C7
        msgs.answer(Msg::No);
        clickButton(d, "BitBtn4");
        EXPECT_EQ(msgs.last(), "您确定要删除你选择的这条记录吗？");
        EXPECT_EQ(msgs.shown.back().caption, "询问");
        EXPECT_EQ(msgs.shown.back().icon, Msg::Question);
        EXPECT_EQ(sqlCount("dd_jyphb"), 5);
        clickGridRow(d, "dbgrid3", 2);
        EXPECT_EQ(enterOnEveryBox([&] { clickButton(d, "BitBtn4"); }), QStringList{"您确定要删除你选择的这条记录吗？"});
        EXPECT_EQ(sqlCount("dd_jyphb"), 5);
        clickGridRow(d, "dbgrid3", 2);
        clickButton(d, "BitBtn4");
        EXPECT_EQ(sqlCount("dd_jyphb", "ph='C7'"), 0);
        EXPECT_EQ(column(d, "dbgrid3", "ph"), (QStringList{"B2", "B1", ""}));

        // 批量删除 after a search: only the rows shown go.
        typeText(child<QLineEdit>(d, "Edit1"), "B1");
        clickButton(d, "BitBtn3");
        clickButton(d, "BitBtn5");
        EXPECT_EQ(msgs.last(), "您确定批量删除当前显示的这些记录吗？");
        EXPECT_TRUE(column(d, "dbgrid3", "ph").isEmpty());
        msgs.clear();
        clickButton(d, "BitBtn4");  // nothing shown: no question
        clickButton(d, "BitBtn5");
        EXPECT_TRUE(msgs.shown.empty());
        clickButton(d, "BitBtn2");
    });
    EXPECT_EQ(PickBatch(caller.get(), "120", false, take), PickOutcome::Cancelled);
    EXPECT_EQ(taken, "2024-03-01/2026-03-01/B2");
    QStringList left;
    Query q("left", &dbhouse->adoconn);
    q.sql().add("select spbh, ph from dd_jyphb order by iid");
    q.open();
    for (; !q.eof(); q.next())
        left << q.field("spbh").asString() + "/" + q.field("ph").asString();
    EXPECT_EQ(left, (QStringList{"120/B2", "120/", "312/B1"}));
}

// The stock-row picker starts on the operator's branch; with none it finds
// nothing until a warehouse or "所有" is chosen.
TEST_F(StockPickerTest, StockRowPickerFollowsTheBranch)
{
    struct Case {
        const char* branch;
        const char* shown;
        QStringList found;  // what 查询 with "1" finds at the start
    } cases[] = {
        {"东店", "东店", {"120/东店", "500/东店"}},
        {"", "", {}},
        {"旧店", "", {}},
    };
    for (const Case& c : cases) {
        Global->str_ckmc = c.branch;
        dbhouse->qdcsp.close();
        onDialog([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "商品信息");
            auto* box = child<QComboBox>(d, "ComboBox2");
            EXPECT_EQ(box->currentText(), c.shown);
            typeText(child<QLineEdit>(d, "Edit1"), "1");
            clickButton(d, "BitBtn3");
            QStringList rows;
            const QStringList codes = column(d, "DBGrid1", "spbh"), places = column(d, "DBGrid1", "ckmc");
            for (int i = 0; i < codes.size(); ++i)
                rows << codes[i] + "/" + places[i];
            EXPECT_EQ(rows, c.found) << c.branch;
            box->setCurrentText("所有");
            clickButton(d, "BitBtn3");
            EXPECT_EQ(column(d, "DBGrid1", "spbh"), (QStringList{"120", "120", "312", "500"}));  // 1 in code or name
            clickGridRow(d, "DBGrid1", 2);
            clickButton(d, "BitBtn1");
        });
        TFormdcsp picker(caller.get());
        EXPECT_EQ(ExecHeld(Formdcsp, picker), 6);
        EXPECT_EQ(dbhouse->qdcsp.field("spbh").asString(), "312");
        EXPECT_EQ(dbhouse->qdcsp.field("kcsl").asFloat(), 7);
    }
}
