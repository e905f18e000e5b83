/*
 * Tests the picking protocol of PickFromQuery over master-data pickers: the customer picker, the
 * supplier picker, and a picker with a tick column over the goods. The fixture seeds customer
 * categories and four customers, and owns a caller widget with three line edits. pickCustomer
 * opens qkhcx the way an entry window's search does, then picks with a callback that copies the
 * chosen row into those edits. Each test registers its onDialog handler before the call that shows
 * a dialog, and that handler then acts inside the shown picker or editor. After every pick the
 * tests expect the query to be closed and the form pointer to be null again.
 */
#include "mdtest.h"
#include "masterdata/dcgysmlq.h"
#include "masterdata/dckhmlq.h"
#include "masterdata/data/masterrows.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A picker with a tick column over the goods, as the goods picker will be.
class TickPicker : public TPickerDialog {
public:
    // selectAll, dbgrid3, chooseButton and cancelButton are inherited from TPickerDialog, which is
    // built from shape(). This layout only stacks them from top to bottom.
    explicit TickPicker(QWidget* owner) : TPickerDialog(shape(), owner)
    {
        auto* v = new QVBoxLayout(this);
        v->addWidget(selectAll);
        v->addWidget(dbgrid3);
        v->addWidget(chooseButton);
        v->addWidget(cancelButton);
        resize(500, 400);
    }
    // The object names given here are the ones the TickedRows test clicks: BitBtn5 to choose,
    // BitBtn6 to cancel and cb1 to tick all rows. sfxz is both the tick column and the value the
    // caller's callback reads back.
    static PickerLayout shape()
    {
        PickerLayout s;
        s.objectName = "TickPicker";
        s.caption = "goods";
        s.source = &dbhouse->qspcx_s;
        GridColumn code, name;
        code.fieldName = "spbh";
        code.title = "商品编号";
        name.fieldName = "spmc";
        name.title = "商品名称";
        s.columns = {code, name};
        s.chooseName = "BitBtn5";
        s.cancelName = "BitBtn6";
        s.tickField = "sfxz";
        s.selectAllName = "cb1";
        // Maps each row index to that row's iid and stores all marks with one SetGoodsMarks call.
        // This is why ticks reach dd_spmcb while the picker is still open.
        s.storeTicks = [](Query& q, const std::vector<int>& rows, const QString& field, bool on) {
            std::vector<qint64> iids;
            for (int r : rows)
                iids.push_back(q.value(r, q.fieldIndex("iid")).toLongLong());
            SetGoodsMarks(iids, field, on);
        };
        return s;
    }
};
// Starts null and goes to PickFromQuery in the same slot as Formdckhmlq, which the tests expect to
// be null again after a pick.
TickPicker* tickPicker = nullptr;

// The grid cell of a row and column, as a point to click.
QPoint cell(DbGrid* grid, int row, int col)
{
    // visualRect is in viewport coordinates, so the clicks built from this point are sent to
    // grid->viewport() and not to the grid itself.
    return grid->visualRect(grid->model()->index(row, col)).center();
}

class PickerTest : public MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        // 江苏 sits under 华东, so choosing the 华东 node lists K02 (under 江苏) as well as K01.
        category("jf_qyb", 1, 0, "华东");
        category("jf_qyb", 2, 1, "江苏");
        category("jf_qyb", 3, 0, "华北");
        // K04 has no contact or address, only a phone number, and the search for "1234" reaches it
        // through that number.
        sqlExec("insert into dd_khmcb(khbh,khmc,pyzjh,lxr,lxdh,khdz,jiid,fid,fid2) values"
                "('K01','上海华联','shhl','张三','021-1111','上海',1,0,0),"
                "('K02','苏州华联','szhl','李四','0512-2222','苏州',2,1,0),"
                "('K03','北京京东方','bjjdf','王五','010-3333','北京',3,0,0),"
                "('K04','散客','sk','','13900001234','',0,0,0)");
        // The three edits are children of caller, so resetting caller in TearDown deletes them as
        // well.
        caller = std::make_unique<QWidget>();
        code = new QLineEdit(caller.get());
        name = new QLineEdit(caller.get());
        contact = new QLineEdit(caller.get());
    }
    void TearDown() override
    {
        caller.reset();
        MasterDataTest::TearDown();
    }
    // The entry window's ">>>" search and the protocol around the picker.
    PickOutcome pickCustomer(const QString& text, const PickOptions& options = {})
    {
        Query& q = dbhouse->qkhcx;
        q.close();
        q.sql().clear();
        // The code is matched from its start, while the name and initials can match anywhere. For
        // example, "华联" matches K01 and K02 by name, "hl" matches shhl and szhl, and "京东" matches
        // only K03.
        q.sql().add("select * from dd_khmcb where khbh like :khbh or khmc like :khmc or pyzjh like :pyzjh order by khmc ");
        q.param("khbh") = text + "%";
        q.param("khmc") = "%" + text + "%";
        q.param("pyzjh") = "%" + text + "%";
        q.open();
        // The callback reads the chosen row through row.field. It does not run on NoRow or
        // Cancelled, which is why the edits keep their text in those cases.
        return PickFromQuery(caller.get(), Formdckhmlq, q, options, [this](Query& row) {
            code->setText(row.field("khbh").asString());
            name->setText(row.field("khmc").asString());
            contact->setText(row.field("lxr").asString());
        });
    }
    std::unique_ptr<QWidget> caller;
    QLineEdit* code;
    QLineEdit* name;
    QLineEdit* contact;
};

} // namespace

// No row, one row, several rows chosen or cancelled: what the caller gets.
TEST_F(PickerTest, ProtocolWithACustomerSearch)
{
    // Nothing matches, so no picker opens and nothing is written, and the query is still closed
    // afterwards.
    EXPECT_EQ(pickCustomer("无此客户"), PickOutcome::NoRow);
    EXPECT_EQ(code->text(), "");
    EXPECT_FALSE(dbhouse->qkhcx.active());

    EXPECT_EQ(pickCustomer("京东"), PickOutcome::Picked);  // one row: no picker
    EXPECT_EQ(code->text(), "K03");
    EXPECT_EQ(contact->text(), "王五");
    EXPECT_FALSE(dbhouse->qkhcx.active());

    // Two rows: the picker, chosen by a click and 选择.
    onDialog([](QDialog* d) {
        EXPECT_EQ(d, Formdckhmlq);
        EXPECT_EQ(d->windowTitle(), "客户资料查询");
        EXPECT_FALSE(child<QPushButton>(d, "BitBtn4")->isVisible());  // 新增 and 修改 hidden
        EXPECT_FALSE(child<QPushButton>(d, "BitBtn5")->isVisible());
        auto* grid = child<DbGrid>(d, "dbgrid3");
        EXPECT_EQ(gridCodes(d, "khbh"), (QStringList{"K01", "K02"}));  // as the caller loaded them
        // The grid lists K01 then K02, so row 1 is K02. BitBtn1 is 选择 here.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, 1, 1));
        clickButton(d, "BitBtn1");
    });
    EXPECT_EQ(pickCustomer("华联"), PickOutcome::Picked);
    EXPECT_EQ(code->text(), "K02");
    EXPECT_EQ(name->text(), "苏州华联");
    EXPECT_EQ(Formdckhmlq, nullptr);
    EXPECT_FALSE(dbhouse->qkhcx.active());

    // Enter on a row, and a double click, choose it as 选择 does.
    onDialog([](QDialog* d) {
        auto* grid = child<DbGrid>(d, "dbgrid3");
        grid->setFocus();
        // Down then Up brings the current row back to row 0, so Return chooses K01.
        pressKey(grid, Qt::Key_Down);
        pressKey(grid, Qt::Key_Up);
        pressKey(grid, Qt::Key_Return);
    });
    EXPECT_EQ(pickCustomer("hl"), PickOutcome::Picked);
    EXPECT_EQ(code->text(), "K01");
    onDialog([](QDialog* d) {
        auto* grid = child<DbGrid>(d, "dbgrid3");
        // A double click on row 1 chooses K02 without pressing any button.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, 1, 0));
    });
    EXPECT_EQ(pickCustomer("hl"), PickOutcome::Picked);
    EXPECT_EQ(code->text(), "K02");

    // 取消, or closing the window, leaves the caller's edits as they were.
    code->setText("unchanged");
    onDialog([](QDialog* d) { clickButton(d, "BitBtn2"); });
    EXPECT_EQ(pickCustomer("hl"), PickOutcome::Cancelled);
    // Closing the window by its frame gives Cancelled, the same as clicking BitBtn2.
    onDialog([](QDialog* d) { d->close(); });
    EXPECT_EQ(pickCustomer("hl"), PickOutcome::Cancelled);
    EXPECT_EQ(code->text(), "unchanged");
    EXPECT_FALSE(dbhouse->qkhcx.active());
}

// The customer picker's own search and tree; 新增 and 修改 when the caller
// shows them.
TEST_F(PickerTest, CustomerPickerSearchTreeAndMaintenance)
{
    PickOptions options;
    // With alwaysOpen the picker is shown even for a search the test could otherwise settle
    // without it.
    options.alwaysOpen = true;
    // prepare receives the dialog before it is used. Here it shows the 新增 and 修改 buttons that the
    // previous test found hidden.
    options.prepare = [](QDialog& d) {
        child<QPushButton>(&d, "BitBtn4")->show();
        child<QPushButton>(&d, "BitBtn5")->show();
    };
    onDialog([&](QDialog* d) {
        EXPECT_EQ(child<QLabel>(d, "Label1")->text(), "输入客户编号名称或助记符");
        auto search = [&](const QString& t) {
            typeText(child<QLineEdit>(d, "Edit1"), t);
            clickButton(d, "BitBtn3");
            return gridCodes(d, "khbh");
        };
        EXPECT_EQ(search(""), (QStringList{"K01", "K03", "K04", "K02"}));  // every customer by name
        EXPECT_EQ(search("1234"), QStringList{"K04"});                    // through the phone
        EXPECT_EQ(search("K0"), (QStringList{"K01", "K03", "K04", "K02"}));
        // The 所有 node lists customers in entry order, unlike the search, which orders them by
        // name.
        clickNode(d, "所有");
        EXPECT_EQ(gridCodes(d, "khbh"), (QStringList{"K01", "K02", "K03", "K04"}));  // entry order
        clickNode(d, "华东");
        EXPECT_EQ(gridCodes(d, "khbh"), (QStringList{"K01", "K02"}));

        // 新增 into the chosen category; the editor's save refreshes the grid.
        clickNode(d, "江苏");
        // This handler is for the editor that BitBtn4 opens. Its label names the category chosen
        // in the tree.
        onDialog([](QDialog* e) {
            EXPECT_EQ(child<QLabel>(e, "lblNodeCaption")->text(), "江苏");
            fillEditor(e, {"K05", "无锡华联"});
            clickButton(e, "BitBtn1");
            clickButton(e, "BitBtn2");
        });
        clickButton(d, "BitBtn4");
        // K05 joins K02 under 江苏; the checks after the pick confirm jiid 2 and fid 1.
        EXPECT_EQ(gridCodes(d, "khbh"), (QStringList{"K02", "K05"}));

        // 修改 with the code changed to a new one: a new customer under the root.
        clickRow(d, "khbh", "K05");
        onDialog([](QDialog* e) {
            EXPECT_FALSE(child<QLineEdit>(e, "Edit1")->isReadOnly());
            EXPECT_EQ(child<QLineEdit>(e, "Edit2")->text(), "无锡华联");
            typeText(child<QLineEdit>(e, "Edit1"), "K06");
            clickButton(e, "BitBtn1");
            clickButton(e, "BitBtn2");
        });
        clickButton(d, "BitBtn5");
        // After the maintenance work, K02 is chosen with 选择, and that row is what the caller
        // receives.
        clickRow(d, "khbh", "K02");
        clickButton(d, "BitBtn1");
    });
    EXPECT_EQ(pickCustomer("", options), PickOutcome::Picked);
    EXPECT_EQ(code->text(), "K02");
    EXPECT_EQ(sqlValue("select jiid from dd_khmcb where khbh='K05'").toInt(), 2);
    EXPECT_EQ(sqlValue("select fid from dd_khmcb where khbh='K05'").toInt(), 1);
    EXPECT_EQ(sqlValue("select lb from dd_khmcb where khbh='K06'").toString(), "所有");
    EXPECT_EQ(sqlValue("select jiid from dd_khmcb where khbh='K06'").toInt(), 0);

    // 新增 with no category chosen.
    onDialog([&](QDialog* d) {
        // This is a fresh picker with no node clicked, so 新增 only shows the message and the test
        // then cancels.
        clickButton(d, "BitBtn4");
        EXPECT_EQ(msgs.last(), "请先选择一个类别(到本窗体左边的树形列表中选择 )");
        clickButton(d, "BitBtn2");
    });
    EXPECT_EQ(pickCustomer("", options), PickOutcome::Cancelled);
}

// The supplier picker over qkhcx: its search matches code, name and initials
// from their start; 修改 edits the current row, and what the editor saves
// shows in the picker at once.
TEST_F(PickerTest, SupplierPicker)
{
    // G01 and G02 are under 厂家 and G03 is under no category, so the 厂家 node lists two suppliers.
    category("jf_qybgys", 1, 0, "厂家");
    sqlExec("insert into dd_gysmcb(gysbh,gysmc,pyzjh,lxr,jiid) values('G01','华联批发','hlpf','甲',1),"
            "('G02','联华超市','lhcs','乙',1),('G03','京东方','jdf','丙',0)");
    // The supplier picker reuses qkhcx, now loaded with supplier rows, and is called through
    // PickFromQuery directly instead of through pickCustomer.
    Query& q = dbhouse->qkhcx;
    q.close();
    q.sql().clear();
    q.sql().add("select * from dd_gysmcb  order by gysmc ");
    q.open();
    PickOptions options;
    options.alwaysOpen = true;
    options.prepare = [](QDialog& d) {
        child<QPushButton>(&d, "BitBtn4")->show();
        child<QPushButton>(&d, "BitBtn5")->show();
    };
    onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "供货商信息");
        EXPECT_EQ(child<QLabel>(d, "Label1")->text(), "输入供货商编号或名称或助记符");
        auto search = [&](const QString& t) {
            typeText(child<QLineEdit>(d, "Edit1"), t);
            clickButton(d, "BitBtn3");
            return gridCodes(d, "gysbh");
        };
        EXPECT_EQ(search("联华"), QStringList{"G02"});  // not 华联批发, whose name only contains it
        EXPECT_EQ(search("hl"), QStringList{"G01"});
        EXPECT_EQ(search("G0"), (QStringList{"G03", "G01", "G02"}));
        clickNode(d, "厂家");
        EXPECT_EQ(gridCodes(d, "gysbh"), (QStringList{"G01", "G02"}));
        clickRow(d, "gysbh", "G02");
        onDialog([](QDialog* e) {
            EXPECT_EQ(e->objectName(), "Formxzddgys");
            EXPECT_EQ(child<QLineEdit>(e, "Edit1")->text(), "G02");
            // Edit3 holds the contact, as the lxr check right after the save shows.
            typeText(child<QLineEdit>(e, "Edit3"), "乙乙");
            clickButton(e, "BitBtn1");
        });
        clickButton(d, "BitBtn5");
        EXPECT_EQ(sqlValue("select lxr from dd_gysmcb where gysbh='G02'").toString(), "乙乙");
        onDialog([](QDialog* e) {
            fillEditor(e, {"G04", "新厂家"});
            clickButton(e, "BitBtn1");
            clickButton(e, "BitBtn2");
        });
        clickButton(d, "BitBtn4");
        // G04 was added under 厂家, the node clicked earlier, so it joins G01 and G02, and its lb is
        // 厂家.
        EXPECT_EQ(gridCodes(d, "gysbh"), (QStringList{"G01", "G02", "G04"}));
        clickRow(d, "gysbh", "G04");
        // Return on G04 chooses it, and the callback records its name 新厂家.
        pressKey(child<DbGrid>(d, "dbgrid3"), Qt::Key_Return);
    });
    QString chosen;
    EXPECT_EQ(PickFromQuery(caller.get(), Formdcgysmlq, q, options, [&](Query& row) { chosen = row.field("gysmc").asString(); }),
              PickOutcome::Picked);
    EXPECT_EQ(chosen, "新厂家");
    EXPECT_EQ(sqlValue("select lb from dd_gysmcb where gysbh='G04'").toString(), "厂家");
}

// Several rows: ticked in the grid (each tick stored at once), all at once by
// 全选; Enter takes the rows ticked, and the current row only when none is;
// the caller walks the ticked rows.
TEST_F(PickerTest, TickedRows)
{
    // P4 starts ticked, but pick clears every mark first, so each case below starts with nothing
    // ticked.
    sqlExec("insert into dd_spmcb(spbh,spmc,sfxz) values('P1','甲',0),('P2','乙',0),('P3','丙',0),('P4','丁',1)");
    // Clears the marks, opens qspcx on all P goods and picks. The callback walks every row from
    // the first one and collects those whose sfxz is set. Any outcome other than Picked comes back
    // as "(none)".
    auto pick = [&](std::function<void(QDialog*)> inPicker) {
        sqlExec("update dd_spmcb set sfxz=0");
        Query& q = dbhouse->qspcx;
        q.close();
        q.sql().clear();
        q.sql().add("select * from dd_spmcb where spbh like :spbh order by spbh");
        q.param("spbh") = "P%";
        q.open();
        onDialog(inPicker);
        PickOptions options;
        options.takeSingleRow = false;
        QStringList ticked;
        const PickOutcome o = PickFromQuery(caller.get(), tickPicker, q, options, [&](Query& rows) {
            for (rows.first(); !rows.eof(); rows.next())
                if (rows.field("sfxz").asBoolean())
                    ticked << rows.field("spbh").asString();
        });
        return o == PickOutcome::Picked ? ticked : QStringList{"(none)"};
    };
    EXPECT_EQ(pick([](QDialog* d) {
                  auto* grid = child<DbGrid>(d, "dbgrid3");
                  // Clicks in column 0 toggle the ticks of rows 0 and 2, which are P1 and P3.
                  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, 0, 0));
                  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, 2, 0));
                  clickButton(d, "BitBtn5");
              }),
              (QStringList{"P1", "P3"}));
    EXPECT_EQ(sqlCount("dd_spmcb", "sfxz=1"), 2);  // stored in the table for the caller
    EXPECT_EQ(pick([](QDialog* d) {
                  child<QCheckBox>(d, "cb1")->click();
                  clickButton(d, "BitBtn5");
              }),
              (QStringList{"P1", "P2", "P3", "P4"}));
    // A click in column 1 only moves the current row, here to P2. Because P4 is ticked, Return
    // takes only the ticked row.
    EXPECT_EQ(pick([](QDialog* d) {
                  auto* grid = child<DbGrid>(d, "dbgrid3");
                  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, 3, 0));
                  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, 1, 1));
                  pressKey(grid, Qt::Key_Return);
              }),
              QStringList{"P4"});
    // With nothing ticked, Return takes the current row. The result P2 shows its mark was stored,
    // because the callback only collects rows with sfxz set.
    EXPECT_EQ(pick([](QDialog* d) {
                  auto* grid = child<DbGrid>(d, "dbgrid3");
                  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(grid, 1, 1));
                  pressKey(grid, Qt::Key_Return);
              }),
              QStringList{"P2"});
    // BitBtn6 cancels, so the callback never runs and "(none)" comes back.
    EXPECT_EQ(pick([](QDialog* d) { clickButton(d, "BitBtn6"); }), QStringList{"(none)"});
}
