#include "platform/xls/biffbooleans.h"
#include "platform/text/gbk.h"

namespace {

constexpr quint16 Bof = 0x0809, Eof = 0x000A, BoundSheet = 0x0085, CodePage = 0x0042, FilePass = 0x002F, BoolErr = 0x0205;

struct Record {
    quint16 type = 0;
    const char* body = nullptr;
    int len = 0;
};

// Walks the records from an offset; a record that runs past the end of the
// stream ends the walk as a failure.
class Records {
public:
    Records(const QByteArray& stream, qint64 at) : s_(stream), at_(at) {}
    bool next(Record& r)
    {
        if (at_ < 0 || at_ + 4 > s_.size())
            return false;
        const char* p = s_.constData() + at_;
        r.type = word(p);
        r.len = word(p + 2);
        if (at_ + 4 + r.len > s_.size())
            return false;
        r.body = p + 4;
        at_ += 4 + r.len;
        return true;
    }
    static quint16 word(const char* p) { return quint16(quint8(p[0]) | (quint8(p[1]) << 8)); }
    static quint32 dword(const char* p) { return quint32(word(p)) | (quint32(word(p + 2)) << 16); }

private:
    const QByteArray& s_;
    qint64 at_;
};

struct Sheet {
    quint32 offset;
    QString name;
};

// A BIFF8 sheet name is a short Unicode string: a length byte, a flags byte
// (bit 0: two bytes a character) and the characters. Excel 5.0 stores it
// in the workbook's code page.
std::optional<QString> sheetName(const Record& r, bool biff8, int codePage)
{
    if (r.len < 7)
        return std::nullopt;
    const int chars = quint8(r.body[6]);
    if (!biff8) {
        if (7 + chars > r.len)
            return std::nullopt;
        const QByteArray bytes(r.body + 7, chars);
        return codePage == 1252 ? QString::fromLatin1(bytes) : Gbk::toUnicode(bytes);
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
        name.append(QChar(Records::word(r.body + 8 + 2 * i)));
    return name;
}

} // namespace

std::optional<std::vector<BiffBoolean>> worksheetBooleans(const QByteArray& stream, int index, const QString& name)
{
    // The globals: the sheet list.
    Records globals(stream, 0);
    Record r;
    if (!globals.next(r) || r.type != Bof || r.len < 4)
        return std::nullopt;
    const bool biff8 = Records::word(r.body) == 0x0600;
    int codePage = 1252;
    std::vector<Sheet> sheets;
    for (;;) {
        if (!globals.next(r) || r.type == FilePass)
            return std::nullopt;
        if (r.type == Eof)
            break;
        if (r.type == CodePage && r.len >= 2) {
            codePage = Records::word(r.body);
        } else if (r.type == BoundSheet) {
            const auto n = sheetName(r, biff8, codePage);
            if (!n)
                return std::nullopt;
            sheets.push_back({Records::dword(r.body), *n});
        }
    }
    const Sheet* sheet = nullptr;
    if (index >= 0 && index < int(sheets.size()) && sheets[size_t(index)].name == name)
        sheet = &sheets[size_t(index)];
    for (size_t i = 0; !sheet && i < sheets.size(); ++i)
        if (sheets[i].name == name)
            sheet = &sheets[i];
    if (!sheet)
        return std::nullopt;

    // The sheet's substream, from its BOF to the matching EOF; a chart
    // drawn on the sheet nests its own BOF and EOF inside.
    Records cells(stream, sheet->offset);
    if (!cells.next(r) || r.type != Bof)
        return std::nullopt;
    std::vector<BiffBoolean> out;
    for (int depth = 1; depth > 0;) {
        if (!cells.next(r))
            return std::nullopt;
        if (r.type == Bof)
            ++depth;
        else if (r.type == Eof)
            --depth;
        else if (r.type == BoolErr && depth == 1 && r.len >= 8 && r.body[7] == 0)
            out.push_back({Records::word(r.body), Records::word(r.body + 2), r.body[6] != 0});
    }
    return out;
}
