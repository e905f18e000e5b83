/*
 * Tests printing a stock-in document in two ways. On save, it prints only when str_savedy is
 * exactly 是, then marks the stored header and lines 已打印. Through the preview button BitBtn5, it
 * first refuses an empty header field, then fills the print buffers tb_khb and tb_mxb in groups of
 * strdyhs lines. Each test starts from oneLine's one-line document.
 */
#include "stockintest.h"
#include "pdftext.h"
#include "platform/report/reportprintdialog.h"
#include "platform/text/datetext.h"

#include <QFile>

namespace {

class StockInPrint : public StockInTest {
protected:

    // One line of 3 pieces at 2.5 under supplier G001.
    void oneLine()
    {
        openNew();
        supplier("G001", QStringLiteral("华联供货商"));
        typeText(w->Edit19, "HT-9");
        // 3 × 2.5 makes the 7.50 that the print shows and spells as 柒元伍角.
        typeLine("SP001", QStringLiteral("可口可乐"), "3", "2.5");
    }
};

} // namespace

TEST_F(StockInPrint, TheSavedDocumentPrintsOnSaveToPdfWithItsAmountInWords)
{
    Global->str_savedy = QStringLiteral("是");
    oneLine();
    const QString pdf = programDir() + QStringLiteral("rk.pdf");
    // Set before the save, because the save itself prints.
    printTo(pdf);
    const QString no = save();
    ASSERT_TRUE(QFile::exists(pdf)) << msgs.texts().join('\n').toStdString();
    const QString text = pdfText(pdf);
    for (const QString& s : {no, QStringLiteral("华联供货商"), QStringLiteral("可口可乐"), QStringLiteral("柒元伍角"),
                             QStringLiteral("7.50"), QStringLiteral("2.50"), QStringLiteral("HT-9"), DateText::today()})
        EXPECT_TRUE(text.contains(s)) << "lacks " << s.toStdString() << "\n" << text.toStdString();

    // The buffer holds the saved document; the confirmed dialog marked it.
    const QVariantMap h = row(QStringLiteral("select * from tb_khb"));
    EXPECT_EQ(h["ddbh"].toString(), no);
    EXPECT_EQ(h["jedx"].toString(), QStringLiteral("柒元伍角"));
    EXPECT_EQ(h["ddsl"].toString(), "3");
    EXPECT_EQ(h["ddje"].toString(), "7.50");
    // One line fills only the first group, so the header's group number is the document number
    // with _1.
    EXPECT_EQ(h["zdjh"].toString(), no + "_1");
    EXPECT_EQ(sqlValue(QStringLiteral("select ddzt from dd_rkhzb where ddbh= :d"), {{"d", no}}).toString(), QStringLiteral("已打印"));
    EXPECT_EQ(sqlValue(QStringLiteral("select ddzt from dd_rkmxb where ddbh= :d"), {{"d", no}}).toString(), QStringLiteral("已打印"));
    EXPECT_EQ(PrintKind, 6);
    EXPECT_EQ(PrintDocNo, no);
    // Then a new document.
    EXPECT_EQ(w->Edit2->text(), today(2));
    EXPECT_EQ(sqlCount("dd_rkmxbls"), 0);
}

TEST_F(StockInPrint, ASettingOtherThanYesDoesNotPrint)
{
    // A trailing space, 否 and an empty setting all differ from 是, so none prints; each still
    // saves, giving the three stored headers checked below.
    for (const char* setting : {"否 ", "否", ""}) {
        Global->str_savedy = QString::fromUtf8(setting);
        oneLine();
        save();
        EXPECT_EQ(sqlCount("tb_khb"), 0) << setting;
    }
    EXPECT_EQ(sqlCount("dd_rkhzb"), 3);
}

TEST_F(StockInPrint, PreviewChecksTheHeaderThenPrintsThePageGroupsOfTheLines)
{
    oneLine();
    struct Case {
        const char* field;
        const char* message;
    };
    // Each case empties one header edit and expects just its message, then restores it so the next
    // case has one empty field only.
    for (const Case& c : {Case{"Edit1", "日期不能为空！"}, Case{"Edit2", "入库单号不能为空！"}, Case{"Edit21", "供商商编号不能为空！"},
                          Case{"Edit3", "供商商名称不能为空！"}}) {
        auto* e = w->findChild<QLineEdit*>(QLatin1String(c.field));
        const QString kept = e->text();
        e->clear();
        msgs.clear();
        clickButton(w.get(), "BitBtn5");
        EXPECT_EQ(msgs.texts(), QStringList({QString::fromUtf8(c.message)}));
        e->setText(kept);
    }
    EXPECT_EQ(sqlCount("tb_mxb"), 0);

    Global->strdyhs = QStringLiteral("5");
    // With strdyhs 5, the SP001 line and six SP002 lines make seven: five in group _1 and two in
    // _2.
    for (int i = 0; i < 6; ++i)
        typeLine("SP002", QStringLiteral("雪碧"), "1", "2");
    // An amount typed over is printed as quantity × price.
    sqlExec(QStringLiteral("update dd_rkmxbls set je=99 where spbh='SP001'"));
    w->refreshLines();
    msgs.clear();
    onDialog([](QDialog* d) { d->reject(); });  // the preview, closed
    clickButton(w.get(), "BitBtn5");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.texts().join(' ').toStdString();
    EXPECT_EQ(column(QStringLiteral("select zdjh from tb_mxb order by ixh")),
              QStringList({today(1) + "_1", today(1) + "_1", today(1) + "_1", today(1) + "_1", today(1) + "_1",
                           today(1) + "_2", today(1) + "_2"}));
    EXPECT_EQ(column(QStringLiteral("select zdjh from tb_khb")), QStringList({today(1) + "_1", today(1) + "_2"}));
    // The scratch lines now carry the header and their computed amounts.
    EXPECT_EQ(row(QStringLiteral("select je,khbh,htbh from dd_rkmxbls where spbh='SP001'")),
              (QVariantMap{{"je", 7.5}, {"khbh", "G001"}, {"htbh", "HT-9"}}));
    // 7.5 plus six lines of 1 × 2 gives 19.50.
    EXPECT_EQ(panel(3), "19.50");
    EXPECT_EQ(sqlCount("dd_rkhzb"), 0);  // the stored tables are not touched

    // A paper setting without template fills the buffer and shows nothing.
    Global->strdyxz = QStringLiteral("4");
    // Emptied first, so the count of two shows the buffer was refilled.
    sqlExec(QStringLiteral("delete from tb_khb"));
    clickButton(w.get(), "BitBtn5");
    EXPECT_EQ(sqlCount("tb_khb"), 2);
    EXPECT_TRUE(msgs.shown.empty());
}
