/*
 * Tests the report template model, its line-based text file format, the expression parser and the
 * value formatter. A sample template built in code is saved to a temporary file, loaded back and
 * compared, then edited and round-tripped again. Hand-written and damaged texts go through two
 * parsers: the strict parser (parseTemplate), which throws ReportError with a message starting
 * with the given file name, and the repairing parser (parseTemplateSkipping), which returns what
 * it could read and lists what it dropped. The last tests split text into literals and brace
 * expressions, and format values by number or date patterns.
 */
#include "platform/report/reportexpr.h"
#include "platform/report/reporttemplate.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray tinyPng()
{
    // Encodes a 4x3 red image as PNG so the picture element carries real image bytes through save
    // and load.
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// A template that uses every section, element kind and attribute.
ReportTemplate sampleTemplate()
{
    ReportTemplate t;
    // The title mixes Chinese text with embedded double quotes, so the round trip checks that
    // quoting in the file survives.
    t.title = QStringLiteral("入库单 \"样张\"");
    t.page.setPaper(ReportPaper::Third);
    t.page.marginLeft = 8;
    t.page.marginTop = 6.5;
    auto& ph = t.addSection(ReportSectionKind::PageHeader, 5);
    // A label whose text holds braces checks that such text comes back exactly as written.
    ph.add(ReportElement::label({0, 0, 50, 5}, QStringLiteral("{不是表达式}")));
    auto& mh = t.addSection(ReportSectionKind::MasterHeader, 22);
    mh.dataset = QStringLiteral("qkhdb_s");
    // repeat is left true when a file does not set it (see the hand-written test), so setting
    // false here makes the round trip prove the value is written.
    mh.repeat = false;
    auto& title = mh.add(ReportElement::field({0, 0, 225, 8}, QStringLiteral("{qkhdb_s.gsmc}入库单")));
    title.font.size = 16;
    title.font.bold = true;
    title.align = ReportHAlign::Center;
    title.name = QStringLiteral("标题");
    auto& d = t.addSection(ReportSectionKind::Detail, 6);
    d.dataset = QStringLiteral("qdddb_s");
    auto& amount = d.add(ReportElement::field({180, 0, 45, 6}, QStringLiteral("{qdddb_s.ddje}"), QStringLiteral("#,##0.00")));
    amount.border = BorderAll;
    amount.align = ReportHAlign::Right;
    amount.font.family = QStringLiteral("黑体");
    amount.font.italic = true;
    amount.font.underline = true;
    auto& dh = t.addSection(ReportSectionKind::DetailHeader, 6);  // added out of order on purpose
    dh.add(ReportElement::label({0, 0, 30, 6}, QStringLiteral("商品\t名称")));
    // A group header must name its group column; the strict parser rejects one without it.
    auto& gh = t.addSection(ReportSectionKind::GroupHeader, 5);
    gh.groupColumn = QStringLiteral("ywy");
    t.addSection(ReportSectionKind::GroupFooter, 5)
        .add(ReportElement::field({0, 0, 60, 5}, QStringLiteral("小计 {SUM(qdddb_s.ddje, group)}")));
    auto& mf = t.addSection(ReportSectionKind::MasterFooter, 20);
    // The newline and backslash in the memo text check that the writer escapes them and the reader
    // restores them.
    auto& memo = mf.add(ReportElement::memo({0, 0, 100, 12}, QStringLiteral("备注：{qkhdb_s.bzsm}\n第二行 \\ 反斜杠")));
    memo.valign = ReportVAlign::Bottom;
    // add returns a reference to the stored element, so lineWidth is set on the copy held by the
    // section.
    mf.add(ReportElement::line(0, 13, 225, 13)).lineWidth = 0.5;
    mf.add(ReportElement::frame({0, 14, 225, 6}));
    mf.add(ReportElement::picture({200, 0, 20, 12}, tinyPng()));
    t.addSection(ReportSectionKind::PageFooter, 5)
        .add(ReportElement::field({0, 0, 225, 5}, QStringLiteral("第{page}页 共{pages}页 {COUNT(qdddb_s, page)}行")));
    t.addSection(ReportSectionKind::ReportFooter, 5)
        .add(ReportElement::field({0, 0, 60, 5}, QStringLiteral("{{总计}} {SUM(qdddb_s.ddsl, report)}"), QStringLiteral("0.00")));
    return t;
}

} // namespace

TEST(ReportTemplate, SavedTemplateLoadsBackEqualAndKeepsEdits)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sdgrk.rmf"));
    ReportTemplate t = sampleTemplate();

    // Sections stand in the standard order whatever order they were added in.
    std::vector<ReportSectionKind> kinds;
    for (const auto& s : t.sections())
        kinds.push_back(s.kind);
    // DetailHeader was added after Detail, yet sections() yields them in enum order, so the enum
    // order is the standard section order.
    EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
    EXPECT_EQ(t.masterDataset(), QStringLiteral("qkhdb_s"));
    EXPECT_EQ(t.detailDataset(), QStringLiteral("qdddb_s"));
    // Each dataset is listed once, with the master dataset first.
    EXPECT_EQ(t.datasetsUsed(), (QStringList{QStringLiteral("qkhdb_s"), QStringLiteral("qdddb_s")}));

    saveTemplate(t, path);
    ReportTemplate back = loadTemplate(path);
    // On failure, the loaded template's text is printed so the differing line can be found.
    EXPECT_TRUE(back == t) << templateText(back).toStdString();

    // Edits a designer makes survive the next save and load.
    ReportSection& d = *back.section(ReportSectionKind::Detail);
    // The field starts at (180, 0); moving it by -10.25 and 0.5 gives (169.75, 0.5), and resizing
    // it makes it 50 by 7. Both results are checked below.
    d.move(0, -10.25, 0.5);
    d.resize(0, 50, 7);
    d.add(ReportElement::field({0, 0, 40, 6}, QStringLiteral("{qdddb_s.spmc}")));
    d.height = 7;
    // This removes index 1 (the line), so the master footer keeps 3 of its 4 elements.
    back.section(ReportSectionKind::MasterFooter)->remove(1);
    back.removeSection(ReportSectionKind::GroupHeader);
    back.page.setPaper(ReportPaper::A4);
    // Landscape swaps A4 to 297 by 210. contentWidth subtracts the left margin of 8 and a right
    // margin of 10 that this test never sets, so 10 comes from ReportPage's default.
    back.page.orientation = ReportOrientation::Landscape;
    saveTemplate(back, path);
    ReportTemplate again = loadTemplate(path);
    EXPECT_TRUE(again == back) << templateText(again).toStdString();
    // The edits must show up as inequality, or the equality check above would prove nothing.
    EXPECT_FALSE(again == t);
    EXPECT_EQ(again.section(ReportSectionKind::Detail)->elements[0].rect, QRectF(169.75, 0.5, 50, 7));
    EXPECT_EQ(again.section(ReportSectionKind::MasterFooter)->elements.size(), 3u);
    EXPECT_EQ(again.section(ReportSectionKind::GroupHeader), nullptr);
    EXPECT_EQ(again.page.sheetSize(), QSizeF(297, 210));
    EXPECT_DOUBLE_EQ(again.page.contentWidth(), 297 - 8 - 10);
}

TEST(ReportTemplate, PaperChoicesAndHitTesting)
{
    ReportPage p;
    p.setPaper(ReportPaper::Third);
    // The third and half sizes share the 241 width and differ only in height.
    EXPECT_EQ(p.sheetSize(), QSizeF(241, 93));
    p.setPaper(ReportPaper::Half);
    EXPECT_EQ(p.sheetSize(), QSizeF(241, 140));
    p.setPaper(ReportPaper::A4);
    EXPECT_EQ(p.sheetSize(), QSizeF(210, 297));
    p.setCustomSize(100, 50);
    EXPECT_EQ(p.paper, ReportPaper::Custom);

    ReportSection s;
    s.add(ReportElement::frame({0, 0, 100, 20}));
    s.add(ReportElement::field({10, 5, 20, 5}, QStringLiteral("x")));
    s.add(ReportElement::line(0, 30, 100, 30));
    // elementAt returns the highest matching index. The frame also covers (15, 7), but the field
    // added after it wins.
    EXPECT_EQ(s.elementAt({15, 7}), 1);   // the later element lies on top
    EXPECT_EQ(s.elementAt({50, 15}), 0);
    // The point lies 0.3 off the zero-height line at y=30 and still hits it, so lines are hit
    // within a tolerance. A miss returns -1.
    EXPECT_EQ(s.elementAt({50, 30.3}), 2);  // a line is hit near it
    EXPECT_EQ(s.elementAt({50, 40}), -1);
}

namespace {
// A message about a template with the file's own words taken out (the file
// name, what it quotes from the file, an expression in braces): what is
// left is said in the user's words, with no English in it.
bool saysItInEnglish(QString message)
{
    // Drops the file name, text in Chinese quotes and brace expressions, because those are the
    // file's words and not the message's.
    message.remove(QStringLiteral("t.rmf"));
    message.remove(QRegularExpression(QStringLiteral("“[^”]*”|\\{[^}]*\\}")));
    // Only runs of two or more Latin letters count as English, so a paper name such as "A4" does
    // not trip the check.
    return message.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")));
}
} // namespace

TEST(ReportTemplate, ParseErrorsNameTheFileLineAndCauseInTheUsersWords)
{
    // Cases given with two initializers leave expression false through aggregate initialization.
    struct Case {
        const char* text;
        // Only a substring is matched, so surrounding wording may change without breaking the
        // case.
        const char* expected;  // part of the message
        // Such messages may list ASCII scope names such as page or group, which would fail the
        // English check.
        bool expression;       // about a field's expression, whose words are the expression's
    };
    const Case cases[] = {
        {"", "文件是空的"},
        {"page paper=A4\n", "第 1 行：文件不是报表模板"},
        {"rmf 2\n", "比本程序支持的版本 1 新"},
        {"rmf 1\nbogus x=1\n", "第 2 行：未知的关键字“bogus”"},
        {"rmf 1\nfield x=1 y=1 w=1 h=1 text=a\n", "第 2 行：这个字段不在任何一节里"},
        {"rmf 1\nsection detail height=5 colour=red\n", "第 2 行：节没有“colour”这一项"},
        {"rmf 1\nsection detail height=abc\n", "节高应为数字，而不是“abc”"},
        {"rmf 1\npage paper=A4 width=wide\n", "纸宽应为数字，而不是“wide”"},
        {"rmf 1\nsection detail\nsection detail\n", "第 3 行：“明细行”这一节出现了两次"},
        {"rmf 1\nsection footer\n", "节的种类“footer”无效，应为页眉、单据表头、明细标题、分组头、明细行、分组尾、单据表尾、页脚或报表尾"},
        {"rmf 1\nsection\n", "没有写明这一节是哪一种节"},
        {"rmf 1\nsection groupHeader height=5\n", "分组头这一节没有写明分组字段"},
        {"rmf 1\npage paper=letter\n", "纸张“letter”无效，应为三分之一 A4、二分之一 A4、A4或自定义"},
        {"rmf 1\npage orientation=up\n", "纸张方向“up”无效，应为纵向或横向"},
        {"rmf 1\nsection detail\n  label x=1 y=1 w=2 h=3 align=justify\n", "水平对齐“justify”无效，应为靠左、居中或靠右"},
        {"rmf 1\nsection detail\n  label x=1 y=1 w=2 h=3 border=ltx\n", "边框“ltx”无效"},
        {"rmf 1\nsection detail\n  label x=1 y=1 w=2 h=3 text=\"abc\n", "第 3 行：引号没有结束"},
        {"rmf 1\nsection detail\n  field x=1 y=1 w=2 h=3 text=\"{qdddb_s}\"\n", "第 3 行：表达式 {qdddb_s} 有误", true},
        {"rmf 1\nsection detail\n  field x=1 y=1 w=2 h=3 text=\"{SUM(qdddb_s.je, week)}\"\n", "范围应为 page、group、master 或 report", true},
        {"rmf 1\nsection detail\n  field x=0 y=0 w=2 h=3 text=\"{page\"\n", "没有配对的 }", true},
        {"rmf 1\nsection detail\n  rect x=0 y=0 w=-2 h=3\n", "宽度和高度不能为负数"},
        {"rmf 1\nsection detail\n  label x=0 y=0 w=2 h=3 size=0\n", "字号必须大于 0"},
        {"rmf 1\nsection detail\n  line x=0 y=0 w=2 h=0 linewidth=-1\n", "线宽不能为负数"},
        {"rmf 1\nsection detail\n  label x=0 y=0 w=2 h=3 bold=maybe\n", "粗体应为“是”或“否”，而不是“maybe”"},
        {"rmf 1\nsection masterHeader newPage=sometimes\n", "另起一页应为“是”或“否”"},
        {"rmf 1\npage paper=third margins=130,0,130,0\n", "页边距超出了纸张"},
        {"rmf 1\npage margins=1,2,3\n", "页边距应为左、上、右、下四个数"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseTemplate(QString::fromUtf8(c.text), QStringLiteral("t.rmf"));
            // Reached only if parseTemplate returned normally; every case here must throw.
            ADD_FAILURE() << "accepted";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected))) << e.message().toStdString();
            // The file name passed to the parser must open every message.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("t.rmf"))) << e.message().toStdString();
            if (!c.expression) {
                EXPECT_FALSE(saysItInEnglish(e.message())) << e.message().toStdString();
            }
        }
    }
}

// Reading a damaged file to mend it: what cannot be read is left out, a
// whole line or one attribute, and each is named by its line; the rest reads
// as the file without the damage would.
TEST(ReportTemplate, RepairingReadLeavesOutWhatItCannotReadAndNamesIt)
{
    struct Case {
        const char* damaged;  // after the line "rmf 1"
        const char* asRead;   // the same file without what was left out
        std::vector<const char*> skipped;  // a part of each message, in order
    };
    const Case cases[] = {
        {"section detail height=5\n  label x=0 y=0 w=10 h=5 text=a\n", "section detail height=5\n  label x=0 y=0 w=10 h=5 text=a\n", {}},
        {"section detail height=5\n  lable x=0 y=0 w=10 h=5 text=a\n  label x=0 y=5 w=10 h=5 text=b\n",
         "section detail height=5\n  label x=0 y=5 w=10 h=5 text=b\n", {"第 3 行：未知的关键字“lable”，整行未读入"}},
        {"section detail heigth=5 dataset=qdddb_s\n  label x=0 y=0 w=10 h=5 text=b\n",
         "section detail dataset=qdddb_s\n  label x=0 y=0 w=10 h=5 text=b\n", {"第 2 行：节没有“heigth”这一项，已略去“heigth=5”"}},
        {"section detail height=5\n  field x=0 y=0 w=10 h=5 text=\"{qdddb_s.spmc\" bold=maybe align=right\n",
         "section detail height=5\n  field x=0 y=0 w=10 h=5 align=right\n",
         {"第 3 行：", "已略去“text={qdddb_s.spmc", "第 3 行：粗体应为“是”或“否”，而不是“maybe”，已略去“bold=maybe”"}},
        {"section detial height=5\n  label x=0 y=0 w=10 h=5 text=a\nsection masterFooter height=5\n  label x=0 y=0 w=10 h=5 text=c\n",
         "section masterFooter height=5\n  label x=0 y=0 w=10 h=5 text=c\n",
         {"第 2 行：节的种类“detial”无效", "第 3 行：这个文本所在的节没有读入"}},
        {"section detail height=5\nsection detail height=6\n  label x=0 y=0 w=10 h=5 text=a\n", "section detail height=5\n",
         {"第 3 行：“明细行”这一节出现了两次", "第 4 行：这个文本所在的节没有读入"}},
        {"section detail height=5\n  label x=0 y=0 w=10 h=5 text=\"abc\n", "section detail height=5\n", {"第 3 行：引号没有结束，整行未读入"}},
        {"page paper=third margins=130,0,130,0\nsection detail height=5\n", "section detail height=5\n",
         {"第 2 行：页边距超出了纸张，整行未读入"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damaged);
        // The list starts non-empty so the check below proves that parseTemplateSkipping clears it
        // before filling it.
        QStringList skipped{QStringLiteral("left from before")};
        const ReportTemplate t =
            parseTemplateSkipping(QStringLiteral("rmf 1\n") + QString::fromUtf8(c.damaged), QStringLiteral("t.rmf"), skipped);
        // The repaired result must equal a strict parse of the same file with the damage removed
        // by hand.
        EXPECT_EQ(t, parseTemplate(QStringLiteral("rmf 1\n") + QString::fromUtf8(c.asRead)));
        const QString all = skipped.join(QLatin1Char('\n'));
        for (const char* part : c.skipped)
            EXPECT_TRUE(all.contains(QString::fromUtf8(part))) << part << "\n" << all.toStdString();
        // A clean file must yield no messages at all, not even leftovers from before.
        EXPECT_EQ(c.skipped.empty(), skipped.isEmpty()) << all.toStdString();
        // Messages give only line numbers; whoever shows the list adds the file name once.
        EXPECT_FALSE(all.contains(QStringLiteral("t.rmf"))) << "the file is named once, by whoever shows the list";
    }

    // What is no template, or a newer one, is not read at all.
    for (const char* text : {"", "page paper=A4\nsection detail\n", "rmf 2\nsection detail\n"}) {
        QStringList skipped;
        EXPECT_THROW(parseTemplateSkipping(QString::fromUtf8(text), QStringLiteral("t.rmf"), skipped), ReportError) << text;
    }
}

TEST(ReportTemplate, HandWrittenFileReadsWithDefaultsAndCaseFreeNames)
{
    // The "#" line is skipped, and keywords, section kinds, paper names and alignments match
    // whatever their case. Unset attributes take defaults, which are checked below.
    const ReportTemplate t = parseTemplate(QStringLiteral(
        "# comment\n"
        "RMF 1\n"
        "page paper=HALF orientation=Landscape margins=5,5,5,5\n"
        "section MasterHeader height=10 dataset=qkhdb_s newPage=no\n"
        "  Field x=1 y=2 w=3 h=4 text=\"{QKHDB_S.DDBH}\" align=Right\n"
        "section detail height=5 dataset=qdddb_s\n"
        "  memo x=0 y=0 w=10 h=5 text=备注\n"));
    EXPECT_EQ(t.page.paper, ReportPaper::Half);
    // Half is 241 by 140 in portrait, so Landscape swaps it to 140 by 241.
    EXPECT_EQ(t.page.sheetSize(), QSizeF(140, 241));
    const ReportSection* m = t.section(ReportSectionKind::MasterHeader);
    ASSERT_NE(m, nullptr);
    // "no" is accepted as false for newPage.
    EXPECT_FALSE(m->newPage);
    EXPECT_TRUE(m->repeat);
    const ReportElement& e = m->elements.at(0);
    EXPECT_EQ(e.font.family, QStringLiteral("宋体"));
    // An element that sets no font gets 宋体 at size 9.
    EXPECT_EQ(e.font.size, 9);
    EXPECT_EQ(e.align, ReportHAlign::Right);
    // The default vertical alignment differs by kind: a field is Middle and a memo is Top.
    EXPECT_EQ(e.valign, ReportVAlign::Middle);
    EXPECT_EQ(t.section(ReportSectionKind::Detail)->elements.at(0).valign, ReportVAlign::Top);
    EXPECT_EQ(t.datasetsUsed(), (QStringList{QStringLiteral("qkhdb_s"), QStringLiteral("qdddb_s")}));
}

TEST(ReportTemplate, MissingFileMessageNamesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sdgrk9.rmf"));
    try {
        loadTemplate(path);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const ReportError& e) {
        // The message is this fixed Chinese prefix followed by the full path as given.
        EXPECT_EQ(e.message(), QStringLiteral("报表模板文件不存在：") + path);
    }
    // Saving fails with ReportError when the target directory does not exist.
    EXPECT_THROW(saveTemplate(ReportTemplate(), dir.filePath(QStringLiteral("no/such/dir/x.rmf"))), ReportError);
}

TEST(ReportExpr, TextSplitsIntoLiteralsAndExpressions)
{
    // The text is traced as follows. "合计{{ " becomes the literal "合计{ ". The SUM is read despite
    // spaces and mixed case. "}} 第" becomes "} 第". Then come page, the literal "/", pages, the
    // literal "页 ", COUNT and the field. COUNT and the field sit next to each other with no
    // literal between them, which gives 9 parts.
    const auto parts = parseReportText(QStringLiteral("合计{{ {SUM( qdddb_s.DDJE , Master )}}} 第{page}/{pages}页 {COUNT(qdddb_s,report)}{qkhdb_s.khmc}"));
    ASSERT_EQ(parts.size(), 9u);  // nothing after the last expression
    EXPECT_EQ(parts[0].literal, QStringLiteral("合计{ "));
    ASSERT_TRUE(parts[1].expr);
    EXPECT_EQ(parts[1].expr->kind, ReportExpr::Sum);
    EXPECT_EQ(parts[1].expr->dataset, QStringLiteral("qdddb_s"));
    // Dataset and field names are lowercased: "DDJE" is read as "ddje".
    EXPECT_EQ(parts[1].expr->field, QStringLiteral("ddje"));
    // Scope words are case-free: "Master" gives ReportScope::Master.
    EXPECT_EQ(parts[1].expr->scope, ReportScope::Master);
    EXPECT_EQ(parts[2].literal, QStringLiteral("} 第"));
    EXPECT_EQ(parts[3].expr->kind, ReportExpr::Page);
    EXPECT_EQ(parts[5].expr->kind, ReportExpr::Pages);
    EXPECT_EQ(parts[7].expr->kind, ReportExpr::Count);
    EXPECT_EQ(parts[7].expr->scope, ReportScope::Report);
    EXPECT_EQ(parts[8].expr->kind, ReportExpr::Field);
    EXPECT_EQ(parts[8].expr->field, QStringLiteral("khmc"));
}

TEST(ReportExpr, ValuesFormat)
{
    struct Case {
        QVariant value;
        const char* format;
        const char* expected;
    };
    // Cases cover numeric strings formatted as numbers, "0.##" dropping trailing zeros (3.0 gives
    // "3"), non-numeric strings passing through unchanged, date strings taking date patterns, a
    // QDate with no format giving ISO form, and a null value giving an empty string.
    const Case cases[] = {
        {12.5, "", "12.5"},
        {12.5, "0.00", "12.50"},
        {QStringLiteral("3"), "0.00", "3.00"},
        {QStringLiteral("1234567.891"), "#,##0.00", "1,234,567.89"},
        {2.5, "0.000", "2.500"},
        {2.5, "0.##", "2.5"},
        {3.0, "0.##", "3"},
        {QStringLiteral("RK2405010010001"), "0.00", "RK2405010010001"},
        {QStringLiteral("2024-05-01"), "yyyy年M月d日", "2024年5月1日"},
        {QDate(2024, 5, 1), "", "2024-05-01"},
        {QVariant(), "0.00", ""},
        {QStringLiteral("供货商"), "", "供货商"},
    };
    // On failure, the message shows the value and format of the case that failed.
    for (const Case& c : cases)
        EXPECT_EQ(formatReportValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << c.value.toString().toStdString() << " / " << c.format;
}
