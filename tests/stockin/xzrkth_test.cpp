#include "returntest.h"
#include "masterdata/dckcxx.h"
#include "platform/report/report.h"
#include "platform/report/reportprintdialog.h"
#include "core/pinyin.h"
#include "platform/text/datetext.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>

namespace {

class StockInReturnWindow : public StockInReturnTest {
protected:
    // 10 + 5 of SP001 on two lines and 4 of SP003, into 总仓.
    QString twoLinesOfOneGoods()
    {
        return stockIn([this] {
            typeLine("SP001", QStringLiteral("可口可乐"), "10", "2");
            typeLine("SP001", QStringLiteral("可口可乐"), "5", "2.2");
            typeLine("SP003", QStringLiteral("矿泉水"), "4", "1");
        });
    }
};

} // namespace

// Part of a stock-in document goes back: its lines come from the source
// picker, are changed and cut down, and the save takes them out of stock and
// leaves the returned quantities on the source, spread over its lines.
TEST_F(StockInReturnWindow, ReturnsPartOfADocumentToItsSupplier)
{
    const QString rk = twoLinesOfOneGoods();
    ASSERT_EQ(kcsl("SP001", QStringLiteral("总仓")), 15);
    openReturn();
    EXPECT_EQ(r->windowTitle(), QStringLiteral("入库退货管理"));
    EXPECT_EQ(r->Edit2->text(), returnNo(1));
    EXPECT_FALSE(r->ComboBox5->isVisible());  // no payment on a return
    QStringList labels;
    for (QLabel* l : r->GroupBox1->findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("退货数量")));

    pickSource(rk);
    EXPECT_EQ(r->Edit9->text(), rk);
    EXPECT_EQ(r->Edit21->text(), "G001");
    EXPECT_EQ(r->Edit3->text(), QStringLiteral("华联供货商"));
    EXPECT_EQ(r->Edit19->text(), "HT-1");
    EXPECT_EQ(r->Edit1->text(), DateText::today());
    EXPECT_EQ(r->ComboBox1->currentText(), QStringLiteral("总仓"));
    EXPECT_EQ(column("select spbh from dd_rkmxblsth order by iid"), (QStringList{"SP001", "SP001", "SP003"}));
    EXPECT_EQ(sqlCount("dd_rkmxblsth", "cgdh= :s and ddbh= :n", {{"s", rk}, {"n", returnNo(1)}}), 3);
    EXPECT_EQ(r->panelText(1), "19");
    EXPECT_EQ(sqlCount("dd_rkmxb", "sfxz<>0"), 0);  // the picker's ticks are gone

    changeQuantity(0, "8");
    deleteLine(1);
    const QString jt = saveReturn();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("您确定要删除你选择的这条记录吗")});

    EXPECT_EQ(kcsl("SP001", QStringLiteral("总仓")), 7);
    EXPECT_EQ(kcsl("SP003", QStringLiteral("总仓")), 0);
    EXPECT_EQ(returnedOn(rk), (QStringList{"8/16", "0/0", "4/4", "12/20"}));
    const QVariantMap h = row("select * from dd_rkhzbth where ddbh= :d", {{"d", jt}});
    EXPECT_EQ(h["cgdh"].toString(), rk);
    EXPECT_EQ(h["khbh"].toString(), "G001");
    EXPECT_EQ(h["sl"].toDouble(), 12);
    EXPECT_EQ(h["je"].toDouble(), 20);
    EXPECT_EQ(h["ckmc"].toString(), QStringLiteral("总仓"));
    EXPECT_EQ(h["czy"].toString(), QStringLiteral("张三"));
    EXPECT_EQ(h["drq"].toString(), DateText::today());
    EXPECT_EQ(h["ddzt"].toString(), QStringLiteral("未打印"));
    EXPECT_EQ(column("select spbh||'@'||ckmc||'@'||cgdh from dd_rkmxbth where ddbh= :d order by iid", {{"d", jt}}),
              (QStringList{"SP001@总仓@" + rk, "SP003@总仓@" + rk}));
    // Then a new return.
    EXPECT_EQ(r->Edit2->text(), returnNo(2));
    EXPECT_EQ(sqlCount("dd_rkmxblsth"), 0);
}

// Opened again, the return is changed: stock and the source follow, a goods
// item taken out of the return goes back to 0 on the source; more than the
// source received is refused, naming the goods, and nothing changes.
TEST_F(StockInReturnWindow, ChangedReturnAndTheLimitOfTheSource)
{
    const QString rk = twoLinesOfOneGoods();
    openReturn();
    pickSource(rk);
    changeQuantity(1, "1");
    const QString jt = saveReturn();
    ASSERT_EQ(returnedOn(rk), (QStringList{"10/20", "1/2.2", "4/4", "15/26.2"}));

    openStoredReturn(jt);
    EXPECT_EQ(column("select sl from dd_rkmxblsth order by iid"), (QStringList{"10", "1", "4"}));
    changeQuantity(1, "5");
    deleteLine(2);
    saveReturn();
    EXPECT_EQ(sqlCount("dd_rkhzbth"), 1);
    EXPECT_EQ(kcsl("SP001", QStringLiteral("总仓")), 0);
    EXPECT_EQ(kcsl("SP003", QStringLiteral("总仓")), 4);
    EXPECT_EQ(returnedOn(rk), (QStringList{"10/20", "5/11", "0/0", "15/31"}));

    openStoredReturn(jt);
    changeQuantity(0, "10.5");
    msgs.clear();
    saveReturn();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("商品「可口可乐（SP001）」退货15.5，超过入库单") + rk
                                     + QStringLiteral("的可退数量15，不能保存！")))
        << msgs.last().toStdString();
    EXPECT_EQ(returnedOn(rk), (QStringList{"10/20", "5/11", "0/0", "15/31"}));
    EXPECT_EQ(kcsl("SP001", QStringLiteral("总仓")), 0);
    EXPECT_EQ(sqlValue("select sl from dd_rkhzbth").toDouble(), 15);
    EXPECT_EQ(r->Edit2->text(), jt);  // the lines stay for another try
    EXPECT_EQ(sqlCount("dd_rkmxblsth"), 2);
}

// One return per stock-in document: another return may not choose it, the
// return open in the window may; a source taken without lines leaves a
// return the save will not store, and says so.
TEST_F(StockInReturnWindow, OneReturnPerDocumentAndItsOwnSourceAgain)
{
    const QString rk = twoLinesOfOneGoods();
    openReturn();
    pickSource(rk);
    deleteLine(2);
    const QString jt = saveReturn();

    returnSupplier("G002", QStringLiteral("华润饮料"));
    typeText(r->Edit6, "SP003");
    typeText(r->Edit7, QStringLiteral("矿泉水"));
    typeText(r->Edit12, "1");
    clickButton(r.get(), "BitBtn1");
    msgs.clear();
    pickSource(rk);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("此入库单存在退货单，请直接在以前退货单里修改！")});
    EXPECT_EQ(column("select spbh from dd_rkmxblsth"), QStringList{"SP003"});
    EXPECT_TRUE(r->Edit9->text().isEmpty());
    EXPECT_EQ(sqlCount("dd_rkmxb", "sfxz<>0"), 0);

    openStoredReturn(jt);
    msgs.clear();
    pickSource(rk);
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(r->Edit2->text(), jt);
    EXPECT_EQ(sqlCount("dd_rkmxblsth"), 3);
    saveReturn();
    EXPECT_EQ(sqlCount("dd_rkhzbth"), 1);
    EXPECT_EQ(returnedOn(rk), (QStringList{"10/20", "5/11", "4/4", "19/35"}));

    openStoredReturn(jt);
    pickSource(rk, true);
    EXPECT_EQ(sqlCount("dd_rkmxblsth"), 0);
    EXPECT_EQ(r->Edit9->text(), rk);
    msgs.clear();
    saveReturn();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("退货单没有明细，不能保存！")});
    EXPECT_EQ(sqlCount("dd_rkmxbth"), 3);
}

// The header checks stop the save before anything is written; a return
// without source lowers the stock (a missing stock row is created) and
// touches no stock-in document.
TEST_F(StockInReturnWindow, HeaderChecksAndAReturnWithoutSource)
{
    const QString rk = twoLinesOfOneGoods();
    openReturn();
    returnSupplier("G001", QStringLiteral("华联供货商"));
    r->ComboBox1->setCurrentIndex(r->ComboBox1->findText(QStringLiteral("分仓")));  // the line leaves 分仓
    typeText(r->Edit6, "SP005");
    typeText(r->Edit7, QStringLiteral("红茶"));
    typeText(r->Edit12, "3");
    typeText(r->Edit13, "2.5");
    clickButton(r.get(), "BitBtn1");
    EXPECT_EQ(row("select sppyzjh,qx,qxdw,cgdh,sfzx from dd_rkmxblsth"),
              (QVariantMap{{"sppyzjh", PinyinInitials(QStringLiteral("红茶"))}, {"qx", 1}, {"qxdw", QStringLiteral("天")}, {"cgdh", ""}, {"sfzx", 0}}));

    struct Case {
        QLineEdit* edit;
        const char* message;
    };
    for (const Case& c : {Case{r->Edit1, "日期不能为空！"}, Case{r->Edit21, "供货商编号不能为空！"}, Case{r->Edit3, "供货商名称不能为空！"}}) {
        const QString kept = c.edit->text();
        c.edit->clear();
        msgs.clear();
        saveReturn();
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.message)});
        c.edit->setText(kept);
    }
    r->ComboBox1->setCurrentIndex(-1);
    msgs.clear();
    saveReturn();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("仓库名称不能为空！")});
    EXPECT_EQ(sqlCount("dd_rkhzbth"), 0);

    r->ComboBox1->setCurrentIndex(r->ComboBox1->findText(QStringLiteral("分仓")));
    msgs.clear();
    saveReturn();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(kcsl("SP005", QStringLiteral("分仓")), -3);
    EXPECT_EQ(row("select cgdh,sl,je,ckmc from dd_rkhzbth"),
              (QVariantMap{{"cgdh", ""}, {"sl", 3.0}, {"je", 7.5}, {"ckmc", QStringLiteral("分仓")}}));
    EXPECT_EQ(returnedOn(rk), (QStringList{"0/0", "0/0", "0/0", "0/0"}));
}

// The stock lookup offers the stock rows of every warehouse in the picker,
// even one row; a row of another warehouse than the return's is refused,
// since every line leaves by the return's warehouse.
TEST_F(StockInReturnWindow, StockLookupTakesRowsOfTheReturnsWarehouseOnly)
{
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,kcsl,ph,scrq) values('SP001','分仓','可口可乐',5,'B1','2024-02-01'),"
            "('SP001','总仓','可口可乐',9,'B2','2024-03-01')");
    openReturn();
    returnSupplier("G001", QStringLiteral("华联供货商"));
    auto lookUp = [this](int row) {
        typeText(r->Edit6, "SP001");
        onDialog([row](QDialog* d) {
            ASSERT_NE(qobject_cast<TFormdckcxx*>(d), nullptr);
            dbhouse->qdckc.first();
            for (int i = 0; i < row; ++i)
                dbhouse->qdckc.next();
            clickButton(d, "BitBtn1");
        });
        clickButton(r.get(), "BitBtn11");
    };
    lookUp(0);  // 分仓
    EXPECT_EQ(msgs.last(), QStringLiteral("所选库存在仓库“分仓”，本退货单的仓库是“总仓”，退货只能从本单的仓库出库，请选择该仓库的库存！"));
    EXPECT_TRUE(r->Edit7->text().isEmpty());

    lookUp(1);  // 总仓
    EXPECT_EQ(r->Edit6->text(), "SP001");
    EXPECT_EQ(r->Edit7->text(), QStringLiteral("可口可乐"));
    EXPECT_EQ(r->Edit13->text(), "2.1");
    EXPECT_EQ(r->Edit12->text(), "1");
    EXPECT_EQ(r->Edit15->text(), QStringLiteral("本地厂"));
    EXPECT_EQ(r->Edit11->text(), "2024-03-01");
    EXPECT_EQ(r->eph->text(), "B2");
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
}

// Whole boxes go back in pieces, and the source's header counts them so;
// whole boxes of goods without pieces per box are refused and nothing is
// stored.
TEST_F(StockInReturnWindow, WholeBoxesGoBackInPieces)
{
    const QString rk = stockIn([this] { scratchBoxLine("SP002", QStringLiteral("雪碧"), 2, 22); });
    ASSERT_EQ(kcsl("SP002", QStringLiteral("总仓")), 24);
    openReturn();
    pickSource(rk);
    changeQuantity(0, "1.5");
    saveReturn();
    EXPECT_EQ(kcsl("SP002", QStringLiteral("总仓")), 6);
    EXPECT_EQ(returnedOn(rk), (QStringList{"1.5/33", "18/33"}));

    // A document stored before pieces per box were required.
    sqlExec("insert into dd_rkhzb(ddbh,khbh,khmc,drq,ckmc,sl,je) values('RK2401010010009','G001','华联供货商',:d,'总仓',1,20)",
            {{"d", DateText::today()}});
    sqlExec("insert into dd_rkmxb(ddbh,spbh,spmc,sl,dj,je,sfzx,ckmc) values('RK2401010010009','SP003','矿泉水',1,20,20,1,'总仓')");
    pickSource("RK2401010010009");
    msgs.clear();
    saveReturn();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("没有设置每箱数量"))) << msgs.last().toStdString();
    EXPECT_EQ(sqlCount("dd_rkhzbth"), 1);
    EXPECT_EQ(kcsl("SP003", QStringLiteral("总仓")), 0);
}

// Pieces returned against a whole-box line count as boxes on that line,
// and the source's header counts every line in pieces.
TEST_F(StockInReturnWindow, PiecesReturnedAgainstBoxesCountAsBoxes)
{
    const QString rk = stockIn([this] {
        typeLine("SP001", QStringLiteral("可口可乐"), "3", "2");
        scratchBoxLine("SP002", QStringLiteral("雪碧"), 2, 24);
    });
    openReturn();
    pickSource(rk);
    deleteLine(1);
    typeText(r->Edit6, "SP002");
    typeText(r->Edit7, QStringLiteral("雪碧"));
    typeText(r->Edit12, "12");
    typeText(r->Edit13, "2");
    clickButton(r.get(), "BitBtn1");
    msgs.clear();
    saveReturn();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(kcsl("SP002", QStringLiteral("总仓")), 12);
    EXPECT_EQ(returnedOn(rk), (QStringList{"3/6", "1/24", "15/30"}));
}

// Printing on save uses the return templates and PrintKind 9, prints the
// source number on the lines and changes no state; the design follows the
// paper settings.
TEST_F(StockInReturnWindow, PrintsOnTheReturnTemplates)
{
    const QString rk = twoLinesOfOneGoods();
    Global->str_savedy = QStringLiteral("是");
    Global->strdyxz = QStringLiteral("3");
    Global->strdyspbh = QStringLiteral("是");
    openReturn();
    pickSource(rk);
    const QString pdf = programDir() + QStringLiteral("jt.pdf");
    printTo(pdf);
    const QString jt = saveReturn();
    EXPECT_TRUE(QFile::exists(pdf)) << msgs.texts().join('\n').toStdString();
    EXPECT_TRUE(r->rmkdst->fileName().endsWith(QStringLiteral("/report/sdgrkt.rmf"))) << r->rmkdst->fileName().toStdString();
    EXPECT_EQ(PrintKind, 9);
    EXPECT_EQ(PrintDocNo, jt);
    EXPECT_EQ(column("select distinct ddbh from tb_mxb"), QStringList{rk});
    EXPECT_EQ(column("select ddbh from tb_khb"), QStringList{jt});
    EXPECT_EQ(column("select distinct ddzt from dd_rkmxbth union select ddzt from dd_rkhzbth"), QStringList{QStringLiteral("未打印")});

    Global->strdyxz = QStringLiteral("2");
    Global->strdyspbh = QStringLiteral("否");
    onDialog([](QDialog* d) { d->reject(); });
    clickButton(r.get(), "BitBtn8");
    EXPECT_TRUE(r->rmkdst->fileName().endsWith(QStringLiteral("/report/sdgrk2wt.rmf"))) << r->rmkdst->fileName().toStdString();
}

// 前一张 and 后一张 walk today's returns of the operator.
TEST_F(StockInReturnWindow, WalksTodaysReturns)
{
    const QString rk = twoLinesOfOneGoods();
    openReturn();
    pickSource(rk);
    deleteLine(0);
    const QString first = saveReturn();
    returnSupplier("G002", QStringLiteral("华润饮料"));
    typeText(r->Edit6, "SP005");
    typeText(r->Edit7, QStringLiteral("红茶"));
    typeText(r->Edit12, "2");
    clickButton(r.get(), "BitBtn1");
    const QString second = saveReturn();

    msgs.clear();
    clickButton(r.get(), "BitBtn16");
    EXPECT_EQ(r->Edit2->text(), second);
    EXPECT_EQ(r->Edit21->text(), "G002");
    EXPECT_EQ(column("select spbh from dd_rkmxblsth"), QStringList{"SP005"});
    clickButton(r.get(), "BitBtn16");
    EXPECT_EQ(r->Edit2->text(), first);
    EXPECT_EQ(r->Edit9->text(), rk);
    EXPECT_EQ(column("select spbh from dd_rkmxblsth order by iid"), (QStringList{"SP001", "SP003"}));
    clickButton(r.get(), "BitBtn16");
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("已经是今天第一张了！")});
    clickButton(r.get(), "BitBtn17");
    clickButton(r.get(), "BitBtn17");
    EXPECT_EQ(msgs.last(), QStringLiteral("已经是今天最后一张了！"));
    EXPECT_EQ(r->Edit2->text(), returnNo(3));
}

// A stock-in document goods were returned against, changed and saved again
// through its window: it keeps its returned figures, each on the line it
// was picked from, and it may not hold less of a goods item than went back,
// nor a line less than went back from it.
TEST_F(StockInReturnWindow, ChangingTheSourceKeepsWhatWasReturned)
{
    const QString rk = twoLinesOfOneGoods();
    openReturn();
    pickSource(rk);
    changeQuantity(0, "8");
    deleteLine(1);
    saveReturn();
    ASSERT_EQ(returnedOn(rk), (QStringList{"8/16", "0/0", "4/4", "12/20"}));

    openStored(rk);
    save();
    EXPECT_EQ(returnedOn(rk), (QStringList{"8/16", "0/0", "4/4", "12/20"}));

    openStored(rk);
    sqlExec("update dd_rkmxbls set sl=3 where spbh='SP003'");
    w->refreshLines();
    msgs.clear();
    save();
    ASSERT_EQ(msgs.shown.size(), 1u) << msgs.texts().join('\n').toStdString();
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("矿泉水")) && msgs.last().contains(QStringLiteral("已退货4")))
        << msgs.last().toStdString();
    EXPECT_EQ(column("select sl from dd_rkmxb where ddbh= :d order by iid", {{"d", rk}}), (QStringList{"10", "5", "4"}));
    EXPECT_EQ(kcsl("SP003", QStringLiteral("总仓")), 0);
    EXPECT_EQ(returnedOn(rk), (QStringList{"8/16", "0/0", "4/4", "12/20"}));

    // 6 on the first line, which the 8 were picked from: refused, though
    // the second line holds the goods enough.
    sqlExec("update dd_rkmxbls set sl=4 where spbh='SP003'");
    sqlExec("update dd_rkmxbls set sl=6 where iid=(select min(iid) from dd_rkmxbls)");
    w->refreshLines();
    msgs.clear();
    save();
    EXPECT_EQ(msgs.last().section('\n', 0, 0),
              QStringLiteral("入库单%1第1行的商品「可口可乐（SP001）」已退货8，这一行的数量6不能少于已退数量，不能保存！").arg(rk));
    EXPECT_EQ(returnedOn(rk), (QStringList{"8/16", "0/0", "4/4", "12/20"}));

    // 8 there: saved, each line keeping what came back of it.
    sqlExec("update dd_rkmxbls set sl=8 where iid=(select min(iid) from dd_rkmxbls)");
    w->refreshLines();
    msgs.clear();
    save();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(returnedOn(rk), (QStringList{"8/16", "0/0", "4/4", "12/20"}));
    EXPECT_EQ(kcsl("SP001", QStringLiteral("总仓")), 5);
}

// The lines grid selects whole rows and edits no cell: a line changes
// through 修改 only, which a double click opens on the clicked line.
TEST_F(StockInReturnWindow, TheLinesGridSelectsWholeRowsAndEditsNoCell)
{
    const QString rk = twoLinesOfOneGoods();
    openReturn();
    pickSource(rk);
    r->activateWindow();  // back from the picker, as the window manager does
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.get()));
    DbGrid* g = r->DBGrid1;
    const int sl = g->columnByField("sl");
    clickGridRow(g, "sl", "5", sl);
    EXPECT_TRUE(g->selectionModel()->isRowSelected(1, {}));
    ASSERT_EQ(QApplication::focusWidget(), g);
    // F2, or a number typed straight away, then Enter.
    for (int key : {int(Qt::Key_F2), int(Qt::Key_9)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTest::keyClicks(QApplication::focusWidget(), "9");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        processEvents();
        EXPECT_EQ(QApplication::focusWidget(), g) << key;
    }
    EXPECT_EQ(column("select sl from dd_rkmxblsth order by iid"), (QStringList{"10", "5", "4"}));

    QString shown;
    onDialog([&shown](QDialog* d) {
        auto* e = qobject_cast<TFormrkxg*>(d);
        ASSERT_NE(e, nullptr);
        shown = e->Edit12->text();
        e->done(7);
    });
    const QModelIndex third = g->model()->index(2, sl);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(third).center());
    EXPECT_EQ(shown, "4");
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
}
