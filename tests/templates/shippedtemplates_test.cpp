// The report templates shipped in report/: that every form the program
// loads is there, reads only the columns its print fills, and is laid out
// inside its paper.
#include "shippedtemplates.h"
#include "support/apptest.h"
#include "templatekinds.h"

#include "core/dbhouse.h"
#include "core/printbuffer.h"
#include "platform/report/reportexpr.h"

#include <QDir>
#include <QFile>
#include <set>

namespace {

QString sourceReportDir() { return QStringLiteral(SB_SOURCE_DIR "/report/"); }

// Every expression of a template: (dataset, field), fields empty for COUNT,
// page and page count.
std::vector<ReportExpr> expressions(const ReportTemplate& t)
{
    std::vector<ReportExpr> out;
    for (const ReportSection& s : t.sections())
        for (const ReportElement& e : s.elements)
            if (e.kind == ReportElementKind::Field || e.kind == ReportElementKind::Memo)
                for (const ReportTextPart& p : parseReportText(e.text))
                    if (p.expr)
                        out.push_back(*p.expr);
    return out;
}

// The texts of a template's detail section (its columns' values).
QString detailText(const ReportTemplate& t)
{
    QStringList out;
    if (const ReportSection* d = t.section(ReportSectionKind::Detail))
        for (const ReportElement& e : d->elements)
            out << e.text;
    return out.join(QLatin1Char(' '));
}

QString allText(const ReportTemplate& t)
{
    QStringList out;
    for (const ReportSection& s : t.sections())
        for (const ReportElement& e : s.elements)
            out << e.text;
    return out.join(QLatin1Char(' '));
}

} // namespace

TEST(ShippedTemplates, EveryTemplateNameIsShippedAndIsTheGeneratorsOutput)
{
    std::set<QString> generated;
    for (const ShippedTemplate& s : shippedTemplates()) {
        EXPECT_TRUE(generated.insert(s.name).second) << "generated twice: " << s.name.toStdString();
        QFile f(sourceReportDir() + s.name + QStringLiteral(".rmf"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "not shipped: " << s.name.toStdString();
        // A generator change without `cmake --build build --target templates`
        // (or a hand edit of a shipped file) shows here.
        EXPECT_TRUE(QString::fromUtf8(f.readAll()) == templateText(s.form))
            << s.name.toStdString() << ".rmf differs from the generator's output";
    }
    const QStringList names = templateNames();
    EXPECT_EQ(std::set<QString>(names.begin(), names.end()), generated);
    const QStringList files = QDir(sourceReportDir()).entryList({QStringLiteral("*.rmf")}, QDir::Files);
    std::set<QString> shipped;
    for (const QString& f : files)
        shipped.insert(f.chopped(4));
    EXPECT_EQ(shipped, generated) << "report/ holds a template that no print loads";
}

class ShippedTemplateColumns : public AppTest {
protected:
    // The columns of a table, as the test database has them.
    QStringList columnsOf(const QString& table)
    {
        auto& q = dbhouse->qcx;
        q.close();
        q.sql().clear();
        q.sql().add(QStringLiteral("select * from %1 where 1=0").arg(table));
        q.open();
        QStringList out;
        for (int i = 0; i < q.fieldCount(); ++i)
            out << q.fieldName(i).toLower();
        q.close();
        return out;
    }
};

TEST_F(ShippedTemplateColumns, EveryFieldIsAColumnThatItsPrintFills)
{
    for (const QString& name : templateNames()) {
        SCOPED_TRACE(name.toStdString());
        const ReportTemplate t = loadTemplate(programDir() + QStringLiteral("report/") + name + QStringLiteral(".rmf"));
        const TemplateKind& k = kindOf(name);
        EXPECT_EQ(t.masterDataset(), k.master.dataset);
        EXPECT_EQ(t.detailDataset(), k.detail.dataset);
        // What the designer and the print allow the form to read.
        EXPECT_EQ(TemplateDatasets(name), k.detail.dataset.isEmpty() ? QStringList{k.master.dataset}
                                                                    : QStringList({k.master.dataset, k.detail.dataset}));
        const QStringList masterCols = columnsOf(k.master.table);
        const QStringList detailCols = k.detail.dataset.isEmpty() ? QStringList() : columnsOf(k.detail.table);
        int fields = 0;
        for (const ReportExpr& e : expressions(t)) {
            if (e.kind == ReportExpr::Page || e.kind == ReportExpr::Pages)
                continue;
            const bool master = e.dataset == k.master.dataset;
            ASSERT_TRUE(master || e.dataset == k.detail.dataset)
                << "dataset " << e.dataset.toStdString() << " is not one this print fills";
            if (e.kind == ReportExpr::Count)
                continue;
            const TableUse& use = master ? k.master : k.detail;
            EXPECT_TRUE((master ? masterCols : detailCols).contains(e.field))
                << e.field.toStdString() << " is no column of " << use.table.toStdString();
            EXPECT_TRUE(use.written.contains(e.field))
                << e.field.toStdString() << " of " << use.table.toStdString() << " is never filled by this print";
            ++fields;
        }
        EXPECT_GT(fields, 3);
    }
}

// Every element lies inside the page's content area: within the width
// between the margins and within its section's height.
TEST(ShippedTemplates, EveryElementLiesInsideItsSectionAndTheMargins)
{
    constexpr double slack = 0.001;
    for (const ShippedTemplate& s : shippedTemplates()) {
        SCOPED_TRACE(s.name.toStdString());
        const ReportPage& p = s.form.page;
        for (const ReportSection& sec : s.form.sections()) {
            for (const ReportElement& e : sec.elements) {
                const QRectF r = e.rect.normalized();
                EXPECT_GE(r.left(), -slack) << e.text.toStdString();
                EXPECT_GE(r.top(), -slack) << e.text.toStdString();
                EXPECT_LE(r.right(), p.contentWidth() + slack) << e.text.toStdString();
                EXPECT_LE(r.bottom(), sec.height + slack) << e.text.toStdString();
                if (e.hasText()) {
                    EXPECT_GT(r.width() * r.height(), 0) << "a text without room: " << e.text.toStdString();
                }
            }
        }
    }
}

// A form of as many lines as a page group holds on its paper (the settings
// pair 5 lines with a third of a sheet and 9 with half a sheet) prints on
// one sheet; a whole sheet at least holds its head, a line and its foot.
TEST(ShippedTemplates, AFormOfAPageGroupFitsItsSheet)
{
    for (const ShippedTemplate& s : shippedTemplates()) {
        SCOPED_TRACE(s.name.toStdString());
        const ReportTemplate& t = s.form;
        auto height = [&](ReportSectionKind k) {
            const ReportSection* sec = t.section(k);
            return sec ? sec->height : 0.0;
        };
        const int lines = t.page.paper == ReportPaper::Third ? 5 : t.page.paper == ReportPaper::Half ? 9 : 1;
        const double form = height(ReportSectionKind::PageHeader) + height(ReportSectionKind::MasterHeader)
            + height(ReportSectionKind::DetailHeader) + lines * height(ReportSectionKind::Detail)
            + height(ReportSectionKind::MasterFooter) + height(ReportSectionKind::PageFooter);
        EXPECT_LE(form, t.page.contentHeight()) << "a form of " << lines << " lines needs " << form << " mm";
        EXPECT_EQ(t.page.orientation, ReportOrientation::Portrait);
    }
}

// The names of the document families: the paper after the family's letters,
// "w" for the forms without the goods code, "dj" for the stock-out forms
// without unit price and amount, "t" for returns.
TEST(ShippedTemplates, EachVariantPrintsWhatItsNameSays)
{
    struct Variant {
        const char* family;
        const char* tail;
        bool code, price;
        const char* title;
    };
    const Variant variants[] = {
        {"sdgrk", "", true, true, "入库单"},         {"sdgrk", "w", false, true, "入库单"},
        {"sdgrk", "t", true, true, "进货退货单"},    {"sdgrk", "wt", false, true, "进货退货单"},
        {"sdgcg", "", true, true, "采购单"},         {"sdgcg", "w", false, true, "采购单"},
        {"sdgck", "", true, true, "出库单"},         {"sdgck", "wdj", true, false, "出库单"},
        {"sdgck", "w", false, true, "出库单"},       {"sdgck", "w_dj", false, false, "出库单"},
        {"sdgck", "t", true, true, "销售退货单"},    {"sdgck", "wt", false, true, "销售退货单"},
    };
    const std::pair<const char*, ReportPaper> papers[] = {
        {"", ReportPaper::Third}, {"2", ReportPaper::Half}, {"1", ReportPaper::A4}};
    for (const auto& [paper, size] : papers) {
        for (const Variant& v : variants) {
            const QString name = QLatin1String(v.family) + QLatin1String(paper) + QLatin1String(v.tail);
            SCOPED_TRACE(name.toStdString());
            const ReportTemplate t = loadTemplate(sourceReportDir() + name + QStringLiteral(".rmf"));
            EXPECT_EQ(t.page.paper, size);
            EXPECT_EQ(t.title, QString::fromUtf8(v.title));
            const QString lines = detailText(t);
            EXPECT_EQ(lines.contains(QStringLiteral("qdddb_s.spbh")), v.code);
            EXPECT_EQ(lines.contains(QStringLiteral("qdddb_s.dj}")), v.price);
            EXPECT_EQ(lines.contains(QStringLiteral("qdddb_s.ddje")), v.price);
            EXPECT_EQ(allText(t).contains(QStringLiteral("qkhdb_s.jedx")), v.price);
            // Every form names its document and carries the quantity.
            EXPECT_TRUE(lines.contains(QStringLiteral("qdddb_s.spmc")));
            EXPECT_TRUE(lines.contains(QStringLiteral("qdddb_s.ddsl")));
        }
    }
}
