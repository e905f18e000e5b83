/*
 * Tests the print path for a stored stock-in document. The fixture stores a document's header,
 * stored lines and scratch lines, and builds a DocumentPrint request for it. PrintDocument then
 * fills tb_mxb with numbered lines and tb_khb with one header row per page group. The tests check
 * how values are formatted, how a template is chosen, which prints mark a document as printed, and
 * what ends up in the PDF output. Handlers set with onDialog or answerPrintDialog must be in place
 * before the call that opens the dialog. The PDF checks call pdftotext and pdfinfo as outside
 * processes.
 */
#include "core/dbhouse.h"
#include "windowkit/documentprinter.h"
#include "core/global.h"
#include "core/printstate.h"
#include "core/sharedglobals.h"
#include "platform/db/dberror.h"
#include "platform/report/report.h"
#include "platform/report/reportpreview.h"
#include "support/apptest.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>

namespace {

// The document number every print uses unless a test overrides it; storeStockIn and states both
// default to it.
const QString docNo = QStringLiteral("RK2405010010001");

class PrintingTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Header rows show this name as czy (who prints), while lines keep their own operator, 李四.
        OperatorName = QStringLiteral("张三");
        // Company name, phone and address that each printed page's header carries; the PDF test
        // looks for the name and the address.
        sqlExec(QStringLiteral("update dd_yfgsmcb set gsmc= :m, gsdh= :h, gsdz= :z"),
                {{"m", QStringLiteral("沐衡商贸有限公司")}, {"h", QStringLiteral("0571-88886666")}, {"z", QStringLiteral("杭州市文一路8号")}});
    }

    // A stored stock-in document with `n` lines in its header, line and
    // scratch tables; line i has quantity i, price 2.5 (line 1: quantity 3)
    // and a production date on odd lines only.
    void storeStockIn(int n, const QString& no = docNo, const QString& state = QStringLiteral("未打印"))
    {
        // The state passed in goes to the header, stored and scratch rows alike, so states() reads
        // a single value per table.
        sqlExec(QStringLiteral("insert into dd_rkhzb(ddbh,khbh,khmc,ddzt) values(:d,'G001',:k,:s)"),
                {{"d", no}, {"k", QStringLiteral("华联供货商")}, {"s", state}});
        for (int i = 1; i <= n; ++i) {
            const double sl = i == 1 ? 3 : i;
            // Values shared by the stored and scratch rows. Product codes are zero-padded to three
            // digits, e.g. SP001 and SP011.
            const QVariantMap v{{"d", no}, {"c", QStringLiteral("CG2404300010002")}, {"b", QStringLiteral("SP%1").arg(i, 3, 10, QLatin1Char('0'))},
                                {"m", QStringLiteral("商品%1号").arg(i)}, {"sl", sl}, {"je", sl * 2.5},
                                {"sc", i % 2 ? QVariant(QDate(2024, 4, i)) : QVariant()}, {"s", state}};
            sqlExec(QStringLiteral("insert into dd_rkmxb(ddbh,cgdh,spbh,spmc,sl,dj,je,ddzt) values(:d,:c,:b,:m,:sl,2.5,:je,:s)"),
                    {{"d", no}, {"c", v["c"]}, {"b", v["b"]}, {"m", v["m"]}, {"sl", sl}, {"je", sl * 2.5}, {"s", state}});
            // The scratch lines are what the print reads (stockInPrint sets scratchTable to this
            // table). They carry operator 李四, purchase price 2.1 and 12 as qx.
            sqlExec(QStringLiteral("insert into dd_rkmxbls(ddbh,cgdh,khbh,khmc,spbh,spmc,xhgg,dw,sl,dj,je,jhdj,czy,bzsm,scrq,qx,qxdw,ph,ddzt) "
                                   "values(:d,:c,'G001',:k,:b,:m,'500g','袋',:sl,2.5,:je,2.1,'李四','',:sc,12,'月','P1',:s)"),
                    {{"d", no}, {"c", v["c"]}, {"k", QStringLiteral("华联供货商")}, {"b", v["b"]}, {"m", v["m"]}, {"sl", sl},
                     {"je", sl * 2.5}, {"sc", v["sc"]}, {"s", state}});
        }
    }

    // Builds the print request. kind 6 is one the printed marking handles, and lineDocNoColumn =
    // cgdh makes each tb_mxb line's ddbh the source purchase number.
    DocumentPrint stockInPrint(const QString& templateName)
    {
        DocumentPrint p;
        p.kind = 6;
        p.docNo = docNo;
        p.scratchTable = QStringLiteral("dd_rkmxbls");
        p.lineDocNoColumn = QStringLiteral("cgdh");
        // Resets the window's grid query to the scratch lines in iid order. PrintDocument leaves
        // it open afterwards, as the first test checks.
        dbhouse->qrkbd.close();
        dbhouse->qrkbd.sql().clear();
        dbhouse->qrkbd.sql().add(QStringLiteral("select * from dd_rkmxbls order by iid "));
        p.lineGrid = &dbhouse->qrkbd;
        p.header.ddbh = docNo;
        p.header.khbh = QStringLiteral("G001");
        p.header.khmc = QStringLiteral("华联供货商");
        p.header.khdz = QStringLiteral("杭州市滨江区");
        p.header.lxr = QStringLiteral("王经理");
        p.header.lxdh = QStringLiteral("13800001111");
        p.header.ywy = QStringLiteral("小李");
        p.header.drq = QDate(2024, 5, 1).startOfDay();
        p.header.htbh = QStringLiteral("HT-01");
        // An empty template name fills the buffer but shows and says nothing.
        p.templateName = templateName;
        return p;
    }

    // Distinct states of the document's rows in scratch, stored and header order. A table with
    // mixed states gives a comma-joined list, and one with no rows gives an empty string.
    QStringList states(const QString& no = docNo)
    {
        QStringList s;
        for (const char* t : {"dd_rkmxbls", "dd_rkmxb", "dd_rkhzb"})
            s << sqlValue(QStringLiteral("select group_concat(distinct ddzt) from %1 where ddbh= :d").arg(QLatin1String(t)), {{"d", no}})
                     .toString();
        return s;
    }

    QStringList column(const QString& sql)
    {
        // A throwaway query on the shared connection; the caller's select decides which column
        // field(0) is.
        Query q(QStringLiteral("t"), &dbhouse->adoconn);
        q.sql().add(sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }

    // The page groups of the header rows, in the order the report's master
    // dataset reads them (one form each).
    QStringList forms()
    {
        // Reopens the master dataset so it reads the rows now in the buffer, then closes it again.
        Query& q = dbhouse->qkh;
        q.close();
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(QStringLiteral("zdjh")).asString();
        q.close();
        return out;
    }

    static QString pdfText(const QString& pdf, int page = 0)
    {
        QStringList args;
        // Page 0 means the whole file; otherwise -f and -l pick that one page. The "-" argument
        // sends the text to standard output.
        if (page > 0)
            args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
        args << pdf << QStringLiteral("-");
        QProcess p;
        p.start(QStringLiteral("pdftotext"), args);
        // Waits at most 30 s; if the tool is missing or fails, the result is an empty string.
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    static int pdfPages(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        p.waitForFinished(30000);
        // Reads the count from pdfinfo's "Pages:" line and returns -1 when no such line comes
        // back.
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (l.startsWith(QStringLiteral("Pages:")))
                return l.mid(6).trimmed().toInt();
        return -1;
    }

    // Answers the print dialog: print to the PDF file (or cancel).
    void answerPrintDialog(const QString& pdf)
    {
        // The handler answers the next dialog that opens. An empty file name cancels. Otherwise it
        // picks the PDF entry, queues the file name for the file question that follows, and
        // confirms.
        onDialog([this, pdf](QDialog* d) {
            if (pdf.isEmpty()) {
                clickButton(d, QStringLiteral("btnCancel"));
                return;
            }
            auto* cb = d->findChild<QComboBox*>(QStringLiteral("cbPrinter"));
            cb->setCurrentText(ReportPrintDialog::pdfEntry());
            msgs.answerText(pdf);
            clickButton(d, QStringLiteral("btnOk"));
        });
    }
};

} // namespace

TEST_F(PrintingTest, ElevenLinesFillThreePageGroupsWithTheWholeDocumentsTotals)
{
    // Five lines per page group and two price decimals.
    Global->strdyhs = QStringLiteral("5");
    Global->ss_ws = QStringLiteral("2");
    storeStockIn(11);
    Report report;
    const PrintTotals totals = PrintDocument(report, stockInPrint(QString()), ReportAction::Preview);
    EXPECT_TRUE(msgs.shown.empty());  // no template chosen: nothing shown, nothing said
    EXPECT_EQ(PrintKind, 6);
    EXPECT_EQ(PrintDocNo, docNo);
    EXPECT_DOUBLE_EQ(totals.qty, 3 + 65);  // 3 + (2+...+11)
    EXPECT_DOUBLE_EQ(totals.amount, 68 * 2.5);

    QStringList groups;
    // Lines with index 0–4 fall in _1, 5–9 in _2, and 10 alone in _3.
    for (int i = 0; i < 11; ++i)
        groups << docNo + (i < 5 ? QStringLiteral("_1") : i < 10 ? QStringLiteral("_2") : QStringLiteral("_3"));
    EXPECT_EQ(column(QStringLiteral("select zdjh from dd_rkmxbls order by iid")), groups);
    EXPECT_EQ(column(QStringLiteral("select zdjh from tb_mxb order by iid")), groups);
    EXPECT_EQ(column(QStringLiteral("select ixh from tb_mxb order by iid")),
              QString("1 2 3 4 5 6 7 8 9 10 11").split(QLatin1Char(' ')));
    EXPECT_TRUE(dbhouse->qrkbd.active());  // the window's grid reopened on the numbered lines

    // The first line: source number as ddbh, formats, dates, zeros.
    Query m(QStringLiteral("m"), &dbhouse->adoconn);
    m.sql().add(QStringLiteral("select * from tb_mxb order by ixh"));
    m.open();
    // Shows the line's cgdh, because lineDocNoColumn names that column.
    EXPECT_EQ(m.field("ddbh").asString(), QStringLiteral("CG2404300010002"));
    EXPECT_EQ(m.field("spmc").asString(), QStringLiteral("商品1号"));
    EXPECT_EQ(m.field("ddsl").asString(), QStringLiteral("3"));
    EXPECT_EQ(m.field("dj").asString(), QStringLiteral("2.50"));
    EXPECT_EQ(m.field("ddje").asString(), QStringLiteral("7.50"));
    EXPECT_EQ(m.field("drq").asString(), QStringLiteral("2024-05-01"));
    EXPECT_EQ(m.field("scrq").asString(), QStringLiteral("2024-04-01"));
    EXPECT_EQ(m.field("qx").asString(), QStringLiteral("12"));
    EXPECT_EQ(m.field("czy").asString(), QStringLiteral("李四"));  // the line's operator
    EXPECT_EQ(m.field("jhdj").asFloat(), 2.1);
    EXPECT_EQ(m.field("yjsl").asFloat(), 0);
    EXPECT_EQ(m.field("ddzt").asString(), QString());
    EXPECT_TRUE(m.field("yjrq").isNull());
    m.next();
    EXPECT_TRUE(m.field("scrq").isNull());  // a line without production date
    EXPECT_EQ(m.field("ddsl").asString(), QStringLiteral("2"));

    // Three header rows in group order, each with the whole document.
    Query h(QStringLiteral("h"), &dbhouse->adoconn);
    h.sql().add(QStringLiteral("select * from tb_khb"));
    h.open();
    ASSERT_EQ(h.recordCount(), 3);
    // h advances together with g, so row g must carry group _g.
    for (int g = 1; g <= 3; h.next(), ++g) {
        EXPECT_EQ(h.field("zdjh").asString(), docNo + QStringLiteral("_%1").arg(g));
        EXPECT_EQ(h.field("ddbh").asString(), docNo);
        EXPECT_EQ(h.field("khmc").asString(), QStringLiteral("华联供货商"));
        // Every group's row carries the whole document's totals (68 and 170.00), not its own
        // group's subtotal.
        EXPECT_EQ(h.field("ddsl").asString(), QStringLiteral("68"));
        EXPECT_EQ(h.field("ddje").asString(), QStringLiteral("170.00"));
        EXPECT_EQ(h.field("jedx").asString(), QStringLiteral("壹佰柒拾元整"));
        EXPECT_EQ(h.field("czy").asString(), QStringLiteral("张三"));  // who prints
        EXPECT_EQ(h.field("gsmc").asString(), QStringLiteral("沐衡商贸有限公司"));
        EXPECT_EQ(h.field("htbh").asString(), QStringLiteral("HT-01"));
        EXPECT_EQ(h.field("pyzjh").asString(), QString());
        EXPECT_EQ(h.field("drq").asString(), QStringLiteral("2024-05-01"));
    }
}

TEST_F(PrintingTest, PageGroupsFollowTheLineCountSetting)
{
    storeStockIn(12);
    struct Case {
        const char* strdyhs;
        QStringList firstGroups;  // of lines 1, 2, 3 ...
        QStringList headerOrder;  // tb_khb rows as the report reads them
    };
    auto keys = [](std::initializer_list<int> ns) {
        QStringList s;
        for (int n : ns)
            s << docNo + QStringLiteral("_%1").arg(n);
        return s;
    };
    const Case cases[] = {
        // A group per line; the forms follow the groups' numbers, _2 before _10.
        {"0", keys({1, 2, 3}), keys({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
        {"1", keys({1, 2, 3}), keys({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
        {"280", keys({1, 1, 1}), keys({1})},
        {" 9", keys({1, 1, 1}), keys({1, 2})},
    };
    for (const Case& c : cases) {
        Global->strdyhs = QString::fromLatin1(c.strdyhs);
        Report report;
        PrintDocument(report, stockInPrint(QString()), ReportAction::Preview);
        EXPECT_EQ(column(QStringLiteral("select zdjh from tb_mxb order by ixh")).mid(0, 3), c.firstGroups) << c.strdyhs;
        EXPECT_EQ(forms(), c.headerOrder) << c.strdyhs;
    }

    // Not a number: stops before the buffer is touched.
    Global->strdyhs = QStringLiteral("五");
    Report report;
    EXPECT_THROW(PrintDocument(report, stockInPrint(QString()), ReportAction::Preview), DbError);
    EXPECT_EQ(sqlCount(QStringLiteral("tb_khb")), 2);

    // Fixed group sizes (transfers, write-offs) ignore the setting.
    DocumentPrint p = stockInPrint(QString());
    // A fixed group size takes the place of strdyhs, so "五" no longer throws and 200 lines per
    // group give one form.
    p.linesPerGroup = 200;
    PrintDocument(report, p, ReportAction::Preview);
    EXPECT_EQ(forms(), keys({1}));
}

// The printed total and its amount in words are one value, rounded once with
// ties to even; so are the line amounts and prices.
TEST_F(PrintingTest, TotalAndItsWordsAreOneRoundedValue)
{
    // Only one line, so the line amount, the total and its words all come from the same je.
    storeStockIn(1);
    const struct {
        double je;
        const char *amount, *words;
    } cases[] = {
        {0.125, "0.12", "壹角贰分"},
        {2.625, "2.62", "贰元陆角贰分"},
        {0.375, "0.38", "叁角捌分"},
        {2.675, "2.68", "贰元陆角捌分"},  // a tie, though stored just below it
        {12.345, "12.34", "壹拾贰元叁角肆分"},  // a tie, though stored just above it
        {19.995, "20.00", "贰拾元整"},
    };
    for (const auto& c : cases) {
        sqlExec(QStringLiteral("update dd_rkmxbls set je= :je"), {{"je", c.je}});
        Report report;
        PrintDocument(report, stockInPrint(QString()), ReportAction::Preview);
        EXPECT_EQ(column(QStringLiteral("select ddje from tb_khb")), QStringList{QString::fromLatin1(c.amount)}) << c.je;
        EXPECT_EQ(column(QStringLiteral("select jedx from tb_khb")), QStringList{QString::fromUtf8(c.words)}) << c.je;
        EXPECT_EQ(column(QStringLiteral("select ddje from tb_mxb")), QStringList{QString::fromLatin1(c.amount)}) << c.je;
    }

    // What the form prints.
    sqlExec(QStringLiteral("update dd_rkmxbls set je=0.125"));
    const QString pdf = programDir() + QStringLiteral("total.pdf");
    Report report;
    answerPrintDialog(pdf);
    PrintDocument(report, stockInPrint(QStringLiteral("sdgrk")), ReportAction::Print);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("￥0.12"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("壹角贰分"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("0.13"))) << text.toStdString();
}

TEST(PrintBuffer, ValueFormats)
{
    // Quantities drop trailing zeros, while amounts always have two decimals.
    EXPECT_EQ(PrintQty(3), QStringLiteral("3"));
    EXPECT_EQ(PrintQty(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(PrintQty(0.125), QStringLiteral("0.125"));
    EXPECT_EQ(PrintAmount(3), QStringLiteral("3.00"));
    EXPECT_EQ(PrintAmount(7.5), QStringLiteral("7.50"));
    EXPECT_EQ(PrintAmount(1234.5), QStringLiteral("1234.50"));
    struct Case {
        const char* ss_ws;
        const char* price;
    };
    // Only an ss_ws of exactly "2" gives two price decimals; "3", "4", an empty string and " 2"
    // all give three.
    for (const Case& c : {Case{"2", "2.50"}, Case{"3", "2.500"}, Case{"", "2.500"}, Case{"4", "2.500"}, Case{" 2", "2.500"}})
        EXPECT_EQ(PrintPrice(2.5, QString::fromLatin1(c.ss_ws)), QString::fromLatin1(c.price)) << c.ss_ws;
    // Ties go to the even digit.
    EXPECT_EQ(PrintPrice(1.125, QStringLiteral("2")), QStringLiteral("1.12"));
    EXPECT_EQ(PrintPrice(1.0625, QStringLiteral("3")), QStringLiteral("1.062"));
    EXPECT_EQ(PrintAmount(0.125), QStringLiteral("0.12"));
    // The index is zero-based, and the key suffix is index / size + 1. A size of zero or less puts
    // each line in its own group, so index 3 gives _4.
    EXPECT_EQ(PageGroupKey(QStringLiteral("RK1"), 0, 5), QStringLiteral("RK1_1"));
    EXPECT_EQ(PageGroupKey(QStringLiteral("RK1"), 4, 5), QStringLiteral("RK1_1"));
    EXPECT_EQ(PageGroupKey(QStringLiteral("RK1"), 5, 5), QStringLiteral("RK1_2"));
    EXPECT_EQ(PageGroupKey(QStringLiteral("RK1"), 3, 0), QStringLiteral("RK1_4"));
    EXPECT_EQ(PageGroupKey(QStringLiteral("RK1"), 3, -2), QStringLiteral("RK1_4"));
}

TEST(PrintBuffer, TemplateChoice)
{
    struct Case {
        PrintFamily family;
        const char* strdyxz;
        const char* strdyspbh;
        const char* s_qydj;
        const char* name;
    };
    const PrintFamily in = PrintFamily::StockIn, inT = PrintFamily::StockInReturn, cg = PrintFamily::Purchase,
                      out = PrintFamily::StockOut, outT = PrintFamily::StockOutReturn;
    // strdyxz must be exactly "1", "2" or "3" ("4", an empty string and "3 " give no name). A
    // strdyspbh other than exactly 是 (including "否 " and an empty string) adds w. Return families
    // add t. Among these cases s_qydj changes the name only for StockOut, e.g. sdgck2wdj and
    // sdgckw_dj.
    const Case cases[] = {
        {in, "3", "是", "是", "sdgrk"},      {in, "2", "是", "是", "sdgrk2"},     {in, "1", "是", "否", "sdgrk1"},
        {in, "3", "否", "是", "sdgrkw"},     {in, "2", "否 ", "是", "sdgrk2w"},   {in, "1", "", "是", "sdgrk1w"},
        {in, "4", "是", "是", ""},           {in, "", "是", "是", ""},            {in, "3 ", "是", "是", ""},
        {inT, "3", "是", "是", "sdgrkt"},    {inT, "2", "否", "是", "sdgrk2wt"},  {inT, "1", "是", "是", "sdgrk1t"},
        {cg, "3", "是", "否", "sdgcg"},      {cg, "2", "否", "否", "sdgcg2w"},    {cg, "1", "否", "是", "sdgcg1w"},
        {outT, "3", "否", "是", "sdgckwt"},  {outT, "2", "是", "否", "sdgck2t"},  {outT, "0", "是", "是", ""},
        {out, "3", "是", "是", "sdgck"},     {out, "2", "是", "否", "sdgck2wdj"}, {out, "1", "否", "是", "sdgck1w"},
        {out, "3", "否", "否", "sdgckw_dj"}, {out, "2", "否", "否", "sdgck2w_dj"}, {out, "9", "否", "否", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseTemplate(c.family, QString::fromUtf8(c.strdyxz), QString::fromUtf8(c.strdyspbh), QString::fromUtf8(c.s_qydj)),
                  QString::fromUtf8(c.name))
            << int(c.family) << " " << c.strdyxz << " " << c.strdyspbh << " " << c.s_qydj;
}

TEST_F(PrintingTest, ConfirmingThePrintDialogMarksTheStockInDocumentOnly)
{
    // Two more documents: 0002 to show marking stays on its own document, and 0003 stored as 已审核.
    storeStockIn(2);
    storeStockIn(1, QStringLiteral("RK2405010010002"));
    storeStockIn(1, QStringLiteral("RK2405010010003"), QStringLiteral("已审核"));
    const QStringList unprinted(3, QStringLiteral("未打印")), printed(3, QStringLiteral("已打印"));
    Report report;

    // Cancelled: nothing changes.
    answerPrintDialog(QString());
    PrintDocument(report, stockInPrint(QStringLiteral("sdgrk")), ReportAction::Print);
    EXPECT_EQ(states(), unprinted);

    // Confirmed, then the file choice cancelled: marked, nothing printed.
    onDialog([](QDialog* d) { clickButton(d, QStringLiteral("btnOk")); });
    PrintDocument(report, stockInPrint(QStringLiteral("sdgrk")), ReportAction::Print);
    EXPECT_EQ(states(), printed);
    EXPECT_EQ(states(QStringLiteral("RK2405010010002")), unprinted);

    // A document in another state keeps it.
    DocumentPrint other = stockInPrint(QStringLiteral("sdgrk"));
    other.docNo = QStringLiteral("RK2405010010003");
    answerPrintDialog(programDir() + QStringLiteral("o.pdf"));
    PrintDocument(report, other, ReportAction::Print);
    EXPECT_EQ(states(QStringLiteral("RK2405010010003")), QStringList(3, QStringLiteral("已审核")));

    // Kinds the marking does not handle (returns 9, write-offs 14, statements 55).
    for (int kind : {9, 14, 55}) {
        DocumentPrint p = stockInPrint(QStringLiteral("sdgrk"));
        p.kind = kind;
        p.docNo = QStringLiteral("RK2405010010002");
        answerPrintDialog(programDir() + QStringLiteral("k.pdf"));
        PrintDocument(report, p, ReportAction::Print);
        EXPECT_EQ(states(QStringLiteral("RK2405010010002")), unprinted) << kind;
    }

    // A print that sets no kind (a statement, a batch print) after a
    // stock-in print must not mark that stock-in document.
    PrintKind = 6;
    PrintDocNo = QStringLiteral("RK2405010010002");
    answerPrintDialog(programDir() + QStringLiteral("s.pdf"));
    // RunReport skips PrintDocument, so the PrintKind and PrintDocNo left over from before must
    // not lead to marking. The file is still written.
    RunReport(report, QStringLiteral("sdgrk"), ReportAction::Print);
    EXPECT_EQ(states(QStringLiteral("RK2405010010002")), unprinted);
    EXPECT_TRUE(QFile::exists(programDir() + QStringLiteral("s.pdf")));
}

TEST_F(PrintingTest, PrintingFromThePreviewMarksThroughTheDialogFirst)
{
    storeStockIn(2);
    // The dialog step alone covers all three tables; the preview's own step
    // (header and scratch lines) then finds nothing left.
    Report report;
    // Inside the preview, btnPrint opens the print dialog, which the nested answerPrintDialog
    // handler confirms. The states are checked while the preview is still open.
    onDialog([this](QDialog* d) {
        answerPrintDialog(programDir() + QStringLiteral("p.pdf"));
        clickButton(d, QStringLiteral("btnPrint"));
        EXPECT_EQ(states(), QStringList(3, QStringLiteral("已打印")));
        clickButton(d, QStringLiteral("btnClose"));
    });
    PrintDocument(report, stockInPrint(QStringLiteral("sdgrk")), ReportAction::Preview);
    EXPECT_TRUE(QFile::exists(programDir() + QStringLiteral("p.pdf")));

    // Without the print dialog only the preview's step runs: header and
    // scratch lines, not the stored lines.
    sqlExec(QStringLiteral("update dd_rkhzb set ddzt='未打印'"));
    sqlExec(QStringLiteral("update dd_rkmxb set ddzt='未打印'"));
    sqlExec(QStringLiteral("update dd_rkmxbls set ddzt='未打印'"));
    // The preview's own step marks the scratch lines and the header but not the stored lines,
    // which gives the order scratch, stored, header as printed, unprinted, printed.
    MarkPrintedOnPreview();
    EXPECT_EQ(states(), (QStringList{QStringLiteral("已打印"), QStringLiteral("未打印"), QStringLiteral("已打印")}));
}

TEST_F(PrintingTest, StockInTemplatePrintsOneFormPerPageGroupToPdf)
{
    // Five lines per group, so 11 lines make 3 groups, one PDF page each.
    Global->strdyhs = QStringLiteral("5");
    storeStockIn(11);
    const QString pdf = programDir() + QStringLiteral("rk.pdf");
    Report report;
    answerPrintDialog(pdf);
    PrintDocument(report, stockInPrint(ChooseTemplate(PrintFamily::StockIn)), ReportAction::Print);
    ASSERT_TRUE(QFile::exists(pdf)) << msgs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pdfPages(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString text = pdfText(pdf, page);
        for (const char* s : {"沐衡商贸有限公司", "入库单", "RK2405010010001", "华联供货商", "2024-05-01", "170.00",
                              "壹佰柒拾元整", "68", "商品名称", "张三", "杭州市文一路8号"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << "page " << page << " lacks " << s << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("第 %1 页 / 共 3 页").arg(page))) << text.toStdString();
        // The page's own lines and no others.
        for (int line = 1; line <= 11; ++line) {
            const bool here = (line - 1) / 5 + 1 == page;
            EXPECT_EQ(text.contains(QStringLiteral("商品%1号").arg(line)), here) << "page " << page << " line " << line;
        }
    }
    EXPECT_TRUE(pdfText(pdf, 1).contains(QStringLiteral("7.50")));  // line 1: 3 x 2.50

    // A template changed and saved is loaded back with the change and prints with it.
    ReportTemplate t = loadTemplate(TemplatePath(QStringLiteral("sdgrk")));
    ReportSection* head = t.section(ReportSectionKind::MasterHeader);
    ASSERT_NE(head, nullptr);
    head->elements[1].text = QStringLiteral("进货入库单");
    head->move(1, -5, 0);
    saveTemplate(t, TemplatePath(QStringLiteral("sdgrk")));
    const QString pdf2 = programDir() + QStringLiteral("rk2.pdf");
    answerPrintDialog(pdf2);
    RunReport(report, QStringLiteral("sdgrk"), ReportAction::Print, true);
    EXPECT_EQ(report.reportTemplate(), t);
    EXPECT_TRUE(pdfText(pdf2, 1).contains(QStringLiteral("进货入库单")));
}

TEST_F(PrintingTest, AMissingTemplateIsNamedAndNothingIsShown)
{
    storeStockIn(1);
    Global->strdyxz = QStringLiteral("2");
    ASSERT_TRUE(QFile::remove(TemplatePath(QStringLiteral("sdgrk2"))));  // every template ships: take this one away
    Report report;
    report.setTemplate(loadTemplate(TemplatePath(QStringLiteral("sdgrk"))));  // an earlier print's template
    PrintDocument(report, stockInPrint(ChooseTemplate(PrintFamily::StockIn)), ReportAction::Preview);
    // The message names the full path the template was expected at, under the program folder's
    // report directory.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("报表模板文件不存在：") + programDir() + QStringLiteral("report/sdgrk2.rmf")});
    // The template from the earlier print is dropped rather than used for this print.
    EXPECT_FALSE(report.hasTemplate());
    EXPECT_EQ(sqlCount(QStringLiteral("tb_mxb")), 1);  // the buffer is filled all the same
}

// A stock-in form whose field reads the last expense voucher's or loan
// slip's data (saved in the designer after its question, or edited by hand)
// prints nothing but a message naming that data and where to mend the form:
// never the voucher's amount on every stock-in page.
TEST_F(PrintingTest, AFormReadingAnotherFormsDataDoesNotPrint)
{
    // One expense voucher and one loan slip for the edited field to point at.
    sqlExec(QStringLiteral("insert into x_hkdyb(drq,dwmc,je,djh) values('2024-05-02','房东',30000,'CW24050200100001')"));
    sqlExec(QStringLiteral("insert into x_jzddy(dwmc,jkr,jedx,djh) values('销售部','王建国','叁万元整','JZ240502001')"));
    storeStockIn(2);
    const struct {
        const char* text;
        const char* dataset;
    } cases[] = {{"{qkdst2_s.je}", "qkdst2_s"}, {"{qjzd_s.jedx}", "qjzd_s"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ReportTemplate t = loadTemplate(TemplatePath(QStringLiteral("sdgrk")));
        // The master header's second element is made to read the other form's dataset field.
        t.section(ReportSectionKind::MasterHeader)->elements[1].text = QStringLiteral("金额：") + QString::fromUtf8(c.text);
        saveTemplate(t, TemplatePath(QStringLiteral("sdgrk")));
        msgs.clear();
        Report report;
        PrintDocument(report, stockInPrint(QStringLiteral("sdgrk")), ReportAction::Preview);  // a shown preview fails the test
        ASSERT_EQ(msgs.texts().size(), 1);
        // The message names both the foreign dataset and qkhdb_s.
        EXPECT_TRUE(msgs.last().contains(QString::fromUtf8(c.dataset)) && msgs.last().contains(QStringLiteral("qkhdb_s")))
            << msgs.last().toStdString();
        // and says where the form is mended
        EXPECT_TRUE(msgs.last().contains(QStringLiteral("请在报表设计中打开模板 sdgrk.rmf"))) << msgs.last().toStdString();
        // The report is never prepared, so no page with the foreign amount can print.
        EXPECT_FALSE(report.isPrepared());
    }
}
