#include "platform/report/report.h"
#include "stockin/statementtest.h"
#include "stockout/ckddgl.h"
#include "stockouttest.h"

#include <QFile>
#include <QStatusBar>

namespace {

// The statement window opened from its menu item, over May 2024: three
// documents of 华联超市 (one of them in April), one of 联华商行, one of 北方药店.
class StatementTest : public StatementTestOf<StockOutTest> {
protected:
    void SetUp() override
    {
        StatementTestOf::SetUp();
        // The shop as 公司信息设置 keeps it; the settings file's keys print nowhere.
        sqlExec("update dd_yfgsmcb set gsmc='沐衡商贸有限公司',gsdh='0571-88886666',gsdz='杭州市文一路8号'");
        Global->strgsmc = "沐衡软件";
        Global->strgsdh = "0000-0000000";
        Global->strgsdz = "配置文件里的地址";
        store({.xsdh = "CK2405030010001", .khbh = "C01", .drq = "2024-05-03",
               .lines = {{"P1", 3, 2.5}, {"P2", 2, 10, 0, "东店", 0, QDate(2024, 4, 1)}},
               .htbh = "HT-01", .bzsm = "五月首单"});
        store({.xsdh = "CK2405200010002", .khbh = "C01", .drq = "2024-05-20", .lines = {{"P1", 4, 2.5}},
               .ywy = "小李", .htbh = "HT-02", .bzsm = "补货"});
        store({.xsdh = "CK2404280010001", .khbh = "C01", .drq = "2024-04-28", .lines = {{"P1", 100, 1}}});
        store({.xsdh = "CK2405100010003", .khbh = "C02", .drq = "2024-05-10", .lines = {{"P2", 1, 12}},
               .czy = "李伟"});
        store({.xsdh = "CK2405150010004", .khbh = "K10", .drq = "2024-05-15", .lines = {{"P1", 1, 1234.5}}});
        item("s_xsddgl")->trigger();
        ASSERT_NE(Formckddgl, nullptr);
        w = Formckddgl;
        w->Edit2->setText("2024-05-01");
        w->Edit3->setText("2024-05-31");
    }

    void query() { clickButton(w, "spSkinButton5"); }
    QStringList listed() { return columnText(w->dbgrid3, "xsdh"); }

    // A column of the print buffer, row by row.
    QStringList buffer(const QString& sql)
    {
        Query q(QStringLiteral("t"), &dbhouse->adoconn);
        q.sql().add(sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            for (int i = 0; i < q.fieldCount(); ++i)
                row << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }

    TFormckddgl* w = nullptr;
};

} // namespace

// One customer for a month, printed to PDF from the preview: the form shows
// the customer's page head, each line of its documents in the month, and
// totals that add up the documents.
TEST_F(StatementTest, OneCustomersMonthPrintsAgainstItsDocuments)
{
    EXPECT_EQ(w->windowTitle(), "出库对帐单管理");
    EXPECT_TRUE(w->subWindow()->isMaximized());
    typeText(w->Edit4, "C01");
    query();
    EXPECT_EQ(listed(), (QStringList{"CK2405030010001", "CK2405030010001", "CK2405200010002"}));
    EXPECT_EQ(w->panelText(0), "总数量");
    EXPECT_EQ(w->panelText(1), "9");     // 3 + 2 + 4
    EXPECT_EQ(w->panelText(2), "总金额");
    EXPECT_EQ(w->panelText(3), "37.50");  // 7.5 + 20 + 10

    // A stock-out document printed last must not be marked by the statement.
    PrintKind = 5;
    PrintDocNo = "CK2405030010001";
    const QString pdf = programDir() + "statement.pdf";
    printStatement(w, pdf);
    ASSERT_TRUE(QFile::exists(pdf)) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(sqlValue("select group_concat(distinct ddzt) from dd_ckhzb").toString(), "未打印");
    EXPECT_EQ(sqlValue("select group_concat(distinct ddzt) from dd_ckmxb").toString(), "未打印");

    // One page head, from the customer's first document, with its totals.
    EXPECT_EQ(buffer("select ddbh,khbh,khmc,khdz,pyzjh,lxr,lxdh,ywy,ddsl,ddje,drq,czy,bzsm,htbh,ddzt,zdjh,jedx,gsmc,gsdh,gsdz "
                     "from tb_khb"),
              QStringList{"CK2405030010001|C01|华联超市|杭州市文二路1号||王经理|13800001111|小王|9|37.50|2024-05-03|"
                          "系统管理员|五月首单|HT-01|||叁拾柒元伍角|沐衡商贸有限公司|0571-88886666|杭州市文一路8号"});
    // Each listed line, in list order.
    EXPECT_EQ(buffer("select ddbh,khbh,khpyzjh,spbh,spmc,dw,ddsl,dj,ddje,czy,yjrq,drq,bzsm,yjsl,wjsl,ddzt,jhdj,scrq,qx,qxdw "
                     "from tb_mxb order by iid"),
              (QStringList{"CK2405030010001|C01|hlcs|P1|板蓝根|盒|3|2.50|7.50|系统管理员|<null>|2024-05-03|行P1|0|0||0|<null>|12|月",
                           "CK2405030010001|C01|hlcs|P2|感冒灵|盒|2|10.00|20.00|系统管理员|<null>|2024-05-03|行P2|0|0||0|2024-04-01|12|月",
                           "CK2405200010002|C01|hlcs|P1|板蓝根|盒|4|2.50|10.00|系统管理员|<null>|2024-05-20|行P1|0|0||0|<null>|12|月"}));

    // What the customer receives.
    EXPECT_EQ(pdfPages(pdf), 1);
    const QString text = pdfText(pdf);
    for (const char* s : {"沐衡商贸有限公司客户对账单", "C01", "华联超市", "王经理", "13800001111", "CK2405030010001",
                          "CK2405200010002", "板蓝根", "感冒灵", "7.50", "20.00", "10.00", "￥37.50",
                          "叁拾柒元伍角", "杭州市文一路8号"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    for (const char* s : {"CK2404280010001", "联华商行", "北方药店", "沐衡软件", "配置文件里的地址"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(s))) << s;
}

// Customers printed together: each customer's form numbers its own pages,
// one of many lines running over two.
TEST_F(StatementTest, EachCustomersFormNumbersItsOwnPages)
{
    store({.xsdh = "CK2405250010005", .khbh = "C02", .drq = "2024-05-25",
           .lines = std::vector<Line>(40, Line{"P1", 1, 2.5})});
    query();
    const QString pdf = programDir() + "pages.pdf";
    printStatement(w, pdf);
    ASSERT_EQ(pdfPages(pdf), 4);  // C01, C02 over two pages, K10
    const char* numbers[] = {"第1页/共1页", "第1页/共2页", "第2页/共2页", "第1页/共1页"};
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const QString text = pdfText(pdf, page);
        EXPECT_TRUE(QString(text).remove(' ').contains(QString::fromUtf8(numbers[page - 1]))) << text.toStdString();
    }
}

// Every listed customer gets its page head and its own form; the heads
// follow the customers' first documents and carry only what the list
// selects. Cases as a person sets the filters.
TEST_F(StatementTest, EachListedCustomerGetsItsPageHead)
{
    struct Case {
        const char* name;
        const char* party;
        const char* warehouse;
        QStringList heads;  // khbh|ddbh|ddsl|ddje|jedx
        int lines;
    } cases[] = {
        {"all customers", "", "所有",
         {"C01|CK2405030010001|9|37.50|叁拾柒元伍角", "C02|CK2405100010003|1|12.00|壹拾贰元整",
          "K10|CK2405150010004|1|1234.50|壹仟贰佰叁拾肆元伍角"},
         5},
        // The totals follow the warehouse, as the printed lines do; a
        // customer without lines there gets no head.
        {"one warehouse", "", "东店", {"C01|CK2405030010001|2|20.00|贰拾元整"}, 1},
        // Found only by initials inside its own ("cs" in hlcs): still headed.
        {"initials inside", "cs", "所有", {"C01|CK2405030010001|9|37.50|叁拾柒元伍角"}, 3},
        // A code taken from the search still filters as a pattern.
        {"code prefix", "C0", "所有",
         {"C01|CK2405030010001|9|37.50|叁拾柒元伍角", "C02|CK2405100010003|1|12.00|壹拾贰元整"}, 4},
    };
    for (const Case& c : cases) {
        typeText(w->Edit4, QString::fromUtf8(c.party));
        w->cbck->setEditText(QString::fromUtf8(c.warehouse));
        query();
        printStatement(w);
        EXPECT_EQ(buffer("select khbh,ddbh,ddsl,ddje,jedx from tb_khb"), c.heads) << c.name;
        EXPECT_EQ(sqlCount("tb_mxb"), c.lines) << c.name;
        EXPECT_EQ(sqlCount("tb_mxb", "khbh not in (select khbh from tb_khb)"), 0) << c.name;
    }

    // Lines whose document header is gone still get a head, from their
    // first line.
    sqlExec("delete from dd_ckhzb where khbh='K10'");
    w->Edit4->clear();
    w->cbck->setEditText("所有");
    query();
    printStatement(w);
    EXPECT_EQ(buffer("select khbh,ddbh,khmc,drq,bzsm,ddje from tb_khb where khbh='K10'"),
              QStringList{"K10|CK2405150010004|北方药店|2024-05-15||1234.50"});

    // Three customers print three forms, each with its own lines.
    const QString pdf = programDir() + "three.pdf";
    printStatement(w, pdf);
    EXPECT_EQ(pdfPages(pdf), 3);
}

// The statement prints the lines of the last 查询 in the grid's order, with
// each customer's totals from its printed lines and its head from its
// lowest-numbered document among them; filters changed after 查询 change
// nothing.
TEST_F(StatementTest, PrintsTheLinesAndTotalsOfTheLastQuery)
{
    query();
    auto* grid = w->dbgrid3;
    const int drq = grid->columnByField("drq");
    grid->sortByColumn(drq);
    grid->sortByColumn(drq);  // the latest first, as a second title click
    const QStringList shown = listed();
    ASSERT_EQ(shown.first(), "CK2405200010002");
    typeText(w->Edit4, "C02");
    w->cbck->setEditText("东店");
    printStatement(w);

    EXPECT_EQ(buffer("select ddbh from tb_mxb order by iid"), shown);
    EXPECT_EQ(buffer("select khbh,ddbh,ddsl,ddje,jedx from tb_khb order by khbh"),
              (QStringList{"C01|CK2405030010001|9|37.50|叁拾柒元伍角", "C02|CK2405100010003|1|12.00|壹拾贰元整",
                           "K10|CK2405150010004|1|1234.50|壹仟贰佰叁拾肆元伍角"}));
    EXPECT_EQ(listed(), shown);  // the grid as it was
}

// The operator filter: one who sees only his own documents finds it locked
// to his name, and the statement covers only his lines.
TEST_F(StatementTest, OwnDocumentsOnly)
{
    w->close();
    processEvents();
    CurrentUserScope = "自已输入的数据";
    CurrentUserName = "李伟";
    item("s_xsddgl")->trigger();
    w = Formckddgl;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ComboBox2->currentText(), "李伟");
    EXPECT_FALSE(w->ComboBox2->isEnabled());
    EXPECT_EQ(w->Edit2->text(), daysAgo(30));
    w->Edit2->clear();
    query();
    EXPECT_EQ(listed(), QStringList{"CK2405100010003"});
    printStatement(w);
    EXPECT_EQ(buffer("select khbh,ddsl from tb_khb"), QStringList{"C02|1"});
}

// The other filters of the list, each alone; totals follow the list.
TEST_F(StatementTest, FiltersOfTheList)
{
    struct Case {
        const char* control;
        const char* text;
        QStringList found;
        const char* qty;
    } cases[] = {
        {"Edit6", "HT-0", {"CK2405030010001", "CK2405030010001", "CK2405200010002"}, "9"},
        {"Edit1", "0003", {"CK2405100010003"}, "1"},
        {"ComboBox1", "小李", {"CK2405200010002"}, "4"},
        {"ComboBox1", "", {}, "0"},  // an emptied box filters on the empty value
        {"ComboBox2", "李伟", {"CK2405100010003"}, "1"},
        {"cbck", "东店", {"CK2405030010001"}, "2"},
        {"Edit4", "华联", {"CK2405030010001", "CK2405030010001", "CK2405200010002"}, "9"},
    };
    for (const Case& c : cases) {
        QWidget* control = w->findChild<QWidget*>(c.control);
        if (auto* e = qobject_cast<QLineEdit*>(control))
            typeText(e, QString::fromUtf8(c.text));
        else
            static_cast<QComboBox*>(control)->setEditText(QString::fromUtf8(c.text));
        query();
        EXPECT_EQ(listed(), c.found) << c.control << " " << c.text;
        EXPECT_EQ(w->panelText(1), QString::fromUtf8(c.qty)) << c.control << " " << c.text;
        if (auto* e = qobject_cast<QLineEdit*>(control))
            e->clear();
        else
            static_cast<QComboBox*>(control)->setEditText("所有");
    }

    // Nothing listed: print and export do nothing, silently.
    typeText(w->Edit1, "无此单");
    query();
    msgs.clear();
    clickButton(w, "spSkinButton1");
    clickButton(w, "spSkinButton3");
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
}

// A date that is no date stops the query, and the print before the
// previous print's buffer is touched.
TEST_F(StatementTest, ADateThatIsNoDateStopsBeforeTheBuffer)
{
    query();
    printStatement(w);
    const int heads = sqlCount("tb_khb");
    ASSERT_EQ(heads, 3);
    w->Edit3->setText("2024-13-45");
    press(w, "spSkinButton1");
    EXPECT_EQ(msgs.last(), "“2024-13-45”不是有效的日期");
    EXPECT_EQ(sqlCount("tb_khb"), heads);
    EXPECT_EQ(sqlCount("tb_mxb"), 5);
    press(w, "spSkinButton5");
    EXPECT_FALSE(dbhouse->qckmxcx.active());
}

// The customer ">>>" puts the customer's code into the filter; the picker
// chooses among several.
TEST_F(StatementTest, CustomerSearchTakesTheCode)
{
    typeText(w->Edit4, "bf");
    clickButton(w, "BitBtn4");
    EXPECT_EQ(w->Edit4->text(), "K10");
    typeText(w->Edit4, "C");
    onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "Formdckhmlq");
        auto* grid = child<DbGrid>(d, "dbgrid3");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
        clickButton(d, "BitBtn1");
    });
    clickButton(w, "BitBtn4");
    EXPECT_EQ(w->Edit4->text(), "C02");  // by name: 华联超市, 联华商行
    EXPECT_FALSE(dbhouse->qkhcx.active());
}

// 导出Excel writes the listed lines; 对帐单设计 opens the template in the
// designer without touching the buffer.
TEST_F(StatementTest, ExportAndDesign)
{
    query();
    const QString file = programDir() + "对帐单.xls";
    msgs.answerText(file);
    clickButton(w, "spSkinButton3");
    EXPECT_EQ(msgs.last(), "数据导出完毕！\n" + file);
    EXPECT_TRUE(QFile::exists(file));

    sqlExec("insert into tb_khb(khbh) values('old')");
    QString designed;
    onDialog([&](QDialog* d) {
        designed = d->objectName();
        d->reject();
    });
    clickButton(w, "spSkinButton2");
    EXPECT_FALSE(designed.isEmpty());
    EXPECT_TRUE(w->rmkdst->fileName().endsWith("report/sdgdz.rmf")) << w->rmkdst->fileName().toStdString();
    EXPECT_EQ(sqlCount("tb_khb"), 1);
}
