/*
 * Drives the stock-out list window as a person would: opening it from the menu and the navigation
 * button, filtering and the operator's scope, new and changed documents through the entry window,
 * deletion with its refusals and its roll-back, stored attachments, a stock-in turned into a
 * stock-out, and the statements one query sends. StockOutListTest builds on StockOutEntryTest and
 * adds three stored documents plus helpers that open the window, read the listed numbers from
 * dbhouse->qckhzcx, click grid rows, write scratch files and fill the file-choice dialog. Each
 * dialog is answered by a callback registered with onDialog before the click that opens it, so the
 * callback runs inside that click.
 */
#include "support/data/fulldisk.h"
#include "support/statementcounter.h"
#include "entrytest.h"
#include "masterdata/attachments.h"
#include "stockin/rkgl.h"
#include "stockout/ckgl.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// Stored stock-out documents of three customers:
//   CK..A  C01 华联超市, 3 days ago,  小王, 系统管理员, 总仓, "首单", 未打印: P1 4 × 12.5
//   CK..B  C02 联华商行, 10 days ago, 小李, 李伟, 东店, 已审核: P2 2 × 30
//   CK..C  K10 北方药店, 20 days ago, 小王, 系统管理员, 总仓: P1 1 × 12.5
class StockOutListTest : public StockOutEntryTest {
protected:
    // Fixed numbers let expectations name documents; the list is expected in this order, A before
    // B before C.
    inline static const QString A = QStringLiteral("CK2405010010001");
    inline static const QString B = QStringLiteral("CK2405010010002");
    inline static const QString C = QStringLiteral("CK2405010010003");

    // The dates of 3, 10 and 20 days ago put A and B inside the window's default fifteen-day
    // period and C outside it. For A and B that gives quantity 4 + 2 = 6 and amount 4 × 12.5 + 2 ×
    // 30 = 110, the totals the first test reads.
    void storeDocuments()
    {
        store({.xsdh = A, .khbh = "C01", .drq = daysAgo(3), .lines = {{"P1", 4, 12.5, 8}}, .bzsm = "首单"});
        store({.xsdh = B, .khbh = "C02", .drq = daysAgo(10), .lines = {{"P2", 2, 30, 20, "东店"}}, .ywy = "小李", .czy = "李伟",
               .ddzt = "已审核"});
        store({.xsdh = C, .khbh = "K10", .drq = daysAgo(20), .lines = {{"P1", 1, 12.5, 8}}});
    }

    TFormckgl* open()
    {
        // The menu item opens the window. A missing window only records a failure and returns
        // nullptr, so callers that go on using it must ASSERT themselves.
        item("s_ckdgl")->trigger();
        EXPECT_NE(Formckgl, nullptr);
        return Formckgl;
    }

    QStringList listed() const
    {
        QStringList out;
        Query& q = dbhouse->qckhzcx;
        // The active() check makes a closed query read as an empty list instead of being read.
        for (int r = 0; q.active() && r < q.recordCount(); ++r)
            out << q.text(r, q.fieldIndex("xsdh"));
        return out;
    }
    // Does the same as listed() for any query and any field, such as the lines of qckmxcx or the
    // files of qddwjcx.
    static QStringList numbers(Query& q, const char* field = "xsdh")
    {
        QStringList out;
        for (int r = 0; q.active() && r < q.recordCount(); ++r)
            out << q.text(r, q.fieldIndex(field));
        return out;
    }

    void selectRow(TFormckgl* w, const QString& xsdh)
    {
        Query& q = dbhouse->qckhzcx;
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.text(r, q.fieldIndex("xsdh")) == xsdh) {
                auto* grid = w->dbgrid3;
                // The click lands in the viewport at the centre of column 1 of the matching row,
                // so selection goes through the grid's own mouse handling. No matching number
                // means no click, and more than one match means a click on each.
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(r, 1)).center());
            }
    }

    // A file of the shop's own, outside the program folder.
    QString someFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.path() + QLatin1Char('/') + name;
        // The QFile closes when it leaves scope at return, so the bytes are on disk before the
        // caller uses the path.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // 添加文件 as a person fills the file-choice dialog.
    void attach(TFormckgl* w, const QString& path, const QString& name = QString(), const QString& note = QString())
    {
        // Capturing by reference is fine because the callback runs during the click on
        // spSkinButton10 below, while the arguments are still alive.
        onDialog([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), "Formxzddwj");
            EXPECT_EQ(d->windowTitle(), QStringLiteral("选择文件"));
            EXPECT_EQ(child<QLabel>(d, "Label1")->text(), QStringLiteral("出库单号"));
            // The dialog must arrive already holding the key of the row selected in the list.
            EXPECT_EQ(child<QLineEdit>(d, "Edit1")->text(), w->currentKey());
            if (!path.isEmpty()) {
                // The queued answer is taken by the file chooser that BitBtn1 opens. An empty path
                // skips choosing, so BitBtn2 then confirms with no file.
                msgs.answerText(path);
                clickButton(d, "BitBtn1");
            }
            if (!name.isEmpty())
                typeText(child<QLineEdit>(d, "Edit2"), name);
            child<QPlainTextEdit>(d, "Memo1")->setPlainText(note);
            clickButton(d, "BitBtn2");
        });
        clickButton(w, "spSkinButton10");
    }

    // Holds every file written by someFile and is removed with the fixture.
    QTemporaryDir files;
};

} // namespace

TEST_F(StockOutListTest, OpensFromItsMenuItemAndNavigationButtonOnTheLastFortnight)
{
    storeDocuments();
    TFormckgl* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("出库单管理"));
    EXPECT_TRUE(w->parentWidget()->isMaximized());
    EXPECT_EQ(w->Edit2->text(), daysAgo(15));
    EXPECT_EQ(w->Edit3->text(), daysAgo(0));
    EXPECT_EQ(listed(), QStringList({A, B}));
    // Quantity total: 4 from A plus 2 from B.
    EXPECT_EQ(w->panelText(1), "6");
    EXPECT_EQ(w->panelText(3), "110.00");
    EXPECT_EQ(w->dbgrid3->column(12).title, QStringLiteral("分店名称"));
    // The lines query already holds the lines of the first listed document, A, whose only line is
    // P1.
    EXPECT_EQ(numbers(dbhouse->qckmxcx, "spbh"), QStringList({"P1"}));
    EXPECT_EQ(w->PageControl1->tabText(1), QStringLiteral("相关文件"));
    clickButton(w, "spSkinButton4");
    // Letting events run completes the closing, after which the global pointer is cleared and the
    // files query is closed.
    processEvents();
    EXPECT_EQ(Formckgl, nullptr);
    EXPECT_FALSE(dbhouse->qddwjcx.active());

    clickButton(Formmain, "spSkinButton3");
    ASSERT_NE(Formckgl, nullptr);
    EXPECT_EQ(listed(), QStringList({A, B}));
}

TEST_F(StockOutListTest, FiltersAndTheOperatorsScope)
{
    storeDocuments();
    TFormckgl* w = open();
    // With every operator and no dates, all three documents are candidates, so each case below
    // shows what its own filter alone removes.
    setBox(w, "ComboBox2", AllChoice);
    w->Edit2->clear();
    w->Edit3->clear();
    struct Case {
        const char* control;
        const char* text;
        QStringList found;
        const char* qty;
    };
    // Quantity totals are counted from the stored lines: 4 for A, 2 for B, 1 for C. "0" finds
    // nothing because the code is matched only from its start, even though C01, C02 and K10 each
    // contain a 0.
    const Case cases[] = {
        {"Edit4", "", {A, B, C}, "7"},
        {"Edit4", "C0", {A, B}, "6"},        // the code from its start
        {"Edit4", "0", {}, "0"},             // ... not within it
        {"Edit4", "华商", {B}, "2"},         // the name anywhere
        {"Edit4", "yd", {C}, "1"},           // the initials anywhere
        {"Edit1", "0002", {B}, "2"},
        {"Edit5", "首", {A}, "4"},
        {"ComboBox1", "已审核", {B}, "2"},
        {"ComboBox2", "李伟", {B}, "2"},
        {"ComboBox3", "小王", {A, C}, "5"},
        {"cbck", "东店", {B}, "2"},
    };
    for (const Case& c : cases) {
        // Line edits are typed into, while combo boxes get their edit text set. Either way the
        // control is reset afterwards so the next case starts from no filter.
        QWidget* control = w->findChild<QWidget*>(QLatin1String(c.control));
        if (auto* e = qobject_cast<QLineEdit*>(control))
            typeText(e, QString::fromUtf8(c.text));
        else
            static_cast<QComboBox*>(control)->setEditText(QString::fromUtf8(c.text));
        clickButton(w, "spSkinButton5");
        EXPECT_EQ(listed(), c.found) << c.control << " " << c.text;
        EXPECT_EQ(w->panelText(1), QLatin1String(c.qty)) << c.control << " " << c.text;
        if (auto* e = qobject_cast<QLineEdit*>(control))
            e->clear();
        else
            static_cast<QComboBox*>(control)->setEditText(AllChoice);
    }
    // The period, with an empty result's totals.
    typeText(w->Edit2, daysAgo(12));
    // From 12 to 5 days ago only B, at 10 days, falls inside. Moving the end to 11 days ago leaves
    // nothing, and the totals must then read "0" and "0.00".
    typeText(w->Edit3, daysAgo(5));
    clickButton(w, "spSkinButton5");
    EXPECT_EQ(listed(), QStringList({B}));
    typeText(w->Edit3, daysAgo(11));
    clickButton(w, "spSkinButton5");
    EXPECT_EQ(listed(), QStringList());
    EXPECT_EQ(w->panelText(1), "0");
    EXPECT_EQ(w->panelText(3), "0.00");

    // The customer ">>>": one match puts its name into the filter.
    typeText(w->Edit4, "K1");
    // "K1" matches only K10, so with a single match the name goes straight into the filter without
    // the customer picker.
    w->Edit4->setFocus();
    clickButton(w, "BitBtn4");
    EXPECT_EQ(w->Edit4->text(), QStringLiteral("北方药店"));

    // An operator who sees only his own documents.
    clickButton(w, "spSkinButton4");
    processEvents();
    // The scope is read when the window opens, hence the close and reopen before it is checked.
    CurrentUserScope = QStringLiteral("自已输入的数据");
    CurrentUserName = QStringLiteral("李伟");
    w = open();
    EXPECT_FALSE(w->ComboBox2->isEnabled());
    EXPECT_EQ(w->ComboBox2->currentText(), QStringLiteral("李伟"));
    EXPECT_EQ(listed(), QStringList({B}));
}

// The way a person sells: 新增 in the list, the entry window, save; then
// 修改 of the stored document, a quantity changed, saved again.
TEST_F(StockOutListTest, NewAndChangedDocumentsThroughTheEntryWindow)
{
    TFormckgl* w = open();
    QString no;
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzck*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(Formxzck, e);
        // The number the window offers for a new document is kept, to check it against the stored
        // list.
        no = e->Edit2->text();
        typeText(e->Edit21, "C01");
        // Return on the customer code fills in the customer, as a person does before entering
        // lines.
        QTest::keyClick(e->Edit21, Qt::Key_Return);
        typeText(e->Edit6, "P1");
        typeText(e->Edit7, QStringLiteral("板蓝根"));
        typeText(e->Edit12, "6");
        typeText(e->Edit13, "12.5");
        clickButton(e, "BitBtn1");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(w, "spSkinButton2");
    EXPECT_EQ(Formxzck, nullptr);
    EXPECT_EQ(no, today(1));
    EXPECT_EQ(listed(), QStringList({no}));
    // Stock of P1 drops by the 6 sold. Points rise by 7 for an amount of 75, which fits one point
    // for each whole ten of amount.
    EXPECT_EQ(kcsl("P1"), 94);
    EXPECT_EQ(points("C01"), 27);

    // The payment recorded meanwhile shows in the window and stays.
    sqlExec("insert into dd_hkb(zddh,qkdh,hkje,bz,khmc) values('CW1',:d,50,'应收款','华联超市')", {{"d", no}});
    // The payment inserted above points at the new document by qkdh. It must appear as 50 in
    // Edit57, still be the only row after the second save, and leave 125 − 50 = 75 unpaid.
    selectRow(w, no);
    EXPECT_EQ(SelectedDocNo, no);
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzck*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Edit2->text(), no);
        EXPECT_EQ(e->Edit21->text(), "C01");
        EXPECT_EQ(e->Edit1->text(), DateText::today());
        EXPECT_EQ(e->ComboBox1->currentText(), QStringLiteral("总仓"));
        EXPECT_EQ(e->Edit57->text(), "50");
        EXPECT_EQ(e->panelText(1), "6");
        e->DBGrid1->setCurrentIndex(e->DBGrid1->model()->index(0, 0));
        // Editing a line opens its own dialog from BitBtn3, so that dialog's callback is nested
        // and registered before the click.
        onDialog([](QDialog* x) {
            typeText(child<QLineEdit>(x, "Edit12"), "10");
            clickButton(x, "BitBtn1");
        });
        clickButton(e, "BitBtn3");
        EXPECT_EQ(e->panelText(1), "10");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(w, "spSkinButton6");
    EXPECT_EQ(listed(), QStringList({no}));
    // 100 − 10: saving again replaces the first save's effect instead of adding to it. Points
    // follow the new amount 125.
    EXPECT_EQ(kcsl("P1"), 90);
    EXPECT_EQ(points("C01"), 32);  // 125
    const QVariantMap h = row("select * from dd_ckhzb where xsdh= :d", {{"d", no}});
    EXPECT_EQ(h["je"].toDouble(), 125);
    EXPECT_EQ(h["yfkje"].toDouble(), 50);
    EXPECT_EQ(h["wfkje"].toDouble(), 75);
    EXPECT_EQ(sqlCount("dd_hkb"), 1);
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
}

// 删除 gives back what the save did, with the money and the files; a
// document that has a return is refused.
TEST_F(StockOutListTest, DeleteGivesTheStockAndPointsBackOrIsRefused)
{
    TFormckgl* w = open();
    onDialog([&](QDialog* d) {
        auto* e = static_cast<TFormxzck*>(d);
        typeText(e->Edit21, "C01");
        QTest::keyClick(e->Edit21, Qt::Key_Return);
        typeText(e->Edit6, "P1");
        typeText(e->Edit7, QStringLiteral("板蓝根"));
        typeText(e->Edit12, "3");
        typeText(e->Edit13, "12.5");
        clickButton(e, "BitBtn1");
        // Two whole boxes of 12.
        sqlExec("insert into dd_ckmxbls(xsdh,spbh,spmc,sl,dj,je,sfzx) values(:x,'P1','板蓝根',2,140,280,1)", {{"x", e->Edit2->text()}});
        // The window shows the line inserted straight into dd_ckmxbls only after its lines are
        // read again.
        e->refreshLines();
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    Global->strdcjg = QStringLiteral("是");
    clickButton(w, "spSkinButton2");
    const QString no = today(1);
    ASSERT_EQ(listed(), QStringList({no}));
    // Two whole boxes of 12 count as 24 pieces, on top of the 3 single pieces.
    EXPECT_EQ(kcsl("P1"), 100 - 3 - 24);
    // Amount 3 × 12.5 + 280 = 317.5, which gives 31 points by the same rule of whole tens.
    EXPECT_EQ(points("C01"), 20 + 31);
    sqlExec("insert into dd_hkb(zddh,qkdh,hkje,bz,khmc) values('CW1',:d,50,'应收款','华联超市'),('CW2','OTHER',5,'应收款','x')",
            {{"d", no}});
    attach(w, someFile("合同.txt", "contract"));
    // The second payment belongs to another document and must survive the deletion; only CW2 is
    // left at the end.
    ASSERT_EQ(sqlCount("dd_ckwjb"), 1);

    // A return of it: refused before any question, nothing changes.
    sqlExec("insert into dd_ckhzbth(ddbh,xsdh,khbh,sl,je) values(:d,'CT2405010010007','C01',1,12.5)", {{"d", no}});
    // The return is refused with a single message, before the usual question is asked.
    msgs.clear();
    clickButton(w, "spSkinButton1");
    EXPECT_EQ(msgs.texts(),
              QStringList({QStringLiteral("出库单%1已有退货单CT2405010010007，不能删除！请先删除退货单。").arg(no)}));
    EXPECT_EQ(listed(), QStringList({no}));
    EXPECT_EQ(kcsl("P1"), 73);
    EXPECT_EQ(sqlCount("dd_hkb"), 2);

    // Answered No: nothing either.
    sqlExec("delete from dd_ckhzbth");
    // Declining the question leaves the document in place.
    msgs.answer(Msg::No);
    clickButton(w, "spSkinButton1");
    EXPECT_EQ(listed(), QStringList({no}));

    // A failure part-way (the boxes can no longer be counted in pieces: a
    // line saved before lines kept them, of goods that lost theirs, after
    // the first line went back): nothing changes.
    sqlExec("update dd_spmcb set zxs=0 where spbh='P1'");
    // With no pieces per box on either the goods or the line, the boxes can no longer be turned
    // back into pieces, so the deletion fails after it has begun.
    sqlExec("update dd_ckmxb set zxs=0 where spbh='P1'");
    msgs.clear();
    // A real mouse click, not the clickButton helper, lets the raised error reach the error box.
    QTest::mouseClick(w->findChild<QPushButton*>("spSkinButton1"), Qt::LeftButton);  // the error reaches the error box
    // Two messages: the question, then the error naming the box count. The counts that follow show
    // the stock, points, lines, payments and files all left as they were.
    ASSERT_EQ(msgs.shown.size(), 2u) << msgs.texts().join('\n').toStdString();
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("每箱数量"))) << msgs.last().toStdString();
    EXPECT_EQ(listed(), QStringList({no}));
    EXPECT_EQ(kcsl("P1"), 73);
    EXPECT_EQ(points("C01"), 51);
    EXPECT_EQ(sqlCount("dd_ckmxb"), 2);
    EXPECT_EQ(sqlCount("dd_hkb"), 2);
    EXPECT_EQ(sqlCount("dd_ckwjb"), 1);
    // Only the goods get their box size back; the deletion below then succeeds.
    sqlExec("update dd_spmcb set zxs=12 where spbh='P1'");

    clickButton(w, "spSkinButton1");
    EXPECT_EQ(listed(), QStringList());
    EXPECT_EQ(kcsl("P1"), 100);
    EXPECT_EQ(points("C01"), 20);
    EXPECT_EQ(sqlCount("dd_ckmxb"), 0);
    EXPECT_EQ(sqlCount("dd_ckhzb"), 0);
    EXPECT_EQ(sqlCount("dd_ckwjb"), 0);
    EXPECT_EQ(rows("select zddh from dd_hkb"), QStringList({"CW2"}));
    // The last-price table is not touched by a deletion.
    EXPECT_EQ(sqlCount("j_ckb"), 1);  // last prices stay
    EXPECT_EQ(w->panelText(1), "0");
}

TEST_F(StockOutListTest, AttachedFilesAreKeptInTheDatabase)
{
    storeDocuments();
    TFormckgl* w = open();
    selectRow(w, B);

    // Cancelled, and 确定 without a file: nothing stored.
    onDialog([](QDialog* d) { clickButton(d, "BitBtn3"); });
    // Cancelling the dialog stores nothing; confirming it without a file gives "请选择文件".
    clickButton(w, "spSkinButton10");
    attach(w, QString());
    EXPECT_EQ(msgs.last(), QStringLiteral("请选择文件"));
    EXPECT_EQ(sqlCount("dd_ckwjb"), 0);
    // A file that cannot be read: said, with why and which; nothing stored.
    const QString locked = someFile("锁住的.doc", "x");
    // The folder stays readable while the file becomes write-only for its owner. The check runs
    // only when OrdinaryUserFiles can be made active, and the message must give both the reason
    // and the path.
    QFile::setPermissions(files.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(locked, QFile::WriteOwner);
    {
        OrdinaryUserFiles user(programDir());
        if (user.active()) {
            attach(w, locked);
            EXPECT_EQ(msgs.last(), QStringLiteral("上传文件失败！\n没有读写这个位置的权限。\n文件：") + locked);
            EXPECT_EQ(sqlCount("dd_ckwjb"), 0);
        }
    }

    // The explicit length keeps the leading zero byte, so the stored copy must hold raw bytes
    // rather than stop at a nul.
    const QByteArray bytes("\x00\x01合同内容\xff", 14);
    const QString source = someFile("供货合同.doc", bytes);
    attach(w, source, QString(), QStringLiteral("盖章版"));
    attach(w, someFile("README", "plain"), QStringLiteral("说明"));
    // The .doc row keeps the base name, the extension, the given note and a path under the
    // program's path/<number> folder. Its content lives only in wj, and nothing is written at that
    // path.
    const QVariantMap f = row("select * from dd_ckwjb where kzm='.doc'");
    EXPECT_EQ(f["xsdh"].toString(), B);
    EXPECT_EQ(f["wjmc"].toString(), QStringLiteral("供货合同"));
    EXPECT_EQ(f["wjpath"].toString(), programDir() + "path/" + B + QStringLiteral("/供货合同.doc"));
    EXPECT_EQ(f["bzsm"].toString(), QStringLiteral("盖章版"));
    EXPECT_EQ(f["czy"].toString(), QStringLiteral("系统管理员"));
    EXPECT_EQ(f["drq"].toString(), DateText::today());
    EXPECT_EQ(f["wj"].toByteArray(), bytes);
    EXPECT_FALSE(QFile::exists(f["wjpath"].toString()));  // only recorded
    // README has no extension, so kzm is empty and the name typed into Edit2 is used; rows() joins
    // the columns with "/".
    EXPECT_EQ(rows("select wjmc,kzm from dd_ckwjb where kzm=''"), QStringList({QStringLiteral("说明/")}));
    EXPECT_EQ(numbers(dbhouse->qddwjcx, "wjmc"), QStringList({QStringLiteral("供货合同"), QStringLiteral("说明")}));
    // Another document has none.
    selectRow(w, A);
    EXPECT_EQ(numbers(dbhouse->qddwjcx), QStringList());
    selectRow(w, B);

    // Downloaded: the extension is added once; a cancelled dialog writes nothing.
    auto* grid = w->DBGrid1;
    // The first file row is selected before downloading.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    const QString out = files.path() + QStringLiteral("/下载");
    // The name is chosen once without and once with the extension; both must end as a single .doc
    // file holding the stored bytes.
    for (const QString& chosen : {out, out + ".doc"}) {
        QFile::remove(out + ".doc");
        msgs.clear();
        msgs.answerText(chosen);
        clickButton(w, "spSkinButton12");
        ASSERT_EQ(msgs.shown.size(), 2u);
        EXPECT_EQ(msgs.shown[0].kind, Msg::Request::SaveFile);
        EXPECT_EQ(msgs.shown[0].filter, QStringLiteral("文件类型（*.doc） (*.doc)"));
        // The save dialog starts at the file's stored name and offers only its extension.
        EXPECT_TRUE(msgs.shown[0].dir.endsWith(QStringLiteral("供货合同")));
        // The box names the file written, whatever the desktop can open.
        EXPECT_EQ(msgs.shown[1].text, QStringLiteral("文件下载完毕！\n") + out + ".doc");
        EXPECT_EQ(msgs.shown[1].buttons, Msg::Ok | Msg::CopyPath | Msg::OpenFolder);
        QFile got(out + ".doc");
        ASSERT_TRUE(got.open(QIODevice::ReadOnly)) << chosen.toStdString();
        EXPECT_EQ(got.readAll(), bytes);
        EXPECT_FALSE(QFile::exists(out + ".doc.doc"));
    }
    QFile::remove(out + ".doc");
    // An empty answer stands for a cancelled save dialog, and nothing is written.
    msgs.answerText(QString());
    clickButton(w, "spSkinButton12");
    EXPECT_FALSE(QFile::exists(out + ".doc"));
    // A folder that cannot take the file.
    msgs.clear();
    // The error shows the path with the extension already added.
    msgs.answerText(files.path() + QStringLiteral("/无此目录/x"));
    clickButton(w, "spSkinButton12");
    EXPECT_EQ(msgs.last(), QStringLiteral("下载文件失败！\n文件或文件夹不存在。\n文件：") + files.path() + QStringLiteral("/无此目录/x.doc"));
    // A disk with no room: said, and no file left, empty or cut short.
    msgs.answerText(out);
    {
        // The disk has room for only half the bytes; the failure must leave neither a short file
        // nor leftover parts.
        FullDisk full(bytes.size() / 2);
        clickButton(w, "spSkinButton12");
    }
    EXPECT_EQ(msgs.last(), QStringLiteral("下载文件失败！\n磁盘已满（或文件已到磁盘能存的最大大小），文件写不下。\n文件：") + out + ".doc");
    EXPECT_FALSE(QFile::exists(out + ".doc"));
    EXPECT_TRUE(FileWrite::partsLeft(out + ".doc").isEmpty());

    // Deleted: the row; a file at its path only inside the program's attachment folder.
    const QString own = programDir() + "path/" + B + QStringLiteral("/供货合同.doc");
    QDir().mkpath(programDir() + "path/" + B);
    QFile::copy(source, own);
    sqlExec("update dd_ckwjb set wjpath= :p where kzm=''", {{"p", source}});
    // Declining keeps both rows, and so does pressing Enter on the question.
    msgs.answer(Msg::No);
    clickButton(w, "spSkinButton11");
    EXPECT_EQ(sqlCount("dd_ckwjb"), 2);
    EXPECT_EQ(enterOnEveryBox([&] { clickButton(w, "spSkinButton11"); }),
              QStringList{QStringLiteral("您确定要删除你选择的这条记录吗？")});
    EXPECT_EQ(sqlCount("dd_ckwjb"), 2);
    EXPECT_TRUE(QFile::exists(own));
    clickButton(w, "spSkinButton11");
    // Deleting the selected row removes the copy at its recorded path inside the program folder.
    EXPECT_EQ(sqlCount("dd_ckwjb"), 1);
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_EQ(numbers(dbhouse->qddwjcx, "wjmc"), QStringList({QStringLiteral("说明")}));
    clickButton(w, "spSkinButton11");
    EXPECT_EQ(sqlCount("dd_ckwjb"), 0);
    EXPECT_TRUE(QFile::exists(source));  // the shop's own file stays
    EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(' ').toStdString();
}

// 转入出库单 of the stock-in list opens the stock-out entry window on the
// stock-in lines; saved for a customer, whole boxes go out in pieces.
TEST_F(StockOutListTest, AStockInTurnedIntoAStockOut)
{
    const QString rk = QStringLiteral("RK2405010010001");
    sqlExec("insert into dd_rkhzb(ddbh,khbh,khmc,sl,je,drq,ckmc,bzsm,ywy,czy) values(:d,'G01','华联批发',5,204,:t,'总仓','首批','小李','系统管理员')",
            {{"d", rk}, {"t", DateText::today()}});
    // P1 arrives as 2 whole boxes at 90 a box, P2 as 3 single pieces at 8.
    sqlExec("insert into dd_rkmxb(ddbh,khbh,khmc,spbh,spmc,dw,sl,dj,je,drq,ckmc,sfzx) values"
            "(:d,'G01','华联批发','P1','板蓝根','箱',2,90,180,:t,'总仓',1),(:d,'G01','华联批发','P2','感冒灵','盒',3,8,24,:t,'总仓',0)",
            {{"d", rk}, {"t", DateText::today()}});
    // N1 opens the stock-in list, and its spSkinButton7 opens the stock-out entry window on the
    // selected stock-in.
    item("N1")->trigger();
    ASSERT_NE(Formrkgl, nullptr);
    QString no;
    onDialog([&](QDialog* d) {
        auto* e = qobject_cast<TFormxzck*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(Formxzck, e);
        no = e->Edit2->text();
        EXPECT_EQ(e->Edit9->text(), rk);
        EXPECT_EQ(e->Edit1->text(), DateText::today());
        EXPECT_EQ(e->Edit21->text(), "");
        EXPECT_EQ(e->Edit20->text(), QStringLiteral("首批"));
        EXPECT_EQ(e->ComboBox4->currentText(), QStringLiteral("小李"));
        EXPECT_EQ(e->DBGrid1->model()->rowCount(), 2);
        // 2 boxes of 12 make 24 pieces, plus 3 pieces of P2.
        EXPECT_EQ(e->panelText(1), "27");  // 2 boxes of 12 and 3 pieces
        // Without a customer the save refuses.
        clickButton(e, "BitBtn6");
        EXPECT_EQ(msgs.last(), QStringLiteral("客户编号不能为空！"));
        typeText(e->Edit21, "C02");
        QTest::keyClick(e->Edit21, Qt::Key_Return);
        // The price box is cleared before the save.
        typeText(e->Edit13, "");
        clickButton(e, "BitBtn6");
        clickButton(e, "BitBtn9");
    });
    clickButton(Formrkgl, "spSkinButton7");
    EXPECT_EQ(no, today(1));
    EXPECT_EQ(Formxzck, nullptr);
    EXPECT_EQ(rows("select khbh,ddbh,sl,je from dd_ckhzb"), QStringList({QStringLiteral("C02/%1/27/204").arg(rk)}));
    // The whole boxes carry the cost of a box, the pieces that of a piece.
    EXPECT_EQ(rows("select spbh,sl,sfzx,khbh,jhdj from dd_ckmxb order by iid"), QStringList({"P1/2/True/C02/90", "P2/3/False/C02/20"}));
    // Only the 24 pieces of P1 leave stock, and the stock-in rows stay.
    EXPECT_EQ(kcsl("P1"), 100 - 24);
    EXPECT_EQ(kcsl("P2"), 3);
    EXPECT_EQ(points("C02"), 20);
    EXPECT_EQ(sqlCount("dd_rkmxb"), 2);  // the stock-in document stays
}

TEST_F(StockOutListTest, AQueryReadsTheFirstDocumentsLinesAndFilesOnce)
{
    storeDocuments();
    TFormckgl* w = open();
    struct Case {
        const char* name;
        QWidget* focus;
    };
    const Case cases[] = {{"from the filter", w->Edit4}, {"with the list walked by the keys", w->dbgrid3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.focus->setFocus();
        ASSERT_TRUE(c.focus->hasFocus());
        // Counts the statements sent on the connection while the query runs.
        StatementCounter reads(dbhouse->adoconn.handle());
        clickButton(w, "BitBtn1");
        // The list and its totals each read the headers once. Lines and files are read once for
        // the first listed document, whether focus is on the filter box or on the grid.
        EXPECT_EQ(reads.count("from dd_ckhzb"), 2);  // the list and its totals
        EXPECT_EQ(reads.count("from dd_ckmxb"), 1);
        EXPECT_EQ(reads.count("from dd_ckwjb"), 1);
        EXPECT_EQ(numbers(dbhouse->qckmxcx, "spbh"), QStringList({"P1"}));
    }
}
