/*
 * Checks that report template changes made in the designer reach both its preview and a later
 * print. SetUp seeds one stock-in form into the print buffer tables: a header row in tb_khb and
 * two detail lines in tb_mxb. Each test registers an onDialog handler before RunReport opens the
 * designer, drives the designer through its canvas and panel, then reloads the template file and
 * compares it with the report object. Printing goes to PDF through the print dialog's PDF entry,
 * and pdftotext turns that PDF into text to search. The second test first damages the template on
 * disk and checks that the designer still opens it and names the faulty line.
 */
#include "shell/core.h"
#include "windowkit/documentprinter.h"
#include "platform/report/report.h"
#include "platform/report/reportdesigncanvas.h"
#include "platform/report/reportdesigner.h"
#include "platform/report/reportdesignpanel.h"
#include "platform/report/reportprintdialog.h"
#include "support/apptest.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

namespace {

using K = ReportSectionKind;

// Runs pdftotext with -layout and "-" so the text comes back on stdout, and waits up to 30
// seconds. If the tool does not start or writes nothing, the result is empty, so the callers'
// contains checks fail rather than crash.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Linear search by element name that returns the first match's position, or -1 when there is none.
// Callers assert that the result is at least 0.
int indexOf(const ReportSection& s, const QString& name)
{
    for (int i = 0; i < int(s.elements.size()); ++i)
        if (s.elements[size_t(i)].name == name)
            return i;
    return -1;
}

// The shipped stock-in template opened from a window's report object,
// changed and saved in the designer, prints with the change.
class ReportDesignTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        InstallCoreWindows();
        // What the last print left in the buffer: one form of two lines.
        sqlExec(QStringLiteral("insert into tb_khb(ddbh,khmc,ddsl,ddje,zdjh,gsmc,jedx) "
                               "values('RK2405010010001',:k,'5.00','12.50','RK2405010010001_1',:g,:j)"),
                {{"k", QStringLiteral("华联供货商")}, {"g", QStringLiteral("沐衡商贸")}, {"j", QStringLiteral("壹拾贰元伍角")}});
        // Each row gives spbh, spmc, ddsl and pzwh. The pzwh values are what the preview and the
        // print must show once the remark column is switched to that field.
        const char* lines[][4] = {{"SP001", "苹果", "3", "国药准字H1001"}, {"SP002", "香梨", "2", "国药准字H1002"}};
        // Pre-incremented in the loop, so the two lines get ixh 1 and 2.
        int ixh = 0;
        for (auto& l : lines)
            sqlExec(QStringLiteral("insert into tb_mxb(ddbh,spbh,spmc,ddsl,dj,ddje,zdjh,ixh,pzwh) "
                                   "values('RK2405010010001',:b,:m,:s,'2.50','5.00','RK2405010010001_1',:i,:p)"),
                    {{"b", QString::fromUtf8(l[0])}, {"m", QString::fromUtf8(l[1])}, {"s", QString::fromUtf8(l[2])},
                     {"i", ++ixh}, {"p", QString::fromUtf8(l[3])}});
    }

    // Changes the title, adds the approval number to the lines and shows
    // the preview exported to `previewPdf`, then saves and closes.
    void redesign(QDialog* d, const QString& previewPdf)
    {
        auto* dlg = qobject_cast<ReportDesigner*>(d);
        // ASSERT_* inside a void helper returns only from redesign, not from the test. The dialog
        // handler is simply left unfinished.
        ASSERT_NE(dlg, nullptr);
        ReportDesignCanvas* canvas = dlg->canvas();
        ReportDesignPanel* panel = dlg->panel();
        const int title = indexOf(*dlg->document().section(K::MasterHeader), QStringLiteral("标题"));
        ASSERT_GE(title, 0);
        // Clicking the centre of the element's rect selects it, so the panel's text edit that
        // follows applies to the title.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->elementRect({K::MasterHeader, title}).center().toPoint());
        panel->edText->setPlainText(QStringLiteral("进货验收单"));

        // The remark column becomes the approval number.
        const auto& detail = *dlg->document().section(K::Detail);
        // The remark column is found by its field text rather than by name. If several elements
        // carry that text, the last one wins.
        int remark = -1;
        for (int i = 0; i < int(detail.elements.size()); ++i)
            if (detail.elements[size_t(i)].text == QStringLiteral("{qdddb_s.bzsm}"))
                remark = i;
        ASSERT_GE(remark, 0);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->elementRect({K::Detail, remark}).center().toPoint());
        const int pzwh = panel->cbField->findData(QStringLiteral("pzwh"));
        ASSERT_GE(pzwh, 0);
        panel->cbField->setCurrentIndex(pzwh);
        // setCurrentIndex does not emit activated, which Qt sends only on user interaction. It is
        // emitted by hand so the panel applies the chosen field to the selected element.
        Q_EMIT panel->cbField->activated(pzwh);
        QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);  // a little wider
        panel->spFontSize->setValue(6);

        // The preview shows the design as it stands, before saving.
        onDialog([this, previewPdf](QDialog* pv) {
            // Supplies the file name that the PDF export asks for, before btnPdf is clicked.
            msgs.answerText(previewPdf);
            clickButton(pv, QStringLiteral("btnPdf"));
            pv->reject();
        });
        // Preview runs before save, so the PDF shows the unsaved design. Save comes before close
        // so the template is written while the dialog still holds it.
        clickButton(dlg, QStringLiteral("btnPreview"));
        clickButton(dlg, QStringLiteral("btnSave"));
        clickButton(dlg, QStringLiteral("btnClose"));
    }
};

} // namespace

TEST_F(ReportDesignTest, AChangeSavedInTheDesignerPrints)
{
    const QString previewPdf = programDir() + QStringLiteral("preview.pdf");
    const QString printPdf = programDir() + QStringLiteral("print.pdf");
    Report report;
    // The handler must be registered first, because the designer dialog opens inside RunReport.
    onDialog([&](QDialog* d) { redesign(d, previewPdf); });
    ASSERT_TRUE(RunReport(report, QStringLiteral("sdgrk"), ReportAction::Design));
    EXPECT_TRUE(unexpectedDialogs.isEmpty());

    const QString preview = pdfText(previewPdf);
    EXPECT_TRUE(preview.contains(QStringLiteral("进货验收单"))) << preview.toStdString();
    EXPECT_TRUE(preview.contains(QStringLiteral("国药准字H1002"))) << preview.toStdString();

    // The report object holds the saved template; so does the file.
    const ReportTemplate saved = loadTemplate(TemplatePath(QStringLiteral("sdgrk")));
    EXPECT_EQ(report.reportTemplate(), saved);
    const ReportSection& detail = *saved.section(K::Detail);
    // Exactly one element must carry the pzwh field at font size 6. This proves the field change
    // and the font change both reached the file.
    EXPECT_EQ(std::count_if(detail.elements.begin(), detail.elements.end(),
                            [](const ReportElement& e) { return e.text == QStringLiteral("{qdddb_s.pzwh}") && e.font.size == 6; }),
              1);

    onDialog([&](QDialog* d) {
        // Choosing the PDF entry makes the print ask for a file name, which answerText then
        // supplies.
        d->findChild<QComboBox*>(QStringLiteral("cbPrinter"))->setCurrentText(ReportPrintDialog::pdfEntry());
        msgs.answerText(printPdf);
        clickButton(d, QStringLiteral("btnOk"));
    });
    ASSERT_TRUE(RunReport(report, QStringLiteral("sdgrk"), ReportAction::Print));
    const QString printed = pdfText(printPdf);
    for (const char* s : {"进货验收单", "国药准字H1001", "国药准字H1002", "苹果", "华联供货商", "RK2405010010001"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(s))) << s << "\n" << printed.toStdString();
    // The trailing newline restricts the check to the old title standing at the end of a line of
    // the layout text.
    EXPECT_FALSE(printed.contains(QStringLiteral("入库单\n"))) << "the old title is gone";
}

// A typo in the shipped stock-in template: 设计 opens it all the same, with
// the faulty line named; mended and saved there, the form prints again.
TEST_F(ReportDesignTest, ADamagedTemplateIsMendedInTheDesignerAndPrints)
{
    const QString path = TemplatePath(QStringLiteral("sdgrk"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    f.close();
    const qsizetype at = text.indexOf(QStringLiteral("section detail height=5.5"));
    ASSERT_GE(at, 0);
    // The line number is the count of newlines before the match plus one. For example, a match on
    // the third line has two newlines before it, giving 3.
    const int line = int(text.left(at).count(QLatin1Char('\n'))) + 1;
    // Misspelling the height key leaves a line the loader cannot read, while the rest of the
    // section stays intact.
    text.replace(QStringLiteral("section detail height=5.5"), QStringLiteral("section detail heigth=5.5"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
    f.close();

    Report report;
    onDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<ReportDesigner*>(d);
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(dlg->document().section(K::Detail));
        // The detail section still loads with its 10 elements despite the bad line.
        EXPECT_EQ(dlg->document().section(K::Detail)->elements.size(), 10u);
        // The height the typo lost, set again.
        QTest::mouseClick(dlg->canvas(), Qt::LeftButton, {}, dlg->canvas()->band(K::Detail)->strip.center().toPoint());
        dlg->panel()->spSectionHeight->setValue(5.5);
        clickButton(dlg, QStringLiteral("btnSave"));
        clickButton(dlg, QStringLiteral("btnClose"));
    });
    ASSERT_TRUE(RunReport(report, QStringLiteral("sdgrk"), ReportAction::Design));
    EXPECT_TRUE(unexpectedDialogs.isEmpty());
    ASSERT_FALSE(msgs.shown.empty());
    // The first message shown must name both the file and the line number computed above.
    const QString said = msgs.shown.front().text;
    EXPECT_TRUE(said.contains(QStringLiteral("sdgrk.rmf"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("第 %1 行：节没有“heigth”这一项").arg(line))) << said.toStdString();

    const ReportTemplate mended = loadTemplate(path);  // reads without a fault
    EXPECT_EQ(mended.section(K::Detail)->height, 5.5);
    EXPECT_EQ(report.reportTemplate(), mended);

    const QString pdf = programDir() + QStringLiteral("mended.pdf");
    onDialog([&](QDialog* d) {
        d->findChild<QComboBox*>(QStringLiteral("cbPrinter"))->setCurrentText(ReportPrintDialog::pdfEntry());
        msgs.answerText(pdf);
        clickButton(d, QStringLiteral("btnOk"));
    });
    // Clearing here means only the print's own messages are counted. Two are expected: the file
    // name question and the confirmation.
    msgs.clear();
    ASSERT_TRUE(RunReport(report, QStringLiteral("sdgrk"), ReportAction::Print));
    // The file name asked, and where the file went; nothing else.
    ASSERT_EQ(msgs.shown.size(), 2u) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(msgs.last(), "已打印到文件！\n" + QDir::toNativeSeparators(pdf));
    const QString printed = pdfText(pdf);
    for (const char* s : {"苹果", "香梨", "华联供货商"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(s))) << s << "\n" << printed.toStdString();
}
