/*
 * Loads one worksheet at a time of an .xls file into rows_, a grid of XlsCell, from one of three
 * sources recorded in source_. The sources are our own record walk (BiffWorkbook) over the
 * compound file's workbook stream, FreeXL when that walk fails, and a bare Excel 2.x to 4.0
 * worksheet parsed here record by record. open() reads the whole file and picks the source, and
 * selectSheet() refills rows_ and columns_ for the chosen sheet. cell(), text(), number() and
 * date() then read only from that grid. close() frees FreeXL's handle and the walk and empties the
 * grid; open() calls it first and again on any failure.
 */
#include "platform/xls/xlsreader.h"
#include "platform/xls/biffrecords.h"
#include "platform/xls/biffworkbook.h"
#include "platform/xls/compoundfile.h"
#include "platform/db/query.h"

#include <QFile>
#include <QFileInfo>
#include <freexl.h>

using namespace Biff;

namespace {

// The leading bytes open() tests to choose between the compound-file path and a bare worksheet.
const QByteArray CompoundFileSignature = QByteArray::fromHex("d0cf11e0a1b11ae1");

QString cannotRead(const QString& path, const QString& why)
{
    return QStringLiteral("无法读取文件“%1”：%2").arg(QFileInfo(path).fileName(), why);
}

// Maps a FreeXL return code to the reason shown after cannotRead's file name; codes not listed
// keep their number in the message.
QString freexlReason(int rc)
{
    switch (rc) {
    case FREEXL_OK:  // and yet no workbook
        return QStringLiteral("文件已损坏或格式不受支持");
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

} // namespace

XlsReader::XlsReader() = default;

XlsReader::~XlsReader() { close(); }

void XlsReader::close()
{
    if (handle_)
        freexl_close(handle_);
    handle_ = nullptr;
    book_.reset();
    source_ = Source::None;
    sheet_ = -1;
    columns_ = 0;
    rows_.clear();
}

void XlsReader::open(const QString& path)
{
    // Closing first drops any earlier workbook; path_ is set after it because close() leaves path_
    // alone and every later message needs it.
    close();
    path_ = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw XlsError(cannotRead(path, QStringLiteral("文件不存在或不能打开")));
    // The whole file is held in memory for the compound-file walk and the bare-sheet parser, while
    // FreeXL reopens the file by path_.
    const QByteArray bytes = f.readAll();
    f.close();
    try {
        if (bytes.startsWith(CompoundFileSignature)) {
            openCompoundFile(bytes);
        } else {
            // A bare worksheet starts with its BOF record (Excel 2.x to 4.0).
            const quint16 type = bytes.size() >= 2 ? word(bytes.constData()) : 0;
            // Only these three first-record types lead to the bare parser; anything else, a file
            // under two bytes (type 0) among them, is refused as no workbook.
            if (type != 0x0009 && type != 0x0209 && type != 0x0409)
                throw XlsError(cannotRead(path, QStringLiteral("不是Excel工作簿(.xls)文件")));
            source_ = Source::Bare;
            loadBareSheet(bytes);
            // Set here because selectSheet's Bare branch returns without touching sheet_.
            sheet_ = 0;
        }
    } catch (...) {
        // Any failure, ours or thrown by a helper, closes the reader before rethrowing, so
        // isOpen() is false after a failed open.
        close();
        throw;
    }
}

// Our own walk of the records reads the workbook; a workbook it cannot
// read is given to FreeXL, and where FreeXL cannot read it either the
// message says what in it our walk could not read.
void XlsReader::openCompoundFile(const QByteArray& file)
{
    QString why;  // what our walk could not read
    if (const auto stream = CompoundFile::rootStream(file, {QStringLiteral("Workbook"), QStringLiteral("Book")})) {
        book_ = std::make_unique<BiffWorkbook>(*stream);
        // An encrypted workbook is refused at once with the walk's message; FreeXL is not tried.
        if (book_->encrypted())
            throw XlsError(cannotRead(path_, book_->error()));
        // Any other trouble of the walk (a stream error, no sheets, a first sheet that fails to
        // load) is kept in why and the walk is discarded, so FreeXL gets its turn.
        if (!book_->error().isEmpty()) {
            why = cannotRead(path_, book_->error());
        } else if (book_->sheetCount() < 1) {
            why = cannotRead(path_, QStringLiteral("工作簿中没有工作表"));
        } else {
            source_ = Source::Records;
            try {
                selectSheet(0);
                return;
            } catch (const XlsError& e) {
                why = e.message();
            }
        }
        // Reached only when the walk failed, since the return inside the try leaves on success.
        book_.reset();
        source_ = Source::None;
    }
    const void* h = nullptr;
    // FreeXL opens the file again by its path, encoded as the file system expects.
    const int rc = freexl_open(QFile::encodeName(path_).constData(), &h);
    if (rc != FREEXL_OK || !h) {
        if (h)
            freexl_close(h);
        // When both fail, the walk's reason, if it gave one, is shown instead of FreeXL's.
        throw XlsError(why.isEmpty() ? cannotRead(path_, freexlReason(rc)) : why);
    }
    handle_ = h;
    source_ = Source::FreeXL;
    unsigned int info = 0;
    // This check comes after handle_ and source_ are set, so the close() in open()'s catch frees
    // FreeXL's handle when it throws.
    if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        throw XlsError(cannotRead(path_, QStringLiteral("工作簿有密码保护")));
    if (sheetCount() < 1)
        throw XlsError(why.isEmpty() ? cannotRead(path_, QStringLiteral("工作簿中没有工作表")) : why);
    selectSheet(0);
}

int XlsReader::sheetCount() const
{
    switch (source_) {
    case Source::Bare:
        return 1;
    case Source::Records:
        return book_->sheetCount();
    case Source::FreeXL: {
        unsigned int n = 0;
        // A failing info call counts as no sheets, which makes selectSheet refuse every index.
        return freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &n) == FREEXL_OK ? int(n) : 0;
    }
    default:
        return 0;
    }
}

QString XlsReader::sheetName(int index) const
{
    switch (source_) {
    case Source::Bare:
        // A bare worksheet carries no sheet name, so its one sheet takes the file's name without
        // its last suffix.
        return index == 0 ? QFileInfo(path_).completeBaseName() : QString();
    case Source::Records:
        return book_->sheetName(index);
    case Source::FreeXL: {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle_, quint16(index), &name) != FREEXL_OK || !name)
            return QString();
        return QString::fromUtf8(name);
    }
    default:
        return QString();
    }
}

void XlsReader::selectSheet(int index)
{
    if (source_ == Source::None)
        throw XlsError(QStringLiteral("没有打开的工作簿"));
    // index counts from 0; the message shows it from 1.
    const QString missing = QStringLiteral("没有第%1个工作表").arg(index + 1);
    if (index < 0 || index >= sheetCount())
        throw XlsError(cannotRead(path_, missing));
    // The bare file's only sheet was read in full by open(), so there is nothing to load.
    if (source_ == Source::Bare)
        return;
    if (source_ == Source::FreeXL) {
        if (freexl_select_active_worksheet(handle_, quint16(index)) != FREEXL_OK)
            throw XlsError(cannotRead(path_, missing));
        sheet_ = index;
        loadFreexlSheet();
        return;
    }
    sheet_ = index;
    loadRecordSheet();
}

void XlsReader::loadFreexlSheet()
{
    // Cleared first, so a failed load leaves an empty grid rather than the previous sheet's cells.
    rows_.clear();
    columns_ = 0;
    unsigned int rows = 0;
    unsigned short cols = 0;
    int rc = freexl_worksheet_dimensions(handle_, &rows, &cols);
    if (rc != FREEXL_OK)
        throw XlsError(cannotRead(path_, freexlReason(rc)));
    columns_ = cols;
    // The grid takes FreeXL's declared dimensions and every position in it is fetched, so the work
    // grows with rows times columns.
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
            // Any other FreeXL cell type leaves the default Empty cell.
            default:
                break;
            }
        }
    }
}

// A sheet as our own walk of its records finds it.
void XlsReader::loadRecordSheet()
{
    rows_.clear();
    columns_ = 0;
    const QString name = sheetName(sheet_);
    const auto found = book_->sheet(sheet_);
    // An empty result from the walk is reported as a damaged sheet, named by its sheet name.
    if (!found)
        throw XlsError(cannotRead(path_, QStringLiteral("工作表“%1”已损坏").arg(name)));
    // One cell whose text is missing from the workbook's string table refuses the whole sheet
    // rather than importing that cell as empty.
    if (found->lostTexts > 0)
        throw XlsError(cannotRead(path_, QStringLiteral("工作表“%1”有%2个单元格的文字在工作簿的字符串表中找不到")
                                             .arg(name)
                                             .arg(found->lostTexts)));
    // The grid is sized from the sheet's declared rows and columns, then the cells are dropped in
    // at their positions; positions with no cell stay Empty.
    rows_.assign(size_t(found->rows), std::vector<XlsCell>(size_t(found->columns)));
    columns_ = found->columns;
    for (const BiffCell& b : found->cells)
        rows_[size_t(b.row)][size_t(b.col)] = b.value;
}

void XlsReader::putCell(int row, int col, XlsCell cell)
{
    // Bare sheets declare no extent, so the grid grows on demand: cell (5, 3) on an empty grid
    // makes 6 rows, the last with 4 cells, and columns_ becomes 4. Rows differ in length until
    // loadBareSheet pads them.
    if (size_t(row) >= rows_.size())
        rows_.resize(size_t(row) + 1);
    auto& line = rows_[size_t(row)];
    if (size_t(col) >= line.size())
        line.resize(size_t(col) + 1);
    line[size_t(col)] = std::move(cell);
    columns_ = qMax(columns_, col + 1);
}

// The cell records of Excel 2.x to 4.0 worksheets; formats are not read,
// so numbers stay numbers.
void XlsReader::loadBareSheet(const QByteArray& bytes)
{
    rows_.clear();
    columns_ = 0;
    // 936 is assumed until a record of type 0x0042, the writer's CODEPAGE, names another; labels
    // before it are decoded with 936.
    int codePage = 936;
    bool ended = false;
    // A FORMULA whose result is text stores its position here; only the record right after it may
    // fill the cell, since every other record type resets pendingRow.
    int pendingRow = -1, pendingCol = 0;  // a formula whose text result follows
    Records records(bytes, 0);
    for (Record r; records.next(r);) {
        const quint16 type = r.type;
        const int len = r.len;
        const char* body = r.body;
        // 0x000A is the EOF type the writer writes last; records after it are not read, and a
        // stream without one is refused as incomplete.
        if (type == 0x000A) {
            ended = true;
            break;
        }
        if (type == 0x0042 && len >= 2) {
            codePage = word(body);
            continue;
        }
        if (type == 0x0007 || type == 0x0207) {  // STRING: the text result of the formula before it
            const int at = type == 0x0007 ? 1 : 2;
            // n is the text's byte length, a length byte at offset 0 for 0x0007 or a length word
            // for 0x0207; it is -1 when the body is too short to hold it.
            const int n = len < at ? -1 : type == 0x0007 ? quint8(body[0]) : word(body);
            // A text of length 0, or one running past the body, leaves the formula cell empty.
            if (pendingRow >= 0 && n > 0 && at + n <= len)
                putCell(pendingRow, pendingCol, {XlsCell::Text, decode(QByteArray(body + at, n), codePage), 0});
            pendingRow = -1;
            continue;
        }
        pendingRow = -1;
        // Every cell record starts with row and column words, so a body shorter than 4 bytes is
        // skipped.
        if (len < 4)
            continue;
        const int row = word(body), col = word(body + 2);
        XlsCell cell;
        switch (type) {
        case 0x0004:  // LABEL, Excel 2.x: 3 attribute bytes, a length byte
            // Example: a length byte of 5 needs a body of at least 13 bytes, 8 before the text and
            // 5 of text; a shorter body adds no cell.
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
            // The value follows row, column and three attribute bytes at offset 7, read as an
            // unsigned 16-bit whole number.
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
            if (len < 9)
                continue;
            // A zero flag byte marks a boolean; any other flag makes the value byte an error code.
            cell = body[8] == 0 ? XlsCell::boolean(body[7] != 0) : XlsCell::error(quint8(body[7]));
            break;
        case 0x0205:  // BOOLERR, Excel 3.0 and 4.0: an XF index, the value, an error flag
            if (len < 8)
                continue;
            cell = body[7] == 0 ? XlsCell::boolean(body[6] != 0) : XlsCell::error(quint8(body[6]));
            break;
        case 0x0006:    // FORMULA, Excel 2.x: 3 attribute bytes, then the result
        case 0x0206:    // FORMULA, Excel 3.0 and 4.0: an XF index, then the result
        case 0x0406: {  // The result: a double, or with FFFF in its last two
                        // bytes a kind in the first (0 text, 1 boolean, 2 error).
            const char* result = body + (type == 0x0006 ? 7 : 6);
            if (result + 8 > body + len)
                continue;
            // The eight result bytes are a double unless the last two are FFFF; then result[0]
            // gives the kind and result[2] the boolean or error value.
            if (word(result + 6) != 0xFFFF) {
                cell.kind = XlsCell::Number;
                cell.number = ieee(result);
            } else if (result[0] == 0) {
                pendingRow = row, pendingCol = col;
                continue;
            } else if (result[0] == 1) {
                cell = XlsCell::boolean(result[2] != 0);
            } else if (result[0] == 2) {
                cell = XlsCell::error(quint8(result[2]));
            } else {
                // A kind other than 0, 1 or 2 leaves the cell unwritten.
                continue;
            }
            break;
        }
        case 0x027E:  // RK
            if (len < 10)
                continue;
            cell.kind = XlsCell::Number;
            cell.number = rkValue(dword(body + 6));
            break;
        default:
            // Any other record type adds no cell.
            continue;
        }
        putCell(row, col, std::move(cell));
    }
    if (!ended)
        throw XlsError(cannotRead(path_, QStringLiteral("文件不完整")));
    // Padding every row to the widest row written makes the grid rectangular, as the other two
    // loaders build it.
    for (auto& line : rows_)
        line.resize(size_t(columns_));
}

int XlsReader::lastUsedRow() const
{
    // Searches from the bottom, so trailing rows that hold only Empty cells do not count.
    for (int r = int(rows_.size()) - 1; r >= 0; --r)
        for (const XlsCell& c : rows_[size_t(r)])
            if (c.kind != XlsCell::Empty)
                return r;
    return -1;
}

XlsCell XlsReader::cell(int row, int col) const
{
    // Negative and out-of-range positions read as an Empty cell, so callers may ask beyond
    // rowCount() and columnCount().
    if (row < 0 || col < 0 || size_t(row) >= rows_.size() || size_t(col) >= rows_[size_t(row)].size())
        return {};
    return rows_[size_t(row)][size_t(col)];
}

QString XlsReader::text(int row, int col) const
{
    const XlsCell c = cell(row, col);
    // Only numbers need formatting; every other kind already carries its display text, and an
    // Empty cell's text is empty.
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
