// The goods picker as the document windows use it: ticks stored in the
// goods table, 全选, its own search clearing every tick, the stock figure,
// and goods added and changed from inside it.
#include "mdtest.h"
#include "masterdata/dcspmlq.h"
#include "masterdata/xzsp.h"
#include "platform/image/jpeg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

namespace {

QPoint cell(DbGrid* grid, int row, int col)
{
    return grid->visualRect(grid->model()->index(row, col)).center();
}

// Clicks a grid cell of the row with a goods code.
void clickCell(QDialog* d, const QString& code, int col)
{
    auto* grid = child<DbGrid>(d, "dbgrid3");
    Query* q = grid->query();
    int row = -1;
    for (int r = 0; r < q->recordCount(); ++r)
        if (q->text(r, q->fieldIndex("spbh")) == code)
            row = r;
    ASSERT_GE(row, 0) << code.toStdString();
    grid->scrollTo(grid->model()->index(row, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, row, col));
}

class GoodsPickerTest : public MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        category("jf_qybsp", 1, 0, "食品");
        category("jf_qybsp", 2, 1, "饮料");
        category("jf_qybsp", 3, 0, "日用品");
        sqlExec("insert into dd_spmcb(spbh,spmc,xhgg,dw,jhdj,xsdj,zxs,pyzjh,lb,jiid,fid,fid2,fid3,fid4,fid5,fid6,fid7) values"
                "('P01','可口可乐','330ml','听',2.5,3.5,24,'kkkl','饮料',2,1,0,0,0,0,0,0),"
                "('P02','百事可乐','500ml','瓶',3,4,0,'bskl','饮料',2,1,0,0,0,0,0,0),"
                "('P03','黑人牙膏','120g','支',6,9,12,'hryg','日用品',3,0,0,0,0,0,0,0),"
                "('P04','康师傅方便面','红烧','包',2,3,30,'ksffbm','食品',1,0,0,0,0,0,0,0)");
        // The first stock row of P01 is a branch's; the main warehouse holds 48.
        sqlExec("insert into dd_kcb(spbh,ckmc,kcsl) values('P01','一号店',36),('P01','主仓',48),('P02','主仓',7)");
        MainWarehouse = "主仓";
        caller = std::make_unique<QWidget>();
    }
    void TearDown() override
    {
        caller.reset();
        MasterDataTest::TearDown();
    }
    // The stock-in window's goods lookup: ticks cleared, qspcx searched,
    // the picker shown with its sale-price column hidden. Returns the
    // goods taken, each with the tick count it came with.
    QStringList lookup(const QString& text, std::function<void(QDialog*)> inPicker, PickOutcome* outcome = nullptr,
                       bool maintenance = false)
    {
        ClearGoodsTicks();
        Query& q = dbhouse->qspcx;
        if (maintenance) {
            q.close();
            q.sql().clear();
            q.sql().add("select * from dd_spmcb order by spbh,spmc ");
            q.open();
        } else {
            OpenGoodsSearch(q, text);
        }
        if (inPicker)
            onDialog(inPicker);
        GoodsPickOptions options;
        options.alwaysOpen = maintenance;
        options.prepare = [maintenance](TFormdcspmlq& p) {
            p.setColumnVisible(7, false);
            if (maintenance) {
                p.newButton->show();
                p.modifyButton->show();
            }
        };
        QStringList taken;
        const PickOutcome o = PickTickedGoods(caller.get(), q, options, [&](Query& row, int ticked) {
            taken << QStringLiteral("%1/%2").arg(row.field("spbh").asString()).arg(ticked);
        });
        if (outcome)
            *outcome = o;
        EXPECT_FALSE(q.active());
        EXPECT_EQ(Formdcspmlq, nullptr);
        return taken;
    }
    std::unique_ptr<QWidget> caller;
};

} // namespace

// Two goods ticked, 全选, Enter, one tick and none: what the line-entry
// caller gets, and the ticks as the goods table keeps them.
TEST_F(GoodsPickerTest, TickedGoodsForDocumentLines)
{
    PickOutcome outcome;
    EXPECT_EQ(lookup("可乐", [&](QDialog* d) {
                  EXPECT_EQ(d->objectName(), "Formdcspmlq");
                  EXPECT_EQ(d->windowTitle(), "商品资料查询");
                  auto* grid = child<DbGrid>(d, "dbgrid3");
                  EXPECT_EQ(grid->column(0).title, "选择 ");
                  EXPECT_FALSE(grid->column(1).visible);  // 整箱
                  EXPECT_FALSE(grid->column(7).visible);  // hidden by the caller
                  EXPECT_TRUE(grid->column(8).visible);
                  EXPECT_FALSE(child<QPushButton>(d, "BitBtn4")->isVisible());
                  EXPECT_FALSE(child<QPushButton>(d, "BitBtn1")->isVisible());
                  EXPECT_FALSE(child<QPushButton>(d, "BitBtn2")->isVisible());
                  EXPECT_EQ(gridCodes(d, "spbh"), (QStringList{"P01", "P02"}));
                  clickCell(d, "P01", 0);
                  clickCell(d, "P02", 0);
                  clickCell(d, "P02", 3);  // a click on another cell ticks nothing
                  clickButton(d, "BitBtn5");
              }, &outcome),
              (QStringList{"P01/2", "P02/2"}));
    EXPECT_EQ(outcome, PickOutcome::Picked);
    EXPECT_EQ(sqlCount("dd_spmcb", "sfxz=1"), 2);

    // A search with one match still opens the picker; one tick fills the editors.
    EXPECT_EQ(lookup("牙膏", [&](QDialog* d) {
                  EXPECT_EQ(gridCodes(d, "spbh"), QStringList{"P03"});
                  clickCell(d, "P03", 0);
                  clickButton(d, "BitBtn5");
              }),
              QStringList{"P03/1"});
    EXPECT_EQ(sqlCount("dd_spmcb", "sfxz=1"), 1);  // the earlier ticks were cleared first

    // 全选 ticks every loaded row; cleared again, it unticks them.
    EXPECT_EQ(lookup("", [&](QDialog* d) {
                  auto* all = child<QCheckBox>(d, "cb1");
                  EXPECT_EQ(all->text(), "全选");
                  all->click();
                  EXPECT_EQ(sqlCount("dd_spmcb", "sfxz=1"), 4);
                  all->click();
                  EXPECT_EQ(sqlCount("dd_spmcb", "sfxz=1"), 0);
                  all->click();
                  clickButton(d, "BitBtn5");
              }),
              (QStringList{"P01/4", "P02/4", "P03/4", "P04/4"}));

    // Enter takes the rows ticked, not the row it stands on; with none
    // ticked, the row it stands on.
    EXPECT_EQ(lookup("", [&](QDialog* d) {
                  clickCell(d, "P04", 0);
                  clickCell(d, "P02", 2);
                  pressKey(child<DbGrid>(d, "dbgrid3"), Qt::Key_Return);
              }),
              (QStringList{"P04/1"}));
    EXPECT_EQ(lookup("", [&](QDialog* d) {
                  clickCell(d, "P03", 2);
                  pressKey(child<DbGrid>(d, "dbgrid3"), Qt::Key_Return);
              }),
              (QStringList{"P03/1"}));

    // Nothing ticked: the caller's message, no goods.
    msgs.clear();
    EXPECT_EQ(lookup("", [&](QDialog* d) { clickButton(d, "BitBtn5"); }, &outcome), QStringList{});
    EXPECT_EQ(outcome, PickOutcome::NothingTicked);
    EXPECT_EQ(msgs.texts(), QStringList{"至少要钩先一条记录！"});

    // No match: no picker, nothing taken; 取消 takes nothing either.
    EXPECT_EQ(lookup("没有这种商品", nullptr, &outcome), QStringList{});
    EXPECT_EQ(outcome, PickOutcome::NoRow);
    EXPECT_EQ(lookup("", [&](QDialog* d) {
                  clickCell(d, "P01", 0);
                  clickButton(d, "BitBtn6");
              }, &outcome),
              QStringList{});
    EXPECT_EQ(outcome, PickOutcome::Cancelled);
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
}

// Ticks stay across tree clicks, but only the rows shown at the end are
// walked; the one tick left behind in another category is still taken. The
// picker's own search clears every tick, also of rows not shown.
TEST_F(GoodsPickerTest, TicksAcrossCategoriesAndTheOwnSearch)
{
    EXPECT_EQ(lookup("", [&](QDialog* d) {
                  clickNode(d, "日用品");
                  EXPECT_EQ(gridCodes(d, "spbh"), QStringList{"P03"});
                  clickCell(d, "P03", 0);
                  clickNode(d, "食品");  // the category and the one below it
                  EXPECT_EQ(gridCodes(d, "spbh"), (QStringList{"P01", "P02", "P04"}));
                  clickButton(d, "BitBtn5");
              }),
              QStringList{"P03/1"});

    // Two ticks, one left behind: it counts, but only the shown one is walked.
    EXPECT_EQ(lookup("", [&](QDialog* d) {
                  clickNode(d, "日用品");
                  clickCell(d, "P03", 0);
                  clickNode(d, "饮料");
                  clickCell(d, "P01", 0);
                  clickButton(d, "BitBtn5");
              }),
              QStringList{"P01/2"});

    EXPECT_EQ(lookup("", [&](QDialog* d) {
                  child<QCheckBox>(d, "cb1")->click();
                  clickNode(d, "日用品");
                  typeText(child<QLineEdit>(d, "Edit1"), "kl");
                  clickButton(d, "BitBtn7");
                  EXPECT_FALSE(child<QCheckBox>(d, "cb1")->isChecked());
                  EXPECT_EQ(sqlCount("dd_spmcb", "sfxz=1"), 0);
                  EXPECT_EQ(gridCodes(d, "spbh"), (QStringList{"P01", "P02"}));
                  // The model and a part of the name are searched too.
                  typeText(child<QLineEdit>(d, "Edit1"), "120g");
                  clickButton(d, "BitBtn7");
                  EXPECT_EQ(gridCodes(d, "spbh"), QStringList{"P03"});
                  typeText(child<QLineEdit>(d, "Edit1"), "方便");
                  clickButton(d, "BitBtn7");
                  EXPECT_EQ(gridCodes(d, "spbh"), QStringList{"P04"});
                  clickCell(d, "P04", 0);
                  clickButton(d, "BitBtn5");
              }),
              QStringList{"P04/1"});
}

// The stock figure: on a press the first stock row of the goods (whole
// boxes for a whole-box row), 50 ms after a click the main warehouse's.
// Shown for branch requests only.
TEST_F(GoodsPickerTest, StockFigure)
{
    PurchaseDocKind = "申请单";
    lookup("", [&](QDialog* d) {
        auto* figure = child<QLineEdit>(d, "Edit2");
        EXPECT_TRUE(figure->isVisible());
        EXPECT_EQ(child<QLabel>(d, "Label6")->text(), "主仓库存数量");
        auto* grid = child<DbGrid>(d, "dbgrid3");
        auto* timer = child<QTimer>(d, "Timer1");
        auto* picker = static_cast<TFormdcspmlq*>(d);
        struct Case {
            const char* code;
            bool wholeBox;
            QString onPress, afterClick;
        } cases[] = {
            {"P01", false, "36", "48"},  // first row any warehouse, then the main one
            {"P01", true, "2", "48"},    // 36 pieces, 24 to a box: 1.5 rounds to even
            {"P02", true, "0", "7"},     // no pieces per box: no whole boxes
            {"P03", false, "0", "0"},    // no stock row
        };
        picker->setColumnVisible(1, true);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.code);
            Query* q = grid->query();
            q->locate("spbh", c.code);
            if (q->field("sfzx").asBoolean() != c.wholeBox)
                clickCell(d, c.code, 1);  // the whole-box tick, stored like the other
            timer->stop();
            const int row = q->row();
            QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell(grid, row, 3));
            EXPECT_EQ(figure->text(), c.onPress);
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell(grid, row, 3));
            EXPECT_TRUE(timer->isActive());
            picker->Timer1Timer();
            EXPECT_EQ(figure->text(), c.afterClick);
        }
        EXPECT_EQ(sqlCount("dd_spmcb", "sfzx=1"), 2);
        clickButton(d, "BitBtn6");
    });
    PurchaseDocKind = "采购单";
    lookup("", [&](QDialog* d) {
        EXPECT_FALSE(child<QLineEdit>(d, "Edit2")->isVisible());
        EXPECT_FALSE(child<QLabel>(d, "Label6")->isVisible());
        clickButton(d, "BitBtn6");
    });
}

// 先添加商品: the whole list with 新增 and 修改. A new goods item goes into
// the chosen category; 修改 loads every field; a code changed there to a new
// one files the goods under the root; the grid shows each save.
TEST_F(GoodsPickerTest, GoodsAddedAndChangedInThePicker)
{
    sqlExec("update dd_spmcb set cd='可口可乐公司',pzwh='卫食准字001',qx=12,qxdw='月',scrq='2024-03-01',zxdj=60 "
            "where spbh='P01'");
    lookup("", [&](QDialog* d) {
        EXPECT_TRUE(child<QPushButton>(d, "BitBtn4")->isVisible());
        EXPECT_TRUE(child<QPushButton>(d, "BitBtn1")->isVisible());
        msgs.clear();
        clickButton(d, "BitBtn4");
        EXPECT_EQ(msgs.texts(), QStringList{"请先选择一个类别(到本窗体左边的树形列表中选择 )"});

        clickNode(d, "饮料");
        onDialog([](QDialog* e) {
            EXPECT_EQ(e->objectName(), "Formxzsp");
            EXPECT_EQ(child<QLabel>(e, "lblNodeCaption")->text(), "饮料");
            typeText(child<QLineEdit>(e, "Edit1"), "P05");
            typeText(child<QLineEdit>(e, "Edit2"), "雪碧");
            clickButton(e, "BitBtn1");
            clickButton(e, "BitBtn2");
        });
        clickButton(d, "BitBtn4");
        EXPECT_EQ(gridCodes(d, "spbh"), (QStringList{"P01", "P02", "P05"}));
        EXPECT_EQ(sqlValue("select jiid||'/'||fid||'/'||lb from dd_spmcb where spbh='P05'").toString(), "2/1/饮料");

        clickCell(d, "P01", 0);  // ticked before the change: the refreshed grid keeps it
        onDialog([](QDialog* e) {
            EXPECT_FALSE(child<QLineEdit>(e, "Edit1")->isReadOnly());
            EXPECT_EQ(child<QLineEdit>(e, "Edit2")->text(), "可口可乐");
            EXPECT_EQ(child<QLineEdit>(e, "Edit4")->text(), "2.5");
            EXPECT_EQ(child<QLineEdit>(e, "Edit7")->text(), "24");
            EXPECT_EQ(child<QComboBox>(e, "cbcd")->currentText(), "可口可乐公司");
            typeText(child<QLineEdit>(e, "Edit3"), "330ml罐装");
            clickButton(e, "BitBtn1");  // the code exists: asked, answered yes
        });
        clickButton(d, "BitBtn1");
        EXPECT_EQ(msgs.last(), "修改成功！");
        EXPECT_EQ(child<DbGrid>(d, "dbgrid3")->query()->field("xhgg").asString(), "330ml罐装");

        clickCell(d, "P02", 2);
        onDialog([](QDialog* e) {
            typeText(child<QLineEdit>(e, "Edit1"), "P06");
            clickButton(e, "BitBtn1");
            clickButton(e, "BitBtn2");
        });
        clickButton(d, "BitBtn1");
        clickButton(d, "BitBtn5");
    }, nullptr, true);
    // Every field of the changed goods is kept.
    EXPECT_EQ(sqlValue("select xhgg||'|'||cd||'|'||pzwh||'|'||qx||'|'||qxdw||'|'||scrq||'|'||zxdj||'|'||zxs||'|'||sfxz "
                       "from dd_spmcb where spbh='P01'")
                  .toString(),
              "330ml罐装|可口可乐公司|卫食准字001|12.0|月|2024-03-01|60.0|24|1");
    EXPECT_EQ(sqlValue("select lb||'/'||jiid||'/'||fid from dd_spmcb where spbh='P06'").toString(), "所有/0/0");
    EXPECT_EQ(sqlValue("select spmc from dd_spmcb where spbh='P06'").toString(), "百事可乐");
    EXPECT_EQ(sqlCount("dd_spmcb", "spbh='P02'"), 1);
}
