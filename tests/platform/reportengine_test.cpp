/*
 * Exercises the report engine end to end on the buffer tables tb_khb and tb_mxb. The fixture fills
 * those tables with master rows and their lines, and builds a form template. It then runs
 * prepareReport through a resolver that asks dbhouse for each dataset by name. Most tests read a
 * prepared page back as text, one element per line, to check paging, per-document page numbers,
 * group order, totals and error messages. Later tests drive the print, preview and page-setup
 * dialogs through onDialog handlers and scripted msgs answers, then check the PDF and PNG files
 * written, the PDF sheet sizes reported by pdfinfo, and text rendered at 600 dpi. A dialog's
 * handler must be registered before the call that opens that dialog.
 */
#include "core/dbhouse.h"
#include "platform/report/printerlist.h"
#include "platform/report/report.h"
#include "platform/report/reportpagesetup.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportprintdialog.h"
#include "support/apptest.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

class ReportEngineTest : public AppTest {
protected:
    // One header row per group and `lines` lines spread over the groups in
    // order, `perGroup` to a group; line i has amount i.
    void fillBuffer(int lines, int perGroup, const QString& doc = QStringLiteral("RK2405010010001"))
    {
        // Both tables are emptied first, so a test sees only the documents it adds itself.
        sqlExec(QStringLiteral("delete from tb_khb"));
        sqlExec(QStringLiteral("delete from tb_mxb"));
        addDocument(lines, perGroup, doc);
    }

    // A document more in the buffer, after those there.
    void addDocument(int lines, int perGroup, const QString& doc)
    {
        // Ceiling division: 11 lines at 5 per group give (11 + 4) / 5 = 3 groups, and 20 lines at
        // 100 per group give 1.
        const int groups = (lines + perGroup - 1) / perGroup;
        // Each group gets its own master row keyed doc_g in zdjh, all with the same document
        // number and supplier name.
        for (int g = 1; g <= groups; ++g)
            sqlExec(QStringLiteral("insert into tb_khb(ddbh,khmc,zdjh,ddje) values(:d,:k,:z,:j)"),
                    {{"d", doc}, {"k", QStringLiteral("华联供货商")}, {"z", doc + QStringLiteral("_%1").arg(g)}, {"j", "66.00"}});
        for (int i = 1; i <= lines; ++i)
            sqlExec(QStringLiteral("insert into tb_mxb(ddbh,spmc,ddje,ywy,zdjh,ixh) values(:d,:s,:j,:y,:z,:i)"),
                    {{"d", doc}, {"s", QStringLiteral("商品%1").arg(i)}, {"j", QStringLiteral("%1.00").arg(i)},
                     {"y", i <= lines / 2 ? QStringLiteral("甲") : QStringLiteral("乙")},
                     {"z", doc + QStringLiteral("_%1").arg((i - 1) / perGroup + 1)}, {"i", i}});
        // Both dbhouse queries are closed after writing, as the numbering test also does before
        // each prepare, so the next report does not work from rows the queries held before.
        dbhouse->qkh.close();
        dbhouse->qdd.close();
    }

    // Maps the template's dataset names, such as qkhdb_s and qdddb_s, to the datasets dbhouse
    // hands out.
    static ReportDatasetResolver resolver()
    {
        return [](const QString& n) { return dbhouse->reportDataset(n); };
    }

    // A form: head, column titles, lines, totals; page number at the foot.
    static ReportTemplate formTemplate(double pageHeight)
    {
        // The page is 200 mm wide and pageHeight tall, with 5 mm margins above and below. A form
        // of five lines takes 10 + 5 + 5 × 5 + 5 = 45 mm.
        ReportTemplate t;
        t.title = QStringLiteral("测试单");
        t.page.setCustomSize(200, pageHeight);
        t.page.marginTop = t.page.marginBottom = 5;
        // Repeats for each row of the master dataset. The tests show each master row opening its
        // own page unless newPage is cleared.
        auto& mh = t.addSection(ReportSectionKind::MasterHeader, 10);
        mh.dataset = QStringLiteral("qkhdb_s");
        mh.add(ReportElement::field({0, 0, 100, 10}, QStringLiteral("单号 {qkhdb_s.ddbh} {qkhdb_s.khmc}")));
        t.addSection(ReportSectionKind::DetailHeader, 5).add(ReportElement::label({0, 0, 50, 5}, QStringLiteral("商品名称")));
        auto& d = t.addSection(ReportSectionKind::Detail, 5);
        d.dataset = QStringLiteral("qdddb_s");
        d.add(ReportElement::field({0, 0, 50, 5}, QStringLiteral("{qdddb_s.ixh}:{qdddb_s.spmc}")));
        // The master total sums ddje over the current master's lines only and prints with the 0.00
        // format, so 15 shows as 15.00.
        t.addSection(ReportSectionKind::MasterFooter, 5)
            .add(ReportElement::field({0, 0, 100, 5}, QStringLiteral("本单合计 {SUM(qdddb_s.ddje, master)}"), QStringLiteral("0.00")));
        // Added to the same band through section(), at x 100 beside the total, so pageText puts
        // the two on consecutive lines.
        t.section(ReportSectionKind::MasterFooter)->add(ReportElement::field({100, 0, 50, 5}, QStringLiteral("共{COUNT(qdddb_s, master)}行")));
        // The page sum has no format given, and the tests expect it to print as a bare number such
        // as 15. {pages} is the page count of the numbered run, not always of the whole print.
        t.addSection(ReportSectionKind::PageFooter, 5)
            .add(ReportElement::field({0, 0, 100, 5}, QStringLiteral("本页 {SUM(qdddb_s.ddje, page)} 第{page}页 共{pages}页")));
        return t;
    }

    // Keeps the lines of one page's text that start with prefix; an empty prefix keeps every line.
    QStringList itemsOf(const PreparedReport& r, int page, const QString& prefix)
    {
        QStringList out;
        for (const QString& l : r.pageText(page).split(QLatin1Char('\n')))
            if (l.startsWith(prefix))
                out << l;
        return out;
    }
};

} // namespace

TEST_F(ReportEngineTest, OneFormPerMasterRowWithItsOwnLinesAndThePageCount)
{
    // 11 lines at 5 per group give three masters. Their amounts sum to 1+…+5 = 15, 6+…+10 = 40,
    // and 11 alone.
    fillBuffer(11, 5);
    const PreparedReport r = prepareReport(formTemplate(100), resolver());
    ASSERT_EQ(r.pageCount(), 3);
    const QStringList heads = {QStringLiteral("1:商品1"), QStringLiteral("6:商品6"), QStringLiteral("11:商品11")};
    const int counts[] = {5, 5, 1};
    const char* totals[] = {"本单合计 15.00\n共5行", "本单合计 40.00\n共5行", "本单合计 11.00\n共1行"};
    for (int p = 0; p < 3; ++p) {
        const QStringList lines = itemsOf(r, p, QString());
        EXPECT_EQ(lines.first(), QStringLiteral("单号 RK2405010010001 华联供货商"));
        // Detail lines are the only ones that begin with digits and a colon, from the
        // "{ixh}:{spmc}" field.
        const QStringList rows = lines.filter(QRegularExpression(QStringLiteral("^\\d+:")));
        EXPECT_EQ(rows.size(), counts[p]);
        EXPECT_EQ(rows.first(), heads[p]);
        EXPECT_TRUE(r.pageText(p).contains(QString::fromUtf8(totals[p]))) << r.pageText(p).toStdString();
        // The page footer is the last element on each page; its sum covers only that page's lines.
        EXPECT_EQ(lines.last(), QStringLiteral("本页 %1 第%2页 共3页").arg(p == 0 ? 15 : p == 1 ? 40 : 11).arg(p + 1));
    }

    // Forms that do not start a page follow each other while they fit.
    ReportTemplate t = formTemplate(120);  // a body of 105 mm
    // With newPage off, two 45 mm forms share the first page. The third form moves on, and page
    // one's sum is 15 + 40 = 55.
    t.section(ReportSectionKind::MasterHeader)->newPage = false;
    const PreparedReport joined = prepareReport(t, resolver());
    ASSERT_EQ(joined.pageCount(), 2);  // 45 + 45 mm on the first page, then 30 mm
    EXPECT_EQ(itemsOf(joined, 0, QStringLiteral("本单合计")).size(), 2);
    EXPECT_EQ(itemsOf(joined, 1, QStringLiteral("本单合计")), QStringList{QStringLiteral("本单合计 11.00")});
    EXPECT_EQ(itemsOf(joined, 0, QStringLiteral("本页")), QStringList{QStringLiteral("本页 55 第1页 共2页")});
}

// A print of two documents, the first of two forms, the second of one form
// running over two pages: with the document number as the key each is
// numbered on its own pages; without a key, or with one the master does not
// have, the whole print is numbered together.
TEST_F(ReportEngineTest, PagesAreNumberedPerDocumentByTheKeyColumn)
{
    // RK01 has 7 lines at 5 per group, so two masters on two pages. RK02 is one master of 20 lines
    // that runs over two pages at this height, giving four pages in all.
    fillBuffer(7, 5, QStringLiteral("RK01"));
    addDocument(20, 100, QStringLiteral("RK02"));
    const struct {
        const char* key;
        QStringList numbers;
    } cases[] = {
        {"ddbh", {"第1页 共2页", "第2页 共2页", "第1页 共2页", "第2页 共2页"}},
        {"", {"第1页 共4页", "第2页 共4页", "第3页 共4页", "第4页 共4页"}},
        {"nosuch", {"第1页 共4页", "第2页 共4页", "第3页 共4页", "第4页 共4页"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Reset before each case so every prepare starts the datasets from their first row again.
        dbhouse->qkh.close();
        dbhouse->qdd.close();
        // The third argument is the key column. ddbh restarts numbering at each document number;
        // an empty or unknown column numbers the whole print as one run.
        const PreparedReport r = prepareReport(formTemplate(100), resolver(), QString::fromUtf8(c.key));
        ASSERT_EQ(r.pageCount(), 4);
        for (int p = 0; p < 4; ++p) {
            // The first two pages belong to RK01 and the last two to RK02, whatever the key.
            EXPECT_TRUE(r.pageText(p).startsWith(QStringLiteral("单号 %1").arg(p < 2 ? "RK01" : "RK02"))) << p;
            EXPECT_TRUE(itemsOf(r, p, QStringLiteral("本页")).value(0).endsWith(c.numbers[p]))
                << p << ": " << r.pageText(p).toStdString();
        }
    }
}

TEST_F(ReportEngineTest, ALongFormBreaksPagesKeepingRowsWholeAndRepeatingItsHead)
{
    // Twenty lines all in group _1 make one form. Their amounts total 20 × 21 / 2 = 210.
    fillBuffer(20, 100);  // one form of twenty lines
    ReportTemplate t = formTemplate(70);  // body 60 mm: head 10, titles 5, then rows of 5 above a 5 mm foot
    // Grouping on ywy splits the lines into 甲 (1-10, subtotal 55) and 乙 (11-20, subtotal 155).
    auto& gh = t.addSection(ReportSectionKind::GroupHeader, 5);
    gh.groupColumn = QStringLiteral("ywy");
    gh.add(ReportElement::field({0, 0, 50, 5}, QStringLiteral("业务员 {qdddb_s.ywy}")));
    t.addSection(ReportSectionKind::GroupFooter, 5)
        .add(ReportElement::field({0, 0, 50, 5}, QStringLiteral("小计 {SUM(qdddb_s.ddje, group)}")));
    t.addSection(ReportSectionKind::ReportFooter, 5)
        .add(ReportElement::field({0, 0, 50, 5}, QStringLiteral("总计 {SUM(qdddb_s.ddje, report)}")));
    const PreparedReport r = prepareReport(t, resolver());
    ASSERT_GE(r.pageCount(), 3);

    // The top of the 5 mm page-footer band. Every other element must end above it, with 0.001 mm
    // allowed for rounding, so no row runs into the foot.
    const double footTop = t.page.marginTop + t.page.contentHeight() - 5;
    int rows = 0;
    double sumOfPages = 0;
    for (int p = 0; p < r.pageCount(); ++p) {
        const QStringList lines = itemsOf(r, p, QString());
        EXPECT_EQ(lines.value(0), QStringLiteral("单号 RK2405010010001 华联供货商")) << "page " << p;
        EXPECT_EQ(lines.value(1), QStringLiteral("商品名称")) << "page " << p;
        double pageSum = 0;
        for (const QString& l : lines.filter(QRegularExpression(QStringLiteral("^\\d+:")))) {
            // The number before the colon is ixh, which equals the line's amount, so summing it
            // rebuilds the page's expected sum.
            pageSum += l.section(QLatin1Char(':'), 0, 0).toInt();
            ++rows;
        }
        // Checks the geometry of the prepared items directly, not only their text.
        for (const ReportElement& e : r.pages[size_t(p)].items) {
            if (!e.text.startsWith(QStringLiteral("本页"))) {
                EXPECT_LE(e.rect.bottom(), footTop + 0.001) << e.text.toStdString();
            }
        }
        EXPECT_EQ(lines.last(), QStringLiteral("本页 %1 第%2页 共%3页").arg(pageSum).arg(p + 1).arg(r.pageCount()));
        sumOfPages += pageSum;
        // The master footer prints once, on the form's last page only.
        EXPECT_EQ(lines.filter(QStringLiteral("本单合计")).size(), p == r.pageCount() - 1 ? 1 : 0);
    }
    EXPECT_EQ(rows, 20);
    EXPECT_EQ(sumOfPages, 210);
    // All pages are joined so that bands landing on any page can be found. The trailing "\n" in
    // the checks makes sure no other text follows those values on the same element.
    const QString all = [&] {
        QStringList s;
        for (int p = 0; p < r.pageCount(); ++p)
            s << r.pageText(p);
        return s.join(QLatin1Char('\n'));
    }();
    EXPECT_TRUE(all.contains(QStringLiteral("业务员 甲\n")));
    EXPECT_TRUE(all.contains(QStringLiteral("小计 55\n")));   // lines 1-10
    EXPECT_TRUE(all.contains(QStringLiteral("小计 155\n")));  // lines 11-20
    EXPECT_TRUE(all.contains(QStringLiteral("总计 210")));
    EXPECT_TRUE(all.contains(QStringLiteral("本单合计 210.00\n共20行")));
}

// Groups print in the order of the numbers in their keys, page group _2
// before _10, whatever order the dataset holds them in; a group's rows stay
// together in the dataset's order.
TEST_F(ReportEngineTest, GroupsFollowTheNumbersInTheirKeys)
{
    // Twelve groups of one line each, _1 to _12. The extra row 13 joins group _2 and has no ddbh.
    fillBuffer(12, 1);
    sqlExec(QStringLiteral("insert into tb_mxb(spmc,zdjh,ixh) values('商品2b','RK2405010010001_2',13)"));
    // A query of its own on adobd, outside the dbhouse resolver, so its sort order is under the
    // test's control.
    Query lines(QStringLiteral("lines"), &dbhouse->adobd);
    lines.sql().add(QStringLiteral("select * from tb_mxb"));
    // Sorted as text, _10 comes before _2, so the report has to order the groups by the numbers in
    // their keys itself.
    lines.setIndexFieldNames(QStringLiteral("zdjh;ixh"));  // text order: _1, _10, _11, _12, _2 ...
    ReportTemplate t;
    t.page.setCustomSize(200, 400);
    auto& gh = t.addSection(ReportSectionKind::GroupHeader, 5);
    gh.groupColumn = QStringLiteral("zdjh");
    gh.add(ReportElement::field({0, 0, 100, 5}, QStringLiteral("组 {lines.zdjh}")));
    auto& d = t.addSection(ReportSectionKind::Detail, 5);
    d.dataset = QStringLiteral("lines");
    d.add(ReportElement::field({0, 0, 50, 5}, QStringLiteral("{lines.spmc}")));
    // The resolver knows only "lines" and returns nullptr for any other name.
    const PreparedReport r = prepareReport(t, [&](const QString& n) { return n == QLatin1String("lines") ? &lines : nullptr; });
    ASSERT_EQ(r.pageCount(), 1);
    QStringList expected;
    // Expected: each group's header then its line, with 商品2b after 商品2 because its ixh of 13 sorts
    // after 2 within _2.
    for (int g = 1; g <= 12; ++g) {
        expected << QStringLiteral("组 RK2405010010001_%1").arg(g) << QStringLiteral("商品%1").arg(g);
        if (g == 2)
            expected << QStringLiteral("商品2b");
    }
    EXPECT_EQ(r.pageText(0).split(QLatin1Char('\n')), expected);
}

TEST_F(ReportEngineTest, UnknownDatasetsAndFieldsAreNamed)
{
    fillBuffer(1, 5);
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{qnothing_s.ddbh}", "报表模板引用的数据集 qnothing_s 不存在"},
        {"{qkhdb_s.nosuch}", "数据集 qkhdb_s 没有字段 nosuch"},
        {"{SUM(qjzd_s.djh, report)}", "SUM 和 COUNT 只能统计主数据集或明细数据集：qjzd_s"},
    };
    for (const Case& c : cases) {
        ReportTemplate t = formTemplate(100);
        // Each bad reference goes into the page footer of an otherwise valid form. prepareReport
        // must throw a ReportError whose message names the missing dataset or field, or the
        // aggregate's bad dataset. A normal return is a failure.
        t.section(ReportSectionKind::PageFooter)->add(ReportElement::field({0, 0, 10, 5}, QString::fromUtf8(c.text)));
        try {
            prepareReport(t, resolver());
            ADD_FAILURE() << c.text;
        } catch (const ReportError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

TEST_F(ReportEngineTest, PrintDialogRunsTheHookOnConfirmOnlyThenItsOwnChecks)
{
    fillBuffer(11, 5);
    Report report;
    report.setTemplate(formTemplate(100), programDir() + QStringLiteral("report/test.rmf"));
    report.setDatasets(resolver());
    int marks = 0;
    // The hook counts confirmations of the print dialog, including ones the dialog then rejects.
    report.onPrintDialogConfirmed = [&] { ++marks; };
    const QString pdf = programDir() + QStringLiteral("out.pdf");

    // Cancel: nothing runs.
    onDialog([](QDialog* d) { clickButton(d, QStringLiteral("btnCancel")); });
    // Cancelling returns false and never calls the hook.
    EXPECT_FALSE(report.print());
    EXPECT_EQ(marks, 0);

    // A page range out of order keeps the dialog open; OK again with a good
    // range and a file prints those pages; the hook ran both times.
    onDialog([&](QDialog* d) {
        auto* dlg = static_cast<ReportPrintDialog*>(d);
        EXPECT_EQ(dlg->cbPrinter->currentText(), ReportPrintDialog::pdfEntry());
        dlg->rbRange->setChecked(true);
        dlg->spFrom->setValue(3);
        dlg->spTo->setValue(2);
        clickButton(d, QStringLiteral("btnOk"));
        // The reversed range 3 to 2 keeps the dialog visible and shows the range message. The hook
        // has already run once by then, which is why the count is 2 afterwards.
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(msgs.contains(QStringLiteral("页码范围不正确：起始页不能大于结束页。")));
        dlg->spFrom->setValue(2);
        dlg->spTo->setValue(3);
        // Queues the file name that the following save-file prompt receives.
        msgs.answerText(pdf);
        clickButton(d, QStringLiteral("btnOk"));
    });
    EXPECT_TRUE(report.print());
    EXPECT_EQ(marks, 2);
    EXPECT_TRUE(QFile::exists(pdf));

    // Confirmed, then the file choice cancelled: counts as confirmed, prints nothing.
    QFile::remove(pdf);
    // No file name is queued, so the save prompt is cancelled. print() returns false, yet the hook
    // has counted a third confirmation.
    onDialog([](QDialog* d) { clickButton(d, QStringLiteral("btnOk")); });  // the file dialog answers "cancelled"
    EXPECT_FALSE(report.print());
    EXPECT_EQ(marks, 3);
    EXPECT_FALSE(QFile::exists(pdf));
}

// The tests see none of the machine's printers, so nothing here reaches a
// real one: a print without the dialog goes to a PDF beside the template.
// The print dialog offers the printers the program sees and starts on the
// default one, or on the PDF entry where there is no default.
TEST_F(ReportEngineTest, PrintsGoToThePrintersTheProgramSeesAndToPdfWithoutOne)
{
    // Under test the program sees no printers and no default printer.
    EXPECT_EQ(Printers::names(), QStringList());
    EXPECT_EQ(Printers::defaultName(), QString());
    fillBuffer(3, 3);
    Report report;
    report.setTemplate(formTemplate(100), programDir() + QStringLiteral("report/test.rmf"));
    report.setDatasets(resolver());
    // Without the dialog, the output goes to a PDF named after the template, here report/test.rmf
    // → report/test.pdf.
    report.showPrintDialog = false;
    EXPECT_TRUE(report.print());
    EXPECT_TRUE(QFile::exists(programDir() + QStringLiteral("report/test.pdf")));

    const QString pdf = ReportPrintDialog::pdfEntry();
    const struct {
        QStringList names;
        QString defaultName;
        QStringList offered;
        QString current;
    } cases[] = {
        {{}, {}, {pdf}, pdf},
        {{QStringLiteral("前台"), QStringLiteral("仓库")}, QStringLiteral("仓库"),
         {QStringLiteral("前台"), QStringLiteral("仓库"), pdf}, QStringLiteral("仓库")},
        {{QStringLiteral("前台")}, {}, {QStringLiteral("前台"), pdf}, pdf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.join(QLatin1Char(',')).toStdString());
        Printers::standIn(c.names, c.defaultName);
        ReportPrintDialog dlg(1, QStringLiteral("test.pdf"));
        Printers::standIn({});
        QStringList offered;
        for (int i = 0; i < dlg.cbPrinter->count(); ++i)
            offered << dlg.cbPrinter->itemText(i);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(dlg.cbPrinter->currentText(), c.current);
        // Only when a real printer is preselected is OK pressed, and its name must come back in
        // the settings.
        if (c.current != pdf) {
            clickButton(&dlg, QStringLiteral("btnOk"));
            EXPECT_EQ(dlg.settings().printerName, c.current);
        }
    }
}

TEST_F(ReportEngineTest, PreviewNavigatesPrintsWithBothHooksAndChangesMargins)
{
    fillBuffer(11, 5);
    Report report;
    report.setTemplate(formTemplate(100), programDir() + QStringLiteral("report/test.rmf"));
    report.setDatasets(resolver());
    QStringList calls;
    report.onPrintDialogConfirmed = [&] { calls << QStringLiteral("dialog"); };
    report.onPreviewPrint = [&] { calls << QStringLiteral("preview"); };
    const QString pdf = programDir() + QStringLiteral("preview.pdf");
    const QString png = programDir() + QStringLiteral("page.png");

    onDialog([&](QDialog* d) {
        // The preview is itself a dialog, so the outer handler receives it. The handlers set
        // inside run for the dialogs the preview opens.
        auto* pv = qobject_cast<ReportPreview*>(d);
        ASSERT_NE(pv, nullptr);
        EXPECT_EQ(pv->btnPrint->text(), QStringLiteral("打印"));
        EXPECT_EQ(pv->btnPrint->width(), 60);
        EXPECT_EQ(pv->btnPageSetup->text(), QStringLiteral("打印边距设置"));
        EXPECT_EQ(pv->btnPageSetup->width(), 100);
        // 11 lines at 5 per group make three forms, hence three pages.
        EXPECT_EQ(pv->lblPages->text(), QStringLiteral("/ 3 页"));
        clickButton(pv, QStringLiteral("btnLast"));
        // currentPage is zero-based, so the last of three pages is 2. The page spin box is
        // one-based, so one step back shows 2, which is index 1.
        EXPECT_EQ(pv->currentPage(), 2);
        EXPECT_FALSE(pv->btnNext->isEnabled());
        clickButton(pv, QStringLiteral("btnPrior"));
        EXPECT_EQ(pv->spPage->value(), 2);
        const int w100 = pv->lblPage->pixmap().width();
        pv->cbZoom->setCurrentText(QStringLiteral("200%"));
        // Doubling the zoom doubles the page picture's width, within 2 pixels of rounding.
        EXPECT_NEAR(pv->lblPage->pixmap().width(), 2 * w100, 2);

        // Printing: dialog cancelled first (no preview step), then confirmed.
        onDialog([](QDialog* pd) { clickButton(pd, QStringLiteral("btnCancel")); });
        clickButton(pv, QStringLiteral("btnPrint"));
        // A cancelled print dialog calls neither hook.
        EXPECT_EQ(calls, QStringList());
        onDialog([&](QDialog* pd) {
            msgs.answerText(pdf);
            clickButton(pd, QStringLiteral("btnOk"));
        });
        clickButton(pv, QStringLiteral("btnPrint"));
        // A confirmed print from the preview calls the dialog hook first and then the preview
        // hook.
        EXPECT_EQ(calls, (QStringList{QStringLiteral("dialog"), QStringLiteral("preview")}));
        EXPECT_TRUE(QFile::exists(pdf));

        // Wider margins on a taller sheet: one form still fits a page.
        onDialog([](QDialog* sd) {
            auto* ps = static_cast<ReportPageSetupDialog*>(sd);
            ps->cbPaper->setCurrentIndex(2);  // A4
            ps->edLeft->setValue(25);
            clickButton(sd, QStringLiteral("btnOk"));
        });
        clickButton(pv, QStringLiteral("btnPageSetup"));
        // The page setup writes back into the report's template and re-prepares. The taller A4
        // sheet still holds one form per page, and the first item moves to the new 25 mm left
        // margin.
        EXPECT_EQ(report.reportTemplate().page.paper, ReportPaper::A4);
        EXPECT_EQ(report.prepared().pageCount(), 3);
        EXPECT_DOUBLE_EQ(report.prepared().pages[0].items[0].rect.x(), 25);

        // The picture export is given page.png, and with three pages it writes page_1.png to
        // page_3.png.
        msgs.answerText(png);
        clickButton(pv, QStringLiteral("btnImage"));
        clickButton(pv, QStringLiteral("btnClose"));
    });
    report.showPreview();
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(QFile::exists(programDir() + QStringLiteral("page_%1.png").arg(i)));
    QImage img(programDir() + QStringLiteral("page_1.png"));
    // A4 is 210 mm wide. At 150 dpi that is 210 / 25.4 × 150 ≈ 1240 pixels.
    EXPECT_EQ(img.width(), qRound(210 / 25.4 * 150));
}

// What the preview writes, it says where, as a grid's export does: the
// PDF, one page's picture, a form of four pages as four pictures (the
// first and the last named, and their folder), the print to a file. Each
// box has 复制路径 and 打开文件夹, which opens the folder the files are in.
TEST_F(ReportEngineTest, TheFilesThePreviewWritesAreSaidWhereTheyAre)
{
    const QString dir = programDir() + QStringLiteral("out");
    QDir().mkpath(dir);
    // The completion message shows the folder with native separators, while the files are checked
    // with forward slashes.
    const QString native = QDir::toNativeSeparators(dir);
    const struct {
        const char* what;
        int lines;
        const char* button;
        QString typed, filter;
        QString told;
        // 16 lines at 5 per group make four one-page forms, so four pictures; 5 lines make a
        // single page and a single file with no number added.
        QStringList files;
    } cases[] = {
        {"导出PDF", 16, "btnPdf", dir + "/form", "PDF 文件 (*.pdf)", "导出PDF完毕！\n" + native + "/form.pdf", {"form.pdf"}},
        {"导出图片, one page", 5, "btnImage", dir + "/one", "PNG 图片 (*.png)", "导出图片完毕！\n" + native + "/one.png",
         {"one.png"}},
        {"导出图片, four pages", 16, "btnImage", dir + "/page", "PNG 图片 (*.png)",
         "导出图片完毕！共4页，每页一个文件，page_1.png 到 page_4.png，都在这个文件夹里：\n" + native,
         {"page_1.png", "page_2.png", "page_3.png", "page_4.png"}},
        {"打印到文件", 16, "btnPrint", dir + "/print", "", "已打印到文件！\n" + native + "/print.pdf", {"print.pdf"}},
    };
    // With this set, the OpenFolder answer is recorded as a Desktop request, which the test then
    // checks.
    msgs.desktopOpens = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fillBuffer(c.lines, 5);
        Report report;
        report.setTemplate(formTemplate(100), programDir() + QStringLiteral("report/test.rmf"));
        report.setDatasets(resolver());
        msgs.clear();
        onDialog([&](QDialog* pv) {
            // Printing goes through the print dialog. There the PDF entry is chosen, and the file
            // name and the OpenFolder answer are queued for the prompts that follow.
            if (QString::fromLatin1(c.button) == QStringLiteral("btnPrint")) {
                onDialog([&](QDialog* pd) {
                    child<QComboBox>(pd, QStringLiteral("cbPrinter"))->setCurrentText(ReportPrintDialog::pdfEntry());
                    msgs.answerText(c.typed);
                    msgs.answer(Msg::OpenFolder);
                    clickButton(pd, QStringLiteral("btnOk"));
                });
            } else {
                // The other exports use a save prompt. Its scripted answer carries both the typed
                // name and the filter chosen.
                Msg::Answer save;
                save.text = c.typed;
                save.filter = c.filter;
                msgs.answers.push_back(save);
                msgs.answer(Msg::OpenFolder);
            }
            clickButton(pv, QString::fromLatin1(c.button));
            clickButton(pv, QStringLiteral("btnClose"));
        });
        report.showPreview();
        for (const QString& file : c.files)
            EXPECT_TRUE(QFile::exists(dir + "/" + file)) << file.toStdString();
        // The first message box shown is the completion notice, which must offer OK, 复制路径 and
        // 打开文件夹.
        const auto told = std::find_if(msgs.shown.begin(), msgs.shown.end(),
                                       [](const Msg::Request& r) { return r.kind == Msg::Request::Box; });
        ASSERT_NE(told, msgs.shown.end()) << msgs.texts().join('\n').toStdString();
        EXPECT_EQ(told->text, c.told);
        EXPECT_EQ(told->buttons, Msg::Ok | Msg::CopyPath | Msg::OpenFolder);
        ASSERT_FALSE(msgs.shown.empty());
        // Answering OpenFolder leaves a Desktop request for the output folder as the last thing
        // shown.
        EXPECT_EQ(msgs.shown.back().kind, Msg::Request::Desktop);
        EXPECT_EQ(msgs.shown.back().text, dir);
        for (const QString& file : c.files)
            QFile::remove(dir + "/" + file);
        // Drops any handler a case did not use, so it cannot catch the next case's dialogs.
        forgetDialogHandlers();
    }
}

TEST_F(ReportEngineTest, MissingTemplateIsNamedAndDropsThePreviousOne)
{
    Report report;
    report.setTemplate(formTemplate(100), QStringLiteral("old.rmf"));
    const QString missing = programDir() + QStringLiteral("report/sdgrk7.rmf");
    // Loading a missing file fails and names the full path. It also clears the template set
    // before, so prepare() then fails.
    EXPECT_FALSE(report.loadFromFile(missing));
    EXPECT_EQ(msgs.last(), QStringLiteral("报表模板文件不存在：") + missing);
    EXPECT_FALSE(report.hasTemplate());
    EXPECT_FALSE(report.prepare());
}

namespace {
// The page size pdfinfo reports, in whole millimetres.
QSize pdfPageSizeMm(const QString& pdf)
{
    QProcess p;
    // Waits up to 30 seconds for pdfinfo. If it never runs, nothing is read and the empty size
    // returned makes the comparison fail.
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (l.startsWith(QStringLiteral("Page size:"))) {
            // A line such as "Page size: 595.276 x 841.89 pts" splits into width, "x" and height
            // in points. Dividing by 72 and multiplying by 25.4 turns 595.276 into 210 mm.
            const QStringList parts = l.mid(10).simplified().split(QLatin1Char(' '));
            return QSize(qRound(parts.value(0).toDouble() / 72 * 25.4), qRound(parts.value(2).toDouble() / 72 * 25.4));
        }
    return {};
}
} // namespace

// A sheet wider than tall (the third and half of A4) comes out as it is
// laid out, through the PDF export and through the printer.
TEST_F(ReportEngineTest, PdfPagesHaveTheSheetSizeOfEveryPaper)
{
    fillBuffer(3, 5);
    // Third and Half are expected wider than tall even in portrait, 241 × 93 and 241 × 140 mm. A4
    // swaps its sides in landscape.
    const struct { ReportPaper paper; ReportOrientation o; QSize mm; } cases[] = {
        {ReportPaper::Third, ReportOrientation::Portrait, {241, 93}},
        {ReportPaper::Half, ReportOrientation::Portrait, {241, 140}},
        {ReportPaper::A4, ReportOrientation::Portrait, {210, 297}},
        {ReportPaper::A4, ReportOrientation::Landscape, {297, 210}},
    };
    for (const auto& c : cases) {
        ReportTemplate t = formTemplate(93);
        t.page.setPaper(c.paper);
        t.page.orientation = c.o;
        const PreparedReport r = prepareReport(t, resolver());
        const QString a = programDir() + QStringLiteral("export.pdf");
        // Both the export and a PDF-format QPrinter must give the same sheet size.
        exportPdf(r, a, FileWrite::Existing::Replace);
        EXPECT_EQ(pdfPageSizeMm(a), c.mm) << "export " << int(c.paper) << " " << int(c.o);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString b = programDir() + QStringLiteral("printer.pdf");
        printer.setOutputFileName(b);
        ASSERT_TRUE(printReport(printer, r));
        EXPECT_EQ(pdfPageSizeMm(b), c.mm) << "printer " << int(c.paper) << " " << int(c.o);
    }
}

namespace {

// One text element alone on a sheet of 60 x 20 mm, printed at 600 dpi.
QImage printedCell(ReportElement e)
{
    ReportTemplate t;
    t.page.setCustomSize(60, 20);
    // With no margins, the element's millimetre rectangle maps straight onto page pixels.
    t.page.marginLeft = t.page.marginTop = t.page.marginRight = t.page.marginBottom = 0;
    t.addSection(ReportSectionKind::PageHeader, 20).add(e);
    // No dataset is needed, so the resolver is empty. The page is rendered at 600 dpi, about 23.6
    // pixels per mm.
    return pageImage(prepareReport(t, {}), 0, 600);
}

// The box holding every dark pixel of an image (null when none).
QRect inkBox(const QImage& img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 160)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// Printed texts keep off the borders of their cells, and a text too long
// for its cell prints as many whole characters as fit: what shows is the
// print of a beginning of the text, never a character cut through.
TEST_F(ReportEngineTest, TextKeepsAnInnerMarginAndIsCutAtAWholeCharacter)
{
    // A cell 30 mm wide and 6 mm tall, 10 mm from the left and 5 mm from the top.
    const QRectF cell(10, 5, 30, 6);
    struct Case {
        const char* what;
        ReportElementKind kind;
        ReportHAlign align;
        ReportVAlign valign;
        double height;
        QString text;
    } cases[] = {
        {"a long name", ReportElementKind::Field, ReportHAlign::Left, ReportVAlign::Middle, 6,
         QStringLiteral("特级精制山东烟台红富士苹果礼盒装")},
        {"a long number, right", ReportElementKind::Field, ReportHAlign::Right, ReportVAlign::Middle, 6,
         QStringLiteral("12345678901234567890.55")},
        {"a long title, centred", ReportElementKind::Label, ReportHAlign::Center, ReportVAlign::Middle, 6,
         QStringLiteral("华联超市连锁有限公司进货验收单")},
        {"a short one at the top", ReportElementKind::Field, ReportHAlign::Left, ReportVAlign::Top, 6, QStringLiteral("苹果")},
        {"a short one at the bottom right", ReportElementKind::Field, ReportHAlign::Right, ReportVAlign::Bottom, 6,
         QStringLiteral("12.50")},
        {"a remark of many lines", ReportElementKind::Memo, ReportHAlign::Left, ReportVAlign::Top, 9,
         QStringLiteral("备注：本批货物须冷藏保存，到货后当日验收入库，包装破损的不得入库，另行通知供货商退换处理")},
    };
    const double dotsPerMm = 600 / 25.4;
    // 0.3 mm at 600 dpi is about 7.1 pixels.
    const double margin = 0.3 * dotsPerMm;  // at least this much room inside the borders
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto cellWith = [&](const QString& text) {
            ReportElement e = c.kind == ReportElementKind::Memo ? ReportElement::memo(cell, text)
                                                                : ReportElement::field(cell, text);
            // The Label case is built by the field factory and then has its kind switched, so only
            // the kind differs between those cases.
            e.kind = c.kind;
            e.rect.setHeight(c.height);
            e.align = c.align;
            e.valign = c.valign;
            return e;
        };
        const QImage printed = printedCell(cellWith(c.text));
        const QRect ink = inkBox(printed);
        ASSERT_FALSE(ink.isNull()) << "something prints";
        // The cell in pixels, shrunk by the margin on every side; for example its left edge is 10
        // × 23.62 + 7.1 ≈ 243.3. All ink must fall inside it.
        const QRectF inside(cell.x() * dotsPerMm + margin, cell.y() * dotsPerMm + margin,
                            cell.width() * dotsPerMm - 2 * margin, c.height * dotsPerMm - 2 * margin);
        EXPECT_TRUE(inside.contains(QRectF(ink))) << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                                                  << ink.height();

        // The same as the print of a beginning of the text in a cell with
        // room to spare (wider where it grows, or taller for the lines).
        bool whole = false;
        // Tries the longest prefix first and shortens it one character at a time until some
        // prefix, printed with room to spare, matches the cut print pixel for pixel.
        for (qsizetype n = c.text.size(); n >= 1 && !whole; --n) {
            ReportElement roomy = cellWith(c.text.left(n));
            // The cell grows only away from the text's anchor. A memo grows down to 20 mm;
            // left-aligned text grows right to 60 mm; right-aligned text grows left to 0; centred
            // text grows 10 mm each side, so its centre stays at 25 mm and the glyphs land in the
            // same place.
            if (c.kind == ReportElementKind::Memo)
                roomy.rect.setBottom(20);
            else if (c.align == ReportHAlign::Left)
                roomy.rect.setRight(60);
            else if (c.align == ReportHAlign::Right)
                roomy.rect.setLeft(0);
            else
                roomy.rect.adjust(-10, 0, 10, 0);
            whole = printedCell(roomy) == printed;
        }
        EXPECT_TRUE(whole);
    }
}
