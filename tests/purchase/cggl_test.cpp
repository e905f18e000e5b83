/*
 * Drives the purchase document list window, reached through the menu item N27, against documents
 * the fixture writes straight into the database. The tests check which documents each filter lists
 * and what the new and change dialogs show. They also check that deleting a document removes its
 * lines, payment row and attached file, that turning an order into a stock-in raises stock once
 * and declines a repeat, and how the keyboard moves through the list. Each onDialog handler is
 * registered before the click that opens its dialog.
 */
#include "purchasetest.h"
#include "platform/text/datetext.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stored purchase documents:
//   CG..1  an order to G001, 3 days ago, 2 × SP001 at 2.1 (one a whole box), a deposit of 10
//   CG..2  a request to 东店, 5 days ago, 6 × SP002 at 1.5
//   CG..3  an order to G002, 40 days ago
class PurchaseList : public PurchaseTest {
protected:
    inline static const QString A = QStringLiteral("CG2405010010001");
    inline static const QString B = QStringLiteral("CG2405010010002");
    inline static const QString C = QStringLiteral("CG2405010010003");

    // Writes one header row and one line row for a document; the amount is quantity times price,
    // all of it unpaid, and the line's cost price equals its price.
    void storeDocument(const QString& cgdh, const char* djlx, const char* khbh, const char* khmc, const QString& drq,
                       const char* spbh, double sl, double dj, bool sfzx = false)
    {
        sqlExec("insert into dd_cghzb(cgdh,djlx,khbh,khmc,pyzjh,sl,je,se,drq,czy,ywy,htbh,bzsm,yfkje,wfkje) "
                "values(:c,:k,:b,:m,'',:sl,:je,0,:d,'系统管理员','小王','HT1','备注',0,:je)",
                {{"c", cgdh}, {"k", QString::fromUtf8(djlx)}, {"b", QString::fromUtf8(khbh)}, {"m", QString::fromUtf8(khmc)},
                 {"sl", sl}, {"je", sl * dj}, {"d", drq}});
        sqlExec("insert into dd_cgmxb(cgdh,djlx,khbh,khmc,spbh,spmc,dw,sl,dj,je,jhdj,sfzx,drq,czy,slz,se,bzsm,qx,qxdw) "
                "values(:c,:k,:b,:m,:s,'商品',' 瓶',:sl,:dj,:je,:dj,:z,:d,'系统管理员',0,0,'本地厂',12,'月')",
                {{"c", cgdh}, {"k", QString::fromUtf8(djlx)}, {"b", QString::fromUtf8(khbh)}, {"m", QString::fromUtf8(khmc)},
                 {"s", QString::fromUtf8(spbh)}, {"sl", sl}, {"dj", dj}, {"je", sl * dj}, {"z", sfzx}, {"d", drq}});
    }
    void storeDocuments()
    {
        storeDocument(A, "采购单", "G001", "华联供货商", daysAgo(3), "SP001", 2, 2.1, true);
        // A's deposit is a payment row tied to it through qkdh; the change dialog shows its 10,
        // and deleting A must remove it.
        sqlExec("insert into dd_hkb(zddh,qkdh,zy,hkje,bz) values('CW2405010010001',:c,'定金',10,'应付款')", {{"c", A}});
        storeDocument(B, "申请单", "2", "东店", daysAgo(5), "SP002", 6, 1.5);
        storeDocument(C, "采购单", "G002", "东方批发", daysAgo(40), "SP001", 1, 2.1);
    }

    TFormcggl* open()
    {
        item("N27")->trigger();
        EXPECT_NE(Formcggl, nullptr);
        return Formcggl;
    }
    // Reads one field from every record of a query, by default the document numbers of the list
    // query; an inactive query gives an empty list.
    static QStringList listed(const char* field = "cgdh", Query& q = dbhouse->qcghzcx)
    {
        QStringList out;
        for (int r = 0; q.active() && r < q.recordCount(); ++r)
            out << q.text(r, q.fieldIndex(QLatin1String(field)));
        return out;
    }
    double stock(const char* spbh) { return value("select kcsl from dd_kcb where spbh= :s and ckmc='总仓'", {{"s", QString::fromUtf8(spbh)}}); }
};

} // namespace

TEST_F(PurchaseList, TheHiddenMenuItemOpensTheRequestListWhichListsBothKinds)
{
    storeDocuments();
    EXPECT_FALSE(item("N27")->isVisible());
    TFormcggl* l = open();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(PurchaseDocKind, QStringLiteral("申请单"));
    EXPECT_EQ(l->windowTitle(), QStringLiteral("申请单管理"));
    EXPECT_FALSE(l->spSkinButton7->isVisible());
    // C, stored 40 days ago, is missing from the opening list, and the lines query shows A's
    // single line. Panel 1 holds 8, the quantities 2 and 6 of A and B added.
    EXPECT_EQ(listed(), QStringList({A, B}));
    EXPECT_EQ(l->panelText(1), "8");
    EXPECT_EQ(l->panelText(5), "0.00");
    EXPECT_EQ(listed("spbh", dbhouse->qcgmxcx), QStringList({"SP001"}));
    EXPECT_EQ(l->PageControl1->tabText(1), QStringLiteral("相关文件"));

    // The kind filter, and the titles of the counterparty columns with it.
    EXPECT_EQ(l->dbgrid3->column(1).title, QStringLiteral("供货商编号(仓库编号)"));
    // Choosing the request kind lists only B and retitles the counterparty columns for branches;
    // ComboBox3Change is called directly to apply the choice.
    l->ComboBox3->setCurrentText(QStringLiteral("申请单"));
    l->ComboBox3Change();
    clickButton(l, "spSkinButton5");
    EXPECT_EQ(listed(), QStringList({B}));
    EXPECT_EQ(l->dbgrid3->column(1).title, QStringLiteral("分店编号"));
    EXPECT_EQ(l->dbgrid3->column(2).title, QStringLiteral("分店名称"));
    // With all kinds and Edit2 cleared, searching 东方 in Edit4 finds only C, the order to 东方批发 left
    // out of the opening list.
    l->ComboBox3->setCurrentText(QStringLiteral("所有"));
    l->Edit2->clear();
    typeText(l->Edit4, QStringLiteral("东方"));
    clickButton(l, "spSkinButton5");
    EXPECT_EQ(listed(), QStringList({C}));

    // 新增 makes a request.
    onDialog([](QDialog* d) {
        auto* e = static_cast<TFormxzcg*>(d);
        EXPECT_EQ(e->edjlx->text(), QStringLiteral("申请单"));
        EXPECT_EQ(e->Label21->text(), QStringLiteral("仓库编号"));
        clickButton(d, "BitBtn9");
    });
    clickButton(l, "spSkinButton2");
    EXPECT_EQ(Formxzcg, nullptr);
}

TEST_F(PurchaseList, ChangeShowsTheDepositAndDeleteTakesLinesPaymentsAndFiles)
{
    storeDocuments();
    TFormcggl* l = open();
    onDialog([](QDialog* d) {
        auto* e = static_cast<TFormxzcg*>(d);
        EXPECT_EQ(e->Edit2->text(), A);
        EXPECT_EQ(e->edjlx->text(), QStringLiteral("采购单"));
        EXPECT_EQ(e->Edit21->text(), "G001");
        EXPECT_EQ(e->Edit57->text(), "10");
        EXPECT_EQ(e->panelText(1), "48");  // two boxes of 24
        EXPECT_TRUE(e->BitBtn7->isVisible());
        clickButton(d, "BitBtn9");
    });
    clickButton(l, "spSkinButton6");
    EXPECT_TRUE(unexpectedDialogs.isEmpty());

    // A file attached to the first document.
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/报价单.xls");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("quote");
    f.close();
    onDialog([&](QDialog* d) {
        EXPECT_EQ(child<QLabel>(d, "Label1")->text(), QStringLiteral("采购单号"));
        EXPECT_EQ(child<QLineEdit>(d, "Edit1")->text(), A);
        // The path is queued as the answer for when BitBtn1 asks for a file; the memo then takes
        // the note and BitBtn2 stores the attachment.
        msgs.answerText(file);
        clickButton(d, "BitBtn1");
        child<QPlainTextEdit>(d, "Memo1")->setPlainText(QStringLiteral("供货商报价"));
        clickButton(d, "BitBtn2");
    });
    clickButton(l, "spSkinButton10");
    const QVariantMap row0 = row("select * from dd_cgwjb");
    EXPECT_EQ(row0["cgdh"].toString(), A);
    EXPECT_EQ(row0["wjmc"].toString(), QStringLiteral("报价单"));
    EXPECT_EQ(row0["kzm"].toString(), ".xls");
    EXPECT_EQ(row0["wj"].toByteArray(), QByteArray("quote"));
    // The file is kept both as bytes in the row and as a path under the program folder, inside a
    // folder named after the document number.
    EXPECT_EQ(row0["wjpath"].toString(), programDir() + "path/" + A + QStringLiteral("/报价单.xls"));
    EXPECT_EQ(listed("wjmc", dbhouse->qddwjcx), QStringList({QStringLiteral("报价单")}));

    // The first delete question is answered No and A stays; the second click, with no answer
    // queued, goes through.
    msgs.answer(Msg::No);
    clickButton(l, "spSkinButton1");
    EXPECT_EQ(sqlCount("dd_cghzb", "cgdh= :c", {{"c", A}}), 1);
    clickButton(l, "spSkinButton1");
    EXPECT_EQ(msgs.last(), QStringLiteral("您确定要删除你选择的这条记录吗？"));
    // Deleting A takes its header, lines and attached file, and its deposit row, which leaves the
    // payment table empty.
    for (const char* table : {"dd_cghzb", "dd_cgmxb", "dd_cgwjb"})
        EXPECT_EQ(sqlCount(QLatin1String(table), "cgdh= :c", {{"c", A}}), 0) << table;
    EXPECT_EQ(sqlCount("dd_hkb"), 0);
    EXPECT_EQ(listed(), QStringList({B}));
}

TEST_F(PurchaseList, APurchaseTurnedIntoAStockInRaisesTheStockAndASecondTurnIsAskedFor)
{
    storeDocuments();
    TFormcggl* l = open();
    const QString rk = numberOfToday(QStringLiteral("RK"), 1);
    onDialog([&](QDialog* d) {
        auto* e = static_cast<TFormxzrk*>(d);
        EXPECT_EQ(Formxzrk, e);
        EXPECT_EQ(e->Edit2->text(), rk);
        EXPECT_EQ(e->Edit9->text(), A);
        EXPECT_EQ(e->Edit21->text(), "G001");
        EXPECT_EQ(e->Edit3->text(), QStringLiteral("华联供货商"));
        EXPECT_EQ(e->Edit19->text(), "HT1");
        EXPECT_EQ(e->panelText(1), "48");  // two boxes of 24
        e->ComboBox1->setCurrentText(QStringLiteral("总仓"));
        clickButton(d, "BitBtn6");
        clickButton(d, "BitBtn9");
    });
    // The list hides this button for requests, but click() still runs it. The handler checks that
    // the stock-in dialog is filled from A, picks the main warehouse and saves.
    l->spSkinButton7->click();
    EXPECT_EQ(msgs.texts().first(), QStringLiteral("您确定把采购单号为:") + A + QStringLiteral(" 的记录生成入库单吗？"));
    EXPECT_EQ(sqlValue("select cgdh from dd_rkhzb where ddbh= :d", {{"d", rk}}).toString(), A);
    EXPECT_DOUBLE_EQ(stock("SP001"), 48);  // two whole boxes of 24
    EXPECT_EQ(sqlCount("dd_cghzb", "cgdh= :c", {{"c", A}}), 1);  // the purchase stays

    // The second click meets A's existing stock-in, and its one box names it. With No answered, no
    // second stock-in row is made and the stock stays at 48.
    msgs.clear();
    msgs.answer(Msg::No);
    l->spSkinButton7->click();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().contains(QStringLiteral("已经生成了入库单") + rk)) << boxes().first().toStdString();
    EXPECT_EQ(sqlCount("dd_rkhzb"), 1);
    EXPECT_DOUBLE_EQ(stock("SP001"), 48);
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
}

// From the keyboard: Down on a document shows its lines and makes it the
// one 修改 finds again; Tab then leaves the list for the line and file pages
// instead of walking its cells.
TEST_F(PurchaseList, TheKeysWalkTheDocumentsAndTabLeavesTheList)
{
    storeDocuments();
    TFormcggl* l = open();
    QWidget* main = l->window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ASSERT_EQ(listed(), QStringList({A, B}));
    l->dbgrid3->setFocus();
    // Down moves from A to B, so the lines query switches to B's SP002 and B becomes the selected
    // document number.
    QTest::keyClick(l->dbgrid3, Qt::Key_Down);
    EXPECT_EQ(listed("spbh", dbhouse->qcgmxcx), QStringList({"SP002"}));
    EXPECT_EQ(SelectedDocNo, B);
    // Tab leaves the grid for the tab bar of the page control rather than moving to the next cell.
    QTest::keyClick(l->dbgrid3, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "qt_tabwidget_tabbar");
}
