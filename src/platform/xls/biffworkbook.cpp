#include "platform/xls/biffworkbook.h"
#include "platform/xls/biffrecords.h"

#include <QDateTime>
#include <algorithm>
#include <map>

using namespace Biff;

namespace {

enum : quint16 {
    Bof = 0x0809,
    Eof = 0x000A,
    FilePass = 0x002F,
    CodePage = 0x0042,
    DateMode = 0x0022,
    Format = 0x041E,
    Xf = 0x00E0,
    BoundSheet = 0x0085,
    Sst = 0x00FC,
    Continue = 0x003C,
    Dimensions = 0x0200,
    NumberCell = 0x0203,
    Rk = 0x027E,
    MulRk = 0x00BD,
    LabelSst = 0x00FD,
    Label = 0x0204,
    RString = 0x00D6,
    BoolErr = 0x0205,
    FormulaCell = 0x0006,
    String = 0x0207,
    SharedFormula = 0x04BC,
    ArrayFormula = 0x0221,
    DataTable = 0x0236,
};

constexpr int MaxRows = 65536, MaxColumns = 256;

// A record's body and the CONTINUE records after it, read as one run of
// bytes. A text whose characters cross into a CONTINUE record goes on there
// after a fresh option byte (bit 0: two bytes a character), so each part
// of the text may be stored either way.
class Run {
public:
    Run(const char* body, int len) { add(body, len); }
    void add(const char* body, int len) { pieces_.push_back({body, len}); }

    bool skip(qint64 n) { return bytes(n, nullptr); }
    bool u8(int& v)
    {
        char b = 0;
        if (!bytes(1, &b))
            return false;
        v = quint8(b);
        return true;
    }
    bool u16(int& v)
    {
        char b[2];
        if (!bytes(2, b))
            return false;
        v = word(b);
        return true;
    }
    bool u32(quint32& v)
    {
        char b[4];
        if (!bytes(4, b))
            return false;
        v = dword(b);
        return true;
    }

    // A text of the Excel 97 format: its length in characters, the option
    // byte (bit 0 two bytes a character, bit 2 phonetic data, bit 3
    // formatting runs), the counts of what follows the characters, the
    // characters, the runs and the phonetic data.
    bool text(QString& out)
    {
        int count = 0, options = 0, runs = 0;
        quint32 phonetic = 0;
        if (!u16(count) || !u8(options))
            return false;
        if ((options & 8) && !u16(runs))
            return false;
        if ((options & 4) && !u32(phonetic))
            return false;
        return chars(count, options & 1, out) && skip(4 * qint64(runs)) && skip(phonetic);
    }

private:
    int left() const { return pieces_[i_].second - at_; }
    const char* here() const { return pieces_[i_].first + at_; }
    bool nextPiece()
    {
        if (i_ + 1 >= pieces_.size())
            return false;
        ++i_;
        at_ = 0;
        return true;
    }

    bool bytes(qint64 n, char* out)
    {
        while (n > 0) {
            while (left() == 0)
                if (!nextPiece())
                    return false;
            const int k = int(std::min<qint64>(n, left()));
            if (out) {
                std::memcpy(out, here(), size_t(k));
                out += k;
            }
            at_ += k;
            n -= k;
        }
        return true;
    }

    bool chars(int count, bool wide, QString& out)
    {
        out.clear();
        out.reserve(count);
        while (count > 0) {
            if (left() == 0) {
                if (!nextPiece() || left() < 1)
                    return false;
                wide = quint8(*here()) & 1;
                ++at_;
            }
            const int size = wide ? 2 : 1;
            const int k = std::min(count, left() / size);
            if (k == 0)
                return false;
            const char* p = here();
            if (wide) {
                for (int i = 0; i < k; ++i)
                    out.append(QChar(word(p + 2 * i)));
            } else {
                out.append(QString::fromLatin1(p, k));
            }
            at_ += k * size;
            count -= k;
        }
        return true;
    }

    std::vector<std::pair<const char*, int>> pieces_;
    size_t i_ = 0;
    int at_ = 0;
};

// A sheet name: a length byte, then in the Excel 97 format an option byte
// and the characters, in Excel 5.0 the bytes in the workbook's code page.
std::optional<QString> sheetNameOf(const Record& r, bool biff8, int codePage)
{
    if (r.len < 7)
        return std::nullopt;
    const int chars = quint8(r.body[6]);
    if (!biff8) {
        if (7 + chars > r.len)
            return std::nullopt;
        return decode(QByteArray(r.body + 7, chars), codePage);
    }
    if (r.len < 8)
        return std::nullopt;
    const bool wide = quint8(r.body[7]) & 1;
    if (8 + chars * (wide ? 2 : 1) > r.len)
        return std::nullopt;
    if (!wide)
        return QString::fromLatin1(r.body + 8, chars);
    QString name;
    for (int i = 0; i < chars; ++i)
        name.append(QChar(word(r.body + 8 + 2 * i)));
    return name;
}

// A text that stands in a record after `at` bytes: Excel 97 format as
// above, Excel 5.0 a length word and the bytes.
std::optional<QString> recordText(const Record& r, int at, bool biff8, int codePage)
{
    if (r.len < at)
        return std::nullopt;
    if (biff8) {
        QString s;
        Run run(r.body + at, r.len - at);
        if (!run.text(s))
            return std::nullopt;
        return s;
    }
    if (r.len < at + 2 || at + 2 + word(r.body + at) > r.len)
        return std::nullopt;
    return decode(QByteArray(r.body + at + 2, word(r.body + at)), codePage);
}

// The string table's texts in order, as far as they can be read; a cell
// that names a text beyond them has lost it.
QStringList tableTexts(Run& run, qint64 bytes)
{
    QStringList out;
    quint32 total = 0, unique = 0;
    if (!run.u32(total) || !run.u32(unique))
        return out;
    out.reserve(qsizetype(std::min<qint64>(unique, bytes / 3)));  // a text takes 3 bytes or more
    QString s;
    for (quint32 i = 0; i < unique && run.text(s); ++i)
        out.append(s);
    return out;
}

} // namespace

BiffWorkbook::BiffWorkbook(const QByteArray& stream) : stream_(stream) { readGlobals(); }

void BiffWorkbook::readGlobals()
{
    auto fail = [this](const QString& why) {
        error_ = why;
        sheets_.clear();
    };
    Records records(stream_, 0);
    Record r;
    if (!records.next(r) || r.type != Bof || r.len < 4)
        return fail(QStringLiteral("不是Excel工作簿(.xls)文件"));
    const quint16 version = word(r.body);
    if (version != 0x0600 && version != 0x0500)
        return fail(QStringLiteral("工作簿的格式版本不受支持"));
    biff8_ = version == 0x0600;
    std::map<int, QString> formats;  // format codes by their index
    std::vector<int> xfFormats;
    for (bool ended = false; !ended;) {
        if (!records.next(r))
            return fail(QStringLiteral("文件不完整或已损坏"));
        switch (r.type) {
        case Eof:
            ended = true;
            break;
        case FilePass:
            encrypted_ = true;
            return fail(QStringLiteral("工作簿有密码保护"));
        case CodePage:
            if (r.len >= 2)
                codePage_ = word(r.body);
            break;
        case DateMode:
            if (r.len >= 2)
                date1904_ = word(r.body) != 0;
            break;
        case Format:
            // The format's index, then its code (in Excel 5.0 after a length byte).
            if (biff8_) {
                if (const auto code = recordText(r, 2, true, codePage_))
                    formats[word(r.body)] = *code;
            } else if (r.len >= 3 && 3 + quint8(r.body[2]) <= r.len) {
                formats[word(r.body)] = decode(QByteArray(r.body + 3, quint8(r.body[2])), codePage_);
            }
            break;
        case Xf:
            if (r.len >= 4)
                xfFormats.push_back(word(r.body + 2));
            break;
        case BoundSheet: {
            const auto name = sheetNameOf(r, biff8_, codePage_);
            if (!name)
                return fail(QStringLiteral("工作表的名称已损坏"));
            if (r.body[5] == 0)  // a worksheet, not a chart or macro sheet
                sheets_.push_back({dword(r.body), *name});
            break;
        }
        case Sst:
            if (biff8_) {
                Run run(r.body, r.len);
                qint64 bytes = r.len;
                for (Record c; records.peek(c) && c.type == Continue; records.next(c)) {
                    run.add(c.body, c.len);
                    bytes += c.len;
                }
                strings_ = tableTexts(run, bytes);
            }
            break;
        default:
            break;
        }
    }
    xfShown_.reserve(xfFormats.size());
    for (const int f : xfFormats) {
        const auto code = formats.find(f);
        xfShown_.push_back(shownAs(f, code == formats.end() ? QString() : code->second));
    }
}

QString BiffWorkbook::sheetName(int index) const
{
    return index >= 0 && index < sheetCount() ? sheets_[size_t(index)].name : QString();
}

// Whether a number format shows a date, a time or both: a built-in format
// by its index, any other by the letters of its first section outside
// quoted text, escaped characters and brackets ([h], [mm] and [ss] count
// the hours, minutes and seconds of a duration). An m goes with h or s as
// minutes, otherwise it is the month.
BiffWorkbook::Shown BiffWorkbook::shownAs(int format, const QString& code)
{
    if (code.isEmpty()) {
        if ((format >= 14 && format <= 17) || (format >= 27 && format <= 31) || format == 36 || (format >= 50 && format <= 54) ||
            format == 57 || format == 58)
            return Shown::Date;
        if ((format >= 18 && format <= 21) || (format >= 32 && format <= 35) || (format >= 45 && format <= 47) || format == 55 ||
            format == 56)
            return Shown::Time;
        return format == 22 ? Shown::DateTime : Shown::Number;
    }
    bool date = false, time = false, month = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (c == u';') {
            break;
        } else if (c == u'"') {
            while (++i < code.size() && code[i] != u'"') {
            }
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            const QString inside = code.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            if (!inside.isEmpty() && inside.count(inside[0]) == inside.size() && QStringLiteral("hms").contains(inside[0]))
                time = true;
            if (end < 0)
                break;
            i = end;
        } else if (c == u'y' || c == u'd') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            month = true;
        }
    }
    if (month && !time)
        date = true;
    if (date && time)
        return Shown::DateTime;
    return date ? Shown::Date : time ? Shown::Time : Shown::Number;
}

// A number as its cell's format shows it: a date or a time (as a serial
// number of days, in the 1900 or the 1904 system) becomes its text; a
// value no date can have stays a number.
XlsCell BiffWorkbook::number(double v, int xf) const
{
    const Shown shown = xf >= 0 && size_t(xf) < xfShown_.size() ? xfShown_[size_t(xf)] : Shown::Number;
    if (shown == Shown::Number || !(v >= 0 && v < 2958466))  // up to the last day of 9999
        return {XlsCell::Number, QString(), v};
    const qint64 seconds = qRound64(v * 86400);
    const qint64 days = seconds / 86400;
    // The 1900 system counts a 29 February 1900 that never was.
    const QDate day = date1904_ ? QDate(1904, 1, 1).addDays(days)
                                : (days >= 61 ? QDate(1899, 12, 30) : QDate(1899, 12, 31)).addDays(days);
    const QTime clock = QTime(0, 0).addSecs(int(seconds % 86400));
    switch (shown) {
    case Shown::Date:
        return {XlsCell::Date, day.toString(QStringLiteral("yyyy-MM-dd")), 0};
    case Shown::DateTime:
        return {XlsCell::DateTime, QDateTime(day, clock).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), 0};
    default:
        return {XlsCell::Time, clock.toString(QStringLiteral("HH:mm:ss")), 0};
    }
}

std::optional<BiffSheet> BiffWorkbook::sheet(int index) const
{
    if (!error_.isEmpty() || index < 0 || index >= sheetCount())
        return std::nullopt;
    Records records(stream_, sheets_[size_t(index)].offset);
    Record r;
    if (!records.next(r) || r.type != Bof)
        return std::nullopt;
    BiffSheet out;
    auto put = [&](int row, int col, XlsCell value) {
        if (col >= MaxColumns || value.kind == XlsCell::Empty || (value.kind == XlsCell::Text && value.text.isEmpty()))
            return;
        out.rows = std::max(out.rows, row + 1);
        out.columns = std::max(out.columns, col + 1);
        out.cells.push_back({row, col, std::move(value)});
    };
    auto text = [](const QString& s) { return XlsCell{XlsCell::Text, s, 0}; };
    // A formula whose text result follows in a STRING record; a shared,
    // array or table formula may stand between them.
    int pendingRow = -1, pendingCol = 0;
    // A chart drawn on the sheet nests its own BOF and EOF.
    for (int depth = 1; depth > 0;) {
        if (!records.next(r))
            return std::nullopt;
        if (r.type == Bof) {
            ++depth;
            continue;
        }
        if (r.type == Eof) {
            --depth;
            continue;
        }
        if (depth > 1)
            continue;
        const char* b = r.body;
        const int len = r.len;
        if (r.type != String && r.type != SharedFormula && r.type != ArrayFormula && r.type != DataTable)
            pendingRow = -1;
        const int row = len >= 4 ? word(b) : 0, col = len >= 4 ? word(b + 2) : 0;
        switch (r.type) {
        case Dimensions:
            if (biff8_ && len >= 14) {
                out.rows = std::max(out.rows, int(std::min<quint32>(dword(b + 4), MaxRows)));
                out.columns = std::max(out.columns, std::min<int>(word(b + 10), MaxColumns));
            } else if (!biff8_ && len >= 10) {
                out.rows = std::max<int>(out.rows, word(b + 2));
                out.columns = std::max(out.columns, std::min<int>(word(b + 6), MaxColumns));
            }
            break;
        case NumberCell:
            if (len >= 14)
                put(row, col, number(ieee(b + 6), word(b + 4)));
            break;
        case Rk:
            if (len >= 10)
                put(row, col, number(rkValue(dword(b + 6)), word(b + 4)));
            break;
        case MulRk:  // one row's run of RK values: an XF index and the value each, then the last column
            for (int i = 0; 4 + 6 * i + 6 + 2 <= len; ++i)
                put(row, col + i, number(rkValue(dword(b + 6 + 6 * i)), word(b + 4 + 6 * i)));
            break;
        case LabelSst:
            if (len >= 10) {
                const quint32 s = dword(b + 6);
                if (s < quint32(strings_.size()))
                    put(row, col, text(strings_[qsizetype(s)]));
                else
                    ++out.lostTexts;
            }
            break;
        case Label:
        case RString:
            if (const auto s = recordText(r, 6, biff8_, codePage_))
                put(row, col, text(*s));
            break;
        case BoolErr:
            if (len >= 8)
                put(row, col, b[7] == 0 ? XlsCell::boolean(b[6] != 0) : XlsCell::error(quint8(b[6])));
            break;
        case FormulaCell:
            // The result: a double, or with FFFF in its last two bytes a
            // kind in the first (0 text, 1 boolean, 2 error, 3 empty text).
            if (len < 20)
                break;
            if (word(b + 12) != 0xFFFF)
                put(row, col, number(ieee(b + 6), word(b + 4)));
            else if (b[6] == 0)
                pendingRow = row, pendingCol = col;
            else if (b[6] == 1)
                put(row, col, XlsCell::boolean(b[8] != 0));
            else if (b[6] == 2)
                put(row, col, XlsCell::error(quint8(b[8])));
            break;
        case String:
            if (pendingRow >= 0) {
                std::optional<QString> s;
                if (biff8_) {
                    Run run(b, len);
                    for (Record c; records.peek(c) && c.type == Continue; records.next(c))
                        run.add(c.body, c.len);
                    QString t;
                    if (run.text(t))
                        s = t;
                } else if (len >= 2 && 2 + word(b) <= len) {
                    s = decode(QByteArray(b + 2, word(b)), codePage_);
                }
                if (s)
                    put(pendingRow, pendingCol, text(*s));
                pendingRow = -1;
            }
            break;
        default:
            break;
        }
    }
    return out;
}
