/*
 * Writes a grid's visible columns to a workbook or to a text, CSV, HTML or RTF file. writeXls
 * reads values and field kinds from the data set and, by XlsCells, writes each one through
 * writeTypedCell or writeTextCell. writeText goes through TextWriter, which builds each row as a
 * string in out_, encodes it and writes it in chunks through FileWrite::Writer, committing only
 * after the last byte. Both call keepPainted every 256 rows so the window keeps repainting.
 */
#include "platform/ui/gridexporter.h"
#include "platform/text/gbk.h"
#include "platform/ui/dbgrid.h"
#include "platform/xls/xlswriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <cmath>

namespace GridExporter {

void keepPainted()
{
    // The timer is static, so it throttles across calls and exports: events are processed at most
    // once every 100 ms.
    static QElapsedTimer since;
    if (since.isValid() && since.elapsed() < 100)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    since.start();
}

// ------------------------------------------------------------ .xls

namespace {
bool isWholeNumber(const QVariant& v)
{
    // Only a double can be fractional; every other type counts as whole.
    if (v.typeId() != QMetaType::Double)
        return true;
    const double d = v.toDouble();
    return std::isfinite(d) && d == std::floor(d);
}

void writeTypedCell(XlsWriter& x, int row, int col, FieldKind kind, const QVariant& v)
{
    const bool null = v.isNull() || !v.isValid();
    switch (kind) {
    case FieldKind::Integer: {
        // A real is converted only once it is known to be small and whole.
        const bool small = null || (isWholeNumber(v) && v.toDouble() >= 0 && v.toDouble() <= 65535);
        if (small)
            x.writeInteger(row, col, quint16(null ? 0 : v.toLongLong()));
        else
            x.writeNumber(row, col, v.toDouble());
        return;
    }
    case FieldKind::Float:
        // A null float is written as 0.0.
        x.writeNumber(row, col, null ? 0.0 : v.toDouble());
        return;
    default:
        x.writeLabel(row, col, valueText(kind, v));
    }
}

void writeTextCell(XlsWriter& x, int row, int col, FieldKind kind, const QVariant& v)
{
    // A null writes nothing at all, so the cell stays empty.
    if (v.isNull() || !v.isValid())
        return;
    if (kind == FieldKind::Integer || kind == FieldKind::Float) {
        bool ok = false;
        // A number the variant cannot convert falls through and is written as a label.
        const double d = v.toDouble(&ok);
        if (ok) {
            x.writeNumber(row, col, d);
            return;
        }
    }
    x.writeLabel(row, col, valueText(kind, v));
}
} // namespace

XlsResult writeXls(Query& dataSet, const DbGrid& grid, const QString& fileName, FileWrite::Existing existing,
                   XlsCells cells)
{
    struct Col {
        int sheetCol;
        int field;
        QString title;
    };
    std::vector<Col> cols;
    for (int c : grid.visibleColumns()) {
        // By field type, the sheet column is the grid column's own index, so hidden columns leave
        // gaps. As text, visible columns are numbered 0, 1, 2 and so on.
        const int sheetCol = cells == XlsCells::ByFieldType ? c : int(cols.size());
        cols.push_back({sheetCol, dataSet.fieldIndex(grid.column(c).fieldName), grid.column(c).title});
    }

    XlsWriter x;
    x.create(fileName, existing);
    x.writeFormat(QStringLiteral("yyyy-mm-dd hh:mm:ss"));
    for (const Col& c : cols)
        x.writeLabel(0, c.sheetCol, c.title);

    XlsResult res;
    const int total = dataSet.active() ? dataSet.recordCount() : 0;
    // Row 0 holds the headings, so one row fewer than the sheet's limit is left for data; what
    // does not fit is counted in omitted.
    res.rows = qMin(total, XlsWriter::MaxRows - 1);
    res.omitted = total - res.rows;
    for (int r = 0; r < res.rows; ++r) {
        for (const Col& c : cols) {
            // A column whose field the data set lacks (index below zero) is written as a null text
            // value.
            const FieldKind kind = c.field < 0 ? FieldKind::Text : dataSet.fieldKind(c.field);
            const QVariant v = c.field < 0 ? QVariant() : dataSet.value(r, c.field);
            if (cells == XlsCells::ByFieldType)
                writeTypedCell(x, r + 1, c.sheetCol, kind, v);
            else
                writeTextCell(x, r + 1, c.sheetCol, kind, v);
        }
        // True for rows 0, 256, 512 and so on.
        if ((r & 255) == 0)
            keepPainted();
    }
    x.close();
    return res;
}

// ------------------------------------------------------------ text files

namespace {
enum class RowKind { Title, Data, Footer };

// A field is quoted when it holds a comma, a quote, CR or LF, or starts or ends with a space;
// inner quotes are doubled, so a"b becomes "a""b".
QString csvField(const QString& s)
{
    static const QString special = QStringLiteral(",\"\r\n");
    const bool quote = std::any_of(s.cbegin(), s.cend(), [](QChar c) { return special.contains(c); })
        || s.startsWith(QLatin1Char(' ')) || s.endsWith(QLatin1Char(' '));
    if (!quote)
        return s;
    QString q = s;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString htmlText(const QString& s)
{
    return s.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

// RTF is 7-bit: characters beyond ASCII go in as their GBK bytes (\'hh),
// and a GBK trail byte must never be read as a control character.
void appendRtfText(QString& out, const QString& s)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray b = Gbk::fromUnicode(s);
    auto escaped = [&](quint8 x) {
        out += QLatin1String("\\'");
        out += QLatin1Char(hex[x >> 4]);
        out += QLatin1Char(hex[x & 15]);
    };
    for (int i = 0; i < b.size(); ++i) {
        const quint8 c = quint8(b[i]);
        // A byte from 0x80 up is the lead of a two-byte GBK character. Its trail is escaped
        // whatever its value, so a trail of 0x5c gives \'81\'5c rather than a backslash that RTF
        // would read as a control word.
        if (c >= 0x80) {
            escaped(c);
            if (i + 1 < b.size())
                escaped(quint8(b[++i]));  // the trail byte, whatever its value
        } else if (c == '\\' || c == '{' || c == '}') {
            out += QLatin1Char('\\');
            out += QLatin1Char(char(c));
        } else if (c == '\n') {
            out += QLatin1String("\\line ");
        } else if (c >= 0x20) {
            // Control characters other than newline, tab and CR among them, are dropped.
            out += QLatin1Char(char(c));
        }
    }
}

class TextWriter {
public:
    TextWriter(const DbGrid& grid, const QString& fileName, FileWrite::Existing existing, TextFormat format)
        : grid_(grid), format_(format), file_(fileName, existing), cols_(grid.visibleColumns())
    {
        const DbGridModel* m = grid.gridModel();
        for (int c : cols_) {
            // Alignment is read from the first row only and stands for the whole column; with no
            // rows every column is taken as left-aligned.
            const QVariant a = m->rowCount() > 0 ? m->data(m->index(0, c), Qt::TextAlignmentRole) : QVariant();
            right_.push_back(a.isValid() && (a.toInt() & Qt::AlignRight));
        }
    }

    void write()
    {
        begin();
        QStringList cells;
        for (int c : cols_)
            cells << grid_.column(c).title;
        row(cells, RowKind::Title);
        const int n = grid_.gridModel()->rowCount();
        for (int r = 0; r < n; ++r) {
            cells.clear();
            for (int c : cols_)
                cells << grid_.cellText(r, c);
            row(cells, RowKind::Data);
            if ((r & 255) == 0) {
                // Flushing every 256 rows keeps out_ from growing with the grid.
                flush();
                keepPainted();
            }
        }
        if (grid_.footerVisible()) {
            cells.clear();
            for (int c : cols_)
                cells << grid_.footerValue(c);
            row(cells, RowKind::Footer);
        }
        end();
        flush();
        // Reached only when every write succeeded; the file moves into place here.
        file_.commit();
    }

private:
    void begin()
    {
        switch (format_) {
        case TextFormat::Html:
            out_ += QStringLiteral("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                   "charset=gbk\">\r\n<title>%1</title>\r\n</head>\r\n<body>\r\n"
                                   "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\r\n")
                        .arg(QFileInfo(file_.path()).completeBaseName().toHtmlEscaped());
            break;
        case TextFormat::Rtf: {
            out_ += QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}"
                                   "\\uc1\\f0\\fs20\r\n");
            // Cell right edges in twips (15 to a screen pixel).
            int x = 0;
            for (int c : cols_) {
                // The edges add up: widths of 80 and 120 pixels give cellx1200 and cellx3000. A
                // width below 1 counts as 1.
                x += qMax(1, grid_.columnWidth(c)) * 15;
                rtfCells_ += QStringLiteral("\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx%1").arg(x);
            }
            break;
        }
        default:
            break;
        }
    }

    void row(const QStringList& cells, RowKind kind)
    {
        switch (format_) {
        case TextFormat::Text:
            out_ += cells.join(QLatin1Char('\t')) + QLatin1String("\r\n");
            break;
        case TextFormat::Csv: {
            QStringList q;
            for (const QString& s : cells)
                q << csvField(s);
            out_ += q.join(QLatin1Char(',')) + QLatin1String("\r\n");
            break;
        }
        case TextFormat::Html: {
            const QString tag = kind == RowKind::Title ? QStringLiteral("th") : QStringLiteral("td");
            out_ += QLatin1String("<tr>");
            for (int i = 0; i < cells.size(); ++i) {
                // Titles are never right-aligned.
                const bool right = kind != RowKind::Title && right_[size_t(i)];
                out_ += QStringLiteral("<%1%2>%3</%1>")
                            .arg(tag, right ? QStringLiteral(" align=\"right\"") : QString(), htmlText(cells[i]));
            }
            out_ += QLatin1String("</tr>\r\n");
            break;
        }
        case TextFormat::Rtf: {
            // Every row repeats the cell definitions built in begin().
            out_ += QLatin1String("\\trowd\\trgaph60") + rtfCells_ + QLatin1String("\r\n");
            for (int i = 0; i < cells.size(); ++i) {
                const QString align = kind == RowKind::Title ? QStringLiteral("\\qc\\b ")
                    : right_[size_t(i)]                     ? QStringLiteral("\\qr ")
                                                            : QStringLiteral("\\ql ");
                out_ += QLatin1String("\\pard\\intbl");
                out_ += align;
                appendRtfText(out_, cells[i]);
                // A title is bold, so bold is turned off before its cell ends.
                out_ += kind == RowKind::Title ? QLatin1String("\\b0\\cell ") : QLatin1String("\\cell ");
            }
            out_ += QLatin1String("\\row\r\n");
            break;
        }
        }
    }

    void end()
    {
        if (format_ == TextFormat::Html)
            out_ += QLatin1String("</table>\r\n</body>\r\n</html>\r\n");
        else if (format_ == TextFormat::Rtf)
            out_ += QLatin1String("\\pard\\par\r\n}\r\n");
    }

    void flush()
    {
        if (out_.isEmpty())
            return;
        // RTF text is already 7-bit after appendRtfText, so Latin-1 keeps it byte for byte. The
        // other formats are encoded as GBK.
        const QByteArray b = format_ == TextFormat::Rtf ? out_.toLatin1() : Gbk::fromUnicode(out_);
        out_.clear();
        file_.write(b);
    }

    const DbGrid& grid_;
    TextFormat format_;
    FileWrite::Writer file_;
    std::vector<int> cols_;
    std::vector<bool> right_;
    QString out_, rtfCells_;
};
} // namespace

void writeText(const DbGrid& grid, const QString& fileName, FileWrite::Existing existing, TextFormat format)
{
    TextWriter(grid, fileName, existing, format).write();
}

} // namespace GridExporter
