#include "ledger/ledger.h"
#include "masterdata/masterdata.h"
#include "platform/report/report.h"
#include "stockin/batchtest.h"
#include "stockin/rkdztcx.h"
#include "stockin/rkgl.h"
#include "stockin/xzrk.h"
#include "stockin/stockin.h"
#include "documents/ztts.h"

#include <QFile>

namespace {

// The stock-in batch window over a few stored stock-in documents.
class StockInBatchTest : public BatchTest {
protected:
    Kind kind() const override { return {"N4", "dd_rkhzb", "dd_rkmxb", "ddbh", &dbhouse->qrkhzcx}; }

    void SetUp() override
    {
        BatchTest::SetUp();
        InstallMasterDataWindows();
        InstallStockInWindows();
        sqlExec("insert into dd_gysmcb(gysbh,gysmc,pyzjh) values('G01','华联批发','hlpf'),('G02','联华超市','lhcs'),"
                "('H01','北方药业','bfyy')");
    }

    // Three documents of the last month, one from long ago.
    void fourDocuments()
    {
        document("RK01", "G01", "华联批发", "hlpf", daysAgo(3), 2, "未打印", "系统管理员", "总仓", "HT-2024-07");
        document("RK02", "G02", "联华超市", "lhcs", daysAgo(20), 1, "已审核", "李伟", "东店");
        document("RK03", "H01", "北方药业", "bfyy", daysAgo(0), 3);
        document("RK00", "G01", "华联批发", "hlpf", daysAgo(40), 1);
    }

    TFormrkdztcx* openWindow()
    {
        open();
        return Formrkdztcx;
    }

    // The file names the last prints to a file suggested.
    QStringList suggestedFiles() const
    {
        QStringList out;
        for (const Msg::Request& r : msgs.shown)
            if (r.kind == Msg::Request::SaveFile)
                out << r.dir;
        return out;
    }
};

} // namespace

// From 入库单批量操作管理: the last 30 days listed, the ticks of that period
// cleared (an older tick stays), the tick column the only one to edit, the
// batch delete hidden; 返回 closes it.
TEST_F(StockInBatchTest, OpensOnTheLastMonthWithItsTicksCleared)
{
    fourDocuments();
    sqlExec("update dd_rkhzb set sfxz=1");
    TFormrkdztcx* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "入库单批量操作管理");
    EXPECT_TRUE(w->subWindow()->isMaximized());
    EXPECT_EQ(w->Edit2->text(), daysAgo(30));
    EXPECT_EQ(w->Edit3->text(), daysAgo(0));
    EXPECT_EQ(w->ComboBox1->itemText(1), "已发货");
    EXPECT_EQ(w->ComboBox2->currentText(), "所有");
    EXPECT_EQ(w->cbck->count(), 3);
    EXPECT_EQ(listed(), (QStringList{"RK01", "RK02", "RK03"}));
    EXPECT_EQ(tickedInTable(), QStringList{"RK00"});
    EXPECT_EQ(w->dbgrid3->column(0).title, "选择");
    EXPECT_TRUE(w->dbgrid3->model()->flags(w->dbgrid3->model()->index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(w->dbgrid3->model()->flags(w->dbgrid3->model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(w->dbgrid3->column(2).title, "入库单号");
    EXPECT_FALSE(w->spSkinButton6->isVisible());
    EXPECT_FALSE(w->BitBtn5->isVisible());
    EXPECT_TRUE(child<QLabel>(w, "Label4")->isVisible());

    clickButton(w, "spSkinButton4");
    processEvents();
    EXPECT_EQ(Formrkdztcx, nullptr);
    EXPECT_FALSE(dbhouse->qrkhzcx.active());
}

// Each filter alone; the supplier matches code and initials from their
// start and the name anywhere.
TEST_F(StockInBatchTest, FiltersTheList)
{
    fourDocuments();
    TFormrkdztcx* w = openWindow();
    struct Case {
        const char* control;
        const char* text;
        QStringList found;
    } cases[] = {
        {"Edit4", "G0", {"RK01", "RK02"}}, {"Edit4", "联华", {"RK02"}},  {"Edit4", "lh", {"RK02"}},
        {"Edit4", "fy", {}},               {"Edit6", "2024", {"RK01"}},  {"ComboBox1", "已审核", {"RK02"}},
        {"ComboBox2", "李伟", {"RK02"}},   {"cbck", "总仓", {"RK01", "RK03"}},
    };
    for (const Case& c : cases) {
        QWidget* control = w->findChild<QWidget*>(c.control);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            typeText(edit, c.text);
        else
            static_cast<QComboBox*>(control)->setEditText(c.text);
        clickButton(w, "spSkinButton5");
        EXPECT_EQ(listed(), c.found) << c.control << " " << c.text;
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->clear();
        else
            static_cast<QComboBox*>(control)->setEditText("所有");
    }
}

// A click on 选择 stores the tick; 全选 ticks and unticks every listed row;
// 查询 unticks 全选 and runs at once, also after 全选 on an empty list; the
// tick reset covers the period the list shows, an emptied period all.
TEST_F(StockInBatchTest, TicksAreStoredAndClearedByTheNextQuery)
{
    fourDocuments();
    TFormrkdztcx* w = openWindow();
    tick(w, "RK02");
    EXPECT_EQ(tickedInTable(), QStringList{"RK02"});
    EXPECT_EQ(w->tickedDocuments(), QStringList{"RK02"});
    tick(w, "RK02");
    EXPECT_TRUE(tickedInTable().isEmpty());

    w->cb1->click();
    EXPECT_TRUE(w->cb1->isChecked());
    EXPECT_EQ(tickedInTable(), (QStringList{"RK01", "RK02", "RK03"}));
    EXPECT_EQ(w->tickedDocuments(), (QStringList{"RK01", "RK02", "RK03"}));
    w->cb1->click();
    EXPECT_TRUE(tickedInTable().isEmpty());

    // 全选 on an empty list changes nothing; 查询 then finds at once.
    typeText(w->Edit6, "无此合同");
    clickButton(w, "spSkinButton5");
    EXPECT_TRUE(listed().isEmpty());
    w->cb1->click();
    EXPECT_TRUE(w->cb1->isChecked());
    w->Edit6->clear();
    clickButton(w, "spSkinButton5");
    EXPECT_FALSE(w->cb1->isChecked());
    EXPECT_EQ(listed(), (QStringList{"RK01", "RK02", "RK03"}));

    // An emptied period lists all documents and clears every tick.
    sqlExec("update dd_rkhzb set sfxz=1");
    w->Edit2->clear();
    w->Edit3->clear();
    clickButton(w, "spSkinButton5");
    EXPECT_EQ(listed(), (QStringList{"RK00", "RK01", "RK02", "RK03"}));
    EXPECT_TRUE(tickedInTable().isEmpty());

    // A period that is no date stops the query before the reset.
    sqlExec("update dd_rkhzb set sfxz=1");
    typeText(w->Edit3, "2024-13-45");
    press(w, "spSkinButton5");
    EXPECT_EQ(msgs.last(), "“2024-13-45”不是有效的日期");
    EXPECT_EQ(tickedInTable().size(), 4);
}

// 批量变更状态: the dialog offers the states and starts empty; the text,
// listed or typed, goes onto the ticked headers and all their lines; an
// empty text or 取消 changes nothing; without a ticked listed row it says so.
TEST_F(StockInBatchTest, StateChangeOfTheTickedDocuments)
{
    fourDocuments();
    TFormrkdztcx* w = openWindow();
    clickButton(w, "spSkinButton2");
    EXPECT_EQ(msgs.last(), "至少要钩选一条记录！");

    tick(w, "RK01");
    tick(w, "RK03");
    onDialog([](QDialog* d) {
        EXPECT_EQ(d, Formztts);
        EXPECT_EQ(d->windowTitle(), "变更单据状态提示");
        auto* box = child<QComboBox>(d, "ComboBox1");
        EXPECT_EQ(box->count(), 2);
        EXPECT_EQ(box->itemText(0), "已发货");  // by text
        EXPECT_EQ(box->currentText(), "");
        box->setEditText("已付清");  // not in the list
        clickButton(d, "BitBtn1");
    });
    msgs.clear();
    clickButton(w, "spSkinButton2");
    EXPECT_EQ(Formztts, nullptr);
    EXPECT_EQ(msgs.texts(), QStringList{"变更成功！"});
    EXPECT_EQ(states("RK01"), (QStringList{"已付清", "已付清"}));
    EXPECT_EQ(states("RK03"), (QStringList{"已付清", "已付清"}));
    EXPECT_EQ(states("RK02"), (QStringList{"已审核", "已审核"}));
    EXPECT_EQ(dbhouse->qrkhzcx.text(0, dbhouse->qrkhzcx.fieldIndex("ddzt")), "已付清");  // the list shows it
    EXPECT_EQ(tickedInTable(), (QStringList{"RK01", "RK03"}));                       // the ticks stay

    // Empty text or 取消: nothing, silently.
    msgs.clear();
    onDialog([](QDialog* d) { clickButton(d, "BitBtn1"); });
    clickButton(w, "spSkinButton2");
    onDialog([](QDialog* d) {
        child<QComboBox>(d, "ComboBox1")->setCurrentIndex(0);
        clickButton(d, "BitBtn2");
    });
    clickButton(w, "spSkinButton2");
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(states("RK01"), (QStringList{"已付清", "已付清"}));

    // A ticked document left outside the list by a changed period neither
    // passes nor is reported changed.
    typeText(w->Edit2, daysAgo(1));
    clickButton(w, "spSkinButton5");
    EXPECT_EQ(listed(), QStringList{"RK03"});
    sqlExec("update dd_rkhzb set sfxz=1 where ddbh='RK02'");
    typeText(w->Edit2, daysAgo(30));
    clickButton(w, "spSkinButton2");
    EXPECT_EQ(msgs.texts(), QStringList{"至少要钩选一条记录！"});
    EXPECT_EQ(states("RK02"), (QStringList{"已审核", "已审核"}));
}

// The state change is one unit: a failure at the second document leaves the
// first as it was, and the list shows what the table holds.
TEST_F(StockInBatchTest, StateChangeFailingPartWayChangesNothing)
{
    fourDocuments();
    sqlExec("create trigger refuse before update of ddzt on dd_rkmxb when new.ddbh='RK03' "
            "begin select raise(abort, '行已锁定'); end");
    TFormrkdztcx* w = openWindow();
    tick(w, "RK01");
    tick(w, "RK03");
    onDialog([](QDialog* d) {
        child<QComboBox>(d, "ComboBox1")->setEditText("已发货");
        clickButton(d, "BitBtn1");
    });
    press(w, "spSkinButton2");
    EXPECT_TRUE(msgs.last().contains("行已锁定")) << msgs.last().toStdString();
    EXPECT_EQ(states("RK01"), (QStringList{"未打印", "未打印"}));
    EXPECT_EQ(states("RK03"), (QStringList{"未打印", "未打印"}));
    EXPECT_EQ(dbhouse->qrkhzcx.text(0, dbhouse->qrkhzcx.fieldIndex("ddzt")), "未打印");
}

// 批量打印 of two documents of 7 and 3 lines, five lines to a form: the
// stored lines get their groups in iid order, the buffer holds every line
// and one header per group with its document's totals, and the preview
// prints three forms; confirming the print marks those two documents and
// no other (neither the last document printed elsewhere nor one with
// another state).
TEST_F(StockInBatchTest, BatchPrintNumbersPrintsAndMarksItsDocuments)
{
    Global->strdyhs = "5";
    Global->strdyxz = "3";
    Global->strdyspbh = "是";
    Global->ss_ws = "2";
    document("RK11", "G01", "华联批发", "hlpf", daysAgo(2), 7, "未打印", "李伟", "总仓", "HT-7");
    document("RK12", "G02", "联华超市", "lhcs", daysAgo(1), 3);
    document("RK13", "H01", "北方药业", "bfyy", daysAgo(1), 2);
    document("RK14", "H01", "北方药业", "bfyy", daysAgo(1), 1, "已审核");
    // Lines stored out of order: the groups follow iid, not spbh.
    sqlExec("update dd_rkmxb set spbh='Z' where ddbh='RK11' and spbh='P1'");
    PrintKind = 6;  // an earlier print of another window
    PrintDocNo = "RK13";
    TFormrkdztcx* w = openWindow();
    tick(w, "RK11");
    tick(w, "RK12");
    tick(w, "RK14");

    const QString pdf = programDir() + "batch.pdf";
    onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "ReportPreview");
        EXPECT_EQ(states("RK11"), (QStringList{"未打印", "未打印"}));  // nothing marked by the preview
        printTo(pdf);
        clickButton(d, "btnPrint");
        clickButton(d, "btnClose");
    });
    clickButton(w, "spSkinButton1");
    EXPECT_TRUE(unexpectedDialogs.isEmpty());

    const QStringList groups7 = {"RK11_1", "RK11_1", "RK11_1", "RK11_1", "RK11_1", "RK11_2", "RK11_2"};
    EXPECT_EQ(column("select zdjh from dd_rkmxb where ddbh='RK11' order by iid"), groups7);
    EXPECT_EQ(column("select zdjh from dd_rkhzb where ddbh in ('RK11','RK12','RK13') order by ddbh"),
              (QStringList{"RK11_2", "RK12_1", ""}));
    EXPECT_EQ(column("select ixh from tb_mxb order by iid"), QString("1 2 3 4 5 6 7 1 2 3 1").split(' '));
    EXPECT_EQ(column("select ddbh from tb_mxb where ixh=1 order by iid"), (QStringList{"RK11", "RK12", "RK14"}));
    EXPECT_EQ(column("select spbh from tb_mxb where ddbh='RK11' and ixh=1"), QStringList{"Z"});
    EXPECT_EQ(forms(), (QStringList{"RK11_1", "RK11_2", "RK12_1", "RK14_1"}));

    // A line: its own values and date; a header: its document's totals,
    // date and operator.
    const QVariantMap line = {{"d", "RK11"}};
    EXPECT_EQ(column("select ddsl||'|'||dj||'|'||ddje||'|'||drq||'|'||czy||'|'||qx||'|'||scrq||'|'||wjsl||'|'||ddzt "
                     "from tb_mxb where ddbh=:d and ixh=3",
                     line),
              QStringList{QString("3|2.50|7.50|%1|李四|12|2024-04-03|0.0|").arg(daysAgo(2))});
    EXPECT_EQ(column("select count(*) from tb_mxb where ddbh='RK11' and ixh=2 and scrq is null"), QStringList{"1"});
    EXPECT_EQ(column("select ddsl||'|'||ddje||'|'||jedx||'|'||drq||'|'||czy||'|'||htbh||'|'||gsmc||'|'||pyzjh||'|'||ddzt "
                     "from tb_khb where zdjh='RK11_2'"),
              QStringList{QString("28|70.00|柒拾元整|%1|李伟|HT-7|沐衡商贸有限公司||").arg(daysAgo(2))});

    // What the forms show.
    ASSERT_TRUE(QFile::exists(pdf)) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(pdfPages(pdf), 4);
    const QString page2 = pdfText(pdf, 2), page3 = pdfText(pdf, 3);
    EXPECT_TRUE(page2.contains("RK11") && page2.contains("商品6号") && page2.contains("70.00")) << page2.toStdString();
    EXPECT_FALSE(page2.contains("商品5号"));
    EXPECT_TRUE(page3.contains("RK12") && page3.contains("联华超市") && page3.contains("15.00")) << page3.toStdString();
    // Each document's pages are numbered on their own, as its own print numbers them.
    const char* numbers[] = {"第 1 页 / 共 2 页", "第 2 页 / 共 2 页", "第 1 页 / 共 1 页", "第 1 页 / 共 1 页"};
    for (int page = 1; page <= 4; ++page)
        EXPECT_TRUE(pdfText(pdf, page).contains(QString::fromUtf8(numbers[page - 1])))
            << page << "\n" << pdfText(pdf, page).toStdString();

    EXPECT_EQ(states("RK11"), (QStringList{"已打印", "已打印"}));
    EXPECT_EQ(states("RK12"), (QStringList{"已打印", "已打印"}));
    EXPECT_EQ(states("RK13"), (QStringList{"未打印", "未打印"}));
    EXPECT_EQ(states("RK14"), (QStringList{"已审核", "已审核"}));
    EXPECT_EQ(PrintKind, 6);
    EXPECT_EQ(PrintDocNo, "RK13");
}

// A document printed alone from its entry window and printed in a batch
// shows one total quantity, and a print to a file suggests the document's
// number (a batch: the first and the last number).
TEST_F(StockInBatchTest, BatchAndSinglePrintsAgreeAndSuggestTheDocumentNumber)
{
    document("RK2612120010007", "G01", "华联批发", "hlpf", daysAgo(1), 2);
    document("RK2612120010008", "G02", "联华超市", "lhcs", daysAgo(1), 1);
    sqlExec("update dd_rkmxb set sl=sl+0.5, je=(sl+0.5)*dj");  // 1.5 and 2.5: a total of 4
    TFormrkdztcx* batch = openWindow();
    tick(batch, "RK2612120010007");
    const QString batchPdf = programDir() + "batch.pdf";
    onDialog([&](QDialog* d) {
        printTo(batchPdf);
        clickButton(d, "btnPrint");
        clickButton(d, "btnClose");
    });
    clickButton(batch, "spSkinButton1");
    EXPECT_EQ(suggestedFiles(), QStringList{"RK2612120010007.pdf"});
    const QString batchTotal = sqlValue("select ddsl from tb_khb").toString();
    batch->close();
    processEvents();

    msgs.clear();
    item("N1")->trigger();
    processEvents();
    ASSERT_NE(Formrkgl, nullptr);
    Formrkgl->dbgrid3->query()->locate("ddbh", "RK2612120010007");
    const QString singlePdf = programDir() + "single.pdf";
    onDialog([&](QDialog* entry) {
        ASSERT_EQ(entry, Formxzrk);
        onDialog([&](QDialog* preview) {
            clickButton(preview, "btnPdf");  // the preview's export, cancelled
            printTo(singlePdf);
            clickButton(preview, "btnPrint");
            clickButton(preview, "btnClose");
        });
        clickButton(entry, "BitBtn5");
        clickButton(entry, "BitBtn9");
    });
    clickButton(Formrkgl, "spSkinButton6");
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
    EXPECT_EQ(suggestedFiles(), (QStringList{"RK2612120010007.pdf", "RK2612120010007.pdf"}));
    const QString singleTotal = sqlValue("select ddsl from tb_khb").toString();

    EXPECT_EQ(batchTotal, "4");
    EXPECT_EQ(singleTotal, batchTotal);
    ASSERT_TRUE(QFile::exists(batchPdf) && QFile::exists(singlePdf)) << msgs.texts().join('\n').toStdString();
    EXPECT_TRUE(pdfText(batchPdf).contains("4")) << pdfText(batchPdf).toStdString();
    EXPECT_TRUE(pdfText(singlePdf).contains("4")) << pdfText(singlePdf).toStdString();

    // Two documents in one batch.
    Formrkgl->close();
    batch = openWindow();
    tick(batch, "RK2612120010007");
    tick(batch, "RK2612120010008");
    msgs.clear();
    onDialog([&](QDialog* d) {
        printTo(programDir() + "two.pdf");
        clickButton(d, "btnPrint");
        clickButton(d, "btnClose");
    });
    clickButton(batch, "spSkinButton1");
    EXPECT_EQ(suggestedFiles(), QStringList{"RK2612120010007-RK2612120010008.pdf"});
}

// The groups of a document follow their numbers, _2 before _10; a ticked
// document without lines prints nothing and is not marked; a paper setting
// without template fills the buffer and shows nothing; a group size that is
// no number stops the print before anything changes.
TEST_F(StockInBatchTest, BatchPrintEdges)
{
    Global->strdyhs = "1";
    document("RK21", "G01", "华联批发", "hlpf", daysAgo(1), 12);
    document("RK22", "G01", "华联批发", "hlpf", daysAgo(1), 0);
    TFormrkdztcx* w = openWindow();
    clickButton(w, "spSkinButton1");
    EXPECT_EQ(msgs.last(), "至少要钩选一条记录！");
    tick(w, "RK21");
    tick(w, "RK22");

    Global->strdyxz = "4";
    msgs.clear();
    clickButton(w, "spSkinButton1");
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    QStringList order;
    for (int g = 1; g <= 12; ++g)
        order << QString("RK21_%1").arg(g);
    EXPECT_EQ(forms(), order);
    EXPECT_EQ(column("select count(*) from tb_mxb"), QStringList{"12"});

    // Printed from the preview: only the document with lines is marked.
    Global->strdyxz = "1";
    onDialog([&](QDialog* d) {
        printTo(programDir() + "e.pdf");
        clickButton(d, "btnPrint");
        clickButton(d, "btnClose");
    });
    clickButton(w, "spSkinButton1");
    EXPECT_EQ(states("RK21"), (QStringList{"已打印", "已打印"}));
    EXPECT_EQ(states("RK22"), (QStringList{"未打印", ""}));

    Global->strdyhs = "五";
    sqlExec("update dd_rkmxb set zdjh='旧'");
    press(w, "spSkinButton1");
    EXPECT_EQ(msgs.last(), "“五”不是有效的整数");
    EXPECT_EQ(column("select distinct zdjh from dd_rkmxb"), QStringList{"旧"});
    EXPECT_EQ(column("select count(*) from tb_khb"), QStringList{"12"});
}

// The hidden 批量删除 takes every ticked document out as the stock-in
// list's 删除 does (stock back, payments gone) in one unit; it is refused
// for a document with a return, and a document that cannot be taken out
// leaves all of them in place.
TEST_F(StockInBatchTest, HiddenBatchDeleteTakesTheDocumentsOutTogether)
{
    sqlExec("insert into dd_spmcb(spbh,spmc,dw,zxs) values('P1','板蓝根','盒',12),('P2','感冒灵','盒',0)");
    document("RK31", "G01", "华联批发", "hlpf", daysAgo(1), 2);  // P1 x1, P2 x2 in 总仓
    document("RK32", "G01", "华联批发", "hlpf", daysAgo(1), 1);  // P1 x1
    document("RK33", "G01", "华联批发", "hlpf", daysAgo(1), 1);
    sqlExec("update dd_rkmxb set sfzx=1 where ddbh='RK32'");  // one box of 12
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl) values('P1','总仓','板蓝根',100),('P2','总仓','感冒灵',50)");
    sqlExec("insert into dd_hkb(zddh,qkdh,hkje) values('CW1','RK31',10),('CW2','RK33',5)");
    TFormrkdztcx* w = openWindow();

    msgs.answer(Msg::No);
    clickButton(w, "spSkinButton6");
    EXPECT_EQ(msgs.last(), "您确定要删除你钩选的所有记录吗？");
    EXPECT_EQ(msgs.shown.back().caption, "询问");
    tick(w, "RK31");
    EXPECT_EQ(enterOnEveryBox([&] { clickButton(w, "spSkinButton6"); }), QStringList{"您确定要删除你钩选的所有记录吗？"});
    EXPECT_EQ(sqlCount("dd_rkhzb"), 3);
    tick(w, "RK31");  // cleared again
    clickButton(w, "spSkinButton6");
    EXPECT_EQ(msgs.last(), "至少要钩选一条记录！");

    // A return against one of them: refused, nothing deleted.
    tick(w, "RK31");
    tick(w, "RK33");
    sqlExec("insert into dd_rkhzbth(ddbh,cgdh,khbh,sl) values('JT1','RK33','G01',1)");
    clickButton(w, "spSkinButton6");
    EXPECT_EQ(msgs.last(), "入库单RK33已有退货单JT1，不能删除！请先删除退货单。");
    EXPECT_EQ(sqlCount("dd_rkhzb"), 3);

    // A whole-box line of goods without pieces per box: nothing deleted.
    sqlExec("delete from dd_rkhzbth");
    sqlExec("update dd_rkmxb set sfzx=1 where ddbh='RK33'");
    sqlExec("update dd_rkmxb set spbh='P2' where ddbh='RK33'");
    press(w, "spSkinButton6");
    EXPECT_TRUE(msgs.last().contains("没有设置每箱数量")) << msgs.last().toStdString();
    EXPECT_EQ(sqlCount("dd_rkhzb"), 3);
    EXPECT_EQ(sqlCount("dd_hkb"), 2);
    EXPECT_EQ(StockOf("P1", "总仓"), 100);

    // Taken out together.
    sqlExec("update dd_rkmxb set sfzx=0 where ddbh='RK33'");
    tick(w, "RK32");
    clickButton(w, "spSkinButton6");
    EXPECT_EQ(listed(), QStringList{});
    EXPECT_EQ(sqlCount("dd_rkhzb"), 0);
    EXPECT_EQ(sqlCount("dd_rkmxb"), 0);
    EXPECT_EQ(sqlCount("dd_hkb"), 0);
    EXPECT_EQ(StockOf("P1", "总仓"), 100 - 1 - 12);
    EXPECT_EQ(StockOf("P2", "总仓"), 50 - 2 - 1);
}
