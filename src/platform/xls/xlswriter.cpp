/*
 * Builds an Excel 2.x worksheet as a run of little-endian records in buf_. The buffer goes to the
 * FileWrite writer whenever a cell write leaves it at 64 KiB or more, and once more at close().
 * create() opens the writer and writes the opening records. Each writeX method appends one record
 * through recordHeader(), which refuses once file_ is gone. close() ends with EOF and commits. The
 * three attribute bytes set by setCellProtection, setCellFormat and setCellStyle go into every
 * cell record written after them.
 */
#include "platform/xls/xlswriter.h"
#include "platform/text/gbk.h"
#include "platform/xls/xlserror.h"

#include <cstring>

namespace {
enum : quint16 {
    RecInteger = 0x0002,
    RecNumber = 0x0003,
    RecLabel = 0x0004,
    RecBOF = 0x0009,
    RecEOF = 0x000A,
    RecFormat = 0x001E,
    RecFormatCount = 0x001F,
    RecCodePage = 0x0042,
};
// Size in bytes at which a cell write passes the buffer to the file, so a large export is not held
// whole in memory.
constexpr int FlushAt = 1 << 16;
} // namespace

const QStringList& XlsWriter::builtInFormats()
{
    static const QStringList f = {
        QStringLiteral("General"),
        QStringLiteral("0"),
        QStringLiteral("0.00"),
        QStringLiteral("#,##0"),
        QStringLiteral("#,##0.00"),
        QStringLiteral("/\"$/\"#,##0_);//(/\"$/\"#,##0//)"),
        QStringLiteral("/\"$/\"#,##0_);[Red]//(/\"$/\"#,##0//)"),
        QStringLiteral("/\"$/\"#,##0.00_);//(/\"$/\"#,##0.00//)"),
        QStringLiteral("/\"$/\"#,##0.00_);[Red]//(/\"$/\"#,##0.00//)"),
        QStringLiteral("0%"),
        QStringLiteral("0.00%"),
        QStringLiteral("0.00E+00"),
        QStringLiteral("m/d/yy"),
        QStringLiteral("d//-mmm//-yy"),
        QStringLiteral("d//-mmm"),
        QStringLiteral("mmm//-yy"),
        QStringLiteral("h:mm// AM/PM"),
        QStringLiteral("h:mm:ss// AM/PM"),
        QStringLiteral("h:mm"),
        QStringLiteral("h:mm:ss"),
        QStringLiteral("m/d/yy// h:mm"),
    };
    return f;
}

QByteArray XlsWriter::labelBytes(const QString& text)
{
    QByteArray b = Gbk::fromUnicode(text);
    if (b.size() <= MaxLabelBytes)
        return b;
    // A GBK character is one byte below 0x80 and two bytes from it.
    int end = 0;
    while (end < b.size()) {
        const int len = quint8(b[end]) < 0x80 ? 1 : 2;
        if (end + len > MaxLabelBytes)
            break;
        end += len;
    }
    b.truncate(end);
    return b;
}

XlsWriter::~XlsWriter() = default;  // a writer not committed removes what it wrote

void XlsWriter::create(const QString& fileName, FileWrite::Existing existing)
{
    // Any writer still open is dropped and the buffer emptied before the new writer is made, so no
    // record of an earlier file reaches this one.
    file_.reset();
    buf_.clear();
    file_ = std::make_unique<FileWrite::Writer>(fileName, existing);
    writeBOF(5, 16);
    protect_ = format_ = style_ = 0;
    // 21 is the number of entries in builtInFormats(), which are written right after it.
    writeFormatCount(21);
    for (const QString& f : builtInFormats())
        writeFormat(f);
    // Without it a reader takes the labels for its own code page.
    writeCodePage(CodePageGbk);
}

void XlsWriter::flushIfFull()
{
    if (buf_.size() >= FlushAt)
        flush();
}

void XlsWriter::flush()
{
    if (buf_.isEmpty() || !file_)
        return;
    try {
        file_->write(buf_);
    } catch (...) {
        // After a failed write the writer is dropped, so isOpen() turns false and every later
        // record throws from recordHeader.
        file_.reset();
        buf_.clear();
        throw;
    }
    buf_.clear();
}

void XlsWriter::close()
{
    if (!file_)
        return;
    writeEOF();
    flush();
    // Moving the writer out first leaves this XlsWriter closed whether or not commit() succeeds.
    const std::unique_ptr<FileWrite::Writer> file = std::move(file_);
    file->commit();
}

void XlsWriter::setCellProtection(bool hidden, bool locked)
{
    protect_ = quint8((hidden ? 128 : 0) + (locked ? 64 : 0));
}

void XlsWriter::setCellFormat(int font, int format)
{
    // The font sits above the six format bits: font 1 with format 2 gives 66.
    format_ = quint8(font * 64 + format);
}

void XlsWriter::setCellStyle(bool shaded, bool bottom, bool top, bool right, bool left, int alignment)
{
    // Alignment takes the low bits, the borders 8, 16, 32 and 64, and shading 128; left and right
    // borders with alignment 1 give 25.
    style_ = quint8(alignment + (shaded ? 128 : 0) + (bottom ? 64 : 0) + (top ? 32 : 0) + (right ? 16 : 0)
                    + (left ? 8 : 0));
}

void XlsWriter::recordHeader(quint16 type, quint16 length)
{
    if (!file_)
        throw XlsError(QStringLiteral("没有打开的文件"));
    word(type);
    word(length);
}

void XlsWriter::word(quint16 v)
{
    // Low byte first: 0x0209 is written as 09 02.
    buf_.append(char(v & 0xFF));
    buf_.append(char(v >> 8));
}

void XlsWriter::byte(quint8 v) { buf_.append(char(v)); }

void XlsWriter::number(double v)
{
    quint64 bits;
    static_assert(sizeof bits == sizeof v);
    // The double's bit pattern is copied unchanged and stored least significant byte first.
    std::memcpy(&bits, &v, sizeof v);
    for (int i = 0; i < 8; ++i)
        buf_.append(char((bits >> (8 * i)) & 0xFF));
}

void XlsWriter::chars(const QByteArray& b) { buf_.append(b); }

void XlsWriter::cellHeader(quint16 type, quint16 length, int row, int col)
{
    // Every cell body begins with row, column and the three attribute bytes, seven in all; the
    // callers' lengths count them: a label 8 plus its text, an integer 9, a number 15.
    recordHeader(type, length);
    word(quint16(row));
    word(quint16(col));
    byte(protect_);
    byte(format_);
    byte(style_);
}

void XlsWriter::writeLabel(int row, int col, const QString& text)
{
    const QByteArray b = labelBytes(text);
    cellHeader(RecLabel, quint16(8 + b.size()), row, col);
    byte(quint8(b.size()));
    chars(b);
    flushIfFull();
}

void XlsWriter::writeInteger(int row, int col, quint16 value)
{
    cellHeader(RecInteger, 9, row, col);
    word(value);
    flushIfFull();
}

void XlsWriter::writeNumber(int row, int col, double value)
{
    cellHeader(RecNumber, 15, row, col);
    number(value);
    flushIfFull();
}

void XlsWriter::writeFormat(const QString& text)
{
    const QByteArray b = labelBytes(text);
    // The body is a length byte followed by the text, one byte more than the text.
    recordHeader(RecFormat, quint16(b.size() + 1));
    byte(quint8(b.size()));
    chars(b);
}

void XlsWriter::writeFormatCount(int count)
{
    recordHeader(RecFormatCount, 2);
    word(quint16(count));
}

void XlsWriter::writeCodePage(int codePage)
{
    recordHeader(RecCodePage, 2);
    word(quint16(codePage));
}

void XlsWriter::writeBOF(int version, int type)
{
    recordHeader(RecBOF, 4);
    word(quint16(version));
    word(quint16(type));
}

void XlsWriter::writeEOF() { recordHeader(RecEOF, 0); }
