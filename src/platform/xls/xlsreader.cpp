#include "platform/xls/xlsreader.h"
#include "platform/xls/biffbooleans.h"
#include "platform/xls/compoundfile.h"
#include "platform/db/query.h"
#include "platform/text/gbk.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <freexl.h>

namespace {

const QByteArray CompoundFileSignature = QByteArray::fromHex("d0cf11e0a1b11ae1");

QString cannotRead(const QString& path, const QString& why)
{
    return QStringLiteral("无法读取文件“%1”：%2").arg(QFileInfo(path).fileName(), why);
}

QString freexlReason(int rc)
{
    switch (rc) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("文件不存在或不能打开");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("内存不足");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("不是Excel工作簿(.xls)文件");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return QStringLiteral("文件的字符编码无法识别");
    default:
        return QStringLiteral("文件已损坏或格式不受支持(错误 %1)").arg(rc);
    }
}

quint16 word(const char* p) { return quint16(quint8(p[0]) | (quint8(p[1]) << 8)); }

quint32 dword(const char* p) { return quint32(word(p)) | (quint32(word(p + 2)) << 16); }

double ieee(const char* p)
{
    quint64 bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | quint8(p[i]);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The packed number of the RK record: a 30-bit integer or the top of a
// double, possibly divided by 100.
double rkValue(quint32 rk)
{
    double v;
    if (rk & 2) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 1) ? v / 100 : v;
}

QString decode(const QByteArray& bytes, int codePage)
{
    if (codePage == 1252 || codePage == 367 || codePage == 437 || codePage == 850)
        return QString::fromLatin1(bytes);
    return Gbk::toUnicode(bytes);  // GBK holds ASCII as it is
}

XlsCell booleanCell(bool value)
{
    XlsCell c;
    c.kind = XlsCell::Boolean;
    c.text = value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    c.number = value ? 1 : 0;
    return c;
}

} // namespace

XlsReader::XlsReader() = default;

XlsReader::~XlsReader() { close(); }

void XlsReader::close()
{
    if (handle_)
        freexl_close(handle_);
    handle_ = nullptr;
    bare_ = false;
    workbook_.clear();
    sheet_ = -1;
    columns_ = 0;
    rows_.clear();
}

void XlsReader::open(const QString& path)
{
    close();
    path_ = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw XlsError(cannotRead(path, QStringLiteral("文件不存在或不能打开")));
    const QByteArray head = f.read(8);
    if (head == CompoundFileSignature) {
        f.seek(0);
        // Without the stream the booleans read as FreeXL gives them.
        workbook_ = CompoundFile::rootStream(f.readAll(), {QStringLiteral("Workbook"), QStringLiteral("Book")}).value_or(QByteArray());
        f.close();
        const void* h = nullptr;
        const int rc = freexl_open(QFile::encodeName(path).constData(), &h);
        if (rc != FREEXL_OK) {
            if (h)
                freexl_close(h);
            throw XlsError(cannotRead(path, freexlReason(rc)));
        }
        handle_ = h;
        unsigned int info = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
            close();
            throw XlsError(cannotRead(path, QStringLiteral("工作簿有密码保护")));
        }
        if (sheetCount() < 1) {
            close();
            throw XlsError(cannotRead(path, QStringLiteral("工作簿中没有工作表")));
        }
        selectSheet(0);
        return;
    }
    // A bare worksheet starts with its BOF record (Excel 2.x to 4.0).
    const quint16 type = head.size() >= 2 ? word(head.constData()) : 0;
    if (type != 0x0009 && type != 0x0209 && type != 0x0409) {
        throw XlsError(cannotRead(path, QStringLiteral("不是Excel工作簿(.xls)文件")));
    }
    f.seek(0);
    const QByteArray bytes = f.readAll();
    bare_ = true;
    try {
        loadBareSheet(bytes);
    } catch (...) {
        close();
        throw;
    }
    sheet_ = 0;
}

int XlsReader::sheetCount() const
{
    if (bare_)
        return 1;
    unsigned int n = 0;
    if (!handle_ || freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &n) != FREEXL_OK)
        return 0;
    return int(n);
}

QString XlsReader::sheetName(int index) const
{
    if (bare_)
        return index == 0 ? QFileInfo(path_).completeBaseName() : QString();
    const char* name = nullptr;
    if (!handle_ || freexl_get_worksheet_name(handle_, quint16(index), &name) != FREEXL_OK || !name)
        return QString();
    return QString::fromUtf8(name);
}

void XlsReader::selectSheet(int index)
{
    if (bare_) {
        if (index != 0)
            throw XlsError(cannotRead(path_, QStringLiteral("没有第%1个工作表").arg(index + 1)));
        return;
    }
    if (!handle_)
        throw XlsError(QStringLiteral("没有打开的工作簿"));
    const int rc = freexl_select_active_worksheet(handle_, quint16(index));
    if (rc != FREEXL_OK)
        throw XlsError(cannotRead(path_, QStringLiteral("没有第%1个工作表").arg(index + 1)));
    sheet_ = index;
    loadFreexlSheet();
}

void XlsReader::loadFreexlSheet()
{
    rows_.clear();
    columns_ = 0;
    unsigned int rows = 0;
    unsigned short cols = 0;
    int rc = freexl_worksheet_dimensions(handle_, &rows, &cols);
    if (rc != FREEXL_OK)
        throw XlsError(cannotRead(path_, freexlReason(rc)));
    columns_ = cols;
    rows_.resize(rows);
    for (unsigned int r = 0; r < rows; ++r) {
        auto& line = rows_[r];
        line.resize(cols);
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            rc = freexl_get_cell_value(handle_, r, c, &v);
            if (rc != FREEXL_OK)
                throw XlsError(cannotRead(path_, freexlReason(rc)));
            XlsCell& cell = line[c];
            switch (v.type) {
            case FREEXL_CELL_INT:
                cell.kind = XlsCell::Number;
                cell.number = v.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                cell.kind = XlsCell::Number;
                cell.number = v.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell.kind = XlsCell::Text;
                cell.text = QString::fromUtf8(v.value.text_value);
                break;
            case FREEXL_CELL_DATE:
                cell.kind = XlsCell::Date;
                cell.text = QString::fromUtf8(v.value.text_value);
                break;
            case FREEXL_CELL_DATETIME:
                cell.kind = XlsCell::DateTime;
                cell.text = QString::fromUtf8(v.value.text_value);
                break;
            case FREEXL_CELL_TIME:
                cell.kind = XlsCell::Time;
                cell.text = QString::fromUtf8(v.value.text_value);
                break;
            default:
                break;
            }
        }
    }
    markBooleans();
}

// FreeXL gives a boolean cell as the number 1 or 0; the sheet's BOOLERR
// records tell which numbers are TRUE and FALSE. Anything that does not
// match what FreeXL read is left as FreeXL read it.
void XlsReader::markBooleans()
{
    if (workbook_.isEmpty())
        return;
    const auto found = worksheetBooleans(workbook_, sheet_, sheetName(sheet_));
    if (!found)
        return;
    for (const BiffBoolean& b : *found) {
        if (size_t(b.row) >= rows_.size() || b.col >= columns_)
            continue;
        XlsCell& c = rows_[size_t(b.row)][size_t(b.col)];
        if (c.kind == XlsCell::Empty || (c.kind == XlsCell::Number && c.number == (b.value ? 1 : 0)))
            c = booleanCell(b.value);
    }
}

// The cell records of Excel 2.x to 4.0 worksheets; formats are not read,
// so numbers stay numbers.
void XlsReader::loadBareSheet(const QByteArray& bytes)
{
    rows_.clear();
    columns_ = 0;
    int codePage = 936;
    const char* b = bytes.constData();
    const int size = int(bytes.size());
    auto put = [this](int row, int col, XlsCell cell) {
        if (size_t(row) >= rows_.size())
            rows_.resize(size_t(row) + 1);
        auto& line = rows_[size_t(row)];
        if (size_t(col) >= line.size())
            line.resize(size_t(col) + 1);
        line[size_t(col)] = std::move(cell);
        columns_ = qMax(columns_, col + 1);
    };
    bool ended = false;
    int p = 0;
    while (p + 4 <= size) {
        const quint16 type = word(b + p);
        const int len = word(b + p + 2);
        const char* body = b + p + 4;
        if (p + 4 + len > size)
            throw XlsError(cannotRead(path_, QStringLiteral("文件不完整")));
        p += 4 + len;
        if (type == 0x000A) {
            ended = true;
            break;
        }
        if (type == 0x0042 && len >= 2) {
            codePage = word(body);
            continue;
        }
        if (len < 4)
            continue;
        const int row = word(body), col = word(body + 2);
        XlsCell cell;
        switch (type) {
        case 0x0004:  // LABEL, Excel 2.x: 3 attribute bytes, a length byte
            if (len < 8 || 8 + quint8(body[7]) > len)
                continue;
            cell.kind = XlsCell::Text;
            cell.text = decode(QByteArray(body + 8, quint8(body[7])), codePage);
            break;
        case 0x0204:  // LABEL, Excel 3.0 and 4.0: an XF index, a length word
            if (len < 8 || 8 + word(body + 6) > len)
                continue;
            cell.kind = XlsCell::Text;
            cell.text = decode(QByteArray(body + 8, word(body + 6)), codePage);
            break;
        case 0x0002:  // INTEGER
            if (len < 9)
                continue;
            cell.kind = XlsCell::Number;
            cell.number = word(body + 7);
            break;
        case 0x0003:  // NUMBER, Excel 2.x
            if (len < 15)
                continue;
            cell.kind = XlsCell::Number;
            cell.number = ieee(body + 7);
            break;
        case 0x0203:  // NUMBER, Excel 3.0 and 4.0
            if (len < 14)
                continue;
            cell.kind = XlsCell::Number;
            cell.number = ieee(body + 6);
            break;
        case 0x0005:  // BOOLERR, Excel 2.x: 3 attribute bytes, the value, an error flag
            if (len < 9 || body[8] != 0)
                continue;
            cell = booleanCell(body[7] != 0);
            break;
        case 0x0205:  // BOOLERR, Excel 3.0 and 4.0: an XF index, the value, an error flag
            if (len < 8 || body[7] != 0)
                continue;
            cell = booleanCell(body[6] != 0);
            break;
        case 0x027E:  // RK
            if (len < 10)
                continue;
            cell.kind = XlsCell::Number;
            cell.number = rkValue(dword(body + 6));
            break;
        default:
            continue;
        }
        put(row, col, std::move(cell));
    }
    if (!ended)
        throw XlsError(cannotRead(path_, QStringLiteral("文件不完整")));
    for (auto& line : rows_)
        line.resize(size_t(columns_));
}

int XlsReader::lastUsedRow() const
{
    for (int r = int(rows_.size()) - 1; r >= 0; --r)
        for (const XlsCell& c : rows_[size_t(r)])
            if (c.kind != XlsCell::Empty)
                return r;
    return -1;
}

XlsCell XlsReader::cell(int row, int col) const
{
    if (row < 0 || col < 0 || size_t(row) >= rows_.size() || size_t(col) >= rows_[size_t(row)].size())
        return {};
    return rows_[size_t(row)][size_t(col)];
}

QString XlsReader::text(int row, int col) const
{
    const XlsCell c = cell(row, col);
    return c.kind == XlsCell::Number ? formatFloatGeneral(c.number) : c.text;
}

double XlsReader::number(int row, int col) const
{
    const XlsCell c = cell(row, col);
    if (c.kind == XlsCell::Number || c.kind == XlsCell::Boolean)
        return c.number;
    if (c.kind == XlsCell::Text)
        return c.text.trimmed().toDouble();
    return 0;
}

QDate XlsReader::date(int row, int col) const
{
    const XlsCell c = cell(row, col);
    if (c.kind == XlsCell::Date || c.kind == XlsCell::DateTime || c.kind == XlsCell::Text)
        return QDate::fromString(c.text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return {};
}
