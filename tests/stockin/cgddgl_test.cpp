#include "platform/report/report.h"
#include "platform/xls/xlsreader.h"
#include "stockin/cgddgl.h"
#include "statementtest.h"
#include "storeddocs.h"

#include <QFile>

namespace {

class SupplierStatementTest : public StatementTestOf<StoredStockInTest> {
protected:
    void SetUp() override
    {
        StatementTestOf::SetUp();
        // The shop as 公司信息设置 keeps it; the settings file's keys print nowhere.
        sqlExec("update dd_yfgsmcb set gsmc='沐衡商贸',gsdh='0571-88886666',gsdz='杭州市文一路8号'");
        Global->strgsmc = "沐衡软件";
        Global->strgsdh = "0000-0000000";
        Global->strgsdz = "配置文件里的地址";
        Global->ss_ws = "3";  // the statement prints unit prices with three decimals, as every paper
    }

    TFormcgddgl* open()
    {
        item("s_cgddgl")->trigger();
        EXPECT_NE(Formcgddgl, nullptr);
        return Formcgddgl;
    }
    static QStringList listed() { return rows(dbhouse->qckmxcx, {"ddbh", "spbh"}); }

    // Every row of a print table as its columns joined by "/", in the
    // order written.
    QStringList buffer(const QString& table, const QString& columns)
    {
        Query q("buffer", &dbhouse->adobd);
        q.sql().add(QString("select %1 from %2 order by rowid").arg(columns, table));
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i)
                cells << (q.field(i).isNull() ? QString("null") : q.field(i).asString());
            out << cells.join('/');
        }
        return out;
    }
};

} // namespace

// From its menu item: the boxes filled, the lines of the last thirty days
// in the order of their documents, and their totals.
TEST_F(SupplierStatementTest, OpensOnTheLastThirtyDays)
{
    storeDocuments();
    TFormcgddgl* w = open();
    EXPECT_EQ(w->windowTitle(), "入库对帐管理");
    EXPECT_TRUE(w->subWindow()->isMaximized());
    EXPECT_EQ(w->Edit2->text(), daysAgo(30));
    EXPECT_EQ(w->Edit3->text(), daysAgo(0));
    for (QComboBox* box : {w->ComboBox1, w->ComboBox2, w->cbck})
        EXPECT_EQ(box->currentText(), "所有");
    EXPECT_EQ(w->ComboBox1->count(), 3);  // 所有 and two salespersons
    EXPECT_TRUE(w->ComboBox2->isEnabled());
    EXPECT_EQ(listed(), (QStringList{D1 + "/P1", D1 + "/P2", D2 + "/P2", D3 + "/P3"}));
    EXPECT_EQ(w->panelText(0), "总数量");
    EXPECT_EQ(w->panelText(1), "84");
    EXPECT_EQ(w->panelText(2), "总金额");
    EXPECT_EQ(w->panelText(3), "1384.50");  // as entered: returns are not part of the statement
}

// Each filter alone; the totals follow the lines.
TEST_F(SupplierStatementTest, FindsLinesBySupplierNumberWarehouseSalespersonAndOperator)
{
    storeDocuments();
    TFormcgddgl* w = open();
    const struct {
        const char* control;
        const char* text;
        QStringList found;
        const char* qty;
    } cases[] = {
        {"Edit4", "G01", {D1 + "/P1", D1 + "/P2", D3 + "/P3"}, "79"},
        {"Edit4", "联华", {D2 + "/P2"}, "5"},     // within the name (华联批发 does not hold it)
        {"Edit4", "lh", {D2 + "/P2"}, "5"},       // initials from their start
        {"Edit4", "hc", {}, "0"},                 // not within them
        {"Edit1", "0003", {D3 + "/P3"}, "4"},
        {"cbck", "东店", {D1 + "/P2", D2 + "/P2"}, "20"},
        {"ComboBox1", "小李", {D2 + "/P2"}, "5"},
        {"ComboBox2", "李伟", {D2 + "/P2"}, "5"},
        {"Edit2", "", {D4 + "/P1", D1 + "/P1", D1 + "/P2", D2 + "/P2", D3 + "/P3"}, "85"},
    };
    for (const auto& c : cases) {
        setFilter(w, c.control, QString::fromUtf8(c.text));
        clickButton(w, "spSkinButton5");
        EXPECT_EQ(listed(), c.found) << c.control << " " << c.text;
        EXPECT_EQ(w->panelText(1), c.qty) << c.control << " " << c.text;
        setFilter(w, c.control, QString(c.control).startsWith("Edit") ? (QString(c.control) == "Edit2" ? daysAgo(30) : "") : "所有");
    }
}

// One statement group per supplier, headed by its lowest-numbered
// document, with the totals of its lines in figures and in capitals and the
// shop of 公司信息设置; printed to PDF from the preview, which marks no
// document.
TEST_F(SupplierStatementTest, PrintsOneGroupPerSupplierWithItsTotals)
{
    storeDocuments();
    TFormcgddgl* w = open();
    OperatorName = "张会计";
    // What an earlier document print left behind must stay unmarked.
    PrintKind = 6;
    PrintDocNo = D1;
    const QString pdf = programDir() + "statement.pdf";
    printStatement(w, pdf);

    EXPECT_EQ(buffer("tb_mxb", "ddbh,khbh,khpyzjh,spmc,ddsl,dj,ddje,czy,drq,bzsm,yjsl,wjsl,ddzt,jhdj,scrq,qx,qxdw,yjrq"),
              (QStringList{D1 + "/G01/hlpf/板蓝根/60/12.500/750.00/系统管理员/" + daysAgo(3) + "/冷藏/0/0//12.5/2024-01-15/24/月/null",
                           D1 + "/G01/hlpf/感冒灵/15/30.000/450.00/系统管理员/" + daysAgo(3) + "//0/0//30/null/24/月/null",
                           D2 + "/G02/lhcs/感冒灵/5/30.000/150.00/李伟/" + daysAgo(10) + "//0/0//30/null/24/月/null",
                           D3 + "/G01/hlpf/维C/4/8.625/34.50/系统管理员/" + daysAgo(20) + "//0/0//8.625/null/24/月/null"}));
    EXPECT_EQ(buffer("tb_khb", "ddbh,khbh,khmc,khdz,lxr,lxdh,ywy,drq,bzsm,htbh,pyzjh,ddzt,zdjh,ddsl,ddje,jedx,czy,gsmc,gsdh,gsdz"),
              (QStringList{D1 + "/G01/华联批发/杭州湖墅路1号/王经理/0571-1111/小王/" + daysAgo(3) +
                               "/首批/HT-01////79/1234.50/壹仟贰佰叁拾肆元伍角/张会计/沐衡商贸/0571-88886666/杭州市文一路8号",
                           D2 + "/G02/联华超市/杭州文三路2号/钱经理/0571-2222/小李/" + daysAgo(10) +
                               "//HT-02////5/150.00/壹佰伍拾元整/张会计/沐衡商贸/0571-88886666/杭州市文一路8号"}));

    ASSERT_TRUE(QFile::exists(pdf)) << msgs.texts().join('\n').toStdString();
    const QString first = pdfText(pdf, 1), second = pdfText(pdf, 2);
    for (const char* s : {"沐衡商贸供货商对账单", "华联批发", "板蓝根", "维C", "8.625", "34.50", "79", "1234.50",
                          "壹仟贰佰叁拾肆元伍角", "张会计"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(s))) << s << "\n" << first.toStdString();
    EXPECT_FALSE(first.contains("联华超市")) << first.toStdString();
    EXPECT_TRUE(first.contains("杭州市文一路8号")) << first.toStdString();
    EXPECT_FALSE(first.contains("沐衡软件")) << first.toStdString();
    for (const char* s : {"联华超市", "150.00", "壹佰伍拾元整"})
        EXPECT_TRUE(second.contains(QString::fromUtf8(s))) << s << "\n" << second.toStdString();
    EXPECT_EQ(sqlValue("select ddzt from dd_rkhzb where ddbh=:d", {{"d", D1}}).toString(), "未打印");
    EXPECT_EQ(sqlCount("dd_rkmxb", "ddbh=:d and ddzt='未打印'", {{"d", D1}}), 2);
}

// The statement prints the lines of the last 查询 in the grid's order, and
// each supplier's totals are those of its printed lines: a warehouse chosen
// limits both, and a filter changed after 查询 changes neither.
TEST_F(SupplierStatementTest, PrintsTheLinesAndTotalsOfTheLastQuery)
{
    storeDocuments();
    TFormcgddgl* w = open();
    setFilter(w, "cbck", "总仓");
    clickButton(w, "spSkinButton5");
    EXPECT_EQ(listed(), (QStringList{D1 + "/P1", D3 + "/P3"}));
    EXPECT_EQ(w->panelText(3), "784.50");

    auto* grid = child<DbGrid>(w, "DBGrid2");
    grid->sortByColumn(grid->columnByField("je"));  // as a title click
    setFilter(w, "cbck", "所有");
    setFilter(w, "Edit4", "G02");
    printStatement(w);

    EXPECT_EQ(buffer("tb_mxb", "ddbh,spbh,ddje"), (QStringList{D3 + "/P3/34.50", D1 + "/P1/750.00"}));
    EXPECT_EQ(buffer("tb_khb", "ddbh,khbh,ddsl,ddje,jedx"), QStringList{D1 + "/G01/64/784.50/柒佰捌拾肆元伍角"});
    EXPECT_EQ(sqlValue("select sum(ddje) from tb_mxb where khbh='G01'").toDouble(), 784.5);
    EXPECT_EQ(listed(), (QStringList{D3 + "/P3", D1 + "/P1"}));  // the grid as it was
}

// A date that is no date stops the print before the previous print's
// buffer is touched.
TEST_F(SupplierStatementTest, ADateThatIsNoDateStopsThePrintBeforeTheBuffer)
{
    storeDocuments();
    TFormcgddgl* w = open();
    printStatement(w);
    setFilter(w, "Edit3", "2024-13-45");
    press(w, "spSkinButton1");
    EXPECT_EQ(msgs.last(), "“2024-13-45”不是有效的日期");
    EXPECT_EQ(buffer("tb_khb", "khbh"), (QStringList{"G01", "G02"}));
    EXPECT_EQ(buffer("tb_mxb", "ddbh").size(), 4);
}

// An operator who sees only his own lines finds the operator box locked to
// his name; the lines, the totals and the statement are his alone.
TEST_F(SupplierStatementTest, OwnLinesOnly)
{
    storeDocuments();
    CurrentUserScope = "自已输入的数据";
    CurrentUserName = "李伟";
    TFormcgddgl* w = open();
    EXPECT_EQ(w->ComboBox2->currentText(), "李伟");
    EXPECT_FALSE(w->ComboBox2->isEnabled());
    EXPECT_EQ(listed(), QStringList{D2 + "/P2"});
    EXPECT_EQ(w->panelText(3), "150.00");
    printStatement(w);
    EXPECT_EQ(buffer("tb_khb", "khbh,ddje"), QStringList{"G02/150.00"});
}

// 导出Excel writes the listed lines; with nothing listed the print and the
// export do nothing. 对帐单设计 opens the statement's template in the
// designer, lines or none.
TEST_F(SupplierStatementTest, ExportsAndDesigns)
{
    storeDocuments();
    TFormcgddgl* w = open();
    const QString xls = programDir() + "对帐.xls";
    msgs.answerText(xls);
    clickButton(w, "spSkinButton3");
    EXPECT_EQ(msgs.last(), "数据导出完毕！\n" + xls);
    XlsReader x;
    x.open(xls);
    EXPECT_EQ(x.text(0, 0), "供货商编号");
    EXPECT_EQ(x.text(0, 13), "备注");
    EXPECT_EQ(x.text(4, 2), D3);
    EXPECT_EQ(x.number(4, 10), 34.5);
    EXPECT_EQ(x.lastUsedRow(), 4);

    sqlExec("insert into tb_khb(khbh) values('earlier print')");
    setFilter(w, "Edit1", "无此单");
    clickButton(w, "spSkinButton5");
    msgs.clear();
    clickButton(w, "spSkinButton1");
    clickButton(w, "spSkinButton3");
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(buffer("tb_khb", "khbh"), QStringList{"earlier print"});

    QString designed;
    onDialog([&](QDialog* d) {
        designed = d->objectName();
        d->reject();
    });
    clickButton(w, "spSkinButton2");
    EXPECT_EQ(designed, "ReportDesigner");
    EXPECT_TRUE(w->rmkdst->fileName().endsWith("report/sdgdzr.rmf")) << w->rmkdst->fileName().toStdString();
}

// A listed line whose document header is gone still prints, under a group
// headed from the line's own copy of the supplier.
TEST_F(SupplierStatementTest, ALineWithoutItsHeaderStillPrints)
{
    storeDocuments();
    sqlExec("delete from dd_rkhzb where ddbh=:d", {{"d", D2}});
    TFormcgddgl* w = open();
    printStatement(w);
    EXPECT_EQ(buffer("tb_khb", "ddbh,khbh,khmc,lxr,drq,htbh,ddje"),
              (QStringList{D1 + "/G01/华联批发/王经理/" + daysAgo(3) + "/HT-01/1234.50",
                           D2 + "/G02/联华超市/钱经理/" + daysAgo(10) + "/HT-02/150.00"}));
}
