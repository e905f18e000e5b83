#include "storeddocs.h"
#include "stockin/dcrkxx.h"
#include "stockin/rkthgl.h"
#include "documents/rkxg.h"
#include "stockin/xzrkth.h"
#include "platform/text/datetext.h"

#include <QMdiSubWindow>

namespace {

const QString JT1 = QStringLiteral("JT2405010010001");  // returns 10 of P1 of D1, from 总仓
const QString JT2 = QStringLiteral("JT2405010010002");  // returns 5 of P2 of D2, from 东店

// The return list opened from its menu item over the stored stock-in
// documents and their two returns.
class StockInReturnListTest : public StoredStockInTest {
protected:
    void SetUp() override
    {
        StoredStockInTest::SetUp();
        storeDocuments();
        sqlExec("update dd_rkhzbth set drq=:d,ckmc='总仓',htbh='HT-01',bzsm='破损退回',pyzjh='hlpf' where ddbh=:j",
                {{"d", daysAgo(2)}, {"j", JT1}});
        sqlExec("update dd_rkhzbth set drq=:d,ckmc='东店',htbh='HT-02',bzsm='',pyzjh='lhcs' where ddbh=:j",
                {{"d", daysAgo(9)}, {"j", JT2}});
        sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl) values('P1','总仓','板蓝根',50),('P2','东店','感冒灵',0)");
    }

    TFormrkthgl* open()
    {
        item("N16")->trigger();
        EXPECT_NE(Formrkthgl, nullptr);
        return Formrkthgl;
    }
    static QStringList listed() { return rows(dbhouse->qrkhzcx, {"ddbh"}); }
    // 直接选择入库单 in the return window `e`: the stock-in document `no`,
    // of any date, found in the picker and chosen with all its lines.
    void chooseSource(QDialog* e, const QString& no)
    {
        onDialog([no](QDialog* p) {
            auto* picker = qobject_cast<TFormdcrkxx*>(p);
            ASSERT_NE(picker, nullptr);
            picker->Edit2->clear();  // a document older than the fortnight
            typeText(picker->Edit6, no);
            clickButton(picker, "BitBtn1");
            clickButton(picker, "BitBtn4");
        });
        clickButton(e, "BitBtn14");
    }
    void clickRow(const QString& ddbh)
    {
        auto* grid = child<DbGrid>(Formrkthgl, "dbgrid3");
        const int r = listed().indexOf(ddbh);
        ASSERT_GE(r, 0) << ddbh.toStdString();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(r, 0)).center());
    }
    // 修改 of JT1 in the list `w`: the return window opened over it (`check`
    // looks at it first), its line's quantity changed to `qty`, saved, closed.
    void changeJT1(TFormrkthgl* w, const QString& qty, const std::function<void(TFormxzrkth*)>& check = {})
    {
        clickRow(JT1);
        onDialog([&](QDialog* d) {
            ASSERT_EQ(d, Formxzrkth);
            auto* e = static_cast<TFormxzrkth*>(d);
            if (check)
                check(e);
            onDialog([qty](QDialog* x) {
                typeText(qobject_cast<TFormrkxg*>(x)->Edit12, qty);
                clickButton(x, "BitBtn1");
            });
            clickButton(e, "BitBtn3");
            clickButton(e, "BitBtn6");
            clickButton(e, "BitBtn9");
        });
        press(w, "spSkinButton6");
    }
    double stock(const QString& spbh, const QString& ckmc)
    {
        return sqlValue("select kcsl from dd_kcb where spbh=:s and ckmc=:c", {{"s", spbh}, {"c", ckmc}}).toDouble();
    }
    QStringList returnedOn(const QString& source)
    {
        QStringList out = rowsOf("select thsl,thje from dd_rkmxb where ddbh= :d order by iid", source);
        out << rowsOf("select thsl,thje from dd_rkhzb where ddbh= :d", source);
        return out;
    }
    QStringList rowsOf(const char* sql, const QString& no)
    {
        Query q(QStringLiteral("t"), &dbhouse->adoconn);
        q.sql().add(QString::fromUtf8(sql));
        q.param(QStringLiteral("d")) = no;
        q.open();
        return rows(q, {"thsl", "thje"});
    }
};

} // namespace

// From the menu item and from the navigation button: the last fortnight of
// returns with their totals and the first one's lines.
TEST_F(StockInReturnListTest, OpensFromTheMenuAndTheNavigationButton)
{
    TFormrkthgl* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("入库退货管理"));
    EXPECT_TRUE(openWindows().contains(w));
    EXPECT_TRUE(w->subWindow()->isMaximized());
    EXPECT_EQ(w->Edit2->text(), daysAgo(15));
    EXPECT_EQ(w->Edit3->text(), daysAgo(0));
    EXPECT_EQ(w->cbck->currentText(), QStringLiteral("所有"));
    EXPECT_EQ(w->cbck->count(), 3);
    EXPECT_EQ(listed(), (QStringList{JT1, JT2}));
    EXPECT_EQ(w->panelText(1), "15");
    EXPECT_EQ(w->panelText(3), "275.00");
    EXPECT_EQ(rows(dbhouse->qrkmxcx, {"spbh", "sl"}), QStringList{"P1/10"});
    EXPECT_FALSE(w->dbgrid3->column(14).visible);  // 单据状态

    clickRow(JT2);
    EXPECT_EQ(SelectedDocNo, JT2);
    EXPECT_EQ(rows(dbhouse->qrkmxcx, {"spbh", "sl"}), QStringList{"P2/5"});

    clickButton(w, "spSkinButton4");
    processEvents();
    EXPECT_EQ(Formrkthgl, nullptr);
    clickButton(Formmain, "spSkinButton6");  // the navigation button 入库退货管理
    ASSERT_NE(Formrkthgl, nullptr);
    EXPECT_EQ(listed().size(), 2);
}

// Each filter alone, as a person sets it.
TEST_F(StockInReturnListTest, FindsReturnsBySupplierPeriodContractNumberNoteAndWarehouse)
{
    TFormrkthgl* w = open();
    struct Case {
        const char* control;
        QString text;
        QStringList found;
    };
    const Case cases[] = {
        {"Edit4", "G02", {JT2}},        {"Edit4", QStringLiteral("华联"), {JT1}}, {"Edit4", "hl", {JT1}},
        {"Edit4", "pf", {}},            {"Edit2", daysAgo(5), {JT1}},             {"Edit6", "-02", {JT2}},
        {"Edit1", "0001", {JT1}},       {"Edit5", QStringLiteral("破损"), {JT1}}, {"cbck", QStringLiteral("东店"), {JT2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        for (QLineEdit* e : {w->Edit4, w->Edit6, w->Edit1, w->Edit5})
            e->clear();
        w->Edit2->setText(daysAgo(15));
        w->cbck->setEditText(QStringLiteral("所有"));
        setFilter(w, c.control, c.text);
        press(w, "spSkinButton5");
        EXPECT_EQ(listed(), c.found);
    }
}

// 新增: a return of part of a document chosen in the source picker; stock
// falls, the source shows what went back, the list shows the new return.
TEST_F(StockInReturnListTest, NewReturnThroughTheEntryWindow)
{
    Global->str_savedy = QStringLiteral("否");
    Global->str_ckmc = QStringLiteral("总仓");
    TFormrkthgl* w = open();
    const QString no = QStringLiteral("JT") + QDate::currentDate().toString("yyMMdd") + QStringLiteral("0010001");
    onDialog([&](QDialog* d) {
        ASSERT_EQ(d, Formxzrkth);
        auto* e = static_cast<TFormxzrkth*>(d);
        EXPECT_EQ(e->Edit2->text(), no);
        chooseSource(e, D3);
        EXPECT_EQ(e->Edit9->text(), D3);
        onDialog([](QDialog* x) {
            typeText(qobject_cast<TFormrkxg*>(x)->Edit12, "3");
            clickButton(x, "BitBtn1");
        });
        clickButton(e, "BitBtn3");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(w, "spSkinButton2");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_EQ(Formxzrkth, nullptr);
    EXPECT_EQ(listed(), (QStringList{JT1, JT2, no}));
    EXPECT_EQ(stock("P3", QStringLiteral("总仓")), -3);  // no stock row before: the movement is kept
    EXPECT_EQ(returnedOn(D3), (QStringList{"3/25.88", "3/25.88"}));  // 3 × 8.625 in cents
}

// A return typed for last month keeps its date through the choice of the
// stock-in document it returns (the date is typed first, as the Enter walk
// goes): it is stored and listed under that date, lines included.
TEST_F(StockInReturnListTest, AReturnTypedForLastMonthIsBookedThere)
{
    Global->str_savedy = QStringLiteral("否");
    const QString lastMonth = DateText::date(QDate::currentDate().addMonths(-1));
    TFormrkthgl* w = open();
    QString no, shown;
    onDialog([&](QDialog* d) {
        auto* e = static_cast<TFormxzrkth*>(d);
        no = e->Edit2->text();
        typeText(e->Edit1, lastMonth);
        chooseSource(e, D4);
        EXPECT_EQ(e->Edit9->text(), D4);
        shown = e->Edit1->text();
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(w, "spSkinButton2");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_EQ(shown, lastMonth);
    EXPECT_EQ(sqlValue("select group_concat(d,'|') from (select distinct substr(drq,1,10) as d from dd_rkhzbth where ddbh= :x "
                       "union all select distinct substr(drq,1,10) from dd_rkmxbth where ddbh= :x)",
                       {{"x", no}})
                  .toString(),
              lastMonth + "|" + lastMonth);
    setFilter(w, "Edit2", DateText::date(QDate::currentDate().addMonths(-2)));
    press(w, "spSkinButton5");
    EXPECT_TRUE(rows(dbhouse->qrkhzcx, {"ddbh", "drq"}).contains(no + "/" + lastMonth))
        << rows(dbhouse->qrkhzcx, {"ddbh", "drq"}).join(' ').toStdString();
    setFilter(w, "Edit2", daysAgo(15));  // the fortnight the list opens on does not reach it
    press(w, "spSkinButton5");
    EXPECT_FALSE(listed().contains(no));
}

// 修改 opens the return with its stored lines; saved changed, stock and
// source follow and the list comes back to it. 删除 asks, then gives the
// stock back and leaves the source with nothing returned.
TEST_F(StockInReturnListTest, ModifyThenDeleteAReturn)
{
    Global->str_savedy = QStringLiteral("否");
    TFormrkthgl* w = open();
    changeJT1(w, "6", [this](TFormxzrkth* e) {
        EXPECT_EQ(e->Edit2->text(), JT1);
        EXPECT_EQ(e->Edit9->text(), D1);
        EXPECT_EQ(e->Edit21->text(), "G01");
        EXPECT_EQ(e->Edit1->text(), daysAgo(2));
        EXPECT_EQ(e->ComboBox1->currentText(), QStringLiteral("总仓"));
        EXPECT_EQ(e->panelText(1), "10");
    });
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(stock("P1", QStringLiteral("总仓")), 54);
    EXPECT_EQ(returnedOn(D1), (QStringList{"6/75", "0/0", "6/75"}));
    EXPECT_EQ(sqlCount("dd_rkhzbth"), 2);
    EXPECT_EQ(w->currentKey(), JT1);

    msgs.answer(Msg::No);
    press(w, "spSkinButton1");
    EXPECT_EQ(msgs.last(), QStringLiteral("您确定要删除你选择的这条记录吗？"));
    EXPECT_EQ(sqlCount("dd_rkhzbth"), 2);

    press(w, "spSkinButton1");
    EXPECT_EQ(stock("P1", QStringLiteral("总仓")), 60);
    EXPECT_EQ(returnedOn(D1), (QStringList{"0/0", "0/0", "0/0"}));
    EXPECT_EQ(sqlCount("dd_rkmxbth", "ddbh=:j", {{"j", JT1}}), 0);
    EXPECT_EQ(listed(), QStringList{JT2});
    EXPECT_EQ(returnedOn(D2), (QStringList{"5/150", "5/150"}));
}

// A whole-box line of goods whose pieces per box is 0 stops no return that
// leaves those goods alone: the return of 板蓝根 is changed through 修改
// and deleted, and the 感冒灵 box line shows nothing returned.
TEST_F(StockInReturnListTest, ABoxLineTheReturnDoesNotTouchStopsNothing)
{
    Global->str_savedy = QStringLiteral("否");
    sqlExec("update dd_rkmxb set sfzx=1 where ddbh= :d and spbh='P2'", {{"d", D1}});
    sqlExec("insert into dd_spmcb(spbh,spmc,zxs) values('P2','感冒灵',0)");
    TFormrkthgl* w = open();
    changeJT1(w, "6");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(stock("P1", QStringLiteral("总仓")), 54);
    EXPECT_EQ(returnedOn(D1), (QStringList{"6/75", "0/0", "6/75"}));

    press(w, "spSkinButton1");
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("您确定要删除你选择的这条记录吗？")});
    EXPECT_EQ(stock("P1", QStringLiteral("总仓")), 60);
    EXPECT_EQ(returnedOn(D1), (QStringList{"0/0", "0/0", "0/0"}));
    EXPECT_EQ(listed(), QStringList{JT2});
}
