#pragma once
#include "platform/text/gbk.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstring>
#include <vector>

// Builds small Excel 97 workbooks (BIFF8 records in a compound file), or
// Excel 5.0 ones (BIFF5), cell by cell, for the cases the fixtures saved by spreadsheet programs do not
// hold: boolean cells, damaged streams, streams in the regular sectors,
// number formats, formula results, a string table cut into short records.
class BiffBook {
public:
    // An Excel 5.0 workbook ("Book" stream, texts in the GBK code page, no
    // string table) in place of an Excel 97 one; before any cell is added.
    BiffBook& excel5()
    {
        excel5_ = true;
        return *this;
    }
    // The XF index of cells shown in a number format (a built-in one by
    // its index, or a code given here, numbered from 164).
    int style(int builtInFormat)
    {
        xfFormats_.push_back(builtInFormat);
        return 15 + int(xfFormats_.size());
    }
    int style(const QString& code)
    {
        formats_ << code;
        return style(163 + int(formats_.size()));
    }
    BiffBook& dates1904()
    {
        dates1904_ = true;
        return *this;
    }
    // The string table in records whose bodies hold at most this many
    // bytes (8 or more); a text split between records goes on after a fresh option
    // byte, and each part is stored in one byte a character where it can
    // (a change between the two starts a new record).
    BiffBook& stringRecordsOf(int bytes)
    {
        sstRecord_ = bytes;
        return *this;
    }
    // A text with formatting runs (four bytes each, after the characters).
    BiffBook& richText(int row, int col, const QString& s, int runs)
    {
        text(row, col, s);
        runs_[s] = runs;
        return *this;
    }
    // A sheet's cells are added to the sheet added last.
    BiffBook& sheet(const QString& name)
    {
        sheets_.push_back({name, {}, 0, 0});
        return *this;
    }
    BiffBook& text(int row, int col, const QString& s)
    {
        if (excel5_)
            return cell(row, col, 0x0204, cellHead(row, col) + bytes5(s));
        int index = int(strings_.indexOf(s));
        if (index < 0) {
            index = int(strings_.size());
            strings_ << s;
        }
        QByteArray b = cellHead(row, col);
        appendU32(b, quint32(index));
        return cell(row, col, 0x00FD, b);
    }
    BiffBook& number(int row, int col, double v, int xf = 15)
    {
        QByteArray b = cellHead(row, col, xf);
        b.append(reinterpret_cast<const char*>(&v), 8);
        return cell(row, col, 0x0203, b);
    }
    // A boolean cell, or with isError an error code (0x07 is #DIV/0!).
    BiffBook& boolean(int row, int col, bool v, bool isError = false, quint8 errorCode = 0x07)
    {
        QByteArray b = cellHead(row, col);
        b.append(char(isError ? errorCode : (v ? 1 : 0)));
        b.append(char(isError ? 1 : 0));
        return cell(row, col, 0x0205, b);
    }
    // A formula cell with the result it stores: a number, a text (in the
    // STRING record after it), or with kind 1 a boolean, 2 an error, 3 an
    // empty text. The formula itself is a constant.
    BiffBook& formula(int row, int col, double v, int xf = 15)
    {
        return formulaRecord(row, col, QByteArray(reinterpret_cast<const char*>(&v), 8), xf);
    }
    BiffBook& formula(int row, int col, const QString& result)
    {
        formulaOf(row, col, 0, 0);
        if (excel5_)
            return record(0x0207, bytes5(result));
        QByteArray b = u16(quint16(result.size()));
        b.append(char(1));
        return record(0x0207, b + utf16(result));
    }
    BiffBook& formulaOf(int row, int col, quint8 kind, quint8 value)
    {
        QByteArray r(8, '\0');
        r[0] = char(kind);
        r[2] = char(value);
        r[6] = r[7] = char(0xFF);
        return formulaRecord(row, col, r);
    }
    // Any record, as it stands, among the current sheet's cells.
    BiffBook& record(quint16 type, const QByteArray& body)
    {
        sheets_.back().records += recordBytes(type, body);
        return *this;
    }

    // The workbook stream: globals, then each sheet's substream.
    QByteArray workbookStream() const
    {
        QByteArray globals = recordBytes(0x0809, bof(0x0005));
        globals += recordBytes(0x0042, u16(excel5_ ? 936 : 1200));  // code page: GBK or UTF-16
        globals += recordBytes(0x0022, u16(dates1904_ ? 1 : 0));
        globals += recordBytes(0x003D, QByteArray(18, '\0'));  // WINDOW1
        for (int i = 0; i < 5; ++i)
            globals += recordBytes(0x0031, font());
        for (int i = 0; i < formats_.size(); ++i)
            globals += recordBytes(0x041E, u16(quint16(164 + i)) + shortText(formats_[i], true));
        for (int i = 0; i < 16; ++i)
            globals += recordBytes(0x00E0, xf(i < 15));
        for (const int f : xfFormats_)
            globals += recordBytes(0x00E0, xf(false, quint16(f)));
        std::vector<int> offsetAt;
        for (const Sheet& s : sheets_) {
            offsetAt.push_back(int(globals.size()) + 4);
            QByteArray b(4, '\0');  // the offset, set below
            b.append(char(0));      // visible
            b.append(char(0));      // worksheet
            globals += recordBytes(0x0085, b + shortText(s.name, false));
        }
        if (!excel5_)
            globals += stringTable();
        globals += recordBytes(0x000A, {});

        QByteArray stream = globals;
        for (size_t i = 0; i < sheets_.size(); ++i) {
            const quint32 at = quint32(stream.size());
            std::memcpy(stream.data() + offsetAt[i], &at, 4);
            const Sheet& s = sheets_[i];
            stream += recordBytes(0x0809, bof(0x0010));
            QByteArray dim;
            if (excel5_) {
                dim = u16(0) + u16(quint16(s.rows));
            } else {
                appendU32(dim, 0);
                appendU32(dim, quint32(s.rows));
            }
            dim += u16(0) + u16(quint16(s.cols)) + u16(0);
            stream += recordBytes(0x0200, dim);
            stream += s.records;
            stream += recordBytes(0x000A, {});
        }
        return stream;
    }

    // The compound file holding the workbook stream (named "Workbook"):
    // 512-byte sectors, the stream in the mini stream when it is shorter
    // than 4096 bytes, as the format requires. A table of more than 109
    // sectors, as a file of megabytes has, is listed through DIFAT sectors.
    QByteArray file(quint32 minFatSectors = 1) const
    {
        return compoundFile(workbookStream(), minFatSectors, excel5_ ? QStringLiteral("Book") : QStringLiteral("Workbook"));
    }

    static QByteArray compoundFile(const QByteArray& stream, quint32 minFatSectors = 1,
                                   const QString& streamName = QStringLiteral("Workbook"))
    {
        const quint32 End = 0xFFFFFFFE, Free = 0xFFFFFFFF, FatSector = 0xFFFFFFFD, DifatSector = 0xFFFFFFFC;
        const bool mini = stream.size() < 4096;
        auto sectorsFor = [](qsizetype bytes, int size) { return quint32((bytes + size - 1) / size); };
        const quint32 miniSectors = mini ? sectorsFor(stream.size(), 64) : 0;
        const quint32 containerSectors = mini ? sectorsFor(qsizetype(miniSectors) * 64, 512) : 0;
        const quint32 streamSectors = mini ? 0 : sectorsFor(stream.size(), 512);
        // Layout: FAT, DIFAT, directory, mini FAT, mini stream container, stream.
        const quint32 body = 1 + 1 + containerSectors + streamSectors;
        quint32 fatSectors = minFatSectors, difatSectors = 0;
        for (;; ++fatSectors) {
            difatSectors = fatSectors > 109 ? (fatSectors - 109 + 126) / 127 : 0;
            if (fatSectors * 128 >= fatSectors + difatSectors + body)
                break;
        }
        const quint32 dirSector = fatSectors + difatSectors, miniFatSector = dirSector + 1;
        const quint32 containerStart = miniFatSector + 1, streamStart = containerStart + containerSectors;
        const quint32 total = fatSectors + difatSectors + body;

        std::vector<quint32> fat(fatSectors * 128, Free);
        for (quint32 i = 0; i < fatSectors; ++i)
            fat[i] = FatSector;
        for (quint32 i = 0; i < difatSectors; ++i)
            fat[fatSectors + i] = DifatSector;
        fat[dirSector] = End;
        fat[miniFatSector] = End;
        auto chain = [&](quint32 start, quint32 count) {
            for (quint32 i = 0; i < count; ++i)
                fat[start + i] = i + 1 < count ? start + i + 1 : End;
        };
        chain(containerStart, containerSectors);
        chain(streamStart, streamSectors);
        std::vector<quint32> miniFat(128, Free);
        for (quint32 i = 0; i < miniSectors; ++i)
            miniFat[i] = i + 1 < miniSectors ? i + 1 : End;

        QByteArray header(512, '\0');
        auto put16 = [&](QByteArray& b, int at, quint16 v) { std::memcpy(b.data() + at, &v, 2); };
        auto put32 = [&](QByteArray& b, int at, quint32 v) { std::memcpy(b.data() + at, &v, 4); };
        header.replace(0, 8, QByteArray::fromHex("d0cf11e0a1b11ae1"));
        put16(header, 0x18, 0x003E);
        put16(header, 0x1A, 3);
        put16(header, 0x1C, 0xFFFE);
        put16(header, 0x1E, 9);
        put16(header, 0x20, 6);
        put32(header, 0x2C, fatSectors);
        put32(header, 0x30, dirSector);
        put32(header, 0x38, 4096);
        put32(header, 0x3C, miniFatSector);
        put32(header, 0x40, 1);
        put32(header, 0x44, difatSectors ? fatSectors : End);
        put32(header, 0x48, difatSectors);
        for (int i = 0; i < 109; ++i)
            put32(header, 0x4C + 4 * i, quint32(i) < fatSectors ? quint32(i) : Free);

        QByteArray dir(512, '\0');
        auto entry = [&](int i, const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
            const int at = i * 128;
            const QByteArray n = utf16(name);
            dir.replace(at, int(n.size()), n);
            put16(dir, at + 64, quint16(n.size() + 2));
            dir[at + 66] = char(type);
            dir[at + 67] = char(1);  // black
            put32(dir, at + 68, Free);
            put32(dir, at + 72, Free);
            put32(dir, at + 76, child);
            put32(dir, at + 116, start);
            put32(dir, at + 120, size);
        };
        for (int i = 0; i < 4; ++i) {
            put32(dir, i * 128 + 68, Free);
            put32(dir, i * 128 + 72, Free);
            put32(dir, i * 128 + 76, Free);
        }
        entry(0, QStringLiteral("Root Entry"), 5, 1, mini ? containerStart : End, miniSectors * 64);
        entry(1, streamName, 2, Free, mini ? 0 : streamStart, quint32(stream.size()));

        QByteArray out = header;
        for (quint32 v : fat)
            appendU32(out, v);
        for (quint32 i = 0; i < difatSectors; ++i) {
            for (quint32 j = 0; j < 127; ++j) {
                const quint32 listed = 109 + i * 127 + j;
                appendU32(out, listed < fatSectors ? listed : Free);
            }
            appendU32(out, i + 1 < difatSectors ? fatSectors + i + 1 : End);
        }
        out += dir;
        for (quint32 v : miniFat)
            appendU32(out, v);
        QByteArray padded = stream;
        padded.append(QByteArray(qsizetype(mini ? containerSectors : streamSectors) * 512 - stream.size(), '\0'));
        out += padded;
        Q_ASSERT(out.size() == qsizetype(total + 1) * 512);
        return out;
    }

    bool save(const QString& path) const { return write(path, file()); }
    static bool write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

private:
    struct Sheet {
        QString name;
        QByteArray records;
        int rows, cols;
    };

    // The SST record and its CONTINUE records.
    QByteArray stringTable() const
    {
        const int limit = sstRecord_;
        std::vector<QByteArray> records(1);
        appendU32(records.back(), quint32(strings_.size()));
        appendU32(records.back(), quint32(strings_.size()));
        auto room = [&] { return limit - int(records.back().size()); };
        for (const QString& s : strings_) {
            const int runs = runs_.value(s, 0);
            const int head = runs ? 5 : 3;
            qsizetype at = 0;
            for (bool first = true; first || at < s.size(); first = false) {
                // A part of one kind: one byte a character while they fit in one.
                const bool wide = at < s.size() && s[at].unicode() > 0xFF;
                const int before = first ? head : 1, size = wide ? 2 : 1;
                if (first && room() < before + size)  // a text starts with its header and a character
                    records.emplace_back();
                qsizetype n = 0;
                while (at + n < s.size() && (s[at + n].unicode() > 0xFF) == wide && before + (n + 1) * size <= room())
                    ++n;
                QByteArray& r = records.back();
                if (first) {
                    r += u16(quint16(s.size()));
                    r.append(char((wide ? 1 : 0) | (runs ? 8 : 0)));
                    if (runs)
                        r += u16(quint16(runs));
                } else {
                    r.append(char(wide ? 1 : 0));
                }
                for (qsizetype i = 0; i < n; ++i) {
                    if (wide)
                        r += u16(s[at + i].unicode());
                    else
                        r.append(char(s[at + i].unicode()));
                }
                at += n;
                if (at < s.size())
                    records.emplace_back();  // the text goes on in the next record
            }
            for (int i = 0; i < runs * 4; ++i) {  // the runs, split anywhere
                if (room() < 1)
                    records.emplace_back();
                records.back().append(char(0x11 * (i % 4 + 1)));
            }
        }
        QByteArray out = recordBytes(0x00FC, records[0]);
        for (size_t i = 1; i < records.size(); ++i)
            out += recordBytes(0x003C, records[i]);
        return out;
    }
    BiffBook& formulaRecord(int row, int col, const QByteArray& result, int xf = 15)
    {
        QByteArray b = cellHead(row, col, xf) + result + u16(0);
        appendU32(b, 0);
        b += u16(3);
        b.append(char(0x1E)).append(char(1)).append(char(0));  // the constant 1
        return cell(row, col, 0x0006, b);
    }
    BiffBook& cell(int row, int col, quint16 type, const QByteArray& body)
    {
        Sheet& s = sheets_.back();
        s.rows = qMax(s.rows, row + 1);
        s.cols = qMax(s.cols, col + 1);
        s.records += recordBytes(type, body);
        return *this;
    }
    static QByteArray cellHead(int row, int col, int xf = 15) { return u16(quint16(row)) + u16(quint16(col)) + u16(quint16(xf)); }
    static QByteArray u16(quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); }
    static void appendU32(QByteArray& b, quint32 v) { b.append(reinterpret_cast<const char*>(&v), 4); }
    static QByteArray utf16(const QString& s) { return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2); }
    static QByteArray recordBytes(quint16 type, const QByteArray& body) { return u16(type) + u16(quint16(body.size())) + body; }
    QByteArray bof(quint16 kind) const
    {
        QByteArray b = u16(excel5_ ? 0x0500 : 0x0600) + u16(kind) + u16(0x0DBB) + u16(0x07CC);
        if (!excel5_) {
            appendU32(b, 0);
            appendU32(b, 6);
        }
        return b;
    }
    // A text with a length word, in GBK (Excel 5.0).
    static QByteArray bytes5(const QString& s)
    {
        const QByteArray b = Gbk::fromUnicode(s);
        return u16(quint16(b.size())) + b;
    }
    // A sheet name (a length byte) or a format code (a length word in Excel
    // 97, a byte in Excel 5.0): GBK bytes, or UTF-16 after an option byte.
    QByteArray shortText(const QString& s, bool wordLength) const
    {
        if (excel5_) {
            const QByteArray b = Gbk::fromUnicode(s);
            return QByteArray(1, char(b.size())) + b;
        }
        QByteArray b = wordLength ? u16(quint16(s.size())) : QByteArray(1, char(s.size()));
        b.append(char(1));
        return b + utf16(s);
    }
    static QByteArray font()
    {
        QByteArray b = u16(200) + u16(0) + u16(0x7FFF) + u16(400) + u16(0);
        b.append(char(0)).append(char(0)).append(char(0)).append(char(0));
        b.append(char(5)).append(char(1));  // "Arial", UTF-16
        return b + utf16(QStringLiteral("Arial"));
    }
    static QByteArray xf(bool style, quint16 format = 0)
    {
        QByteArray b = u16(0) + u16(format) + u16(style ? 0xFFF5 : 0x0001);
        b.append(QByteArray(14, '\0'));
        return b;
    }

    std::vector<Sheet> sheets_;
    QStringList strings_;
    QStringList formats_;
    std::vector<int> xfFormats_;
    QHash<QString, int> runs_;
    bool dates1904_ = false;
    bool excel5_ = false;
    int sstRecord_ = 8224;
};
