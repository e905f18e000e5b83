#include "ledger/ledger.h"
#include "masterdata/masterdata.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"
#include "platform/xls/xlsreader.h"
#include "stockin/rkgl.h"
#include "stockin/stockin.h"
#include "stockin/xzrk.h"
#include "stockout/xzck.h"
#include "support/admintest.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStatusBar>

namespace {

// The stock-in list opened from its menu item by admin, over a few
// suppliers, goods, warehouses and stored documents.
class StockInListTest : public AdminTest {
protected:
    void installWindows() override
    {
        InstallMasterDataWindows();
        InstallStockInWindows();
    }

    void SetUp() override
    {
        AdminTest::SetUp();
        sqlExec("insert into dd_fzb(bz,nr) values('单据状态','已审核'),('单据状态','已打印'),('付款方式','现金')");
        sqlExec("insert into dd_gysmcb(gysbh,gysmc,pyzjh) values('G01','华联批发','hlpf'),('G02','联华超市','lhcs'),"
                "('H01','北方药业','bfyy')");
        sqlExec("insert into dd_spmcb(spbh,spmc,dw,zxs,jhdj) values('P1','板蓝根','盒',12,2.5),('P2','感冒灵','盒',0,3)");
    }
    // A stored document with its lines: {goods, quantity, whole box, warehouse}.
    struct Line {
        const char* spbh;
        double sl;
        bool sfzx;
        const char* ckmc;
    };
    void document(const QString& ddbh, const QString& khbh, const QString& khmc, const QString& pyzjh, const QString& drq,
                  const QString& czy, const QString& ddzt, const QString& ckmc, const QString& bzsm,
                  const std::vector<Line>& lines)
    {
        double sl = 0, je = 0;
        for (const Line& l : lines) {
            sqlExec("insert into dd_rkmxb(ddbh,khbh,khmc,spbh,spmc,sl,dj,je,sfzx,ckmc,drq,czy) "
                    "values(:ddbh,:khbh,:khmc,:spbh,:spmc,:sl,2,:je,:sfzx,:ckmc,:drq,:czy)",
                    {{"ddbh", ddbh}, {"khbh", khbh}, {"khmc", khmc}, {"spbh", l.spbh}, {"spmc", QString("品") + l.spbh},
                     {"sl", l.sl}, {"je", l.sl * 2}, {"sfzx", l.sfzx}, {"ckmc", l.ckmc}, {"drq", drq}, {"czy", czy}});
            sl += l.sl;
            je += l.sl * 2;
        }
        sqlExec("insert into dd_rkhzb(ddbh,khbh,khmc,pyzjh,drq,czy,ddzt,ckmc,bzsm,sl,je,se,ywy) "
                "values(:ddbh,:khbh,:khmc,:pyzjh,:drq,:czy,:ddzt,:ckmc,:bzsm,:sl,:je,1,'小王')",
                {{"ddbh", ddbh}, {"khbh", khbh}, {"khmc", khmc}, {"pyzjh", pyzjh}, {"drq", drq}, {"czy", czy},
                 {"ddzt", ddzt}, {"ckmc", ckmc}, {"bzsm", bzsm}, {"sl", sl}, {"je", je}});
    }
    // Three documents of the last fortnight and one from long ago.
    void fourDocuments()
    {
        document("RK2401010010001", "G01", "华联批发", "hlpf", daysAgo(3), "系统管理员", "未打印", "总仓", "首批",
                 {{"P1", 2, true, "总仓"}, {"P2", 5, false, "东店"}});
        document("RK2401010010002", "G02", "联华超市", "lhcs", daysAgo(10), "李伟", "已审核", "东店", "",
                 {{"P2", 1, false, "东店"}});
        document("RK2401010010003", "H01", "北方药业", "bfyy", daysAgo(0), "系统管理员", "已打印", "总仓", "补货",
                 {{"P1", 4, false, "总仓"}});
        document("RK2301010010001", "G01", "华联批发", "hlpf", daysAgo(40), "系统管理员", "未打印", "总仓", "",
                 {{"P1", 1, false, "总仓"}});
    }

    TFormrkgl* open()
    {
        item("N1")->trigger();
        EXPECT_NE(Formrkgl, nullptr);
        return Formrkgl;
    }
    static QStringList listed()
    {
        QStringList out;
        Query& q = dbhouse->qrkhzcx;
        for (int r = 0; q.active() && r < q.recordCount(); ++r)
            out << q.text(r, q.fieldIndex("ddbh"));
        return out;
    }
    static QStringList lineGoods()
    {
        QStringList out;
        Query& q = dbhouse->qrkmxcx;
        for (int r = 0; q.active() && r < q.recordCount(); ++r)
            out << q.text(r, q.fieldIndex("spbh"));
        return out;
    }
    static void clickRow(const QString& ddbh)
    {
        auto* grid = child<DbGrid>(Formrkgl, "dbgrid3");
        const int r = listed().indexOf(ddbh);
        ASSERT_GE(r, 0) << ddbh.toStdString();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(r, 0)).center());
    }
    // A click as a person makes it: an error of the handler reaches the
    // default error box.
    static void press(const char* button)
    {
        auto* b = child<QPushButton>(Formrkgl, button);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void query() { clickButton(Formrkgl, "spSkinButton5"); }
    double stock(const QString& spbh, const QString& ckmc)
    {
        return sqlValue("select kcsl from dd_kcb where spbh=:s and ckmc=:c", {{"s", spbh}, {"c", ckmc}}).toDouble();
    }
};

} // namespace

// From the menu item and from the navigation button: the filters filled,
// the last fortnight listed with its totals and the first document's lines.
TEST_F(StockInListTest, OpensOnTheLastFortnight)
{
    fourDocuments();
    TFormrkgl* w = open();
    EXPECT_EQ(w->windowTitle(), "入库管理(采购单入库加库存)");
    EXPECT_TRUE(openWindows().contains(w));
    EXPECT_TRUE(w->subWindow()->isMaximized());
    EXPECT_EQ(child<QLineEdit>(w, "Edit2")->text(), daysAgo(15));
    EXPECT_EQ(child<QLineEdit>(w, "Edit3")->text(), daysAgo(0));
    auto items = [](QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    EXPECT_EQ(items(w->ComboBox1), (QStringList{"所有", "已审核", "已打印"}));
    EXPECT_EQ(items(w->ComboBox2), (QStringList{"所有", "李伟", "系统管理员"}));
    EXPECT_EQ(items(w->cbck), (QStringList{"所有", "东店", "总仓"}));
    EXPECT_EQ(w->ComboBox2->currentText(), "所有");
    EXPECT_TRUE(w->ComboBox2->isEnabled());

    EXPECT_EQ(listed(), (QStringList{"RK2401010010001", "RK2401010010002", "RK2401010010003"}));
    EXPECT_EQ(w->panelText(0), "总数量");
    EXPECT_EQ(w->panelText(1), "12");  // 7 + 1 + 4
    EXPECT_EQ(w->panelText(3), "24.00");
    EXPECT_EQ(lineGoods(), (QStringList{"P1", "P2"}));

    // A click shows that document's lines and remembers it.
    clickRow("RK2401010010003");
    EXPECT_EQ(SelectedDocNo, "RK2401010010003");
    EXPECT_EQ(lineGoods(), QStringList{"P1"});

    clickButton(w, "spSkinButton4");  // 返回
    processEvents();
    EXPECT_EQ(Formrkgl, nullptr);
    EXPECT_FALSE(dbhouse->qrkhzcx.active());
    EXPECT_FALSE(dbhouse->qrkmxcx.active());

    clickButton(Formmain, "spSkinButton5");  // the navigation button 进货入库管理
    ASSERT_NE(Formrkgl, nullptr);
    EXPECT_EQ(listed().size(), 3);
}

// Each filter alone, as a person sets it; "所有" means no filter and an
// emptied box filters on the empty value.
TEST_F(StockInListTest, FindsDocumentsBySupplierDateStateAndMore)
{
    fourDocuments();
    TFormrkgl* w = open();
    struct Case {
        const char* control;
        const char* text;
        QStringList found;  // last digits of the numbers
    } cases[] = {
        {"Edit4", "G0", {"1", "2"}},     // code from its start
        {"Edit4", "01", {}},             // not within the code
        {"Edit4", "联华", {"2"}},        // within the name (华联批发 does not hold it)
        {"Edit4", "fy", {"3"}},          // within the initials
        {"Edit5", "批", {"1"}},
        {"Edit1", "0002", {"2"}},
        {"ComboBox1", "已审核", {"2"}},
        {"ComboBox1", "", {}},
        {"ComboBox2", "李伟", {"2"}},
        {"cbck", "总仓", {"1", "3"}},
    };
    for (const Case& c : cases) {
        QWidget* control = w->findChild<QWidget*>(c.control);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            typeText(edit, QString::fromUtf8(c.text));
        else
            static_cast<QComboBox*>(control)->setEditText(QString::fromUtf8(c.text));
        query();
        QStringList found;
        for (const QString& no : listed())
            found << no.right(1);
        EXPECT_EQ(found, c.found) << c.control << " " << c.text;
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->clear();
        else
            static_cast<QComboBox*>(control)->setEditText("所有");
    }

    // Supplier, date and state together; then the whole history with the
    // period emptied.
    typeText(w->Edit4, "华联");
    typeText(w->Edit2, daysAgo(5));
    w->ComboBox1->setEditText("未打印");
    query();
    EXPECT_EQ(listed(), QStringList{"RK2401010010001"});
    w->Edit2->clear();
    w->Edit3->clear();
    query();
    EXPECT_EQ(listed(), (QStringList{"RK2301010010001", "RK2401010010001"}));
    EXPECT_EQ(w->panelText(1), "8");

    // Nothing found: empty grids and zero totals.
    typeText(w->Edit1, "无此单");
    query();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(lineGoods().isEmpty());
    EXPECT_EQ(w->panelText(1), "0");
    EXPECT_EQ(w->panelText(3), "0.00");

    // A date that is no date stops the query with the conversion error:
    // the list closes, and the totals of its rows go with them.
    w->Edit1->clear();
    query();
    EXPECT_EQ(w->panelText(1), "8");
    typeText(w->Edit3, "2024-13-45");
    press("spSkinButton5");
    EXPECT_EQ(msgs.last(), "“2024-13-45”不是有效的日期");
    EXPECT_FALSE(dbhouse->qrkhzcx.active());
    EXPECT_EQ(w->panelText(1), "0");
    EXPECT_EQ(w->panelText(3), "0.00");
}

// An operator who sees only his own documents finds the operator box
// locked to his name, and every query filters by it.
TEST_F(StockInListTest, OwnDocumentsOnly)
{
    fourDocuments();
    CurrentUserScope = "自已输入的数据";
    CurrentUserName = "李伟";
    TFormrkgl* w = open();
    EXPECT_EQ(w->ComboBox2->currentText(), "李伟");
    EXPECT_FALSE(w->ComboBox2->isEnabled());
    EXPECT_EQ(listed(), QStringList{"RK2401010010002"});
    w->Edit2->clear();
    query();
    EXPECT_EQ(listed(), QStringList{"RK2401010010002"});
}

// The supplier ">>>": no match leaves the text, one match gives its name,
// several go through the supplier picker; the list is not queried.
TEST_F(StockInListTest, SupplierLookupPutsTheNameIntoTheFilter)
{
    fourDocuments();
    TFormrkgl* w = open();
    typeText(w->Edit4, "X");
    clickButton(w, "BitBtn4");
    EXPECT_EQ(w->Edit4->text(), "X");
    EXPECT_FALSE(dbhouse->qkhcx.active());

    typeText(w->Edit4, "bf");
    clickButton(w, "BitBtn4");
    EXPECT_EQ(w->Edit4->text(), "北方药业");
    EXPECT_EQ(listed().size(), 3);

    typeText(w->Edit4, "G");
    onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "Formdcgysmlq");
        auto* grid = child<DbGrid>(d, "dbgrid3");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
        clickButton(d, "BitBtn1");
    });
    clickButton(w, "BitBtn4");
    EXPECT_EQ(w->Edit4->text(), "联华超市");  // by name: 华联批发, 联华超市
    EXPECT_FALSE(w->BitBtn4->isVisible());
    EXPECT_FALSE(dbhouse->qkhcx.active());
    query();
    EXPECT_EQ(listed(), QStringList{"RK2401010010002"});
}

// The date ">>>" buttons show with their edit and write the chosen date.
TEST_F(StockInListTest, DatePickersBesideThePeriod)
{
    TFormrkgl* w = open();
    w->Edit2->setFocus();
    processEvents();
    EXPECT_TRUE(w->BitBtn2->isVisible());
    EXPECT_FALSE(w->BitBtn3->isVisible());
    w->Edit3->setFocus();
    processEvents();
    EXPECT_FALSE(w->BitBtn2->isVisible());
    EXPECT_TRUE(w->BitBtn3->isVisible());

    onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "BrDateForm");
        clickButton(d, "OKBtn");
    });
    w->Edit2->setFocus();
    clickButton(w, "BitBtn2");
    EXPECT_EQ(w->Edit2->text(), DateText::today());
    EXPECT_FALSE(w->BitBtn2->isVisible());
    onDialog([](QDialog* d) { d->reject(); });
    w->Edit3->setText("2020-01-01");
    clickButton(w, "BitBtn3");
    EXPECT_EQ(w->Edit3->text(), "2020-01-01");
}

// 新增 opens the entry window on a new document; what it saves shows in the
// list, which is queried again.
TEST_F(StockInListTest, NewDocumentThroughTheEntryWindow)
{
    Global->str_savedy = "否";
    Global->str_ckmc = "总仓";
    fourDocuments();
    TFormrkgl* w = open();
    const QString no = "RK" + QDate::currentDate().toString("yyMMdd") + "0010001";
    onDialog([&](QDialog* d) {
        ASSERT_EQ(d, Formxzrk);
        auto* e = static_cast<TFormxzrk*>(d);
        EXPECT_EQ(e->Edit2->text(), no);
        EXPECT_EQ(e->panelText(1), "0");
        typeText(e->Edit21, "G02");
        typeText(e->Edit3, "联华超市");
        typeText(e->Edit6, "P1");
        typeText(e->Edit7, "板蓝根");
        typeText(e->Edit12, "6");
        typeText(e->Edit13, "2");
        clickButton(e, "BitBtn1");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(w, "spSkinButton2");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(Formxzrk, nullptr);
    EXPECT_EQ(listed().size(), 4);
    EXPECT_EQ(listed().last(), no);
    EXPECT_EQ(w->panelText(1), "18");
    EXPECT_EQ(stock("P1", "总仓"), 6);
}

// Found by supplier and date, a document opens in the entry window with its
// header, lines and first payment; after the save the list is queried again
// and back on that document.
TEST_F(StockInListTest, ModifyADocumentFoundInTheList)
{
    Global->str_savedy = "否";
    fourDocuments();
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl) values('P2','东店','感冒灵',20)");
    sqlExec("insert into dd_hkb(zddh,qkdh,hkje) values('CW2','RK2401010010002',3),('CW1','RK2401010010002',7)");
    TFormrkgl* w = open();
    typeText(w->Edit4, "G0");
    typeText(w->Edit2, daysAgo(12));
    query();
    EXPECT_EQ(listed(), (QStringList{"RK2401010010001", "RK2401010010002"}));
    clickRow("RK2401010010002");
    onDialog([&](QDialog* d) {
        ASSERT_EQ(d, Formxzrk);
        auto* e = static_cast<TFormxzrk*>(d);
        EXPECT_EQ(e->Edit2->text(), "RK2401010010002");
        EXPECT_EQ(e->Edit1->text(), daysAgo(10));
        EXPECT_EQ(e->Edit21->text(), "G02");
        EXPECT_EQ(e->Edit3->text(), "联华超市");
        EXPECT_EQ(e->ComboBox1->currentText(), "东店");
        EXPECT_EQ(e->ComboBox4->currentText(), "小王");
        EXPECT_EQ(e->Edit57->text(), "7");  // the first payment by number
        EXPECT_EQ(e->panelText(1), "1");
        EXPECT_EQ(sqlCount("dd_rkmxbls", "ddbh='RK2401010010002' and spbh='P2'"), 1);
        typeText(e->Edit20, "改过");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(w, "spSkinButton6");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(Formxzrk, nullptr);
    EXPECT_EQ(sqlValue("select bzsm from dd_rkhzb where ddbh='RK2401010010002'").toString(), "改过");
    EXPECT_EQ(stock("P2", "东店"), 20);  // replaced: its own quantity taken back and put in again
    EXPECT_EQ(sqlCount("dd_hkb"), 2);
    EXPECT_EQ(listed(), (QStringList{"RK2401010010001", "RK2401010010002"}));
    EXPECT_EQ(w->currentKey(), "RK2401010010002");
    EXPECT_EQ(lineGoods(), QStringList{"P2"});

    // Nothing listed: 修改 opens nothing.
    typeText(w->Edit1, "无此单");
    query();
    clickButton(w, "spSkinButton6");
}

// Walked with the arrow keys, the list shows the current document's lines
// as a click does, and 删除 takes the document the clerk sees highlighted.
TEST_F(StockInListTest, LinesFollowTheRowWalkedWithTheKeys)
{
    fourDocuments();
    TFormrkgl* w = open();
    query();
    const QStringList docs = listed();
    ASSERT_GE(docs.size(), 3);
    auto* grid = child<DbGrid>(w, "dbgrid3");
    clickRow(docs[0]);
    const QStringList goods0 = lineGoods();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(w->currentKey(), docs[1]);
    const QStringList goods1 = lineGoods();
    EXPECT_EQ(goods1, sqlValue("select group_concat(spbh) from (select spbh from dd_rkmxb where ddbh=:d order by iid)",
                               {{"d", docs[1]}})
                          .toString()
                          .split(','));
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(w->currentKey(), docs[0]);
    EXPECT_EQ(lineGoods(), goods0);

    QTest::keyClick(grid, Qt::Key_Down);
    clickButton(w, "spSkinButton1");
    EXPECT_EQ(sqlCount("dd_rkhzb", "ddbh=:d", {{"d", docs[1]}}), 0);
    EXPECT_EQ(sqlCount("dd_rkhzb", "ddbh=:d", {{"d", docs[0]}}), 1);
}

// Enter on a row of the list, or a double click on it, opens that document
// as 修改 does.
TEST_F(StockInListTest, EnterOrADoubleClickOnARowOpensItsDocument)
{
    fourDocuments();
    TFormrkgl* w = open();
    auto* grid = child<DbGrid>(w, "dbgrid3");
    const struct {
        const char* how;
        std::function<void()> act;
    } ways[] = {
        {"Enter", [grid] { QTest::keyClick(grid, Qt::Key_Return); }},
        {"double click",
         [grid] {
             const QRect cell = grid->visualRect(grid->currentIndex());
             QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        clickRow("RK2401010010002");
        QString opened;
        onDialog([&](QDialog* d) {
            ASSERT_EQ(d, Formxzrk);
            opened = static_cast<TFormxzrk*>(d)->Edit2->text();
            clickButton(d, "BitBtn9");
        });
        way.act();
        EXPECT_EQ(opened, "RK2401010010002");
        EXPECT_TRUE(unexpectedDialogs.isEmpty());
    }
}

// 删除 asks first, then takes the document out whole: payments, stock
// (whole boxes in pieces, a missing stock row created), lines and header.
TEST_F(StockInListTest, DeleteGivesTheStockBack)
{
    fourDocuments();
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl) values('P1','总仓','板蓝根',100),('P2','总仓','感冒灵',9)");
    sqlExec("insert into dd_hkb(zddh,qkdh,hkje) values('CW1','RK2401010010001',10),('CW2','rk2401010010001',5),"
            "('CW3','RK2401010010002',7)");
    TFormrkgl* w = open();

    msgs.answer(Msg::No);
    clickButton(w, "spSkinButton1");
    EXPECT_EQ(msgs.last(), "您确定要删除你选择的这条记录吗？");
    EXPECT_EQ(msgs.shown.back().caption, "询问");
    EXPECT_EQ(msgs.shown.back().icon, Msg::Question);
    EXPECT_EQ(sqlCount("dd_rkhzb"), 4);
    // Enter on the real question answers No: it opens on 否.
    EXPECT_EQ(enterOnEveryBox([&] { clickButton(w, "spSkinButton1"); }), QStringList{"您确定要删除你选择的这条记录吗？"});
    EXPECT_EQ(sqlCount("dd_rkhzb"), 4);

    clickButton(w, "spSkinButton1");  // the first document: 2 boxes of 12 P1 in 总仓, 5 P2 in 东店
    EXPECT_EQ(stock("P1", "总仓"), 76);
    EXPECT_EQ(stock("P2", "东店"), -5);  // no row there before: the movement is kept
    EXPECT_EQ(stock("P2", "总仓"), 9);
    EXPECT_EQ(sqlCount("dd_rkhzb", "ddbh='RK2401010010001'"), 0);
    EXPECT_EQ(sqlCount("dd_rkmxb", "ddbh='RK2401010010001'"), 0);
    EXPECT_EQ(sqlCount("dd_hkb"), 1);
    EXPECT_EQ(listed(), (QStringList{"RK2401010010002", "RK2401010010003"}));
    EXPECT_EQ(lineGoods(), QStringList{"P2"});

    // Nothing to delete: nothing asked.
    typeText(w->Edit1, "无此单");
    query();
    msgs.clear();
    clickButton(w, "spSkinButton1");
    EXPECT_TRUE(msgs.shown.empty());
}

// A document that cannot be taken out whole stays as it was: one with a
// return (the return took its goods out already), one with a whole-box
// line of goods without pieces per box.
TEST_F(StockInListTest, DeleteRefusedChangesNothing)
{
    document("RK2401010010005", "G01", "华联批发", "hlpf", daysAgo(1), "系统管理员", "未打印", "总仓", "",
             {{"P1", 3, false, "总仓"}});
    document("RK2401010010006", "G01", "华联批发", "hlpf", daysAgo(1), "系统管理员", "未打印", "总仓", "",
             {{"P1", 1, false, "总仓"}, {"P2", 2, true, "总仓"}});
    sqlExec("insert into dd_rkhzbth(ddbh,cgdh,khbh,sl) values('JT2401010010001','RK2401010010005','G01',1)");
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl) values('P1','总仓','板蓝根',50),('P2','总仓','感冒灵',50)");
    sqlExec("insert into dd_hkb(zddh,qkdh,hkje) values('CW1','RK2401010010006',10)");
    TFormrkgl* w = open();

    clickRow("RK2401010010005");
    press("spSkinButton1");
    EXPECT_EQ(msgs.last(), "入库单RK2401010010005已有退货单JT2401010010001，不能删除！请先删除退货单。");

    clickRow("RK2401010010006");
    press("spSkinButton1");
    EXPECT_EQ(msgs.last(), "商品「品P2（P2）」没有设置每箱数量，不能按整箱出入库");

    EXPECT_EQ(listed(), (QStringList{"RK2401010010005", "RK2401010010006"}));
    EXPECT_EQ(sqlCount("dd_rkhzb"), 2);
    EXPECT_EQ(sqlCount("dd_rkmxb"), 3);
    EXPECT_EQ(sqlCount("dd_hkb"), 1);
    EXPECT_EQ(stock("P1", "总仓"), 50);
    EXPECT_EQ(stock("P2", "总仓"), 50);
    EXPECT_EQ(w->currentKey(), "RK2401010010006");
}

// 导出Excel writes the listed documents with the grid's columns, leaves
// the list on its first document with that document's lines below, and
// says where: its box names the file, 复制路径 puts that on the clipboard, and
// 打开文件夹 on a desktop where nothing opens a folder says so, naming the
// folder again, whose 复制路径 copies it.
TEST_F(StockInListTest, ExportsTheList)
{
    fourDocuments();
    TFormrkgl* w = open();
    clickRow("RK2401010010003");
    child<QPushButton>(w, "spSkinButton3")->setFocus();  // as the click on it takes the focus
    ASSERT_FALSE(child<DbGrid>(w, "dbgrid3")->hasFocus());
    const QString file = programDir() + "入库单.xls", folder = QFileInfo(file).absolutePath();
    msgs.answerText(file);
    msgs.answer(Msg::CopyPath);
    clickButton(w, "spSkinButton3");
    EXPECT_EQ(msgs.last(), "数据导出完毕！\n" + file);
    // The list is left on its first document, whose lines show below.
    EXPECT_EQ(w->currentKey(), "RK2401010010001");
    EXPECT_EQ(SelectedDocNo, "RK2401010010001");
    EXPECT_EQ(lineGoods(), (QStringList{"P1", "P2"}));
    EXPECT_EQ(msgs.shown.back().buttons, Msg::Ok | Msg::CopyPath | Msg::OpenFolder);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), file);

    msgs.clear();
    QGuiApplication::clipboard()->clear();
    QFile::remove(file);  // written anew, with no question about the one there
    msgs.answerText(file);
    msgs.answer(Msg::OpenFolder);
    msgs.answer(Msg::CopyPath);
    clickButton(w, "spSkinButton3");
    ASSERT_EQ(msgs.shown.size(), 4u) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(msgs.shown[2].kind, Msg::Request::Desktop);
    EXPECT_EQ(msgs.shown[2].text, folder);
    EXPECT_EQ(msgs.last(), "没有程序打开这个文件夹（这台电脑上可能没有文件管理器），请自己打开这个文件夹：\n" + folder);
    EXPECT_EQ(msgs.shown.back().buttons, Msg::Ok | Msg::CopyPath);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), folder);
    XlsReader x;
    x.open(file);
    EXPECT_EQ(x.text(0, 0), "入库单号");
    EXPECT_EQ(x.text(0, 14), "操作员");
    EXPECT_EQ(x.text(3, 2), "北方药业");
    EXPECT_EQ(x.lastUsedRow(), 3);

    typeText(w->Edit1, "无此单");
    query();
    msgs.clear();
    clickButton(w, "spSkinButton3");
    EXPECT_TRUE(msgs.shown.empty());
}

// 转入出库单 copies the document's lines into the stock-out scratch lines
// under a new stock-out number and opens the stock-out entry window on
// them, owned by the list, with the stock-in's note and salesperson; the
// stock-in document stays as it was.
TEST_F(StockInListTest, TurnIntoAStockOutDocument)
{
    fourDocuments();
    sqlExec("insert into dd_ckmxbls(xsdh,spbh) values('CK-OLD','X')");
    TFormrkgl* w = open();

    msgs.answer(Msg::No);
    clickButton(w, "spSkinButton7");
    EXPECT_EQ(msgs.last(), "您确定把入库单号为:RK2401010010001 的记录转入出库单吗？");
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_EQ(sqlCount("dd_ckmxbls"), 1);

    sqlExec("update dd_spmcb set zxjhdj=28 where spbh='P1'");
    const QString no = "CK" + QDate::currentDate().toString("yyMMdd") + "0010001";
    QStringList handed;
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzck*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(d->parentWidget(), Formrkgl);
        handed = {e->Edit2->text(), e->Edit9->text(), e->Edit20->text(), e->ComboBox4->currentText()};
        clickButton(d, "BitBtn9");
    });
    clickButton(w, "spSkinButton7");
    EXPECT_EQ(handed, QStringList({no, "RK2401010010001", "首批", "小王"}));
    EXPECT_EQ(Formxzck, nullptr);
    EXPECT_EQ(sqlCount("dd_ckmxbls"), 2);
    EXPECT_EQ(sqlCount("dd_ckmxbls", "xsdh=:n and ddbh='RK2401010010001' and xslx='批发' and qx=0 and scrq is null "
                                     "and yxrq is null and ph='' and khmc='华联批发'",
                       {{"n", no}}),
              2);
    EXPECT_EQ(sqlValue("select jhdj from dd_ckmxbls where spbh='P1'").toDouble(), 28);  // a box's cost, from the goods
    EXPECT_EQ(sqlValue("select sl from dd_ckmxbls where spbh='P1'").toDouble(), 2);
    EXPECT_EQ(sqlValue("select sfzx from dd_ckmxbls where spbh='P1'").toInt(), 1);
    EXPECT_EQ(sqlCount("dd_rkhzb"), 4);
    EXPECT_EQ(sqlCount("dd_rkmxb"), 5);
}

