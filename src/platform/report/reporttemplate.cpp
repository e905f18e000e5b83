/*
 * Holds the report template model and its text file format. ReportPage keeps paper, size,
 * orientation and margins in millimetres, and ReportSection holds positioned elements.
 * ReportTemplate keeps its sections ordered by kind, with at most one of each. templateText writes
 * the model as lines made of a keyword, plain words and key=value pairs, and Parser reads them
 * back. The first line that is neither blank nor a comment must be the version line, and each
 * element line joins the last section read. A strict read raises a ReportError naming the file and
 * line at the first fault; a repairing read describes each fault in a list and leaves out only the
 * faulty attribute or line.
 */
#include "platform/report/reporttemplate.h"
#include "platform/filewrite.h"
#include "platform/report/reportexpr.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

// ------------------------------------------------------------ page

QSizeF ReportPage::paperSize(ReportPaper p)
{
    // Sizes are portrait, width first. Custom has no fixed size, so callers keep the page's own
    // width and height.
    switch (p) {
    case ReportPaper::Third: return {241, 93};
    case ReportPaper::Half: return {241, 140};
    case ReportPaper::A4: return {210, 297};
    case ReportPaper::Custom: break;
    }
    return {};
}

void ReportPage::setPaper(ReportPaper p)
{
    // For Custom the current width and height stay; a fixed paper replaces them.
    paper = p;
    if (p != ReportPaper::Custom) {
        const QSizeF s = paperSize(p);
        width = s.width();
        height = s.height();
    }
}

void ReportPage::setCustomSize(double w, double h)
{
    paper = ReportPaper::Custom;
    width = w;
    height = h;
}

QSizeF ReportPage::sheetSize() const
{
    // Landscape swaps the stored width and height, so A4 landscape is 297 by 210 mm.
    return orientation == ReportOrientation::Landscape ? QSizeF(height, width) : QSizeF(width, height);
}

// The printable size on the oriented sheet. Zero or less means the margins cover the paper, which
// both the parser and the page dialog refuse.
double ReportPage::contentWidth() const { return sheetSize().width() - marginLeft - marginRight; }
double ReportPage::contentHeight() const { return sheetSize().height() - marginTop - marginBottom; }

// ------------------------------------------------------------ elements

static ReportElement makeElement(ReportElementKind k, const QRectF& r, const QString& text = {})
{
    ReportElement e;
    e.kind = k;
    e.rect = r;
    e.text = text;
    return e;
}

ReportElement ReportElement::label(const QRectF& r, const QString& text)
{
    return makeElement(ReportElementKind::Label, r, text);
}

ReportElement ReportElement::field(const QRectF& r, const QString& text, const QString& format)
{
    ReportElement e = makeElement(ReportElementKind::Field, r, text);
    e.format = format;
    return e;
}

ReportElement ReportElement::memo(const QRectF& r, const QString& text)
{
    ReportElement e = makeElement(ReportElementKind::Memo, r, text);
    // Memos default to the top; parseElement and writeElement use the same default, so it survives
    // a save and a load.
    e.valign = ReportVAlign::Top;
    return e;
}

ReportElement ReportElement::line(double x1, double y1, double x2, double y2)
{
    // Width and height are signed, so a line drawn right to left or upwards keeps its direction in
    // the rect.
    return makeElement(ReportElementKind::Line, QRectF(x1, y1, x2 - x1, y2 - y1));
}

ReportElement ReportElement::frame(const QRectF& r) { return makeElement(ReportElementKind::Rect, r); }

ReportElement ReportElement::picture(const QRectF& r, const QByteArray& png)
{
    ReportElement e = makeElement(ReportElementKind::Image, r);
    e.image = png;
    return e;
}

bool ReportElement::hasText() const
{
    // Only these kinds write and read text, font, alignment and format.
    return kind == ReportElementKind::Label || kind == ReportElementKind::Field || kind == ReportElementKind::Memo;
}

// ------------------------------------------------------------ sections

ReportElement& ReportSection::add(const ReportElement& e)
{
    // The reference stays valid only until elements changes size, as with any vector element.
    elements.push_back(e);
    return elements.back();
}

void ReportSection::remove(int index)
{
    // An index out of range is ignored, here and in move and resize.
    if (index >= 0 && index < int(elements.size()))
        elements.erase(elements.begin() + index);
}

void ReportSection::move(int index, double dx, double dy)
{
    if (index >= 0 && index < int(elements.size()))
        elements[size_t(index)].rect.translate(dx, dy);
}

void ReportSection::resize(int index, double width, double height)
{
    if (index >= 0 && index < int(elements.size()))
        elements[size_t(index)].rect.setSize(QSizeF(width, height));
}

int ReportSection::elementAt(const QPointF& mm) const
{
    // Searches from the last element down, so where elements overlap, the one added last, which is
    // drawn on top, is the one hit.
    for (int i = int(elements.size()) - 1; i >= 0; --i) {
        // Lines have no area: hit them within half a millimetre.
        const QRectF r = elements[size_t(i)].rect.normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
        if (r.contains(mm))
            return i;
    }
    return -1;
}

// ------------------------------------------------------------ template

ReportSection* ReportTemplate::section(ReportSectionKind k)
{
    for (auto& s : sections_)
        if (s.kind == k)
            return &s;
    return nullptr;
}

const ReportSection* ReportTemplate::section(ReportSectionKind k) const
{
    // Uses the search of the non-const overload.
    return const_cast<ReportTemplate*>(this)->section(k);
}

ReportSection& ReportTemplate::addSection(ReportSectionKind k, double height)
{
    // An existing section is returned unchanged; the height applies only to a new one.
    if (ReportSection* s = section(k))
        return *s;
    // Inserted before the first section of a greater kind, so sections_ stays ordered by kind and
    // templateText writes sections in that order.
    auto pos = std::find_if(sections_.begin(), sections_.end(), [k](const ReportSection& s) { return s.kind > k; });
    ReportSection s;
    s.kind = k;
    s.height = height;
    return *sections_.insert(pos, s);
}

void ReportTemplate::removeSection(ReportSectionKind k)
{
    // Removes the section together with its elements; a kind that is not there does nothing.
    std::erase_if(sections_, [k](const ReportSection& s) { return s.kind == k; });
}

QString ReportTemplate::masterDataset() const
{
    const ReportSection* s = section(ReportSectionKind::MasterHeader);
    return s ? s->dataset : QString();
}

QString ReportTemplate::detailDataset() const
{
    const ReportSection* s = section(ReportSectionKind::Detail);
    return s ? s->dataset : QString();
}

QStringList ReportTemplate::datasetsUsed() const
{
    QStringList out;
    // Names are kept lower case and listed once, so "QDDDB_S" and "qdddb_s" count as one dataset;
    // empty names are skipped.
    auto addName = [&](const QString& n) {
        if (!n.isEmpty() && !out.contains(n.toLower()))
            out << n.toLower();
    };
    for (const auto& s : sections_) {
        addName(s.dataset);
        for (const auto& e : s.elements) {
            // Labels are plain text; only fields and memos hold expressions.
            if (e.kind != ReportElementKind::Field && e.kind != ReportElementKind::Memo)
                continue;
            for (const auto& p : parseReportText(e.text))
                if (p.expr)
                    addName(p.expr->dataset);
        }
    }
    return out;
}

// ------------------------------------------------------------ names

namespace {

// Each value by its name in the file and its name for the user.
template <class E>
struct NameTable {
    E value;
    const char* name;
    const char* caption;
};

// Gives both the section keywords of the file and the names used in messages about them.
const NameTable<ReportSectionKind> sectionNames[] = {
    {ReportSectionKind::PageHeader, "pageHeader", "页眉"},
    {ReportSectionKind::MasterHeader, "masterHeader", "单据表头"},
    {ReportSectionKind::DetailHeader, "detailHeader", "明细标题"},
    {ReportSectionKind::GroupHeader, "groupHeader", "分组头"},
    {ReportSectionKind::Detail, "detail", "明细行"},
    {ReportSectionKind::GroupFooter, "groupFooter", "分组尾"},
    {ReportSectionKind::MasterFooter, "masterFooter", "单据表尾"},
    {ReportSectionKind::PageFooter, "pageFooter", "页脚"},
    {ReportSectionKind::ReportFooter, "reportFooter", "报表尾"},
};
const NameTable<ReportElementKind> elementNames[] = {
    {ReportElementKind::Label, "label", "文本"}, {ReportElementKind::Field, "field", "字段"},
    {ReportElementKind::Memo, "memo", "多行文本"}, {ReportElementKind::Line, "line", "直线"},
    {ReportElementKind::Rect, "rect", "矩形框"}, {ReportElementKind::Image, "image", "图片"},
};
// Like every name in these tables, "A4" is matched without regard to case.
const NameTable<ReportPaper> paperNames[] = {
    {ReportPaper::Third, "third", "三分之一 A4"}, {ReportPaper::Half, "half", "二分之一 A4"},
    {ReportPaper::A4, "A4", "A4"}, {ReportPaper::Custom, "custom", "自定义"},
};
const NameTable<ReportHAlign> halignNames[] = {
    {ReportHAlign::Left, "left", "靠左"}, {ReportHAlign::Center, "center", "居中"}, {ReportHAlign::Right, "right", "靠右"},
};
const NameTable<ReportVAlign> valignNames[] = {
    {ReportVAlign::Top, "top", "靠上"}, {ReportVAlign::Middle, "middle", "居中"}, {ReportVAlign::Bottom, "bottom", "靠下"},
};
const NameTable<ReportOrientation> orientationNames[] = {
    {ReportOrientation::Portrait, "portrait", "纵向"}, {ReportOrientation::Landscape, "landscape", "横向"},
};

// The user's names of the file's keywords and attributes, for the messages
// about a file that does not read: the words of the file are its own, the
// messages are in the user's words.
struct WordCaption {
    const char* word;  // lower case, as compared
    const char* caption;
};
const WordCaption keywordCaptions[] = {{"report", "报表"}, {"page", "纸张设置"}, {"section", "节"}};
const WordCaption attributeCaptions[] = {
    {"title", "标题"},      {"paper", "纸张"},         {"width", "纸宽"},        {"orientation", "纸张方向"},
    {"margins", "页边距"},  {"dataset", "数据集"},     {"column", "分组字段"},   {"newpage", "另起一页"},
    {"repeat", "续页重印"}, {"x", "横向位置"},         {"y", "纵向位置"},        {"w", "宽度"},
    {"h", "高度"},          {"name", "名称"},          {"text", "内容"},         {"font", "字体"},
    {"size", "字号"},       {"bold", "粗体"},          {"italic", "斜体"},       {"underline", "下划线"},
    {"align", "水平对齐"},  {"valign", "垂直对齐"},    {"border", "边框"},       {"linewidth", "线宽"},
    {"format", "格式"},     {"data", "图片数据"},
};

template <class E, size_t N>
QString nameOf(const NameTable<E> (&table)[N], E v)
{
    // A value missing from the table gives an empty string.
    for (const auto& t : table)
        if (t.value == v)
            return QLatin1String(t.name);
    return {};
}

template <class E, size_t N>
QString captionOf(const NameTable<E> (&table)[N], E v)
{
    for (const auto& t : table)
        if (t.value == v)
            return QString::fromUtf8(t.caption);
    return {};
}

template <class E, size_t N>
std::optional<E> valueOf(const NameTable<E> (&table)[N], const QString& name)
{
    // Case is ignored, so "Detail" and "DETAIL" both read as the detail section.
    for (const auto& t : table)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return t.value;
    return std::nullopt;
}

template <size_t N>
QString wordCaption(const WordCaption (&table)[N], const QString& word)
{
    for (const auto& t : table)
        if (word.compare(QLatin1String(t.word), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(t.caption);
    return {};
}

// A keyword of the file in the user's words: 节, 纸张设置, 文本, 字段 ...
QString keywordCaption(const QString& keyword)
{
    // Element kinds are checked first because they are keywords too; a word found in neither table
    // is shown in quotes as written.
    if (const auto e = valueOf(elementNames, keyword))
        return captionOf(elementNames, *e);
    const QString c = wordCaption(keywordCaptions, keyword);
    return c.isEmpty() ? QStringLiteral("“%1”").arg(keyword) : c;
}

// An attribute in the user's words; a section's height is the section's.
QString attributeCaption(const QString& keyword, const QString& key)
{
    // The same key gets a different name per line: height is 纸高 on a page line, 节高 on a section
    // line and 高度 on an element line.
    if (key.compare(QLatin1String("height"), Qt::CaseInsensitive) == 0)
        return keyword.compare(QLatin1String("page"), Qt::CaseInsensitive) == 0 ? QStringLiteral("纸高")
               : keyword.compare(QLatin1String("section"), Qt::CaseInsensitive) == 0 ? QStringLiteral("节高")
                                                                                      : QStringLiteral("高度");
    const QString c = wordCaption(attributeCaptions, key);
    return c.isEmpty() ? QStringLiteral("“%1”").arg(key) : c;
}

} // namespace

QString sectionKindName(ReportSectionKind k) { return nameOf(sectionNames, k); }
QString elementKindName(ReportElementKind k) { return nameOf(elementNames, k); }
QString paperName(ReportPaper p) { return nameOf(paperNames, p); }
QString sectionCaption(ReportSectionKind k) { return captionOf(sectionNames, k); }
QString elementCaption(ReportElementKind k) { return captionOf(elementNames, k); }

// ------------------------------------------------------------ text form

namespace {

QString num(double v)
{
    // Rounds to three decimals and strips trailing zeros and a trailing point, so 12.5 is written
    // as "12.5" and 3.0 as "3"; "-0" becomes "0".
    QString s = QString::number(std::round(v * 1000) / 1000, 'f', 3);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString quoted(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        // Quotes and backslashes get a backslash, and line breaks and tabs become \n and \t, which
        // readValue turns back; carriage returns are dropped.
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            continue;
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

QString yesNo(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); }

QString borderText(int b)
{
    // Any other mask is spelled with l, t, r and b in that order, and no border gives an empty
    // string.
    if (b == BorderAll)
        return QStringLiteral("all");
    QString s;
    if (b & BorderLeft) s += QLatin1Char('l');
    if (b & BorderTop) s += QLatin1Char('t');
    if (b & BorderRight) s += QLatin1Char('r');
    if (b & BorderBottom) s += QLatin1Char('b');
    return s;
}

// One line of the file: a keyword, optional plain words, then key=value pairs.
struct Line {
    // The line's number in the file, counting blank and comment lines, so messages match what an
    // editor shows.
    int number = 0;
    QString keyword;
    // Plain words after the keyword, such as a section's kind or the version number.
    QStringList words;
    // Kept in file order; a repeated key is applied each time, so the last one wins.
    QList<std::pair<QString, QString>> attrs;
};

// A fault of one line, with the line and the cause apart for the list of
// what a repairing read left out.
class LineFault : public ReportError {
public:
    // The line and the cause are kept apart from the full message, so tolerate can list them
    // without the file name.
    LineFault(const QString& message, int line, const QString& why) : ReportError(message), line(line), why(why) {}
    int line;
    QString why;
};

// Reads template text line by line. Every check calls fail, which throws LineFault, and tolerate
// decides whether that fault passes on or is noted and skipped.
class Parser {
public:
    // With `skipped`, what cannot be read is left out and described there;
    // without, the first fault raises.
    Parser(const QString& source, QStringList* skipped = nullptr) : source_(source), skipped_(skipped) {}

    [[noreturn]] void fail(int line, const QString& why) const
    {
        // A text with no source name is called the report template.
        const QString where = source_.isEmpty() ? QStringLiteral("报表模板") : source_;
        throw LineFault(QStringLiteral("%1 第 %2 行：%3").arg(where).arg(line).arg(why), line, why);
    }

    // Runs `read`; a fault in it is raised, or, when reading for repair,
    // noted with what was left out (`left`) and passed over. True when it read.
    bool tolerate(const std::function<void()>& read, const QString& left) const
    {
        try {
            read();
            return true;
        } catch (const LineFault& f) {
            // In a strict read the fault passes on unchanged. In a repairing read an entry such as
            // 第 12 行：cause，已略去“x=abc” is added and false is returned.
            if (!skipped_)
                throw;
            *skipped_ << QStringLiteral("第 %1 行：%2，%3").arg(f.line).arg(f.why, left);
            return false;
        }
    }

    // Splits one trimmed line into its keyword, plain words and key=value pairs.
    Line split(const QString& text, int number) const
    {
        Line l;
        l.number = number;
        qsizetype i = 0;
        const qsizetype n = text.size();
        auto skipSpace = [&] {
            while (i < n && text[i].isSpace())
                ++i;
        };
        // A quoted value may hold spaces and the escapes \n, \t, \" and \\, and any other escaped
        // character stands for itself. An unquoted value runs up to the next space.
        auto readValue = [&]() -> QString {
            QString v;
            if (i < n && text[i] == QLatin1Char('"')) {
                ++i;
                while (true) {
                    if (i >= n)
                        fail(number, QStringLiteral("引号没有结束"));
                    QChar c = text[i++];
                    if (c == QLatin1Char('"'))
                        break;
                    // A backslash as the last character of the line is kept as it is, and the loop
                    // then fails for the missing closing quote.
                    if (c == QLatin1Char('\\') && i < n) {
                        QChar e = text[i++];
                        v += e == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : e == QLatin1Char('t') ? QChar(QLatin1Char('\t')) : e;
                    } else {
                        v += c;
                    }
                }
                // A closing quote must be followed by a space or the end of the line, so
                // title="a"b is refused.
                if (i < n && !text[i].isSpace())
                    fail(number, QStringLiteral("引号后应为空白"));
            } else {
                while (i < n && !text[i].isSpace())
                    v += text[i++];
            }
            return v;
        };
        skipSpace();
        while (i < n) {
            const qsizetype start = i;
            QString word;
            // A word stops at a space, an equals sign or a quote; when an equals sign follows, the
            // word is an attribute key.
            while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('=') && text[i] != QLatin1Char('"'))
                word += text[i++];
            if (i < n && text[i] == QLatin1Char('=')) {
                if (word.isEmpty())
                    fail(number, QStringLiteral("缺少属性名"));
                ++i;
                l.attrs.append({word, readValue()});
            } else {
                // Reached when a token starts with a quote and has no key, as in a bare "abc"; the
                // rest of the line is shown in the message.
                if (word.isEmpty() && i == start)
                    fail(number, QStringLiteral("无法识别“%1”").arg(text.mid(i)));
                // The first plain word is the keyword, and any later ones go into words.
                if (l.keyword.isEmpty())
                    l.keyword = word;
                else
                    l.words << word;
            }
            skipSpace();
        }
        return l;
    }

    double number(const Line& l, const QString& key, const QString& v) const
    {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Text that is not a number, and values that overflow to infinity such as 1e999, are
        // refused.
        if (!ok || !std::isfinite(d))
            fail(l.number, QStringLiteral("%1应为数字，而不是“%2”").arg(attributeCaption(l.keyword, key), v));
        return d;
    }

    double nonNegative(const Line& l, const QString& key, const QString& v) const
    {
        // Zero is allowed; only values below 0 fail.
        const double d = number(l, key, v);
        if (d < 0)
            fail(l.number, QStringLiteral("%1不能为负数").arg(attributeCaption(l.keyword, key)));
        return d;
    }

    bool flag(const Line& l, const QString& key, const QString& v) const
    {
        // Case is ignored, so Yes, TRUE and 1 are all true.
        const QString s = v.toLower();
        if (s == QLatin1String("yes") || s == QLatin1String("true") || s == QLatin1String("1"))
            return true;
        if (s == QLatin1String("no") || s == QLatin1String("false") || s == QLatin1String("0"))
            return false;
        fail(l.number, QStringLiteral("%1应为“是”或“否”，而不是“%2”").arg(attributeCaption(l.keyword, key), v));
    }

    // An empty key means the value is a section kind, which has no attribute name.
    template <class E, size_t N>
    E pick(const Line& l, const NameTable<E> (&table)[N], const QString& key, const QString& v) const
    {
        if (auto e = valueOf(table, v))
            return *e;
        // The message lists every caption, the last joined with 或: for alignment it reads
        // 靠左、居中或靠右.
        QStringList names;
        for (const auto& t : table)
            names << QString::fromUtf8(t.caption);
        const QString last = names.takeLast();
        fail(l.number, QStringLiteral("%1“%2”无效，应为%3或%4")
                           .arg(key.isEmpty() ? QStringLiteral("节的种类") : attributeCaption(l.keyword, key), v,
                                names.join(QStringLiteral("、")), last));
    }

    int border(const Line& l, const QString& v) const
    {
        const QString s = v.toLower();
        if (s == QLatin1String("all"))
            return BorderAll;
        // An empty value means no border, the same as none.
        if (s == QLatin1String("none") || s.isEmpty())
            return BorderNone;
        int b = 0;
        // Letters may come in any order and may repeat, so "bl" sets the bottom and left borders.
        for (QChar c : s) {
            if (c == QLatin1Char('l')) b |= BorderLeft;
            else if (c == QLatin1Char('t')) b |= BorderTop;
            else if (c == QLatin1Char('r')) b |= BorderRight;
            else if (c == QLatin1Char('b')) b |= BorderBottom;
            else fail(l.number, QStringLiteral("边框“%1”无效，应为左、上、右、下边框的组合，或者全部、无").arg(v));
        }
        return b;
    }

    // Calls `set` for each attribute; unknown keys are errors so that a typo
    // in a hand-edited template is found at once.
    void eachAttr(const Line& l, const std::function<bool(const QString&, const QString&)>& set) const
    {
        // Extra words are reported, but the attributes are still read.
        if (!l.words.isEmpty())
            tolerate([&] { fail(l.number, QStringLiteral("多余的内容“%1”").arg(l.words.join(QLatin1Char(' ')))); },
                     QStringLiteral("已略去"));
        for (const auto& [k, v] : l.attrs)
            tolerate([&] {
                // Keys are lower-cased before `set`, so lineWidth and newPage as templateText
                // writes them match the lower-case names the readers compare.
                if (!set(k.toLower(), v))
                    fail(l.number, QStringLiteral("%1没有“%2”这一项").arg(keywordCaption(l.keyword), k));
            }, QStringLiteral("已略去“%1=%2”").arg(k, v));
    }

    ReportTemplate parse(const QString& text)
    {
        ReportTemplate t;
        // Splitting at \n alone also handles \r\n files, because trimmed removes the \r.
        const QStringList lines = text.split(QLatin1Char('\n'));
        bool haveVersion = false;
        // The section that element lines go into. It is null before the first section line and
        // after a section line that failed to read.
        ReportSection* current = nullptr;
        bool sectionLeftOut = false;  // the elements that follow have no section
        for (int i = 0; i < lines.size(); ++i) {
            const QString raw = lines[i].trimmed();
            // Blank and comment lines are skipped but still counted in the line numbers.
            if (raw.isEmpty() || raw.startsWith(QLatin1Char('#')))
                continue;
            if (!haveVersion) {
                // Not a template, or a newer one: nothing to repair here.
                readVersion(split(raw, i + 1));
                haveVersion = true;
                continue;
            }
            const bool read = tolerate([&] { readLine(split(raw, i + 1), t, current, sectionLeftOut); },
                                       QStringLiteral("整行未读入"));
            // The keyword is taken from the raw text, because split itself may be what failed.
            const QString keyword = raw.section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
            // A section that did not read must not collect the elements below it. Those elements
            // are then reported as belonging to a section that was left out, instead of being
            // added to the section before it.
            if (!read && keyword.compare(QLatin1String("section"), Qt::CaseInsensitive) == 0) {
                current = nullptr;
                sectionLeftOut = true;
            }
        }
        if (!haveVersion)
            fail(1, QStringLiteral("文件是空的"));
        return t;
    }

    void readVersion(const Line& l) const
    {
        // The line must hold exactly "rmf" and one number, nothing more.
        if (l.keyword.toLower() != QLatin1String("rmf") || l.words.size() != 1 || !l.attrs.isEmpty())
            fail(l.number, QStringLiteral("文件不是报表模板（第一行应为“rmf 1”）"));
        bool ok = false;
        const int v = l.words[0].toInt(&ok);
        if (!ok || v < 1)
            fail(l.number, QStringLiteral("版本号无效"));
        // Versions from 1 up to formatVersion are read; a greater one is refused.
        if (v > ReportTemplate::formatVersion)
            fail(l.number, QStringLiteral("模板版本 %1 比本程序支持的版本 %2 新").arg(v).arg(ReportTemplate::formatVersion));
    }

    void readLine(const Line& l, ReportTemplate& t, ReportSection*& current, bool& sectionLeftOut) const
    {
        const QString kw = l.keyword.toLower();
        // Keywords are compared in lower case, like attribute keys.
        if (kw == QLatin1String("report")) {
            eachAttr(l, [&](const QString& k, const QString& v) {
                if (k != QLatin1String("title"))
                    return false;
                t.title = v;
                return true;
            });
        } else if (kw == QLatin1String("page")) {
            parsePage(l, t.page);
        } else if (kw == QLatin1String("section")) {
            // Later element lines go into this section until the next section line.
            current = &parseSection(l, t);
            sectionLeftOut = false;
        } else if (auto ek = valueOf(elementNames, kw)) {
            // The message tells an element before any section apart from one under a section that
            // was left out.
            if (!current)
                fail(l.number, sectionLeftOut ? QStringLiteral("这个%1所在的节没有读入").arg(keywordCaption(l.keyword))
                                              : QStringLiteral("这个%1不在任何一节里").arg(keywordCaption(l.keyword)));
            current->elements.push_back(parseElement(l, *ek));
        } else {
            fail(l.number, QStringLiteral("未知的关键字“%1”").arg(l.keyword));
        }
    }

    // A page line whose margins leave no room changes nothing.
    void parsePage(const Line& l, ReportPage& page) const
    {
        // Works on a copy, so a page line that fails its final checks leaves the page as it was.
        ReportPage p = page;
        std::optional<double> w, h;
        eachAttr(l, [&](const QString& k, const QString& v) {
            if (k == QLatin1String("paper"))
                p.setPaper(pick(l, paperNames, k, v));
            else if (k == QLatin1String("width"))
                w = number(l, k, v);
            else if (k == QLatin1String("height"))
                h = number(l, k, v);
            else if (k == QLatin1String("orientation"))
                p.orientation = pick(l, orientationNames, k, v);
            else if (k == QLatin1String("margins")) {
                // For example, margins=10,15,10,15 gives left 10, top 15, right 10 and bottom 15
                // mm.
                const QStringList m = v.split(QLatin1Char(','));
                if (m.size() != 4)
                    fail(l.number, QStringLiteral("页边距应为左、上、右、下四个数，用逗号隔开"));
                p.marginLeft = nonNegative(l, k, m[0]);
                p.marginTop = nonNegative(l, k, m[1]);
                p.marginRight = nonNegative(l, k, m[2]);
                p.marginBottom = nonNegative(l, k, m[3]);
            } else
                return false;
            return true;
        });
        // Explicit width and height are applied after all attributes, so they override the paper's
        // size wherever they stand in the line. For example, paper=A4 width=200 gives a 200 mm
        // width with the paper still named A4.
        if (w) p.width = *w;
        if (h) p.height = *h;
        // These checks sit outside eachAttr's tolerate, so in a repairing read a failure here
        // skips the whole line.
        if (p.width <= 0 || p.height <= 0)
            fail(l.number, QStringLiteral("纸张的宽和高必须大于 0"));
        if (p.contentWidth() <= 0 || p.contentHeight() <= 0)
            fail(l.number, QStringLiteral("页边距超出了纸张"));
        page = p;
    }

    ReportSection& parseSection(const Line& l, ReportTemplate& t) const
    {
        // The kind is the one plain word after the keyword, as in "section detail height=8".
        if (l.words.size() != 1)
            fail(l.number, QStringLiteral("没有写明这一节是哪一种节（页眉、明细行……）"));
        const ReportSectionKind k = pick(l, sectionNames, QString(), l.words[0]);
        // Checked before addSection, which would otherwise return the existing section and merge
        // the two.
        if (t.section(k))
            fail(l.number, QStringLiteral("“%1”这一节出现了两次").arg(sectionCaption(k)));
        ReportSection& s = t.addSection(k);
        // The kind word is cleared so that eachAttr does not report it as extra.
        Line attrsOnly = l;
        attrsOnly.words.clear();
        eachAttr(attrsOnly, [&](const QString& key, const QString& v) {
            if (key == QLatin1String("height"))
                s.height = nonNegative(l, key, v);
            else if (key == QLatin1String("dataset"))
                s.dataset = v;
            else if (key == QLatin1String("column"))
                s.groupColumn = v;
            else if (key == QLatin1String("newpage"))
                s.newPage = flag(l, key, v);
            else if (key == QLatin1String("repeat"))
                s.repeat = flag(l, key, v);
            else
                return false;
            return true;
        });
        // A strict read raises here. A repairing read keeps the section and notes that the column
        // has to be picked in the designer.
        if (k == ReportSectionKind::GroupHeader && s.groupColumn.isEmpty())
            tolerate([&] { fail(l.number, QStringLiteral("分组头这一节没有写明分组字段")); },
                     QStringLiteral("请在设计中选择分组字段"));
        return s;
    }

    ReportElement parseElement(const Line& l, ReportElementKind k) const
    {
        ReportElement e;
        e.kind = k;
        // Same default as ReportElement::memo, so a memo with no valign= reads back aligned to the
        // top.
        if (k == ReportElementKind::Memo)
            e.valign = ReportVAlign::Top;
        double x = 0, y = 0, w = 0, h = 0;
        // Image data is decoded from Base64, the form writeElement writes it in.
        eachAttr(l, [&](const QString& key, const QString& v) {
            if (key == QLatin1String("x")) x = number(l, key, v);
            else if (key == QLatin1String("y")) y = number(l, key, v);
            else if (key == QLatin1String("w")) w = number(l, key, v);
            else if (key == QLatin1String("h")) h = number(l, key, v);
            else if (key == QLatin1String("name")) e.name = v;
            else if (key == QLatin1String("text")) {
                // Field and memo texts are parsed now, so a bad expression is reported with this
                // line's number; label texts are stored as written.
                if (k == ReportElementKind::Field || k == ReportElementKind::Memo) {
                    try {
                        parseReportText(v);
                    } catch (const ReportError& err) {
                        fail(l.number, err.message());
                    }
                }
                e.text = v;
            }
            else if (key == QLatin1String("font")) e.font.family = v;
            else if (key == QLatin1String("size")) {
                e.font.size = number(l, key, v);
                if (e.font.size <= 0)
                    fail(l.number, QStringLiteral("字号必须大于 0"));
            }
            else if (key == QLatin1String("bold")) e.font.bold = flag(l, key, v);
            else if (key == QLatin1String("italic")) e.font.italic = flag(l, key, v);
            else if (key == QLatin1String("underline")) e.font.underline = flag(l, key, v);
            else if (key == QLatin1String("align")) e.align = pick(l, halignNames, key, v);
            else if (key == QLatin1String("valign")) e.valign = pick(l, valignNames, key, v);
            else if (key == QLatin1String("border")) e.border = border(l, v);
            else if (key == QLatin1String("linewidth")) e.lineWidth = nonNegative(l, key, v);
            else if (key == QLatin1String("format")) e.format = v;
            else if (key == QLatin1String("data")) e.image = QByteArray::fromBase64(v.toLatin1());
            else return false;
            return true;
        });
        // Built after all attributes, so x, y, w and h may come in any order, and any that are
        // missing stay 0.
        e.rect = QRectF(x, y, w, h);
        // Only lines may have negative extents, for end points left of or above the start.
        if (k != ReportElementKind::Line && (w < 0 || h < 0))
            fail(l.number, QStringLiteral("宽度和高度不能为负数"));
        return e;
    }

private:
    QString source_;
    QStringList* skipped_;
};

// Writes one element line, indented under its section line.
void writeElement(QString& out, const ReportElement& e)
{
    // Attributes equal to those of a default-constructed element are left out, and the parser
    // restores the same defaults.
    const ReportElement d;  // defaults are left out
    QStringList a;
    a << elementKindName(e.kind);
    if (!e.name.isEmpty())
        a << QStringLiteral("name=") + quoted(e.name);
    // Position and size are always written, even when they are zero.
    a << QStringLiteral("x=") + num(e.rect.x()) << QStringLiteral("y=") + num(e.rect.y())
      << QStringLiteral("w=") + num(e.rect.width()) << QStringLiteral("h=") + num(e.rect.height());
    if (e.hasText()) {
        a << QStringLiteral("text=") + quoted(e.text);
        if (e.font.family != d.font.family)
            a << QStringLiteral("font=") + quoted(e.font.family);
        if (e.font.size != d.font.size)
            a << QStringLiteral("size=") + num(e.font.size);
        if (e.font.bold)
            a << QStringLiteral("bold=yes");
        if (e.font.italic)
            a << QStringLiteral("italic=yes");
        if (e.font.underline)
            a << QStringLiteral("underline=yes");
        if (e.align != ReportHAlign::Left)
            a << QStringLiteral("align=") + nameOf(halignNames, e.align);
        // The default depends on the kind, as in parseElement: top for memos, middle for the rest.
        const ReportVAlign defV = e.kind == ReportElementKind::Memo ? ReportVAlign::Top : ReportVAlign::Middle;
        if (e.valign != defV)
            a << QStringLiteral("valign=") + nameOf(valignNames, e.valign);
        if (!e.format.isEmpty())
            a << QStringLiteral("format=") + quoted(e.format);
    }
    // Lines and rectangles never write a border attribute.
    if (e.border != BorderNone && e.kind != ReportElementKind::Line && e.kind != ReportElementKind::Rect)
        a << QStringLiteral("border=") + borderText(e.border);
    // Written in mixed case; the parser lower-cases keys, so it reads back as linewidth.
    if (e.lineWidth != d.lineWidth)
        a << QStringLiteral("lineWidth=") + num(e.lineWidth);
    if (e.kind == ReportElementKind::Image)
        a << QStringLiteral("data=") + QString::fromLatin1(e.image.toBase64());
    out += QStringLiteral("  ") + a.join(QLatin1Char(' ')) + QLatin1Char('\n');
}

} // namespace

// Reads strictly: the first fault raises a ReportError naming the source and the line.
ReportTemplate parseTemplate(const QString& text, const QString& source)
{
    return Parser(source).parse(text);
}

ReportTemplate parseTemplateSkipping(const QString& text, const QString& source, QStringList& skipped)
{
    // Cleared first, so the list holds only this read's faults.
    skipped.clear();
    return Parser(source, &skipped).parse(text);
}

QString templateText(const ReportTemplate& t)
{
    QString out;
    // A comment line, so the parser skips it and the version line is the first one it reads.
    out += QStringLiteral("# Report template; the format is described in report/FORMAT.md\n");
    out += QStringLiteral("rmf %1\n").arg(ReportTemplate::formatVersion);
    if (!t.title.isEmpty())
        out += QStringLiteral("report title=%1\n").arg(quoted(t.title));
    const ReportPage& p = t.page;
    // The page line is always written in full, even when its values are the defaults.
    out += QStringLiteral("page paper=%1 width=%2 height=%3 orientation=%4 margins=%5,%6,%7,%8\n")
               .arg(paperName(p.paper), num(p.width), num(p.height), nameOf(orientationNames, p.orientation),
                    num(p.marginLeft), num(p.marginTop), num(p.marginRight), num(p.marginBottom));
    for (const ReportSection& s : t.sections()) {
        QStringList a;
        a << QStringLiteral("section") << sectionKindName(s.kind) << QStringLiteral("height=") + num(s.height);
        if (!s.dataset.isEmpty())
            a << QStringLiteral("dataset=") + s.dataset;
        if (!s.groupColumn.isEmpty())
            a << QStringLiteral("column=") + s.groupColumn;
        // Only the master header writes newPage and repeat, each as yes or no.
        if (s.kind == ReportSectionKind::MasterHeader)
            a << QStringLiteral("newPage=") + yesNo(s.newPage) << QStringLiteral("repeat=") + yesNo(s.repeat);
        out += QLatin1Char('\n') + a.join(QLatin1Char(' ')) + QLatin1Char('\n');
        for (const ReportElement& e : s.elements)
            writeElement(out, e);
    }
    return out;
}

static QString templateFileText(const QString& path)
{
    QFile f(path);
    // A missing file gets its own message with the absolute path.
    if (!f.exists())
        throw ReportError(QStringLiteral("报表模板文件不存在：%1").arg(QFileInfo(path).absoluteFilePath()));
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("无法读取报表模板文件：%1（%2）").arg(path, f.errorString()));
    // Read as UTF-8, the encoding saveTemplate writes.
    return QString::fromUtf8(f.readAll());
}

ReportTemplate loadTemplate(const QString& path)
{
    return parseTemplate(templateFileText(path), path);
}

ReportTemplate loadTemplateSkipping(const QString& path, QStringList& skipped)
{
    return parseTemplateSkipping(templateFileText(path), path, skipped);
}

void saveTemplate(const ReportTemplate& t, const QString& path)
{
    try {
        FileWrite::replace(path, templateText(t).toUtf8());
    } catch (const FileWrite::Error& e) {
        // The message adds that the old template is unchanged whenever a file still exists at the
        // path after the failure.
        throw ReportError(QStringLiteral("报表模板没有保存！\n") + e.message()
                          + (QFileInfo::exists(path) ? QStringLiteral("\n原来的模板文件没有改动。") : QString()));
    }
}
