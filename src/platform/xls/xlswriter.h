#pragma once
#include "platform/filewrite.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

// A minimal writer of Excel 2.x worksheets (BIFF2): a file is a run of
// records, each a 16-bit type, a 16-bit body length and the body, all
// little-endian; rows and columns count from 0.
//
// The file is written through FileWrite: beside its target, moved into place
// by close(), so a failed or abandoned export never leaves half a workbook
// behind and keeps the file that was there.
class XlsWriter {
public:
    static constexpr int MaxRows = 65536;       // row numbers are 16-bit
    static constexpr int MaxLabelBytes = 255;   // a label's length is one byte
    static constexpr int CodePageGbk = 936;

    XlsWriter() = default;
    ~XlsWriter();  // a file not closed is discarded
    XlsWriter(const XlsWriter&) = delete;
    XlsWriter& operator=(const XlsWriter&) = delete;

    // Starts the file: BOF (5, worksheet), the cell attributes reset to 0,
    // FORMATCOUNT 21 and the 21 built-in formats, then the code page of the
    // labels (GBK). Throws FileWrite::Error when the file cannot be created
    // (or, with Keep, is already there).
    void create(const QString& fileName, FileWrite::Existing existing);
    // Writes EOF and puts the file in place; throws FileWrite::Error on
    // failure, as a write of a cell may.
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // Attributes of the cells written from now on.
    void setCellProtection(bool hidden, bool locked);
    void setCellFormat(int font, int format);
    void setCellStyle(bool shaded, bool bottom, bool top, bool right, bool left, int alignment);

    // A text cell in GBK; a text longer than 255 bytes is cut at the last
    // whole character that fits.
    void writeLabel(int row, int col, const QString& text);
    void writeInteger(int row, int col, quint16 value);
    void writeNumber(int row, int col, double value);
    void writeFormat(const QString& text);
    void writeFormatCount(int count);
    void writeCodePage(int codePage);
    void writeBOF(int version, int type);
    void writeEOF();

    // The built-in number formats, in the order Excel numbers them.
    static const QStringList& builtInFormats();
    // The GBK bytes of a label: at most 255, never half a character.
    static QByteArray labelBytes(const QString& text);

private:
    void recordHeader(quint16 type, quint16 length);
    void word(quint16 v);
    void byte(quint8 v);
    void number(double v);
    void chars(const QByteArray& b);
    void cellHeader(quint16 type, quint16 length, int row, int col);
    void flushIfFull();
    void flush();

    std::unique_ptr<FileWrite::Writer> file_;
    QByteArray buf_;
    quint8 protect_ = 0, format_ = 0, style_ = 0;
};
