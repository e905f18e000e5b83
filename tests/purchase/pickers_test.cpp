#include "purchasetest.h"
#include "platform/text/datetext.h"
#include "stockout/dcddxx.h"
#include "stockout/xzck.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

namespace {

// Sales orders that came with the database:
//   DD001  C01 华联超市, 3 days ago, contract HT-7: SP001 × 10 (whole boxes), SP003 × 5
//   DD002  C02 联华商行, 40 days ago: SP002 × 4
class SalesOrderPick : public PurchaseTest {
protected:
    void SetUp() override
    {
        PurchaseTest::SetUp();
        sqlExec("insert into dd_hzb(ddbh,khbh,khmc,pyzjh,lxr,lxdh,khdz,ddsl,ddje,drq,ywy,czy,htbh,bzsm,ckmc) values"
                "('DD001','C01','华联超市','hlcs','王经理','138','杭州',15,130,:a,'小王','系统管理员','HT-7','加急','东店'),"
                "('DD002','C02','联华商行','lhsh','李经理','139','宁波',4,10,:b,'小王','系统管理员','','','总仓')",
                {{"a", daysAgo(3)}, {"b", daysAgo(40)}});
        sqlExec("insert into dd_mxb(ddbh,spbh,spmc,xhgg,dw,ddsl,dj,ddje,sfzx,khbh,khmc,drq,czy,bzsm,qx,qxdw,ckmc) values"
                "('DD001','SP001','可口可乐','500ml','箱',10,12,120,1,'C01','华联超市',:a,'系统管理员','a',12,'月','东店'),"
                "('DD001','SP003','矿泉水','550ml','瓶',5,2,10,0,'C01','华联超市',:a,'系统管理员','b',6,'月','东店'),"
                "('DD002','SP002','雪碧','330ml','罐',4,2.5,10,0,'C02','联华商行',:b,'系统管理员','',12,'月','总仓')",
                {{"a", daysAgo(3)}, {"b", daysAgo(40)}});
    }
    static QStringList column(Query& q, const char* field)
    {
        QStringList out;
        for (int r = 0; q.active() && r < q.recordCount(); ++r)
            out << q.text(r, q.fieldIndex(QLatin1String(field)));
        return out;
    }
    // Clicks the tick cell of the order line of `spbh`.
    static void toggleLine(QDialog* d, const char* spbh)
    {
        auto* grid = child<DbGrid>(d, "DBGrid2");
        Query& q = dbhouse->qddmxcx;
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.text(r, q.fieldIndex("spbh")) == QLatin1String(spbh))
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(r, 0)).center());
    }
};

} // namespace

TEST_F(SalesOrderPick, APurchaseTakesTheTickedLinesOfTheOrderShownAtPurchasePrices)
{
    openKind(QStringLiteral("采购单"));
    onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "Formdcddxx");
        EXPECT_EQ(d->windowTitle(), QStringLiteral("查询订单信息"));
        // The period shown is the period listed.
        EXPECT_EQ(child<QLineEdit>(d, "Edit2")->text(), DateText::date(QDate::currentDate().addDays(-15)));
        EXPECT_EQ(column(dbhouse->qddhzcx, "ddbh"), QStringList({"DD001"}));
        EXPECT_EQ(static_cast<TFormdcddxx*>(d)->panelText(3), "130.00");
        EXPECT_EQ(column(dbhouse->qddmxcx, "sfxz"), QStringList({"True", "True"}));
        EXPECT_TRUE(child<QCheckBox>(d, "cb1")->isChecked());
        toggleLine(d, "SP003");  // one line left out
        clickButton(d, "BitBtn4");
    });
    clickButton(w.get(), "BitBtn14");
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_EQ(w->Edit9->text(), "DD001");
    EXPECT_EQ(w->Edit19->text(), "HT-7");
    EXPECT_EQ(w->Edit20->text(), QStringLiteral("加急"));
    EXPECT_EQ(w->ComboBox4->currentText(), QStringLiteral("小王"));
    EXPECT_EQ(w->Edit21->text(), "");  // the supplier is still to be chosen
    EXPECT_EQ(w->Edit2->text(), today(1));
    const QVariantMap line = row("select * from dd_cgmxbls");
    EXPECT_EQ(sqlCount("dd_cgmxbls"), 1);
    EXPECT_EQ(line["spbh"].toString(), "SP001");
    EXPECT_EQ(line["ddbh"].toString(), "DD001");
    EXPECT_EQ(line["cgdh"].toString(), today(1));
    EXPECT_DOUBLE_EQ(line["sl"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(line["dj"].toDouble(), 48);  // the goods' box purchase price
    EXPECT_DOUBLE_EQ(line["je"].toDouble(), 480);
    EXPECT_EQ(panel(3), "480.00");
    EXPECT_EQ(sqlCount("dd_mxb", "sfxz<>0"), 0);  // the ticks were the choice of the moment

    // Saved once a supplier is chosen: the order number goes with it.
    msgs.clear();
    save();
    EXPECT_EQ(msgs.last(), QStringLiteral("供货商编号不能为空！"));
    supplier();
    typeText(w->Edit57, "1");
    const QString no = save();
    EXPECT_EQ(sqlValue("select ddbh from dd_cghzb where cgdh= :c", {{"c", no}}).toString(), "DD001");
}

TEST_F(SalesOrderPick, LinesAndHeaderBelongToTheOrderClickedAndCancelChangesNothing)
{
    openKind(QStringLiteral("申请单"));
    typeLine("SP002", QStringLiteral("雪碧"), "1", "1");  // refused: no branch yet
    // Asked about the line typed and not added, the clerk gives it up.
    msgs.answer(Msg::No);
    onDialog([](QDialog* d) { clickButton(d, "BitBtn5"); });
    clickButton(w.get(), "BitBtn14");
    EXPECT_EQ(w->Edit9->text(), "");

    onDialog([](QDialog* d) {
        child<QLineEdit>(d, "Edit2")->clear();
        clickButton(d, "BitBtn1");
        EXPECT_EQ(column(dbhouse->qddhzcx, "ddbh"), QStringList({"DD001", "DD002"}));
        clickGridRow(child<DbGrid>(d, "dbgrid3"), "ddbh", "DD002", 1);
        EXPECT_EQ(column(dbhouse->qddmxcx, "spbh"), QStringList({"SP002"}));
        // The header cursor moves back without a click: the lines shown count.
        dbhouse->qddhzcx.first();
        clickButton(d, "BitBtn4");
    });
    clickButton(w.get(), "BitBtn14");
    EXPECT_EQ(w->Edit9->text(), "DD002");
    EXPECT_EQ(column(dbhouse->qcgbd, "spbh"), QStringList({"SP002"}));
}

TEST_F(SalesOrderPick, TheStockOutWindowHidesItsOrderButtonWhichTakesTheOrdersPricesAndCustomer)
{
    TFormxzck out;
    Formxzck = &out;
    out.ini->click();
    EXPECT_FALSE(out.findChild<QPushButton*>("BitBtn14")->isVisibleTo(&out));
    onDialog([](QDialog* d) { clickButton(d, "BitBtn4"); });
    out.findChild<QPushButton*>("BitBtn14")->click();
    EXPECT_EQ(out.Edit9->text(), "DD001");
    EXPECT_EQ(out.Edit21->text(), "C01");
    EXPECT_EQ(out.Edit3->text(), QStringLiteral("华联超市"));
    EXPECT_EQ(out.ComboBox1->currentText(), QStringLiteral("东店"));
    Query& q = dbhouse->qckbd;
    EXPECT_EQ(column(q, "spbh"), QStringList({"SP001", "SP003"}));
    EXPECT_EQ(column(q, "dj"), QStringList({"12", "2"}));
    EXPECT_EQ(column(q, "je"), QStringList({"120", "10"}));
    Formxzck = nullptr;
}

// From the keyboard alone: Enter in a condition runs 查询 and goes to the
// orders found, from where Tab goes on; Down and Enter on an order load its
// lines and go to 选择, where Enter takes that order; the supplier to choose
// is next.
TEST_F(SalesOrderPick, AnOrderIsFoundLoadedAndTakenWithTheKeyboard)
{
    openKind(QStringLiteral("采购单"));
    onDialog([](QDialog* d) {
        const ClosesOnExit close{d};
        ASSERT_TRUE(bringToFront(d));
        auto* grid = child<DbGrid>(d, "dbgrid3");
        const struct {
            const char* field;
            const char* typed;
            QStringList listed;
        } searches[] = {
            {"Edit2", "", {"DD001", "DD002"}},  // no start: the older order too
            {"Edit4", "联华", {"DD002"}},
            {"Edit4", "", {"DD001", "DD002"}},
        };
        for (const auto& s : searches) {
            SCOPED_TRACE(s.field);
            auto* e = child<QLineEdit>(d, s.field);
            typeText(e, QString::fromUtf8(s.typed));
            e->setFocus();
            QTest::keyClick(e, Qt::Key_Return);
            EXPECT_EQ(column(dbhouse->qddhzcx, "ddbh"), s.listed);
            EXPECT_EQ(QApplication::focusWidget(), grid);
        }
        EXPECT_EQ(column(dbhouse->qddmxcx, "spbh"), QStringList({"SP001", "SP003"}));
        // Tab leaves the orders for 全选 and the lines, and comes round.
        QStringList tabbed;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabbed << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(tabbed, QStringList({"cb1", "DBGrid2", "Edit4"}));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        // One Enter on an order takes it, as in every picker.
        QTest::keyClick(grid, Qt::Key_Return);
    });
    clickButton(w.get(), "BitBtn14");
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_EQ(w->Edit9->text(), "DD002");
    EXPECT_EQ(column(dbhouse->qcgbd, "spbh"), QStringList({"SP002"}));
    w->activateWindow();  // back from the picker, as the window manager does
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(QApplication::focusWidget(), w->Edit21);  // the supplier is still to be chosen
}

// Taking an order replaces the lines: typed lines that are not stored are
// dropped only when the user says so, and "否" keeps the document as typed.
TEST_F(SalesOrderPick, TakingAnOrderAsksBeforeDroppingTypedLines)
{
    const struct {
        const char* name;
        int answer;
        const char* order;  // Edit9 afterwards
        QStringList lines;
    } cases[] = {
        {"kept", Msg::No, "", {"SP002"}},
        {"dropped", Msg::Yes, "DD001", {"SP001", "SP003"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openKind(QStringLiteral("采购单"));
        supplier();
        typeLine("SP002", QStringLiteral("雪碧"), "3", "1.5");
        msgs.clear();
        msgs.answer(c.answer);
        onDialog([](QDialog* d) { clickButton(d, "BitBtn4"); });
        clickButton(w.get(), "BitBtn14");
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("所选订单的明细会替换当前单据的明细。当前单据的明细还没有保存，确定要放弃这些明细吗？")});
        EXPECT_EQ(w->Edit9->text(), QString::fromUtf8(c.order));
        EXPECT_EQ(column(dbhouse->qcgbd, "spbh"), c.lines);
        EXPECT_EQ(sqlCount("dd_mxb", "sfxz<>0"), 0);  // no ticks left behind
    }
}
