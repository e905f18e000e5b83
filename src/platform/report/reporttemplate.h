#pragma once
#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

// The report template model: what a file report/<name>.rmf holds, as plain
// values that the engine prepares and the designer edits. The file format
// is described in report/FORMAT.md; every length is in millimetres, font
// sizes in points.

// A template that cannot be read or written; the message names the file
// (and the line, for a parse error).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), msg_(message) {}
    const QString& message() const { return msg_; }

private:
    QString msg_;
};

// The three paper choices of the print settings, and any other size.
enum class ReportPaper { Third, Half, A4, Custom };
enum class ReportOrientation { Portrait, Landscape };

struct ReportPage {
    ReportPaper paper = ReportPaper::A4;
    double width = 210, height = 297;  // the sheet as it comes, before orientation
    ReportOrientation orientation = ReportOrientation::Portrait;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;

    // The size of a paper choice: third 241x93, half 241x140, A4 210x297.
    static QSizeF paperSize(ReportPaper p);
    // Picks a paper choice and its size (Custom keeps the current size).
    void setPaper(ReportPaper p);
    void setCustomSize(double w, double h);
    // The sheet as printed (width and height swapped for landscape).
    QSizeF sheetSize() const;
    // The area inside the margins, where the sections are laid out.
    double contentWidth() const;
    double contentHeight() const;
    bool operator==(const ReportPage&) const = default;
};

// Font of a text element. A family named 宋体 prints in a Song face,
// anything else in the program's sans-serif CJK face (see the engine).
struct ReportFont {
    QString family = QStringLiteral("宋体");
    double size = 9;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ReportFont&) const = default;
};

enum class ReportElementKind { Label, Field, Memo, Line, Rect, Image };
enum class ReportHAlign { Left, Center, Right };
enum class ReportVAlign { Top, Middle, Bottom };

// Frame sides drawn around an element (a bit set).
enum ReportBorder { BorderNone = 0, BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8, BorderAll = 15 };

// One thing drawn on a section: a fixed text (Label), a one-line text with
// expressions (Field), a wrapped multi-line text with expressions (Memo), a
// line from the rectangle's top-left to its bottom-right corner (Line; a
// rectangle of height 0 is a horizontal line), a frame (Rect) or a picture
// (Image, stored in the template as PNG).
struct ReportElement {
    ReportElementKind kind = ReportElementKind::Field;
    QString name;             // optional, for the designer
    QRectF rect;              // mm from the section's top-left corner
    QString text;             // Label: shown as is; Field/Memo: may hold {...}
    ReportFont font;
    ReportHAlign align = ReportHAlign::Left;
    ReportVAlign valign = ReportVAlign::Middle;
    int border = BorderNone;  // ReportBorder bits
    double lineWidth = 0.2;   // mm, for borders, lines and frames
    QString format;           // number format "0.00", "#,##0.00" or date "yyyy-MM-dd"
    QByteArray image;         // PNG bytes of an Image
    bool operator==(const ReportElement&) const = default;

    static ReportElement label(const QRectF& r, const QString& text);
    static ReportElement field(const QRectF& r, const QString& text, const QString& format = {});
    static ReportElement memo(const QRectF& r, const QString& text);
    static ReportElement line(double x1, double y1, double x2, double y2);
    static ReportElement frame(const QRectF& r);
    static ReportElement picture(const QRectF& r, const QByteArray& png);
    bool hasText() const;
};

// The kinds of sections, in the order they stand in a template.
//  PageHeader    top of every page
//  MasterHeader  once per row of the master dataset (a form); reprinted on
//                the form's continuation pages when `repeat` is set
//  DetailHeader  column titles above the detail rows, on every page of a form
//  GroupHeader   when the detail column `groupColumn` changes value
//  Detail        once per detail row of the current master row
//  GroupFooter   after the last row of a group
//  MasterFooter  after the last detail row of a form (totals, signatures)
//  PageFooter    bottom of every page
//  ReportFooter  once after the last form
enum class ReportSectionKind {
    PageHeader, MasterHeader, DetailHeader, GroupHeader, Detail,
    GroupFooter, MasterFooter, PageFooter, ReportFooter
};

struct ReportSection {
    ReportSectionKind kind = ReportSectionKind::Detail;
    double height = 10;     // mm
    QString dataset;        // MasterHeader: master dataset; Detail: detail dataset
    QString groupColumn;    // GroupHeader: the detail column that starts a group
    bool newPage = true;    // MasterHeader: each form starts on a new page
    bool repeat = true;     // MasterHeader: reprinted on a form's continuation pages
    std::vector<ReportElement> elements;
    bool operator==(const ReportSection&) const = default;

    ReportElement& add(const ReportElement& e);
    void remove(int index);
    void move(int index, double dx, double dy);
    void resize(int index, double width, double height);
    // The topmost element whose rectangle holds the point, or -1.
    int elementAt(const QPointF& mm) const;
};

class ReportTemplate {
public:
    static constexpr int formatVersion = 1;

    QString title;          // shown in the preview's caption
    ReportPage page;

    const std::vector<ReportSection>& sections() const { return sections_; }
    // The section of a kind, or nullptr.
    ReportSection* section(ReportSectionKind k);
    const ReportSection* section(ReportSectionKind k) const;
    // Adds the section (kept in the standard order); an existing one is returned.
    ReportSection& addSection(ReportSectionKind k, double height = 10);
    void removeSection(ReportSectionKind k);

    // The datasets named by the master and detail sections (empty if none).
    QString masterDataset() const;
    QString detailDataset() const;
    // Every dataset an expression or section names, lower case.
    QStringList datasetsUsed() const;

    bool operator==(const ReportTemplate&) const = default;

private:
    std::vector<ReportSection> sections_;
};

// Reading and writing the text form; parse errors raise ReportError naming
// `source` and the line.
ReportTemplate parseTemplate(const QString& text, const QString& source = QString());
QString templateText(const ReportTemplate& t);

// Loading a file: a missing file raises ReportError "报表模板文件不存在：<path>".
ReportTemplate loadTemplate(const QString& path);

// Reading a damaged template so that it can be mended: a line that cannot
// be read is left out, and so is an attribute with an unknown name or a bad
// value (the rest of its line stays); each is described in `skipped` as
// "第 N 行：<cause>，<what was left out>". A file that is no template, or
// one of a newer version, still raises ReportError.
ReportTemplate parseTemplateSkipping(const QString& text, const QString& source, QStringList& skipped);
ReportTemplate loadTemplateSkipping(const QString& path, QStringList& skipped);
// Writes the template to path through FileWrite (replacing the file: the
// designer saves the file it opened). A failure raises ReportError with the
// reason and the file, and leaves the old file as it was.
void saveTemplate(const ReportTemplate& t, const QString& path);

// Names used in the file for the enums.
QString sectionKindName(ReportSectionKind k);
QString elementKindName(ReportElementKind k);
QString paperName(ReportPaper p);
// The names the user reads (页眉, 明细行 ...; 文本, 字段 ...).
QString sectionCaption(ReportSectionKind k);
QString elementCaption(ReportElementKind k);
