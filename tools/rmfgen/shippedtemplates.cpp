#include "shippedtemplates.h"

#include <QDir>
#include <cmath>

namespace {

// Positions are kept to a tenth of a millimetre so the files read cleanly.
double mm(double v) { return std::round(v * 10) / 10; }

// The geometry of a form on one paper size: margins, the heights of its
// rows and its type sizes.
struct Sheet {
    ReportPaper paper;
    double left, top, right, bottom;  // margins
    double titleSize;                 // points
    double titleH;                    // the title line
    double infoH;                     // one row of header facts
    double headH;                     // the column titles
    double rowH;                      // one goods line
    double totalH;                    // the total row
    double signH;                     // the signature row
    double smallH;                    // notes, company address, page numbers
    double textSize;                  // points, body text
};

// A third of A4 holds a form of five lines, half a sheet nine; a whole
// sheet runs on over as many pages as the lines need.
const Sheet thirdSheet{ReportPaper::Third, 8, 5, 8, 4, 15, 8, 4.8, 6, 5.5, 6, 5.5, 4, 9};
const Sheet halfSheet{ReportPaper::Half, 8, 6, 8, 5, 16, 10, 5.5, 7, 6.5, 7, 6.5, 4.5, 9};
const Sheet a4Sheet{ReportPaper::A4, 12, 10, 12, 10, 17, 11, 6, 7, 6.5, 7, 7, 5, 9};

const QString titleFont = QStringLiteral("黑体");

ReportElement textElement(ReportElementKind kind, double x, double y, double w, double h, const QString& text,
                          double size, ReportHAlign align = ReportHAlign::Left, int border = BorderNone)
{
    ReportElement e;
    e.kind = kind;
    e.rect = QRectF(mm(x), mm(y), mm(w), mm(h));
    e.text = text;
    e.font.size = size;
    e.align = align;
    e.border = border;
    return e;
}

ReportElement field(double x, double y, double w, double h, const QString& text, double size,
                    ReportHAlign align = ReportHAlign::Left, int border = BorderNone)
{
    return textElement(ReportElementKind::Field, x, y, w, h, text, size, align, border);
}

ReportElement label(double x, double y, double w, double h, const QString& text, double size,
                    ReportHAlign align = ReportHAlign::Left, int border = BorderNone)
{
    return textElement(ReportElementKind::Label, x, y, w, h, text, size, align, border);
}

// The designer lists elements by name: a text's caption up to its colon.
QString nameOf(const QString& text)
{
    const qsizetype colon = text.indexOf(QStringLiteral("："));
    return colon > 0 ? text.left(colon) : QString();
}

// A fixed text stays a label; a text with expressions is a field.
ReportElement textOrField(double x, double y, double w, double h, const QString& text, double size)
{
    ReportElement e = text.contains(QLatin1Char('{')) ? field(x, y, w, h, text, size) : label(x, y, w, h, text, size);
    e.name = nameOf(text);
    return e;
}

ReportElement titleElement(double width, double h, const QString& text, double size)
{
    ReportElement e = field(0, 0, width, h, text, size, ReportHAlign::Center);
    e.font.family = titleFont;
    e.font.bold = true;
    return e;
}

// Splits a width into parts in proportion to the weights; the edges are
// rounded and the last part ends exactly at the width.
std::vector<std::pair<double, double>> spans(const std::vector<double>& weights, double width)
{
    double total = 0;
    for (double w : weights)
        total += w;
    std::vector<std::pair<double, double>> out;
    double acc = 0, x = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        acc += weights[i];
        const double right = i + 1 == weights.size() ? width : mm(width * acc / total);
        out.emplace_back(x, right - x);
        x = right;
    }
    return out;
}

ReportPage pageOf(const Sheet& s)
{
    ReportPage p;
    p.setPaper(s.paper);
    p.marginLeft = s.left;
    p.marginTop = s.top;
    p.marginRight = s.right;
    p.marginBottom = s.bottom;
    return p;
}

// ---------------------------------------------------------------- forms

// A fact of the form's head, e.g. "日期：{qkhdb_s.drq}", in a row of them.
struct Cell {
    QString text;
    double weight;
    QString format;
};

// A column of the lines: its title, the value of a line and, when the
// column carries a total, the total's text in the total row.
struct Column {
    Column(QString title, QString value, double weight, ReportHAlign align = ReportHAlign::Left,
           QString format = {}, QString total = {}, double size = 0, bool wrap = false)
        : title(std::move(title)), value(std::move(value)), weight(weight), align(align), format(std::move(format)),
          total(std::move(total)), size(size), wrap(wrap)
    {
    }
    QString title;
    QString value;
    double weight;
    ReportHAlign align;
    QString format;
    QString total;
    double size;  // points; 0: the sheet's body size
    bool wrap;    // long texts wrap within the row
};

// A form with a head, ruled lines and a foot: every document, and the
// statements. The master dataset gives one form per row (a page group or a
// counterparty), the detail dataset its lines.
struct PrintedForm {
    QString title;  // printed after the company name
    QString master, detail;
    std::vector<std::vector<Cell>> info;
    std::vector<Column> columns;
    QString totalText;  // left part of the total row; no total row when empty
    QString note;       // a line of text above the signatures
    QStringList signatures;
    bool companyContact = true;  // company address and phone at the foot
};

ReportTemplate buildForm(const PrintedForm& f, const Sheet& s)
{
    ReportTemplate t;
    t.title = f.title;
    t.page = pageOf(s);
    const double W = t.page.contentWidth();
    auto m = [&](const QString& col) { return QStringLiteral("{%1.%2}").arg(f.master, col); };

    // Head: the company name and the title, then rows of facts.
    auto& head = t.addSection(ReportSectionKind::MasterHeader);
    head.dataset = f.master;
    head.newPage = true;
    head.repeat = true;
    head.add(titleElement(W, s.titleH, m(QStringLiteral("gsmc")) + f.title, s.titleSize)).name = QStringLiteral("标题");
    double y = s.titleH;
    for (const auto& row : f.info) {
        std::vector<double> weights;
        for (const Cell& c : row)
            weights.push_back(c.weight);
        const auto sp = spans(weights, W);
        for (size_t i = 0; i < row.size(); ++i) {
            if (row[i].text.isEmpty())
                continue;
            ReportElement& e = head.add(field(sp[i].first, y, sp[i].second, s.infoH, row[i].text, s.textSize));
            e.format = row[i].format;
            e.name = nameOf(row[i].text);
        }
        y += s.infoH;
    }
    head.height = mm(y + 1);

    // Ruled lines under their column titles.
    std::vector<double> weights;
    for (const Column& c : f.columns)
        weights.push_back(c.weight);
    const auto sp = spans(weights, W);
    t.addSection(ReportSectionKind::DetailHeader, s.headH);
    t.addSection(ReportSectionKind::Detail, s.rowH).dataset = f.detail;
    ReportSection& titles = *t.section(ReportSectionKind::DetailHeader);
    ReportSection& lines = *t.section(ReportSectionKind::Detail);
    for (size_t i = 0; i < f.columns.size(); ++i) {
        const Column& c = f.columns[i];
        ReportElement& h = titles.add(label(sp[i].first, 0, sp[i].second, s.headH, c.title, s.textSize,
                                            ReportHAlign::Center, BorderAll));
        h.font.bold = true;
        ReportElement v = textElement(c.wrap ? ReportElementKind::Memo : ReportElementKind::Field, sp[i].first, 0,
                                      sp[i].second, s.rowH, c.value, c.size > 0 ? c.size : s.textSize, c.align,
                                      BorderAll);
        v.valign = ReportVAlign::Middle;
        v.format = c.format;
        v.name = c.title;
        lines.add(v);
    }

    // Foot: the total row, a note, the signatures, the company's address.
    auto& foot = t.addSection(ReportSectionKind::MasterFooter);
    y = 0;
    if (!f.totalText.isEmpty()) {
        size_t first = 0;
        while (first < f.columns.size() && f.columns[first].total.isEmpty())
            ++first;
        ReportElement& sum = foot.add(field(0, 0, sp[first].first, s.totalH, f.totalText, s.textSize,
                                            ReportHAlign::Left, BorderAll));
        sum.font.bold = true;
        sum.name = QStringLiteral("合计");
        for (size_t i = first; i < f.columns.size(); ++i) {
            const Column& c = f.columns[i];
            if (c.total.isEmpty())
                foot.add(label(sp[i].first, 0, sp[i].second, s.totalH, QString(), s.textSize, ReportHAlign::Left,
                               BorderAll));
            else {
                ReportElement& e = foot.add(field(sp[i].first, 0, sp[i].second, s.totalH, c.total, s.textSize, c.align, BorderAll));
                e.font.bold = true;
                e.name = QStringLiteral("合计") + c.title;
            }
        }
        y = s.totalH;
    }
    y += 1;
    if (!f.note.isEmpty()) {
        foot.add(label(0, y, W, s.smallH, f.note, s.textSize - 1));
        y += s.smallH;
    }
    const auto signs = spans(std::vector<double>(size_t(f.signatures.size()), 1.0), W);
    for (qsizetype i = 0; i < f.signatures.size(); ++i)
        foot.add(textOrField(signs[size_t(i)].first, y, signs[size_t(i)].second, s.signH, f.signatures[i], s.textSize));
    y += s.signH;
    if (f.companyContact) {
        foot.add(field(0, y, W, s.smallH,
                       QStringLiteral("%1　地址：%2　电话：%3").arg(m(QStringLiteral("gsmc")), m(QStringLiteral("gsdz")),
                                                                 m(QStringLiteral("gsdh"))),
                       s.textSize - 1))
            .name = QStringLiteral("公司地址电话");
        y += s.smallH;
    }
    foot.height = mm(y);

    auto& pageFoot = t.addSection(ReportSectionKind::PageFooter, s.smallH);
    pageFoot.add(field(0, 0, W, s.smallH, QStringLiteral("第 {page} 页 / 共 {pages} 页"), s.textSize - 1,
                       ReportHAlign::Right))
        .name = QStringLiteral("页码");
    return t;
}

// ------------------------------------------------------- goods documents

const QString docMaster = QStringLiteral("qkhdb_s");
const QString docDetail = QStringLiteral("qdddb_s");
const QString dateFormat = QStringLiteral("yyyy-MM-dd");

QString d(const QString& col) { return QStringLiteral("{%1.%2}").arg(docDetail, col); }
QString h(const QString& col) { return QStringLiteral("{%1.%2}").arg(docMaster, col); }

// What sets one goods document apart from another.
struct DocKind {
    QString title;
    QString party;       // 供货商 or 客户
    bool batch = true;   // a batch-number column
    QStringList signatures;
};

// A document form over the print header and its lines.
PrintedForm documentLayout(const QString& title)
{
    PrintedForm f;
    f.title = title;
    f.master = docMaster;
    f.detail = docDetail;
    return f;
}

// The first row of a document's head: a fact, then the date and the number.
std::vector<Cell> withDateAndNumber(const QString& first)
{
    return {{first, 50, {}},
            {QStringLiteral("日期：") + h(QStringLiteral("drq")), 22, dateFormat},
            {QStringLiteral("单号：") + h(QStringLiteral("ddbh")), 28, {}}};
}

// The head of a document: counterparty, date and number on the first row,
// then address, contact and the remaining facts.
std::vector<std::vector<Cell>> documentHead(const QString& party)
{
    return {
        withDateAndNumber(party + QStringLiteral("：") + h(QStringLiteral("khbh")) + QStringLiteral("　") + h(QStringLiteral("khmc"))),
        {{QStringLiteral("地址：") + h(QStringLiteral("khdz")), 50, {}},
         {QStringLiteral("联系人：") + h(QStringLiteral("lxr")), 22, {}},
         {QStringLiteral("电话：") + h(QStringLiteral("lxdh")), 28, {}}},
        {{QStringLiteral("备注：") + h(QStringLiteral("bzsm")), 50, {}},
         {QStringLiteral("业务员：") + h(QStringLiteral("ywy")), 22, {}},
         {QStringLiteral("合同号：") + h(QStringLiteral("htbh")), 28, {}}},
    };
}

const QString totalWithCapitals = QStringLiteral("合计　人民币（大写）：") + h(QStringLiteral("jedx"));
const QString amountTotal = QStringLiteral("￥") + h(QStringLiteral("ddje"));

// The goods lines of a document; the goods code and the price columns are
// left out by the variants that do not print them.
std::vector<Column> goodsColumns(bool code, bool price, bool batch)
{
    std::vector<Column> c;
    c.push_back({QStringLiteral("序号"), d(QStringLiteral("ixh")), 6, ReportHAlign::Center});
    if (code)
        c.push_back({QStringLiteral("商品编号"), d(QStringLiteral("spbh")), 14});
    c.push_back({QStringLiteral("商品名称"), d(QStringLiteral("spmc")), 26});
    c.push_back({QStringLiteral("型号规格"), d(QStringLiteral("xhgg")), 18});
    c.push_back({QStringLiteral("单位"), d(QStringLiteral("dw")), 7, ReportHAlign::Center});
    if (batch)
        c.push_back({QStringLiteral("批号"), d(QStringLiteral("ph")), 12});
    // A quantity prints with the decimals it holds (12345.255).
    c.push_back({QStringLiteral("数量"), d(QStringLiteral("ddsl")), 12, ReportHAlign::Right, {}, h(QStringLiteral("ddsl"))});
    if (price) {
        c.push_back({QStringLiteral("单价"), d(QStringLiteral("dj")), 11, ReportHAlign::Right});
        c.push_back({QStringLiteral("金额"), d(QStringLiteral("ddje")), 15, ReportHAlign::Right, {}, amountTotal});
    }
    c.push_back({QStringLiteral("备注"), d(QStringLiteral("bzsm")), 13});
    return c;
}

ReportTemplate goodsDocument(const DocKind& k, const Sheet& s, bool code, bool price)
{
    PrintedForm f = documentLayout(k.title);
    f.info = documentHead(k.party);
    f.columns = goodsColumns(code, price, k.batch);
    f.totalText = price ? totalWithCapitals : QStringLiteral("合计");
    f.signatures = k.signatures;
    return buildForm(f, s);
}

const QString madeBy = QStringLiteral("制单：") + h(QStringLiteral("czy"));

const DocKind stockIn{QStringLiteral("入库单"), QStringLiteral("供货商"), true,
                      {madeBy, QStringLiteral("审核："), QStringLiteral("仓管："), QStringLiteral("经手人："),
                       QStringLiteral("供货商签字：")}};
const DocKind stockInReturn{QStringLiteral("进货退货单"), QStringLiteral("供货商"), true,
                            {madeBy, QStringLiteral("审核："), QStringLiteral("仓管："), QStringLiteral("经手人："),
                             QStringLiteral("供货商签收：")}};
const DocKind stockOut{QStringLiteral("出库单"), QStringLiteral("客户"), true,
                       {madeBy, QStringLiteral("审核："), QStringLiteral("仓管："), QStringLiteral("送货人："),
                        QStringLiteral("客户签收：")}};
const DocKind stockOutReturn{QStringLiteral("销售退货单"), QStringLiteral("客户"), true,
                             {madeBy, QStringLiteral("审核："), QStringLiteral("仓管："), QStringLiteral("经手人："),
                              QStringLiteral("客户签字：")}};
const DocKind purchase{QStringLiteral("采购单"), QStringLiteral("供货商"), false,
                       {madeBy, QStringLiteral("审核："), QStringLiteral("采购员："), QStringLiteral("供货商确认：")}};

// A transfer: quantities only, from one warehouse to another; the line's
// remark column holds the manufacturer.
ReportTemplate transferForm()
{
    PrintedForm f = documentLayout(QStringLiteral("调拨单"));
    f.info = {
        withDateAndNumber(QStringLiteral("调出仓库：") + h(QStringLiteral("dcckmc"))),
        {{QStringLiteral("调入仓库：") + h(QStringLiteral("drckmc")), 50, {}}, {{}, 50, {}}},
    };
    f.columns = {
        {QStringLiteral("序号"), d(QStringLiteral("ixh")), 6, ReportHAlign::Center},
        {QStringLiteral("商品编号"), d(QStringLiteral("spbh")), 14},
        {QStringLiteral("商品名称"), d(QStringLiteral("spmc")), 28},
        {QStringLiteral("型号规格"), d(QStringLiteral("xhgg")), 16},
        {QStringLiteral("单位"), d(QStringLiteral("dw")), 7, ReportHAlign::Center},
        {QStringLiteral("批号"), d(QStringLiteral("ph")), 12},
        {QStringLiteral("生产日期"), d(QStringLiteral("scrq")), 14, ReportHAlign::Center, dateFormat},
        {QStringLiteral("有效期至"), d(QStringLiteral("yxrq")), 14, ReportHAlign::Center, dateFormat},
        {QStringLiteral("生产厂家"), d(QStringLiteral("bzsm")), 16},
        {QStringLiteral("数量"), d(QStringLiteral("ddsl")), 12, ReportHAlign::Right, {}, h(QStringLiteral("ddsl"))},
    };
    f.totalText = QStringLiteral("合计");
    f.signatures = {madeBy, QStringLiteral("审核："), QStringLiteral("调出仓库经手人："), QStringLiteral("调入仓库经手人：")};
    return buildForm(f, a4Sheet);
}

// A write-off: goods taken off the stock, with their value.
ReportTemplate writeOffForm()
{
    PrintedForm f = documentLayout(QStringLiteral("报损单"));
    f.info = {withDateAndNumber(QStringLiteral("备注：") + h(QStringLiteral("bzsm")))};
    f.columns = goodsColumns(true, true, true);
    f.totalText = totalWithCapitals;
    f.signatures = {madeBy, QStringLiteral("审核："), QStringLiteral("仓管："), QStringLiteral("经手人：")};
    return buildForm(f, a4Sheet);
}

// ------------------------------------------------------------ statements

// The statement of one counterparty's documents: one form per counterparty
// with its lines, the totals and the amount in capitals.
// What the two kinds of statements share: the counterparty and its contact
// on the first row of the head, a request to check, and the signatures.
PrintedForm statementLayout(const QString& title, const QString& master, const QString& detail, const QString& party)
{
    auto hm = [&](const QString& c) { return QStringLiteral("{%1.%2}").arg(master, c); };
    PrintedForm f;
    f.title = title;
    f.master = master;
    f.detail = detail;
    f.info = {{{party + QStringLiteral("：") + hm(QStringLiteral("khbh")) + QStringLiteral("　") + hm(QStringLiteral("khmc")), 50, {}},
               {QStringLiteral("联系人：") + hm(QStringLiteral("lxr")), 22, {}},
               {QStringLiteral("电话：") + hm(QStringLiteral("lxdh")), 28, {}}}};
    f.note = QStringLiteral("请核对以上账目，如有不符请及时与我们联系；核对无误请签字盖章。");
    f.signatures = {QStringLiteral("制表：") + hm(QStringLiteral("czy")), QStringLiteral("审核："),
                    party + QStringLiteral("确认（签章）："), QStringLiteral("日期：")};
    return f;
}

ReportTemplate counterpartyStatement(const QString& title, const QString& party)
{
    const QString M = QStringLiteral("qkhdbd_s"), D = QStringLiteral("qddddb_s");
    auto hm = [&](const QString& c) { return QStringLiteral("{%1.%2}").arg(M, c); };
    auto dl = [&](const QString& c) { return QStringLiteral("{%1.%2}").arg(D, c); };
    PrintedForm f = statementLayout(title, M, D, party);
    f.info.push_back({{QStringLiteral("地址：") + hm(QStringLiteral("khdz")), 50, {}},
                      {QStringLiteral("制表：") + hm(QStringLiteral("czy")), 50, {}}});
    f.columns = {
        // The statement lines carry no line number of their own: count them.
        {QStringLiteral("序号"), QStringLiteral("{COUNT(%1, master)}").arg(D), 6, ReportHAlign::Center},
        {QStringLiteral("日期"), dl(QStringLiteral("drq")), 14, ReportHAlign::Center, dateFormat},
        {QStringLiteral("单号"), dl(QStringLiteral("ddbh")), 20},
        {QStringLiteral("商品名称"), dl(QStringLiteral("spmc")), 24},
        {QStringLiteral("型号规格"), dl(QStringLiteral("xhgg")), 16},
        {QStringLiteral("单位"), dl(QStringLiteral("dw")), 7, ReportHAlign::Center},
        {QStringLiteral("数量"), dl(QStringLiteral("ddsl")), 12, ReportHAlign::Right, {}, hm(QStringLiteral("ddsl"))},
        {QStringLiteral("单价"), dl(QStringLiteral("dj")), 11, ReportHAlign::Right},
        {QStringLiteral("金额"), dl(QStringLiteral("ddje")), 15, ReportHAlign::Right, {},
         QStringLiteral("￥") + hm(QStringLiteral("ddje"))},
        {QStringLiteral("备注"), dl(QStringLiteral("bzsm")), 12},
    };
    f.totalText = QStringLiteral("合计　人民币（大写）：") + hm(QStringLiteral("jedx"));
    return buildForm(f, a4Sheet);
}

// The reconciliation statement of a period: the statement's own lines
// (balance brought forward, documents, payments, subtotals and the total).
ReportTemplate periodStatement(const QString& title, const QString& party, const QString& paid)
{
    const QString M = QStringLiteral("qkhdzdb_s"), D = QStringLiteral("qdddzdb_s");
    auto hm = [&](const QString& c) { return QStringLiteral("{%1.%2}").arg(M, c); };
    auto dl = [&](const QString& c) { return QStringLiteral("{%1.%2}").arg(D, c); };
    const double small = 8;
    PrintedForm f = statementLayout(title, M, D, party);
    // The counterparty has most of the first row, so that a long name
    // prints whole; the remark holds the period.
    f.info = {{{f.info[0][0].text, 75, {}}, {QStringLiteral("打印日期：") + hm(QStringLiteral("drq")), 25, dateFormat}},
              {{hm(QStringLiteral("bzsm")), 40, {}},
               {QStringLiteral("联系人：") + hm(QStringLiteral("lxr")), 18, {}},
               {QStringLiteral("电话：") + hm(QStringLiteral("lxdh")), 22, {}},
               {QStringLiteral("制表：") + hm(QStringLiteral("czy")), 20, {}}}};
    // The statement lines carry their figures in their shortest form: money
    // prints with two decimals; a price comes printed with the decimals of
    // the paper settings.
    const QString money = QStringLiteral("0.00");
    f.columns = {
        {QStringLiteral("日期"), dl(QStringLiteral("strdrq")), 25, ReportHAlign::Left, {}, {}, small},
        {QStringLiteral("单号"), dl(QStringLiteral("ddbh")), 24, ReportHAlign::Left, {}, {}, small},
        // Goods names and payment notes can be long: they wrap over two
        // lines in small type.
        {QStringLiteral("商品名称"), dl(QStringLiteral("spmc")), 34, ReportHAlign::Left, {}, {}, 6.5, true},
        {QStringLiteral("型号规格"), dl(QStringLiteral("xhgg")), 14, ReportHAlign::Left, {}, {}, small},
        {QStringLiteral("单位"), dl(QStringLiteral("dw")), 8, ReportHAlign::Center, {}, {}, small},
        {QStringLiteral("数量"), dl(QStringLiteral("ddsl")), 12, ReportHAlign::Right, {}, {}, small},
        {QStringLiteral("单价"), dl(QStringLiteral("dj")), 12, ReportHAlign::Right, {}, {}, small},
        {QStringLiteral("金额"), dl(QStringLiteral("ddje")), 16, ReportHAlign::Right, money, {}, small},
        {paid, dl(QStringLiteral("yfkje")), 16, ReportHAlign::Right, money, {}, small},
        {QStringLiteral("欠款"), dl(QStringLiteral("qkje")), 16, ReportHAlign::Right, money, {}, small},
        {QStringLiteral("余款"), dl(QStringLiteral("ye")), 14, ReportHAlign::Right, money, {}, small},
        {QStringLiteral("备注"), dl(QStringLiteral("bzsm")), 34, ReportHAlign::Left, {}, {}, 6.5, true},
    };
    return buildForm(f, halfSheet);
}

// ----------------------------------------------------- vouchers and slips

// A small framed slip on a third of a sheet: the company and a title, date
// and number, a table of label and value cells, the signatures and the
// company's address and phone.
struct SlipCell {
    SlipCell(QString text, double width, QString format = {}) : text(std::move(text)), width(width), format(std::move(format)) {}
    QString text;  // a label when it holds no expression
    double width;
    QString format;
};
using SlipRow = std::vector<SlipCell>;

ReportTemplate slipForm(const QString& title, const QString& dataset, const std::vector<SlipRow>& rows,
                        const QStringList& signatures)
{
    const Sheet& s = thirdSheet;
    ReportTemplate t;
    t.title = title;
    t.page = pageOf(s);
    const double W = t.page.contentWidth();
    auto& head = t.addSection(ReportSectionKind::MasterHeader);
    head.dataset = dataset;
    // Spaced out as slips are printed.
    QString spaced;
    for (QChar c : title)
        spaced += (spaced.isEmpty() ? QString() : QStringLiteral(" ")) + c;
    auto v = [&](const QString& c) { return QStringLiteral("{%1.%2}").arg(dataset, c); };
    // The company above the title, as on every form.
    head.add(field(0, 0, W, 5, v(QStringLiteral("gsmc")), 11, ReportHAlign::Center)).name = QStringLiteral("公司名称");
    ReportElement& heading = head.add(titleElement(W, 10, spaced, 18));
    heading.rect.moveTop(5);
    heading.name = QStringLiteral("标题");
    head.add(ReportElement::line(mm(W / 2 - 28), 15, mm(W / 2 + 28), 15)).lineWidth = 0.4;
    head.add(ReportElement::line(mm(W / 2 - 28), 15.8, mm(W / 2 + 28), 15.8)).lineWidth = 0.2;
    ReportElement& date = head.add(field(0, 17, W / 2, 5, QStringLiteral("日期：") + v(QStringLiteral("drq")), 10));
    date.format = dateFormat;
    date.name = QStringLiteral("日期");
    head.add(field(W / 2, 17, W / 2, 5, QStringLiteral("单号：") + v(QStringLiteral("djh")), 10, ReportHAlign::Right)).name =
        QStringLiteral("单号");
    double y = 23;
    const double rowH = 10;
    for (const SlipRow& r : rows) {
        double x = 0;
        QString caption;  // a value is named after the label before it
        for (const auto& [text, width, format] : r) {
            const bool isLabel = !text.contains(QLatin1Char('{'));
            ReportElement e = isLabel ? label(x, y, width, rowH, text, 11, ReportHAlign::Center, BorderAll)
                                      : field(x, y, width, rowH, text, 11, ReportHAlign::Left, BorderAll);
            if (isLabel) {
                e.font.bold = true;
                caption = QString(text).remove(QStringLiteral("　"));
            } else {
                e.format = format;
                e.name = caption;
            }
            head.add(e);
            x += width;
        }
        y += rowH;
    }
    head.height = mm(y + 1);
    auto& foot = t.addSection(ReportSectionKind::MasterFooter, 13);
    const auto signs = spans(std::vector<double>(size_t(signatures.size()), 1.0), W);
    for (qsizetype i = 0; i < signatures.size(); ++i)
        foot.add(textOrField(signs[size_t(i)].first, 1, signs[size_t(i)].second, 6, signatures[i], 10));
    foot.add(field(0, 8, W, 5,
                   QStringLiteral("%1　地址：%2　电话：%3").arg(v(QStringLiteral("gsmc")), v(QStringLiteral("gsdz")),
                                                             v(QStringLiteral("gsdh"))),
                   9))
        .name = QStringLiteral("公司地址电话");
    return t;
}

// Receipt (stpt) and payment (stptf) vouchers over the one voucher row.
ReportTemplate voucherForm(const QString& title, const QString& partyLabel)
{
    const QString D = QStringLiteral("qkdst2_s");
    auto v = [&](const QString& c) { return QStringLiteral("{%1.%2}").arg(D, c); };
    return slipForm(title, D,
                    {
                        {{partyLabel, 32}, {v(QStringLiteral("dwmc")), 113}, {QStringLiteral("结算方式"), 30},
                         {v(QStringLiteral("skfs")), 50}},
                        {{QStringLiteral("摘　　要"), 32}, {v(QStringLiteral("zy")), 193}},
                        {{QStringLiteral("金额（大写）"), 32}, {QStringLiteral("人民币 ") + v(QStringLiteral("jedx")), 113},
                         {QStringLiteral("小写"), 30}, {QStringLiteral("￥") + v(QStringLiteral("je")), 50, QStringLiteral("0.00")}},
                    },
                    {QStringLiteral("财务主管："), QStringLiteral("会计："), QStringLiteral("出纳：") + v(QStringLiteral("cn")),
                     QStringLiteral("经手人："), QStringLiteral("制单：") + v(QStringLiteral("czy"))});
}

ReportTemplate loanSlipForm()
{
    const QString D = QStringLiteral("qjzd_s");
    auto v = [&](const QString& c) { return QStringLiteral("{%1.%2}").arg(D, c); };
    return slipForm(QStringLiteral("借支单"), D,
                    {
                        {{QStringLiteral("借款单位"), 40}, {v(QStringLiteral("dwmc")), 185}},
                        {{QStringLiteral("借款金额（大写）"), 40}, {QStringLiteral("人民币 ") + v(QStringLiteral("jedx")), 185}},
                        {{QStringLiteral("借款人"), 40}, {v(QStringLiteral("jkr")), 72.5}, {QStringLiteral("经办人"), 40},
                         {v(QStringLiteral("jbr")), 72.5}},
                    },
                    {QStringLiteral("批准人："), QStringLiteral("财务："), QStringLiteral("出纳："), QStringLiteral("借款人签字：")});
}

} // namespace

std::vector<ShippedTemplate> shippedTemplates()
{
    std::vector<ShippedTemplate> out;
    // The paper suffix of a name: none for a third of a sheet, "2" for half
    // a sheet, "1" for a whole sheet.
    const std::pair<QString, const Sheet*> papers[] = {
        {QString(), &thirdSheet}, {QStringLiteral("2"), &halfSheet}, {QStringLiteral("1"), &a4Sheet}};
    for (const auto& [paper, sheet] : papers) {
        // "w": without the goods code column.
        for (bool code : {true, false}) {
            const QString w = code ? QString() : QStringLiteral("w");
            out.push_back({QStringLiteral("sdgrk") + paper + w, goodsDocument(stockIn, *sheet, code, true)});
            out.push_back({QStringLiteral("sdgrk") + paper + w + QStringLiteral("t"),
                           goodsDocument(stockInReturn, *sheet, code, true)});
            out.push_back({QStringLiteral("sdgck") + paper + w + QStringLiteral("t"),
                           goodsDocument(stockOutReturn, *sheet, code, true)});
            out.push_back({QStringLiteral("sdgcg") + paper + w, goodsDocument(purchase, *sheet, code, true)});
        }
        // Stock-out: with or without the goods code, with or without the
        // unit price and amount.
        out.push_back({QStringLiteral("sdgck") + paper, goodsDocument(stockOut, *sheet, true, true)});
        out.push_back({QStringLiteral("sdgck") + paper + QStringLiteral("wdj"), goodsDocument(stockOut, *sheet, true, false)});
        out.push_back({QStringLiteral("sdgck") + paper + QStringLiteral("w"), goodsDocument(stockOut, *sheet, false, true)});
        out.push_back({QStringLiteral("sdgck") + paper + QStringLiteral("w_dj"), goodsDocument(stockOut, *sheet, false, false)});
    }
    out.push_back({QStringLiteral("db"), transferForm()});
    out.push_back({QStringLiteral("bs"), writeOffForm()});
    out.push_back({QStringLiteral("sdgdz"), counterpartyStatement(QStringLiteral("客户对账单"), QStringLiteral("客户"))});
    out.push_back({QStringLiteral("sdgdzr"), counterpartyStatement(QStringLiteral("供货商对账单"), QStringLiteral("供货商"))});
    out.push_back({QStringLiteral("sdgck2w_dz"),
                   periodStatement(QStringLiteral("客户账期对账单"), QStringLiteral("客户"), QStringLiteral("收款金额"))});
    out.push_back({QStringLiteral("sdgck2w_dzf"),
                   periodStatement(QStringLiteral("供货商账期对账单"), QStringLiteral("供货商"), QStringLiteral("付款金额"))});
    out.push_back({QStringLiteral("stpt"), voucherForm(QStringLiteral("收款单"), QStringLiteral("交款单位"))});
    out.push_back({QStringLiteral("stptf"), voucherForm(QStringLiteral("付款单"), QStringLiteral("收款单位"))});
    out.push_back({QStringLiteral("jzd"), loanSlipForm()});
    return out;
}

QStringList writeShippedTemplates(const QString& dir)
{
    QDir().mkpath(dir);
    QStringList written;
    for (const ShippedTemplate& s : shippedTemplates()) {
        const QString path = QDir(dir).filePath(s.name + QStringLiteral(".rmf"));
        saveTemplate(s.form, path);
        written << path;
    }
    return written;
}
