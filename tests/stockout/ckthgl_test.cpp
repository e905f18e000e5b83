#include "returntest.h"
#include "stockout/ckthgl.h"
#include "platform/text/datetext.h"

namespace {

class ReturnList : public ReturnTest {
protected:
    TFormckthgl* openList()
    {
        item("N17")->trigger();
        EXPECT_NE(Formckthgl, nullptr);
        return Formckthgl;
    }
    QStringList listed() { return columnText(Formckthgl->dbgrid3, "xsdh"); }
    void clickRow(int r)
    {
        DbGrid* grid = Formckthgl->dbgrid3;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(r, 1)).center());
    }
    // A stored return as rows: header and one line.
    void storeReturn(const QString& xsdh, const QString& khbh, const QString& drq, const QString& ddbh, double sl, double je,
                     const QString& ywy = "小王", const QString& ckmc = "总仓", const QString& htbh = "", const QString& bzsm = "")
    {
        const Customer c = customer(khbh);
        sqlExec("insert into dd_ckhzbth(xsdh,ddbh,khbh,khmc,pyzjh,sl,je,drq,ywy,ckmc,htbh,bzsm,czy,jf) "
                "values(:x,:d,:k,:m,:p,:sl,:je,:drq,:y,:c,:h,:b,'李伟',0)",
                {{"x", xsdh}, {"d", ddbh}, {"k", khbh}, {"m", c.khmc}, {"p", c.pyzjh}, {"sl", sl}, {"je", je}, {"drq", drq},
                 {"y", ywy}, {"c", ckmc}, {"h", htbh}, {"b", bzsm}});
        sqlExec("insert into dd_ckmxbth(xsdh,ddbh,khbh,spbh,spmc,sl,dj,je,ckmc) values(:x,:d,:k,'P3','维生素P3',:sl,1,:je,:c)",
                {{"x", xsdh}, {"d", ddbh}, {"k", khbh}, {"sl", sl}, {"je", je}, {"c", ckmc}});
    }
};

} // namespace

// 出库退货管理 opens from its menu item and its side button, lists the
// returns of the last fifteen days of every operator with their totals,
// and filters by the band.
TEST_F(ReturnList, OpensFromItsMenuItemAndSideButtonAndFilters)
{
    storeReturn("CT01", "C01", daysAgo(1), "CK01", 2, 20, "小王", "总仓", "HT-1", "破损");
    storeReturn("CT02", "C02", daysAgo(3), "CK77", 1, 8, "小李", "东店");
    storeReturn("CT03", "K10", daysAgo(20), "", 5, 50);
    CurrentUserScope = "自已输入的数据";
    clickButton(Formmain, "spSkinButton8");
    ASSERT_NE(Formckthgl, nullptr);
    TFormckthgl* w = Formckthgl;
    EXPECT_EQ(w->windowTitle(), "出库退货管理");
    w->close();
    processEvents();
    EXPECT_EQ(Formckthgl, nullptr);
    w = openList();
    EXPECT_EQ(w->Edit2->text(), daysAgo(15));
    EXPECT_EQ(listed(), (QStringList{"CT01", "CT02"}));
    EXPECT_EQ(w->panelText(1), "3");
    EXPECT_EQ(w->panelText(3), "28.00");
    EXPECT_EQ(columnText(w->DBGrid2, "spbh"), QStringList{"P3"});
    EXPECT_EQ(w->dbgrid3->column(w->dbgrid3->columnByField("ddbh")).title, "原出库单号");

    struct Case {
        const char* control;
        const char* text;
        QStringList found;
    } cases[] = {
        {"Edit4", "C0", {"CT01", "CT02"}}, {"Edit4", "联华", {"CT02"}}, {"Edit4", "hl", {"CT01"}}, {"Edit4", "cs", {}},
        {"Edit1", "77", {"CT02"}},         {"Edit6", "HT", {"CT01"}},   {"Edit5", "损", {"CT01"}}, {"ComboBox3", "小李", {"CT02"}},
        {"cbck", "东店", {"CT02"}},         {"Edit2", "", {"CT01", "CT02", "CT03"}},
    };
    for (const Case& c : cases) {
        QWidget* control = w->findChild<QWidget*>(c.control);
        auto set = [&](const QString& text) {
            if (auto* e = qobject_cast<QLineEdit*>(control))
                typeText(e, text);
            else
                setBox(w, c.control, text);
        };
        set(QString::fromUtf8(c.text));
        clickButton(w, "spSkinButton5");
        EXPECT_EQ(listed(), c.found) << c.control << " " << c.text;
        set(qobject_cast<QLineEdit*>(control) ? (QString(c.control) == "Edit2" ? daysAgo(15) : QString()) : QString("所有"));
    }
}

// 新增 and 修改 open the return window; after 修改 the list goes back to the
// return last clicked. 删除 asks, then takes the return out of the books:
// stock, points and the stock-out document's returned figures are back to
// what they were before it.
TEST_F(ReturnList, EntryAndDeleteOfAReturn)
{
    TFormckthgl* list = openList();
    onDialog([this](QDialog* d) {
        auto* entry = static_cast<TFormxzckth*>(d);
        EXPECT_EQ(Formxzckth, entry);
        EXPECT_EQ(entry->Edit2->text(), ct(1));
        w.reset(entry);  // the helpers work on it while it is shown
        pickSource("CK01", {1});
        setQuantity(0, 4);
        save();
        w.release();
        entry->done(0);
    });
    clickButton(list, "spSkinButton2");
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_EQ(Formxzckth, nullptr);
    storeReturn("CT" + QDate::currentDate().toString("yyMMdd") + "0000001", "C02", daysAgo(2), "", 1, 1);
    clickButton(list, "spSkinButton5");
    ASSERT_EQ(listed().size(), 2);
    ASSERT_EQ(listed().last(), ct(1));
    EXPECT_EQ(kcsl("P1"), 107);
    EXPECT_EQ(points("C01"), 93);
    EXPECT_EQ(returned(), (QStringList{"4/40", "0/0", "3/30", "7/70/28"}));

    clickRow(1);
    EXPECT_EQ(SelectedDocNo, ct(1));
    onDialog([this](QDialog* d) {
        auto* entry = static_cast<TFormxzckth*>(d);
        EXPECT_EQ(entry->Edit2->text(), ct(1));
        EXPECT_EQ(entry->Edit9->text(), "CK01");
        EXPECT_EQ(entry->Edit3->text(), "华联超市");
        EXPECT_EQ(entry->ComboBox5->currentText(), "转账");
        EXPECT_EQ(entry->ComboBox1->currentText(), "总仓");
        EXPECT_EQ(entry->panelText(1), "7");
        EXPECT_EQ(scratch(), (QStringList{"P1/4/10", "P1/3/10"}));
        entry->done(0);
    });
    clickButton(list, "spSkinButton6");
    EXPECT_EQ(list->currentKey(), ct(1));

    msgs.answer(Msg::No);
    clickButton(list, "spSkinButton1");
    EXPECT_EQ(msgs.last(), "您确定要删除你选择的这条记录吗？");
    EXPECT_EQ(sqlCount("dd_ckhzbth"), 2);
    clickButton(list, "spSkinButton1");
    EXPECT_EQ(listed().size(), 1);
    EXPECT_EQ(sqlCount("dd_ckmxbth", "xsdh= :x", {{"x", ct(1)}}), 0);
    EXPECT_EQ(kcsl("P1"), 100);
    EXPECT_EQ(points("C01"), 100);
    EXPECT_EQ(returned(), (QStringList{"0/0", "0/0", "0/0", "0/0/0"}));

    // A return without a stock-out document touches none.
    clickButton(list, "spSkinButton1");
    EXPECT_EQ(sqlCount("dd_ckhzbth"), 0);
    EXPECT_EQ(kcsl("P3"), -1);
}

// A return typed for last month keeps its date through the choice of the
// stock-out document it returns (the date is typed first, as the Enter
// walk goes): it is stored and listed under that date, lines included.
TEST_F(ReturnList, AReturnTypedForLastMonthIsBookedThere)
{
    const QString lastMonth = DateText::date(QDate::currentDate().addMonths(-1));
    TFormckthgl* list = openList();
    QString shown;
    onDialog([&](QDialog* d) {
        auto* entry = static_cast<TFormxzckth*>(d);
        w.reset(entry);  // the helpers work on it while it is shown
        typeText(entry->Edit1, lastMonth);
        pickSource("CK01");
        shown = entry->Edit1->text();
        save();
        w.release();
        entry->done(0);
    });
    clickButton(list, "spSkinButton2");
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(shown, lastMonth);
    EXPECT_EQ(column("select distinct substr(drq,1,10) from dd_ckhzbth where xsdh= :x union all "
                     "select distinct substr(drq,1,10) from dd_ckmxbth where xsdh= :x",
                     {{"x", ct(1)}}),
              (QStringList{lastMonth, lastMonth}));
    typeText(list->Edit2, DateText::date(QDate::currentDate().addMonths(-2)));
    clickButton(list, "spSkinButton5");
    EXPECT_EQ(listed(), QStringList{ct(1)});
    EXPECT_EQ(columnText(list->dbgrid3, "drq"), QStringList{lastMonth});
    typeText(list->Edit2, daysAgo(15));  // the fortnight the list opens on does not reach it
    clickButton(list, "spSkinButton5");
    EXPECT_EQ(listed(), QStringList{});
}
