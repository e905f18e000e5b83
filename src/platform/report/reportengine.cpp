/*
 * Lays a report template out over its datasets into prepared pages of positioned elements, then
 * paints those pages to a printer, a PDF file or images. Layout opens the master and detail
 * datasets, parses each field and memo text once, walks the master rows as forms holding their
 * detail rows (optionally grouped), and places sections band by band, breaking pages where a band
 * does not fit. It keeps sums and counts per scope while it goes, and fills in the page counts
 * once every page exists. renderPage draws one prepared page, scaling millimetres to the device
 * and dropping whole characters that do not fit; paintPages, printReport, exportPdf and
 * exportImages drive it over page ranges and copies.
 */
#include "platform/report/reportengine.h"
#include "platform/db/figuretotal.h"
#include "platform/db/query.h"
#include "platform/report/reportexpr.h"
#include "platform/text/naturalorder.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace {

// Stands for the page count until the pages are all laid out.
const QString pagesMarker = QStringLiteral("\uE000pages\uE000");
// Used by ensure: a band whose bottom lands up to 0.001 mm below bodyBottom still counts as
// fitting.
constexpr double fitSlack = 0.001;  // mm; rounding of band heights

// The figures a template sums are amounts, quantities and prices, none of
// more decimals than the six a quantity or a price keeps: added exactly at
// six, a page's total is the sum of the figures it lists.
constexpr int kSumPlaces = 6;

// One set of running totals, keyed by aggKey; Layout keeps one of these for each ReportScope and
// resets them at different moments.
struct Totals {
    QHash<QString, FigureTotal> sum;
    QHash<QString, int> count;
    void clear()
    {
        sum.clear();
        count.clear();
    }
};

// COUNT is keyed by its dataset alone and the other kinds by "dataset.field", so a COUNT over a
// detail dataset named detail uses "detail" whatever field it names, while a SUM of its amount
// uses "detail.amount".
QString aggKey(const ReportExpr& e)
{
    return e.kind == ReportExpr::Count ? e.dataset : e.dataset + QLatin1Char('.') + e.field;
}

// Invalid, null or non-numeric values count as zero; the value goes through its text form, so "
// 12.5 " gives 12.5 and "abc" gives 0.
double numberOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : 0;
}

// Single-use: run moves the prepared report out, so each Layout is run once.
class Layout {
public:
    Layout(const ReportTemplate& t, const ReportDatasetResolver& resolve, const QString& documentKey)
        : t_(t), resolve_(resolve), documentKey_(documentKey)
    {
        out_.page = t.page;
        out_.title = t.title;
    }

    // Order matters: datasets and parsed texts must exist before any section is placed, and page
    // counts can only be filled in after the last page is finished.
    PreparedReport run()
    {
        openDatasets();
        const ReportSection* mh = t_.section(ReportSectionKind::MasterHeader);
        if (master_) {
            bool first = true;
            for (master_->first(); !master_->eof(); master_->next()) {
                const bool document = startsDocument();
                // A page starts for the first master row, and for every row when the master header
                // asks for a new page; a new document's first page is recorded only when its row
                // also starts a page.
                if (first || (mh && mh->newPage)) {
                    if (!first)
                        finishPage();
                    if (document && !first)
                        documentStarts_.push_back(out_.pageCount());
                    startPage();
                } else {
                    // A form that does not start a page keeps its head with its first row.
                    ensure(height(ReportSectionKind::MasterHeader) + height(ReportSectionKind::DetailHeader)
                           + height(ReportSectionKind::Detail));
                }
                first = false;
                form();
            }
            // first still set means the master dataset had no rows.
            if (first)
                startPage();  // no rows: one page with the page sections
        } else {
            startPage();
            form();
        }
        // The report footer follows the last form and moves to a fresh page when it does not fit.
        if (const ReportSection* rf = t_.section(ReportSectionKind::ReportFooter)) {
            ensure(rf->height);
            place(*rf);
        }
        finishPage();
        fillInPageCounts();
        // out_ is moved out, leaving this Layout spent.
        return std::move(out_);
    }

private:
    // ---- datasets
    Query* dataset(const QString& name)
    {
        // Names are looked up lower-cased, so spellings differing only in case share one Query
        // that is opened once.
        const QString key = name.toLower();
        if (auto it = datasets_.find(key); it != datasets_.end())
            return it.value();
        // An empty resolver or one that returns null makes any referenced dataset an error.
        Query* q = resolve_ ? resolve_(name) : nullptr;
        if (!q)
            throw ReportError(QStringLiteral("报表模板引用的数据集 %1 不存在").arg(name));
        // Only a query that is not yet active is opened.
        if (!q->active())
            q->open();
        datasets_.insert(key, q);
        return q;
    }

    void openDatasets()
    {
        // The master opens before its detail, so the detail follows its rows.
        if (!t_.masterDataset().isEmpty())
            master_ = dataset(t_.masterDataset());
        if (!t_.detailDataset().isEmpty())
            detail_ = dataset(t_.detailDataset());
        // documentKeyCol_ stays negative when no key is given or the master lacks that field,
        // which startsDocument treats as one document.
        if (master_ && !documentKey_.isEmpty())
            documentKeyCol_ = master_->fieldIndex(documentKey_);
        // Only field and memo texts hold expressions; labels print as written. Parts are stored
        // against the template element's address, so the template must stay unchanged while Layout
        // runs.
        for (const ReportSection& s : t_.sections()) {
            for (const ReportElement& e : s.elements) {
                if (e.kind != ReportElementKind::Field && e.kind != ReportElementKind::Memo)
                    continue;
                auto parts = parseReportText(e.text);
                for (const auto& p : parts) {
                    if (!p.expr || p.expr->dataset.isEmpty())
                        continue;
                    Query* q = dataset(p.expr->dataset);
                    if (!p.expr->field.isEmpty() && q->fieldIndex(p.expr->field) < 0)
                        throw ReportError(QStringLiteral("数据集 %1 没有字段 %2").arg(p.expr->dataset, p.expr->field));
                    // Totals are only fed while master and detail rows are walked, so SUM and
                    // COUNT over any other dataset are refused here.
                    if (p.expr->kind == ReportExpr::Sum || p.expr->kind == ReportExpr::Count) {
                        if (q != master_ && q != detail_)
                            throw ReportError(QStringLiteral("SUM 和 COUNT 只能统计主数据集或明细数据集：%1").arg(p.expr->dataset));
                        auto& aggs = q == master_ ? masterAggs_ : detailAggs_;
                        const QString key = aggKey(*p.expr);
                        // One accumulator per field, whatever scopes read it.
                        if (std::none_of(aggs.begin(), aggs.end(), [&](const ReportExpr& a) { return aggKey(a) == key; }))
                            aggs.push_back(*p.expr);
                    }
                }
                // Every field and memo element gets an entry, even one with no expression, so
                // evaluate finds its literal parts.
                parsed_.insert(&e, std::move(parts));
            }
        }
        // Grouping sorts and splits the detail rows, so both a detail dataset and its group column
        // are required.
        if (const ReportSection* gh = t_.section(ReportSectionKind::GroupHeader)) {
            if (!detail_)
                throw ReportError(QStringLiteral("分组需要明细数据集"));
            groupCol_ = detail_->fieldIndex(gh->groupColumn);
            if (groupCol_ < 0)
                throw ReportError(QStringLiteral("数据集 %1 没有分组字段 %2").arg(t_.detailDataset(), gh->groupColumn));
        }
    }

    // Each aggregate is added into all four scopes at once; the scopes differ only in when they
    // are cleared (page on startPage, master and group in form, group again at each group change),
    // and one of the four is never cleared here.
    void accumulate(Query* q, const std::vector<ReportExpr>& aggs)
    {
        for (const ReportExpr& e : aggs) {
            const QString k = aggKey(e);
            for (Totals& s : totals_) {
                if (e.kind == ReportExpr::Count) {
                    s.count[k] += 1;
                } else {
                    auto sum = s.sum.find(k);
                    if (sum == s.sum.end())
                        sum = s.sum.insert(k, FigureTotal(kSumPlaces));
                    // A sum is created on first use with kSumPlaces decimals.
                    sum->add(numberOf(q->field(e.field).value()));
                }
            }
        }
    }

    // totals_ is indexed by the enum's value.
    Totals& scope(ReportScope s) { return totals_[int(s)]; }

    // ---- text
    QString evaluate(const ReportElement& e)
    {
        if (e.kind == ReportElementKind::Label)
            return e.text;
        QString s;
        // Expressions come from parsed_, which holds the template element, so callers pass the
        // template element rather than a placed copy.
        for (const ReportTextPart& p : parsed_.value(&e)) {
            if (!p.expr) {
                s += p.literal;
                continue;
            }
            const ReportExpr& x = *p.expr;
            switch (x.kind) {
            case ReportExpr::Page:
                // Page numbers count within the current document: pageCount includes the page
                // being built, so with the document starting at index 3 and 5 pages so far, this
                // prints 2.
                s += QString::number(out_.pageCount() - documentStarts_.back());
                break;
            // The marker stays in the text until fillInPageCounts knows the document's length.
            case ReportExpr::Pages:
                s += pagesMarker;
                break;
            case ReportExpr::Field: {
                Query* q = dataset(x.dataset);
                // An empty dataset, or one with no current row, contributes nothing.
                if (!q->isEmpty() && q->row() >= 0)
                    s += formatReportValue(q->field(x.field).value(), e.format);
                break;
            }
            case ReportExpr::Sum:
                // A sum never fed prints as a zero total with kSumPlaces decimals; a missing count
                // prints as 0.
                s += formatReportValue(scope(x.scope).sum.value(aggKey(x), FigureTotal(kSumPlaces)).value(), e.format);
                break;
            case ReportExpr::Count:
                s += formatReportValue(scope(x.scope).count.value(aggKey(x)), e.format);
                break;
            }
        }
        return s;
    }

    // ---- page numbers
    // Whether the current master row begins another document than the row
    // before it (the first row always does).
    bool startsDocument()
    {
        // Without a key column only the first row starts a document, so the whole report is one
        // document.
        if (documentKeyCol_ < 0)
            return master_->row() == 0;
        // Keys are compared by their text form for the field's kind, and the remembered key is
        // updated on every call, so each row is checked against the row just before it.
        const QString key = valueText(master_->fieldKind(documentKeyCol_), master_->value(master_->row(), documentKeyCol_));
        const bool starts = master_->row() == 0 || key != documentKeyValue_;
        documentKeyValue_ = key;
        return starts;
    }

    // Each page gets the page count of its document.
    void fillInPageCounts()
    {
        // documentStarts_ ascends; each document runs up to the next start. With starts {0, 3} and
        // 5 pages, pages 0 to 2 get 3 and pages 3 and 4 get 2.
        const int pages = out_.pageCount();
        for (size_t d = 0; d < documentStarts_.size(); ++d) {
            const int from = documentStarts_[d];
            const int to = d + 1 < documentStarts_.size() ? documentStarts_[d + 1] : pages;
            const QString count = QString::number(to - from);
            for (int i = from; i < to; ++i)
                for (ReportElement& e : out_.pages[size_t(i)].items)
                    e.text.replace(pagesMarker, count);
        }
    }

    // ---- pages
    double height(ReportSectionKind k) const
    {
        const ReportSection* s = t_.section(k);
        return s ? s->height : 0;
    }

    // Measured from the top margin, like y_: the body ends where the page footer begins.
    double bodyBottom() const { return t_.page.contentHeight() - height(ReportSectionKind::PageFooter); }

    // With at given, the section is drawn at that height and y_ and fresh_ stay untouched; this is
    // how the page footer is pinned without moving the flow.
    void place(const ReportSection& s, double at = -1)
    {
        const double top = at >= 0 ? at : y_;
        for (const ReportElement& e : s.elements) {
            ReportElement item = e;
            // Template rects are relative to their section; here they move to sheet coordinates by
            // the margins plus the band's top.
            item.rect.translate(t_.page.marginLeft, t_.page.marginTop + top);
            if (item.hasText())
                item.text = evaluate(e);
            out_.pages.back().items.push_back(std::move(item));
        }
        if (at < 0) {
            y_ += s.height;
            fresh_ = false;
        }
    }

    void placeIf(ReportSectionKind k)
    {
        if (const ReportSection* s = t_.section(k))
            place(*s);
    }

    void startPage()
    {
        out_.pages.emplace_back();
        // Page totals are cleared before the page header is placed, so a page-scoped sum in the
        // header reads zero.
        scope(ReportScope::Page).clear();
        y_ = 0;
        placeIf(ReportSectionKind::PageHeader);
        // Set after the header so the header does not count as content: the first band after it
        // always fits.
        fresh_ = true;
    }

    void finishPage()
    {
        // The page footer sits at the bottom of the content area whatever the current y_ is.
        if (const ReportSection* pf = t_.section(ReportSectionKind::PageFooter))
            place(*pf, t_.page.contentHeight() - pf->height);
    }

    // Starts a new page when `h` does not fit; a fresh page takes anything
    // (a section taller than the page is cut off rather than looping).
    // Returns true when it broke the page.
    bool ensure(double h)
    {
        // A fresh page accepts any height, which keeps an over-tall band from breaking pages
        // forever.
        if (fresh_ || y_ + h <= bodyBottom() + fitSlack)
            return false;
        finishPage();
        startPage();
        return true;
    }

    // A continuation page of a form: its head again and the column titles.
    void continueForm()
    {
        const ReportSection* mh = t_.section(ReportSectionKind::MasterHeader);
        if (mh && mh->repeat)
            place(*mh);
        placeIf(ReportSectionKind::DetailHeader);
        // Reset after placing the heads so the row that caused the break fits on this page.
        fresh_ = true;
    }

    void form()
    {
        // Master and group totals restart with each form; the master row is accumulated before its
        // header is placed, so master-scoped figures in the header already include this row.
        scope(ReportScope::Master).clear();
        scope(ReportScope::Group).clear();
        if (master_)
            accumulate(master_, masterAggs_);
        placeIf(ReportSectionKind::MasterHeader);
        placeIf(ReportSectionKind::DetailHeader);
        const ReportSection* d = t_.section(ReportSectionKind::Detail);
        const ReportSection* gh = t_.section(ReportSectionKind::GroupHeader);
        const ReportSection* gf = t_.section(ReportSectionKind::GroupFooter);
        if (detail_ && d) {
            bool firstRow = true;
            QString group;
            // Rows are visited by index through setRow, so printOrder can reorder them without
            // touching the dataset's own order.
            for (const int r : printOrder(gh != nullptr)) {
                detail_->setRow(r);
                if (gh) {
                    const QString g = groupKey(r);
                    // On a group change the previous group's footer closes first, then group
                    // totals reset, and the new header is kept with the first detail row by asking
                    // room for both.
                    if (firstRow || g != group) {
                        if (!firstRow && gf) {
                            if (ensure(gf->height))
                                continueForm();
                            place(*gf);
                        }
                        scope(ReportScope::Group).clear();
                        if (ensure(gh->height + d->height))
                            continueForm();
                        place(*gh);
                        group = g;
                    }
                }
                if (ensure(d->height))
                    continueForm();
                // Accumulating before placing makes totals printed in a detail row include that
                // row itself.
                accumulate(detail_, detailAggs_);
                place(*d);
                firstRow = false;
            }
            // The last group's footer comes once after the loop, and only when at least one row
            // printed.
            if (gh && gf && !firstRow) {
                if (ensure(gf->height))
                    continueForm();
                place(*gf);
            }
        }
        if (const ReportSection* mf = t_.section(ReportSectionKind::MasterFooter)) {
            if (ensure(mf->height))
                continueForm();
            place(*mf);
        }
    }

    // Read by row index with the field's kind, the same text form startsDocument compares.
    QString groupKey(int row) const { return valueText(detail_->fieldKind(groupCol_), detail_->value(row, groupCol_)); }

    // The detail rows in the order they print. With groups, each group's
    // rows come together and the groups follow the numbers in their keys
    // (page group _2 before _10); within a group the dataset's order stays.
    std::vector<int> printOrder(bool grouped) const
    {
        std::vector<int> rows(size_t(detail_->recordCount()));
        // Rows start as 0 to n-1, the dataset's order.
        std::iota(rows.begin(), rows.end(), 0);
        if (grouped) {
            std::vector<QString> keys;
            keys.reserve(rows.size());
            for (const int r : rows)
                keys.push_back(groupKey(r));
            // Keys are computed once up front; the stable sort keeps rows of equal keys in dataset
            // order.
            std::stable_sort(rows.begin(), rows.end(),
                             [&](int a, int b) { return naturalLess(keys[size_t(a)], keys[size_t(b)]); });
        }
        return rows;
    }

    const ReportTemplate& t_;
    ReportDatasetResolver resolve_;
    QString documentKey_;
    int documentKeyCol_ = -1;
    QString documentKeyValue_;
    std::vector<int> documentStarts_{0};  // the first page of each document
    QHash<QString, Query*> datasets_;
    Query* master_ = nullptr;
    Query* detail_ = nullptr;
    int groupCol_ = -1;
    std::vector<ReportExpr> masterAggs_, detailAggs_;
    QHash<const ReportElement*, std::vector<ReportTextPart>> parsed_;
    Totals totals_[4];  // by ReportScope
    PreparedReport out_;
    double y_ = 0;
    bool fresh_ = true;
};

// Logical pixels per millimetre; a 600 dpi PDF gives about 23.6.
double pxPerMm(const QPainter& p) { return p.device()->logicalDpiX() / 25.4; }

// The longest beginning of `text` in whole characters that fits `box` as
// drawn with `flags`: one line no wider than the box, or wrapped lines no
// taller than it (and never less than a line, which the cell then clips).
QString fittedText(const QFontMetricsF& fm, const QRectF& box, int flags, const QString& text)
{
    const bool wrapped = flags & Qt::TextWordWrap;
    const QRectF room(0, 0, box.width(), 1e6);
    // A wrapped box is allowed at least one line's height, measured with a CJK character, so a box
    // lower than a line still shows its first line.
    const double height = std::max(box.height(), fm.boundingRect(room, flags, QStringLiteral("国")).height());
    auto fits = [&](const QString& s) {
        const QRectF b = fm.boundingRect(room, flags, s);
        // Single-line text is judged by width, wrapped text by height, each with a 0.001 tolerance
        // for rounding.
        return wrapped ? b.height() <= height + 1e-3 : b.width() <= box.width() + 1e-3;
    };
    if (fits(text))
        return text;
    std::vector<qsizetype> ends;  // where each character (with its marks) ends
    QTextBoundaryFinder chars(QTextBoundaryFinder::Grapheme, text);
    // Grapheme boundaries keep a character and its combining marks together, so a cut never splits
    // them.
    for (qsizetype at = chars.toNextBoundary(); at > 0; at = chars.toNextBoundary())
        ends.push_back(at);
    // Fitting only grows shorter with fewer characters: halve the range.
    size_t lo = 0, hi = ends.size();  // ends[lo - 1] fits, ends[hi - 1] does not
    // Binary search over the character ends, relying on a shorter prefix never being wider or
    // taller.
    while (lo + 1 < hi) {
        const size_t mid = (lo + hi) / 2;
        if (fits(text.left(ends[mid - 1])))
            lo = mid;
        else
            hi = mid;
    }
    // Empty when not even the first character fits.
    return lo == 0 ? QString() : text.left(ends[lo - 1]);
}

} // namespace

QString PreparedReport::pageText(int index) const
{
    QStringList lines;
    // An index outside the pages gives an empty string.
    if (index >= 0 && index < pageCount())
        for (const ReportElement& e : pages[size_t(index)].items)
            if (e.hasText())
                lines << e.text;
    return lines.join(QLatin1Char('\n'));
}

PreparedReport prepareReport(const ReportTemplate& t, const ReportDatasetResolver& datasets, const QString& documentKey)
{
    return Layout(t, datasets, documentKey).run();
}

QFont reportFont(const ReportFont& f)
{
    // Names are matched trimmed and lower-cased against this list and mapped to songFace; any
    // other family the font database does not have falls back to sansFace.
    static const QStringList song = {QStringLiteral("宋体"), QStringLiteral("新宋体"), QStringLiteral("simsun"),
                                     QStringLiteral("nsimsun"), QStringLiteral("仿宋"), QStringLiteral("仿宋_gb2312"),
                                     QStringLiteral("楷体"), QStringLiteral("楷体_gb2312")};
    static const QString songFace = QStringLiteral("AR PL UMing CN");
    static const QString sansFace = QStringLiteral("WenQuanYi Micro Hei");
    QString family = f.family;
    if (song.contains(f.family.trimmed().toLower()))
        family = songFace;
    else if (!QFontDatabase::hasFamily(f.family))
        family = sansFace;
    QFont font(family);
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// An index outside the pages draws nothing; the painter's state is restored afterwards.
void renderPage(QPainter& p, const PreparedReport& r, int index)
{
    if (index < 0 || index >= r.pageCount())
        return;
    const double k = pxPerMm(p);
    auto px = [k](const QRectF& mm) { return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const ReportElement& e : r.pages[size_t(index)].items) {
        QPen pen(Qt::black);
        // Widths are in millimetres but never thinner than one device pixel, so hairlines stay
        // visible.
        pen.setWidthF(std::max(e.lineWidth * k, 1.0));
        pen.setCapStyle(Qt::SquareCap);
        const QRectF rc = px(e.rect);
        switch (e.kind) {
        case ReportElementKind::Line:
            p.setPen(pen);
            p.drawLine(rc.topLeft(), rc.bottomRight());
            // Lines and rects skip the border step below; images and text fall through to it.
            continue;
        case ReportElementKind::Rect:
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rc.normalized());
            continue;
        case ReportElementKind::Image: {
            QImage img = QImage::fromData(e.image);
            if (!img.isNull()) {
                // The picture is scaled to fit the cell keeping its proportions and centred in it.
                QSizeF s = QSizeF(img.size()).scaled(rc.size(), Qt::KeepAspectRatio);
                QRectF target(rc.center() - QPointF(s.width() / 2, s.height() / 2), s);
                p.drawImage(target, img);
            }
            break;
        }
        default: {
            // Tying the font to the device makes its metrics match what is drawn, which fittedText
            // depends on.
            const QFont font(reportFont(e.font), p.device());
            p.setFont(font);
            p.setPen(Qt::black);
            int flags = e.align == ReportHAlign::Center ? Qt::AlignHCenter
                : e.align == ReportHAlign::Right        ? Qt::AlignRight
                                                        : Qt::AlignLeft;
            flags |= e.valign == ReportVAlign::Top ? Qt::AlignTop
                : e.valign == ReportVAlign::Bottom ? Qt::AlignBottom
                                                   : Qt::AlignVCenter;
            flags |= e.kind == ReportElementKind::Memo ? Qt::TextWordWrap : Qt::TextSingleLine;
            // A small margin inside the cell, and no character cut through:
            // what does not fit is left off whole.
            const QRectF cell = rc.normalized();
            // The inset is 0.5 mm at the sides and 0.3 mm top and bottom; the clip stays on the
            // full cell.
            const QRectF inner = cell.adjusted(0.5 * k, 0.3 * k, -0.5 * k, -0.3 * k);
            p.save();
            p.setClipRect(cell);
            p.drawText(inner, flags, fittedText(QFontMetricsF(font, p.device()), inner, flags, e.text));
            p.restore();
            break;
        }
        }
        // Borders are drawn after the contents so text and pictures never cover them.
        if (e.border != BorderNone) {
            p.setPen(pen);
            if (e.border & BorderLeft) p.drawLine(rc.topLeft(), rc.bottomLeft());
            if (e.border & BorderTop) p.drawLine(rc.topLeft(), rc.topRight());
            if (e.border & BorderRight) p.drawLine(rc.topRight(), rc.bottomRight());
            if (e.border & BorderBottom) p.drawLine(rc.bottomLeft(), rc.bottomRight());
        }
    }
    p.restore();
}

static QPageLayout sheetLayout(const ReportPage& page)
{
    const QSizeF s = page.sheetSize();
    // The size is the sheet as printed, orientation included; a custom page
    // size keeps its width and height as given, so it goes in upright (a
    // landscape layout would swap them again).
    QPageSize size(s, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void setupPrinterPage(QPrinter& printer, const ReportPage& page)
{
    // Full-page mode puts the origin at the sheet's edge; margins are already in the element
    // positions from layout.
    printer.setFullPage(true);
    printer.setPageLayout(sheetLayout(page));
}

static bool paintPages(QPagedPaintDevice& device, const PreparedReport& r, int copies, int from, int to)
{
    // from and to are 1-based and inclusive; zero, negative or too large values mean the first or
    // last page.
    if (from <= 0)
        from = 1;
    if (to <= 0 || to > r.pageCount())
        to = r.pageCount();
    QPainter p;
    if (!p.begin(&device))
        return false;
    bool first = true;
    // copies below 1 still print once.
    for (int c = 0; c < std::max(copies, 1); ++c) {
        for (int i = from; i <= to; ++i) {
            // newPage comes before every page but the very first, across copies too.
            if (!first)
                device.newPage();
            first = false;
            renderPage(p, r, i - 1);
        }
    }
    // The result of ending the painter is the overall success.
    return p.end();
}

bool printReport(QPrinter& printer, const PreparedReport& r, int copies, int from, int to)
{
    setupPrinterPage(printer, r.page);
    // A document name set by the caller is kept.
    if (!printer.docName().size())
        printer.setDocName(r.title);
    return paintPages(printer, r, copies, from, to);
}

void exportPdf(const PreparedReport& r, const QString& path, FileWrite::Existing existing, int copies, int from, int to)
{
    FileWrite::Device out(path, existing);
    {
        QPdfWriter w(&out);
        // At 600 dpi, pxPerMm makes each millimetre about 23.6 device units.
        w.setResolution(600);
        w.setTitle(r.title);
        w.setCreator(QStringLiteral("stockbook"));
        w.setPageLayout(sheetLayout(r.page));
        if (!paintPages(w, r, copies, from, to)) {
            out.finish();  // a write that failed is the reason
            throw ReportError(QStringLiteral("无法生成 PDF 文件：%1").arg(QDir::toNativeSeparators(path)));
        }
    }
    out.commit();
}

QImage pageImage(const PreparedReport& r, int index, double dpi, bool white)
{
    const QSizeF s = r.page.sheetSize();
    // Pixel size from millimetres and dpi, at least 1; A4's 210 mm at 300 dpi gives 2480.
    QImage img(std::max(1, int(std::lround(s.width() / 25.4 * dpi))), std::max(1, int(std::lround(s.height() / 25.4 * dpi))),
               QImage::Format_ARGB32_Premultiplied);
    // Dots per metre is dpi divided by 0.0254, so 300 dpi stores 11811.
    const int dpm = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(white ? Qt::white : Qt::transparent);
    QPainter p(&img);
    renderPage(p, r, index);
    p.end();
    return img;
}

QStringList pageImageFiles(const PreparedReport& r, const QString& path)
{
    if (r.pageCount() == 0)
        return {};
    // A single page keeps the given path as it is.
    if (r.pageCount() == 1)
        return {path};
    const QFileInfo fi(path);
    const QString suffix = fi.suffix().isEmpty() ? QStringLiteral("png") : fi.suffix();
    QStringList files;
    for (int i = 0; i < r.pageCount(); ++i)
        files << fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral("_%1.").arg(i + 1) + suffix;
    return files;
}

QStringList exportImages(const PreparedReport& r, const QString& path, FileWrite::Existing existing, double dpi)
{
    // The image format is the upper-cased suffix, png when there is none, matching the names from
    // pageImageFiles.
    const QString suffix = QFileInfo(path).suffix().isEmpty() ? QStringLiteral("png") : QFileInfo(path).suffix();
    const QStringList files = pageImageFiles(r, path);
    // Every page is written and synced beside its file before any file
    // takes its place.
    std::vector<std::unique_ptr<FileWrite::Device>> pages;
    for (int i = 0; i < files.size(); ++i) {
        pages.push_back(std::make_unique<FileWrite::Device>(files[i], existing));
        FileWrite::Device& out = *pages.back();
        const bool saved = pageImage(r, i, dpi).save(&out, suffix.toUpper().toLatin1().constData());
        out.finish();  // a write that failed is the reason
        if (!saved)
            throw ReportError(QStringLiteral("图片无法保存为此格式：%1").arg(QDir::toNativeSeparators(files[i])));
    }
    // Commits happen only after every page saved, so no target is replaced unless all pages were
    // written.
    for (auto& page : pages)
        page->commit();
    return files;
}
