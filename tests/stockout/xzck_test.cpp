#include "entrytest.h"
#include "core/pinyin.h"
#include "ledger/settlement.h"
#include "platform/report/report.h"
#include "platform/report/reportprintdialog.h"
#include "platform/ui/focusbutton.h"
#include "platform/xls/xlswriter.h"
#include "stockin/rkgl.h"
#include "stockout/ckddgl.h"
#include "stockout/ckgl.h"
#include "windowkit/choicelists.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStatusBar>

namespace {

class StockOutEntry : public StockOutEntryTest {
protected:
    // Picks the stock row of a goods item and warehouse in the stock picker.
    static void chooseStockRow(QDialog* d, const QString& spbh, const QString& ckmc)
    {
        EXPECT_EQ(d->objectName(), "Formdckcxx");
        auto* grid = child<DbGrid>(d, "dbgrid1");
        Query* q = grid->query();
        for (int r = 0; r < q->recordCount(); ++r)
            if (q->text(r, q->fieldIndex("spbh")) == spbh && q->text(r, q->fieldIndex("ckmc")) == ckmc)
                grid->setCurrentIndex(grid->model()->index(r, 1));
        clickButton(d, "BitBtn1");
    }

    // Saves as the user does, the print on save going through the print
    // dialog into the PDF file `pdf`; the number the window showed.
    QString saveAndPrintTo(const QString& pdf)
    {
        printTo(pdf);
        return save();
    }
    // The text of a PDF written, laid out as on the page.
    static QString pdfText(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    void importRows(const QList<QStringList>& rows)
    {
        const QString file = programDir() + "lines.xls";
        {
            XlsWriter x;
            x.create(file, FileWrite::Existing::Replace);
            const QStringList heading{"商品编号", "商品名称", "型号规格", "单位", "数量", "单价", "金额", "", "生产日期", "保质期", "单位", "整箱"};
            for (int c = 0; c < heading.size(); ++c)
                x.writeLabel(0, c, heading[c]);
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size(); ++c)
                    x.writeLabel(r + 1, c, rows[r][c]);
            x.close();
        }
        msgs.answerText(file);
        w->N1->trigger();
    }

    QStringList scratch() { return rows("select spbh,sl,dj,ifnull(ckmc,''),sfzx from dd_ckmxbls order by iid"); }
};

} // namespace

TEST_F(StockOutEntry, ANewDocumentStartsFromTheSettingsAndLists)
{
    Global->str_ckmc = QStringLiteral("东店");
    openNew();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("编辑出库单(点保存后，库存自动减少)"));
    EXPECT_EQ(w->Edit1->text(), DateText::today());
    EXPECT_EQ(w->Edit2->text(), today(1));
    EXPECT_EQ(w->ComboBox1->currentText(), QStringLiteral("东店"));
    EXPECT_EQ(w->ComboBox5->currentText(), QStringLiteral("现金"));
    EXPECT_EQ(w->ComboBox4->count(), 2);
    EXPECT_FALSE(w->Edit9->isVisible());
    EXPECT_FALSE(w->Edit57->isVisible());
    EXPECT_TRUE(w->BitBtn7->isVisible());
    EXPECT_FALSE(w->BitBtn15->isVisible());
    // The batch fields only carry what the stock search found, and their
    // batch ">>>" stays hidden with them.
    for (QWidget* hidden : std::initializer_list<QWidget*>{w->Edit11, w->BitBtn18, w->eyxrq, w->eph})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(child<QPushButton>(w.get(), "BitBtn6")->text(), QStringLiteral("保存整张单据"));
    EXPECT_EQ(child<QPushButton>(w.get(), "BitBtn8")->text(), QStringLiteral("出库单报表设计"));
}

TEST_F(StockOutEntry, TheCustomerIsFoundByCodeNameOrInitials)
{
    openNew();
    struct Case {
        const char* typed;
        const char* code;
        const char* focus;
        int pick;  // row picked in the picker, -1: no picker
    };
    const Case cases[] = {
        {"K1", "K10", "Edit19", -1},   // one match: taken
        {"lhsh", "C02", "Edit19", -1}, // initials anywhere
        {"华", "C01", "Edit19", 0},    // two matches, by name: 华联超市, 联华商行
        {"无此", "无此", "Edit3", -1}, // none: typed by hand
    };
    for (const Case& c : cases) {
        w->Edit3->clear();
        typeText(w->Edit21, QString::fromUtf8(c.typed));
        if (c.pick >= 0)
            onDialog([&c](QDialog* d) {
                EXPECT_EQ(d->objectName(), "Formdckhmlq");
                EXPECT_EQ(Formdckhmlq, d);
                auto* grid = d->findChild<DbGrid*>("dbgrid3");
                EXPECT_EQ(grid->model()->rowCount(), 2);
                grid->setCurrentIndex(grid->model()->index(c.pick, 1));
                clickButton(d, "BitBtn1");
            });
        QTest::keyClick(w->Edit21, Qt::Key_Return);
        processEvents();
        EXPECT_EQ(w->Edit21->text(), QString::fromUtf8(c.code)) << c.typed;
        ASSERT_NE(w->focusWidget(), nullptr);
        EXPECT_EQ(w->focusWidget()->objectName(), QLatin1String(c.focus)) << c.typed;
    }
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    typeText(w->Edit21, "C01");
    QTest::keyClick(w->Edit21, Qt::Key_Return);
    EXPECT_EQ(w->Edit3->text(), QStringLiteral("华联超市"));
    EXPECT_EQ(w->Edit4->text(), QStringLiteral("王经理"));
    EXPECT_EQ(w->Edit16->text(), "13800001111");
    EXPECT_EQ(w->Edit5->text(), QStringLiteral("杭州市文二路1号"));
}

// The goods come from the stock picker (the header warehouse's rows, even
// for a single match), with the customer's last price when there is one;
// the hidden batch picker sets the batch; the line goes out of the header's
// warehouse.
TEST_F(StockOutEntry, GoodsFromTheStockPickerAndTheBatchPicker)
{
    Global->strdcjg = QStringLiteral("是");
    sqlExec("insert into j_ckb(khbh,spbh,dj,zxdj) values('C01','P1',11.5,150)");
    sqlExec("insert into dd_jyphb(spbh,spmc,scrq,yxrq,ph) values('P1','板蓝根','2024-02-01','2026-02-01','B7'),"
            "('P1','板蓝根','2023-06-01','2025-06-01','A3')");
    openNew();
    customer("C01", QStringLiteral("华联超市"));

    int rows = 0;
    onDialog([&rows](QDialog* d) {
        rows = child<DbGrid>(d, "dbgrid1")->model()->rowCount();
        chooseStockRow(d, "P1", QStringLiteral("总仓"));
    });
    typeText(w->Edit6, QStringLiteral("板蓝"));
    QTest::keyClick(w->Edit6, Qt::Key_Return);
    processEvents();
    EXPECT_EQ(rows, 1);  // 总仓's alone, not 东店's
    EXPECT_EQ(w->Edit6->text(), "P1");
    EXPECT_EQ(w->Edit7->text(), QStringLiteral("板蓝根"));
    EXPECT_EQ(w->Edit8->text(), "10g*20");
    EXPECT_EQ(w->ComboBox3->currentText(), QStringLiteral("盒"));
    EXPECT_EQ(w->Edit13->text(), "11.5");  // the last price, not the sale price
    EXPECT_EQ(w->Edit12->text(), "1");
    EXPECT_EQ(w->Edit14->text(), "11.50");
    EXPECT_EQ(w->Edit15->text(), QStringLiteral("本地厂"));
    EXPECT_EQ(w->eph->text(), "B1");
    EXPECT_EQ(w->Edit11->text(), "2024-01-01");
    EXPECT_EQ(w->focusWidget(), w->Edit12);

    // The batch ">>>" of the hidden production date, clicked by code: the
    // register's rows in their order.
    w->activateWindow();  // back from the picker
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_FALSE(w->BitBtn18->isVisible());
    onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "Formdcjyxx");
        auto* grid = child<DbGrid>(d, "dbgrid3");
        ASSERT_EQ(grid->model()->rowCount(), 2);
        EXPECT_EQ(grid->query()->text(0, grid->query()->fieldIndex("ph")), "A3");
        grid->setCurrentIndex(grid->model()->index(1, 1));
        clickButton(d, "BitBtn1");
    });
    clickButton(w.get(), "BitBtn18");
    EXPECT_EQ(w->Edit11->text(), "2024-02-01");
    EXPECT_EQ(w->eyxrq->text(), "2026-02-01");
    EXPECT_EQ(w->eph->text(), "B7");
    EXPECT_EQ(w->focusWidget(), w->Edit15);

    typeText(w->Edit12, "4");
    EXPECT_EQ(w->Edit14->text(), "46.00");
    clickButton(w.get(), "BitBtn1");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    const QVariantMap l = row("select * from dd_ckmxbls");
    EXPECT_EQ(l["sl"].toDouble(), 4);
    EXPECT_EQ(l["dj"].toDouble(), 11.5);
    EXPECT_EQ(l["jhdj"].toDouble(), 8);
    EXPECT_EQ(l["scrq"].toString(), "2024-02-01");
    EXPECT_EQ(l["yxrq"].toString(), "2026-02-01");
    EXPECT_EQ(l["ph"].toString(), "B7");
    EXPECT_EQ(l["pzwh"].toString(), QStringLiteral("国药准字1"));
    EXPECT_EQ(l["sppyzjh"].toString(), PinyinInitials(QStringLiteral("板蓝根")));
    EXPECT_EQ(l["qx"].toInt(), 1);
    EXPECT_EQ(l["xsdh"].toString(), today(1));
    EXPECT_FALSE(l["sfzx"].toBool());
    EXPECT_EQ(panel(1), "4");
    EXPECT_EQ(panel(3), "46.00");

    // Without a last price, or with strdcjg "否", the sale price. The goods
    // picked before are a line in the editors: each next pick and the save
    // ask about it, and 否 leaves it out.
    for (const char* setting : {"是", "否"}) {
        Global->strdcjg = QString::fromUtf8(setting);
        if (Global->strdcjg == QStringLiteral("否"))
            msgs.answer(Msg::No);
        onDialog([](QDialog* d) { chooseStockRow(d, "P2", QStringLiteral("总仓")); });
        typeText(w->Edit6, "P2");
        QTest::keyClick(w->Edit6, Qt::Key_Return);
        EXPECT_EQ(w->Edit13->text(), "30") << setting;
    }
    Global->strdcjg = QStringLiteral("否");
    msgs.answer(Msg::No);
    onDialog([](QDialog* d) { chooseStockRow(d, "P1", QStringLiteral("总仓")); });
    typeText(w->Edit6, "P1");
    QTest::keyClick(w->Edit6, Qt::Key_Return);
    EXPECT_EQ(w->Edit13->text(), "12.5");

    msgs.answer(Msg::No);
    const QString no = save();
    EXPECT_EQ(kcsl("P1"), 96);  // 总仓, the header's warehouse
    EXPECT_EQ(kcsl("P1", QStringLiteral("东店")), 5);
    EXPECT_EQ(sqlValue("select ph from dd_ckmxb where xsdh= :d", {{"d", no}}).toString(), "B7");
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
}

// The stock picker lists the stock of the document's warehouse, and its own
// search stays there; with no warehouse chosen it lists every warehouse and
// the row picked names the document's. The line then leaves the warehouse
// whose stock the picker showed.
TEST_F(StockOutEntry, TheStockPickerListsTheWarehouseTheLineLeaves)
{
    struct Case {
        const char* what;
        const char* header;      // the warehouse chosen before the search; "": none
        QStringList listed;      // the warehouses of the rows the picker shows
        const char* picked;      // the row's warehouse chosen
        double main, shop;       // P1 in 总仓 and 东店 after the save
    };
    const Case cases[] = {
        {"the header's warehouse", "东店", {"东店"}, "东店", 100, 3},
        {"none chosen: the row names it", "", {"东店", "总仓"}, "东店", 100, 3},
        {"none chosen, the other row", "", {"东店", "总仓"}, "总仓", 98, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec("update dd_kcb set kcsl=(case ckmc when '总仓' then 100 else 5 end) where spbh='P1'");
        openNew();
        customer("C01", QStringLiteral("华联超市"));
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QString::fromUtf8(c.header)));
        QStringList listed, searched;
        QString box;
        bool boxFree = true;
        onDialog([&](QDialog* d) {
            auto* picker = static_cast<TFormdckcxx*>(d);
            auto warehouses = [picker] {
                Query* q = picker->dbgrid3->query();
                QStringList out;
                for (int r = 0; r < q->recordCount(); ++r)
                    out << q->text(r, q->fieldIndex("ckmc"));
                return out;
            };
            listed = warehouses();
            box = picker->ComboBox1->currentText();
            boxFree = picker->ComboBox1->isEnabled();
            clickButton(picker, "BitBtn3");  // its own 查询, the box as it stands
            searched = warehouses();
            chooseStockRow(d, "P1", QString::fromUtf8(c.picked));
        });
        typeText(w->Edit6, "P1");
        QTest::keyClick(w->Edit6, Qt::Key_Return);
        EXPECT_EQ(listed, c.listed);
        if (*c.header) {
            EXPECT_EQ(box, QString::fromUtf8(c.header));
            EXPECT_FALSE(boxFree);
            EXPECT_EQ(searched, c.listed);
        } else {
            EXPECT_EQ(box, AllChoice);
            EXPECT_TRUE(boxFree);
        }
        EXPECT_EQ(w->ComboBox1->currentText(), QString::fromUtf8(c.picked));
        typeText(w->Edit12, "2");
        clickButton(w.get(), "BitBtn1");
        const QString no = save();
        EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
        EXPECT_EQ(sqlValue("select ckmc from dd_ckhzb where xsdh= :x", {{"x", no}}).toString(), QString::fromUtf8(c.picked));
        EXPECT_EQ(kcsl("P1"), c.main);
        EXPECT_EQ(kcsl("P1", QStringLiteral("东店")), c.shop);
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
        closeWindow();
    }
}

// The quantity "1" the stock search leaves is typed over, and Ctrl+A
// selects a whole number although the number fields take number keys only.
TEST_F(StockOutEntry, ThePickedQuantityIsTypedOverAndCtrlASelectsANumber)
{
    openNew();
    customer("C01", QStringLiteral("华联超市"));
    onDialog([](QDialog* d) { chooseStockRow(d, "P1", QStringLiteral("总仓")); });
    typeText(w->Edit6, "P1");
    QTest::keyClick(w->Edit6, Qt::Key_Return);
    w->activateWindow();  // back from the picker, as the window manager does
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_EQ(QApplication::focusWidget(), w->Edit12);
    QTest::keyClicks(QApplication::focusWidget(), "30");
    EXPECT_EQ(w->Edit12->text(), "30");
    EXPECT_EQ(w->Edit14->text(), "375.00");  // at the sale price 12.5

    for (QLineEdit* e : {w->Edit12, w->Edit13, w->Edit14}) {
        SCOPED_TRACE(e->objectName().toStdString());
        // A click into the field selects the number; a second click leaves
        // the cursor in the text, nothing selected.
        FocusField(w->Edit7);
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), e);
        EXPECT_EQ(e->selectedText(), e->text());
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
        ASSERT_FALSE(e->hasSelectedText());
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, "7");
        EXPECT_EQ(e->text(), "7");
    }
    EXPECT_EQ(w->Edit14->text(), "7");
}

TEST_F(StockOutEntry, LineChecksAndTheLineEditDialogFollowTheStock)
{
    Global->s_kc = QStringLiteral("是");
    openNew();
    // The warehouse first.
    customer("C01", QStringLiteral("华联超市"));
    w->ComboBox1->setCurrentIndex(-1);
    typeLine("P2", QStringLiteral("感冒灵"), "1", "30");
    EXPECT_EQ(msgs.texts(), QStringList({QStringLiteral("仓库名称不能为空！")}));
    EXPECT_EQ(w->focusWidget(), w->ComboBox1);
    w->ComboBox1->setCurrentText(QStringLiteral("总仓"));
    msgs.clear();
    typeLine("P2", QStringLiteral("感冒灵"), "3", "30");
    typeLine("P2", QStringLiteral("感冒灵"), "3", "30");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();

    // Changing a line to more than its goods have left is refused; the line stays.
    auto editFirstLine = [this](const char* qty) {
        w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 0));
        onDialog([qty](QDialog* d) {
            EXPECT_EQ(d->objectName(), "Formrkxg");
            typeText(child<QLineEdit>(d, "Edit12"), QString::fromUtf8(qty));
            clickButton(d, "BitBtn1");
        });
        clickButton(w.get(), "BitBtn3");
    };
    editFirstLine("4");
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("库存不足不能出库！"))) << msgs.last().toStdString();
    EXPECT_EQ(scratch(), QStringList({"P2/3/30/总仓/False", "P2/3/30/总仓/False"}));
    msgs.clear();
    editFirstLine("2");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(scratch(), QStringList({"P2/2/30/总仓/False", "P2/3/30/总仓/False"}));
    EXPECT_EQ(panel(1), "5");
    EXPECT_EQ(panel(3), "150.00");

    // Without a warehouse the dialog does not open.
    w->ComboBox1->setCurrentIndex(-1);
    msgs.clear();
    clickButton(w.get(), "BitBtn3");
    EXPECT_EQ(msgs.texts(), QStringList({QStringLiteral("仓库名称不能为空！")}));

    // 全部删除 empties the lines and the totals with them.
    clickButton(w.get(), "BitBtn2");
    w->N4->trigger();
    EXPECT_EQ(sqlCount("dd_ckmxbls"), 0);
    EXPECT_EQ(panel(1), "0");
    EXPECT_EQ(panel(3), "0.00");
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
}

TEST_F(StockOutEntry, ImportedLinesTakeTheHeadersWarehouseOrNoneIsImported)
{
    openNew();
    customer("C01", QStringLiteral("华联超市"));
    w->ComboBox1->setCurrentText(QStringLiteral("东店"));
    typeLine("P2", QStringLiteral("感冒灵"), "1", "30");  // a line already there stays

    struct Case {
        QList<QStringList> rows;
        const char* refusal;  // empty: imported
    };
    const QStringList piece{"P1", "板蓝根", "10g*20", "盒", "2", "12.5", "25", "", "2024-03-01", "24", "月", ""};
    const QStringList box{"P3", "维生素", "100片", "箱", "1", "28", "28", "", "", "0", "", "true"};
    const Case cases[] = {
        {{piece, {"X9", "无此货", "", "", "1", "1", "1", "", "", "", "", ""}}, "第3行导入失败：商品编号“X9”在商品资料中不存在"},
        {{piece, {"P1", "板蓝根", "", "", "1", "1", "1", "", "三月", "", "", ""}}, "第3行导入失败：生产日期“三月”不是有效的日期"},
        {{piece, {"P1", "板蓝根", "", "", "1", "1", "1", "", "0000-00-00", "", "", ""}}, "第3行导入失败：生产日期“0000-00-00”不是有效的日期"},
        {{piece, {"P1", "板蓝根", "", "", "inf", "1", "1", "", "", "", "", ""}}, "第3行导入失败：数量“inf”不是有效的数字"},
        {{piece, {"P1", "板蓝根", "", "", "1", "nan", "1", "", "", "", "", ""}}, "第3行导入失败：单价“nan”不是有效的数字"},
        {{piece, {"P1", "板蓝根", "", "", "1", "1", "1e300", "", "", "", "", ""}}, "第3行导入失败：金额“1e300”超出了账上能记的最大数字"},
        {{piece, {"P1", "板蓝根", "", "", "两盒", "1", "1", "", "", "", "", ""}}, "第3行导入失败：数量“两盒”不是有效的数字"},
        {{{"P2", "感冒灵", "", "", "1", "300", "300", "", "", "", "", "TRUE"}}, "第2行导入失败：商品「感冒灵（P2）」没有设置每箱数量"},
        {{piece, box}, ""},
    };
    for (const Case& c : cases) {
        msgs.clear();
        importRows(c.rows);
        if (*c.refusal) {
            ASSERT_EQ(msgs.shown.size(), 2u) << c.refusal;
            EXPECT_TRUE(msgs.last().startsWith(QString::fromUtf8(c.refusal))) << msgs.last().toStdString();
            EXPECT_TRUE(msgs.last().endsWith(QStringLiteral("没有导入任何数据。"))) << msgs.last().toStdString();
            EXPECT_EQ(scratch(), QStringList({"P2/1/30/东店/False"})) << c.refusal;
        }
    }
    EXPECT_EQ(scratch(), QStringList({QStringLiteral("P2/1/30/东店/False"), QStringLiteral("P1/2/12.5/东店/False"), QStringLiteral("P3/1/28/东店/True")}));
    const QVariantMap b = row("select * from dd_ckmxbls where spbh='P3'");
    EXPECT_EQ(b["jhdj"].toDouble(), 18);  // per box
    EXPECT_EQ(row("select scrq from dd_ckmxbls where spbh='P1'")["scrq"].toString(), "2024-03-01");
    EXPECT_EQ(panel(1), "13");  // the box of 10 in pieces

    // The stock check counts imported lines with the others: 5 of P1 in 东店.
    Global->s_kc = QStringLiteral("是");
    msgs.clear();
    importRows({{"P1", "板蓝根", "", "", "3", "12.5", "", "", "", "", "", ""},
                {"P1", "板蓝根", "", "", "1", "12.5", "", "", "", "", "", ""}});
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("第3行导入失败：库存不足不能出库！"))) << msgs.last().toStdString();
    EXPECT_EQ(sqlCount("dd_ckmxbls"), 3);
    msgs.clear();
    importRows({{"P1", "板蓝根", "", "", "3", "12.5", "", "", "", "", "", ""}});
    EXPECT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(sqlCount("dd_ckmxbls"), 4);
}

TEST_F(StockOutEntry, EveryPrintChoosesItsTemplateFromTheSettings)
{
    openNew();
    customer("C01", QStringLiteral("华联超市"));
    typeLine("P1", QStringLiteral("板蓝根"), "3", "12.5");
    struct Case {
        const char* strdyxz;
        const char* strdyspbh;
        const char* s_qydj;
        const char* name;
    };
    const Case cases[] = {
        {"3", "是", "是", "sdgck"},  {"3", "是", "否", "sdgckwdj"},  {"3", "否", "是", "sdgckw"},  {"3", "否", "否", "sdgckw_dj"},
        {"2", "是", "是", "sdgck2"}, {"2", "是", "否", "sdgck2wdj"}, {"2", "否", "是", "sdgck2w"}, {"2", "否", "否", "sdgck2w_dj"},
        {"1", "是", "是", "sdgck1"}, {"1", "是", "否", "sdgck1wdj"}, {"1", "否", "是", "sdgck1w"}, {"1", "否", "否", "sdgck1w_dj"},
    };
    struct Action {
        const char* button;
        const char* dialog;
    };
    const Action actions[] = {{"BitBtn5", "ReportPreview"}, {"prt", "ReportPrintDialog"}, {"BitBtn8", "ReportDesigner"}};
    for (const Case& c : cases) {
        Global->strdyxz = QString::fromUtf8(c.strdyxz);
        Global->strdyspbh = QString::fromUtf8(c.strdyspbh);
        Global->s_qydj = QString::fromUtf8(c.s_qydj);
        for (const Action& a : actions) {
            QString shown;
            onDialog([&shown](QDialog* d) {
                shown = d->metaObject()->className();
                d->reject();
            });
            w->rmkdst->clear();
            w->findChild<QPushButton*>(QLatin1String(a.button))->click();
            EXPECT_TRUE(w->rmkdst->fileName().endsWith(QStringLiteral("report/%1.rmf").arg(QString::fromUtf8(c.name))))
                << a.button << " " << c.name << " " << w->rmkdst->fileName().toStdString();
            EXPECT_FALSE(shown.isEmpty()) << a.button << " " << c.name;
        }
    }
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    // A paper without template fills the buffer and shows nothing.
    Global->strdyxz = QStringLiteral("4");
    clickButton(w.get(), "BitBtn5");
    EXPECT_EQ(sqlCount("tb_mxb"), 1);
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(PrintKind, 5);
    EXPECT_EQ(PrintDocNo, today(1));
}

// Saved with print on save: the document goes to a PDF on the template of
// the settings, with the own company's data, and the confirmed print
// dialog marks it printed.
TEST_F(StockOutEntry, TheSavedDocumentPrintsToPdfAndIsMarkedPrinted)
{
    Global->str_savedy = QStringLiteral("是");
    Global->strdyhs = QStringLiteral("1");
    sqlExec("update dd_yfgsmcb set gsmc='沐衡商行',gsdh='0571-8888'");
    openNew();
    customer("C01", QStringLiteral("华联超市"));
    typeText(w->Edit19, "HT-9");
    typeLine("P1", QStringLiteral("板蓝根"), "3", "2.5");
    typeLine("P2", QStringLiteral("感冒灵"), "1", "30");
    const QString pdf = programDir() + "ck.pdf";
    const QString no = saveAndPrintTo(pdf);
    ASSERT_TRUE(QFile::exists(pdf)) << msgs.texts().join('\n').toStdString();
    EXPECT_TRUE(w->rmkdst->fileName().endsWith("report/sdgck.rmf"));
    const QString text = pdfText(pdf);
    for (const QString& s : {no, QStringLiteral("华联超市"), QStringLiteral("板蓝根"), QStringLiteral("感冒灵"), QStringLiteral("叁拾柒元伍角"),
                             QStringLiteral("7.50"), QStringLiteral("HT-9")})
        EXPECT_TRUE(text.contains(s)) << "lacks " << s.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(rows("select zdjh,ddsl,ddje,gsmc from tb_khb order by zdjh"),
              QStringList({no + QStringLiteral("_1/4/37.50/沐衡商行"), no + QStringLiteral("_2/4/37.50/沐衡商行")}));
    EXPECT_EQ(rows("select ddbh,ixh,ddsl,dj,ddje from tb_mxb order by ixh"),
              QStringList({no + "/1/3/2.50/7.50", no + "/2/1/30.00/30.00"}));
    EXPECT_EQ(sqlValue("select ddzt from dd_ckhzb where xsdh= :d", {{"d", no}}).toString(), QStringLiteral("已打印"));
    EXPECT_EQ(rows("select ddzt from dd_ckmxb where xsdh= :d", {{"d", no}}), QStringList(2, QStringLiteral("已打印")));
    EXPECT_EQ(PrintKind, 5);
    EXPECT_EQ(PrintDocNo, no);
    EXPECT_EQ(w->Edit2->text(), today(2));
}

// A line of 35.255 at 8.5 (299.6675) is stored in cents, 299.67: the grid
// and the status bar show the quantities with the decimals they hold and
// the amounts in cents, the printed form the same, its 合计 adding up its
// printed lines, and the list of documents agrees.
TEST_F(StockOutEntry, QuantitiesShowWholeAndAmountsInCentsOnScreenAndOnPaper)
{
    Global->str_savedy = QStringLiteral("是");
    Global->strdyhs = QStringLiteral("10");
    Global->ss_ws = QStringLiteral("2");
    sqlExec("update dd_kcb set kcsl=500 where spbh='P2'");
    sqlExec("update dd_spmcb set jhdj=2 where spbh='P2'");
    openNew();
    customer("C01", QStringLiteral("华联超市"));
    typeLine("P1", QStringLiteral("板蓝根"), "35.255", "8.5");
    typeLine("P2", QStringLiteral("感冒灵"), "144", "3");
    DbGrid* grid = w->DBGrid1;
    const int sl = grid->columnByField("sl"), je = grid->columnByField("je");
    EXPECT_EQ((QStringList{grid->cellText(0, sl), grid->cellText(0, je), grid->cellText(1, sl), grid->cellText(1, je)}),
              (QStringList{"35.255", "299.67", "144", "432.00"}));
    EXPECT_EQ(panel(1), "179.255");
    EXPECT_EQ(panel(3), "731.67");

    const QString pdf = programDir() + "ck.pdf";
    const QString no = saveAndPrintTo(pdf);
    ASSERT_TRUE(QFile::exists(pdf)) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(sqlValue("select je from dd_ckmxb where xsdh= :d and spbh='P1'", {{"d", no}}).toDouble(), 299.67);
    EXPECT_EQ(rows("select ddsl,ddje,jedx from tb_khb"), QStringList({"179.255/731.67/柒佰叁拾壹元陆角柒分"}));
    const QString text = pdfText(pdf);
    for (const QString& s : {QStringLiteral("35.255"), QStringLiteral("299.67"), QStringLiteral("432.00"), QStringLiteral("179.255"),
                             QStringLiteral("731.67"), QStringLiteral("柒佰叁拾壹元陆角柒分")})
        EXPECT_TRUE(text.contains(s)) << "lacks " << s.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("299.6675"))) << text.toStdString();

    item("s_ckdgl")->trigger();
    ASSERT_NE(Formckgl, nullptr);
    DbGrid* list = Formckgl->dbgrid3;
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->cellText(0, list->columnByField("sl")), "179.255");
    EXPECT_EQ(list->cellText(0, list->columnByField("je")), "731.67");
    EXPECT_EQ(Formckgl->panelText(1), "179.255");
    EXPECT_EQ(Formckgl->panelText(3), "731.67");
}

// 7.5 × 4.35, 30 × 1.3, 25.5 × 3.85 and 7.5 × 2.57: each line in cents, a
// half cent going to the even neighbour by the decimal value of the product
// (32.625 down to 32.62; 98.175 and 19.275 up to 98.18 and 19.28, though
// their doubles lie below the half). The document reads 189.08 and its last
// line 19.28 on the screen, on the printed form (figures and words), in its
// stored lines and header, in the list of documents, as the receivable and
// in the customer's statement; a receipt of exactly 189.08 leaves nothing
// owing.
TEST_F(StockOutEntry, ADocumentReadsOneFigureFromTheScreenToTheReceivable)
{
    Global->str_savedy = QStringLiteral("是");
    sqlExec("update dd_kcb set kcsl=500 where spbh='P2'");
    sqlExec("insert into dd_kcb(spbh,ckmc,spmc,dw,kcsl) values('P3','总仓','维生素','瓶',100)");
    openNew();
    customer("C01", QStringLiteral("华联超市"));
    typeLine("P1", QStringLiteral("板蓝根"), "7.5", "4.35");
    typeLine("P2", QStringLiteral("感冒灵"), "30", "1.3");
    typeLine("P3", QStringLiteral("维生素"), "25.5", "3.85");
    typeLine("P1", QStringLiteral("板蓝根"), "7.5", "2.57");
    DbGrid* grid = w->DBGrid1;
    const int je = grid->columnByField("je");
    EXPECT_EQ((QStringList{grid->cellText(0, je), grid->cellText(1, je), grid->cellText(2, je), grid->cellText(3, je)}),
              (QStringList{"32.62", "39.00", "98.18", "19.28"}));
    EXPECT_EQ(panel(3), "189.08");

    const QString pdf = programDir() + "ck.pdf";
    const QString no = saveAndPrintTo(pdf);
    ASSERT_TRUE(QFile::exists(pdf)) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(rows("select ddje,jedx from tb_khb"), QStringList({"189.08/壹佰捌拾玖元零捌分"}));
    const QString text = pdfText(pdf);
    for (const QString& s : {QStringLiteral("32.62"), QStringLiteral("98.18"), QStringLiteral("19.28"), QStringLiteral("189.08")})
        EXPECT_TRUE(text.contains(s)) << "lacks " << s.toStdString() << "\n" << text.toStdString();

    EXPECT_EQ(rows("select je from dd_ckmxb where xsdh= :d order by iid", {{"d", no}}), (QStringList{"32.62", "39", "98.18", "19.28"}));
    EXPECT_EQ(row("select je,yfkje,wfkje from dd_ckhzb where xsdh= :d", {{"d", no}}),
              (QVariantMap{{"je", 189.08}, {"yfkje", 0.0}, {"wfkje", 189.08}}));
    item("s_ckdgl")->trigger();
    ASSERT_NE(Formckgl, nullptr);
    DbGrid* list = Formckgl->dbgrid3;
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->cellText(0, list->columnByField("je")), "189.08");
    EXPECT_EQ(Formckgl->panelText(3), "189.08");

    item("s_xsddgl")->trigger();
    ASSERT_NE(Formckddgl, nullptr);
    Formckddgl->Edit2->setText(DateText::today());
    Formckddgl->Edit3->setText(DateText::today());
    typeText(Formckddgl->Edit4, "C01");
    clickButton(Formckddgl, "spSkinButton5");
    DbGrid* statement = Formckddgl->dbgrid3;
    ASSERT_EQ(statement->model()->rowCount(), 4);
    EXPECT_EQ(statement->cellText(3, statement->columnByField("je")), "19.28");
    EXPECT_EQ(Formckddgl->panelText(3), "189.08");

    PaymentRow receipt;
    receipt.zddh = QStringLiteral("CW1");
    receipt.qkdh = no;
    receipt.hkje = 189.08;
    receipt.bz = kReceivable;
    RecordPayment(receipt);
    EXPECT_EQ(sqlValue("select wfkje from dd_ckhzb where xsdh= :d", {{"d", no}}).toDouble(), 0);
}

// 前一张/后一张 walk today's stored documents of the operator, each with
// its header, lines and first payment, and ask before unsaved lines go.
TEST_F(StockOutEntry, PreviousAndNextWalkTodaysDocuments)
{
    openNew();
    customer("C01", QStringLiteral("华联超市"));
    typeLine("P1", QStringLiteral("板蓝根"), "2", "12.5");
    const QString first = save();
    customer("C02", QStringLiteral("联华商行"));
    w->ComboBox1->setCurrentText(QStringLiteral("东店"));
    typeText(w->Edit19, "HT-2");
    typeLine("P1", QStringLiteral("板蓝根"), "1", "12");
    typeLine("P2", QStringLiteral("感冒灵"), "1", "30");
    const QString second = save();
    sqlExec("insert into dd_hkb(zddh,qkdh,hkje) values('CW1',:d,20)", {{"d", second}});
    EXPECT_EQ(w->Edit2->text(), today(3));

    // Lines typed and not saved: asked first; No keeps them.
    customer("K10", QStringLiteral("北方药店"));
    typeLine("P2", QStringLiteral("感冒灵"), "1", "30");
    msgs.clear();
    msgs.answer(Msg::No);
    clickButton(w.get(), "BitBtn16");
    EXPECT_EQ(msgs.last(), QStringLiteral("当前单据的明细还没有保存，确定要放弃这些明细吗？"));
    EXPECT_EQ(w->Edit2->text(), today(3));
    EXPECT_EQ(sqlCount("dd_ckmxbls"), 1);

    clickButton(w.get(), "BitBtn16");
    EXPECT_EQ(w->Edit2->text(), second);
    EXPECT_EQ(w->Edit21->text(), "C02");
    EXPECT_EQ(w->Edit19->text(), "HT-2");
    EXPECT_EQ(w->ComboBox1->currentText(), QStringLiteral("东店"));
    EXPECT_EQ(w->Edit57->text(), "20");
    EXPECT_EQ(rows("select spbh,sl,dj,xslx,ckmc from dd_ckmxbls order by iid"),
              QStringList({QStringLiteral("P1/1/12/批发/东店"), QStringLiteral("P2/1/30/批发/东店")}));
    EXPECT_EQ(w->openedNumber(), second);
    EXPECT_EQ(panel(3), "42.00");

    msgs.clear();
    clickButton(w.get(), "BitBtn16");
    EXPECT_EQ(w->Edit2->text(), first);
    EXPECT_EQ(w->Edit21->text(), "C01");
    clickButton(w.get(), "BitBtn16");
    EXPECT_EQ(msgs.texts(), QStringList({QStringLiteral("已经是今天第一张了！")}));
    EXPECT_EQ(w->Edit2->text(), first);

    clickButton(w.get(), "BitBtn17");
    EXPECT_EQ(w->Edit2->text(), second);
    msgs.clear();
    clickButton(w.get(), "BitBtn17");
    EXPECT_EQ(msgs.texts(), QStringList({QStringLiteral("已经是今天最后一张了！")}));
    EXPECT_EQ(w->Edit2->text(), today(3));
    EXPECT_EQ(sqlCount("dd_ckmxbls"), 0);
    // Walking changed nothing stored.
    EXPECT_EQ(kcsl("P1"), 98);
    EXPECT_EQ(kcsl("P1", QStringLiteral("东店")), 4);
}
