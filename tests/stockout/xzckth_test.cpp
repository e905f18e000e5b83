#include "returntest.h"
#include "stockin/pdftext.h"
#include "masterdata/dckcxx.h"
#include "platform/report/reportprintdialog.h"
#include "platform/text/datetext.h"
#include "platform/xls/xlswriter.h"

#include <QFile>

#include <QGroupBox>
#include <QRadioButton>

namespace {
using ReturnWindow = ReturnTest;
}  // namespace

// A new return: its number, what it shows and hides; Enter in the amount
// adds a typed line (empty note, shelf life 1 天), Enter elsewhere moves
// nothing and searches nothing.
TEST_F(ReturnWindow, ANewReturnAndATypedLine)
{
    openNew();
    EXPECT_EQ(w->windowTitle(), "出库退货管理");
    EXPECT_EQ(w->Edit2->text(), ct(1));
    EXPECT_EQ(w->Label2->text(), "退货单号");
    EXPECT_EQ(w->Label9->text(), "出库单号");
    EXPECT_TRUE(w->Edit9->isVisible());
    EXPECT_TRUE(w->Edit9->isReadOnly());
    EXPECT_TRUE(w->BitBtn14->isVisible());
    EXPECT_EQ(w->BitBtn14->text(), "直接选择出库单");
    EXPECT_EQ(w->BitBtn6->text(), "保存整张单退货单");
    EXPECT_EQ(w->BitBtn4->text(), "重填出库单");
    EXPECT_EQ(w->BitBtn8->text(), "出库单报表设计");
    EXPECT_EQ(w->GroupBox1->title(), "输入一行出库退货单");
    EXPECT_EQ(w->DBGrid1->column(4).title, "退货数量");
    for (const char* hidden : {"ComboBox5", "Edit15", "Edit57", "BitBtn7", "BitBtn15", "ini", "prt"})
        EXPECT_FALSE(w->findChild<QWidget*>(hidden)->isVisible()) << hidden;
    EXPECT_EQ(w->ComboBox1->currentText(), Global->str_ckmc);

    typeText(w->Edit21, "C01");
    QTest::keyClick(w->Edit21, Qt::Key_Return);  // no search, no picker
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    typeText(w->Edit3, "华联超市");
    typeText(w->Edit6, "P1");
    typeText(w->Edit7, "板蓝根");
    typeText(w->Edit12, "2");
    typeText(w->Edit13, "9.5");
    EXPECT_EQ(w->Edit14->text(), "19.00");
    QTest::keyClick(w->Edit13, Qt::Key_Return);
    EXPECT_EQ(sqlCount("dd_ckmxblsth"), 0);
    QTest::keyClick(w->Edit14, Qt::Key_Return);
    EXPECT_EQ(scratch(), QStringList{"P1/2/9.5"});
    EXPECT_EQ(rowText("select ddbh,xsdh,bzsm,qx,qxdw,jhdj,sfzx from dd_ckmxblsth"),
              (QVariantMap{{"ddbh", ""}, {"xsdh", ct(1)}, {"bzsm", ""}, {"qx", "1"}, {"qxdw", "天"}, {"jhdj", "6"}, {"sfzx", "False"}}));
    EXPECT_EQ(w->panelText(1), "2");
    EXPECT_EQ(w->panelText(3), "19.00");
}

// 直接选择出库单 takes the ticked lines with their full quantities and the
// header of the same document; a document that already has a return is
// refused unless that return is the one open; choosing after a search that
// found nothing changes nothing.
TEST_F(ReturnWindow, PickingTheStockOutDocument)
{
    openNew();
    pickSource("CK01", {1});  // 感冒灵 unticked
    EXPECT_EQ(scratch(), (QStringList{"P1/5/10", "P1/3/10"}));
    EXPECT_EQ(column("select distinct ddbh||'/'||xsdh||'/'||czy from dd_ckmxblsth"), QStringList{"CK01/" + ct(1) + "/系统管理员"});
    EXPECT_EQ(w->Edit9->text(), "CK01");
    EXPECT_EQ(w->Edit1->text(), DateText::today());
    EXPECT_EQ(w->Edit21->text(), "C01");
    EXPECT_EQ(w->Edit3->text(), "华联超市");
    EXPECT_EQ(w->Edit4->text(), "王经理");
    EXPECT_EQ(w->Edit16->text(), "13800001111");
    EXPECT_EQ(w->Edit5->text(), "杭州市文二路1号");
    EXPECT_EQ(w->Edit19->text(), "HT-9");
    EXPECT_EQ(w->ComboBox4->currentText(), "小王");
    EXPECT_EQ(w->ComboBox5->currentText(), "转账");
    EXPECT_EQ(w->ComboBox1->currentText(), "总仓");
    EXPECT_EQ(w->panelText(1), "8");
    EXPECT_EQ(w->panelText(3), "80.00");

    // Nothing found, then 选择: the return stays as it was.
    pickSource("ZZ");
    EXPECT_EQ(scratch(), (QStringList{"P1/5/10", "P1/3/10"}));
    EXPECT_EQ(w->Edit9->text(), "CK01");

    save();
    ASSERT_EQ(w->Edit2->text(), ct(2));
    msgs.clear();
    sqlExec("insert into dd_ckmxblsth(xsdh,spbh,sl,dj,je) values(:x,'P3',1,4,4)", {{"x", ct(2)}});
    pickSource("CK01");
    EXPECT_EQ(msgs.texts(), QStringList{"此出库单存在退货单，请直接在以前退货单里修改！"});
    EXPECT_EQ(scratch(), QStringList{"P3/1/4"});

    // The return of CK01 open in the window may take its lines again.
    msgs.clear();
    msgs.answer(Msg::No);  // 前一张 asks before the unsaved line goes
    clickButton(w.get(), "BitBtn16");
    EXPECT_EQ(msgs.texts(), QStringList{"当前单据的明细还没有保存，确定要放弃这些明细吗？"});
    EXPECT_EQ(w->Edit2->text(), ct(2));
    EXPECT_EQ(scratch(), QStringList{"P3/1/4"});
    msgs.answer(Msg::Yes);
    clickButton(w.get(), "BitBtn16");
    ASSERT_EQ(w->Edit2->text(), ct(1));
    msgs.clear();
    pickSource("CK01");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(scratch(), (QStringList{"P1/5/10", "P2/2/8", "P1/3/10"}));
}

// The stock search finds stock rows by goods code, name, model or batch
// number from the start, in every warehouse, and always asks; the price is
// the customer's last one or the goods' own, per box for a whole box.
TEST_F(ReturnWindow, TheStockSearchFillsTheLineEditors)
{
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl,ph) values('P1','东店','板蓝根',3,'B7')");
    openNew();
    typeText(w->Edit21, "C01");
    auto choose = [this](const QString& text, int row, bool wholeBox) {
        onDialog([row, wholeBox](QDialog* d) {
            auto* picker = static_cast<TFormdckcxx*>(d);
            EXPECT_EQ(Formdckcxx, picker);
            picker->dbgrid3->setCurrentIndex(picker->dbgrid3->model()->index(row, 1));
            if (wholeBox)
                picker->rb2->setChecked(true);
            clickButton(picker, "BitBtn1");
        });
        typeText(w->Edit6, text);
        clickButton(w.get(), "BitBtn11");
    };
    choose("B7", 0, false);  // by batch number: the 东店 row alone, still asked
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    EXPECT_EQ(w->Edit6->text(), "P1");
    EXPECT_EQ(w->Edit7->text(), "板蓝根");
    EXPECT_EQ(w->Edit13->text(), "10");
    EXPECT_EQ(w->eph->text(), "B7");
    EXPECT_EQ(w->esfzx->text(), "否");
    EXPECT_EQ(w->Edit15->text(), "甲厂");
    EXPECT_EQ(w->epzwh->text(), "国药1");
    EXPECT_EQ(w->Edit12->text(), "1");
    EXPECT_EQ(w->focusWidget(), w->Edit12);

    Global->strdcjg = "是";
    sqlExec("insert into j_ckb(khbh,spbh,dj,zxdj) values('C01','P1',9.5,0)");
    msgs.answer(Msg::No);  // the goods picked before are not added
    choose("板蓝", 1, false);
    EXPECT_EQ(w->Edit13->text(), "9.5");
    msgs.answer(Msg::No);
    choose("板蓝", 1, true);  // no last box price: the goods' box price
    EXPECT_EQ(w->Edit13->text(), "95");
    EXPECT_EQ(w->esfzx->text(), "是");
    typeText(w->Edit3, "华联超市");
    clickButton(w.get(), "BitBtn1");
    EXPECT_EQ(rowText("select sfzx,jhdj,sl,dj from dd_ckmxblsth"), (QVariantMap{{"sfzx", "True"}, {"jhdj", "58"}, {"sl", "1"}, {"dj", "95"}}));

    msgs.clear();
    typeText(w->Edit6, "XYZ");
    clickButton(w.get(), "BitBtn11");  // nothing: the name is typed by hand
    EXPECT_EQ(w->focusWidget(), w->Edit7);
    EXPECT_TRUE(msgs.shown.empty());
}

// A stock row picked while no warehouse is chosen names the return's, as
// in the stock-out, write-off and transfer windows, and the save takes the
// goods back into it; with one chosen, the return keeps its own, whichever
// warehouse's row was picked.
TEST_F(ReturnWindow, AStockRowPickedNamesTheWarehouseWhenNoneIsChosen)
{
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl,ph) values('P1','东店','板蓝根',3,'B7')");
    const struct {
        const char* chosen;  // the warehouse box before the pick; "" none
        const char* kept;
    } cases[] = {{"", "东店"}, {"总仓", "总仓"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        openNew();
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QString::fromUtf8(c.chosen)));
        ASSERT_EQ(w->ComboBox1->currentText(), QString::fromUtf8(c.chosen));
        party("C01", "华联超市");
        onDialog([](QDialog* d) {
            auto* picker = static_cast<TFormdckcxx*>(d);
            picker->dbgrid3->setCurrentIndex(picker->dbgrid3->model()->index(0, 1));
            clickButton(picker, "BitBtn1");
        });
        typeText(w->Edit6, "B7");  // by batch number: the 东店 row
        clickButton(w.get(), "BitBtn11");
        EXPECT_EQ(w->Edit6->text(), "P1");
        EXPECT_EQ(w->ComboBox1->currentText(), QString::fromUtf8(c.kept));
        const double before = sqlValue("select kcsl from dd_kcb where spbh='P1' and ckmc= :c", {{"c", QString::fromUtf8(c.kept)}}).toDouble();
        msgs.clear();
        clickButton(w.get(), "BitBtn1");
        const QString no = w->Edit2->text();
        clickButton(w.get(), "BitBtn6");
        EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
        EXPECT_EQ(sqlValue("select ckmc from dd_ckhzbth where xsdh= :x", {{"x", no}}).toString(), QString::fromUtf8(c.kept));
        EXPECT_EQ(sqlValue("select kcsl from dd_kcb where spbh='P1' and ckmc= :c", {{"c", QString::fromUtf8(c.kept)}}).toDouble(), before + 1);
        closeWindow();
    }
}

// The grid's menu works as in the stock-out window: lines imported from a
// workbook (a whole box at the box purchase price), exported, all deleted
// after the question; 修改 keeps a shelf life of 1 天.
TEST_F(ReturnWindow, TheGridMenuAndTheLineDialog)
{
    const QString file = programDir() + "return.xls";
    {
        XlsWriter x;
        x.create(file, FileWrite::Existing::Replace);
        x.writeLabel(0, 0, "商品编号");
        const char* codes[] = {"P1", "P1", ""};
        for (int r = 1; r <= 3; ++r) {
            x.writeLabel(r, 0, codes[r - 1]);
            x.writeLabel(r, 1, "板蓝根");
            x.writeNumber(r, 4, r);
            x.writeNumber(r, 5, 10);
            x.writeNumber(r, 6, 10 * r);
        }
        x.writeLabel(2, 11, "TRUE");
        x.close();
    }
    openNew();
    msgs.answerText(file);
    w->N1->trigger();
    EXPECT_EQ(column("select spbh||'/'||sl||'/'||sfzx||'/'||jhdj||'/'||xsdh from dd_ckmxblsth order by iid"),
              (QStringList{"P1/1.0/0/6.0/" + ct(1), "P1/2.0/1/58.0/" + ct(1)}));
    EXPECT_EQ(w->panelText(1), "21");  // a piece and two boxes of 10

    onDialog([](QDialog* d) {
        typeText(child<QLineEdit>(d, "Edit12"), "5");
        clickButton(d, "BitBtn1");
    });
    sqlExec("update dd_ckmxblsth set qx=6, qxdw='月'");
    w->refreshLines();
    clickButton(w.get(), "BitBtn3");
    EXPECT_EQ(rowText("select sl,je,qx,qxdw from dd_ckmxblsth order by iid"),
              (QVariantMap{{"sl", "5"}, {"je", "50"}, {"qx", "1"}, {"qxdw", "天"}}));

    // Rows the stock-out window refuses are refused here too, and nothing
    // of the sheet is imported.
    struct Refused {
        const char* code;
        const char* date;
        const char* box;
        const char* message;
    } refused[] = {
        {"X9", "", "", "商品编号“X9”在商品资料中不存在"},
        {"P1", "三月", "", "生产日期“三月”不是有效的日期"},
        {"P2", "", "TRUE", "没有设置每箱数量"},
    };
    for (const Refused& c : refused) {
        const QString bad = programDir() + "bad.xls";
        XlsWriter x;
        x.create(bad, FileWrite::Existing::Replace);
        x.writeLabel(0, 0, "商品编号");
        x.writeLabel(1, 0, "P1");
        x.writeNumber(1, 4, 1);
        x.writeLabel(2, 0, c.code);
        x.writeNumber(2, 4, 1);
        x.writeLabel(2, 8, c.date);
        x.writeLabel(2, 11, c.box);
        x.close();
        msgs.clear();
        msgs.answerText(bad);
        w->N1->trigger();
        EXPECT_TRUE(msgs.last().contains(QString::fromUtf8(c.message)) && msgs.last().endsWith(QStringLiteral("没有导入任何数据。")))
            << msgs.last().toStdString();
        EXPECT_EQ(sqlCount("dd_ckmxblsth"), 2) << c.code;
    }

    const QString xls = programDir() + "lines.xls";
    msgs.answerText(xls);
    w->Excel1->trigger();
    EXPECT_TRUE(QFile::exists(xls));

    msgs.clear();
    w->N4->trigger();
    EXPECT_EQ(msgs.texts().first(), "您确定要全部删除吗？");
    EXPECT_EQ(sqlCount("dd_ckmxblsth"), 0);
    EXPECT_EQ(w->panelText(1), "0");
}

// Saving prints the return when the setting says so: the shop as
// 公司信息设置 keeps it heads it (not the settings file's company), and
// printing marks nothing.
TEST_F(ReturnWindow, ASavedReturnPrintsWithTheShopOfTheCompanyData)
{
    Global->str_savedy = "是";
    Global->strgsmc = "沐衡软件";
    sqlExec("update dd_yfgsmcb set gsmc='东方商行',gsdh='0571-12345678',gsdz='杭州市城南路9号'");
    openNew();
    pickSource("CK01", {1});
    const QString pdf = programDir() + "ct.pdf";
    printTo(pdf);
    const QString no = save();
    ASSERT_TRUE(QFile::exists(pdf)) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(PrintKind, 9);
    EXPECT_EQ(PrintDocNo, no);
    EXPECT_EQ(rowText("select ddbh,khmc,gsmc,gsdh,gsdz,ddsl,ddje,zdjh from tb_khb"),
              (QVariantMap{{"ddbh", no}, {"khmc", "华联超市"}, {"gsmc", "东方商行"}, {"gsdh", "0571-12345678"},
                           {"gsdz", "杭州市城南路9号"}, {"ddsl", "8"}, {"ddje", "80.00"}, {"zdjh", no + "_1"}}));
    const QString text = pdfText(pdf);
    for (const char* s : {"东方商行", "杭州市城南路9号", "0571-12345678"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("沐衡软件")) << text.toStdString();
    EXPECT_EQ(column("select ddbh||'/'||spbh||'/'||ddsl||'/'||ixh from tb_mxb order by ixh"),
              (QStringList{no + "/P1/5/1", no + "/P1/3/2"}));
    EXPECT_EQ(column("select distinct ddzt from dd_ckmxbth union select ddzt from dd_ckhzbth"), QStringList{"未打印"});
    EXPECT_EQ(w->Edit2->text(), ct(2));
}
