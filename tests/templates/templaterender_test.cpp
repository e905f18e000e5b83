// The shipped templates printed over a filled print buffer: every form
// prints its document's facts, lines and totals, one sheet per page group,
// and every text lies inside the margins with room for what it prints.
#include "support/apptest.h"
#include "templatekinds.h"

#include "core/dbhouse.h"
#include "core/global.h"
#include "core/printbuffer.h"
#include "finance/periodstatement.h"
#include "finance/data/financerows.h"
#include "finance/statementprint.h"
#include "platform/report/reportengine.h"
#include "platform/report/reportexpr.h"

#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <functional>

namespace {

// Filled into the header's gsmc; the document forms print it directly before their title, so the
// tests expect company + title as one text.
const QString company = QStringLiteral("杭州沐衡商贸有限公司");
// Every header and line gets this document number, and "_N" appended to it forms the page-group
// key in zdjh.
const QString docNo = QStringLiteral("RK2405060010001");
// The counterparty name that header and lines carry in khmc and that the forms must print.
const QString party = QStringLiteral("华东五金机电批发部");
// The longest amount in capitals a form is expected to hold.
const QString capitals = QStringLiteral("壹拾贰万叁仟肆佰伍拾陆元柒角捌分");

// Every element of every page lies inside the margins, and every one-line
// text has room for what it prints (a wider text would be cut off).
void expectLaidOutInside(const PreparedReport& r)
{
    // Prepared page items are measured in millimetres from the sheet's corner, so the content area
    // starts at the left and top margins and spans the sheet less both margins.
    const ReportPage& p = r.page;
    const QSizeF sheet = p.sheetSize();
    const QRectF content(p.marginLeft, p.marginTop, sheet.width() - p.marginLeft - p.marginRight,
                         sheet.height() - p.marginTop - p.marginBottom);
    // The image is only a paint device that carries the resolution for the font metrics. Its pixel
    // size does not matter. 23622 dots per metre is 600 / 0.0254, rounded.
    QImage device(10, 10, QImage::Format_RGB32);
    device.setDotsPerMeterX(23622);  // 600 dpi, as the PDF is written
    device.setDotsPerMeterY(23622);
    // Converts between the element rectangles in mm and the metrics in device pixels. For example,
    // a 20 mm wide field is about 472 px.
    const double pxPerMm = 600 / 25.4;
    for (int i = 0; i < r.pageCount(); ++i) {
        for (const ReportElement& e : r.pages[size_t(i)].items) {
            const QRectF rc = e.rect.normalized();  // lines may have no height or width
            // 0.001 mm of slack absorbs floating-point rounding in the engine's placement.
            EXPECT_TRUE(rc.left() >= content.left() - 0.001 && rc.right() <= content.right() + 0.001
                        && rc.top() >= content.top() - 0.001 && rc.bottom() <= content.bottom() + 0.001)
                << "page " << i + 1 << ": " << elementKindName(e.kind).toStdString() << " " << e.text.toStdString()
                << " lies outside the margins";
            const QString text = e.text;
            // Each element's own report font is measured, so a larger or bold font needs
            // correspondingly more room.
            const QFontMetricsF fm(reportFont(e.font), &device);
            // Memos wrap. Laying the text out in a box of the usable width and an unbounded height
            // (1e6 px) gives the height it needs. For example, a 30 mm memo wraps at 29 mm, about
            // 685 px.
            if (e.kind == ReportElementKind::Memo) {
                // The renderer keeps 0.5 mm free on the left and right, 0.25 mm above and below.
                const double height = fm.boundingRect(QRectF(0, 0, (rc.width() - 1.0) * pxPerMm, 1e6), Qt::TextWordWrap, text)
                                          .height() / pxPerMm;
                EXPECT_LE(height, rc.height() - 0.5) << "page " << i + 1 << ": \"" << text.toStdString() << "\" needs "
                                                     << height << " mm of height in " << rc.height() << " mm";
            } else if (e.kind == ReportElementKind::Field || e.kind == ReportElementKind::Label) {
                const double width = fm.horizontalAdvance(text) / pxPerMm;
                EXPECT_LE(width, rc.width() - 1.0) << "page " << i + 1 << ": \"" << text.toStdString() << "\" needs "
                                                   << width << " mm in " << rc.width() << " mm";
            }
        }
    }
}

class TemplateRender : public AppTest {
protected:
    // Builds a named-parameter insert from the map's keys. Names and placeholders come from the
    // same pass in the map's key order, so each :key lines up with its column. Every key must be a
    // column of the table.
    void insert(const QString& table, const QVariantMap& row)
    {
        QStringList names, params;
        for (auto it = row.begin(); it != row.end(); ++it) {
            names << it.key();
            params << QLatin1Char(':') + it.key();
        }
        sqlExec(QStringLiteral("insert into %1(%2) values(%3)").arg(table, names.join(QLatin1Char(',')), params.join(QLatin1Char(','))), row);
    }

    // Clears both print-buffer tables, so each fill starts from nothing and no rows of an earlier
    // test reach the print.
    void emptyBuffer()
    {
        sqlExec(QStringLiteral("delete from tb_khb"));
        sqlExec(QStringLiteral("delete from tb_mxb"));
    }

    // The group argument goes into zdjh, the key that ties this header to its lines. The quantity
    // with three decimals and the amount matching the capitals are long on purpose, to exercise
    // the field widths.
    QVariantMap header(const QString& group)
    {
        return {{"ddbh", docNo}, {"khbh", QStringLiteral("80012")}, {"khmc", party},
                {"khdz", QStringLiteral("浙江省杭州市拱墅区湖墅南路188号")}, {"pyzjh", QString()},
                {"lxr", QStringLiteral("王建国")}, {"lxdh", QStringLiteral("0571-88886666")}, {"ywy", QStringLiteral("李明")},
                {"ddsl", QStringLiteral("12345.255")}, {"ddje", QStringLiteral("123456.78")}, {"drq", QStringLiteral("2024-05-06")},
                {"czy", QStringLiteral("张会计")}, {"bzsm", QStringLiteral("月底前结清")}, {"htbh", QStringLiteral("HT-2024-015")},
                {"ddzt", QString()}, {"zdjh", group}, {"jedx", capitals}, {"gsmc", company},
                {"gsdh", QStringLiteral("0571-87654321")}, {"gsdz", QStringLiteral("杭州市西湖区文三路100号")},
                {"drckmc", QStringLiteral("城东分店")}, {"dcckmc", QStringLiteral("总仓")}};
    }

    // Values are derived from i. With i = 12: spbh "10012" (i padded to four digits after a 1),
    // ddsl "1200.255" and ddje "1500.00". The line names differ by number, so the tests can tell
    // the first line from the last.
    QVariantMap line(int i, const QString& group)
    {
        return {{"ddbh", docNo}, {"khbh", QStringLiteral("80012")}, {"khmc", party},
                {"spbh", QStringLiteral("1%1").arg(i, 4, 10, QLatin1Char('0'))},
                {"spmc", QStringLiteral("不锈钢内六角螺丝%1号").arg(i)}, {"xhgg", QStringLiteral("M6×30")},
                {"dw", QStringLiteral("盒")}, {"ddsl", QStringLiteral("%1.255").arg(i * 100)}, {"dj", QStringLiteral("12.50")},
                {"ddje", QStringLiteral("%1.00").arg(i * 125)}, {"czy", QStringLiteral("张会计")}, {"drq", QStringLiteral("2024-05-06")},
                {"bzsm", QStringLiteral("轻放")}, {"jhdj", 10.5}, {"zdjh", group}, {"ixh", i},
                {"scrq", QStringLiteral("2024-01-15")}, {"yxrq", QStringLiteral("2026-01-14")}, {"qx", QStringLiteral("24")},
                {"qxdw", QStringLiteral("月")}, {"ph", QStringLiteral("B240115")}, {"pzwh", QStringLiteral("ZZ-1001")}};
    }

    // A document of `lines` lines in page groups of `perGroup`.
    void fillDocument(int lines, int perGroup)
    {
        Transaction tr(dbhouse->adoconn);  // one write of the file, not one per row
        emptyBuffer();
        // One header per page group, ceil(lines / perGroup). For example, 7 lines in groups of 5
        // give (7 + 4) / 5 = 2 headers, keyed docNo_1 and docNo_2.
        for (int g = 1; g <= (lines + perGroup - 1) / perGroup; ++g)
            insert(QStringLiteral("tb_khb"), header(docNo + QStringLiteral("_%1").arg(g)));
        for (int i = 1; i <= lines; ++i)
            insert(QStringLiteral("tb_mxb"), line(i, docNo + QStringLiteral("_%1").arg((i - 1) / perGroup + 1)));
        tr.commit();
    }

    // Two counterparties, of three lines and two; the lines carry no number.
    void fillCounterpartyStatement()
    {
        Transaction tr(dbhouse->adoconn);
        emptyBuffer();
        // Both counterparties share an empty group key. The print must therefore part them by
        // counterparty, not by page group.
        for (const QString& code : {QStringLiteral("80012"), QStringLiteral("80013")}) {
            QVariantMap h = header(QString());
            h["khbh"] = code;
            h["khmc"] = code == QLatin1String("80012") ? party : QStringLiteral("西城日杂商店");
            insert(QStringLiteral("tb_khb"), h);
            for (int i = 1; i <= (code == QLatin1String("80012") ? 3 : 2); ++i) {
                QVariantMap l = line(i, QString());
                l["khbh"] = code;
                // Without ixh the stored line has no number, so any number printed comes from the
                // template itself. This is what lets the test see the numbering restart for each
                // counterparty.
                l.remove("ixh");
                insert(QStringLiteral("tb_mxb"), l);
            }
        }
        tr.commit();
    }

    // A statement line as the statement windows write it: quantity and
    // amount as text in their shortest form, the price with the decimals of
    // the paper settings, money rounded.
    struct StatementLine {
        const char* strdrq;
        const char* ddbh;
        const char* spmc;
        const char* sl;
        const char* dj;
        const char* je;
        // Held as QVariant so that {} binds a null and leaves yfkje, qkje or ye empty on lines
        // without a payment, debt or balance.
        QVariant paid, owed, credit;
        const char* note;
    };

    // One month as the statement windows lay it out: an opening balance, a sale, a payment, a
    // subtotal, a return and an earlier payment placed after them, then the total. The test
    // expects the total's paid and owed figures printed with two decimals, as 400.00 and 225.00.
    static std::vector<StatementLine> monthOfLines()
    {
        return {
            {"上期余额(欠款)", "", "", "", "", "1000", 500.0, 500.0, {}, ""},
            {"2024-05-06", "CK2405060010001", "不锈钢内六角螺丝", "10", "12.50", "125", {}, {}, {}, ""},
            {"2024-05-20", "", "客户付款", "", "", "", 300.0, {}, {}, "货款"},
            {"小计", "", "", "", "", "125", 300.0, {}, {}, ""},
            {"2024-05-25(退货)", "CT2405250010001", "不锈钢内六角螺丝", "-2", "12.50", "-25", {}, {}, {}, ""},
            {"2024-05-03", "", "客户付款.", "", "", "", 100.0, {}, {},
             "定金(所在月份没有销售明细记录,财务对账放到最后了)"},
            {"总计", "", "", "", "", "125", 400.0, 225.0, 0.0, ""},
        };
    }

    // The defaults give the one-month statement for the usual counterparty. The fixed-decimals
    // test passes its own long name, code and lines.
    void fillPeriodStatement(const QString& name = party, const std::vector<StatementLine>& lines = monthOfLines(),
                             const QString& code = QStringLiteral("80012"))
    {
        Transaction tr(dbhouse->adoconn);
        emptyBuffer();
        QVariantMap h = header(QStringLiteral("CK2405060010001_1"));
        h["khbh"] = code;
        h["khmc"] = name;
        h["ddbh"] = QString();
        // The chained assignment sets both ddsl and ddje to "0". The statement's figures come from
        // its lines, not its header.
        h["ddsl"] = h["ddje"] = QStringLiteral("0");
        h["jedx"] = QString();
        // The period text goes into bzsm, and the period statement test expects it printed
        // verbatim.
        h["bzsm"] = QStringLiteral("账期：2024-05-01 到 2024-05-31");
        insert(QStringLiteral("tb_khb"), h);
        int i = 0;
        for (const StatementLine& r : lines) {
            // ixh numbers the lines from 1 in the order of the list, which keeps the earlier
            // payment after the return.
            ++i;
            insert(QStringLiteral("tb_mxb"),
                   {{"strdrq", QString::fromUtf8(r.strdrq)}, {"ddbh", QString::fromUtf8(r.ddbh)}, {"khbh", code},
                    {"khmc", name}, {"spmc", QString::fromUtf8(r.spmc)}, {"xhgg", QString()}, {"dw", QString()},
                    {"ddsl", QString::fromUtf8(r.sl)}, {"dj", QString::fromUtf8(r.dj)}, {"ddje", QString::fromUtf8(r.je)},
                    {"drq", QStringLiteral("2024-06-01")}, {"bzsm", QString::fromUtf8(r.note)},
                    {"zdjh", QStringLiteral("CK2405060010001_1")}, {"ixh", i}, {"yfkje", r.paid}, {"qkje", r.owed},
                    {"ye", r.credit}});
        }
        tr.commit();
    }

    void fillVoucher()
    {
        // The voucher table is cleared first, so the form prints exactly this one row. je is bound
        // as a number, and the test expects it printed as 123456.78.
        sqlExec(QStringLiteral("delete from x_hkdyb"));
        insert(QStringLiteral("x_hkdyb"), {{"drq", QStringLiteral("2024-05-06")}, {"dwmc", party}, {"skfs", QStringLiteral("银行转账")},
                                           {"je", 123456.78}, {"jedx", capitals}, {"zy", QStringLiteral("四月货款")},
                                           {"czy", QStringLiteral("张会计")}, {"cn", QString()}, {"djh", QStringLiteral("CW24050600100001")}});
    }

    void fillLoanSlip()
    {
        // Cleared first so the loan slip prints exactly this one row.
        sqlExec(QStringLiteral("delete from x_jzddy"));
        insert(QStringLiteral("x_jzddy"), {{"dwmc", QStringLiteral("销售部")}, {"jbr", QStringLiteral("李明")}, {"jkr", QStringLiteral("王建国")},
                                           {"drq", QStringLiteral("2024-05-06")}, {"jedx", capitals},
                                           {"djh", QStringLiteral("JZ240506001")}});
    }

    // The own company as 公司信息设置 keeps it; a stock-in of one line from
    // supplier G001, stored and in the entry window's scratch lines, and a
    // stock-out of one line to customer K001, each of 3 at price for amount.
    void storeDocuments(const QString& price, const QString& amount)
    {
        // Updates every row of the company table, so whichever row the prints read carries this
        // name, address and phone.
        sqlExec(QStringLiteral("update dd_yfgsmcb set gsmc='城南五金商行',gsdh='0571-12345678',gsdz='杭州市城南路9号'"));
        sqlExec(QStringLiteral("insert into dd_gysmcb(gysbh,gysmc) values('G001',:k)"), {{"k", party}});
        // price and amount are bound as strings, so the value stored, such as 17.718, is the one
        // the decimals test expects to see rounded or whole.
        sqlExec(QStringLiteral("insert into dd_rkhzb(ddbh,khbh,khmc,drq,je) values('RK2405060010001','G001',:k,'2024-05-06',:je)"),
                {{"k", party}, {"je", amount}});
        sqlExec(QStringLiteral("insert into dd_rkmxb(ddbh,khbh,khmc,spbh,spmc,sl,dj,je,drq) "
                               "values('RK2405060010001','G001',:k,'SP001','镀锌角钢',3,:dj,:je,'2024-05-06')"),
                {{"k", party}, {"dj", price}, {"je", amount}});
        // Copies the stored stock-in lines into the entry window's scratch table, with an empty
        // cgdh, so the entry-window fill prints the same line as the stored document.
        sqlExec(QStringLiteral("insert into dd_rkmxbls(ddbh,cgdh,khbh,khmc,spbh,spmc,sl,dj,je) "
                               "select ddbh,'',khbh,khmc,spbh,spmc,sl,dj,je from dd_rkmxb"));
        sqlExec(QStringLiteral("insert into dd_khmcb(khbh,khmc,lxr,lxdh) values('K001','城东便利店','陈老板','136')"));
        sqlExec(QStringLiteral("insert into dd_ckhzb(xsdh,khbh,khmc,drq,je) values('CK2405070010001','K001','城东便利店','2024-05-07',:je)"),
                {{"je", amount}});
        sqlExec(QStringLiteral("insert into dd_ckmxb(xsdh,khbh,khmc,spbh,spmc,sl,dj,je,drq) "
                               "values('CK2405070010001','K001','城东便利店','SP001','镀锌角钢',3,:dj,:je,'2024-05-07')"),
                {{"dj", price}, {"je", amount}});
    }

    PreparedReport prepare(const QString& name)
    {
        // Every report dataset is closed first, so none stays open with the rows of a previous
        // fill when the template is prepared.
        for (const QString& n : dbhouse->reportDatasetNames())
            dbhouse->reportDataset(n)->close();
        const ReportTemplate t = loadTemplate(programDir() + QStringLiteral("report/") + name + QStringLiteral(".rmf"));
        // The engine looks up each dataset the template names through dbhouse, so a template can
        // only read datasets the program registers.
        return prepareReport(t, [](const QString& n) { return dbhouse->reportDataset(n); });
    }

    // The text of the printed PDF, as a reader of the file gets it. With
    // TEMPLATE_PDF_DIR set the PDFs are kept there, to look at the forms.
    QString pdfText(const PreparedReport& r, const QString& name)
    {
        // Without the variable the PDF goes next to the program and is replaced on each print of
        // the same template.
        const QString dir = qEnvironmentVariableIsSet("TEMPLATE_PDF_DIR")
            ? qEnvironmentVariable("TEMPLATE_PDF_DIR") + QLatin1Char('/')
            : programDir();
        const QString pdf = dir + name + QStringLiteral(".pdf");
        exportPdf(r, pdf, FileWrite::Existing::Replace);
        QProcess p;
        // pdftotext must be on the PATH. -layout keeps the words of a printed line together in
        // their columns, and "-" sends the text to standard output. If the tool is missing or
        // hangs past 30 s, the two expectations below fail.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Prints a template over the buffer as it stands: it gives the pages
    // expected, lays them out inside the margins, and the PDF's text holds
    // each of the texts. Returns that text.
    QString expectPrinted(const QString& name, int pages, const QStringList& texts)
    {
        // The page count, the layout check and the text check all run on one prepared report, so
        // the PDF holds exactly the pages counted.
        const PreparedReport r = prepare(name);
        EXPECT_EQ(r.pageCount(), pages);
        expectLaidOutInside(r);
        const QString text = pdfText(r, name);
        for (const QString& s : texts)
            EXPECT_TRUE(text.contains(s)) << "missing " << s.toStdString() << " in\n" << text.toStdString();
        return text;
    }
};

// The paper of a document form by the character after the family's letters.
ReportPaper paperOf(const QString& name)
{
    // The paper is read from the character at index 5, right after a five-letter family such as
    // sdgrk. For example, "sdgck2w" gives '2', Half; "sdgrk1t" gives '1', A4; "sdgrkt" gives 't'
    // and "sdgrk" (too short) gives a null char, both Third.
    const QChar c = name.size() > 5 ? name.at(5) : QChar();
    return c == QLatin1Char('2') ? ReportPaper::Half : c == QLatin1Char('1') ? ReportPaper::A4 : ReportPaper::Third;
}

} // namespace

// The 36 document forms: a document of more lines than a group holds prints
// one sheet per page group, each with the whole document's facts and totals.
TEST_F(TemplateRender, DocumentFormsPrintOneSheetPerPageGroupWithTheirFactsAndTotals)
{
    for (const QString& name : templateNames()) {
        // Only templates of the documents kind are kept, by comparing kind addresses. This drops
        // the 9 non-document names and leaves 45 - 9 = 36 forms. db and bs already map to other
        // kinds, so their name checks change nothing.
        if (&kindOf(name) != &kindOf(QStringLiteral("sdgrk")) || name == QLatin1String("db") || name == QLatin1String("bs"))
            continue;
        SCOPED_TRACE(name.toStdString());
        const ReportPaper paper = paperOf(name);
        // The group sizes match the papers' line counts, 5 for a third and 9 for a half. 280 lines
        // make an A4 group so large that 12 lines stay one group.
        const int perGroup = paper == ReportPaper::Third ? 5 : paper == ReportPaper::Half ? 9 : 280;
        // Third and half papers get two lines more than a group, 7 or 11, which forces a second
        // group and sheet. A4 gets 12 lines in one group.
        const int lines = paper == ReportPaper::A4 ? 12 : perGroup + 2;
        fillDocument(lines, perGroup);
        const int groups = (lines + perGroup - 1) / perGroup;
        // Forms whose names end in "dj" ("wdj", "w_dj") print no unit price, amount or capitals.
        const bool price = !name.endsWith(QLatin1String("dj"));
        const ReportTemplate t = loadTemplate(programDir() + QStringLiteral("report/") + name + QStringLiteral(".rmf"));
        // The first and last line names, plus the last line's quantity (for 7 lines "700.255"),
        // prove every group printed. The page label uses the group count for both numbers, so only
        // the last sheet's label is checked, e.g. "第 2 页 / 共 2 页".
        QStringList expected = {company + t.title, docNo, party, QStringLiteral("不锈钢内六角螺丝1号"),
                                QStringLiteral("不锈钢内六角螺丝%1号").arg(lines), QStringLiteral("12345.255"), QStringLiteral("%1.255").arg(lines * 100),
                                QStringLiteral("第 %1 页 / 共 %1 页").arg(groups), QStringLiteral("王建国"), QStringLiteral("0571-88886666")};
        if (price)
            expected << capitals << QStringLiteral("123456.78") << QStringLiteral("12.50");
        const QString text = expectPrinted(name, groups, expected);
        // The capitals must be absent, not just optional, on the price-less forms.
        EXPECT_EQ(text.contains(capitals), price);
        // The operator line is in each sheet's foot, so it appears once per page group.
        EXPECT_EQ(text.count(QStringLiteral("制单：张会计")), groups);
    }
}

// A whole sheet runs a long document over several pages, with the head and
// the column titles again on each and the totals once at the end.
TEST_F(TemplateRender, AWholeSheetContinuesALongDocumentOnItsNextPages)
{
    // 80 lines in one group on the A4 form must overflow one page. The engine then continues the
    // group on further pages rather than starting new groups.
    fillDocument(80, 280);
    const PreparedReport r = prepare(QStringLiteral("sdgrk1"));
    ASSERT_GE(r.pageCount(), 2);
    expectLaidOutInside(r);
    for (int i = 0; i < r.pageCount(); ++i) {
        // Each continued page repeats the document number and the column titles.
        EXPECT_TRUE(r.pageText(i).contains(docNo));
        EXPECT_TRUE(r.pageText(i).contains(QStringLiteral("商品名称")));
    }
    const QString last = r.pageText(r.pageCount() - 1);
    EXPECT_TRUE(last.contains(QStringLiteral("不锈钢内六角螺丝80号")));
    EXPECT_TRUE(last.contains(capitals));
    // The totals, carried by the capitals, print only once, on the last page.
    EXPECT_FALSE(r.pageText(0).contains(capitals));
}

TEST_F(TemplateRender, TransferAndWriteOffForms)
{
    // Each group size exceeds the 12 lines, so both forms print a single group on one page.
    fillDocument(12, 200);
    expectPrinted(QStringLiteral("db"), 1,
                  {company + QStringLiteral("调拨单"), docNo, QStringLiteral("调出仓库：总仓"), QStringLiteral("调入仓库：城东分店"),
                   QStringLiteral("不锈钢内六角螺丝12号"), QStringLiteral("B240115"), QStringLiteral("2026-01-14"),
                   QStringLiteral("12345.255"), QStringLiteral("调入仓库经手人")});
    fillDocument(12, 260);
    expectPrinted(QStringLiteral("bs"), 1,
                  {company + QStringLiteral("报损单"), docNo, QStringLiteral("不锈钢内六角螺丝12号"), QStringLiteral("123456.78"),
                   capitals, QStringLiteral("制单：张会计")});
}

// One statement form per counterparty, each with its own lines numbered
// from 1.
TEST_F(TemplateRender, CounterpartyStatementsPrintOneFormPerCounterparty)
{
    for (const auto& [name, title] : {std::pair{QStringLiteral("sdgdz"), QStringLiteral("客户对账单")},
                                      std::pair{QStringLiteral("sdgdzr"), QStringLiteral("供货商对账单")}}) {
        SCOPED_TRACE(name.toStdString());
        // The buffer is refilled for each template, so both read the same two counterparties.
        fillCounterpartyStatement();
        expectPrinted(name, 2, {company + title, capitals, QStringLiteral("123456.78"), docNo, QStringLiteral("2024-05-06")});
        const PreparedReport r = prepare(name);
        // One page per counterparty: page 1 carries the three-line one, page 2 the two-line one.
        ASSERT_EQ(r.pageCount(), 2);
        EXPECT_TRUE(r.pageText(0).contains(party));
        EXPECT_TRUE(r.pageText(0).contains(QStringLiteral("不锈钢内六角螺丝3号")));
        EXPECT_TRUE(r.pageText(1).contains(QStringLiteral("西城日杂商店")));
        EXPECT_FALSE(r.pageText(1).contains(QStringLiteral("不锈钢内六角螺丝3号")));
        // Taken as whole text lines, page 2 holds a "2" but no "3". Its lines are numbered 1 and 2
        // again, not continued as 4 and 5.
        EXPECT_TRUE(r.pageText(1).split(QLatin1Char('\n')).contains(QStringLiteral("2")));   // line numbers restart
        EXPECT_FALSE(r.pageText(1).split(QLatin1Char('\n')).contains(QStringLiteral("3")));
    }
}

TEST_F(TemplateRender, PeriodStatementsPrintTheStatementLines)
{
    // The customer and supplier statements differ in the title of the paid column, which the test
    // expects each to print.
    for (const auto& [name, paid] : {std::pair{QStringLiteral("sdgck2w_dz"), QStringLiteral("收款金额")},
                                     std::pair{QStringLiteral("sdgck2w_dzf"), QStringLiteral("付款金额")}}) {
        SCOPED_TRACE(name.toStdString());
        fillPeriodStatement();
        expectPrinted(name, 1,
                      {company, party, QStringLiteral("账期：2024-05-01 到 2024-05-31"), QStringLiteral("上期余额(欠款)"),
                       QStringLiteral("CT2405250010001"), QStringLiteral("2024-05-25(退货)"), QStringLiteral("小计"),
                       QStringLiteral("总计"), QStringLiteral("225.00"), QStringLiteral("400.00"), paid});
    }
}

// Amounts print with two decimals beside the money columns, whatever
// their shortest form, and a long counterparty or goods name prints whole.
TEST_F(TemplateRender, PeriodStatementsPrintFixedDecimalsAndWholeNames)
{
    const QString longName = QStringLiteral("浙江省杭州市西湖区华东五金机电设备批发部城东分店");
    // Checks that the name really is 24 characters, so the test exercises a name longer than a
    // typical cell.
    ASSERT_EQ(longName.size(), 24);
    const std::vector<StatementLine> lines = {
        {"上期余额(欠款)", "", "", "", "", "0", 0.0, 0.0, {}, ""},
        {"2024-05-06", "CK2405060010001", "不锈钢内六角圆柱头螺钉镀锌款", "10", "61.10", "611", {}, {}, {}, ""},
        {"2024-05-08", "CK2405080010001", "镀锌角钢", "20", "90.26", "1805.2", {}, {}, {}, ""},
        {"2024-05-20", "", "客户付款", "", "", "", 300.0, {}, {}, "货款"},
        {"总计", "", "", "", "", "2416.2", 300.0, 2116.2, 0.0, ""},
    };
    for (const QString& name : {QStringLiteral("sdgck2w_dz"), QStringLiteral("sdgck2w_dzf")}) {
        SCOPED_TRACE(name.toStdString());
        fillPeriodStatement(longName, lines, QStringLiteral("HZ0571-000125"));
        const QString text = expectPrinted(name, 1, {QStringLiteral("611.00"), QStringLiteral("61.10"), QStringLiteral("1805.20"),
                                                     QStringLiteral("90.26"), QStringLiteral("2416.20"), QStringLiteral("2116.20")});
        // pdftotext may split a long name over lines or space out its characters, so whitespace is
        // removed before looking for the whole name.
        const QString joined = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_TRUE(joined.contains(longName)) << text.toStdString();
        EXPECT_TRUE(joined.contains(QStringLiteral("不锈钢内六角圆柱头螺钉镀锌款"))) << text.toStdString();
        // The figures stand alone in their cells: no bare 611 or 0 beside the 0.00 columns.
        const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const char* bare : {"611", "61.1", "1805.2", "0"})
            EXPECT_FALSE(words.contains(QString::fromUtf8(bare))) << bare << "\n" << text.toStdString();
    }
}

TEST_F(TemplateRender, VouchersAndLoanSlipsPrintTheirRow)
{
    // The titles of slips are spaced out; the text of the file has them together.
    for (const auto& [name, title] : {std::pair{QStringLiteral("stpt"), QStringLiteral("收款单")},
                                      std::pair{QStringLiteral("stptf"), QStringLiteral("付款单")}}) {
        SCOPED_TRACE(name.toStdString());
        // The voucher row is rewritten for each template, so both slips print the same row.
        fillVoucher();
        expectPrinted(name, 1,
                      {title, party, QStringLiteral("银行转账"), QStringLiteral("四月货款"), capitals, QStringLiteral("123456.78"),
                       QStringLiteral("CW24050600100001"), QStringLiteral("2024-05-06"), QStringLiteral("制单：张会计")});
    }
    fillLoanSlip();
    expectPrinted(QStringLiteral("jzd"), 1,
                  {QStringLiteral("借支单"), QStringLiteral("销售部"), QStringLiteral("王建国"), QStringLiteral("李明"), capitals,
                   QStringLiteral("JZ240506001")});
}

// Every form family, filled by its own print from stored documents, names
// the shop as 公司信息设置 keeps it (dd_yfgsmcb) at its head and foot, with
// its address and phone: never the company keys of the settings file.
TEST_F(TemplateRender, EveryFormFamilyNamesTheShopOfTheCompanyData)
{
    // A plain price and amount, since this test is only about the company lines.
    storeDocuments(QStringLiteral("10"), QStringLiteral("30"));
    // The settings keys get values found nowhere in the company table, so any form still printing
    // them shows up in the check after each print.
    Global->strgsmc = QStringLiteral("沐衡软件");
    Global->strgsdh = QStringLiteral("0000-0000000");
    Global->strgsdz = QStringLiteral("配置文件里的地址");
    // The stored-document lists for stock-ins and stock-outs are fetched once and captured by
    // reference by the fills below.
    const StoredDocuments& stockIns = StoredDocumentsOf(PrintFamily::StockIn);
    const StoredDocuments& stockOuts = StoredDocumentsOf(PrintFamily::StockOut);
    // Lists every stored line of a table and hands the query to the statement fill, as the
    // statement windows do with their listed rows.
    auto statementOf = [](const QString& lines, const StoredDocuments& docs) {
        Query listed(QStringLiteral("listed"), &dbhouse->adoconn);
        listed.reopen(QStringLiteral("select * from %1 ").arg(lines));
        FillDocumentStatementPrintBuffer(listed, docs);
    };
    const struct {
        const char* family;
        QString templateName;
        std::function<void()> fill;
    } families[] = {
        {"a document from its entry window", QStringLiteral("sdgrk"),
         [] {
             // The entry-window path: the scratch lines are numbered into page groups of 5 by
             // ddbh, then the buffer is filled from them with a header and the scratch totals.
             NumberPageGroups(QStringLiteral("dd_rkmxbls"), QStringLiteral("ddbh"), 5);
             PrintHeader h;
             h.ddbh = QStringLiteral("RK2405060010001");
             h.khmc = party;
             FillPrintBuffer(QStringLiteral("dd_rkmxbls"), QStringLiteral("cgdh"), h, ScratchTotals(QStringLiteral("dd_rkmxbls")));
         }},
        {"a batch of stored documents", QStringLiteral("sdgrk"),
         [&] {
             // The batch path numbers and fills the buffer for the given stock-in numbers from the
             // stored tables.
             NumberPageGroupsOf(stockIns, {QStringLiteral("RK2405060010001")}, 5);
             FillBatchPrintBuffer(stockIns, {QStringLiteral("RK2405060010001")});
         }},
        {"a customer statement", QStringLiteral("sdgdz"), [&] { statementOf(QStringLiteral("dd_ckmxb"), stockOuts); }},
        {"a supplier statement", QStringLiteral("sdgdzr"), [&] { statementOf(QStringLiteral("dd_rkmxb"), stockIns); }},
        {"a period statement", QStringLiteral("sdgck2w_dz"),
         [] {
             // The period-statement path: the statement rows are built for the customer and the
             // month, and the print then reads them from x_cwmxb for that khbh, grouped in pxdrq,
             // iid order.
             BuildPeriodStatement(StatementSide::Customers, QStringLiteral("K001"), QStringLiteral("城东便利店"),
                                  QDate(2024, 5, 1), QDate(2024, 5, 31));
             StatementPrintSource s;
             s.table = QStringLiteral("x_cwmxb");
             s.where = QStringLiteral("khbh= :khbh");
             s.params = {{QStringLiteral("khbh"), QStringLiteral("K001")}};
             s.groupOrder = QStringLiteral("pxdrq,iid");
             s.period = QStringLiteral("2024-05-01 到 2024-05-31");
             NumberStatementPageGroup(s);
             FillPeriodStatementPrintBuffer(s);
         }},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(f.family);
        // Each family fills the buffer itself, so the company lines must come from its own fill,
        // not from an earlier one.
        f.fill();
        const QString text = expectPrinted(f.templateName, 1,
                                           {QStringLiteral("城南五金商行"), QStringLiteral("地址：杭州市城南路9号"),
                                            QStringLiteral("电话：0571-12345678")});
        // None of the settings-file values may appear anywhere in the PDF text.
        for (const QString& settings : {Global->strgsmc, Global->strgsdh, Global->strgsdz})
            EXPECT_FALSE(text.contains(settings)) << settings.toStdString() << "\n" << text.toStdString();
    }
}

// Every paper the program prints, filled by its own print (from an entry
// window's lines, stored documents, a statement, a voucher, a loan slip),
// under each setting of 报表打印单价小数点位数: a unit price prints with
// the decimals the setting names, on documents and statements alike, and
// every paper carries the company's name, address and phone as
// 公司信息设置 keeps them.
TEST_F(TemplateRender, EveryPaperFollowsThePriceDecimalsAndCarriesTheCompany)
{
    // A price with three decimals: under the 2-decimal setting it must print as 17.72, under 3 as
    // 17.718.
    storeDocuments(QStringLiteral("17.718"), QStringLiteral("53.15"));
    const StoredDocuments& stockIns = StoredDocumentsOf(PrintFamily::StockIn);
    const StoredDocuments& stockOuts = StoredDocumentsOf(PrintFamily::StockOut);
    // The default fill for every form without a fill of its own, through the entry window's
    // scratch lines.
    const auto entryWindow = [] {
        NumberPageGroups(QStringLiteral("dd_rkmxbls"), QStringLiteral("ddbh"), 5);
        PrintHeader h;
        h.ddbh = QStringLiteral("RK2405060010001");
        h.khmc = party;
        FillPrintBuffer(QStringLiteral("dd_rkmxbls"), QStringLiteral("cgdh"), h, ScratchTotals(QStringLiteral("dd_rkmxbls")));
    };
    const auto statementOf = [](const QString& lines, const StoredDocuments& docs) {
        Query listed(QStringLiteral("listed"), &dbhouse->adoconn);
        listed.reopen(QStringLiteral("select * from %1 ").arg(lines));
        FillDocumentStatementPrintBuffer(listed, docs);
    };
    const auto periodStatement = [](StatementSide side, const QString& code, const QString& name) {
        BuildPeriodStatement(side, code, name, QDate(2024, 5, 1), QDate(2024, 5, 31));
        StatementPrintSource s;
        s.table = QStringLiteral("x_cwmxb");
        s.where = QStringLiteral("khbh= :khbh");
        s.params = {{QStringLiteral("khbh"), code}};
        s.groupOrder = QStringLiteral("pxdrq,iid");
        s.period = QStringLiteral("2024-05-01 到 2024-05-31");
        NumberStatementPageGroup(s);
        FillPeriodStatementPrintBuffer(s);
    };
    // How each paper is filled, by its template's name.
    const auto fillFor = [&](const QString& name) -> std::function<void()> {
        if (name == QLatin1String("sdgdz"))
            return [&] { statementOf(QStringLiteral("dd_ckmxb"), stockOuts); };
        if (name == QLatin1String("sdgdzr"))
            return [&] { statementOf(QStringLiteral("dd_rkmxb"), stockIns); };
        if (name == QLatin1String("sdgck2w_dz"))
            return [&] { periodStatement(StatementSide::Customers, QStringLiteral("K001"), QStringLiteral("城东便利店")); };
        if (name == QLatin1String("sdgck2w_dzf"))
            return [&] { periodStatement(StatementSide::Suppliers, QStringLiteral("G001"), party); };
        if (name.startsWith(QLatin1String("stpt")))
            return [] {
                Voucher v;
                v.drq = QDate(2024, 5, 6);
                v.dwmc = party;
                v.je = 53.15;
                v.jedx = QStringLiteral("伍拾叁元壹角伍分");
                v.djh = QStringLiteral("CW24050600100001");
                WriteVoucher(v);
            };
        if (name == QLatin1String("jzd"))
            return [] {
                LoanSlipPrint s;
                s.dwmc = QStringLiteral("销售部");
                s.drq = QDate(2024, 5, 6);
                s.jedx = QStringLiteral("伍拾叁元壹角伍分");
                s.djh = QStringLiteral("JZ240506001");
                WriteLoanSlipPrint(s);
            };
        // Covers every name not matched above.
        return entryWindow;  // every document form, the transfer and the write-off
    };
    for (const QString& name : templateNames()) {
        const ReportTemplate t = loadTemplate(programDir() + QStringLiteral("report/") + name + QStringLiteral(".rmf"));
        // A form counts as priced if any expression in any section reads a field named dj.
        bool priced = false;  // the form has a unit price column
        for (const ReportSection& section : t.sections())
            for (const ReportElement& e : section.elements)
                for (const ReportTextPart& part : parseReportText(e.text))
                    priced = priced || (part.expr && part.expr->field == QLatin1String("dj"));
        // The setting is tried under both values on every paper, priced or not, and the company
        // lines are checked in both runs.
        for (const char* decimals : {"2", "3"}) {
            SCOPED_TRACE(name.toStdString() + ", unit prices with " + decimals + " decimals");
            // Set before both the fill and the print, so whichever of them applies the decimals
            // sees the setting.
            Global->ss_ws = QString::fromLatin1(decimals);
            fillFor(name)();
            const PreparedReport r = prepare(name);
            expectLaidOutInside(r);
            const QString text = pdfText(r, name);
            for (const QString& companyLine : {QStringLiteral("城南五金商行"), QStringLiteral("地址：杭州市城南路9号"),
                                               QStringLiteral("电话：0571-12345678")})
                EXPECT_TRUE(text.contains(companyLine)) << companyLine.toStdString() << " missing in\n" << text.toStdString();
            if (priced) {
                const bool three = QLatin1String(decimals) == QLatin1String("3");
                // "17.72" is not part of "17.718", so exactly one of the two texts holds under
                // each setting.
                EXPECT_EQ(text.contains(QStringLiteral("17.718")), three) << text.toStdString();
                EXPECT_EQ(text.contains(QStringLiteral("17.72")), !three) << text.toStdString();
            }
        }
    }
}
